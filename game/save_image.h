#pragma once
// The 676-byte save file, word by word: what the game writes at exit, what the
// launcher's save store validates and what its JSON codec maps. Plain data,
// no GL and no runtime, so the save store links it alone.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Save words 7-51: the core of a suspended run.
struct CoreSaveInfo {
    uint32_t stat;        // word 7: state bits (1 active, 2 levelling up, 4 dead)
    float axis[3];        // words 8-10
    float rot[2][2];      // words 11-14: per spin channel {speed, damping}
    float rotMtx[2][16];  // words 15-46: two column-major 4x4 matrices
    float life;           // word 47
    int32_t level;        // word 48
    int32_t score;        // word 49: score of the run, without game-over bonuses
    int32_t count;        // word 50: good catches
    int32_t miss;         // word 51: misses since the last level-up
};

// One meteor of a suspended run (14 words).
struct MeteoSaveInfo {
    uint32_t stat;   // 0 about to launch, 1 in flight, 2 caught, 3 shattered, 4 missed, 5 idle
    uint32_t type;   // 0 blue, 1 red
    float dist;
    float spd;
    float pos[3];
    float axis[3];
    float rot[3];    // spin angle, spin per tick, cursor angle (radians)
    float size;
};

// Save words 52-166: the meteor field of a suspended run.
struct MeteosSaveInfo {
    int32_t count;   // word 52: launch counter modulo 4
    float radian;    // word 53
    int32_t launch;  // word 54: 1 ready, -1 waiting for the timer, 0 stopped
    MeteoSaveInfo meteo[8];  // words 55-166, meteor k at word 55 + 14k
};

struct SaveImage {
    int32_t score;        // word 0: total of the last finished game
    int32_t hiscore[5];   // words 1-5, best first
    int32_t iscontinue;   // word 6: 1 when words 7-168 hold a suspended run
    CoreSaveInfo core;    // words 7-51
    MeteosSaveInfo meteo; // words 52-166
    int32_t hiyoko;       // word 167: chicks touched in the suspended run
    float camz;           // word 168: camera zoom target
};

constexpr size_t kSaveImageSize = 676;
// The file is little-endian and is read and written as the struct's bytes.
static_assert(std::endian::native == std::endian::little);
constexpr size_t kSaveImageWords = 169;

static_assert(std::is_trivially_copyable_v<SaveImage> && std::is_standard_layout_v<SaveImage>);
static_assert(sizeof(float) == 4 && sizeof(CoreSaveInfo) == 45 * 4);
static_assert(sizeof(MeteoSaveInfo) == 14 * 4);
static_assert(sizeof(MeteosSaveInfo) == 115 * 4);
static_assert(sizeof(SaveImage) == kSaveImageSize);
static_assert(offsetof(SaveImage, hiscore) == 1 * 4);
static_assert(offsetof(SaveImage, iscontinue) == 6 * 4);
static_assert(offsetof(SaveImage, core) == 7 * 4);
static_assert(offsetof(SaveImage, meteo) == 52 * 4);
static_assert(offsetof(SaveImage, hiyoko) == 167 * 4);
static_assert(offsetof(SaveImage, camz) == 168 * 4);
static_assert(offsetof(CoreSaveInfo, axis) == 1 * 4);
static_assert(offsetof(CoreSaveInfo, rot) == 4 * 4);
static_assert(offsetof(CoreSaveInfo, rotMtx) == 8 * 4);
static_assert(offsetof(CoreSaveInfo, life) == 40 * 4);
static_assert(offsetof(CoreSaveInfo, level) == 41 * 4);
static_assert(offsetof(CoreSaveInfo, score) == 42 * 4);
static_assert(offsetof(CoreSaveInfo, count) == 43 * 4);
static_assert(offsetof(CoreSaveInfo, miss) == 44 * 4);
static_assert(offsetof(MeteosSaveInfo, radian) == 1 * 4);
static_assert(offsetof(MeteosSaveInfo, launch) == 2 * 4);
static_assert(offsetof(MeteosSaveInfo, meteo) == 3 * 4);
static_assert(offsetof(MeteoSaveInfo, type) == 1 * 4);
static_assert(offsetof(MeteoSaveInfo, dist) == 2 * 4);
static_assert(offsetof(MeteoSaveInfo, spd) == 3 * 4);
static_assert(offsetof(MeteoSaveInfo, pos) == 4 * 4);
static_assert(offsetof(MeteoSaveInfo, axis) == 7 * 4);
static_assert(offsetof(MeteoSaveInfo, rot) == 10 * 4);
static_assert(offsetof(MeteoSaveInfo, size) == 13 * 4);
