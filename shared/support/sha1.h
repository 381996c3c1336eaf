#pragma once
// SHA-1 (FIPS 180-4). The save finders name the files of an iPhone backup by the
// SHA-1 of a domain path; nothing here is used for security.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ov {

class Sha1 {
public:
    // A fresh digest of the empty message.
    Sha1();

    // Feeds bytes: any length (0 included, then `data` may be null), in any number of calls.
    void update(const void* data, size_t length);

    // Writes the 20-byte digest. The object is consumed: later update() or final()
    // calls give no meaningful digest.
    void final(unsigned char* out);

    // final() as 40 lower-case hexadecimal characters.
    std::string hex();

    // The hex digest of one buffer.
    static std::string hexOf(const void* data, size_t length);

    // The compression function over one 64-byte block.
    void block(const unsigned char* block);
    // The same over `count` consecutive blocks; uses the CPU's SHA
    // instructions when it has them (see support/cpu_paths.h).
    void blocks(const unsigned char* data, size_t count);

private:
    uint32_t state_[5];
    unsigned char buffer_[64];
    size_t buffered_ = 0;    // 0..63 between calls
    uint64_t total_ = 0;     // message bytes fed so far
};

}  // namespace ov
