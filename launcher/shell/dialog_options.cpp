// The table of system dialogs per pick and their built-in fallbacks.
#include "shell/dialog_options.h"

#include "support/fileio.h"

namespace ol {

// An empty source gives the empty text; otherwise the result is the folder holding the imported
// copy, so "D:/dumps/copy.ipa" gives "D:/dumps".
std::string dumpSourceFolder(const std::string& dumpSource) {
    if (dumpSource.empty()) return {};
    return ov::fromFsPath(ov::fsPath(dumpSource).parent_path());
}

// Pick::None, and any value the switch does not name, falls through to a default DialogOptions of
// Kind::None, which showWithSdl answers at once as a failed dialog.
DialogOptions dialogOptionsFor(Pick pick, const std::string& dumpSource) {
    using K = DialogOptions::Kind;
    switch (pick) {
    case Pick::CopyFile:
        // SDL patterns are extensions without the dot, separated by ';', and "*" matches every
        // file.
        return {K::OpenFile, {{"Orvanta (.ipa)", "ipa"}, {"All files", "*"}}, dumpSourceFolder(dumpSource)};
    case Pick::CopyFolder: return {K::OpenFolder, {}, dumpSourceFolder(dumpSource)};
    case Pick::SaveFile: return {K::OpenFile, {{"Orvanta save (.dat, .json)", "dat;json"}, {"All files", "*"}}, ""};
    case Pick::ExportDat: return {K::SaveFile, {{"Orvanta save (.dat)", "dat"}}, "orvanta102.dat"};
    case Pick::ExportJson: return {K::SaveFile, {{"Readable save (.json)", "json"}}, "orvanta-save.json"};
    case Pick::TouchHleFolder:
    // TouchHleFolder falls through to BackupFolder: both open a folder dialog at the system's
    // default place.
    case Pick::BackupFolder: return {K::OpenFolder, {}, ""};
    case Pick::None: break;
    }
    return {};
}

// Copy picks open the copy-finding mode beside the last import. Every other pick uses file mode,
// where only SaveFile narrows the endings (with dots, lower case) and forbids "use this folder".
// For example, ExportDat lists every file and allows a folder.
BrowserRequest browserRequestFor(Pick pick, const std::string& dumpSource) {
    BrowserRequest r;
    if (pick == Pick::CopyFile || pick == Pick::CopyFolder) {
        r.copyMode = true;
        r.start = dumpSourceFolder(dumpSource);
        return r;
    }
    r.copyMode = false;
    r.title = "choose a file or folder";
    if (pick == Pick::SaveFile) r.exts = {".dat", ".json"};
    r.allowFolder = pick != Pick::SaveFile;
    return r;
}

}  // namespace ol
