// The store's reads behind a test seam (tests run with every permission, so a read
// cannot be made to fail on disk).
#include "saves/store_detail.h"

#include "support/fileio.h"

#include <atomic>

namespace ov::store_detail {

namespace {

std::atomic<ReadFn> gRead{nullptr};

}  // namespace

void setReadForTests(ReadFn fn) { gRead.store(fn); }

bool readWhole(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool* tooLarge) {
    const ReadFn fn = gRead.load();
    return fn ? fn(path, out, maxBytes, tooLarge) : readFile(path, out, maxBytes, tooLarge);
}

}  // namespace ov::store_detail
