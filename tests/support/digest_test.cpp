// SHA-1 and SHA-256 against the FIPS 180-4 example messages and against digests made by
// Python's hashlib for every length where the padding changes shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/sha1.h"
#include "support/sha256.h"

namespace {

// The digests are lowercase hex, compared as plain strings with what hexOf and hex return.
struct KnownMessage {
    const char* name;
    std::string text;
    const char* sha1;
    const char* sha256;
};

// A function-local static, built on first call and then shared. The million-'a' entry must stay
// last, because UnevenPiecesAcrossManyBlocks takes it with back().
const std::vector<KnownMessage>& knownMessages() {
    static const std::vector<KnownMessage> table = {
        {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"896 bits",
         "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrs"
         "tnopqrstu",
         "a49b2446a02c645bf419f995b67091253a04a259",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {"one million a", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    return table;
}

// Byte k of a test message of any length: (k * 7 + 3) mod 256.
std::vector<unsigned char> pattern(size_t n) {
    std::vector<unsigned char> v(n);
    // The cast wraps modulo 256: k = 0 gives 3, k = 1 gives 10, and k = 37 gives 262, stored as 6.
    for (size_t k = 0; k < n; ++k) v[k] = static_cast<unsigned char>(k * 7 + 3);
    return v;
}

// One row of the length table: a pattern() message of `size` bytes and its expected digests.
// Lengths 55 and 56 sit on either side of the largest message whose padding byte and 8-byte length
// still fit in one 64-byte block (55 + 1 + 8 = 64).
struct SizedDigest {
    size_t size;
    const char* sha1;
    const char* sha256;
};

// Lengths around the block (64) and padding (55/56) boundaries, from hashlib.
const SizedDigest kSized[] = {
    {0, "da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {1, "9842926af7ca0a8cca12604f945414f07b01e13d",
     "084fed08b978af4d7d196a7446a86b58009e636b611db16211b65a9aadff29c5"},
    {55, "ddf57317ef34bfee3b6df83d359098930eb278bc",
     "e7313d333c272e639f790978283f9eb392e843d0f29b7016828bb1daa4aac70b"},
    {56, "a0d492bb0fc889d0eca3bc137066ab6f4f74f369",
     "4324d65f3c103567f5589c710bc08f8523f929a9272e3af36fc968e52abc6c27"},
    {57, "11a02dcf95859677a62e75024067c22b165d890f",
     "35df609437dcfea3279283ab79fd554e2bf78f8f7ae2de532d8ee300b09e8f73"},
    {63, "c55856749bef509bdfe6bfebfc7bf4e793e82132",
     "81c80242132f230c3bd41b3e63bbcff16107339549214a99614ff26664625055"},
    {64, "bede92be29c3874e1b54ddc77988d606fc857a8e",
     "39e3d7b6b5d075d37d053ad89b24b41bef4f3c29760c84447cab3f3be1882241"},
    {65, "b05a80522b053d6dc7e0a517d0e70212c7dad11f",
     "aacca6ff74fdbb296d165a45cecfa04e5127bc008770fbbdd48006f2d2fae95e"},
    {119, "504e27376a6e0f0dba8295b85cb25dc4dfa17d23",
     "9ce7368e4daf32341631b492e80359dc9f594b48453cd0dd5bf0b19279cc177e"},
    {120, "82134b02fb3f702491be9bed581eeab59334acb2",
     "7836b787757e95e58b3ca5aec90b1b004e8deba1e50e9675af9cabf1a13a04b5"},
    {127, "34d5e582029e9b9b85b2febe31da3db7cdabaaea",
     "a8d23e75d936f303d248888d9b165ee543f4cbafcad3c9dd2a79bd84faa11d07"},
    {128, "a09133e6730ffe899efb70204cb5646cd5dc24ee",
     "d2742f1f4ac6bb7ca2b239ee18402ba8b3f9f8e652d2a72973c2b9ba11c08cf6"},
    {129, "808aea332ce367541d37adae7f94e59c5c1a934e",
     "307f8fc2c1622b92762e818d39a185d4d667ad49a4b07ceae1f4afa008a93ec4"},
    {1000, "4231a8a50a10fa9758db8ec71fdef855b751048a",
     "1e9bc38cbf860b9ec31918b065f9b52476c549a782e0e7990bed8ce3868d2371"},
    {4097, "fdb2e012e62d840b9ea0bb5d7bcfd4e4378a41e9",
     "225270fa091dc75bf959a0e3bbcb897fc3ae8e7fa128ae1394cf5614e15505f5"},
};

// Piece sizes for feeding a message in several calls (each also with empty updates between).
const size_t kPieces[] = {1, 3, 55, 56, 63, 64, 65, 127, 128, 129};

// Works with any type offering update(ptr, len) and hex(). An empty message skips the loop and
// hashes nothing. A zero piece would loop forever.
template <class Digest>
std::string digestInPieces(const std::vector<unsigned char>& msg, size_t piece, bool emptyBetween) {
    Digest d;
    for (size_t at = 0; at < msg.size(); at += piece) {
        size_t n = std::min(piece, msg.size() - at);
        d.update(msg.data() + at, n);
        // A zero-length update with a null pointer must not read the pointer or change the state.
        if (emptyBetween) d.update(nullptr, 0);
    }
    return d.hex();
}

TEST(Digest, PublishedExampleMessages) {
    for (const auto& m : knownMessages()) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(ov::Sha1::hexOf(m.text.data(), m.text.size()), m.sha1);
        EXPECT_EQ(ov::Sha256::hexOf(m.text.data(), m.text.size()), m.sha256);
    }
}

// A null pointer with length 0 must hash as the empty message.
TEST(Digest, EmptyBufferWithNullPointer) {
    EXPECT_EQ(ov::Sha1::hexOf(nullptr, 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(ov::Sha256::hexOf(nullptr, 0),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// Expected digests come from an independent implementation, so this catches padding mistakes that
// the pieces-versus-whole test cannot.
TEST(Digest, LengthsAroundBlockAndPaddingBoundaries) {
    for (const auto& c : kSized) {
        SCOPED_TRACE("length " + std::to_string(c.size));
        auto msg = pattern(c.size);
        EXPECT_EQ(ov::Sha1::hexOf(msg.data(), msg.size()), c.sha1);
        EXPECT_EQ(ov::Sha256::hexOf(msg.data(), msg.size()), c.sha256);
    }
}

// Covers 15 lengths × 10 piece sizes × 2 modes, 300 combinations per digest, each checked against
// the single-call answer for that length.
TEST(Digest, PiecesGiveTheSameDigestAsOneCall) {
    for (const auto& c : kSized) {
        auto msg = pattern(c.size);
        for (size_t piece : kPieces) {
            for (bool emptyBetween : {false, true}) {
                SCOPED_TRACE("length " + std::to_string(c.size) + " in pieces of " + std::to_string(piece) +
                             (emptyBetween ? " with empty updates" : ""));
                EXPECT_EQ(digestInPieces<ov::Sha1>(msg, piece, emptyBetween), c.sha1);
                EXPECT_EQ(digestInPieces<ov::Sha256>(msg, piece, emptyBetween), c.sha256);
            }
        }
    }
}

TEST(Digest, UnevenPiecesAcrossManyBlocks) {
    // Piece sizes that keep changing where the block buffer is cut.
    const auto& million = knownMessages().back();
    ov::Sha1 s1;
    ov::Sha256 s256;
    size_t at = 0, step = 0;
    while (at < million.text.size()) {
        // The slice length 1 + (step·37) mod 200 runs 1, 38, 75, 112, … and stays within 1..200.
        // min clips the final slice to the bytes left.
        size_t n = std::min<size_t>(1 + (step * 37) % 200, million.text.size() - at);
        s1.update(million.text.data() + at, n);
        s256.update(million.text.data() + at, n);
        at += n;
        ++step;
    }
    // hex() is called only once, after all updates, so nothing here relies on calling it twice.
    EXPECT_EQ(s1.hex(), million.sha1);
    EXPECT_EQ(s256.hex(), million.sha256);
}

}  // namespace
