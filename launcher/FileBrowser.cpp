// The built-in browser's drawing and input: heading, folder line, the list and its two buttons.
#include "FileBrowser.h"

#include "ui/Input.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

std::string browserFolderLine(const std::string& cwd, float maxWidth, float (*width)(const std::string&)) {
    std::string line = cwd;
    while (width(line) > maxWidth && line.size() > 4) {
        // Never leave half a UTF-8 character behind the dots.
        size_t cut = 4;
        while (cut < line.size() && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) ++cut;
        line = "..." + line.substr(cut);
    }
    return line;
}

std::string browserHelp(bool filesMode, bool allowFolder) {
    std::string help = filesMode ? "Enter / A opens a folder or picks the file."
                                 : "Pick orvanta .ipa or the orvanta.app folder.";
    // The footer shows no glyph for the y action here: the help names its key and button.
    if (allowFolder) help += " R / Y uses the current folder.";
    return help;
}

namespace {
float bodyWidth14(const std::string& s) { return oui::theme().textW(s, 14, oui::Role::Body); }
constexpr const char* kListScroll = "list:fb.list";
}  // namespace

void FileBrowser::open(const std::string& start) {
    FileBrowserModel::open(start);
    opened();
}

void FileBrowser::openFiles(const std::string& start, const std::vector<std::string>& endings,
                            const std::string& heading, bool folderAllowed) {
    FileBrowserModel::openFiles(start, endings, heading, folderAllowed);
    opened();
}

void FileBrowser::opened() {
    const std::string& focus = oui::ui().focusId;
    opener_ = focus.rfind("fb.", 0) == 0 ? std::string() : focus;
    returnFocus_.clear();
    oui::ui().resetScroll(kListScroll);
}

std::string FileBrowser::takeReturnFocus() {
    std::string id;
    id.swap(returnFocus_);
    return id;
}

void handBackFocus(FileBrowser& browser, std::string& focusRequest) {
    if (browser.isOpen) return;
    const std::string id = browser.takeReturnFocus();
    if (id.empty() || !focusRequest.empty()) return;
    // At once, so a box that the pick opens in this frame returns to it when answered; and
    // again in the next frame, when the page that holds it is drawn.
    oui::ui().focus(id);
    focusRequest = id;
}

bool FileBrowser::frame(const oui::Rect& r) {
    if (!isOpen) return false;
    oui::Theme& t = oui::theme();
    oui::UI& ui = oui::ui();
    t.text(title, r.x, r.y, 16, oui::pal::text, oui::Align::Left, 0, oui::Role::Display);
    t.text(browserFolderLine(cwd, float(r.w), bodyWidth14), r.x, r.y + 28, 14, oui::pal::textDim, oui::Align::Left,
           0, oui::Role::Body);
    if (ui.focusId.rfind("fb.", 0) != 0) ui.focus("fb.list");
    const std::string help = browserHelp(filesMode, allowFolder);
    bool answer = false;
    if (ui.list("fb.list", {r.x, r.y + 54, r.w, r.h - 106}, labels, selected, help, 26)) {
        const std::string before = cwd;
        if (selected >= 0 && selected < int(entries.size())) answer = choose(selected);
        // A folder entered: its first row ("up one folder") selected and shown at the top.
        if (!answer && cwd != before) ui.resetScroll(kListScroll);
    }
    if (!answer && isOpen && allowFolder) {
        bool use = ui.button("fb.use", {r.x, r.y + r.h - 40, 260, 40}, "use this folder", help);
        if (!use && ui.focused("fb.list") && oui::input().y && ui.open()) use = true;
        if (use) answer = useFolder();
    }
    if (!answer && isOpen) {
        if (ui.button("fb.cancel", {r.x + r.w - 180, r.y + r.h - 40, 180, 40}, "cancel", "") || ui.back()) {
            close();
            t.sndBack();
        }
    }
    if (answer) isOpen = false;
    if (!isOpen) returnFocus_ = opener_;
    return answer;
}

}  // namespace ol
