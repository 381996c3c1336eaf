// The store's reads and its moving of a save aside, each behind a test seam
// (tests run with every permission, so a read cannot be made to fail on disk).
#include "saves/store_detail.h"

#include "support/fileio.h"
#include "support/move_aside.h"

#include <atomic>

namespace ov::store_detail {

namespace {

std::atomic<ReadFn> gRead{nullptr};
std::atomic<MoveAsideFn> gMoveAside{nullptr};

}  // namespace

void setReadForTests(ReadFn fn) { gRead.store(fn); }
void setMoveAsideForTests(MoveAsideFn fn) { gMoveAside.store(fn); }

bool readWhole(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool* tooLarge) {
    const ReadFn fn = gRead.load();
    return fn ? fn(path, out, maxBytes, tooLarge) : readFile(path, out, maxBytes, tooLarge);
}

std::string moveSaveAside(const std::string& savePath) {
    const MoveAsideFn fn = gMoveAside.load();
    return fn ? fn(savePath) : moveAsideUnread(savePath);
}

}  // namespace ov::store_detail
