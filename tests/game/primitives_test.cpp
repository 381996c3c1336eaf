// The debugging geometry: which dodecahedron faces a damaged table keeps, and
// every primitive drawn in a real GL window, probed and saved for a person.
#include <gtest/gtest.h>

#include <SDL3/SDL_opengl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/data_tables.h"
#include "game/primitives.h"
#include "game_env.h"

namespace {

using Faces = uint8_t[Primitives::kDodecaFaces][5];

std::vector<uint8_t> goodFaces() {
    const uint8_t* t = tables::u8(tables::kDodecaFaces);
    return std::vector<uint8_t>(t, t + 60);
}

class PrimitiveTables : public gametest::GameTest {};

TEST_F(PrimitiveTables, FacesWithAnIndexPastTheTwentyVerticesAreLeftOut) {
    const std::vector<uint8_t> good = goodFaces();
    for (uint8_t i : good) ASSERT_LT(i, 20) << "the stand-in's faces name the 20 vertices";
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint8_t>> writes;  // byte of the table, value
        std::vector<int> kept;                        // faces left, in order
    };
    const Case cases[] = {
        {"intact", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"index 20 in face 0's first corner", {{0, 20}}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"index 19 is still a vertex", {{7, 19}}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"255 in face 11's last corner", {{59, 255}}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"two faces broken", {{12, 200}, {33, 21}}, {0, 1, 3, 4, 5, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> table = good;
        for (const auto& [at, value] : c.writes) table[at] = value;
        Faces out{};
        const int n = Primitives::usableDodecaFaces(table.data(), out);
        ASSERT_EQ(n, static_cast<int>(c.kept.size())) << c.what;
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(std::memcmp(out[k], table.data() + 5 * c.kept[k], 5), 0) << c.what << ", face " << k;
    }
    std::vector<uint8_t> all(60, 20);
    Faces out{};
    EXPECT_EQ(Primitives::usableDodecaFaces(all.data(), out), 0);
    EXPECT_EQ(Primitives::usableDodecaFaces(nullptr, out), 0);
}

TEST_F(PrimitiveTables, TheDodecahedronsVerticesLieOnTheUnitSphereAndTheFacesAreFlat) {
    const auto& v = Primitives::dodecaVertices();
    for (const auto& p : v) EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0, 1e-5);
    // Each of the stand-in's faces is a regular pentagon of these vertices:
    // consecutive corners one edge apart.
    const std::vector<uint8_t> faces = goodFaces();
    const auto dist = [&](int a, int b) {
        return std::hypot(v[a][0] - v[b][0], v[a][1] - v[b][1], v[a][2] - v[b][2]);
    };
    const double edge = dist(faces[0], faces[1]);
    for (int f = 0; f < 12; ++f)
        for (int j = 0; j < 5; ++j) EXPECT_NEAR(dist(faces[5 * f + j], faces[5 * f + (j + 1) % 5]), edge, 1e-4) << f;
}

// All primitives on one screen, 40 pixels a unit, lit from the viewer with the
// vertex or current colour as material.
class PrimitivesGl : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!gametest::glContext()) GTEST_SKIP() << "no GL context: " << SDL_GetError();
        gametest::useStandin("plausible");
        saved_ = goodFaces();
        glViewport(0, 0, 320, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-160, 160, -240, 240, -200, 200);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        // Dim enough that no colour clips, so the cubes' tints stay apart.
        const float light[4] = {0, 0, 1, 0}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1}, none[4] = {0, 0, 0, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
        // Other tests in this program share the context: lights, glow and shine they
        // left behind would wash the tints out.
        glLightfv(GL_LIGHT0, GL_AMBIENT, none);
        glLightfv(GL_LIGHT0, GL_SPECULAR, none);
        for (int i = 1; i < 8; ++i) glDisable(GL_LIGHT0 + i);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        if (!saved_.empty()) std::memcpy(tables::u8(tables::kDodecaFaces), saved_.data(), saved_.size());
        glPopAttrib();
        GameTest::TearDown();
    }
    template <class Draw>
    static void at(float x, float y, float turnX, float turnY, Draw draw) {
        glPushMatrix();
        glTranslatef(x, y, 0);
        glScalef(40, 40, 40);
        glRotatef(turnX, 1, 0, 0);
        glRotatef(turnY, 0, 1, 0);
        draw();
        glPopMatrix();
    }
    std::vector<uint8_t> saved_;
};

// Pixel rows count from the top; world y from the centre, up.
const unsigned char* pixel(const gametest::Pixels& px, int worldX, int worldY) {
    return px.at(160 + worldX, 240 - worldY);
}

TEST_F(PrimitivesGl, EachPrimitiveDrawsWhereAndInTheColourItShould) {
    // The front face of the dodecahedron (the one nearest the viewer) is the one
    // a broken index must leave open.
    const auto& v = Primitives::dodecaVertices();
    int front = 0;
    float frontZ = -2, frontX = 0, frontY = 0;
    for (int f = 0; f < 12; ++f) {
        float c[3] = {0, 0, 0};
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 3; ++i) c[i] += v[saved_[5 * f + j]][i] / 5;
        if (c[2] > frontZ) front = f, frontZ = c[2], frontX = c[0], frontY = c[1];
    }
    ASSERT_GT(frontZ, 0.5f);

    glLineWidth(3);
    at(-80, 180, 0, 0, [] { Primitives::drawAxis(1.5f); });
    glColor4f(1, 1, 0, 1);
    at(80, 180, 0, 0, [] { Primitives::drawTile(); });
    at(-80, 60, 0, 0, [] { Primitives::drawCube(0); });
    at(80, 60, 0, 0, [] { Primitives::drawCube(1); });
    glColor4f(0, 1, 0, 1);
    at(-80, -60, 20, 30, [] { Primitives::drawOctahedron(); });
    glColor4f(0, 1, 1, 1);
    at(80, -60, 20, 30, [] { Primitives::drawIcosahedron(); });
    glColor4f(1, 0.5f, 0, 1);
    at(-80, -180, 0, 0, [] { Primitives::drawDodecahedron(); });
    tables::u8(tables::kDodecaFaces)[5 * front + 2] = 20;
    at(80, -180, 0, 0, [] { Primitives::drawDodecahedron(); });
    const gametest::Pixels px = gametest::readBack("primitives");

    const auto lit = [](const unsigned char* c, int channel) { return c[channel] > 120; };
    const auto dark = [](const unsigned char* c) { return c[0] + c[1] + c[2] < 30; };
    // Faces turned from the light are dim but not black.
    const auto drawn = [](const unsigned char* c, int channel) { return c[channel] > 50; };
    // Axis: red along +x, green along +y, nothing along -x.
    EXPECT_TRUE(pixel(px, -80 + 40, 180)[0] > 200 && pixel(px, -80 + 40, 180)[1] < 60) << "x axis is red";
    EXPECT_TRUE(pixel(px, -80, 180 + 40)[1] > 200 && pixel(px, -80, 180 + 40)[0] < 60) << "y axis is green";
    EXPECT_TRUE(dark(pixel(px, -80 - 30, 180))) << "no line along -x";
    // Tile: a 2 x 2 square in the current colour.
    EXPECT_TRUE(lit(pixel(px, 80, 180), 0) && lit(pixel(px, 80, 180), 1)) << "tile is yellow";
    EXPECT_TRUE(lit(pixel(px, 80 + 35, 180 - 35), 1)) << "tile reaches its corner";
    EXPECT_TRUE(dark(pixel(px, 80 + 45, 180))) << "tile ends at 1";
    // Cubes: the table's colours, blue for type 0 and red for type 1.
    const unsigned char* blue = pixel(px, -80, 60);
    const unsigned char* red = pixel(px, 80, 60);
    EXPECT_GT(blue[2], blue[0] + 30) << "cube 0 is blue: " << int(blue[0]) << "," << int(blue[2]);
    EXPECT_GT(red[0], red[2] + 30) << "cube 1 is red: " << int(red[0]) << "," << int(red[2]);
    EXPECT_TRUE(lit(pixel(px, -80 + 35, 60 + 35), 2)) << "cube 0 reaches its corner";
    EXPECT_TRUE(dark(pixel(px, -80 + 45, 60))) << "cube ends at 1";
    // Spheres: filled well inside the radius, nothing outside it.
    for (int x : {-80, 80}) {
        EXPECT_TRUE(lit(pixel(px, x, -60), 1)) << x;
        EXPECT_TRUE(drawn(pixel(px, x + 26, -60), 1)) << x;
        EXPECT_TRUE(dark(pixel(px, x + 44, -60))) << x;
        EXPECT_TRUE(dark(pixel(px, x, -60 - 44))) << x;
    }
    EXPECT_FALSE(lit(pixel(px, -80, -60), 2)) << "the octahedron is green, no blue";
    EXPECT_TRUE(lit(pixel(px, 80, -60), 2)) << "the icosahedron is cyan";
    // Dodecahedron: whole on the left; on the right the front face is open and
    // the back faces behind it are culled, so the background shows through.
    const int fx = static_cast<int>(std::lround(frontX * 40)), fy = static_cast<int>(std::lround(frontY * 40));
    EXPECT_TRUE(lit(pixel(px, -80 + fx, -180 + fy), 0)) << "the intact front face";
    EXPECT_TRUE(dark(pixel(px, 80 + fx, -180 + fy))) << "the face with index 20 is not drawn";
    EXPECT_TRUE(drawn(pixel(px, 80 + 30, -180 - 10), 0) && drawn(pixel(px, 80 - 30, -180 + 10), 0))
        << "the other faces still are";
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
}

}  // namespace
