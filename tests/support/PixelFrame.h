#pragma once
// A frame buffer for painting off-screen, its base context mapping logical units to device pixels as a
// window's repaint sets it up, and looks at what was painted. Header-only; its users link kel_draw.

#include "draw/Canvas.h"
#include "draw/Raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kel::test {

struct PixelFrame {
    raster::Image image;
    raster::Context ctx;
    Canvas canvas;
    float scale;

    // `width` x `height` device pixels filled with `ground` (premultiplied ARGB; transparent when 0).
    PixelFrame(int width, int height, float scale = 1.0f, std::uint32_t ground = 0) : scale(scale) {
        // A frame that cannot be made is a fault of the test itself: nothing it reads would mean anything.
        if (!image.create(width, height, raster::Format::PRGB32)) {
            std::fprintf(stderr, "PixelFrame: no %d x %d image\n", width, height);
            std::abort();
        }
        ctx.begin(image);
        if (ground != 0) {
            ctx.setFillStyle(raster::Style(ground));
            ctx.fillAll();
        }
        ctx.setTransform(raster::Matrix::scaling(scale, scale));
        canvas.context = &ctx;
        canvas.scale = scale;
    }
    PixelFrame(const PixelFrame&) = delete;
    PixelFrame& operator=(const PixelFrame&) = delete;

    // Premultiplied ARGB of one device pixel; 0 outside.
    std::uint32_t at(int x, int y) const { return image.pixelAt(x, y); }
    // Coverage 0..255 of one device pixel.
    int alphaAt(int x, int y) const { return int(at(x, y) >> 24); }

    // Every pixel, row by row.
    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> out;
        out.reserve(std::size_t(image.width()) * std::size_t(image.height()));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                out.push_back(at(x, y));
        return out;
    }
    // Nothing was painted on a transparent frame.
    bool blank() const {
        const std::vector<std::uint32_t> all = pixels();
        return std::all_of(all.begin(), all.end(), [](std::uint32_t p) { return p == 0; });
    }
    // The device-pixel box of everything drawn (alpha above `threshold`); false when nothing was.
    bool inkBox(int& x0, int& y0, int& x1, int& y1, int threshold = 0) const {
        x0 = y0 = 1 << 30;
        x1 = y1 = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (alphaAt(x, y) > threshold) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
        return x1 >= 0;
    }
};

} // namespace kel::test
