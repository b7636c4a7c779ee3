// Renders the built-in application icons (the logo on the icon ground at 16, 22, 24, 32, 48 and 64 pixels)
// and writes them as a C++ source of opaque ARGB arrays. Run once when the logo changes; the result is
// committed as draw/KelBrandIconData.cpp.
//   kel-make-icon-data <output.cpp>
//
// Small icons blur when the logo's edges fall between pixels, so each size is placed by a search: logo
// heights near two thirds of the icon (up to three quarters on the smallest, whose ring would otherwise be
// thinner than a pixel) and sub-pixel offsets near the centre, keeping the placement whose coverage has the
// fewest part-covered pixels. On the smallest sizes the remaining grey fringes are then pushed towards ground
// or logo.

#include "draw/Canvas.h"
#include "draw/KelBrand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kGround = 0xff0b120e;
constexpr std::uint32_t kLogo = 0xfff0f0ee;
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64};

struct Placement {
    float x, y, height;
};

// Logo coverage 0..255 per pixel, row by row.
std::vector<std::uint8_t> coverage(int n, const Placement& p) {
    kel::raster::Image mask;
    std::vector<std::uint8_t> out(std::size_t(n) * std::size_t(n), 0);
    if (!mask.create(n, n, kel::raster::Format::A8))
        return out;
    {
        kel::raster::Context ctx(mask);
        kel::Canvas canvas(&ctx, 1.0f);
        kel::brand::paintLogo(canvas, p.x, p.y, p.height, 0xffffffffu);
        ctx.end();
    }
    auto px = mask.pixels();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            out[std::size_t(y) * std::size_t(n) + std::size_t(x)] = px.data[y * px.stride + x];
    return out;
}

// How soft the picture is: part-covered pixels count most when half covered, and full ones not at all.
double softness(const std::vector<std::uint8_t>& cover) {
    double sum = 0;
    for (std::uint8_t c : cover)
        sum += double(c) * double(255 - c);
    return sum / (255.0 * 255.0);
}

constexpr int kSmall = 24;

Placement crispest(int n) {
    const float base = 0.66f * float(n);
    const float least = n <= kSmall ? 0.06f : -0.04f, most = n <= kSmall ? 0.14f : 0.04f;
    Placement best{0, 0, 0};
    double bestScore = 1e300;
    for (float dh = least * float(n); dh <= most * float(n); dh += 0.125f) {
        const float h = base + dh;
        const float cx = (float(n) - kel::brand::kLogoAspect * h) / 2, cy = (float(n) - h) / 2;
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j) {
                const Placement p{cx + float(i) / 8, cy + float(j) / 8, h};
                // A slight preference for the plain centred placement breaks ties.
                const double score =
                    softness(coverage(n, p)) + 0.01 * (std::abs(i) + std::abs(j)) + 0.02 * std::fabs(dh);
                if (score < bestScore) {
                    bestScore = score;
                    best = p;
                }
            }
    }
    return best;
}

// Coverage below a quarter reads as ground and above three quarters as logo; between, it is stretched.
std::uint8_t sharpened(std::uint8_t c) {
    const int v = (int(c) - 64) * 255 / 128;
    return std::uint8_t(std::clamp(v, 0, 255));
}

std::uint32_t blend(std::uint8_t c) {
    auto channel = [c](int shift) {
        const std::uint32_t g = (kGround >> shift) & 0xff, l = (kLogo >> shift) & 0xff;
        return (g * (255u - c) + l * c + 127) / 255;
    };
    return 0xff000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
}

void writeArray(std::FILE* out, int n) {
    const Placement p = crispest(n);
    std::vector<std::uint8_t> cover = coverage(n, p);
    if (n <= kSmall)
        for (std::uint8_t& c : cover)
            c = sharpened(c);
    std::fprintf(out, "\n// Logo height %.3f at (%.3f, %.3f).\nconst std::uint32_t k%d[%d * %d] = {\n",
                 p.height, p.x, p.y, n, n, n);
    for (int y = 0; y < n; ++y) {
        std::string line = "   ";
        for (int x = 0; x < n; ++x) {
            char item[16];
            std::snprintf(item, sizeof item, " 0x%08x,", blend(cover[std::size_t(y * n + x)]));
            if (line.size() + std::string(item).size() > 110) {
                std::fprintf(out, "%s\n", line.c_str());
                line = "   ";
            }
            line += item;
        }
        std::fprintf(out, "%s\n", line.c_str());
    }
    std::fprintf(out, "};\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kel-make-icon-data <output.cpp>\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "kel-make-icon-data: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// The built-in application icons: the logo on the icon ground, opaque ARGB, row by row.\n"
                 "// Written by tools/icon-data (kel-make-icon-data); do not edit by hand.\n\n"
                 "#include \"draw/KelBrand.h\"\n\nnamespace kel::brand::icondata {\n");
    for (int n : kSizes)
        writeArray(out, n);
    std::fprintf(out, "\n} // namespace kel::brand::icondata\n");
    const bool ok = std::fflush(out) == 0 && std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "kel-make-icon-data: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
