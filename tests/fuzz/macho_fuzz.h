#pragma once
// The data segment of a thin or universal 32-bit ARM Mach-O executable.
#include <cstdint>
#include <vector>

#include "support/macho.h"

namespace ovfuzz {

inline const char* machoOne(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file(data, data + size);
    const std::vector<uint8_t> sentinel = {1, 2, 3};
    std::vector<uint8_t> out = sentinel;
    if (!ov::extractDataSegment(file, out))
        return out == sentinel ? nullptr : "failed extraction changed the output";
    return out.size() == ov::kDataSegmentSize ? nullptr : "segment of the wrong size";
}

}  // namespace ovfuzz
