#pragma once
// Helpers of the launcher pages' tests: a data folder redirected into a
// temporary folder, save images built word by word, and a virtual clock.
#include <cstdint>
#include <string>
#include <vector>

#include "support/paths.h"

namespace pagestest {

// Points ov::Paths' data folder at `folder` (ends with '/') while it lives.
class DataDirAt {
public:
    explicit DataDirAt(const std::string& folder);
    ~DataDirAt();
    DataDirAt(const DataDirAt&) = delete;
    DataDirAt& operator=(const DataDirAt&) = delete;
};

struct SaveSpec {
    int32_t last = 0;
    int32_t hi[5] = {0, 0, 0, 0, 0};
    bool suspended = false;
    int32_t level = 1;
    int32_t score = 0;
    int32_t flag = -1;  // >= 0: the suspended-game word as given (for damaged saves)
};

// A 676-byte save image.
std::vector<uint8_t> saveImage(const SaveSpec& s);

// Writes the image as the current save file of the redirected data folder.
void writeCurrentSave(const std::vector<uint8_t>& bytes);

// Frame times of a 60 Hz virtual clock.
inline double frame(int n) { return n / 60.0; }

}  // namespace pagestest
