#include "draw/KelBrand.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <thread>
#include <vector>

using namespace kel;

namespace {

// The product icon is process-wide: each test registers its own and takes it away again.
struct Registered {
    explicit Registered(const brand::ProductIcon* icon) { brand::setProductIcon(icon); }
    ~Registered() { brand::setProductIcon(nullptr); }
};

// A PNG file of straight RGBA pixels, written by libpng.
std::vector<std::uint8_t> encodePng(int n, const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(n);
    image.height = png_uint_32(n);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

// A pattern with every alpha from 0 to 255 over varied colours.
std::vector<std::uint8_t> translucent(int n, std::uint8_t seed) {
    std::vector<std::uint8_t> rgba(std::size_t(n) * std::size_t(n) * 4);
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
        rgba[4 * i] = std::uint8_t(i * 7 + seed);
        rgba[4 * i + 1] = std::uint8_t(i * 13);
        rgba[4 * i + 2] = std::uint8_t(255 - i * 3);
        rgba[4 * i + 3] = std::uint8_t(i);
    }
    return rgba;
}

std::uint32_t overGround(const std::uint8_t* p) {
    const std::uint32_t a = p[3];
    auto c = [a](std::uint32_t v, std::uint32_t g) { return (v * a + (255 - a) * g + 127) / 255; };
    return 0xff000000u | c(p[0], 0x0b) << 16 | c(p[1], 0x12) << 8 | c(p[2], 0x0e);
}

int brightPixels(const std::vector<std::uint32_t>& pixels) {
    int n = 0;
    for (std::uint32_t p : pixels)
        n += ((p >> 8) & 0xff) > 0x80;
    return n;
}

} // namespace

TEST(IconPixels, EverySizeIsOpaqueAndSquare) {
    for (int n : {1, 2, 3, 16, 20, 22, 24, 32, 33, 48, 64, 100, 512}) {
        SCOPED_TRACE(n);
        const std::vector<std::uint32_t> pixels = brand::iconPixels(n);
        ASSERT_EQ(pixels.size(), std::size_t(n) * std::size_t(n));
        for (std::uint32_t p : pixels)
            ASSERT_EQ(p >> 24, 0xffu);
        // From 16 pixels on, the ground shows in the corner and the logo in light pixels.
        if (n >= 16) {
            EXPECT_EQ(pixels.front(), brand::kIconGround);
            EXPECT_GT(brightPixels(pixels), n * n / 20);
        }
    }
}

TEST(IconPixels, RefusedSizesGiveNothing) {
    for (int n : {0, -1, -16, INT_MIN, brand::kMaxIconSize + 1, 65536, 46341, INT_MAX}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(brand::iconPixels(n).empty());
    }
}

TEST(IconPixels, TheLargestSizeIsRendered) {
    const std::vector<std::uint32_t> pixels = brand::iconPixels(brand::kMaxIconSize);
    ASSERT_EQ(pixels.size(), std::size_t(brand::kMaxIconSize) * brand::kMaxIconSize);
    EXPECT_EQ(pixels[std::size_t(brand::kMaxIconSize) * 100 + 100], brand::kIconGround);
}

TEST(IconPixels, BuiltInSizesAreTheirArrays) {
    const struct {
        int n;
        const std::uint32_t* data;
    } builtIns[] = {{16, brand::icondata::k16}, {22, brand::icondata::k22}, {24, brand::icondata::k24},
                    {32, brand::icondata::k32}, {48, brand::icondata::k48}, {64, brand::icondata::k64}};
    for (const auto& b : builtIns) {
        SCOPED_TRACE(b.n);
        const std::vector<std::uint32_t> expected(b.data, b.data + b.n * b.n);
        EXPECT_EQ(brand::iconPixels(b.n), expected);
    }
}

TEST(IconPixels, BuiltInArraysShowTheLogoLikeARenderingOfIt) {
    // The arrays are placed for sharp edges, and the logo grows on the smallest so its ring stays a pixel
    // wide; so they are not the plain rendering, but the logo covers about as much of the icon.
    for (int n : {16, 22, 24, 32, 48, 64}) {
        SCOPED_TRACE(n);
        const int builtIn = brightPixels(brand::iconPixels(n));
        const int rendered = brightPixels(brand::iconPixels(n + 1)) * n * n / ((n + 1) * (n + 1));
        const double ratio = double(builtIn) / double(rendered);
        EXPECT_GT(ratio, 0.8);
        EXPECT_LT(ratio, n <= 24 ? 1.5 : 1.25);
    }
}

TEST(IconPixels, RawProductIconComesFirstWhenItHasTheSize) {
    std::vector<std::uint32_t> red(16 * 16, 0xffff0000u), blue(40 * 40, 0xff0000ffu);
    const brand::RawIcon raws[] = {{16, nullptr}, {16, red.data()}, {40, blue.data()}};
    const brand::ProductIcon icon{raws, 3, nullptr, 0};
    EXPECT_FALSE(brand::hasProductIcon());
    {
        Registered registered(&icon);
        EXPECT_TRUE(brand::hasProductIcon());
        EXPECT_EQ(brand::iconPixels(16), red);
        EXPECT_EQ(brand::iconPixels(40), blue);
        // Sizes the product icon lacks come from the built-in arrays and the rendering.
        EXPECT_EQ(brand::iconPixels(22)[0], brand::icondata::k22[0]);
        EXPECT_EQ(brand::iconPixels(41).size(), 41u * 41u);
    }
    EXPECT_FALSE(brand::hasProductIcon());
    EXPECT_EQ(brand::iconPixels(16)[0], brand::icondata::k16[0]);
}

TEST(IconPixels, PngProductIconIsComposedOverTheGroundAndDecodedOnce) {
    const std::vector<std::uint8_t> rgba = translucent(32, 0);
    std::vector<std::uint8_t> file = encodePng(32, rgba);
    ASSERT_FALSE(file.empty());
    const brand::PngIcon pngs[] = {{32, file.data(), file.size()}};
    const brand::ProductIcon icon{nullptr, 0, pngs, 1};
    Registered registered(&icon);
    const std::vector<std::uint32_t> first = brand::iconPixels(32);
    ASSERT_EQ(first.size(), 32u * 32u);
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], overGround(rgba.data() + 4 * i)) << i;
    // Spoiling the file afterwards changes nothing: the size was decoded once and is kept.
    file.assign(file.size(), 0);
    EXPECT_EQ(brand::iconPixels(32), first);
}

TEST(IconPixels, PngThatFailsOrHasAnotherSizeIsIgnoredAndTriedAgain) {
    const std::vector<std::uint8_t> rgba = translucent(24, 9);
    std::vector<std::uint8_t> file = encodePng(24, rgba);
    ASSERT_FALSE(file.empty());
    std::vector<std::uint8_t> broken = file;
    broken[40] ^= 0x55;
    std::vector<std::uint8_t> other = encodePng(25, translucent(25, 1));
    const brand::PngIcon pngs[] = {{24, broken.data(), broken.size()},
                                   {24, file.data(), file.size()},
                                   {26, other.data(), other.size()},
                                   {27, nullptr, 0}};
    const brand::ProductIcon icon{nullptr, 0, pngs, 4};
    Registered registered(&icon);
    // Only the first entry of a size counts; when it fails the built-in array stands in.
    EXPECT_EQ(brand::iconPixels(24)[0], brand::icondata::k24[0]);
    EXPECT_EQ(brand::iconPixels(26).size(), 26u * 26u);
    EXPECT_EQ(brand::iconPixels(26)[0], brand::kIconGround);
    EXPECT_EQ(brand::iconPixels(27).size(), 27u * 27u);
    // Mended, the same entry decodes on the next call.
    std::copy(file.begin(), file.end(), broken.begin());
    EXPECT_EQ(brand::iconPixels(24)[1], overGround(rgba.data() + 4));
}

TEST(IconPixels, SeveralThreadsGetTheSamePixels) {
    const std::vector<std::uint8_t> rgba = translucent(40, 3);
    const std::vector<std::uint8_t> file = encodePng(40, rgba);
    const brand::PngIcon pngs[] = {{40, file.data(), file.size()}};
    const brand::ProductIcon icon{nullptr, 0, pngs, 1};
    Registered registered(&icon);
    std::vector<std::vector<std::uint32_t>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&result] { result = brand::iconPixels(40); });
    for (auto& t : threads)
        t.join();
    for (const auto& result : results) {
        ASSERT_EQ(result.size(), 40u * 40u);
        EXPECT_EQ(result, results[0]);
        EXPECT_EQ(result[5], overGround(rgba.data() + 20));
    }
}
