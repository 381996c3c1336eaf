#pragma once
// Debugging geometry the game's objects can draw: a world axis, a tile, a cube
// and three spheres of radius 1 (an octahedron and an icosahedron each
// subdivided once, and a dodecahedron drawn as twelve fans).
#include <cstdint>

namespace Primitives {

constexpr int kDodecaFaces = 12;
constexpr int kDodecaVertices = 20;

// Copies, in table order, the faces of a 12 x 5 face table whose five indices
// all name one of the 20 vertices; returns how many. A face with any index out
// of range is left out whole. A null table has no faces.
int usableDodecaFaces(const uint8_t* table, uint8_t out[kDodecaFaces][5]);

// The dodecahedron's 20 vertices on the unit sphere (the core's dodecahedron).
const float (&dodecaVertices())[kDodecaVertices][3];

// Each call sets the client arrays it draws with and puts the caller's client
// array state back afterwards; lighting, texturing and blending are the caller's.

// Lines of `length` from the origin along +x (red), +y (green) and +z (blue),
// drawn with lighting and texturing off.
void drawAxis(float length);
// The square from (-1, -1) to (1, 1) in the plane z = 0, facing +z, with
// texture coordinates showing a picture upright.
void drawTile();
// The meteors' cube from the executable's tables: six strips of four, in the
// colours of `type` (0 blue, anything else red), with a normal per face.
void drawCube(int type);
void drawOctahedron();
void drawIcosahedron();
// Twelve fans from the executable's face table, one flat normal per face; a
// face with an index past the 20 vertices is not drawn.
void drawDodecahedron();

}  // namespace Primitives
