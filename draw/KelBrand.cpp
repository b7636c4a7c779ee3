#include "draw/KelBrand.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "draw/Font.h"

namespace kel::brand {

namespace {

// A knob with a pointer beside a fader: ring, ring hole, cap, pointer slot, two track pieces, fader cap and
// its grip slot. The slots and the ring hole are holes by the even-odd rule.
constexpr std::string_view kLogoOutline =
    "M704 361 C704 555.4 546.4 713 352 713 C157.6 713 0 555.4 0 361 C0 166.6 157.6 9 352 9 "
    "C546.4 9 704 166.6 704 361 Z "
    "M624 361 C624 511.2 502.2 633 352 633 C201.8 633 80 511.2 80 361 C80 210.8 201.8 89 352 89 "
    "C502.2 89 624 210.8 624 361 Z "
    "M556 361 C556 473.7 464.7 565 352 565 C239.3 565 148 473.7 148 361 C148 248.3 239.3 157 352 157 "
    "C464.7 157 556 248.3 556 361 Z "
    "M407.9 334.8 L479.9 249 C489.1 238 487.7 221.6 476.7 212.4 C465.7 203.2 449.3 204.6 440.1 215.6 "
    "L368.1 301.4 C358.8 312.4 360.3 328.8 371.3 338 C382.3 347.2 398.7 345.8 407.9 334.8 Z "
    "M832 0 C841.9 0 850 8.1 850 18 L850 354 C850 363.9 841.9 372 832 372 C822.1 372 814 363.9 814 354 "
    "L814 18 C814 8.1 822.1 0 832 0 Z "
    "M832 560 C841.9 560 850 568.1 850 578 L850 704 C850 713.9 841.9 722 832 722 C822.1 722 814 713.9 814 "
    "704 "
    "L814 578 C814 568.1 822.1 560 832 560 Z "
    "M789 396 L875 396 C887.2 396 897 405.8 897 418 L897 514 C897 526.2 887.2 536 875 536 L789 536 "
    "C776.8 536 767 526.2 767 514 L767 418 C767 405.8 776.8 396 789 396 Z "
    "M801 454 L863 454 C869.6 454 875 459.4 875 466 C875 472.6 869.6 478 863 478 L801 478 "
    "C794.4 478 789 472.6 789 466 C789 459.4 794.4 454 801 454 Z";

// ASCII only, on the byte's unsigned value: the outline's meaning must not depend on the locale.
bool isLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isSeparator(unsigned char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r';
}

// One finite number at `pos` (sign, decimals, exponent), in the C locale whatever the process's locale;
// advances `pos` past it. Nothing when there is no such number.
std::optional<float> readNumber(std::string_view text, std::size_t& pos) {
    std::size_t start = pos;
    bool negative = false;
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) {
        negative = text[start] == '-';
        ++start;
    }
    // from_chars would also take "inf" and "nan"; a coordinate is only ever digits.
    if (start >= text.size() || !((text[start] >= '0' && text[start] <= '9') || text[start] == '.'))
        return std::nullopt;
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    pos = std::size_t(end - text.data());
    return negative ? -value : value;
}

void skipSeparators(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && isSeparator(static_cast<unsigned char>(text[pos])))
        ++pos;
}

// Reads `count` numbers, each times scale; false (and `pos` unchanged) when any is missing.
bool readNumbers(std::string_view text, std::size_t& pos, int count, float scale, double* out) {
    std::size_t p = pos;
    for (int i = 0; i < count; ++i) {
        skipSeparators(text, p);
        const std::optional<float> v = readNumber(text, p);
        if (!v)
            return false;
        out[i] = double(*v * scale);
    }
    pos = p;
    return true;
}

} // namespace

namespace detail {

std::string_view logoOutline() {
    return kLogoOutline;
}

raster::Path readOutline(std::string_view text, float scale) {
    raster::Path path;
    char command = 0;
    std::size_t pos = 0;
    // Every turn either consumes input or ends the reading, so a malformed outline cannot loop.
    for (;;) {
        skipSeparators(text, pos);
        if (pos >= text.size())
            break;
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (isLetter(c)) {
            command = char(c);
            ++pos;
            if (command == 'Z') {
                path.close();
                continue;
            }
            if (command != 'M' && command != 'L' && command != 'C')
                break;
            continue;
        }
        double v[6];
        if (command == 'M' && readNumbers(text, pos, 2, scale, v)) {
            path.moveTo(v[0], v[1]);
            command = 'L';
        } else if (command == 'L' && readNumbers(text, pos, 2, scale, v)) {
            path.lineTo(v[0], v[1]);
        } else if (command == 'C' && readNumbers(text, pos, 6, scale, v)) {
            path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else {
            break; // no command yet, numbers after Z, or a number that is not one
        }
    }
    return path;
}

} // namespace detail

void paintLogo(kel::Canvas& canvas, float x, float y, float height, std::uint32_t argb) {
    if (!(height > 0))
        return;
    const raster::Path path = detail::readOutline(kLogoOutline, height / kLogoFrameHeight);
    raster::Context& ctx = canvas.current();
    // Put back by hand rather than by save and restore, which can fail at the state stack's depth limit.
    const raster::FillRule oldRule = ctx.fillRule();
    const raster::Style oldFill = ctx.fillStyle();
    ctx.setFillRule(raster::FillRule::EvenOdd);
    ctx.setFillStyle(argb);
    ctx.fillPath(double(canvas.originX) + x, double(canvas.originY) + y, path);
    ctx.setFillRule(oldRule);
    ctx.setFillStyle(oldFill);
}

std::string displayName(const std::string& name) {
    static constexpr std::string_view kProduct = "Kelvara";
    std::string result = name;
    for (char& c : result)
        if (c == '-' || c == '_')
            c = ' ';
    if (result == kProduct ||
        (result.size() > kProduct.size() && result.compare(0, kProduct.size(), kProduct) == 0 &&
         result[kProduct.size()] == ' '))
        return result;
    return std::string(kProduct) + " " + result;
}

namespace {
std::string wordmarkText(const std::string& name) {
    std::string text = displayName(name);
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}
} // namespace

float paintWordmark(kel::Canvas& canvas, const std::string& name, float x, float y, float size,
                    std::uint32_t argb) {
    return houseFont::bold()->drawText(canvas, wordmarkText(name), x, y, size, argb);
}

float wordmarkWidth(const kel::Canvas& canvas, const std::string& name, float size) {
    return houseFont::bold()->width(wordmarkText(name), size, canvas.scale);
}

} // namespace kel::brand
