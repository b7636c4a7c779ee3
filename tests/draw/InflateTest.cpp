/*
 * Tests kel::flate::inflateZlib against zlib and libdeflate as oracles: streams from both
 * compressors at every level and strategy must round-trip, and hand-built faulty streams must be
 * refused by ours and by zlib alike. The faulty and exact streams are written bit by bit with
 * BitWriter and FixedBlock, then wrapped by zlibWrap with a header and the Adler-32 of the content
 * they stand for. Inputs come from textLike, noise and bigTextLike, each driven by a seeded Rng.
 * Some tests reach into kel::flate::detail to drive adler32, BlockCodes and the fast and careful
 * block loops on their own.
 */
#include "draw/Inflate.h"

#include "tests/draw/DeflateWriter.h"
#include "tests/support/Rng.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

using kel::flate::inflateZlib;
using kel::test::BitWriter;
using kel::test::FixedBlock;
using kel::test::zlibWrap;
using Bytes = std::vector<uint8_t>;
using kel::test::Rng;

// Word salad over a small vocabulary: compresses like text, with matches of every distance class.
Bytes textLike(size_t n, uint32_t seed) {
    static const char* words[] = {"knob ",     "fader ",   "pad ",  "button ",  "wheel ",
                                  "pedal ",    "channel ", "note ", "value ",   "control ",
                                  "the ",      "and ",     "of ",   "\n",       "velocity ",
                                  "pressure ", "program ", "bend ", "mapping ", "device "};
    Rng rng(seed);
    Bytes out;
    out.reserve(n + 16);
    while (out.size() < n) {
        // The array size divided by one element's size gives the word count, 20, so every word can
        // be picked.
        const char* w = words[rng() % (sizeof words / sizeof *words)];
        out.insert(out.end(), w, w + std::char_traits<char>::length(w));
        // About one word in 97 is followed by a random byte, so some literals fall outside the
        // vocabulary.
        if (rng() % 97 == 0)
            out.push_back(uint8_t(rng()));
    }
    // The last word usually runs past n; cutting it back gives exactly n bytes, and the reserve of
    // n + 16 covers that overshoot.
    out.resize(n);
    return out;
}

Bytes noise(size_t n, uint32_t seed) {
    Rng rng(seed);
    Bytes out(n);
    size_t i = 0;
    // Four bytes come from each Rng draw, copied in host byte order; the tail of fewer than four
    // bytes takes the top byte of one draw each.
    for (; i + 4 <= n; i += 4) {
        const uint32_t v = rng();
        std::memcpy(&out[i], &v, 4);
    }
    for (; i < n; ++i)
        out[i] = uint8_t(rng() >> 24);
    return out;
}

// Big text-like inputs are pieced together from a smaller one at shifting offsets: cheap to make, and still
// compressed as text because the pieces lie much further apart than the 32 KiB window.
Bytes bigTextLike(size_t n, uint32_t seed) {
    // A 256 KiB source to cut 4096-byte pieces from.
    const Bytes source = textLike(size_t(1) << 18, seed);
    Rng rng(seed);
    Bytes out(n);
    const size_t piece = 4096;
    for (size_t at = 0; at < n; at += piece) {
        // from stays below source.size() - piece, so a whole piece always lies inside the source.
        const size_t from = rng() % (source.size() - piece);
        // The last piece is clipped when n is not a multiple of 4096.
        std::memcpy(&out[at], &source[from], std::min(piece, n - at));
    }
    return out;
}

Bytes zlibCompress(const Bytes& in, int level, int strategy) {
    z_stream z{};
    // Window bits 15 asks zlib for a zlib-wrapped stream with a 32 KiB window; EXPECT rather than
    // ASSERT because a helper that returns a value cannot use ASSERT.
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
    // deflateBound plus some slack lets a single deflate call with Z_FINISH finish the whole
    // stream.
    Bytes out(deflateBound(&z, uLong(in.size())) + 16);
    z.next_in = const_cast<Bytes::value_type*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Returns nullopt on any refusal and on output longer than maxOut, so tests can compare the result
// straight against std::nullopt.
std::optional<Bytes> zlibInflate(const Bytes& in, size_t maxOut) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    // One byte past the limit: a stream that would fill exactly maxOut + 1 bytes still reaches
    // Z_STREAM_END and is caught by the produced > maxOut check below.
    Bytes out(maxOut + 1);
    z.next_in = const_cast<Bytes::value_type*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const size_t produced = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END || produced > maxOut)
        return std::nullopt;
    out.resize(produced);
    return out;
}

Bytes libdeflateCompress(const Bytes& in, int level) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    // libdeflate's bound gives the worst-case compressed size, so the call cannot run out of room.
    Bytes out(libdeflate_zlib_compress_bound(c, in.size()));
    out.resize(libdeflate_zlib_compress(c, in.data(), in.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

std::optional<Bytes> libdeflateInflate(const Bytes& in, size_t expected) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    // The buffer is exactly the expected size; libdeflate fails rather than writing past it when
    // the stream needs more.
    Bytes out(expected);
    size_t produced = 0;
    const auto rc = libdeflate_zlib_decompress(d, in.data(), in.size(), out.data(), out.size(), &produced);
    libdeflate_free_decompressor(d);
    if (rc != LIBDEFLATE_SUCCESS)
        return std::nullopt;
    out.resize(produced);
    return out;
}

// Ours, zlib and libdeflate must all give back the original; ours also at an exact limit and not one below.
void expectRoundTrip(const Bytes& stream, const Bytes& original) {
    // Hint 0: ours must size its output from the stream alone.
    const auto ours = inflateZlib(stream.data(), stream.size(), original.size(), 0);
    ASSERT_TRUE(ours.ok);
    EXPECT_TRUE(ours.bytes == original);
    EXPECT_EQ(zlibInflate(stream, original.size()), original);
    EXPECT_EQ(libdeflateInflate(stream, original.size()), original);
    if (!original.empty()) {
        // A limit one below the real size, with a hint equal to the real size: the hint must never
        // let output pass the limit, and a refusal must leave bytes empty.
        const auto short1 = inflateZlib(stream.data(), stream.size(), original.size() - 1, original.size());
        EXPECT_FALSE(short1.ok);
        EXPECT_TRUE(short1.bytes.empty());
    }
}

TEST(Inflate, MatchesZlibAndLibdeflateOnZlibStreamsOfEveryLevelAndStrategy) {
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    // 258 is the longest deflate match; 70001 is more than the 65535 bytes one stored block can
    // hold, so level 0 needs several stored blocks.
    const size_t sizes[] = {0, 1, 258, 4099, 70001};
    for (size_t size : sizes)
        for (int kind = 0; kind < 2; ++kind) {
            const Bytes original = kind == 0 ? textLike(size, uint32_t(size)) : noise(size, uint32_t(size));
            // Level 0 gives stored blocks; Z_HUFFMAN_ONLY writes no matches, Z_RLE only matches at
            // distance one, and Z_FIXED only fixed Huffman codes.
            for (int level = 0; level <= 9; ++level)
                for (int strategy : strategies) {
                    SCOPED_TRACE("size " + std::to_string(size) + " kind " + std::to_string(kind) +
                                 " level " + std::to_string(level) + " strategy " + std::to_string(strategy));
                    expectRoundTrip(zlibCompress(original, level, strategy), original);
                }
        }
}

TEST(Inflate, MatchesOraclesOnLibdeflateStreamsOfEveryLevel) {
    for (size_t size : {size_t(0), size_t(3), size_t(5000), size_t(300000)}) {
        Bytes original = textLike(size, 7);
        // A stretch of noise and a long run make the compressor mix stored, fixed and dynamic blocks.
        const Bytes n = noise(size / 3, 9);
        // For size 300000 the middle third, bytes 100000 to 199999, becomes noise and bytes 200000
        // to 229999 become 'x'; for sizes 0 and 3 the stretches shrink to nothing or one byte.
        std::copy(n.begin(), n.end(), original.begin() + long(size / 3));
        std::fill(original.begin() + long(2 * size / 3), original.begin() + long(2 * size / 3 + size / 10),
                  'x');
        // libdeflate's levels run from 0, which stores, to 12.
        for (int level = 0; level <= 12; ++level) {
            SCOPED_TRACE("size " + std::to_string(size) + " level " + std::to_string(level));
            expectRoundTrip(libdeflateCompress(original, level), original);
        }
    }
}

// One 16 MiB case; name also becomes the test name suffix.
struct BigCase {
    const char* name;
    int level;
    int strategy;
    bool text;
};

class InflateBig : public ::testing::TestWithParam<BigCase> {};

TEST_P(InflateBig, Decodes16MiBAtTheExactLimitAndRefusesOneBelow) {
    const BigCase c = GetParam();
    const size_t size = size_t(16) << 20;
    // 16 MiB of noise at level 0 stays stored blocks; the text case exercises matches across the
    // whole output.
    const Bytes original = c.text ? bigTextLike(size, 3) : noise(size, 3);
    const Bytes stream = zlibCompress(original, c.level, c.strategy);
    const auto ours = inflateZlib(stream.data(), stream.size(), size, 0);
    ASSERT_TRUE(ours.ok);
    EXPECT_TRUE(ours.bytes == original);
    // The hint of the full size must not let a limit one below it pass.
    EXPECT_FALSE(inflateZlib(stream.data(), stream.size(), size - 1, size).ok);
}

INSTANTIATE_TEST_SUITE_P(Inflate, InflateBig,
                         ::testing::Values(BigCase{"Stored", 0, Z_DEFAULT_STRATEGY, false},
                                           BigCase{"TextFast", 1, Z_DEFAULT_STRATEGY, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Inflate, Adler32MatchesZlibAtEveryLengthAndAlignment) {
    const Bytes data = noise(20000, 21);
    // 70000 bytes of 0xFF push both sums as high as they go, past several reductions modulo 65521.
    Bytes ones(70000, 0xFF); // the largest sums, across several modulo steps
    for (size_t offset : {size_t(0), size_t(1), size_t(7)})
        for (size_t length : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), size_t(5551),
                              size_t(5552), size_t(5553), size_t(11104), size_t(19990)}) {
            SCOPED_TRACE("offset " + std::to_string(offset) + " length " + std::to_string(length));
            // Offsets 0, 1 and 7 start the data unaligned; 7 + 19990 still ends inside the 20000
            // bytes.
            const uint8_t* p = data.data() + offset;
            EXPECT_EQ(kel::flate::detail::adler32(p, length),
                      adler32(adler32(0, nullptr, 0), p, uInt(length)));
        }
    EXPECT_EQ(kel::flate::detail::adler32(ones.data(), ones.size()),
              adler32(adler32(0, nullptr, 0), ones.data(), uInt(ones.size())));
}

TEST(Inflate, EmptyStoredFinalBlockGivesEmptySuccess) {
    // A zlib header, one final stored block with length 0 and its complement, and the Adler-32 of
    // no data, which is 1.
    const Bytes stream = {0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01};
    const auto out = inflateZlib(stream.data(), stream.size(), 100, 0);
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.bytes.empty());
    // Dropping the last trailer byte must fail even though no output is missing.
    const auto cut = inflateZlib(stream.data(), stream.size() - 1, 100, 0);
    EXPECT_FALSE(cut.ok);
    // A null input with a non-zero size is refused rather than read.
    EXPECT_FALSE(inflateZlib(nullptr, 11, 100, 0).ok);
}

// Hand-built streams that must be refused; zlib, the independent oracle, refuses each of them as well.
struct Refusal {
    // Shown by SCOPED_TRACE when the case fails.
    const char* name;
    // A complete zlib stream: header, deflate data and a trailer for the content it stands for.
    Bytes stream;
};

// The code-length code used by the dynamic cases: symbols 0-12 of 4 bits, 13-18 of 5 bits (complete).
std::vector<uint8_t> clLengths() {
    // Complete because 13 codes of 4 bits and 6 of 5 bits fill the code space exactly: 13/16 +
    // 6/32 = 26/32 + 6/32 = 1.
    std::vector<uint8_t> l(19, 4);
    for (int s = 13; s < 19; ++s)
        l[s] = 5;
    return l;
}

// A code-length symbol, 0 to 18, with the extra bits that symbols 16, 17 and 18 carry.
struct ClSym {
    int symbol;
    uint32_t extra = 0;
};

// hlit is the literal/length count minus 257 and hdist the distance count minus 1, as the block
// header stores them; seq must spell out exactly that many lengths for a valid stream.
void dynamicHeader(BitWriter& w, int hlit, int hdist, const std::vector<ClSym>& seq,
                   const std::vector<uint8_t>& cl = clLengths(), bool final = true) {
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    w.put(final ? 1 : 0, 1);
    w.put(2, 2);
    w.put(uint32_t(hlit), 5);
    w.put(uint32_t(hdist), 5);
    // HCLEN 15 means all 19 code-length lengths follow, so cl must hold 19 entries.
    w.put(15, 4);
    for (int i = 0; i < 19; ++i)
        w.put(cl[order[i]], 3);
    const auto codes = kel::test::canonicalCodes(cl);
    for (const ClSym& s : seq) {
        w.code(codes[s.symbol].code, codes[s.symbol].length);
        // Extra bits: 2 for 16 (copy the previous length 3 to 6 times), 3 for 17 (3 to 10 zeros),
        // 7 for 18 (11 to 138 zeros).
        if (s.symbol == 16)
            w.put(s.extra, 2);
        else if (s.symbol == 17)
            w.put(s.extra, 3);
        else if (s.symbol == 18)
            w.put(s.extra, 7);
    }
}

// Each length is sent as its own code-length symbol, with no repeat codes.
std::vector<ClSym> literalLengths(const std::vector<uint8_t>& lengths) {
    std::vector<ClSym> seq;
    for (uint8_t l : lengths)
        seq.push_back({l});
    return seq;
}

// A single final dynamic block with the given code lengths whose only symbol is end-of-block, so
// the content is empty; lit needs at least 257 entries.
Bytes dynamicStream(const std::vector<uint8_t>& lit, const std::vector<uint8_t>& dist) {
    BitWriter w;
    std::vector<uint8_t> all = lit;
    all.insert(all.end(), dist.begin(), dist.end());
    dynamicHeader(w, int(lit.size()) - 257, int(dist.size()) - 1, literalLengths(all));
    const auto codes = kel::test::canonicalCodes(lit);
    // Without a length for symbol 256 there is no end-of-block code to write, and the data simply
    // stops.
    if (lit[256] != 0)
        w.code(codes[256].code, codes[256].length);
    return zlibWrap(w.bytes(), {});
}

std::vector<Refusal> refusals() {
    std::vector<Refusal> r;
    // One final fixed block whose symbols the body writes; the content it returns feeds the
    // trailer, so the checksum matches and only the planted fault can cause a refusal.
    auto fixed = [](auto body) {
        BitWriter w;
        FixedBlock f(w);
        f.begin(true);
        Bytes content = body(f);
        f.end();
        return zlibWrap(w.bytes(), content);
    };
    {
        BitWriter w;
        // A final stored block: LEN 5 but NLEN 0, which is not its complement.
        w.put(1, 1);
        w.put(0, 2);
        for (uint8_t b : {0x05, 0x00, 0x00, 0x00})
            w.byte(b);
        for (int i = 0; i < 5; ++i)
            w.byte('a');
        r.push_back({"StoredLengthNotComplemented", zlibWrap(w.bytes(), Bytes(5, 'a'))});
    }
    {
        BitWriter w;
        w.put(1, 1);
        w.put(0, 2);
        // LEN 100 with a correct complement, yet only five bytes follow.
        for (uint8_t b : {0x64, 0x00, 0x9B, 0xFF})
            w.byte(b);
        for (int i = 0; i < 5; ++i)
            w.byte('a');
        r.push_back({"StoredLengthBeyondInput", zlibWrap(w.bytes(), Bytes(5, 'a'))});
    }
    {
        BitWriter w;
        w.put(1, 1);
        // Block type 3 is reserved in deflate.
        w.put(3, 2);
        w.put(0, 16);
        r.push_back({"BlockType3", zlibWrap(w.bytes(), {})});
    }
    {
        BitWriter w;
        // Nineteen code-length codes of 1 bit each, where only two fit.
        dynamicHeader(w, 0, 0, {}, std::vector<uint8_t>(19, 1));
        // Zero bits after the header, so the input does not simply end where the table is read.
        w.put(0, 32);
        r.push_back({"OverSubscribedCodeLengthCode", zlibWrap(w.bytes(), {})});
    }
    {
        std::vector<uint8_t> cl(19, 0);
        // One code of 2 bits fills only a quarter of the code space.
        cl[0] = 2;
        BitWriter w;
        dynamicHeader(w, 0, 0, {}, cl);
        w.put(0, 32);
        r.push_back({"IncompleteCodeLengthCode", zlibWrap(w.bytes(), {})});
    }
    {
        std::vector<uint8_t> lit(257, 0);
        // Three 1-bit codes already need 3/2 of the code space.
        lit[0] = lit[1] = lit[2] = 1;
        lit[256] = 2;
        r.push_back({"OverSubscribedLiteralCode", dynamicStream(lit, {1, 1})});
    }
    {
        // 255 codes of 8 bits and one of 9 fill 255/256 + 1/512, short of 1.
        std::vector<uint8_t> lit(257, 8);
        lit[255] = 0;
        lit[256] = 9;
        r.push_back({"IncompleteLiteralCode", dynamicStream(lit, {1, 1})});
    }
    {
        std::vector<uint8_t> dist(3, 1);
        std::vector<uint8_t> lit(257, 8);
        // 255 codes of 8 bits plus two of 9 make a complete literal code, so only the distance
        // code is at fault: three 1-bit codes over-fill it, three 2-bit codes fill only 3/4.
        lit[255] = 9;
        lit[256] = 9;
        r.push_back({"OverSubscribedDistanceCode", dynamicStream(lit, dist)});
        r.push_back({"IncompleteDistanceCode", dynamicStream(lit, {2, 2, 2})});
    }
    {
        std::vector<uint8_t> lit(257, 8);
        // 256 codes of 8 bits are complete, but none of them is end-of-block.
        lit[256] = 0;
        r.push_back({"NoEndOfBlockCode", dynamicStream(lit, {1, 1})});
    }
    {
        BitWriter w;
        // hlit 0 and hdist 0 ask for 258 lengths, and the first symbol, 16, has no previous length
        // to repeat.
        dynamicHeader(w, 0, 0, {{16, 0}});
        w.put(0, 32);
        r.push_back({"RepeatWithoutPreviousLength", zlibWrap(w.bytes(), {})});
    }
    {
        BitWriter w;
        // 250 lengths leave 8 of the 258; code 18 with extra 127 asks for 11 + 127 = 138 zeros.
        std::vector<ClSym> seq(250, ClSym{8});
        seq.push_back({18, 127}); // 138 zeros where only 8 remain
        dynamicHeader(w, 0, 0, seq);
        w.put(0, 32);
        r.push_back({"ZeroRepeatPastTheTotal", zlibWrap(w.bytes(), {})});
    }
    {
        BitWriter w;
        std::vector<ClSym> seq(256, ClSym{8});
        // 256 lengths leave 2 of the 258; code 16 with extra 3 asks for 3 + 3 copies.
        seq.push_back({16, 3}); // 6 copies where only 2 remain
        dynamicHeader(w, 0, 0, seq);
        w.put(0, 32);
        r.push_back({"CopyRepeatPastTheTotal", zlibWrap(w.bytes(), {})});
    }
    r.push_back({"DistanceBeyondOutput", fixed([](FixedBlock& f) {
                     f.literal('a');
                     // A match at distance 2 when only one byte has been written.
                     f.match(3, 2);
                     return Bytes(4, 'a');
                 })});
    r.push_back({"DistanceWithoutOutput", fixed([](FixedBlock& f) {
                     // A match before any output at all.
                     f.match(3, 1);
                     return Bytes(3, 0);
                 })});
    // Fixed distance codes 30 and 31 have 5-bit codes but stand for no distance; the 40 literals
    // before them mean the fault is not a distance beyond the output.
    for (int symbol : {30, 31})
        r.push_back(
            {symbol == 30 ? "FixedDistanceCode30" : "FixedDistanceCode31", fixed([symbol](FixedBlock& f) {
                 for (int i = 0; i < 40; ++i)
                     f.literal('a');
                 f.symbol(257);
                 f.distSymbol(symbol);
                 return Bytes(43, 'a');
             })});
    // Literal/length symbols 286 and 287 have fixed codes but stand for no length.
    for (int symbol : {286, 287})
        r.push_back(
            {symbol == 286 ? "FixedLengthCode286" : "FixedLengthCode287", fixed([symbol](FixedBlock& f) {
                 for (int i = 0; i < 40; ++i)
                     f.literal('a');
                 f.symbol(symbol);
                 f.distSymbol(0);
                 return Bytes(43, 'a');
             })});
    {
        BitWriter w;
        FixedBlock f(w);
        // The only block is not final, so the data ends before any final block.
        f.begin(false);
        f.literal('a');
        f.end();
        r.push_back({"NoFinalBlock", zlibWrap(w.bytes(), Bytes(1, 'a'))});
    }
    return r;
}

TEST(Inflate, RefusesMalformedStreamsThatZlibRefuses) {
    for (const Refusal& c : refusals()) {
        SCOPED_TRACE(c.name);
        // Also with plenty of padding behind, so that the fast loop meets the fault as well as the careful
        // one.
        for (size_t pad : {size_t(0), size_t(64)}) {
            Bytes stream = c.stream;
            stream.insert(stream.end(), pad, 0);
            // A 1 MiB limit, far above any case's output, so only the fault can cause the refusal.
            const auto out = inflateZlib(stream.data(), stream.size(), 1 << 20, 0);
            EXPECT_FALSE(out.ok);
            EXPECT_TRUE(out.bytes.empty());
            EXPECT_EQ(zlibInflate(stream, 1 << 20), std::nullopt);
        }
    }
}

// Incomplete in the strict sense, yet allowed: a single distance code of 1 bit, or no distance
// codes at all in a block with no matches.
TEST(Inflate, AcceptsSingleCodesAndEmptyDistanceCodesLikeZlib) {
    // 255 codes of 8 bits and two of 9 form a complete literal code, as in the distance refusals.
    std::vector<uint8_t> lit(257, 8);
    lit[255] = 9;
    lit[256] = 9;
    struct Case {
        const char* name;
        std::vector<uint8_t> dist;
    } cases[] = {{"OneDistanceCodeOfLengthOne", {1}}, {"NoDistanceCodes", {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = dynamicStream(lit, c.dist);
        // The block decodes to nothing; a limit of 10 is ample.
        EXPECT_TRUE(inflateZlib(stream.data(), stream.size(), 10, 0).ok);
        EXPECT_EQ(zlibInflate(stream, 10), Bytes{});
    }
}

TEST(Inflate, RefusesBadHeadersBeforeDecoding) {
    const Bytes good = {0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01};
    struct Case {
        const char* name;
        uint8_t cmf, flg;
    } cases[] = {{"CheckNotMultipleOf31", 0x78, 0x02},
                 {"PresetDictionary", 0x78, 0x20},
                 {"MethodNotDeflate", 0x77, 0x09},
                 {"WindowAbove32K", 0x88, 0x1C}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream = good;
        stream[0] = c.cmf;
        stream[1] = c.flg;
        EXPECT_FALSE(inflateZlib(stream.data(), stream.size(), 100, 0).ok);
        EXPECT_EQ(zlibInflate(stream, 100), std::nullopt);
    }
    // The three other headers pass the multiple-of-31 check, so each is refused for its own field.
    for (const Case& c : cases)
        if (std::string(c.name) != "CheckNotMultipleOf31") {
            EXPECT_EQ((c.cmf * 256 + c.flg) % 31, 0) << c.name;
        }
}

TEST(Inflate, RefusesTruncatedOrWrongTrailers) {
    const Bytes original = textLike(5000, 11);
    const Bytes stream = zlibCompress(original, 6, Z_DEFAULT_STRATEGY);
    // Cutting 1 to 4 bytes leaves the deflate data whole but the trailer short.
    for (size_t cut = 1; cut <= 4; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        EXPECT_FALSE(inflateZlib(stream.data(), stream.size() - cut, original.size(), 0).ok);
    }
    for (size_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE("flipped trailer byte " + std::to_string(i));
        Bytes bad = stream;
        // Flipping one bit in each trailer byte in turn.
        bad[bad.size() - i] ^= 0x10;
        EXPECT_FALSE(inflateZlib(bad.data(), bad.size(), original.size(), 0).ok);
    }
    // The deflate data is valid; only the checksum belongs to other data.
    Bytes other = original;
    other[0] ^= 1;
    const uLong a = adler32(adler32(0, nullptr, 0), other.data(), uInt(other.size()));
    Bytes swapped = stream;
    for (int i = 0; i < 4; ++i)
        swapped[swapped.size() - 4 + size_t(i)] = uint8_t(a >> (24 - 8 * i));
    EXPECT_FALSE(inflateZlib(swapped.data(), swapped.size(), original.size(), 0).ok);
    // Bytes after the trailer are ignored.
    Bytes padded = stream;
    padded.insert(padded.end(), {1, 2, 3});
    EXPECT_TRUE(inflateZlib(padded.data(), padded.size(), original.size(), 0).ok);
}

// Overlapping copies of every short distance, in both decoding loops: a long stream keeps the fast loop
// running to the end, a short one leaves every symbol to the careful loop.
TEST(Inflate, OverlappingCopiesRepeatThePatternInBothLoops) {
    // Lengths include the shortest, 3, and the longest, 258, next to 257.
    for (int distance = 1; distance <= 40; ++distance)
        for (int length : {3, 4, 9, 16, 31, 100, 257, 258})
            for (bool longStream : {false, true}) {
                SCOPED_TRACE("distance " + std::to_string(distance) + " length " + std::to_string(length) +
                             (longStream ? " long" : " short"));
                BitWriter w;
                FixedBlock f(w);
                f.begin(true);
                Bytes expected;
                // Exactly distance literals, so the first match reaches back to the very first
                // byte.
                for (int i = 0; i < distance; ++i) {
                    f.literal(uint8_t('a' + i % 26));
                    expected.push_back(uint8_t('a' + i % 26));
                }
                // Twenty matches give the fast loop enough input to run through them; one match
                // leaves the stream short enough for the careful loop alone.
                const int repeats = longStream ? 20 : 1;
                for (int k = 0; k < repeats; ++k) {
                    f.match(length, distance);
                    for (int i = 0; i < length; ++i)
                        expected.push_back(expected[expected.size() - size_t(distance)]);
                }
                f.end();
                const Bytes stream = zlibWrap(w.bytes(), expected);
                ASSERT_EQ(zlibInflate(stream, expected.size()), expected);
                const auto ours = inflateZlib(stream.data(), stream.size(), expected.size(), 0);
                ASSERT_TRUE(ours.ok);
                EXPECT_TRUE(ours.bytes == expected);
                // One byte below the output must be refused in either loop.
                EXPECT_FALSE(inflateZlib(stream.data(), stream.size(), expected.size() - 1, 0).ok);
            }
}

TEST(Inflate, ALengthOf258AtDistanceOneAfterOneLiteralGives259EqualBytes) {
    BitWriter w;
    FixedBlock f(w);
    f.begin(true);
    f.literal('z');
    // One literal then a 258-byte copy at distance 1 gives 1 + 258 = 259 bytes of 'z'.
    f.match(258, 1);
    f.end();
    const Bytes expected(259, 'z');
    const Bytes stream = zlibWrap(w.bytes(), expected);
    const auto out = inflateZlib(stream.data(), stream.size(), 259, 0);
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(out.bytes == expected);
}

// The limit in each loop on its own: the fast loop must refuse a match that would pass it, the careful loop a
// literal or a match, and both must accept output that ends exactly at it.
TEST(Inflate, OutputLimitHoldsExactlyInEachLoop) {
    using namespace kel::flate::detail;
    BlockCodes fixed;
    {
        const auto lit = kel::test::fixedLitLengths();
        const std::vector<uint8_t> dist(30, 5);
        // The fixed literal/length lengths for all 288 symbols and 5 bits for each of the 30
        // distance codes.
        ASSERT_TRUE(fixed.build(lit.data(), 288, dist.data(), 30, true));
    }
    struct Case {
        const char* name;
        int literals;
        int matchLength; // 0: none
    } cases[] = {
        {"EndsWithLongMatch", 300, 258}, {"EndsWithLiterals", 700, 0}, {"EndsWithShortMatch", 50, 3}};
    for (const Case& c : cases)
        for (bool fast : {false, true})
            for (size_t below : {size_t(0), size_t(1)}) {
                SCOPED_TRACE(std::string(c.name) + (fast ? " fast" : " careful") + " below " +
                             std::to_string(below));
                BitWriter w;
                // No begin: the block functions here are given the symbols directly, without a
                // block header.
                FixedBlock f(w);
                size_t total = 0;
                for (int i = 0; i < c.literals; ++i, ++total)
                    f.literal(uint8_t(i * 7));
                if (c.matchLength) {
                    // Distance 1 repeats the last literal.
                    f.match(c.matchLength, 1);
                    total += size_t(c.matchLength);
                }
                f.end();
                Bytes body = w.bytes();
                body.insert(body.end(), 64, 0); // keeps the fast loop's 8-byte loads inside the input
                BitReader in;
                in.data = body.data();
                in.size = body.size();
                Sink out;
                // The limit is the exact output or one below it.
                const size_t maxOut = total - below;
                // The sink has room well past the limit, so only the limit can stop the output.
                out.cap = maxOut + 1024;
                bool ok = false;
                if (fast) {
                    bool finished = false;
                    ok = inflateBlockFast(in, out, maxOut, fixed, finished);
                    // The fast loop may stop before the end of the block and leave the rest to the
                    // careful loop, the same hand-off the full decoder makes.
                    if (ok && !finished)
                        ok = inflateBlockCareful(in, out, maxOut, fixed.litLen, fixed.dist);
                } else {
                    ok = inflateBlockCareful(in, out, maxOut, fixed.litLen, fixed.dist);
                }
                EXPECT_EQ(ok, below == 0);
                if (ok)
                    EXPECT_EQ(out.size, total);
                else
                    EXPECT_LE(out.size, maxOut);
            }
}

// Work stays linear: a million empty blocks after 64 KiB of output decode at once (CTest's timeout catches a
// regression to per-block work in proportion to the output buffer), and so do many dynamic ones, whose tables
// are built anew each time.
struct EmptyBlocks {
    // Selects the kind of empty block written below.
    const char* name;
    int blocksPerPeriod; // so that a period ends on a byte boundary
    // How many times the period of blocks is repeated.
    int periods;
};

class InflateEmptyBlocks : public ::testing::TestWithParam<EmptyBlocks> {};

TEST_P(InflateEmptyBlocks, ManyEmptyBlocksAfterSomeOutputDecodeAtOnce) {
    // 65535 bytes, the most one stored block can hold.
    const Bytes content = noise(65535, 1);
    const EmptyBlocks c = GetParam();
    const std::string name = c.name;
    BitWriter w;
    // A non-final stored block with LEN 0xFFFF and NLEN 0, followed by its content.
    w.put(0, 3);
    for (uint8_t b : {0xFF, 0xFF, 0x00, 0x00})
        w.byte(b);
    for (uint8_t b : content)
        w.byte(b);
    BitWriter period;
    for (int i = 0; i < c.blocksPerPeriod; ++i) {
        if (name == "Stored") {
            // An empty stored block: LEN 0 and NLEN 0xFFFF.
            period.put(0, 3);
            for (uint8_t b : {0x00, 0x00, 0xFF, 0xFF})
                period.byte(b);
        } else if (name == "Fixed") {
            // A non-final fixed block of 3 bits plus the 7-bit end-of-block: four of them make 40
            // bits, five whole bytes.
            period.put(2, 3);
            period.put(0, 7); // end of block
        } else {
            // Literal 0 and end-of-block take the two 1-bit codes; no distance codes.
            dynamicHeader(period, 0, 0, {{1}, {18, 127}, {18, 106}, {1}, {0}}, clLengths(), false);
            period.put(1, 1); // end of block
        }
    }
    // The periods, by doubling what is already there.
    Bytes repeated = period.bytes();
    const size_t total = repeated.size() * size_t(c.periods);
    // Each pass copies the prefix after itself, capped at total; because a period is whole bytes,
    // copied bytes are copied blocks, and about log2(periods) passes suffice.
    for (size_t have = repeated.size(); have < total; have = repeated.size()) {
        repeated.resize(std::min(2 * have, total));
        std::copy_n(repeated.begin(), repeated.size() - have, repeated.begin() + long(have));
    }
    Bytes deflate = w.bytes();
    deflate.insert(deflate.end(), repeated.begin(), repeated.end());
    deflate.insert(deflate.end(), {0x03, 0x00}); // a final empty fixed block
    const Bytes stream = zlibWrap(deflate, content);
    // A 1 GiB limit, so only the time spent and the buffer size are in question, not the limit.
    const auto out = inflateZlib(stream.data(), stream.size(), size_t(1) << 30, 0);
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(out.bytes == content);
    // The empty blocks must not grow the buffer beyond the content they follow.
    EXPECT_LT(out.bytes.capacity(), 4 * content.size());
    EXPECT_EQ(zlibInflate(stream, content.size()), content);
}

INSTANTIATE_TEST_SUITE_P(Inflate, InflateEmptyBlocks,
                         ::testing::Values(EmptyBlocks{"Stored", 1, 1000000}, EmptyBlocks{"Fixed", 4, 250000},
                                           EmptyBlocks{"Dynamic", 8, 12500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Inflate, GrowsOnlyWithTheOutputWhateverTheLimit) {
    const Bytes original = textLike(100000, 5);
    const Bytes stream = zlibCompress(original, 9, Z_DEFAULT_STRATEGY);
    // A limit of SIZE_MAX: the buffer must grow with the output, not be sized from the limit.
    const auto out = inflateZlib(stream.data(), stream.size(), SIZE_MAX, 0);
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(out.bytes == original);
    EXPECT_LE(out.bytes.capacity(), 3 * original.size());
    // A hint the system cannot reserve is only a hint.
    const auto hinted = inflateZlib(stream.data(), stream.size(), SIZE_MAX, SIZE_MAX / 2);
    ASSERT_TRUE(hinted.ok);
    EXPECT_TRUE(hinted.bytes == original);
}

} // namespace
