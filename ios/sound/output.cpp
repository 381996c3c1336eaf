// The engine's SDL output stream and the device choice.
#include <cstring>

#include "ios/foundation.h"
#include "ios/sound/engine_detail.h"
#include "ios/sound_engine.h"

namespace ios::sound {

namespace {

// Main thread only.
SDL_AudioStream* g_stream = nullptr;
// Set before the open is tried, so it holds the requested device even when opening fails.
SDL_AudioDeviceID g_lastRequested = 0;
// When set, its list replaces SDL's playback devices in SoundEngineExt_open.
detail::DeviceListFn g_deviceList = nullptr;

// Empty when SDL gives no list; a device without a name gets "".
std::vector<AudioDevice> systemDevices() {
    std::vector<AudioDevice> out;
    int count = 0;
    SDL_AudioDeviceID* ids = SDL_GetAudioPlaybackDevices(&count);
    if (!ids) return out;
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(ids[i]);
        out.push_back({ids[i], name ? name : ""});
    }
    SDL_free(ids);
    return out;
}

// `additional` is the number of bytes SDL wants; e.g. 4100 bytes give 512 frames, so 1024 floats
// (4096 bytes) are put and the 4 left over are not.
void SDLCALL streamCallback(void*, SDL_AudioStream* stream, int additional, int) {
    std::vector<float> samples = renderBytes(additional);
    if (!samples.empty())
        SDL_PutAudioStreamData(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float)));
}

}  // namespace

// Never deleted, so no destructor runs on it at exit.
MixerState& mixerState() {
    static auto* s = new MixerState();
    return *s;
}

std::mutex& mixerMutex() {
    static auto* m = new std::mutex();
    return *m;
}

std::vector<float> renderBytes(int bytes) {
    std::vector<float> out;
    // Under one frame (8 bytes) nothing is rendered or put.
    if (bytes < kBytesPerFrame) return out;
    const size_t frames = static_cast<size_t>(bytes) / kBytesPerFrame;
    out.assign(frames * 2, 0.0f);
    {
        // The lock covers only the mix; clamping works on the local buffer.
        std::lock_guard<std::mutex> lock(mixerMutex());
        mixFrames(mixerState(), out.data(), frames);
    }
    clampSamples(out.data(), out.size());
    return out;
}

// The loop does not stop at a match, so the last device with that name wins.
SDL_AudioDeviceID chooseDevice(const std::vector<AudioDevice>& devices, const char* name) {
    SDL_AudioDeviceID chosen = SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK;
    if (!name || !*name || std::strcmp(name, "default") == 0) return chosen;
    for (const AudioDevice& d : devices)
        if (d.name == name) chosen = d.id;
    return chosen;
}

namespace detail {
void setDeviceListForTests(DeviceListFn fn) { g_deviceList = fn; }
SDL_AudioDeviceID lastRequestedDeviceForTests() { return g_lastRequested; }
bool streamOpenForTests() { return g_stream != nullptr; }
}  // namespace detail

}  // namespace ios::sound

using namespace ios::sound;

bool SoundEngineExt_open(const char* device) {
    // An open stream is kept even if a different device is named.
    if (g_stream) return true;
    SDL_AudioDeviceID id = SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK;
    if (device && *device && std::strcmp(device, "default") != 0)
        id = chooseDevice(g_deviceList ? g_deviceList() : systemDevices(), device);
    g_lastRequested = id;
    const SDL_AudioSpec spec{SDL_AUDIO_F32, 2, kOutputRate};
    SDL_AudioStream* stream = SDL_OpenAudioDeviceStream(id, &spec, streamCallback, nullptr);
    if (!stream) {
        SDL_Log("audio: %s", SDL_GetError());
        return false;
    }
    // SDL opens the device paused; the callback runs only after this resume.
    SDL_ResumeAudioStreamDevice(stream);
    g_stream = stream;
    return true;
}

void SoundEngineExt_close() {
    if (!g_stream) return;
    SDL_DestroyAudioStream(g_stream);
    g_stream = nullptr;
}
