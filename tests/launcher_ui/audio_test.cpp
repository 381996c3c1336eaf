// UI audio over the sound engine with SDL's dummy driver: effect ids, title music, preview.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <SDL3/SDL.h>

#include "ios/sound/engine_detail.h"
#include "ios/sound_engine.h"
#include "testkit.h"
#include "ui/Audio.h"

namespace {

std::string app() { return ovtest::fixtureDir() + "ios_standin/thin/orvanta.app/"; }

// A sound file followed by a second data chunk of silence that lasts half a minute at least:
// an effect of it still plays when it is looked at, however long a busy machine holds the
// test between starting it and looking.
std::vector<uint8_t> lengthened(std::vector<uint8_t> caf) {
    const uint64_t bytes = 4 + 44100ull * 2 * 2 * 30;  // the edit count, then the samples
    const uint8_t head[12] = {'d', 'a', 't', 'a', 0, 0, 0, 0, uint8_t(bytes >> 24), uint8_t(bytes >> 16),
                              uint8_t(bytes >> 8), uint8_t(bytes)};
    caf.insert(caf.end(), head, head + 12);
    caf.resize(caf.size() + bytes, 0);
    return caf;
}

class UiAudio : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
        ASSERT_TRUE(oui::audio::init("no such device"));  // an unknown name opens the default device
        ASSERT_TRUE(oui::audio::init("default"));          // already running: true, nothing changes
    }
    void TearDown() override {
        oui::audio::shutdown();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

}  // namespace

TEST_F(UiAudio, EffectsKeepOneIdPerFileAndRememberFailures) {
    ovtest::TempDir dir;
    const std::string touch = dir / "oa_SE_touch2.caf";
    ovtest::writeBytes(touch, lengthened(ovtest::readBytes(app() + "oa_SE_touch2.caf")));
    oui::audio::play(touch, 0.35f);
    const long id = oui::audio::effectId(touch);
    EXPECT_GT(id, 0);
    oui::audio::play(touch, 0.5f);  // played again: the same id, restarted
    EXPECT_EQ(oui::audio::effectId(touch), id);
    EXPECT_TRUE(SoundEngine_IsPlayingEffect(unsigned(id)));

    const std::string later = dir / "later.caf";
    oui::audio::play(later, 1);
    EXPECT_EQ(oui::audio::effectId(later), 0);
    ovtest::writeBytes(later, ovtest::readBytes(touch));
    oui::audio::play(later, 1);  // no retry within the run
    EXPECT_EQ(oui::audio::effectId(later), 0);
    oui::audio::play("", 1);
    EXPECT_EQ(oui::audio::effectId(""), -1);
}

TEST_F(UiAudio, TitleMusicRecordAndPreview) {
    const std::string title = app() + "oa_title_fine.caf";
    const std::string track = app() + "oa_BGM_Track1_n.caf";
    oui::audio::music(title, 0.4f);
    EXPECT_EQ(oui::audio::currentMusic(), title);
    oui::audio::music(title, 0.2f);  // the same path: only resumed
    EXPECT_EQ(oui::audio::currentMusic(), title);
    oui::audio::music(app() + "missing.caf", 0.4f);  // a missing file changes nothing
    EXPECT_EQ(oui::audio::currentMusic(), title);

    oui::audio::testMusic(track, 10.0, 5.0);
    EXPECT_TRUE(oui::audio::previewPlaying());
    oui::audio::update(14.9);
    EXPECT_TRUE(oui::audio::previewPlaying());
    oui::audio::update(15.0);
    EXPECT_FALSE(oui::audio::previewPlaying());
    EXPECT_EQ(SoundEngine_StartBackgroundMusic(1), 1);  // track 1 was unloaded

    oui::audio::music("", 0.4f);
    EXPECT_TRUE(oui::audio::currentMusic().empty());
    oui::audio::music(title, 0.4f);  // on again: loaded anew, from its beginning
    EXPECT_EQ(oui::audio::currentMusic(), title);
    oui::audio::reopen("default");  // a device change keeps the music on record
    EXPECT_EQ(oui::audio::currentMusic(), title);
}

// The title music read and decoded on another thread: music() takes that decoding instead of
// reading the file, and only for the path it was made for.
TEST_F(UiAudio, TitleMusicTakesATrackDecodedElsewhere) {
    ovtest::TempDir dir;
    const std::string title = dir / "title.caf", other = dir / "other.caf", broken = dir / "broken.caf";
    ovtest::writeBytes(title, ovtest::readBytes(app() + "oa_title_fine.caf"));
    ovtest::writeBytes(other, ovtest::readBytes(app() + "oa_title_fine.caf"));
    ovtest::writeBytes(broken, std::vector<uint8_t>{'c', 'a', 'f', 'f'});
    oui::audio::Track track, wrong, bad, missing;
    std::thread reader([&] {
        track = oui::audio::decodeMusic(title);
        wrong = oui::audio::decodeMusic(title);
        bad = oui::audio::decodeMusic(broken);
        missing = oui::audio::decodeMusic(dir / "missing.caf");
    });
    reader.join();
    ASSERT_TRUE(track.sound);
    EXPECT_FALSE(bad.sound);
    EXPECT_FALSE(missing.sound);

    oui::audio::music(title, 0.4f, &track);
    EXPECT_EQ(oui::audio::currentMusic(), title);
    EXPECT_EQ(ios::sound::detail::cachedForTests(title), track.sound);
    EXPECT_EQ(SoundEngine_StartBackgroundMusic(0), 0);
    // A decoding of another file is passed over: the path is read as before.
    oui::audio::music(other, 0.4f, &wrong);
    EXPECT_EQ(oui::audio::currentMusic(), other);
    EXPECT_NE(ios::sound::detail::cachedForTests(other), wrong.sound);
    // A file that did not decode is a failed load: no title music on record.
    oui::audio::music(broken, 0.4f, &bad);
    EXPECT_TRUE(oui::audio::currentMusic().empty());
}

TEST(UiAudioStopped, EverythingIsANoOpWhileNotRunning) {
    EXPECT_FALSE(oui::audio::running());
    oui::audio::play(app() + "oa_SE_touch2.caf", 1);
    EXPECT_EQ(oui::audio::effectId(app() + "oa_SE_touch2.caf"), -1);
    oui::audio::music(app() + "oa_title_fine.caf", 1);
    EXPECT_TRUE(oui::audio::currentMusic().empty());
    oui::audio::setVolumes(0.5f, 0.5f, 0.5f);  // still reaches the engine's store
}
