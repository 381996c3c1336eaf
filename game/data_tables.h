#pragma once
// The game's tables in the executable's data window, by the iPhone executable's
// own addresses. The window never moves, so pointers may be kept; the values
// behind them arrive when the user's executable is loaded, so they are read
// where used, never copied at start-up.
#include <cstdint>

#include "ios/data_window.h"

namespace tables {

// Built-in constant block.
constexpr unsigned kMatSpecularRipple = 0x17BE0;  // mat_specular_24577
constexpr unsigned kCursorOrigin = 0x17BF0;       // C_197
constexpr unsigned kCursorUp = 0x17BFC;           // C_196
constexpr unsigned kPole3 = 0x17C08;              // C_94
constexpr unsigned kPole2 = 0x17C14;              // C_93
constexpr unsigned kPole1 = 0x17C20;              // C_92
constexpr unsigned kPole0 = 0x17C2C;              // C_91
constexpr unsigned kInitialAxis = 0x17C38;        // C_85
constexpr unsigned kPanelOrigin = 0x17C44;        // C_122 (core)
constexpr unsigned kPanelUp = 0x17C50;            // C_121
constexpr unsigned kBallSpecular = 0x17C5C;       // mat_specular_25241
constexpr unsigned kBallLightDiffuse = 0x17C6C;   // light_diffuse_25239
constexpr unsigned kBallLightAmbient = 0x17C7C;   // C_201
constexpr unsigned kTextEnvColor = 0x17C8C;
constexpr unsigned kMatShininess = 0x17C9C;       // MAT_SHININESS
constexpr unsigned kMatSpecular = 0x17CA0;        // MAT_SPECULAR
constexpr unsigned kMatAmbient = 0x17CB0;         // MAT_AMBIENT
constexpr unsigned kMatDiffuse = 0x17CC0;         // MAT_DIFFUSE
constexpr unsigned kLightSpecular = 0x17CD0;      // LIGHT_SPECULAR
constexpr unsigned kLightDiffuse = 0x17CE0;       // LIGHT_DIFFUSE
constexpr unsigned kLightAmbient = 0x17CF0;       // LIGHT_AMBIENT
constexpr unsigned kCircleCentre = 0x17D48;       // C_67
constexpr unsigned kChickNaN = 0x17D54;           // C_123
constexpr unsigned kChickOrigin = 0x17D60;        // C_122 (chick)

// From the user's executable.
constexpr unsigned kMeteoParams = 0x18FEC;        // {interval, flight} x 100 levels
constexpr unsigned kShardColors = 0x1930C;        // cdata_24452
constexpr unsigned kShardTriangle = 0x1931C;      // vdata_24451
constexpr unsigned kCursorSpecular = 0x19340;     // mat_specular_25209
constexpr unsigned kCursorRed = 0x19350;          // mat_red_25208
constexpr unsigned kCursorBlue = 0x19360;         // mat_blue_25207
constexpr unsigned kCubeColors = 0x19370;         // cubeColor_25257
constexpr unsigned kCubeVertices = 0x19390;       // cubeVertices_25256
constexpr unsigned kCrashColors = 0x194B0;        // cdata_25294
constexpr unsigned kCrashQuad = 0x194C0;          // vdata_25293
constexpr unsigned kTitleColors = 0x19668;
constexpr unsigned kBallTexcoords = 0x19AF4;      // texcoord
constexpr unsigned kBallVertices = 0x1BAF4;       // vertices
constexpr unsigned kQuadrantColors = 0x1EAF4;     // diffuse
constexpr unsigned kScoreTable = 0x1EB74;         // scoreTable
constexpr unsigned kDodecaFaces = 0x1ED04;        // tindices_24468
constexpr unsigned kHalfStrips = 0x1ED40;         // tindices_25238
constexpr unsigned kHaloColors = 0x1ED84;         // cdata_25236
constexpr unsigned kHaloQuad = 0x1ED94;           // vdata_25235
constexpr unsigned kPanelAmbient = 0x1EDC4;       // mat_ambient_25367
constexpr unsigned kPanelDiffuse = 0x1EDE4;       // mat_diffuse_25366
constexpr unsigned kButtonColors = 0x1F144;
constexpr unsigned kSheetColors = 0x1F2EC;
constexpr unsigned kSheetPanels = 0x1F31C;
constexpr unsigned kFeatherColors = 0x20998;      // cdata_24286
constexpr unsigned kFeatherQuad = 0x209A8;        // vdata_24285
constexpr unsigned kSparkleColor = 0x209D8;       // cdata_24684
constexpr unsigned kChickColors = 0x209DC;        // cdata_24682
constexpr unsigned kChickQuad = 0x209EC;          // vdata_24681
constexpr unsigned kFontColors = 0x20B34;
constexpr unsigned kGlyphQuad = 0x20B54;

constexpr int kLevels = 100;  // per-level tables are indexed 0..99 by level

// Typed views of the window (null outside it, logged by OVDATA).
inline float* f32(unsigned address) { return static_cast<float*>(OVDATA(address)); }
inline uint8_t* u8(unsigned address) { return static_cast<uint8_t*>(OVDATA(address)); }
inline uint16_t* u16(unsigned address) { return static_cast<uint16_t*>(OVDATA(address)); }
inline int32_t* i32(unsigned address) { return static_cast<int32_t*>(OVDATA(address)); }

// A level as an index of the 100-entry tables: clamped to 0..99.
int levelIndex(int level);

// One level's launch interval and flight time, read now.
struct MeteoParam {
    float interval;
    float flight;
};
MeteoParam meteoParam(int level);
// Points for a catch at this level, read now.
int32_t scoreFor(int level);

}  // namespace tables
