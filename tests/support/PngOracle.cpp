/*
 * Drives libpng both ways for the tests. Encoding points libpng at a copy of the recipe's packed
 * rows and gathers its output in a vector. Decoding feeds a byte span through a read cursor and
 * has libpng turn every format into 8-bit RGBA in the caller's image. Any libpng error reaches
 * onError, which jumps back to the setjmp in encodeInto or decodeInto; both then free the libpng
 * structs and return false.
 */
#include "tests/support/PngOracle.h"

#include <png.h>

#include <cstring>

namespace kel::test {

namespace {

// libpng expects an error handler not to return, so this jumps to the setjmp of the encode or
// decode in progress; the message is dropped.
void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

// Samples per pixel for a colour type; grey and palette images, one sample each, take the default.
int channels(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGBA:
        return 4;
    default:
        return 1;
    }
}

void writeBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void flushNothing(png_structp) {}

struct Source {
    const uint8_t* data;
    size_t length;
    size_t at;
};

void readBytes(png_structp png, png_bytep data, size_t length) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    // Comparing what remains avoids overflow in at + length; a short file becomes a libpng error
    // that lands at the decode's setjmp.
    if (src->length - src->at < length)
        png_error(png, "truncated");
    std::memcpy(data, src->data + src->at, length);
    src->at += length;
}

// Only plain pointers live in the frames that libpng may leave by longjmp; the vectors belong to the callers.
bool encodeInto(const PngRecipe& recipe, std::vector<png_bytep>& rowPointers, std::vector<uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // A missing info struct and any later libpng error both end here, freeing what was made.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, writeBytes, flushNothing);
    png_set_IHDR(png, info, recipe.width, recipe.height, recipe.bitDepth, recipe.colourType,
                 recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!recipe.palette.empty()) {
        png_color colours[256];
        for (size_t i = 0; i < recipe.palette.size(); ++i)
            colours[i] = {recipe.palette[i][0], recipe.palette[i][1], recipe.palette[i][2]};
        png_set_PLTE(png, info, colours, int(recipe.palette.size()));
    }
    if (!recipe.paletteAlpha.empty())
        png_set_tRNS(png, info, recipe.paletteAlpha.data(), int(recipe.paletteAlpha.size()), nullptr);
    // One key serves grey and RGB: key[0] fills both gray and red, and libpng uses the members
    // that fit the colour type.
    if (recipe.hasKey) {
        png_color_16 key{};
        key.gray = recipe.key[0];
        key.red = recipe.key[0];
        key.green = recipe.key[1];
        key.blue = recipe.key[2];
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (recipe.filters != 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, recipe.filters);
    png_set_compression_level(png, recipe.level);
    if (recipe.idatSize != 0)
        png_set_compression_buffer_size(png, recipe.idatSize);
    png_write_info(png, info);
    png_set_interlace_handling(png);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool decodeInto(Source& src, uint64_t maxPixels, RgbaImage& out, std::vector<png_bytep>& rowPointers) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, readBytes);
    // Raises libpng's width and height limits so that maxPixels is the size cap that counts.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);
    const uint64_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Checked on the header alone, before any allocation; the 64-bit product cannot overflow, e.g.
    // 70000 x 70000 = 4.9e9 pixels is refused for any smaller maxPixels.
    if (w * h > maxPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Palette and small greys to 8 bits, tRNS to alpha, 16-bit samples by their high byte, grey to RGB, alpha
    // 255 where the image has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms each pixel must be four bytes, e.g. 12 per row at width 3; any other
    // layout is refused rather than written into the buffer.
    if (png_get_rowbytes(png, info) != w * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out.width = uint32_t(w);
    out.height = uint32_t(h);
    // The row pointers point into this zeroed buffer, so it must not be resized until libpng is
    // done.
    out.pixels.assign(w * h * 4, 0);
    rowPointers.resize(h);
    for (uint64_t y = 0; y < h; ++y)
        rowPointers[y] = out.pixels.data() + y * w * 4;
    png_read_image(png, rowPointers.data());
    // Also consumes the chunks after the image data, so a file cut short there still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

size_t packedRowBytes(const PngRecipe& recipe) {
    // Bits per row rounded up to bytes: width 5 grey at depth 2 is 10 bits, (10 + 7) / 8 = 2
    // bytes.
    return (size_t(recipe.width) * recipe.bitDepth * channels(recipe.colourType) + 7) / 8;
}

void putSample(uint8_t* row, size_t index, int depth, uint32_t value) {
    if (depth == 16) {
        row[2 * index] = uint8_t(value >> 8);
        row[2 * index + 1] = uint8_t(value);
    } else if (depth == 8) {
        row[index] = uint8_t(value);
    } else {
        const size_t bit = index * size_t(depth);
        // Below 8 bits a sample starts index*depth bits into the row: depth 2, index 5 starts at
        // bit 10, so byte 1, shifted left by 8 - 2 - 2 = 4.
        row[bit / 8] |= uint8_t(value << (8 - depth - int(bit % 8)));
    }
}

std::vector<uint8_t> encodeWithLibpng(const PngRecipe& recipe) {
    const size_t rowBytes = packedRowBytes(recipe);
    // Rows of the wrong total size are refused before libpng could read past them.
    if (recipe.rows.size() != rowBytes * recipe.height)
        return {};
    std::vector<png_bytep> rowPointers(recipe.height);
    std::vector<uint8_t> rows = recipe.rows;
    for (uint32_t y = 0; y < recipe.height; ++y)
        rowPointers[y] = rows.data() + y * rowBytes;
    std::vector<uint8_t> out;
    if (!encodeInto(recipe, rowPointers, out))
        return {};
    return out;
}

bool decodeWithLibpng(const uint8_t* data, size_t length, uint64_t maxPixels, RgbaImage& out) {
    Source src{data, length, 0};
    std::vector<png_bytep> rowPointers;
    if (!decodeInto(src, maxPixels, out, rowPointers)) {
        out = RgbaImage{};
        return false;
    }
    return true;
}

} // namespace kel::test
