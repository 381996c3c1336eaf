// Gamepad and audio-device lists read through SDL.
#include "system_lists.h"

namespace ol {

// Each open pad gives one entry in the given order, with "" for a missing name. The GUID comes
// from the joystick behind the pad's ID.
std::vector<PadEntry> padEntries(const std::vector<SDL_Gamepad*>& pads) {
    std::vector<PadEntry> out;
    for (SDL_Gamepad* p : pads) {
        PadEntry e;
        const char* n = SDL_GetGamepadName(p);
        e.name = n ? n : "";
        char guid[64];
        // SDL writes the GUID text into the 64-byte buffer, and the entry then copies it into a
        // std::string.
        SDL_GUIDToString(SDL_GetJoystickGUIDForID(SDL_GetGamepadID(p)), guid, int(sizeof guid));
        e.guid = guid;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<std::string> controllerNames(const std::vector<SDL_Gamepad*>& pads) {
    std::vector<std::string> out;
    for (SDL_Gamepad* p : pads) {
        const char* n = SDL_GetGamepadName(p);
        out.push_back(n ? n : "");
    }
    return out;
}

std::vector<std::string> audioDeviceNames() {
    std::vector<std::string> out;
    int n = 0;
    SDL_AudioDeviceID* ids = SDL_GetAudioPlaybackDevices(&n);
    // When SDL gives no device list, an empty list is returned, so no free is needed on this path.
    if (!ids) return out;
    for (int i = 0; i < n; ++i)
        if (const char* name = SDL_GetAudioDeviceName(ids[i])) out.push_back(name);
    SDL_free(ids);
    return out;
}

}  // namespace ol
