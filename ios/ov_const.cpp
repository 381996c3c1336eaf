#include <bit>
#include <cstdint>

#include "ios/data_window.h"

namespace ios {
namespace {

constexpr float kNaN = std::bit_cast<float>(0x7FC00000u);

// The game's constants for the first 396 bytes of the window, in address order:
// lighting and material colours, vectors and the screen corners.
constexpr float kValues[kOvConstSize / 4] = {
    0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,  // 0x17BE0
    0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f,  // 0x17BF8
    0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f,  // 0x17C10
    -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f,  // 0x17C28
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,  // 0x17C40
    0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,  // 0x17C58
    1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f,  // 0x17C70
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 10.0f,  // 0x17C88
    1.0f, 1.0f, 1.0f, 1.0f, 0.2f, 0.2f,  // 0x17CA0
    0.2f, 1.0f, 0.8f, 0.8f, 0.8f, 1.0f,  // 0x17CB8
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 0x17CD0
    1.0f, 1.0f, 0.2f, 0.2f, 0.2f, 1.0f,  // 0x17CE8
    0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f,  // 0x17D00
    -160.0f, -240.0f, 0.0f, 160.0f, -240.0f, 0.0f,  // 0x17D18
    -160.0f, 240.0f, 0.0f, 160.0f, 240.0f, 0.0f,  // 0x17D30
    0.0f, 0.0f, 0.0f, kNaN, kNaN, kNaN,  // 0x17D48
    0.0f, 0.0f, 0.0f,  // 0x17D60
};

struct ConstBytes {
    uint8_t bytes[kOvConstSize];
};

constexpr ConstBytes littleEndian() {
    ConstBytes out{};
    for (size_t i = 0; i < kOvConstSize / 4; ++i) {
        uint32_t bits = std::bit_cast<uint32_t>(kValues[i]);
        for (int b = 0; b < 4; ++b) out.bytes[4 * i + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
    return out;
}

constexpr ConstBytes kBytes = littleEndian();

}  // namespace

const uint8_t (&kOvConst)[kOvConstSize] = kBytes.bytes;

}  // namespace ios
