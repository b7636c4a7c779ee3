// Image decoders beside their references, timed in the same loop: inflate megabytes per second of output
// against zlib and libdeflate; PNG megapixels per second against libpng. The counters vs_* are speed ratios
// (ours over theirs; above 1 means ours is faster).

#include "draw/Inflate.h"
#include "draw/Png.h"
#include "tests/support/PngOracle.h"
#include "tests/support/Rng.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;
using kel::test::Rng;

// Sums the wall time of every call to time, so one instance holds a decoder's total over all
// rounds; assigning a fresh Stopwatch resets it.
class Stopwatch {
public:
    template <class F> void time(F&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double seconds() const { return seconds_; }

private:
    double seconds_ = 0;
};

// Stored pairs random bytes with compression level 0, so its stream holds uncompressed blocks; the
// other kinds are compressed at level 6.
enum class Kind { Text, PngFiltered, Stored, Repetitive };

Bytes textLike(size_t n) {
    static const char* words[] = {"knob ",     "fader ",   "pad ",  "button ",  "wheel ",
                                  "pedal ",    "channel ", "note ", "value ",   "control ",
                                  "the ",      "and ",     "of ",   "\n",       "velocity ",
                                  "pressure ", "program ", "bend ", "mapping ", "device "};
    // Each generator has a fixed seed, so every run builds the same input.
    Rng rng(1);
    Bytes out;
    // The longest word plus one stray byte is 10 bytes, so the loop never grows past n + 9; resize
    // then cuts the partial last word.
    out.reserve(n + 16);
    while (out.size() < n) {
        const char* w = words[rng() % (sizeof words / sizeof *words)];
        out.insert(out.end(), w, w + std::strlen(w));
        // About one word in 97 is followed by a random byte, which breaks up the repeats.
        if (rng() % 97 == 0)
            out.push_back(uint8_t(rng()));
    }
    out.resize(n);
    return out;
}

// Rows of a smooth RGBA image with grain, each behind a Sub filter byte, as a PNG encoder would hand them to
// zlib.
Bytes pngFiltered(size_t n) {
    const size_t rowBytes = 1024 * 4;
    Rng rng(2);
    Bytes out(n);
    // Each row is 4097 bytes: filter byte 1 (Sub) and then 1024 RGBA pixels. The final row is cut
    // short where n ends.
    for (size_t at = 0; at < n; at += rowBytes + 1) {
        const size_t y = at / (rowBytes + 1);
        out[at] = 1;
        uint8_t left[4] = {};
        for (size_t i = 1; i <= rowBytes && at + i < n; ++i) {
            const size_t x = (i - 1) / 4, c = (i - 1) % 4;
            // Alpha stays 255, so after the first pixel its difference is 0. Colour rises slowly
            // with x and y, plus up to 7 of noise.
            const uint8_t v = c == 3 ? 255 : uint8_t(x / 5 + y / 3 + c * 40 + (rng() & 7));
            // Each byte is stored as its difference from the same channel one pixel to the left,
            // and left is 0 at the start of every row.
            out[at + i] = uint8_t(v - left[c]);
            left[c] = v;
        }
    }
    return out;
}

Bytes repetitive(size_t n) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = uint8_t((i / 4096) % 3 == 0 ? 'a' + i % 3 : 0);
    return out;
}

Bytes noise(size_t n) {
    Rng rng(3);
    Bytes out(n);
    for (auto& b : out)
        b = uint8_t(rng());
    return out;
}

Bytes zlibCompress(const Bytes& in, int level) {
    // compressBound gives the worst-case size; compress2 sets n to the real length before the
    // resize.
    uLongf n = compressBound(uLong(in.size()));
    Bytes out(n);
    compress2(out.data(), &n, in.data(), uLong(in.size()), level);
    out.resize(n);
    return out;
}

void inflateCase(benchmark::State& state, Kind kind) {
    const size_t size = size_t(state.range(0));
    const Bytes original = kind == Kind::Text          ? textLike(size)
                           : kind == Kind::PngFiltered ? pngFiltered(size)
                           : kind == Kind::Stored      ? noise(size)
                                                       : repetitive(size);
    const Bytes stream = zlibCompress(original, kind == Kind::Stored ? 0 : 6);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    Stopwatch ours, zlib, libdeflate;
    // A round times each decoder once on the same stream. zlib and libdeflate allocate their
    // output buffers inside the timed lambdas.
    auto round = [&] {
        ours.time([&] {
            const auto r = kel::flate::inflateZlib(stream.data(), stream.size(), size, size);
            if (!r.ok || r.bytes.size() != size)
                state.SkipWithError("ours failed");
            benchmark::DoNotOptimize(r.bytes.data());
        });
        zlib.time([&] {
            const std::unique_ptr<uint8_t[]> out(new uint8_t[size]);
            uLongf n = uLongf(size);
            if (uncompress(out.get(), &n, stream.data(), uLong(stream.size())) != Z_OK)
                state.SkipWithError("zlib failed");
            benchmark::DoNotOptimize(out.get());
        });
        libdeflate.time([&] {
            const std::unique_ptr<uint8_t[]> out(new uint8_t[size]);
            size_t n = 0;
            // libdeflate reports success as 0 and writes the byte count to n.
            if (libdeflate_zlib_decompress(d, stream.data(), stream.size(), out.get(), size, &n) != 0)
                state.SkipWithError("libdeflate failed");
            benchmark::DoNotOptimize(out.get());
        });
    };
    // One untimed round first, so that every decoder meets memory the allocator has already handed out once.
    round();
    ours = zlib = libdeflate = Stopwatch();
    for (auto _ : state)
        round();
    libdeflate_free_decompressor(d);
    // Throughput counts output bytes: 256 KiB over 1000 iterations is 262.144 MB. Each vs_ counter
    // divides the reference's seconds by ours over the same rounds.
    const double mb = double(size) * double(state.iterations()) / 1e6;
    state.counters["ours_MB/s"] = mb / ours.seconds();
    state.counters["zlib_MB/s"] = mb / zlib.seconds();
    state.counters["libdeflate_MB/s"] = mb / libdeflate.seconds();
    state.counters["vs_zlib"] = zlib.seconds() / ours.seconds();
    state.counters["vs_libdeflate"] = libdeflate.seconds() / ours.seconds();
}

kel::test::PngRecipe photo(int colourType, int depth, bool interlaced) {
    kel::test::PngRecipe recipe;
    recipe.width = recipe.height = 2048;
    recipe.colourType = colourType;
    recipe.bitDepth = depth;
    recipe.interlaced = interlaced;
    recipe.filters = PNG_ALL_FILTERS;
    // Channels per pixel: 3 for colour type 2, 4 for type 6, and 1 for the palette type used here.
    const int channels = colourType == 2 ? 3 : colourType == 6 ? 4 : 1;
    // top is the largest sample value: 15 at depth 4, 255 at depth 8 and 65535 at 16. The palette
    // gets top + 1 entries, which is 16 at depth 4.
    const uint32_t top = depth == 16 ? 0xFFFF : (1u << depth) - 1;
    if (colourType == 3)
        for (uint32_t i = 0; i <= top; ++i)
            recipe.palette.push_back({uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 7)});
    const size_t rowBytes = kel::test::packedRowBytes(recipe);
    recipe.rows.assign(rowBytes * recipe.height, 0);
    Rng rng(4);
    for (uint32_t y = 0; y < recipe.height; ++y)
        for (uint32_t x = 0; x < recipe.width; ++x)
            for (int c = 0; c < channels; ++c) {
                // At 16 bits the ramp is multiplied by 257 to fill the wider range, so 10 becomes
                // 2570.
                const uint32_t v = (x / 9 + y / 7 + uint32_t(c) * 50 + (rng() & 3)) * (depth == 16 ? 257 : 1);
                kel::test::putSample(&recipe.rows[y * rowBytes], size_t(x) * size_t(channels) + size_t(c),
                                     depth,
                                     colourType == 3 ? (x / 128 + y / 256 + (rng() & 1)) & top : v & top);
            }
    return recipe;
}

void pngCase(benchmark::State& state, int colourType, int depth, bool interlaced) {
    // The file is encoded once, outside the timing, and both decoders get the same bytes and the
    // same 1 << 24 limit.
    const Bytes file = kel::test::encodeWithLibpng(photo(colourType, depth, interlaced));
    Stopwatch ours, libpng;
    auto round = [&] {
        ours.time([&] {
            const auto image = kel::png::decode(file.data(), file.size(), uint64_t(1) << 24);
            if (image.pixels.empty())
                state.SkipWithError("ours failed");
            benchmark::DoNotOptimize(image.pixels.data());
        });
        libpng.time([&] {
            kel::test::RgbaImage image;
            if (!kel::test::decodeWithLibpng(file.data(), file.size(), uint64_t(1) << 24, image))
                state.SkipWithError("libpng failed");
            benchmark::DoNotOptimize(image.pixels.data());
        });
    };
    round();
    ours = libpng = Stopwatch();
    for (auto _ : state)
        round();
    // Every case decodes a 2048 x 2048 image, about 4.19 megapixels per iteration.
    const double mp = 2048.0 * 2048.0 * double(state.iterations()) / 1e6;
    state.counters["ours_MP/s"] = mp / ours.seconds();
    state.counters["libpng_MP/s"] = mp / libpng.seconds();
    state.counters["vs_libpng"] = libpng.seconds() / ours.seconds();
}

} // namespace

// Each inflate case runs at 4 KiB, 256 KiB and 16 MiB of original data.
BENCHMARK_CAPTURE(inflateCase, text, Kind::Text)->Arg(4 << 10)->Arg(256 << 10)->Arg(16 << 20);
BENCHMARK_CAPTURE(inflateCase, pngFiltered, Kind::PngFiltered)->Arg(4 << 10)->Arg(256 << 10)->Arg(16 << 20);
BENCHMARK_CAPTURE(inflateCase, stored, Kind::Stored)->Arg(4 << 10)->Arg(256 << 10)->Arg(16 << 20);
BENCHMARK_CAPTURE(inflateCase, repetitive, Kind::Repetitive)->Arg(4 << 10)->Arg(256 << 10)->Arg(16 << 20);
// The arguments are colour type, bit depth and interlacing: RGBA 8, RGB 16, palette 4 and
// interlaced RGBA 8, all reported in milliseconds.
BENCHMARK_CAPTURE(pngCase, rgba8, 6, 8, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pngCase, rgb16, 2, 16, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pngCase, palette4, 3, 4, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pngCase, rgba8Interlaced, 6, 8, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
