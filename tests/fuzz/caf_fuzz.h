#pragma once
// Core Audio Format files as the sound engine decodes them and a copy's check reads them.
#include <cstdint>

#include "ios/sound/caf.h"

namespace ovfuzz {

inline const char* cafOne(const uint8_t* data, size_t size) {
    ios::sound::Pcm pcm;
    ios::sound::CafInfo info;
    const ios::sound::CafStatus status = ios::sound::decodeCaf(data, size, pcm, info);
    info.playsAsRecorded();
    // The check of a copy walks the chunks without decoding: same answer.
    ios::sound::CafInfo walked;
    if (ios::sound::checkCaf(data, size, walked) != status) return "check and decode disagree";
    if (status == ios::sound::CafStatus::NoSamples && !pcm.samples.empty()) return "NoSamples with samples";
    if (status != ios::sound::CafStatus::Ok) return nullptr;
    if (pcm.samples.empty()) return "Ok without samples";
    if (pcm.samples.size() % 2) return "half a stereo frame";
    // Never more than one output sample per input byte (mono doubled: 2 per 2 bytes).
    if (pcm.samples.size() > size) return "more samples than the file can hold";
    return nullptr;
}

}  // namespace ovfuzz
