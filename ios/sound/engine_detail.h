#pragma once
// The engine's shared state and its test seams. Not for game code.
#include <SDL3/SDL.h>

#include <mutex>
#include <string>
#include <vector>

#include "ios/sound/mixer.h"
#include "ios/sound/pcm.h"

namespace ios::sound {

// The effects, music slots, gains and muted flag, guarded by mixerMutex().
MixerState& mixerState();
std::mutex& mixerMutex();

// What the stream's callback does for a request of `bytes`: mixes
// bytes / 8 frames under the mutex, clamps them and returns the samples
// (empty below 8 bytes).
std::vector<float> renderBytes(int bytes);

// Reads and decodes a sound, through the cache. Logs and returns null on failure.
PcmRef loadSound(const char* path);
// The same without the cache: touches no engine state, so any thread may call it.
PcmRef decodeSound(const char* path);

struct AudioDevice {
    SDL_AudioDeviceID id;
    std::string name;
};

// The last device whose name equals `name` exactly; the default playback
// device for null, "", "default" or no match.
SDL_AudioDeviceID chooseDevice(const std::vector<AudioDevice>& devices, const char* name);

namespace detail {
// Seam over the list of playback devices (null restores SDL's list).
using DeviceListFn = std::vector<AudioDevice> (*)();
void setDeviceListForTests(DeviceListFn fn);
// The device the last open asked for.
SDL_AudioDeviceID lastRequestedDeviceForTests();
// Whether a stream is open.
bool streamOpenForTests();
// The cached sound of a path, or null.
PcmRef cachedForTests(const std::string& path);
// Closes the stream and returns the engine to its state at program start
// (the cache and the identifier counter are kept).
void resetForTests();
}  // namespace detail

}  // namespace ios::sound
