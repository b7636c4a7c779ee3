#pragma once
// A transparent frame buffer with a canvas scaled to logical units, and a look at its pixels' coverage.

#include "draw/Canvas.h"

#include <gtest/gtest.h>

#include <cstdint>

struct PixelFrame {
    kel::raster::Image image;
    kel::raster::Context ctx;
    kel::Canvas canvas;

    PixelFrame(int w, int h, float scale = 1.0f) {
        EXPECT_TRUE(image.create(w, h, kel::raster::Format::PRGB32));
        ctx.begin(image);
        ctx.setTransform(kel::raster::Matrix::scaling(scale, scale));
        canvas.context = &ctx;
        canvas.scale = scale;
    }
    // Coverage 0..255 of one device pixel; ends the drawing.
    int alphaAt(int x, int y) {
        ctx.end();
        return int(image.pixelAt(x, y) >> 24);
    }
    // The device-pixel box of everything drawn (alpha above `threshold`); false when nothing was.
    bool inkBox(int& x0, int& y0, int& x1, int& y1, int threshold = 0) {
        ctx.end();
        x0 = y0 = 1 << 30;
        x1 = y1 = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (int(image.pixelAt(x, y) >> 24) > threshold) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
        return x1 >= 0;
    }
};
