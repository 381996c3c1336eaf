#pragma once
// The sound engine: the flat interface the game was written against, over one
// SDL audio stream of 32-bit float stereo at 44100 Hz. Sounds are uncompressed
// CAF files, decoded once and cached by path; effects are addressed by the
// identifiers the load functions hand out (from 1, never reused), music by
// the slots 0 to 6. Music always loops.
//
// Results: 0 success; 1 engine not initialised, or a bad or empty music slot;
// 2 unknown effect identifier; -1 the file could not be loaded.
//
// Every function runs on the main thread (the launcher's UI thread); the
// mixing callback runs on SDL's audio thread and shares the effects, music
// slots, gains and muted flag with them under one mutex. SDL's audio
// subsystem must be initialised before a stream can open.

#include <memory>

#include "ios/sound/pcm.h"

// Output and the user's settings.
// Opens the output stream on the named playback device (the last one whose
// name equals `device` exactly), or on the default device for null, "",
// "default" or a name no device has. True at once when a stream is open
// already. On failure logs "audio: <SDL error>" and returns false; the engine
// then works without output.
bool SoundEngineExt_open(const char* device);
// Destroys the stream; effects, music and volumes are kept.
void SoundEngineExt_close();
void SoundEngineExt_setUserVolumes(float master, float music, float sfx);
// Muted, everything plays silently: positions move on as if heard.
void SoundEngineExt_setMuted(bool muted);

// Lifecycle. Initialize opens the default device when no stream is open
// (failure logged, result still 0), forgets all effects and marks the engine
// initialised; the argument is ignored. Teardown forgets all effects, marks it
// not initialised and deletes the music slots. The OpenAL pair only forgets
// the effects and sets the flag.
int SoundEngine_Initialize(float outputRate);
int SoundEngine_Teardown();
int SoundEngine_InitializeOpenAL(float outputRate);
int SoundEngine_TeardownOpenAL();
int SoundEngine_SetMasterVolume(float volume);
int SoundEngine_SetListenerPosition(float x, float y, float z);

// Effects. Loading returns 1 when not initialised, -1 when the file cannot be
// decoded (no identifier written), else 0 with the new identifier in *id (when
// id is not null). The attack and decay files of a looping effect are ignored.
int SoundEngine_LoadEffect(const char* path, unsigned* id);
int SoundEngine_LoadLoopingEffect(const char* path, const char* attackPath, const char* decayPath,
                                  unsigned* id);
int SoundEngine_UnloadEffect(unsigned id);
int SoundEngine_StartEffect(unsigned id);  // from the start, also when playing
int SoundEngine_StopEffect(unsigned id, unsigned char decay);
int SoundEngine_SetEffectLevel(unsigned id, float level);
int SoundEngine_SetEffectPosition(unsigned id, float x, float y, float z);
bool SoundEngine_IsPlayingEffect(unsigned id);

// Music slots 0 to 6; any other slot number (negative ones included) is
// invalid. Loading puts the decoded sound into the slot (creating it with
// volume 1) stopped at its start, also after a failed decode, which leaves the
// slot silent: 0 when decoded, -1 when not. A null path or an invalid slot
// returns 0 at once and changes nothing. The two flags are ignored.
int SoundEngine_LoadBackgroundMusicTrack(const char* path, int slot, unsigned char addToQueue,
                                         unsigned char loadAtOnce);
int SoundEngine_UnloadBackgroundMusicTrack(int slot);
// 1 for an invalid slot or one without a track, else 0.
int SoundEngine_StartBackgroundMusic(int slot);
int SoundEngine_ResumeBackgroundMusic(int slot);
int SoundEngine_PauseBackgroundMusic(int slot);
int SoundEngine_SetBackgroundMusicVolume(int slot, float volume);

// A music file read and decoded beside the main thread, then put on a slot by it, so the
// main thread never waits for the file. The decode may run on any thread: it touches no
// engine state (null, logged as a load would, when the file cannot be decoded). The load runs
// on the main thread and acts as SoundEngine_LoadBackgroundMusicTrack(path, slot) with
// `sound` as the file's decoding; a sound already cached for `path` is used instead, as a
// load by path would.
using SoundEngineExt_Sound = std::shared_ptr<const ios::sound::Pcm>;
SoundEngineExt_Sound SoundEngineExt_decodeSound(const char* path);
int SoundEngineExt_LoadBackgroundMusicDecoded(const char* path, SoundEngineExt_Sound sound, int slot);
