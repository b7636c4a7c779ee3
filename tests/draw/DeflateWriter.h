/*
 * Produces deflate and zlib byte streams bit by bit, so inflate tests can feed exact, even
 * invalid, input. FixedBlock turns literals, matches and raw symbols into fixed-Huffman codes
 * built by canonicalCodes. It writes them through a BitWriter that it holds by reference, so the
 * writer must outlive the block. zlibWrap then frames the finished deflate bytes.
 */
#pragma once
// Hand-built deflate bitstreams for the inflate tests: LSB-first bit packing, canonical codes from lengths,
// the fixed codes, and the zlib wrapper with an Adler-32 computed by zlib itself.

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace kel::test {

class BitWriter {
public:
    // Writes the low n bits, bit 0 first. For example, put(5, 3) on an empty writer gives byte
    // 0x05 and leaves used_, the count of bits taken in the last byte, at 3.
    void put(uint32_t value, int n) {
        for (int i = 0; i < n; ++i) {
            if (used_ == 0)
                bytes_.push_back(0);
            bytes_.back() |= uint8_t(((value >> i) & 1) << used_);
            used_ = (used_ + 1) & 7;
        }
    }
    // Huffman codes go most significant bit first.
    void code(uint32_t code, int length) {
        // Goes from the top bit down, so code 110 of length 3 goes out as 1, 1, 0.
        for (int i = length - 1; i >= 0; --i)
            put((code >> i) & 1, 1);
    }
    // Unused bits of the current byte stay zero, and the next write opens a new byte.
    void align() { used_ = 0; }
    void byte(uint8_t b) {
        align();
        bytes_.push_back(b);
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int used_ = 0;
};

struct Code {
    uint32_t code = 0;
    int length = 0;
};

// Lengths must be 0 to 15, and 0 means the symbol is unused. For lengths {2, 1, 3, 3}, next[]
// starts lengths 1, 2 and 3 at 0, 2 and 6, which gives the codes 10, 0, 110 and 111.
inline std::vector<Code> canonicalCodes(const std::vector<uint8_t>& lengths) {
    int counts[16] = {};
    for (uint8_t l : lengths)
        ++counts[l];
    counts[0] = 0;
    uint32_t next[16] = {};
    uint32_t code = 0;
    for (int len = 1; len <= 15; ++len) {
        code = (code + uint32_t(counts[len - 1])) << 1;
        next[len] = code;
    }
    std::vector<Code> codes(lengths.size());
    for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] != 0)
            codes[s] = {next[lengths[s]]++, lengths[s]};
    return codes;
}

// This is the fixed literal/length table: 8 bits for symbols 0–143 and 280–287, 9 bits for
// 144–255, and 7 bits for 256–279.
inline std::vector<uint8_t> fixedLitLengths() {
    std::vector<uint8_t> l(288, 8);
    for (int i = 144; i < 256; ++i)
        l[i] = 9;
    for (int i = 256; i < 280; ++i)
        l[i] = 7;
    return l;
}

// Fixed-code writer: literals, matches and raw symbols (including the invalid ones).
class FixedBlock {
public:
    explicit FixedBlock(BitWriter& w) : w_(w), lit_(canonicalCodes(fixedLitLengths())) {}
    void begin(bool final) {
        w_.put(final ? 1 : 0, 1);
        // BTYPE 01 selects the fixed codes.
        w_.put(1, 2);
    }
    void symbol(int s) { w_.code(lit_[s].code, lit_[s].length); }
    void distSymbol(int s) { w_.code(uint32_t(s), 5); }
    void literal(uint8_t b) { symbol(b); }
    void end() { symbol(256); }
    void match(int length, int distance) {
        static const int lbase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int lextra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const int dbase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                      33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const int dextra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        // Each search picks the last base that is not above the value. Length 11 gives index 8,
        // which is symbol 265 with one extra bit 0. Distance 5 gives symbol 4 with one extra bit
        // 0. Lengths 3–258 and distances 1–32768 are expected.
        int l = 28;
        while (lbase[l] > length)
            --l;
        symbol(257 + l);
        w_.put(uint32_t(length - lbase[l]), lextra[l]);
        int d = 29;
        while (dbase[d] > distance)
            --d;
        distSymbol(d);
        w_.put(uint32_t(distance - dbase[d]), dextra[d]);
    }

private:
    BitWriter& w_;
    std::vector<Code> lit_;
};

inline std::vector<uint8_t> zlibWrap(const std::vector<uint8_t>& deflate,
                                     const std::vector<uint8_t>& content) {
    std::vector<uint8_t> out = {0x78, 0x01};
    out.insert(out.end(), deflate.begin(), deflate.end());
    // The trailer is the Adler-32 of the uncompressed content, written most significant byte
    // first.
    const uLong a = adler32(adler32(0, nullptr, 0), content.data(), uInt(content.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(a >> shift));
    return out;
}

} // namespace kel::test
