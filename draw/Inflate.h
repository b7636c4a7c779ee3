#pragma once
// Decoder of one complete zlib stream held in memory (stored, fixed and dynamic deflate blocks, Adler-32
// trailer). Pure functions: safe from several threads. Untrusted input never makes the output exceed the
// caller's limit.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kel::flate {

struct Output {
    std::vector<uint8_t> bytes; // empty on failure
    bool ok = false;
};

// maxOut is the most bytes the output may hold; hint, when not 0, is the expected output size (one
// reservation).
Output inflateZlib(const void* data, size_t length, size_t maxOut, size_t hint);

namespace detail {

extern const uint16_t lengthBase[29];
extern const uint8_t lengthExtra[29];
extern const uint16_t distBase[30];
extern const uint8_t distExtra[30];
extern const uint8_t clOrder[19];

// LSB-first reader over the deflate data; the next bit of the stream is bit 0 of `bits`.
struct BitReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    uint64_t bits = 0;
    int32_t count = 0;
    bool overrun = false;

    void refill();
    uint32_t take(int n);
    // Returns the whole unread bytes to the input and drops the rest of a partly read byte (byte alignment).
    void giveBack();
};

struct Huffman {
    uint16_t counts[16];
    uint16_t symbols[288];
    uint16_t fast[1024]; // next 10 bits -> length | symbol << 4, 0 when no code of up to 10 bits matches

    bool build(const uint8_t* lengths, int n, bool allowIncomplete);
    // As above, and fills `wide` (1024 entries) alike: entries[symbol] | code length where `fast` has a code.
    bool build(const uint8_t* lengths, int n, bool allowIncomplete, uint32_t* wide, const uint32_t* entries);
    int32_t decode(BitReader& in) const; // negative on failure
};

// The two codes of one Huffman block, with the wide entries the fast loop decodes from.
struct BlockCodes {
    Huffman litLen;
    Huffman dist;
    uint32_t litEntries[1024];
    uint32_t distEntries[1024];

    bool build(const uint8_t* litLengths, int litCount, const uint8_t* distLengths, int distCount,
               bool distMayBeIncomplete);
};

// The output under construction. `bytes` is opened (zero-filled) a bounded step ahead of `size`, so that the
// zeros are still in cache when the decoder overwrites them; its capacity grows geometrically from what was
// produced and never beyond `cap` (the caller's limit plus the slack one wide copy needs). Opening room thus
// costs work in proportion to the output only. The Adler-32 follows the output block by block, while it is
// hot.
struct Sink {
    std::vector<uint8_t> bytes;
    size_t size = 0;
    size_t cap = 0;
    uint32_t adler = 1;
    size_t summed = 0; // bytes already in `adler`

    bool open(size_t room);
    void sum();
};

bool inflateStream(BitReader& in, Sink& out, size_t maxOut);
bool inflateBlockFast(BitReader& in, Sink& out, size_t maxOut, const BlockCodes& codes, bool& finished);
bool inflateBlockCareful(BitReader& in, Sink& out, size_t maxOut, const Huffman& litLen, const Huffman& dist);

// Continues the Adler-32 `start` (1 for a fresh sum) over the bytes.
uint32_t adler32(const uint8_t* data, size_t length, uint32_t start = 1);

} // namespace detail
} // namespace kel::flate
