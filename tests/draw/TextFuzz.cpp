// Arbitrary bytes as text at a size, scale and hinting taken from the first three bytes: drawing and
// measuring must never fault and must agree on the advance.
#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/HouseFontData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    float textSize = 4.0f + float(data[0] % 24);
    float scale = 1.0f + float(data[1] % 4) * 0.25f;
    kel::setFontHinting((data[2] & 1) != 0);
    std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);

    static kel::raster::Image image;
    static kel::raster::Context ctx;
    if (image.empty()) {
        image.create(320, 160, kel::raster::Format::PRGB32);
        ctx.begin(image);
    }
    // A fresh face now and then keeps the glyph caches from growing without bound across inputs.
    static std::unique_ptr<kel::Font> font;
    static int uses = 0;
    if (!font || ++uses % 256 == 0)
        font = std::make_unique<kel::Font>(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
    kel::Canvas canvas(&ctx, scale);
    canvas.originX = 3;
    float drawn = font->drawText(canvas, text, 2, 20, textSize, 0xffe8e6df);
    if (drawn != font->width(text, textSize, scale))
        __builtin_trap();
    return 0;
}
