#pragma once
// The save images the kill-test writer cycles through; the tests check that
// whatever a kill leaves behind is one of them, whole.
#include <cstdint>
#include <vector>

#include "saves/save_words.h"

namespace ovtest {

constexpr int kWriterImages = 4;

inline std::vector<uint8_t> writerImage(int k) {
    std::vector<uint8_t> b(ov::save_words::kSize, 0);
    ov::save_words::setI32(b, ov::save_words::kScore, 1000 + k);
    for (int i = 0; i < 5; ++i) ov::save_words::setI32(b, ov::save_words::kHiscore + i, 50000 - 1000 * i - k);
    return b;
}

}  // namespace ovtest
