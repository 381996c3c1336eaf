// One run through a real SDL audio device: the disk driver writes the mixed
// output to a file, which is then checked sample by sample.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "caf_builder.h"
#include "ios/sound/engine_detail.h"
#include "ios/sound_engine.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

// 16384 x 0.5 / 32768 + 8192 x 0.5 x 0.5 / 32768: 0.25 + 0.0625, exact in float.
constexpr float kBoth = 0.3125f;
// At least 50 ms of both channels.
constexpr size_t kEnoughLoud = 44100 / 10;

std::vector<float> samplesOf(const std::vector<uint8_t>& bytes) {
    std::vector<float> samples(bytes.size() / 4);
    // The file is still empty while the driver has written nothing.
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    return samples;
}

// Whether the disk driver has written enough of the mix into its file, which
// it does in real time, a buffer at a time. Windows lets no one open the
// file while the driver writes it, so there its size tells instead: half a
// second past the size it had when the mix began, far more than is counted
// at the end even after a buffer or two of silence still on their way.
bool enoughWritten(const std::string& out, uint64_t sizeAtStart) {
#ifdef _WIN32
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(ov::fsPath(out), ec);
    return !ec && size >= sizeAtStart + 44100 / 2 * 8;
#else
    (void)sizeAtStart;
    std::vector<uint8_t> bytes;
    ov::readFile(out, bytes);
    size_t loud = 0;
    for (float v : samplesOf(bytes)) loud += v == kBoth;
    return loud > kEnoughLoud;
#endif
}

TEST(SoundDiskOutput, MixedStreamReachesTheDevice) {
    ovtest::TempDir dir;
    const std::string out = dir / "mix.raw";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "disk", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_OUTPUT_FILE, out.c_str(), SDL_HINT_OVERRIDE);
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");

    ovtest::writeBytes(dir / "fx.caf", iostest::constantCaf(1000, 16384));
    ovtest::writeBytes(dir / "music.caf", iostest::constantCaf(700, 8192));
    ios::sound::detail::resetForTests();
    ASSERT_TRUE(SoundEngineExt_open(nullptr));
    ASSERT_EQ(SoundEngine_Initialize(0), 0);
    SoundEngineExt_setUserVolumes(0.5f, 1.0f, 1.0f);
    unsigned id = 0;
    ASSERT_EQ(SoundEngine_LoadLoopingEffect((dir / "fx.caf").c_str(), nullptr, nullptr, &id), 0);
    ASSERT_EQ(SoundEngine_LoadBackgroundMusicTrack((dir / "music.caf").c_str(), 6, 0, 1), 0);
    SoundEngine_SetBackgroundMusicVolume(6, 0.5f);
    // Start both inside one muted stretch, so no buffer holds only one of them.
    SoundEngineExt_setMuted(true);
    SoundEngine_StartEffect(id);
    SoundEngine_StartBackgroundMusic(6);
    SoundEngineExt_setMuted(false);

    SDL_AudioSpec spec{};
    int frames = 0;
    ASSERT_TRUE(SDL_GetAudioDeviceFormat(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, &frames));
    std::error_code ec;
    const uint64_t sizeAtStart = std::filesystem::file_size(ov::fsPath(out), ec);
    const Uint64 giveUp = SDL_GetTicks() + 60000;
    while (!enoughWritten(out, ec ? 0 : sizeAtStart) && SDL_GetTicks() < giveUp) SDL_Delay(10);
    SoundEngine_Teardown();
    SoundEngineExt_close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIO_DRIVER);
    SDL_ResetHint(SDL_HINT_AUDIO_DISK_OUTPUT_FILE);

    ASSERT_EQ(spec.format, SDL_AUDIO_F32);
    ASSERT_EQ(spec.channels, 2);
    ASSERT_EQ(spec.freq, 44100);
    size_t loud = 0, silent = 0, other = 0;
    for (float v : samplesOf(ovtest::readBytes(out))) {
        if (v == kBoth) ++loud;
        else if (v == 0.0f) ++silent;
        else ++other;
    }
    EXPECT_EQ(other, 0u);
    EXPECT_GT(loud, kEnoughLoud);
}

}  // namespace
