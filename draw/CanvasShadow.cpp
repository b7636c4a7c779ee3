// Drop shadows: the path's coverage in an 8-bit mask, blurred by three box-blur passes each way, tinted and
// composited at an offset. Only the part of the mask that can reach the damage is computed.

#include "draw/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace kel {

namespace {

// floor(sum / (2r + 1)), at most 255, for the window sums of one pass. While every sum stays below 2^23 and
// the divisor below 2^17 (every mask a shadow makes) it is a multiply and a shift with m = ceil(2^40 / d):
// the error sum · (m · d − 2^40) / (d · 2^40) stays below 1 / d, so the floor is exact.
class WindowMean {
public:
    WindowMean(std::uint64_t radius, std::uint64_t length)
        : divisor_(2 * radius + 1),
          multiplier_(divisor_ < (1u << 17) && 255 * std::min(length, divisor_) < (1u << 23)
                          ? ((std::uint64_t(1) << 40) + divisor_ - 1) / divisor_
                          : 0) {}
    bool fast() const { return multiplier_ != 0; }
    std::uint8_t operator()(std::uint64_t sum) const {
        const std::uint64_t q = multiplier_ != 0 ? (sum * multiplier_) >> 40 : sum / divisor_;
        return std::uint8_t(std::min<std::uint64_t>(q, 255));
    }

private:
    std::uint64_t divisor_, multiplier_;
};

// Sum of the window around position 0: positions 0 … radius that lie inside the line.
std::uint64_t firstWindow(const std::uint8_t* line, std::uint64_t length, std::uint64_t r) {
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i <= std::min(r, length - 1); ++i)
        sum += line[i];
    return sum;
}

// The window first only grows (while its left end lies before the line), then slides, then only shrinks; the
// three stretches run without tests inside.
void blurRows(const std::vector<std::uint8_t>& src, std::vector<std::uint8_t>& dst, std::size_t w,
              std::size_t h, std::uint64_t r) {
    const WindowMean mean(r, w);
    const std::uint64_t growEnd = std::min<std::uint64_t>(r, w);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* in = src.data() + y * w;
        std::uint8_t* out = dst.data() + y * w;
        std::uint64_t sum = firstWindow(in, w, r);
        std::uint64_t k = 0;
        for (; k < growEnd; ++k) {
            out[k] = mean(sum);
            if (k + r + 1 < w)
                sum += in[k + r + 1];
        }
        for (; k + r + 1 < w; ++k) {
            out[k] = mean(sum);
            sum += in[k + r + 1];
            sum -= in[k - r];
        }
        for (; k < w; ++k) {
            out[k] = mean(sum);
            sum -= in[k - r];
        }
    }
}

template <class Sum>
void slideColumns(const std::vector<std::uint8_t>& src, std::vector<std::uint8_t>& dst, std::size_t w,
                  std::size_t h, std::uint64_t r, const WindowMean& mean) {
    std::vector<Sum> sums(w, 0);
    for (std::uint64_t y = 0; y <= std::min<std::uint64_t>(r, h - 1); ++y)
        for (std::size_t x = 0; x < w; ++x)
            sums[x] += src[y * w + x];
    for (std::uint64_t k = 0; k < h; ++k) {
        std::uint8_t* out = dst.data() + k * w;
        for (std::size_t x = 0; x < w; ++x)
            out[x] = mean(sums[x]);
        if (k >= r) {
            const std::uint8_t* leaving = src.data() + (k - r) * w;
            for (std::size_t x = 0; x < w; ++x)
                sums[x] -= leaving[x];
        }
        if (k + r + 1 < h) {
            const std::uint8_t* entering = src.data() + (k + r + 1) * w;
            for (std::size_t x = 0; x < w; ++x)
                sums[x] += entering[x];
        }
    }
}

// Columns run side by side, one running sum per column, so every step reads whole rows; the sums fit 32 bits
// whenever the fast mean applies.
void blurColumns(const std::vector<std::uint8_t>& src, std::vector<std::uint8_t>& dst, std::size_t w,
                 std::size_t h, std::uint64_t r) {
    const WindowMean mean(r, h);
    if (mean.fast())
        slideColumns<std::uint32_t>(src, dst, w, h, r, mean);
    else
        slideColumns<std::uint64_t>(src, dst, w, h, r, mean);
}

bool finite(float a, float b, float c) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// Pixels of one mask side: lroundf(units · scale), raised to 1 below 2; 0 when it is not finite or beyond
// the renderer's side limit.
long maskSide(float units, float scale) {
    const float px = units * scale;
    if (!std::isfinite(px) || px > float(raster::Image::kMaxSide))
        return 0;
    const long n = std::lround(px);
    return n < 2 ? 1 : n;
}

// Straight-alpha colour times 8-bit coverage, as one premultiplied pixel.
std::uint32_t tint(std::uint8_t a, std::uint32_t argb) {
    const std::uint32_t A = a * (argb >> 24) / 255;
    const std::uint32_t R = A * ((argb >> 16) & 0xff) / 255, G = A * ((argb >> 8) & 0xff) / 255,
                        B = A * (argb & 0xff) / 255;
    return A << 24 | R << 16 | G << 8 | B;
}

} // namespace

void boxBlurPass(std::vector<std::uint8_t>& buffer, int w, int h, int radius, bool horizontal) {
    if (w < 1 || h < 1 || buffer.size() < std::size_t(w) * std::size_t(h))
        return;
    const std::uint64_t r = std::uint64_t(std::max(radius, 0));
    const std::vector<std::uint8_t> src(buffer);
    if (horizontal)
        blurRows(src, buffer, std::size_t(w), std::size_t(h), r);
    else
        blurColumns(src, buffer, std::size_t(w), std::size_t(h), r);
}

namespace detail {

std::optional<ShadowMask> shadowMask(const Canvas& canvas, const Path& path, float blur, float dx, float dy) {
    raster::BoxD box;
    if (!path.path.boundingBox(box) || !finite(blur, dx, dy))
        return std::nullopt;
    const float bx = float(box.x0), by = float(box.y0);
    const float bw = float(box.x1 - box.x0), bh = float(box.y1 - box.y0);
    if (!(bw > 0) || !(bh > 0))
        return std::nullopt;
    const float m = 3 * blur + 2;
    Rect R{bx + canvas.originX - m, by + canvas.originY - m, bw + 2 * m, bh + 2 * m};
    if (!finite(R.x, R.y, R.w) || !std::isfinite(R.h))
        return std::nullopt;
    if (canvas.damageActive) {
        const Rect I = Rect{R.x + dx, R.y + dy, R.w, R.h}.intersection(canvas.damage);
        if (I.empty())
            return std::nullopt;
        const float left = std::max(std::floor(I.x - dx - m) - 1, R.x);
        const float top = std::max(std::floor(I.y - dy - m) - 1, R.y);
        const float right = std::min(std::ceil(I.x + I.w - dx + m) + 1, R.x + R.w);
        const float bottom = std::min(std::ceil(I.y + I.h - dy + m) + 1, R.y + R.h);
        if (right - left < 1 || bottom - top < 1)
            return std::nullopt;
        R = {left, top, right - left, bottom - top};
    }

    const float s = canvas.scale;
    const long pw = maskSide(R.w, s), ph = maskSide(R.h, s);
    if (pw == 0 || ph == 0 || std::int64_t(pw) * std::int64_t(ph) > Canvas::kMaxShadowPixels)
        return std::nullopt;
    // The mask is at least six radii wide, so a radius far beyond its sides only comes from a negative blur.
    const float blurPx = blur * s;
    if (!std::isfinite(blurPx) || std::fabs(blurPx) > float(std::max(pw, ph)) * 4 + 4)
        return std::nullopt;
    const long rb = std::lround(blurPx);
    return ShadowMask{R, int(pw), int(ph), rb < 2 ? 1 : int(rb)};
}

} // namespace detail

namespace {

// The path's coverage over the mask area, blurred six times (rows, columns, three times each), tightly
// packed.
std::vector<std::uint8_t> blurredCoverage(const Canvas& canvas, const Path& path,
                                          const detail::ShadowMask& m) {
    const float s = canvas.scale;
    const int w = m.width, h = m.height;
    raster::Image mask;
    if (!mask.create(w, h, raster::Format::A8))
        return {};
    {
        raster::Context ctx(mask);
        ctx.setTransform({s, 0, 0, s, -m.area.x * s, -m.area.y * s});
        ctx.clearAll();
        ctx.setFillStyle(raster::Style(0xffffffffu));
        ctx.fillPath(canvas.originX, canvas.originY, path.path);
        ctx.end();
    }
    std::vector<std::uint8_t> buffer(std::size_t(w) * std::size_t(h));
    {
        auto px = mask.pixels();
        for (int y = 0; y < h; ++y)
            std::memcpy(buffer.data() + std::size_t(y) * std::size_t(w), px.data + y * px.stride,
                        std::size_t(w));
    }
    for (int pass = 0; pass < 6; ++pass)
        boxBlurPass(buffer, w, h, m.radius, pass % 2 == 0);
    return buffer;
}

raster::Image tinted(const std::vector<std::uint8_t>& coverage, int w, int h, std::uint32_t argb) {
    raster::Image image;
    if (!image.create(w, h, raster::Format::PRGB32))
        return image;
    auto px = image.pixels();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(px.data + y * px.stride);
        const std::uint8_t* a = coverage.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x)
            row[x] = tint(a[x], argb);
    }
    return image;
}

} // namespace

void Canvas::dropShadow(const Path& path, std::uint32_t argb, float blur, float dx, float dy) {
    const std::optional<detail::ShadowMask> mask = detail::shadowMask(*this, path, blur, dx, dy);
    if (!mask)
        return;
    const std::vector<std::uint8_t> coverage = blurredCoverage(*this, path, *mask);
    if (coverage.empty())
        return;
    const raster::Image shadow = tinted(coverage, mask->width, mask->height, argb);
    if (shadow.empty())
        return;

    const Rect& R = mask->area;
    const double s = scale;
    raster::Pattern pattern(shadow, raster::ExtendMode::Pad, {1.0 / s, 0, 0, 1.0 / s, R.x + dx, R.y + dy});
    if (!pattern.valid())
        return;
    raster::Path area;
    area.addRect(R.x - originX + dx, R.y - originY + dy, R.w, R.h);
    raster::Context& target = current();
    const raster::Style previous = target.fillStyle();
    target.setFillStyle(pattern);
    target.fillPath(originX, originY, area);
    target.setFillStyle(previous);
}

} // namespace kel
