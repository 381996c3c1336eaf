#pragma once
// What the save tests share: a data folder of their own in a temporary folder,
// save images that pass or fail chosen checks, and a small stored-zip writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "saves/save_store.h"
#include "saves/save_words.h"
#include "saves/store_detail.h"
#include "support/kept_copies.h"
#include "support/atomic_file.h"
#include "support/crc32.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "testkit.h"

namespace ovtest {

namespace sw = ov::save_words;

// Every test gets a fresh data folder; the paths module is reset around it.
class SavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir() = tmp / "data/";
        ov::paths_seam::resetForTests();
        ov::paths_seam::setPrefPathQuery([] { return ov::paths_seam::Answer{true, dataDir()}; });
    }
    void TearDown() override {
        ov::paths_seam::setPrefPathQuery(nullptr);
        ov::paths_seam::setBasePathQuery(nullptr);
        ov::paths_seam::resetForTests();
        ov::store_detail::setClockForTests(nullptr);
        ov::store_detail::setReadForTests(nullptr);
        ov::setKeepFnForTests(nullptr);
        ov::setReplaceFnForTests(nullptr);
    }
    static std::string& dataDir() {
        static std::string dir;
        return dir;
    }
    TempDir tmp;
};

// A valid save without a suspended run: last score and descending high scores.
inline std::vector<uint8_t> scoresImage(int32_t last, std::vector<int32_t> highs = {500, 400, 300, 200, 100}) {
    std::vector<uint8_t> b(sw::kSize, 0);
    sw::setI32(b, sw::kScore, last);
    for (size_t k = 0; k < 5; ++k) sw::setI32(b, sw::kHiscore + k, highs[k]);
    return b;
}

// A valid save with a suspended run at level 3.
inline std::vector<uint8_t> suspendedImage() {
    std::vector<uint8_t> b = scoresImage(120);
    sw::setI32(b, sw::kContinue, 1);
    sw::setI32(b, sw::kCoreLevel, 3);
    sw::setI32(b, sw::kCoreScore, 2500);
    sw::setF32(b, sw::kCoreLife, 80.0f);
    sw::setF32(b, sw::kCamz, 12.5f);
    sw::setF32(b, sw::kCoreAxis + 1, 1.0f);  // a run the game can play on spins about y
    for (size_t w = sw::kCoreRotMtx; w < sw::kCoreRotMtx + 32; w += 5) sw::setF32(b, w, 1.0f);
    return b;
}

inline void putSave(const std::vector<uint8_t>& bytes) { writeBytes(ov::SaveStore::path(), bytes); }

// A zip archive with stored entries, for app folders packed as an .ipa.
inline std::vector<uint8_t> storedZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<uint8_t> out, central;
    auto u16 = [](std::vector<uint8_t>& v, uint32_t x) { v.push_back(uint8_t(x)); v.push_back(uint8_t(x >> 8)); };
    auto u32 = [&](std::vector<uint8_t>& v, uint32_t x) { u16(v, x & 0xFFFF); u16(v, x >> 16); };
    for (const auto& [name, data] : entries) {
        const uint32_t crc = ov::crc32(data.data(), data.size(), 0);
        const uint32_t offset = static_cast<uint32_t>(out.size());
        u32(out, 0x04034b50); u16(out, 20); u16(out, 0); u16(out, 0); u16(out, 0); u16(out, 0);
        u32(out, crc); u32(out, uint32_t(data.size())); u32(out, uint32_t(data.size()));
        u16(out, uint32_t(name.size())); u16(out, 0);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), data.begin(), data.end());
        u32(central, 0x02014b50); u16(central, 20); u16(central, 20); u16(central, 0); u16(central, 0);
        u16(central, 0); u16(central, 0); u32(central, crc); u32(central, uint32_t(data.size()));
        u32(central, uint32_t(data.size())); u16(central, uint32_t(name.size())); u16(central, 0);
        u16(central, 0); u16(central, 0); u16(central, 0); u32(central, 0); u32(central, offset);
        central.insert(central.end(), name.begin(), name.end());
    }
    const uint32_t cdOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, uint32_t(entries.size()));
    u16(out, uint32_t(entries.size())); u32(out, uint32_t(central.size())); u32(out, cdOffset); u16(out, 0);
    return out;
}

}  // namespace ovtest
