// Windows shortcuts: shell links written through COM (IShellLinkW saved by
// IPersistFile) into the Desktop and Start-menu Programs known folders.
#include "saves/shortcuts.h"

#include "support/windows/wide.h"

#include <atomic>
#include <cstdio>
#include <string>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <knownfolders.h>

namespace ov::shortcut_os {

namespace {

std::atomic<const char*> gFailingStep{nullptr};

// A step's result, or a failure code when a test asks that step to fail.
HRESULT checked(const char* step, HRESULT hr) {
    const char* f = gFailingStep.load();
    if (f && *f && std::string(f) == step) return E_FAIL;
    return hr;
}

std::string knownFolder(const GUID& id) {
    PWSTR wide = nullptr;
    std::string out;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &wide)) && wide) out = win::narrow(wide);
    CoTaskMemFree(wide);
    return out;
}

std::wstring backslashed(const std::string& utf8) {
    std::wstring w;
    win::widen(utf8, w);
    for (wchar_t& c : w)
        if (c == L'/') c = L'\\';
    return w;
}

std::string failure(const char* step, HRESULT hr) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "IShellLink failed (%s, 0x%08lx)", step, static_cast<unsigned long>(hr));
    return buf;
}

// Every step must succeed, or the file on disk would be a link that does not
// start what it says; the first failing step is reported.
std::string saveLink(const std::wstring& linkPath, const std::string& target, const std::string& arguments,
                     const std::string& workingDir, bool& triedSave) {
    triedSave = false;
    IShellLinkW* link = nullptr;
    HRESULT hr = checked("CoCreateInstance", CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                                               IID_IShellLinkW, reinterpret_cast<void**>(&link)));
    if (FAILED(hr) || !link) return failure("CoCreateInstance", hr);
    std::wstring wArgs, wIcon;
    std::string problem;
    if (!win::widen(arguments, wArgs) || !win::widen(target, wIcon)) problem = "IShellLink failed (text is not UTF-8)";
    const std::wstring wTarget = backslashed(target), wDir = backslashed(workingDir);
    struct Step {
        const char* name;
        HRESULT (*call)(IShellLinkW*, const std::wstring&);
        const std::wstring* text;
    };
    const Step steps[] = {
        {"SetPath", [](IShellLinkW* l, const std::wstring& t) { return l->SetPath(t.c_str()); }, &wTarget},
        {"SetArguments", [](IShellLinkW* l, const std::wstring& t) { return l->SetArguments(t.c_str()); }, &wArgs},
        {"SetWorkingDirectory", [](IShellLinkW* l, const std::wstring& t) { return l->SetWorkingDirectory(t.c_str()); },
         &wDir},
        {"SetDescription", [](IShellLinkW* l, const std::wstring&) { return l->SetDescription(L"Orvanta (unofficial fan port)"); },
         &wTarget},
        {"SetIconLocation", [](IShellLinkW* l, const std::wstring& t) { return l->SetIconLocation(t.c_str(), 0); },
         &wIcon},
    };
    for (const Step& s : steps) {
        if (!problem.empty()) break;
        hr = checked(s.name, s.call(link, *s.text));
        if (FAILED(hr)) problem = failure(s.name, hr);
    }
    if (problem.empty()) {
        IPersistFile* file = nullptr;
        hr = checked("QueryInterface", link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
        if (FAILED(hr) || !file) {
            problem = failure("QueryInterface", hr);
        } else {
            triedSave = true;
            hr = checked("Save", file->Save(linkPath.c_str(), TRUE));
            if (FAILED(hr)) problem = failure("Save", hr);
            file->Release();
        }
    }
    link->Release();
    return problem;
}

}  // namespace

void setFailingStepForTests(const char* step) { gFailingStep.store(step); }

std::string systemDir(ShortcutPlace place) {
    return knownFolder(place == ShortcutPlace::Desktop ? FOLDERID_Desktop : FOLDERID_Programs);
}

bool writeLink(const std::string& linkPath, const std::string& target, const std::string& arguments,
               const std::string& workingDir, std::string* error) {
    std::wstring wLink;
    if (!win::widen(linkPath, wLink)) {
        if (error) *error = "IShellLink failed (the shortcut's path is not UTF-8)";
        return false;
    }
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool triedSave = false;
    std::string problem = saveLink(wLink, target, arguments, workingDir, triedSave);
    // S_FALSE (already initialised) is a success and is balanced too; a thread
    // in the other apartment mode still gets its link, without the uninitialise.
    if (SUCCEEDED(init)) CoUninitialize();
    if (!problem.empty()) {
        // A link whose saving failed may be half written: it must not pass for a
        // shortcut. An earlier failure leaves any old link as it was.
        if (triedSave) DeleteFileW(wLink.c_str());
        if (error) *error = problem;
        return false;
    }
    return true;
}

}  // namespace ov::shortcut_os
