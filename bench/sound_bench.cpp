// Sound engine and picture loading costs: the mixer with every voice busy, and
// decoding the stand-in copy's 25 sounds and 21 pictures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ios/image.h"
#include "ios/sound/caf.h"
#include "ios/sound/mixer.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

// The large stand-in copy (long music) when the fixtures hold it, else the small one.
std::string standinApp() {
    // Looks in the big fixture first and then the thin one, and returns the first folder that
    // exists; both paths end in "/", so filesEnding can append file names to them directly.
    for (const char* rel : {"standin/big/orvanta.app/", "ios_standin/thin/orvanta.app/"}) {
        std::string p = ovtest::fixtureDir() + rel;
        if (ov::dirExists(p)) return p;
    }
    return {};
}

// Lists only the top level of `dir`, in whatever order the directory gives. A name must be longer
// than `ext`, so a file named just ".caf" is skipped. Each result is `dir` plus the name, so `dir`
// needs its trailing slash.
std::vector<std::string> filesEnding(const std::string& dir, const std::string& ext) {
    std::vector<std::string> out;
    // The error_code overload reports a folder that cannot be opened through `ec` instead of
    // throwing, and the loop then runs zero times.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ov::fsPath(dir), ec)) {
        std::string name = ov::fromFsPath(e.path().filename());
        if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            out.push_back(dir + name);
    }
    return out;
}

// Stereo PCM with two samples per frame, holding the ramp i*step cast to int16_t; for example,
// frames 2 and step 3 give the samples 0, 3, 6, 9.
ios::sound::PcmRef tone(size_t frames, int16_t step) {
    auto p = std::make_shared<ios::sound::Pcm>();
    p->samples.resize(frames * 2);
    for (size_t i = 0; i < p->samples.size(); ++i) p->samples[i] = static_cast<int16_t>(i * step);
    return p;
}

// One second of output (44100 frames, in 1024-frame callbacks) with all seven
// music slots and eight looping effects playing.
void BM_MixOneSecondAllVoices(benchmark::State& state) {
    ios::sound::MixerState s;
    for (int i = 0; i < ios::sound::kMusicSlots; ++i) {
        s.music[i] = std::make_unique<ios::sound::MusicTrack>();
        // Each slot gets its own length and slope; for example, slot 2 gets 132300 + 34 = 132334
        // frames with step 5.
        s.music[i]->pcm = tone(44100 * 3 + 17 * i, int16_t(3 + i));
        s.music[i]->playing = true;
        s.music[i]->volume = 0.3f;
    }
    // Ids 1 through 8 make the eight effects; for example, effect 3 is 11025 + 303 = 11328 frames
    // with step 8.
    for (uint32_t id = 1; id <= 8; ++id) {
        ios::sound::Effect& e = s.effects[id];
        e.pcm = tone(11025 + 101 * id, int16_t(5 + id));
        e.loop = true;
        e.playing = true;
        e.level = 0.5f;
    }
    std::vector<float> buffer(1024 * 2);
    for (auto _ : state) {
        // There are 43 full callbacks (44032 frames) and then one of 68 frames, so n shrinks only
        // on the last pass.
        for (size_t done = 0; done < 44100; done += 1024) {
            const size_t n = std::min<size_t>(1024, 44100 - done);
            // Clears only the n*2 samples this call mixes into, so a short final callback leaves
            // the rest of the buffer untouched.
            std::fill(buffer.begin(), buffer.begin() + n * 2, 0.0f);
            ios::sound::mixFrames(s, buffer.data(), n);
            // Takes a count of samples, n*2, where mixFrames takes a count of frames.
            ios::sound::clampSamples(buffer.data(), n * 2);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // One iteration is one second of audio, so as a rate this reads as seconds of audio mixed per
    // wall-clock second.
    state.counters["audio_s_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecondAllVoices)->Unit(benchmark::kMicrosecond);

// Decodes every stand-in file ending in `ext` per iteration; `decode` answers
// how many bytes of samples or pixels the file gave.
template <typename Decode>
void decodeEachStandinFile(benchmark::State& state, const std::string& ext, Decode decode) {
    // The file list is built once, outside the timed loop, so listing the folder is not part of
    // the measurement.
    const auto files = filesEnding(standinApp(), ext);
    if (files.empty()) {
        state.SkipWithError("no stand-in copy among the fixtures");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        // Reset on every iteration, so the counter reports the output of a single pass over the
        // files and not a running total.
        bytes = 0;
        for (const auto& f : files) bytes += decode(f);
    }
    state.counters["files"] = double(files.size());
    // Divides by 1048576, so the figure is in MiB.
    state.counters["decoded_MB"] = double(bytes) / (1024.0 * 1024.0);
}

void BM_LoadStandinSounds(benchmark::State& state) {
    decodeEachStandinFile(state, ".caf", [](const std::string& f) {
        std::vector<uint8_t> raw;
        ov::readFile(f, raw);
        ios::sound::Pcm pcm;
        ios::sound::CafInfo info;
        ios::sound::decodeCaf(raw.data(), raw.size(), pcm, info);
        benchmark::DoNotOptimize(pcm.samples.data());
        // The samples are int16_t, so the byte count is the sample count times 2.
        return pcm.samples.size() * sizeof(int16_t);
    });
}
BENCHMARK(BM_LoadStandinSounds)->Unit(benchmark::kMillisecond);

void BM_LoadStandinPictures(benchmark::State& state) {
    decodeEachStandinFile(state, ".png", [](const std::string& f) {
        ios::ImageRGBA img;
        ios::loadImage(f, img);
        benchmark::DoNotOptimize(img.pixels.data());
        return img.pixels.size();
    });
}
BENCHMARK(BM_LoadStandinPictures)->Unit(benchmark::kMillisecond);

}  // namespace
