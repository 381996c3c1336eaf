/*
 * Each field's word index is its byte offset in the game's SaveImage divided by 4; a field inside
 * a nested struct adds its own word offset to that struct's. The accessors build and split words
 * one byte at a time, low byte first, so the file reads the same whatever the host's byte order.
 * Floats travel as their bit patterns. No access is bounds-checked: word `w` needs at least
 * 4*(w+1) bytes in the vector.
 */
#pragma once
// Word access to a save image held as bytes: little-endian 32-bit words at the
// offsets of the game's own SaveImage layout.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/save_image.h"

namespace ov::save_words {

constexpr size_t kSize = kSaveImageSize;
constexpr size_t kWords = kSaveImageWords;

// Word indices of the fields the store and the codec name, taken from the layout.
constexpr size_t word(size_t byteOffset) { return byteOffset / 4; }
constexpr size_t kScore = word(offsetof(SaveImage, score));
constexpr size_t kHiscore = word(offsetof(SaveImage, hiscore));
constexpr size_t kContinue = word(offsetof(SaveImage, iscontinue));
constexpr size_t kCore = word(offsetof(SaveImage, core));
constexpr size_t kMeteo = word(offsetof(SaveImage, meteo));
constexpr size_t kHiyoko = word(offsetof(SaveImage, hiyoko));
constexpr size_t kCamz = word(offsetof(SaveImage, camz));
constexpr size_t kCoreAxis = kCore + word(offsetof(CoreSaveInfo, axis));
constexpr size_t kCoreRot = kCore + word(offsetof(CoreSaveInfo, rot));
constexpr size_t kCoreRotMtx = kCore + word(offsetof(CoreSaveInfo, rotMtx));
constexpr size_t kCoreLife = kCore + word(offsetof(CoreSaveInfo, life));
constexpr size_t kCoreLevel = kCore + word(offsetof(CoreSaveInfo, level));
constexpr size_t kCoreScore = kCore + word(offsetof(CoreSaveInfo, score));
constexpr size_t kCoreCount = kCore + word(offsetof(CoreSaveInfo, count));
constexpr size_t kCoreMiss = kCore + word(offsetof(CoreSaveInfo, miss));
constexpr size_t kMeteoRadian = kMeteo + word(offsetof(MeteosSaveInfo, radian));
constexpr size_t kMeteoLaunch = kMeteo + word(offsetof(MeteosSaveInfo, launch));
constexpr size_t kMeteoFirst = kMeteo + word(offsetof(MeteosSaveInfo, meteo));
constexpr size_t kMeteorWords = sizeof(MeteoSaveInfo) / 4;
// The whole array's size over one element's size gives the element count, here 8 meteors of 14
// words each.
constexpr size_t kMeteors = sizeof(MeteosSaveInfo::meteo) / sizeof(MeteoSaveInfo);
constexpr size_t kMeteorDist = word(offsetof(MeteoSaveInfo, dist));  // first float of a meteor
constexpr size_t kMeteorFloats = kMeteorWords - kMeteorDist;         // dist .. size

// These asserts stop the build if the game's layout moves. Meteor i's dist word is kMeteoFirst +
// i*kMeteorWords + kMeteorDist; for meteor 1 that is 55 + 14 + 2 = 71.
static_assert(kCoreLife == 47 && kCoreMiss == 51 && kMeteoRadian == 53 && kMeteoFirst == 55);
static_assert(kMeteorWords == 14 && kMeteors == 8 && kMeteorFloats == 12 && kCamz == 168);

// For example, the bytes 01 02 00 00 read as 0x0201, which is 513.
inline uint32_t u32(const std::vector<uint8_t>& b, size_t w) {
    const uint8_t* p = b.data() + 4 * w;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// The bits are kept as they are, so 0xFFFFFFFF reads as -1.
inline int32_t i32(const std::vector<uint8_t>& b, size_t w) { return static_cast<int32_t>(u32(b, w)); }
inline float f32(const std::vector<uint8_t>& b, size_t w) {
    uint32_t bits = u32(b, w);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
// This is the reverse of u32: each uint8_t cast keeps only the low 8 bits of its shift.
inline void setU32(std::vector<uint8_t>& b, size_t w, uint32_t v) {
    uint8_t* p = b.data() + 4 * w;
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void setI32(std::vector<uint8_t>& b, size_t w, int32_t v) { setU32(b, w, static_cast<uint32_t>(v)); }
inline void setF32(std::vector<uint8_t>& b, size_t w, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    setU32(b, w, bits);
}

}  // namespace ov::save_words
