// Shared helpers of the launcher pages' tests.
#include "pages_testing.h"

#include "saves/save_store.h"
#include "saves/save_words.h"
#include "support/fileio.h"

#include "testkit.h"

namespace pagestest {

namespace {
// A function-local static keeps the folder for answer(). A plain function pointer cannot capture,
// so the folder has to live here. A second DataDirAt overwrites it.
std::string& folder() {
    static std::string f;
    return f;
}
ov::paths_seam::Answer answer() { return {true, folder()}; }
}  // namespace

// The folder is stored before the query is installed. resetForTests then drops cached paths so the
// next lookup asks answer(). forcePortable(false) keeps the redirected user folder in use.
DataDirAt::DataDirAt(const std::string& f) {
    folder() = f;
    ov::paths_seam::setPrefPathQuery(&answer);
    ov::paths_seam::resetForTests();
    ov::Paths::forcePortable(false);
}

// Removes the query and resets again so later tests see the normal lookup.
DataDirAt::~DataDirAt() {
    ov::paths_seam::setPrefPathQuery(nullptr);
    ov::paths_seam::resetForTests();
}

// Starts from kSize zero bytes and writes words by index, so unset fields read as 0.
std::vector<uint8_t> saveImage(const SaveSpec& s) {
    using namespace ov::save_words;
    std::vector<uint8_t> b(kSize, 0);
    setU32(b, kScore, uint32_t(s.last));
    for (size_t k = 0; k < 5; ++k) setU32(b, kHiscore + k, uint32_t(s.hi[k]));
    // A flag of 0 or more overrides the suspended state, which lets a test write a value such as 2
    // that a real run would not.
    setU32(b, kContinue, uint32_t(s.flag >= 0 ? s.flag : (s.suspended ? 1 : 0)));
    if (s.suspended) {
        setU32(b, kCoreLevel, uint32_t(s.level));
        setU32(b, kCoreScore, uint32_t(s.score));
        setF32(b, kCoreAxis + 1, 1.0f);  // a run the game can play on spins about y
    }
    return b;
}

// Creates the parent folders first, since the redirected data folder starts empty.
void writeCurrentSave(const std::vector<uint8_t>& bytes) {
    std::string p = ov::SaveStore::path();
    ov::makeDirs(ov::fromFsPath(ov::fsPath(p).parent_path()));
    ovtest::writeBytes(p, bytes);
}

}  // namespace pagestest
