/*
 * Decompresses a zlib stream: inflateZlib checks the two header bytes, runs inflateStream over the
 * deflate blocks through a BitReader, and compares the Adler-32 of the output with the big-endian
 * trailer. Each stored, fixed or dynamic block writes into a Sink whose vector is kept zero-filled
 * a stretch ahead of the produced bytes, capped at the caller's limit plus kSlack. Huffman blocks
 * run first through inflateBlockFast, which loads eight input bytes per symbol and decodes through
 * 1024-entry tables of packed entries. They finish in inflateBlockCareful once input or output
 * nears its end. Codes longer than the tables' 10 bits fall back to a canonical bit-by-bit search.
 */
#include "draw/Inflate.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kel::flate {
namespace detail {

// Base match length of length symbols 257 to 285, indexed by symbol - 257; lengthExtra gives how
// many stream bits are added to it.
constexpr uint16_t lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Base distance of distance symbols 0 to 29; distExtra gives the added bits, so symbol 4 covers
// distances 5 and 6 with one extra bit.
constexpr uint16_t distBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t distExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// Order in which a dynamic block header sends the code-length code lengths; readDynamicCodes
// stores the i-th value read at clOrder[i].
constexpr uint8_t clOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

namespace {

// Width of the fast tables' index, so each table has 1024 entries and codes of up to 10 bits
// decode in one lookup.
constexpr int kFastBits = 10;
constexpr uint32_t kFastMask = (1u << kFastBits) - 1;

// Room the fast loop keeps open before each symbol: the longest match plus the overshoot of 16-byte copies.
constexpr size_t kSlack = 258 + 16;
// The output opens (zero-filled) this far ahead of the decoder, small enough to stay in cache until it is
// overwritten; its capacity starts at kFirstCapacity and then doubles.
constexpr size_t kOpenStep = 64 * 1024;
constexpr size_t kFirstCapacity = 16 * 1024;

// Wide entries of the fast loop: bits 0-3 code length, 4-7 kind, 8-11 extra bits, 16-31 value.
enum Kind : uint32_t { kEmpty = 0, kLiteral = 1, kMatch = 2, kEnd = 3, kInvalid = 4 };

// Packs an entry; values up to 24577 fit the top 16 bits, e.g. entry(8, kLiteral, 0, 65) is 8 | 1
// << 4 | 65 << 16.
constexpr uint32_t entry(uint32_t length, Kind kind, uint32_t extra, uint32_t value) {
    return length | kind << 4 | extra << 8 | value << 16;
}
constexpr uint32_t entryLength(uint32_t e) {
    return e & 15;
}
constexpr Kind entryKind(uint32_t e) {
    return Kind((e >> 4) & 15);
}
constexpr uint32_t entryExtra(uint32_t e) {
    return (e >> 8) & 15;
}
constexpr uint32_t entryValue(uint32_t e) {
    return e >> 16;
}

// Symbols 0-255 become literals, 256 the block end, 257-285 matches with their length base and
// extra bits; 286 and 287 become kInvalid, which the fast loop rejects.
constexpr uint32_t litLenEntry(int symbol, uint32_t length) {
    if (symbol < 256)
        return entry(length, kLiteral, 0, uint32_t(symbol));
    if (symbol == 256)
        return entry(length, kEnd, 0, 0);
    if (symbol <= 285)
        return entry(length, kMatch, lengthExtra[symbol - 257], lengthBase[symbol - 257]);
    return entry(length, kInvalid, 0, 0);
}

// Distance symbols 0-29 carry base and extra bits as kMatch; 30 and 31 become kInvalid.
constexpr uint32_t distEntry(int symbol, uint32_t length) {
    if (symbol < 30)
        return entry(length, kMatch, distExtra[symbol], distBase[symbol]);
    return entry(length, kInvalid, 0, 0);
}

// The wide entries of every symbol without their code length, so that preparing a block's tables is a lookup.
struct SymbolEntries {
    uint32_t litLen[288];
    uint32_t dist[32];
    // Evaluated at compile time; Huffman::build ORs each symbol's code length into these to fill
    // the wide tables.
    constexpr SymbolEntries() : litLen{}, dist{} {
        for (int s = 0; s < 288; ++s)
            litLen[s] = litLenEntry(s, 0);
        for (int s = 0; s < 32; ++s)
            dist[s] = distEntry(s, 0);
    }
};
constexpr SymbolEntries kSymbolEntries;

// Canonical search, one bit at a time, over the `avail` valid bits of `bits`. Returns the symbol and its
// length, -1 when no code matches within 15 bits, -2 when the valid bits run out first.
int32_t searchCanonical(const Huffman& h, uint64_t bits, int avail, int& length) {
    // code holds the bits read so far, first the first canonical code of length len, index where
    // that length's symbols start; e.g. with lengths B=1, A=2, C=3, D=3, bits 1 then 0 give code 2
    // against first 2 at length 2, so symbols[1], which is A.
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= 15; ++len) {
        // Checked before reading so that bits past the valid count never decide a symbol.
        if (len > avail)
            return -2;
        code |= int((bits >> (len - 1)) & 1);
        const int count = h.counts[len];
        if (code - first < count) {
            length = len;
            return h.symbols[index + code - first];
        }
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return -1;
}

// Codes of up to 15 bits, reversed because the stream sends them most significant bit first.
uint32_t reverseBits(uint32_t code, int length) {
    // Swaps neighbouring bits, pairs, nibbles and bytes of the 16-bit value, then shifts the
    // reversed code down; reverseBits(6, 3) turns 110 into 011, which is 3.
    code = ((code & 0x5555) << 1) | ((code >> 1) & 0x5555);
    code = ((code & 0x3333) << 2) | ((code >> 2) & 0x3333);
    code = ((code & 0x0F0F) << 4) | ((code >> 4) & 0x0F0F);
    code = ((code & 0x00FF) << 8) | ((code >> 8) & 0x00FF);
    return code >> (16 - length);
}

// Bits that decide a fast-table entry: the longest code length, at most the table's 10.
uint32_t fastSpan(const uint16_t (&counts)[16]) {
    // Scans down from 15 to the longest length in use, ignoring counts[0]; with no codes it yields
    // 0.
    uint32_t longest = 15;
    while (longest > 0 && counts[longest] == 0)
        --longest;
    return std::min<uint32_t>(longest, kFastBits);
}

// Fills a 1024-entry table by doubling its first 2^span entries, valid because an entry depends
// only on the low span bits; span 7 takes three copies: 128 to 256, 512 and 1024.
template <class T> void repeatPeriod(T* table, uint32_t span) {
    for (size_t filled = size_t(1) << span; filled < 1024; filled *= 2)
        std::memcpy(table + filled, table, filled * sizeof(T));
}

#if defined(__SSE2__)
// Adds the four 32-bit lanes: first the halves swapped, then neighbouring lanes, leaving the total
// in lane 0.
uint32_t horizontalSum(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return uint32_t(_mm_cvtsi128_si32(v));
}
#endif

// Keeps maxOut plus the slack from wrapping when maxOut is near SIZE_MAX.
size_t saturatingAdd(size_t a, size_t b) {
    return a > SIZE_MAX - b ? SIZE_MAX : a + b;
}

// Copies length bytes from distance bytes back, front to back, so that an overlapping copy repeats the
// pattern. May write up to 15 bytes past the end of the match (the sink keeps that room open).
inline void copyMatch(uint8_t* dst, size_t distance, size_t length) {
    // With distance 16 or more each 16-byte copy reads only bytes already written, likewise 8 or
    // more with 8-byte copies; distance 1 repeats one byte; 2 to 7 need the byte loop so each byte
    // sees the one just written.
    const uint8_t* src = dst - distance;
    if (distance >= 16) {
        uint8_t* const end = dst + length;
        do {
            std::memcpy(dst, src, 16);
            dst += 16;
            src += 16;
        } while (dst < end);
    } else if (distance >= 8) {
        uint8_t* const end = dst + length;
        do {
            std::memcpy(dst, src, 8);
            dst += 8;
            src += 8;
        } while (dst < end);
    } else if (distance == 1) {
        std::memset(dst, *src, length);
    } else {
        for (size_t i = 0; i < length; ++i)
            dst[i] = src[i];
    }
}

// Lengths 8, 9, 7 and 8 over the 288 literal/length symbols form a complete code; the 30 five-bit
// distance codes leave 2 of 32 codes unused, hence the incomplete distance code is allowed.
struct FixedCodes {
    BlockCodes codes;
    FixedCodes() {
        uint8_t lengths[288];
        std::fill(lengths, lengths + 144, uint8_t(8));
        std::fill(lengths + 144, lengths + 256, uint8_t(9));
        std::fill(lengths + 256, lengths + 280, uint8_t(7));
        std::fill(lengths + 280, lengths + 288, uint8_t(8));
        uint8_t dist[30];
        std::fill(dist, dist + 30, uint8_t(5));
        codes.build(lengths, 288, dist, 30, true);
    }
};

// The fixed codes never change: built once per process.
const BlockCodes& fixedCodes() {
    // C++ runs this static initializer once even when first calls race.
    static const FixedCodes fixed;
    return fixed.codes;
}

// Reads HLIT, HDIST and HCLEN, the code-length code, then one array of literal/length and distance
// lengths decoded together, so a repeat may run from the last literal lengths into the first
// distance lengths; fails on more than 286 or 30 symbols, a repeat past the total, or no
// end-of-block code.
bool readDynamicCodes(BitReader& in, BlockCodes& codes) {
    const int hlit = int(in.take(5));
    const int hdist = int(in.take(5));
    const int hclen = int(in.take(4));
    if (in.overrun || hlit > 29 || hdist > 29)
        return false;
    uint8_t clLengths[19] = {};
    for (int i = 0; i < hclen + 4; ++i)
        clLengths[clOrder[i]] = uint8_t(in.take(3));
    if (in.overrun)
        return false;
    Huffman cl;
    if (!cl.build(clLengths, 19, false))
        return false;

    const int litCount = hlit + 257;
    const int total = litCount + hdist + 1;
    // Sized for the largest header, 286 literal/length and 30 distance lengths.
    uint8_t lengths[286 + 30] = {};
    int n = 0;
    while (n < total) {
        const int symbol = cl.decode(in);
        if (symbol < 0 || in.overrun)
            return false;
        if (symbol < 16) {
            lengths[n++] = uint8_t(symbol);
            continue;
        }
        uint8_t value = 0;
        int repeat = 0;
        // 16 repeats the previous length 3-6 times, 17 writes zeros 3-10 times, 18 writes zeros
        // 11-138 times; value stays 0 for the last two.
        if (symbol == 16) {
            if (n == 0)
                return false;
            value = lengths[n - 1];
            repeat = 3 + int(in.take(2));
        } else if (symbol == 17) {
            repeat = 3 + int(in.take(3));
        } else {
            repeat = 11 + int(in.take(7));
        }
        if (in.overrun || repeat > total - n)
            return false;
        std::fill(lengths + n, lengths + n + repeat, value);
        n += repeat;
    }
    if (lengths[256] == 0)
        return false;
    return codes.build(lengths, litCount, lengths + litCount, hdist + 1, false);
}

bool copyStored(BitReader& in, Sink& out, size_t maxOut) {
    // Drops to the byte boundary, discarding the unread bits of a partly read byte; e.g. with 13
    // bits buffered, pos steps back one byte and 5 bits are dropped.
    in.giveBack();
    const uint32_t len = in.take(16);
    const uint32_t nlen = in.take(16);
    if (in.overrun || (len ^ nlen) != 0xFFFF)
        return false;
    // Taking 32 bits from aligned input leaves whole bytes buffered, so this second giveBack
    // points pos exactly at the stored bytes.
    in.giveBack();
    // maxOut - out.size cannot wrap because the decoders keep out.size at or below maxOut.
    if (in.size - in.pos < len || len > maxOut - out.size)
        return false;
    if (len == 0)
        return true;
    if (!out.open(len))
        return false;
    std::memcpy(out.bytes.data() + out.size, in.data + in.pos, len);
    out.size += len;
    in.pos += len;
    return true;
}

// The fast loop stops with finished false when fewer than 8 input bytes remain, output nears
// maxOut or the sink cannot grow; the careful decoder then resumes from the same bit position and
// output size.
bool decodeHuffmanBlock(BitReader& in, Sink& out, size_t maxOut, const BlockCodes& codes) {
    bool finished = false;
    if (!inflateBlockFast(in, out, maxOut, codes, finished))
        return false;
    return finished || inflateBlockCareful(in, out, maxOut, codes.litLen, codes.dist);
}

} // namespace

// Loads 8 bytes unaligned and advances pos by the whole bytes that fit below 64 bits, so count
// becomes count + 8 * ((63 - count) / 8), which equals count | 56; e.g. count 13 takes 6 bytes and
// ends at 61. Bits above count may already hold the next bytes, and a later OR writes the same
// values there.
void BitReader::refill() {
    if (size - pos >= 8) {
        uint64_t word;
        std::memcpy(&word, data + pos, 8);
        bits |= word << count;
        pos += size_t(63 - count) >> 3;
        count |= 56;
        return;
    }
    // Near the end of input, byte by byte, stopping before a ninth byte would overflow 64 bits.
    while (count <= 56 && pos < size) {
        bits |= uint64_t(data[pos++]) << count;
        count += 8;
    }
}

// n of 0 returns 0 without consuming; on short input it sets overrun and returns 0, leaving
// callers to check the flag after a run of takes.
uint32_t BitReader::take(int n) {
    if (count < n) {
        refill();
        if (count < n) {
            overrun = true;
            return 0;
        }
    }
    const uint32_t value = uint32_t(bits & ((uint64_t(1) << n) - 1));
    bits >>= n;
    count -= n;
    return value;
}

// Returns the whole unread bytes to pos and drops the bits of a partly read byte, aligning the
// reader to the next byte boundary.
void BitReader::giveBack() {
    pos -= size_t(count) / 8;
    bits = 0;
    count = 0;
}

bool Huffman::build(const uint8_t* lengths, int n, bool allowIncomplete) {
    return build(lengths, n, allowIncomplete, nullptr, nullptr);
}

// Counts codes per length, rejects an over-subscribed set, orders symbols canonically and fills
// the 1024-entry fast table and, when given, the wide table with entries[symbol] | length.
bool Huffman::build(const uint8_t* lengths, int n, bool allowIncomplete, uint32_t* wide,
                    const uint32_t* entries) {
    // `symbols` is read only within the counts filled below. Four partial counts keep runs of equal lengths
    // from waiting on each other.
    uint16_t partial[4][16] = {};
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k)
            ++partial[k][lengths[i + k]];
    for (; i < n; ++i)
        ++partial[0][lengths[i]];
    for (int len = 0; len < 16; ++len)
        counts[len] = uint16_t(partial[0][len] + partial[1][len] + partial[2][len] + partial[3][len]);
    // Every symbol unused: empty tables and success, so a block without distance codes still
    // builds.
    if (counts[0] == n) {
        std::memset(fast, 0, sizeof fast);
        if (wide != nullptr)
            std::memset(wide, 0, 1024 * sizeof(uint32_t));
        return true;
    }
    // Kraft check: left counts the free codes at each length; e.g. lengths {1, 2, 3, 3} go 2-1=1,
    // 2-1=1, 2-2=0, a complete code.
    int left = 1;
    for (int len = 1; len <= 15; ++len) {
        left = 2 * left - counts[len];
        if (left < 0)
            return false;
    }
    const int used = n - counts[0];
    // An incomplete code is rejected unless allowed or it is a single code of length 1.
    if (left > 0 && !allowIncomplete && !(used == 1 && counts[1] == 1))
        return false;

    // Symbols in canonical order: by length, then by value.
    int offsets[16];
    // offsets[len] is where the symbols of length len start in `symbols`.
    offsets[1] = 0;
    for (int len = 1; len < 15; ++len)
        offsets[len + 1] = offsets[len] + counts[len];
    int place[16];
    std::memcpy(place, offsets, sizeof place);
    for (int symbol = 0; symbol < n; ++symbol)
        if (lengths[symbol] != 0)
            symbols[place[lengths[symbol]]++] = uint16_t(symbol);

    // The tables grow length by length: doubling a table of 2^(len-1) entries repeats every shorter code in
    // the new half, then each code of exactly len bits takes its one free slot (its bits reversed, as the
    // stream sends codes most significant bit first). Past the longest code the table just repeats.
    const uint32_t span = fastSpan(counts);
    fast[0] = 0;
    if (wide != nullptr)
        wide[0] = 0;
    uint32_t code = 0;
    for (uint32_t len = 1; len <= span; ++len) {
        const size_t half = size_t(1) << (len - 1);
        std::memcpy(fast + half, fast, half * sizeof(uint16_t));
        if (wide != nullptr)
            std::memcpy(wide + half, wide, half * sizeof(uint32_t));
        // First canonical code of length len: the previous length's first code plus its count,
        // doubled; for B=1, A=2, C=3, D=3 that gives 0, 2, 6, so the slots are 0 for B, 1 for A, 3
        // and 7 for C and D.
        code = (code + (len > 1 ? counts[len - 1] : 0)) << 1;
        for (int k = 0; k < counts[len]; ++k) {
            const int symbol = symbols[offsets[len] + k];
            const uint32_t slot = reverseBits(code + uint32_t(k), int(len));
            // The length sits in the low 4 bits and is at least 1, so 0 marks a slot no code of up
            // to 10 bits reaches.
            fast[slot] = uint16_t(len | uint32_t(symbol) << 4);
            if (wide != nullptr)
                wide[slot] = entries[symbol] | len;
        }
    }
    repeatPeriod(fast, span);
    if (wide != nullptr)
        repeatPeriod(wide, span);
    return true;
}

// Refills at 14 bits or fewer so a 15-bit code fits while input remains; a fast entry longer than
// the bits left means the stream ended mid-code.
int32_t Huffman::decode(BitReader& in) const {
    if (in.count <= 14)
        in.refill();
    const uint16_t f = fast[in.bits & kFastMask];
    if (f != 0) {
        const int len = f & 15;
        if (len > in.count) {
            in.overrun = true;
            return -1;
        }
        in.bits >>= len;
        in.count -= len;
        return f >> 4;
    }
    int len = 0;
    const int32_t symbol = searchCanonical(*this, in.bits, in.count, len);
    // -2 means the input ran out and -1 no matching code; both return -1, but only the first flags
    // overrun.
    if (symbol == -2)
        in.overrun = true;
    if (symbol < 0)
        return -1;
    in.bits >>= len;
    in.count -= len;
    return symbol;
}

// The literal/length code must be complete; the distance code may be incomplete only when the flag
// is set, as for the fixed codes.
bool BlockCodes::build(const uint8_t* litLengths, int litCount, const uint8_t* distLengths, int distCount,
                       bool distMayBeIncomplete) {
    return litLen.build(litLengths, litCount, false, litEntries, kSymbolEntries.litLen) &&
           dist.build(distLengths, distCount, distMayBeIncomplete, distEntries, kSymbolEntries.dist);
}

// Makes bytes.size() reach size + room, failing when that passes cap; opens at least kOpenStep at
// once. E.g. size 100000, room 274, capacity 131072 and a large cap give target 165536 and grown
// 262144.
bool Sink::open(size_t room) {
    if (bytes.size() - size >= room)
        return true;
    if (room > cap - size)
        return false;
    const size_t target = std::min(cap, size + std::max(room, kOpenStep));
    if (target > bytes.capacity()) {
        // Only the produced bytes move; the room opened earlier is opened again in the new buffer.
        const size_t grown = std::min(cap, std::max({target, 2 * bytes.capacity(), kFirstCapacity}));
        bytes.resize(size);
        bytes.reserve(grown);
    }
    bytes.resize(target);
    return true;
}

// Adds the bytes produced since the last call to the running Adler-32, so each byte is summed
// once.
void Sink::sum() {
    adler = adler32(bytes.data() + summed, size - summed, adler);
    summed = size;
}

// Works on local copies of the reader and sink state, written back at every exit. Each turn needs
// 8 input bytes for the unaligned load, kSlack bytes of opened room for copyMatch's overshoot and
// 3 bytes below maxOut for up to three literals.
bool inflateBlockFast(BitReader& in, Sink& out, size_t maxOut, const BlockCodes& codes, bool& finished) {
    finished = false;
    const uint8_t* const data = in.data;
    const size_t size = in.size;
    size_t pos = in.pos;
    uint64_t bits = in.bits;
    int count = in.count;
    size_t produced = out.size;
    uint8_t* base = out.bytes.data();
    size_t opened = out.bytes.size();
    bool ok = true;

    auto consume = [&](uint32_t n) {
        bits >>= n;
        count -= int(n);
    };

    while (size - pos >= 8 && produced + 3 <= maxOut) {
        // Records produced first because open measures from out.size, and reloads base because
        // growth may move the buffer.
        if (opened - produced < kSlack) {
            out.size = produced;
            if (!out.open(kSlack))
                break;
            base = out.bytes.data();
            opened = out.bytes.size();
        }
        // Same refill as BitReader::refill; count ends at 56 or more, enough for the longest
        // match: 15 + 5 length bits and 15 + 13 distance bits make 48.
        uint64_t word;
        std::memcpy(&word, data + pos, 8);
        bits |= word << count;
        pos += size_t(63 - count) >> 3;
        count |= 56;

        uint32_t e = codes.litEntries[bits & kFastMask];
        // Codes longer than 10 bits have empty fast slots; the search rebuilds their entry from
        // symbol and length.
        if (entryKind(e) == kEmpty) {
            int len = 0;
            const int32_t symbol = searchCanonical(codes.litLen, bits, count, len);
            if (symbol < 0) {
                ok = false;
                break;
            }
            e = litLenEntry(symbol, uint32_t(len));
        }
        const Kind kind = entryKind(e);
        if (kind == kLiteral) {
            consume(entryLength(e));
            base[produced++] = uint8_t(entryValue(e));
            // Up to two more literals from the same refill (at most 30 bits in all; the loop leaves room for
            // 3).
            const uint32_t second = codes.litEntries[bits & kFastMask];
            if (entryKind(second) != kLiteral)
                continue;
            consume(entryLength(second));
            base[produced++] = uint8_t(entryValue(second));
            const uint32_t third = codes.litEntries[bits & kFastMask];
            if (entryKind(third) != kLiteral)
                continue;
            consume(entryLength(third));
            base[produced++] = uint8_t(entryValue(third));
            continue;
        }
        if (kind == kEnd) {
            consume(entryLength(e));
            finished = true;
            break;
        }
        if (kind != kMatch) {
            ok = false;
            break;
        }
        consume(entryLength(e));
        const uint32_t extra = entryExtra(e);
        // E.g. symbol 265 has base 11 and one extra bit, so a following bit 1 gives length 12.
        const size_t length = entryValue(e) + size_t(bits & ((1u << extra) - 1));
        consume(extra);

        uint32_t d = codes.distEntries[bits & kFastMask];
        if (entryKind(d) == kEmpty) {
            int len = 0;
            const int32_t symbol = searchCanonical(codes.dist, bits, count, len);
            if (symbol < 0) {
                ok = false;
                break;
            }
            d = distEntry(symbol, uint32_t(len));
        }
        if (entryKind(d) != kMatch) {
            ok = false;
            break;
        }
        consume(entryLength(d));
        const uint32_t dExtra = entryExtra(d);
        const size_t distance = entryValue(d) + size_t(bits & ((1u << dExtra) - 1));
        consume(dExtra);
        // A distance over produced would reach before the first output byte; a length past maxOut
        // - produced would exceed the output limit.
        if (distance > produced || length > maxOut - produced) {
            ok = false;
            break;
        }
        copyMatch(base + produced, distance, length);
        produced += length;
    }

    // Hands the bit position and output size back so the careful decoder or the next block
    // continues exactly here.
    in.pos = pos;
    in.bits = bits;
    in.count = count;
    out.size = produced;
    return ok;
}

// Decodes symbol by symbol through Huffman::decode and take, checking overrun and opening exact
// room per literal or match, so it needs neither 8 bytes of lookahead nor kSlack of overshoot
// room.
bool inflateBlockCareful(BitReader& in, Sink& out, size_t maxOut, const Huffman& litLen,
                         const Huffman& dist) {
    for (;;) {
        const int32_t symbol = litLen.decode(in);
        if (symbol < 0)
            return false;
        if (symbol < 256) {
            if (out.size >= maxOut || !out.open(1))
                return false;
            out.bytes[out.size++] = uint8_t(symbol);
            continue;
        }
        if (symbol == 256)
            return true;
        if (symbol > 285)
            return false;
        // take flags overrun instead of failing; the flag is checked with the distance below.
        const size_t length = lengthBase[symbol - 257] + in.take(lengthExtra[symbol - 257]);
        const int32_t dsym = dist.decode(in);
        if (dsym < 0 || dsym >= 30)
            return false;
        const size_t distance = distBase[dsym] + in.take(distExtra[dsym]);
        if (in.overrun || distance > out.size || length > maxOut - out.size)
            return false;
        if (!out.open(length))
            return false;
        // Byte loop so overlapping matches repeat their pattern, writing nothing past the opened
        // room.
        uint8_t* dst = out.bytes.data() + out.size;
        const uint8_t* src = dst - distance;
        for (size_t i = 0; i < length; ++i)
            dst[i] = src[i];
        out.size += length;
    }
}

// The dynamic BlockCodes is reused across blocks and rebuilt by each header; block type 3 leaves
// ok false.
bool inflateStream(BitReader& in, Sink& out, size_t maxOut) {
    BlockCodes dynamic;
    for (;;) {
        const uint32_t final = in.take(1);
        const uint32_t type = in.take(2);
        if (in.overrun)
            return false;
        bool ok = false;
        if (type == 0) {
            ok = copyStored(in, out, maxOut);
        } else if (type == 1) {
            ok = decodeHuffmanBlock(in, out, maxOut, fixedCodes());
        } else if (type == 2) {
            ok = readDynamicCodes(in, dynamic) && decodeHuffmanBlock(in, out, maxOut, dynamic);
        }
        if (!ok || in.overrun)
            return false;
        out.sum();
        if (final) {
            // Aligns to the next byte so in.pos points at the Adler-32 trailer.
            in.giveBack();
            return true;
        }
    }
}

uint32_t adler32(const uint8_t* data, size_t length, uint32_t start) {
    // 5552 is the most bytes after which the sums still fit in 32 bits before the modulo (a multiple of 16).
    constexpr uint32_t kBase = 65521;
    constexpr size_t kChunk = 5552;
    // Splits start into a, the low half, and b, the high half, the form the result is returned in.
    uint32_t a = start & 0xFFFF, b = start >> 16;
    while (length > 0) {
        size_t n = std::min(length, kChunk);
        length -= n;
#if defined(__SSE2__)
        // Sixteen bytes per step: byte sums for a, weighted sums (16 .. 1) and the running a of each step for
        // b.
        const size_t blocks = n / 16;
        if (blocks > 0) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i weightsLo = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
            const __m128i weightsHi = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
            __m128i sums = zero, prefix = zero, weighted = zero;
            for (size_t k = 0; k < blocks; ++k, data += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
                prefix = _mm_add_epi32(prefix, sums);
                // _mm_sad_epu8 against zero sums the 16 bytes into two 64-bit lanes, whose low
                // halves horizontalSum adds.
                sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsLo));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsHi));
            }
            // Over one 16-byte block b gains 16 times the a before it plus each byte weighted 16
            // down to 1; prefix sums, over every block, the bytes of the earlier blocks in this
            // chunk, each counted 16 times.
            const uint64_t b64 = uint64_t(b) + uint64_t(blocks) * 16 * a +
                                 16 * uint64_t(horizontalSum(prefix)) + horizontalSum(weighted);
            a = uint32_t((uint64_t(a) + horizontalSum(sums)) % kBase);
            b = uint32_t(b64 % kBase);
            n -= blocks * 16;
        }
#endif
        // Leftover bytes, or the whole chunk without SSE2, one at a time.
        for (size_t i = 0; i < n; ++i) {
            a += data[i];
            b += a;
        }
        data += n;
        a %= kBase;
        b %= kBase;
    }
    return b << 16 | a;
}

} // namespace detail

// Rejects a header whose method nibble is not 8, whose window field is above 7, that asks for a
// preset dictionary, or whose CMF * 256 + FLG is not a multiple of 31.
Output inflateZlib(const void* data, size_t length, size_t maxOut, size_t hint) {
    using namespace detail;
    if (data == nullptr || length < 7)
        return {};
    const auto* p = static_cast<const uint8_t*>(data);
    const uint32_t cmf = p[0], flg = p[1];
    if ((cmf & 15) != 8 || (cmf & 0x80) != 0 || (flg & 0x20) != 0 || (cmf * 256 + flg) % 31 != 0)
        return {};
    // Allocation errors thrown by the sink's vector end as an empty result instead of leaving the
    // function.
    try {
        Sink out;
        // cap lets the sink open kSlack past maxOut, so the fast loop keeps its overshoot room as
        // output nears the limit.
        out.cap = saturatingAdd(maxOut, kSlack);
        if (hint != 0) {
            // Only a hint: a reservation the system refuses leaves the output to grow step by step.
            try {
                out.bytes.reserve(saturatingAdd(std::min(maxOut, hint), kSlack));
            } catch (const std::bad_alloc&) {
            } catch (const std::length_error&) {
            }
        }
        BitReader in;
        in.data = p + 2;
        in.size = length - 2;
        if (!inflateStream(in, out, maxOut) || in.size - in.pos < 4)
            return {};
        const uint8_t* t = in.data + in.pos;
        // The Adler-32 trailer is stored most significant byte first.
        const uint32_t stored = uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | t[3];
        // Drops the zero-filled room opened past the produced bytes.
        out.bytes.resize(out.size);
        if (out.adler != stored)
            return {};
        Output result;
        result.bytes = std::move(out.bytes);
        result.ok = true;
        return result;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace kel::flate
