#pragma once
// kel::raster: the vector renderer every drawing goes through (images, contexts, paths, patterns, gradients).
// It sits on Cairo and absorbs Cairo's sharp edges (permanent error states, unbounded source-copy, no global
// alpha), so callers never see them. Single-threaded: one painting thread uses a context and its images.

#include "draw/MaskBlend.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _cairo;
struct _cairo_surface;
struct _cairo_pattern;

namespace kel::raster {

// Row-vector affine matrix: x' = x·m00 + y·m10 + m20, y' = x·m01 + y·m11 + m21.
struct Matrix {
    double m00 = 1, m01 = 0, m10 = 0, m11 = 1, m20 = 0, m21 = 0;

    static Matrix identity() { return {}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    // This matrix applied first, then `after`.
    Matrix then(const Matrix& after) const;
    // Finite and invertible: anything else is refused by the context.
    bool usable() const;
    bool operator==(const Matrix&) const = default;
};

struct BoxD {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct RectD {
    double x = 0, y = 0, w = 0, h = 0;
};
struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class Format { PRGB32, A8 };

// Premultiplied 32-bit ARGB (native-endian uint32) or 8-bit alpha pixels. Copies share the same pixels.
class Image {
public:
    static constexpr int kMaxSide = 32767;
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 30;

    Image();
    ~Image();
    Image(const Image&);
    Image& operator=(const Image&);
    Image(Image&&) noexcept;
    Image& operator=(Image&&) noexcept;

    // Replaces this image by a new one cleared to zero. Sizes below 1, above kMaxSide or kMaxBytes, or an
    // allocation failure leave the image empty and return false.
    bool create(int width, int height, Format format);
    void reset();

    bool empty() const { return surface_ == nullptr; }
    int width() const;
    int height() const;
    Format format() const { return format_; }

    // Scoped direct pixel access: pending drawing is finished when it starts, and the renderer learns of the
    // change when it ends. Empty for an empty image.
    class Pixels {
    public:
        ~Pixels();
        Pixels(const Pixels&) = delete;
        Pixels& operator=(const Pixels&) = delete;
        std::uint8_t* data = nullptr;
        std::ptrdiff_t stride = 0;
        int width = 0, height = 0;

    private:
        friend class Image;
        explicit Pixels(_cairo_surface* s);
        _cairo_surface* surface_;
    };
    Pixels pixels();

    // Premultiplied ARGB of one pixel (A8: alpha in the top byte); 0 outside or for an empty image.
    std::uint32_t pixelAt(int x, int y) const;

    // Writes a PNG; false on an empty image or any write failure.
    bool writePng(const std::string& path) const;

    _cairo_surface* handle() const { return surface_; }

private:
    _cairo_surface* surface_ = nullptr;
    Format format_ = Format::PRGB32;
};

enum class PathCmd : std::uint8_t { Move, Line, Cubic, Close };

// A vector path of figures made of lines and cubic Béziers. Copies share their data until one is changed.
class Path {
public:
    struct Vertex {
        PathCmd cmd;
        double x, y;
    };

    void moveTo(double x, double y);
    // A line to the current point adds nothing.
    void lineTo(double x, double y);
    void cubicTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // Elliptic arc of centre (cx, cy), radii (rx, ry), from angle `start` over `sweep` radians, as Béziers.
    // It continues the current figure with a line to its start unless there is none (or forceMoveTo).
    void arcTo(double cx, double cy, double rx, double ry, double start, double sweep,
               bool forceMoveTo = false);
    void close();
    void addRect(double x, double y, double w, double h);
    void clear();

    bool empty() const;
    std::size_t size() const;
    // Every vertex; a Cubic command is three vertices (two control points and the end point).
    const std::vector<Vertex>& vertices() const;
    // The exact extent of the outline (Bézier extrema, not control points); false when empty or not finite.
    bool boundingBox(BoxD& out) const;

private:
    struct Data {
        std::vector<Vertex> v;
        bool hasFigure = false;
        double startX = 0, startY = 0;
    };
    Data& edit();
    std::shared_ptr<Data> d_;
};

enum class ExtendMode { Pad, Repeat, Reflect, None };

// An image used as a fill source, placed by its own transform (pattern space to user space).
class Pattern {
public:
    Pattern() = default;
    Pattern(const Image& image, ExtendMode extend, const Matrix& transform);
    bool valid() const { return p_ != nullptr; }
    _cairo_pattern* handle() const { return p_.get(); }

private:
    std::shared_ptr<_cairo_pattern> p_;
};

class LinearGradient {
public:
    LinearGradient(double x0, double y0, double x1, double y1, ExtendMode extend = ExtendMode::Pad);
    void addStop(double offset, std::uint32_t argb);
    _cairo_pattern* handle() const { return p_.get(); }

private:
    std::shared_ptr<_cairo_pattern> p_;
};

// A fill or stroke source: one straight-alpha ARGB colour, a pattern or a gradient.
class Style {
public:
    Style(std::uint32_t argb = 0xff000000u) : argb_(argb) {}
    Style(const Pattern& p) : pattern_(p.handle() ? sharedHandle(p.handle()) : nullptr) {}
    Style(const LinearGradient& g) : pattern_(sharedHandle(g.handle())) {}
    bool solid() const { return pattern_ == nullptr; }
    std::uint32_t argb() const { return argb_; }
    _cairo_pattern* pattern() const { return pattern_.get(); }

private:
    static std::shared_ptr<_cairo_pattern> sharedHandle(_cairo_pattern* p);
    std::uint32_t argb_ = 0xff000000u;
    std::shared_ptr<_cairo_pattern> pattern_;
};

enum class CompOp { SrcOver, SrcCopy };
enum class FillRule { NonZero, EvenOdd };
enum class StrokeJoin { Miter, Round, Bevel };
enum class StrokeCap { Butt, Round, Square };

// Draws into one image. Transforms: the final transform is the user transform followed by the meta transform;
// a transform that is singular or not finite is refused and leaves the old one in force.
class Context {
public:
    static constexpr int kMaxSaveDepth = 256;

    Context() = default;
    explicit Context(Image& target) { begin(target); }
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Starts drawing into `target` (any earlier target is ended first); false for an empty image.
    bool begin(Image& target);
    // Finishes all drawing and releases the target.
    void end();
    bool active() const { return cr_ != nullptr; }
    RectD targetSize() const;

    // State stack. save fails past kMaxSaveDepth; restore without a matching save does nothing.
    bool save();
    bool restore();
    int savedDepth() const { return int(stack_.size()); }

    bool setTransform(const Matrix& m);
    bool scale(double sx, double sy);
    bool translate(double tx, double ty);
    void resetTransform() { state_.user = Matrix::identity(); }
    // Folds the user transform into the meta transform and resets the user transform.
    void userToMeta();
    const Matrix& userTransform() const { return state_.user; }
    const Matrix& metaTransform() const { return state_.meta; }
    Matrix finalTransform() const { return state_.user.then(state_.meta); }

    // Intersects the clip with a rectangle in user coordinates; restored by restore().
    void clipToRect(double x, double y, double w, double h);
    void clipToRect(const RectI& r) { clipToRect(double(r.x), double(r.y), double(r.w), double(r.h)); }

    void setCompOp(CompOp op) { state_.op = op; }
    CompOp compOp() const { return state_.op; }
    void setFillRule(FillRule r) { state_.rule = r; }
    FillRule fillRule() const { return state_.rule; }
    void setFillStyle(const Style& s) { state_.fill = s; }
    void setStrokeStyle(const Style& s) { state_.stroke = s; }
    const Style& fillStyle() const { return state_.fill; }
    const Style& strokeStyle() const { return state_.stroke; }
    void setGlobalAlpha(double a);
    double globalAlpha() const { return state_.alpha; }
    void setStrokeWidth(double w);
    double strokeWidth() const { return state_.strokeWidth; }
    void setStrokeMiterLimit(double m);
    double strokeMiterLimit() const { return state_.miterLimit; }
    void setStrokeJoin(StrokeJoin j) { state_.join = j; }
    void setStrokeCaps(StrokeCap c) { state_.cap = c; }

    void fillAll();
    // Makes every pixel inside the clip transparent.
    void clearAll();
    void fillRect(double x, double y, double w, double h);
    void fillRoundRect(double x, double y, double w, double h, double rx, double ry);
    void fillCircle(double cx, double cy, double r);
    // The origin moves the path only; fill and stroke styles stay in user space.
    void fillPath(double originX, double originY, const Path& p);
    void strokeLine(double x0, double y0, double x1, double y1);
    void strokeRoundRect(double x, double y, double w, double h, double rx, double ry);
    void strokePath(double originX, double originY, const Path& p);
    // Fills the fill style through an 8-bit mask: mask pixel (area.x, area.y) lands at (x, y).
    void fillMask(int x, int y, const Image& mask, const RectI& area);
    // Draws `src` with its top-left at (x, y).
    void blitImage(double x, double y, const Image& src);

private:
    struct State {
        Matrix meta, user;
        CompOp op = CompOp::SrcOver;
        FillRule rule = FillRule::NonZero;
        Style fill, stroke;
        double alpha = 1.0;
        double strokeWidth = 1.0;
        double miterLimit = 4.0;
        StrokeJoin join = StrokeJoin::Miter;
        StrokeCap cap = StrokeCap::Butt;
        // The clip in whole device pixels, valid while every clip so far was such a rectangle.
        RectI clipBox;
        bool clipExact = true;
    };
    friend class MaskRun;
    // A solid source-over mask fill at whole-pixel offsets inside a whole-pixel clip, blended here directly
    // instead of through a pattern, a clip and a composite: glyph masks are the most frequent fill by far.
    struct DirectMask {
        std::uint32_t solid = 0; // premultiplied, global alpha applied
        long long shiftX = 0, shiftY = 0;
        RectI clip;
        std::uint8_t* target = nullptr;
        std::ptrdiff_t targetStride = 0;
        int targetW = 0;
        const std::uint8_t* mask = nullptr;
        std::ptrdiff_t maskStride = 0;
        int maskW = 0, maskH = 0;
        // The block that one area of the mask with its pixel (area.x, area.y) at (x, y) blends; false when
        // nothing is touched, else the device pixels touched.
        bool place(int x, int y, RectI area, MaskBlock& block, RectI& touched) const;
    };
    // Prepares a direct fill through the mask in the current state; false when the state needs the renderer.
    bool directMask(const Image& mask, DirectMask& out) const;
    void trackClip(bool usable, double x, double y, double w, double h);
    void applyTransform();
    void applyBase();
    // The largest radius or stroke width, in user units, that the renderer is given.
    double userLimit() const;
    // Moves rectangle edges that lie beyond the range the renderer's coordinates can hold to its end.
    void cutToRange(double& x, double& y, double& w, double& h) const;
    void addRectangle(double x, double y, double w, double h);
    // Whether a shape within the box (user units, corners in any order) can touch the target.
    bool reaches(double x0, double y0, double x1, double y1, bool stroked) const;
    bool reaches(const Path& p, double ox, double oy, bool stroked) const;
    void fillCurrentPath(const Style& s);
    void strokeCurrentPath();
    void appendPath(const Path& p, double ox = 0, double oy = 0);
    void roundRectPath(double x, double y, double w, double h, double rx, double ry);

    _cairo* cr_ = nullptr;
    Image target_;
    State state_;
    std::vector<State> stack_;
};

// Many fills of one solid colour through areas of one 8-bit mask, as text makes them: the state checks,
// flushes and pixel look-ups are paid once for the run instead of once per area. The context's fill style,
// clip and transform must not change while the run lasts, and nothing else may draw into the context; the
// pixels are the same as from fillMask area by area.
class MaskRun {
public:
    MaskRun(Context& ctx, const Image& mask);
    ~MaskRun();
    MaskRun(const MaskRun&) = delete;
    MaskRun& operator=(const MaskRun&) = delete;

    // As Context::fillMask; the pixels may change only when the run is full or ends.
    void fill(int x, int y, const RectI& area) {
        // Areas wholly outside the clip go no further: in a damaged piece of a frame most of a string is.
        if (direct_ && (x >= reachRight_ || y >= reachBottom_ || x + (long long)area.w <= reachLeft_ ||
                        y + (long long)area.h <= reachTop_))
            return;
        if (pending_ == kBatch)
            flush();
        queue_[pending_++] = {x, y, area.x, area.y, area.w, area.h};
    }

private:
    // Fills are queued and blended together, so the blend's set-up is paid once for many glyphs.
    static constexpr int kBatch = 64;
    // Left without initial values: a run is made for every string and most of its queue is never used.
    struct Queued {
        int x, y, areaX, areaY, areaW, areaH;
    };
    void flush();

    Context& ctx_;
    const Image& mask_;
    bool direct_ = false;
    Context::DirectMask state_;
    // The clip as (x, y) of fill sees it: before the context's shift.
    long long reachLeft_ = 0, reachTop_ = 0, reachRight_ = 0, reachBottom_ = 0;
    RectI dirty_;
    std::array<Queued, kBatch> queue_;
    int pending_ = 0;
};

} // namespace kel::raster
