#pragma once
// Desktop and applications-menu shortcuts that start the launcher or the game.
// Windows: "Orvanta.lnk" shell links in the Desktop and Start-menu Programs
// known folders. Linux: "Orvanta.desktop" launcher files (freedesktop) on the
// XDG desktop folder and in the applications menu folder, with our icon.
#include <string>

namespace ov {

enum class ShortcutPlace { Desktop = 0, StartMenu = 1 };

class Shortcuts {
public:
    // The folder a shortcut of that place goes into (UTF-8); "" when the system gives none.
    static std::string dirFor(ShortcutPlace place);

    // Puts both places below `dir` ("Desktop" and "StartMenu"); "" goes back to
    // the system's folders.
    static void setDirOverride(const std::string& dir);

    // dirFor(place) + "/" + fileName(); "" when the folder is unknown.
    static std::string pathFor(ShortcutPlace place);

    // "Orvanta.lnk" on Windows, "Orvanta.desktop" elsewhere.
    static const char* fileName();

    // Something exists at pathFor(place); any error reads as false.
    static bool exists(ShortcutPlace place);

    // Writes (or overwrites) the shortcut: it starts `target` with `arguments`
    // in `workingDir`, described as "Orvanta (unofficial fan port)". On Windows
    // the icon is the target's first icon (`icon` is not read); on Linux it is
    // the launcher's own icon, written beside the applications folder. False
    // with one sentence naming the step that failed.
    static bool create(ShortcutPlace place, const std::string& target, const std::string& arguments,
                       const std::string& workingDir, const std::string& icon, std::string* error);

    // Deletes the shortcut; true only when a file was deleted.
    static bool remove(ShortcutPlace place);
};

// The system halves (windows/ and posix/).
namespace shortcut_os {
std::string systemDir(ShortcutPlace place);
bool writeLink(const std::string& linkPath, const std::string& target, const std::string& arguments,
               const std::string& workingDir, std::string* error);
// Test seam: the named step of writing a link fails as if the system refused it
// ("" or null: no step fails).
void setFailingStepForTests(const char* step);
}  // namespace shortcut_os

// The text of a freedesktop launcher file, exposed for tests.
namespace desktop_entry {
// The Exec value: the target and the words of `arguments` (blank-separated,
// double quotes group), each quoted where the format asks for it.
std::string execLine(const std::string& target, const std::string& arguments);
// A value of the string type with its escapes (\\, \n, \t, \r, leading \s).
std::string escapeValue(const std::string& text);
std::string text(const std::string& target, const std::string& arguments, const std::string& workingDir,
                 const std::string& iconPath);
}  // namespace desktop_entry

}  // namespace ov
