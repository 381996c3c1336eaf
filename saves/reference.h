#pragma once
// Reference mode: the user's own copy of the iPhone app run by touchHLE, an
// outside iPhone emulator, side by side with the port. We find touchHLE,
// make sure an unpacked app folder exists and start touchHLE on it.
#include <string>

namespace ov {

class Reference {
public:
    // touchHLE's file name: "touchHLE_ov.exe" on Windows, "touchHLE_ov" elsewhere.
    static const char* touchHLEName();

    // `configured` when it names an existing file (returned as given), else the
    // first of "../../_ext/touchHLE/", "../_ext/touchHLE/" and "touchHLE/" beside
    // the launcher that holds touchHLE (normalised); "" when none does.
    static std::string findTouchHLE(const std::string& configured);

    // A folder holding an unpacked orvanta.app ("Info.plist" directly inside) for
    // the user's copy `dump` (an .app folder, a folder with Payload/orvanta.app,
    // or an .ipa unpacked once into the data folder's "reference/orvanta.app").
    // "" and one sentence in `error` on failure.
    static std::string appFolder(const std::string& dump, std::string& error);

    // Starts touchHLE on `folder` in touchHLE's own folder and returns at once.
    static bool launch(const std::string& exe, const std::string& folder, std::string& error);
};

namespace reference_detail {
// One argument quoted for a Windows command line so that the C runtime's
// parser gives it back unchanged (backslashes before a quote or the end doubled).
std::string quoteWindowsArg(const std::string& arg);
// touchHLE's command line: the quoted program, the quoted app folder, "--landscape-left".
std::string windowsCommandLine(const std::string& exe, const std::string& folder);
// The archive entry's name below "Payload/orvanta.app/" as a relative path with
// '/' separators, or "" when it must not be written (absolute, a drive letter or
// stream name, "..", a NUL byte).
std::string safeEntryPath(const std::string& relative);
// The system half: starts `exe` with the arguments `folder` and
// "--landscape-left" in `workingDir`, not waited for.
bool startDetached(const std::string& exe, const std::string& folder, const std::string& workingDir,
                   std::string& error);
}  // namespace reference_detail

}  // namespace ov
