#pragma once
// The launcher's sound front end over the game's sound engine: UI effects by path,
// the title music on track 0 and a timed music preview on track 1.
#include <memory>
#include <string>

#include "ios/sound/pcm.h"

namespace oui::audio {

bool init(const std::string& device);
void reopen(const std::string& device);
void shutdown();
void setVolumes(float master, float music, float sfx);

// A music file read and decoded beside the UI thread, so that music() need not read it.
struct Track {
    std::string path;
    std::shared_ptr<const ios::sound::Pcm> sound;  // null when the file could not be decoded
};
// Any thread; touches none of this module's state.
Track decodeMusic(const std::string& path);
// `decoded`, when it is of `path`, stands for the file's reading and decoding.
void music(const std::string& path, float volume, const Track* decoded = nullptr);
void testMusic(const std::string& path, double now, double duration);
void update(double now);
void play(const std::string& path, float level);

// For tests: the running flag, the title music on record and the effect id kept for a path
// (-1 when the path was never played).
bool running();
const std::string& currentMusic();
bool previewPlaying();
long effectId(const std::string& path);

}  // namespace oui::audio
