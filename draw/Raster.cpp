// kel::raster over Cairo. Sections, in order:
//   Helpers            Cairo conversions, finiteness checks, faded fills
//   Matrix             composition and the usable test
//   Image              creation within the limits, pixel access, PNG output
//   Path               figures, arcs as cubics, bounding boxes
//   Pattern, gradient, style
//   Context            state stack, transforms, clips, shapes (those outside the target dropped), strokes
//   Mask fills         the direct path for glyph masks and the renderer's path (the blend: MaskBlend.cpp)
//   MaskRun            many glyph fills paid for once
//   Blits              images drawn into images

#include "draw/Raster.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

namespace kel::raster {

// ---- Helpers ----------------------------------------------------------------------------------------------

namespace {

constexpr double kPi = 3.14159265358979323846;
// Device coordinates the renderer is given stay within this distance of the origin (see cutToRange).
constexpr double kDeviceRange = 1 << 22;

// Cairo's matrix maps (x, y) to (x*xx + y*xy + x0, x*yx + y*yy + y0), so m01 lands in yx and m10
// in xy. The Matrix therefore acts on row vectors: x' = x*m00 + y*m10 + m20 and y' = x*m01 + y*m11
// + m21, the same form that reaches and trackClip apply by hand.
cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.m00, m.m01, m.m10, m.m11, m.m20, m.m21);
    return c;
}

bool finite(double a) {
    return std::isfinite(a);
}
// Callers with fewer values pad the rest with zeros, as in finite(ox, oy, 0, 0).
bool finite(double a, double b, double c, double d) {
    return finite(a) && finite(b) && finite(c) && finite(d);
}

// Pad is also the result for any value outside the listed enumerators.
cairo_extend_t toCairo(ExtendMode e) {
    switch (e) {
    case ExtendMode::Repeat:
        return CAIRO_EXTEND_REPEAT;
    case ExtendMode::Reflect:
        return CAIRO_EXTEND_REFLECT;
    case ExtendMode::None:
        return CAIRO_EXTEND_NONE;
    case ExtendMode::Pad:
        break;
    }
    return CAIRO_EXTEND_PAD;
}

// Takes ownership of a freshly created pattern. On failure Cairo hands back an error object rather
// than null, so the status test releases it and returns an empty pointer, which is what callers
// test.
std::shared_ptr<_cairo_pattern> ownPattern(cairo_pattern_t* p) {
    if (p == nullptr || cairo_pattern_status(p) != CAIRO_STATUS_SUCCESS) {
        if (p != nullptr)
            cairo_pattern_destroy(p);
        return nullptr;
    }
    return std::shared_ptr<_cairo_pattern>(p, cairo_pattern_destroy);
}

// Unpacks 0xAARRGGBB into unit channels, and the global alpha scales only the color's own alpha.
// For example, 0x80FF0000 with alpha 0.5 gives red at about 0.25 opacity (128/255 * 0.5).
void setSolid(cairo_t* cr, std::uint32_t argb, double alpha) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                          (argb & 0xff) / 255.0, ((argb >> 24) & 0xff) / 255.0 * alpha);
}

// Bézier control distance for a quarter circle of radius 1, scaled to the arc's angle.
double arcHandle(double sweep) {
    // A quarter turn (sweep pi/2) gives tan(pi/8), about 0.4142, and so a handle of about 0.5523;
    // arcTo uses this per segment of at most a quarter turn.
    return 4.0 / 3.0 * std::tan(sweep / 4.0);
}

// Fills the current path with the current source faded by alpha; a pattern source can only be faded by
// painting it through the path as a clip.
void fillFaded(cairo_t* cr, double alpha) {
    // At full opacity the ordinary fill is enough, and it consumes the path.
    if (alpha >= 1.0) {
        cairo_fill(cr);
        return;
    }
    // The save/restore pair confines the clip to this fill. cairo_clip consumes the path, so the
    // path is gone afterwards, just as after cairo_fill.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

} // namespace

// ---- Matrix ----------------------------------------------------------------------------------------------

Matrix Matrix::then(const Matrix& b) const {
    // Applies this matrix first and b second, in row-vector form. For example, translation(10,
    // 0).then(scaling(2, 2)) maps x = 1 to (1 + 10) * 2 = 22; the result's translation is this
    // one's carried through b, plus b's own.
    return {m00 * b.m00 + m01 * b.m10, m00 * b.m01 + m01 * b.m11,         m10 * b.m00 + m11 * b.m10,
            m10 * b.m01 + m11 * b.m11, m20 * b.m00 + m21 * b.m10 + b.m20, m20 * b.m01 + m21 * b.m11 + b.m21};
}

// Accepts a matrix only if all six entries, the determinant, the computed inverse and the
// inverse's determinant are finite, and both determinants are nonzero. Pattern and setTransform
// reject any transform that fails.
bool Matrix::usable() const {
    for (double v : {m00, m01, m10, m11, m20, m21})
        if (!std::isfinite(v))
            return false;
    double det = m00 * m11 - m01 * m10;
    if (!std::isfinite(det) || det == 0.0)
        return false;
    // The renderer inverts every transform, and inverts a pattern's inverse again: a determinant so small
    // that its reciprocal overflows would leave an inverse that is not finite and put it in an error state.
    double inv = 1.0 / det;
    // Closed-form inverse of the affine matrix; the last two entries are the translation taken
    // back through the inverted linear part.
    Matrix i{m11 * inv,
             -m01 * inv,
             -m10 * inv,
             m00 * inv,
             (m10 * m21 - m11 * m20) * inv,
             (m01 * m20 - m00 * m21) * inv};
    for (double v : {i.m00, i.m01, i.m10, i.m11, i.m20, i.m21})
        if (!std::isfinite(v))
            return false;
    double invDet = i.m00 * i.m11 - i.m01 * i.m10;
    return std::isfinite(invDet) && invDet != 0.0;
}

// ---- Image -----------------------------------------------------------------------------------------------

Image::Image() = default;
// Each Image holds one reference to its surface, which the destructor gives back.
Image::~Image() {
    reset();
}
// Copies share one surface, so drawing into one copy shows in every copy; each copy adds its own
// reference.
Image::Image(const Image& o) : surface_(o.surface_), format_(o.format_) {
    if (surface_ != nullptr)
        cairo_surface_reference(surface_);
}
// Copying into a temporary takes the new reference before the move releases the old one.
Image& Image::operator=(const Image& o) {
    if (this != &o) {
        Image copy(o);
        *this = std::move(copy);
    }
    return *this;
}
// The moved-from image is left empty, so its destructor releases nothing.
Image::Image(Image&& o) noexcept : surface_(std::exchange(o.surface_, nullptr)), format_(o.format_) {}
Image& Image::operator=(Image&& o) noexcept {
    if (this != &o) {
        reset();
        surface_ = std::exchange(o.surface_, nullptr);
        format_ = o.format_;
    }
    return *this;
}

// Afterwards the image is empty and width and height read as zero; format_ keeps its value.
void Image::reset() {
    if (surface_ != nullptr)
        cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

// The previous surface is released first, so a failed create leaves an empty image, with format_
// still recorded. Sides must lie in 1..kMaxSide, and the byte count must stay within kMaxBytes;
// that count is computed in size_t so two sides near the limit cannot overflow int.
bool Image::create(int width, int height, Format format) {
    reset();
    format_ = format;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    // A8 uses one byte per pixel. Every other format becomes a four-byte ARGB32 surface, which
    // Cairo keeps premultiplied.
    std::size_t bpp = format == Format::A8 ? 1 : 4;
    // Checked before allocating; the surface's stride may still pad each row beyond this count.
    if (std::size_t(width) * std::size_t(height) * bpp > kMaxBytes)
        return false;
    cairo_surface_t* s = cairo_image_surface_create(
        format == Format::A8 ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports allocation failure through the surface status rather than a null pointer, and
    // the error surface must still be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    surface_ = s;
    return true;
}

int Image::width() const {
    return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}
int Image::height() const {
    return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}

Image::Pixels::Pixels(_cairo_surface* s) : surface_(s) {
    if (s == nullptr)
        return;
    // The flush makes Cairo finish pending drawing before the bytes are read. A null surface
    // leaves the view with its default fields.
    cairo_surface_flush(s);
    data = cairo_image_surface_get_data(s);
    stride = cairo_image_surface_get_stride(s);
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
}

// Marking the surface dirty tells Cairo its memory may have changed. The view must therefore be
// destroyed before Cairo draws with or reads the surface again.
Image::Pixels::~Pixels() {
    if (surface_ != nullptr)
        cairo_surface_mark_dirty(surface_);
}

Image::Pixels Image::pixels() {
    return Pixels(surface_);
}

std::uint32_t Image::pixelAt(int x, int y) const {
    // Coordinates outside the image, or an empty image, read as 0. The flush makes earlier drawing
    // visible in memory.
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    cairo_surface_flush(surface_);
    const std::uint8_t* row =
        cairo_image_surface_get_data(surface_) + std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface_);
    // An A8 pixel comes back as alpha in the top byte with zero color; an ARGB32 pixel is the
    // native 32-bit word, premultiplied.
    if (format_ == Format::A8)
        return std::uint32_t(row[x]) << 24;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

bool Image::writePng(const std::string& path) const {
    if (surface_ == nullptr)
        return false;
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// ---- Path ------------------------------------------------------------------------------------------------

Path::Data& Path::edit() {
    // Copy-on-write: paths that share Data after a copy get a private copy before their first
    // change, so editing one path never alters another. An empty path allocates on its first edit.
    if (!d_)
        d_ = std::make_shared<Data>();
    else if (d_.use_count() > 1)
        d_ = std::make_shared<Data>(*d_);
    return *d_;
}

// Starts a new figure and remembers its first point, which close stores later.
void Path::moveTo(double x, double y) {
    Data& d = edit();
    d.v.push_back({PathCmd::Move, x, y});
    d.hasFigure = true;
    d.startX = x;
    d.startY = y;
}

void Path::lineTo(double x, double y) {
    // With no open figure (after construction, clear or close), the line's end point starts a new
    // figure instead.
    if (!d_ || !d_->hasFigure) {
        moveTo(x, y);
        return;
    }
    // A line to the current point adds nothing (so arcs and optional corners never leave empty segments).
    const Vertex& last = d_->v.back();
    if (last.cmd != PathCmd::Close && last.x == x && last.y == y)
        return;
    edit().v.push_back({PathCmd::Line, x, y});
}

// A cubic is stored as three consecutive Cubic vertices: two control points, then the end point.
// appendPath and boundingBox read them as a triple. With no open figure, the first control point
// becomes the start.
void Path::cubicTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (!d_ || !d_->hasFigure)
        moveTo(x1, y1);
    Data& d = edit();
    d.v.push_back({PathCmd::Cubic, x1, y1});
    d.v.push_back({PathCmd::Cubic, x2, y2});
    d.v.push_back({PathCmd::Cubic, x3, y3});
}

// Traces an elliptical arc around (cx, cy) from angle start through sweep radians. A line joins
// the arc's start point to the open figure, unless forceMoveTo is set or no figure is open; then
// the arc starts a new figure.
void Path::arcTo(double cx, double cy, double rx, double ry, double start, double sweep, bool forceMoveTo) {
    double sx = cx + rx * std::cos(start), sy = cy + ry * std::sin(start);
    if (forceMoveTo || !d_ || !d_->hasFigure)
        moveTo(sx, sy);
    else
        lineTo(sx, sy);
    // A zero or non-finite sweep adds only the start point.
    if (!std::isfinite(sweep) || sweep == 0.0)
        return;
    // More than a full turn would retrace the ellipse, so the sweep is capped at one turn either
    // way.
    sweep = std::clamp(sweep, -2 * kPi, 2 * kPi);
    // Uses one cubic per quarter turn or less, so a sweep of pi gives 2 parts and 2*pi gives 4.
    // The epsilon stops a sweep a rounding error above a multiple of pi/2 from gaining a nearly
    // empty extra part.
    int parts = std::max(1, int(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
    double step = sweep / parts, k = arcHandle(step), a = start;
    for (int i = 0; i < parts; ++i) {
        double b = a + step;
        double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        // The control points lie along the tangents at each end, scaled by the handle, and are
        // stretched by rx and ry onto the ellipse.
        cubicTo(cx + rx * (ca - k * sa), cy + ry * (sa + k * ca), cx + rx * (cb + k * sb),
                cy + ry * (sb - k * cb), cx + rx * cb, cy + ry * sb);
        a = b;
    }
}

// Closing with no open figure does nothing. Otherwise the Close vertex stores the figure's start
// point and the figure ends.
void Path::close() {
    if (!d_ || !d_->hasFigure)
        return;
    Data& d = edit();
    d.v.push_back({PathCmd::Close, d.startX, d.startY});
    d.hasFigure = false;
}

// Adds four edges and a close; a side of zero length adds no line, because lineTo skips a repeat
// of the current point.
void Path::addRect(double x, double y, double w, double h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    close();
}

void Path::clear() {
    d_.reset();
}
bool Path::empty() const {
    return !d_ || d_->v.empty();
}
std::size_t Path::size() const {
    return d_ ? d_->v.size() : 0;
}

const std::vector<Path::Vertex>& Path::vertices() const {
    // The static empty vector lets an empty path still return a reference.
    static const std::vector<Vertex> none;
    return d_ ? d_->v : none;
}

namespace {

void grow(BoxD& b, double x, double y) {
    b.x0 = std::min(b.x0, x);
    b.y0 = std::min(b.y0, y);
    b.x1 = std::max(b.x1, x);
    b.y1 = std::max(b.y1, y);
}

// Adds the extrema of one cubic coordinate (p0..p3) to lo/hi.
void cubicExtrema(double p0, double p1, double p2, double p3, double& lo, double& hi) {
    // a, b and c are the coefficients of the cubic's derivative divided by 3 (a*t^2 + b*t + c);
    // its zeros are where the coordinate turns. A near-zero a falls back to the single linear
    // root, and a negative discriminant means there is no turning point.
    double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    double roots[2];
    int n = 0;
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            roots[n++] = -c / b;
    } else {
        double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            double s = std::sqrt(disc);
            roots[n++] = (-b + s) / (2 * a);
            roots[n++] = (-b - s) / (2 * a);
        }
    }
    for (int i = 0; i < n; ++i) {
        double t = roots[i];
        // t = 0 and t = 1 are excluded because boundingBox adds the end points itself.
        if (t > 0 && t < 1) {
            double u = 1 - t;
            double v = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
}

} // namespace

// Gives the tight box of the curves, not of their control points: each cubic adds its end point
// and its turning points, while px and py track the current point as the cubic's start. Returns
// false for an empty path or a box with any non-finite edge.
bool Path::boundingBox(BoxD& out) const {
    if (empty())
        return false;
    const auto& v = d_->v;
    BoxD b{v[0].x, v[0].y, v[0].x, v[0].y};
    double px = v[0].x, py = v[0].y;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A Cubic vertex without two more after it counts as a plain point.
        if (v[i].cmd == PathCmd::Cubic && i + 2 < v.size()) {
            grow(b, v[i + 2].x, v[i + 2].y);
            cubicExtrema(px, v[i].x, v[i + 1].x, v[i + 2].x, b.x0, b.x1);
            cubicExtrema(py, v[i].y, v[i + 1].y, v[i + 2].y, b.y0, b.y1);
            px = v[i + 2].x;
            py = v[i + 2].y;
            i += 2;
            continue;
        }
        grow(b, v[i].x, v[i].y);
        px = v[i].x;
        py = v[i].y;
    }
    if (!finite(b.x0, b.y0, b.x1, b.y1))
        return false;
    out = b;
    return true;
}

// ---- Pattern, gradient, style -----------------------------------------------------------------------------

Pattern::Pattern(const Image& image, ExtendMode extend, const Matrix& transform) {
    // An empty image or an unusable transform leaves the pattern empty, with p_ null.
    if (image.empty() || !transform.usable())
        return;
    p_ = ownPattern(cairo_pattern_create_for_surface(image.handle()));
    if (!p_)
        return;
    cairo_pattern_set_extend(p_.get(), toCairo(extend));
    // Our transform maps pattern space to user space; Cairo wants the inverse.
    cairo_matrix_t m = toCairo(transform);
    // usable() has already confirmed that this inverse is finite.
    cairo_matrix_invert(&m);
    cairo_pattern_set_matrix(p_.get(), &m);
    cairo_pattern_set_filter(p_.get(), CAIRO_FILTER_BILINEAR);
}

LinearGradient::LinearGradient(double x0, double y0, double x1, double y1, ExtendMode extend) {
    // A non-finite end point does not fail the creation; instead both ends of the gradient sit at
    // the origin.
    if (!finite(x0, y0, x1, y1))
        x0 = y0 = x1 = y1 = 0;
    p_ = ownPattern(cairo_pattern_create_linear(x0, y0, x1, y1));
    if (p_)
        cairo_pattern_set_extend(p_.get(), toCairo(extend));
}

// Ignored on an empty gradient or for a non-finite offset, and offsets are clamped to 0..1. Alpha
// needs no mask, because shifting the 32-bit value by 24 leaves only its top byte.
void LinearGradient::addStop(double offset, std::uint32_t argb) {
    if (!p_ || !std::isfinite(offset))
        return;
    cairo_pattern_add_color_stop_rgba(p_.get(), std::clamp(offset, 0.0, 1.0), ((argb >> 16) & 0xff) / 255.0,
                                      ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0,
                                      (argb >> 24) / 255.0);
}

// The returned owner holds a reference of its own, so the caller's reference is unaffected and the
// pattern lives as long as either one.
std::shared_ptr<_cairo_pattern> Style::sharedHandle(_cairo_pattern* p) {
    if (p == nullptr)
        return nullptr;
    return std::shared_ptr<_cairo_pattern>(cairo_pattern_reference(p), cairo_pattern_destroy);
}

// ---- Context ---------------------------------------------------------------------------------------------

Context::~Context() {
    end();
}

bool Context::begin(Image& target) {
    // Any earlier target is finished first, and a failure leaves the context unbound. Copying the
    // Image keeps its surface referenced while the context draws into it, and the clip box starts
    // as the whole target.
    end();
    if (target.empty())
        return false;
    cairo_t* cr = cairo_create(target.handle());
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return false;
    }
    cr_ = cr;
    target_ = target;
    state_ = State{};
    state_.clipBox = {0, 0, target.width(), target.height()};
    stack_.clear();
    return true;
}

void Context::end() {
    if (cr_ == nullptr)
        return;
    // The flush makes the drawing visible to anyone reading the target's memory. Afterwards every
    // drawing call returns early until the next begin.
    cairo_surface_flush(target_.handle());
    cairo_destroy(cr_);
    cr_ = nullptr;
    target_.reset();
    stack_.clear();
    state_ = State{};
}

RectD Context::targetSize() const {
    return {0, 0, double(target_.width()), double(target_.height())};
}

bool Context::save() {
    // Cairo's graphics state and this State are pushed together, and restore pops both, so calls
    // must pair. Past kMaxSaveDepth nested saves, save fails and pushes nothing.
    if (cr_ == nullptr || int(stack_.size()) >= kMaxSaveDepth)
        return false;
    cairo_save(cr_);
    stack_.push_back(state_);
    return true;
}

bool Context::restore() {
    // Fails when there is nothing to pop, leaving the state untouched.
    if (cr_ == nullptr || stack_.empty())
        return false;
    cairo_restore(cr_);
    state_ = std::move(stack_.back());
    stack_.pop_back();
    return true;
}

bool Context::setTransform(const Matrix& m) {
    // Both the user matrix alone and its composition with meta must pass usable(). On failure the
    // previous transform stays and false is returned.
    if (!m.usable() || !m.then(state_.meta).usable())
        return false;
    state_.user = m;
    return true;
}

bool Context::scale(double sx, double sy) {
    // The new operation is composed before the existing user matrix, so it acts in the current
    // user space. With user scaling 2, translate(10, 0) maps x = 1 to (1 + 10) * 2 = 22.
    return setTransform(Matrix::scaling(sx, sy).then(state_.user));
}

bool Context::translate(double tx, double ty) {
    return setTransform(Matrix::translation(tx, ty).then(state_.user));
}

void Context::userToMeta() {
    // Folds the user matrix into meta and resets user to identity, so later setTransform calls are
    // relative to the folded transform.
    state_.meta = state_.user.then(state_.meta);
    state_.user = Matrix::identity();
}

void Context::setGlobalAlpha(double a) {
    // NaN or infinite alpha becomes fully opaque rather than being clamped.
    state_.alpha = std::isfinite(a) ? std::clamp(a, 0.0, 1.0) : 1.0;
}

void Context::setStrokeWidth(double w) {
    // A negative or non-finite width is ignored, and the previous width stays.
    if (std::isfinite(w) && w >= 0)
        state_.strokeWidth = w;
}

void Context::setStrokeMiterLimit(double m) {
    // Miter limits below 1 are ignored, as are non-finite ones.
    if (std::isfinite(m) && m >= 1)
        state_.miterLimit = m;
}

void Context::clipToRect(double x, double y, double w, double h) {
    if (cr_ == nullptr)
        return;
    // The transform is set first because Cairo transforms path coordinates as they are added.
    // Clearing the path keeps leftovers out of the clip, and each call only narrows the clip until
    // a restore.
    applyTransform();
    cairo_new_path(cr_);
    // A rectangle that is not finite or has a negative side clips everything away.
    bool usable = finite(x, y, w, h) && w >= 0 && h >= 0;
    if (usable)
        addRectangle(x, y, w, h);
    // With an empty path the clip becomes empty, which is how an unusable rectangle clips
    // everything away.
    cairo_clip(cr_);
    trackClip(usable, x, y, w, h);
}

void Context::cutToRange(double& x, double& y, double& w, double& h) const {
    // The renderer keeps device coordinates in 24.8 fixed point: past about 8.4 million pixels they wrap,
    // and a large shape would fill or clip some other area, or none. Under an axis-aligned transform an edge
    // beyond the range is moved to its end, which still lies far outside any image.
    Matrix f = finalTransform();
    // Applies only when the transform has no rotation or shear; otherwise the rectangle is left as
    // given.
    if (f.m01 != 0 || f.m10 != 0)
        return;
    // With scale 1 and offset 0, lo = -4194304 and hi = 4194304, so x = -1e8, w = 2e8 becomes x =
    // -4194304, w = 8388608. A negative scale swaps lo and hi, and ordering the two edges copes
    // with a negative size.
    auto cut = [](double& pos, double& size, double scale, double offset) {
        double lo = (-kDeviceRange - offset) / scale, hi = (kDeviceRange - offset) / scale;
        if (lo > hi)
            std::swap(lo, hi);
        double a = pos, b = pos + size;
        if (a > b)
            std::swap(a, b);
        if (a >= lo && b <= hi)
            return;
        // A cut rectangle always ends up with a non-negative size, whatever the sign of the
        // original.
        pos = std::clamp(a, lo, hi);
        size = std::clamp(b, lo, hi) - pos;
    };
    cut(x, w, f.m00, f.m20);
    cut(y, h, f.m11, f.m21);
}

void Context::addRectangle(double x, double y, double w, double h) {
    // Every rectangle handed to Cairo passes through cutToRange; callers must already have applied
    // the transform.
    cutToRange(x, y, w, h);
    cairo_rectangle(cr_, x, y, w, h);
}

void Context::trackClip(bool usable, double x, double y, double w, double h) {
    // clipBox holds the clip in device pixels, and clipExact records that the Cairo clip is
    // exactly that box, which directMask requires. The box is narrowed only while clipExact holds.
    RectI& box = state_.clipBox;
    // An unusable rectangle empties the clip, so the box becomes empty whether or not it was
    // exact.
    if (!usable) {
        box = {0, 0, 0, 0};
        return;
    }
    if (!state_.clipExact)
        return;
    Matrix f = finalTransform();
    double x0 = x * f.m00 + f.m20, x1 = (x + w) * f.m00 + f.m20;
    double y0 = y * f.m11 + f.m21, y1 = (y + h) * f.m11 + f.m21;
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    constexpr double kLimit = 1 << 30;
    // The clip stays exact only under an axis-aligned transform with all four edges on whole
    // pixels. Anything else, or an edge beyond 2^30 where int would overflow, turns clipExact off,
    // and the box is no longer narrowed.
    bool whole = f.m01 == 0 && f.m10 == 0 && std::floor(x0) == x0 && std::floor(x1) == x1 &&
                 std::floor(y0) == y0 && std::floor(y1) == y1;
    if (!whole || std::fabs(x0) > kLimit || std::fabs(x1) > kLimit || std::fabs(y0) > kLimit ||
        std::fabs(y1) > kLimit) {
        state_.clipExact = false;
        return;
    }
    // Intersects with the previous box: box {0, 0, 100, 100} and device edges x 10..60, y 20..200
    // give {10, 20, 50, 80}. A disjoint rectangle gives a zero-size box.
    int l = std::max(box.x, int(x0)), t = std::max(box.y, int(y0));
    int r = std::min(box.x + box.w, int(x1)), b = std::min(box.y + box.h, int(y1));
    box = {l, t, std::max(0, r - l), std::max(0, b - t)};
}

void Context::applyTransform() {
    // Must run before building a path or setting a pattern source, since Cairo uses the matrix in
    // force at that moment.
    cairo_matrix_t m = toCairo(finalTransform());
    cairo_set_matrix(cr_, &m);
}

void Context::applyBase() {
    // Only SrcCopy replaces the target; every other operation draws over it. Drawing calls run
    // this first, which also undoes the clear operator that clearAll leaves set.
    cairo_set_operator(cr_, state_.op == CompOp::SrcCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr_, state_.rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                              : CAIRO_FILL_RULE_WINDING);
}

void Context::fillCurrentPath(const Style& s) {
    // Expects the path already built. A solid color takes the global alpha into the color, while a
    // pattern is faded by fillFaded's clip and paint.
    applyBase();
    if (s.solid()) {
        setSolid(cr_, s.argb(), state_.alpha);
        cairo_fill(cr_);
        return;
    }
    cairo_set_source(cr_, s.pattern());
    fillFaded(cr_, state_.alpha);
}

double Context::userLimit() const {
    // The renderer sizes its circle and pen approximations from the radius in device pixels, in time and
    // memory that grow without bound; beyond this extent (far past any image side) the shape covers the
    // whole target anyway. The matrix's Frobenius norm bounds how far it stretches any length.
    constexpr double kMaxDeviceExtent = 1 << 24;
    // Under the identity the norm is sqrt(2), so the limit is 2^24 / 1.414, about 11.9 million
    // user units. Any usable transform has a nonzero entry, so the divisor is never zero.
    Matrix f = finalTransform();
    return kMaxDeviceExtent / std::sqrt(f.m00 * f.m00 + f.m01 * f.m01 + f.m10 * f.m10 + f.m11 * f.m11);
}

void Context::strokeCurrentPath() {
    applyBase();
    cairo_set_line_width(cr_, std::min(state_.strokeWidth, userLimit()));
    cairo_set_miter_limit(cr_, state_.miterLimit);
    // Any join or cap value not named falls back to miter or butt.
    cairo_set_line_join(cr_, state_.join == StrokeJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                             : state_.join == StrokeJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                : CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr_, state_.cap == StrokeCap::Round    ? CAIRO_LINE_CAP_ROUND
                            : state_.cap == StrokeCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                              : CAIRO_LINE_CAP_BUTT);
    const Style& s = state_.stroke;
    if (s.solid()) {
        setSolid(cr_, s.argb(), state_.alpha);
        cairo_stroke(cr_);
        return;
    }
    // Without global alpha, a pattern stroke needs no group.
    if (state_.alpha >= 1.0) {
        cairo_set_source(cr_, s.pattern());
        cairo_stroke(cr_);
        return;
    }
    // Pattern strokes with global alpha: stroke into a group bounded by the stroke, then paint it faded.
    double x0, y0, x1, y1;
    // The extents are measured in user space before the stroke consumes the path, and they bound
    // the final paint.
    cairo_stroke_extents(cr_, &x0, &y0, &x1, &y1);
    cairo_save(cr_);
    cairo_push_group(cr_);
    // Inside the group the stroke composites over transparent pixels, and the group restores the
    // state's operator when it is popped, so that operator applies once, to the faded paint.
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_source(cr_, s.pattern());
    cairo_stroke(cr_);
    cairo_pop_group_to_source(cr_);
    // The clip keeps the paint to the stroke's box, so in copy mode the target is not cleared
    // beyond it.
    cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, state_.alpha);
    cairo_restore(cr_);
}

void Context::appendPath(const Path& p, double ox, double oy) {
    // A single non-finite coordinate leaves the Cairo path empty, so nothing is drawn; otherwise
    // every vertex is moved by (ox, oy). The caller must have applied the transform.
    cairo_new_path(cr_);
    const auto& v = p.vertices();
    for (const auto& e : v)
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return;
    for (std::size_t i = 0; i < v.size(); ++i) {
        switch (v[i].cmd) {
        case PathCmd::Move:
            cairo_move_to(cr_, v[i].x + ox, v[i].y + oy);
            break;
        case PathCmd::Line:
            cairo_line_to(cr_, v[i].x + ox, v[i].y + oy);
            break;
        case PathCmd::Cubic:
            if (i + 2 < v.size())
                cairo_curve_to(cr_, v[i].x + ox, v[i].y + oy, v[i + 1].x + ox, v[i + 1].y + oy,
                               v[i + 2].x + ox, v[i + 2].y + oy);
            // Skips the rest of the triple; a truncated triple at the end adds nothing.
            i += 2;
            break;
        case PathCmd::Close:
            cairo_close_path(cr_);
            break;
        }
    }
}

void Context::roundRectPath(double x, double y, double w, double h, double rx, double ry) {
    cairo_new_path(cr_);
    // Any non-finite input leaves the path empty.
    if (!finite(x, y, w, h) || !finite(rx, ry, 0, 0))
        return;
    // Corners well inside the range stay out of sight when a far edge is moved to the range's end.
    const Matrix f = finalTransform();
    // Radii up to half the range keep the corners within reach after a cut; larger radii skip the
    // cut.
    if (std::fabs(rx * f.m00) <= kDeviceRange / 2 && std::fabs(ry * f.m11) <= kDeviceRange / 2)
        cutToRange(x, y, w, h);
    // Radii are clamped to half the side, so at most the corners meet; a zero radius on either
    // axis gives a plain rectangle.
    rx = std::clamp(rx, 0.0, std::fabs(w) * 0.5);
    ry = std::clamp(ry, 0.0, std::fabs(h) * 0.5);
    if (rx <= 0 || ry <= 0) {
        addRectangle(x, y, w, h);
        return;
    }
    Path p;
    // Adds the corners in the order top-right, bottom-right, bottom-left, top-left, a quarter turn
    // each. With x = y = 0, w = 100, h = 50 and rx = ry = 10, the first runs from (90, 0) to (100,
    // 10) around (90, 10). Each later arcTo's line to its own start draws one straight side.
    p.arcTo(x + w - rx, y + ry, rx, ry, -kPi / 2, kPi / 2, true);
    p.arcTo(x + w - rx, y + h - ry, rx, ry, 0, kPi / 2);
    p.arcTo(x + rx, y + h - ry, rx, ry, kPi / 2, kPi / 2);
    p.arcTo(x + rx, y + ry, rx, ry, kPi, kPi / 2);
    p.close();
    appendPath(p);
}

void Context::fillAll() {
    if (cr_ == nullptr)
        return;
    // Paints the whole clip region. The transform still matters because it places a pattern
    // source, and the solid color stays opaque because the paint applies the global alpha.
    applyTransform();
    applyBase();
    const Style& s = state_.fill;
    if (s.solid())
        setSolid(cr_, s.argb(), 1.0);
    else
        cairo_set_source(cr_, s.pattern());
    cairo_paint_with_alpha(cr_, state_.alpha);
}

void Context::clearAll() {
    if (cr_ == nullptr)
        return;
    // Clears inside the current clip, ignoring style and alpha.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
}

void Context::fillRect(double x, double y, double w, double h) {
    // Non-finite rectangles are dropped, and cutToRange keeps huge ones inside the renderer's
    // range.
    if (cr_ == nullptr || !finite(x, y, w, h))
        return;
    applyTransform();
    cairo_new_path(cr_);
    addRectangle(x, y, w, h);
    fillCurrentPath(state_.fill);
}

bool Context::reaches(double x0, double y0, double x1, double y1, bool stroked) const {
    // Shapes wholly outside the target are dropped here: handed to the renderer from millions of pixels away,
    // their fixed-point coordinates would wrap around into the image.
    const Matrix f = finalTransform();
    // Builds the device box of the four transformed corners.
    double lx = HUGE_VAL, ly = HUGE_VAL, hx = -HUGE_VAL, hy = -HUGE_VAL;
    for (double x : {x0, x1}) {
        for (double y : {y0, y1}) {
            const double dx = x * f.m00 + y * f.m10 + f.m20, dy = x * f.m01 + y * f.m11 + f.m21;
            lx = std::min(lx, dx), hx = std::max(hx, dx), ly = std::min(ly, dy), hy = std::max(hy, dy);
        }
    }
    // A non-finite device box counts as reaching, which leaves the decision to later checks.
    if (!finite(lx, ly, hx, hy))
        return true;
    double pad = 1; // antialiasing
    if (stroked) {
        const double norm = std::sqrt(f.m00 * f.m00 + f.m01 * f.m01 + f.m10 * f.m10 + f.m11 * f.m11);
        // A stroke widens the box by the capped stroke width, in device units, times the larger of
        // the miter limit and 1.5.
        pad += std::min(state_.strokeWidth, userLimit()) * norm * std::max(state_.miterLimit, 1.5);
    }
    // Tests against the whole target, not the clip.
    return hx + pad > 0 && lx - pad < target_.width() && hy + pad > 0 && ly - pad < target_.height();
}

bool Context::reaches(const Path& p, double ox, double oy, bool stroked) const {
    const auto& v = p.vertices();
    // An empty path counts as reaching; nothing is drawn for it anyway.
    if (v.empty())
        return true;
    double lx = v[0].x, ly = v[0].y, hx = lx, hy = ly;
    // The control points of a curve enclose it.
    for (const Path::Vertex& e : v) {
        lx = std::min(lx, e.x), hx = std::max(hx, e.x), ly = std::min(ly, e.y), hy = std::max(hy, e.y);
    }
    return reaches(lx + ox, ly + oy, hx + ox, hy + oy, stroked);
}

void Context::fillRoundRect(double x, double y, double w, double h, double rx, double ry) {
    // Only a finite rectangle is tested; a non-finite one reaches roundRectPath, which leaves the
    // path empty.
    if (cr_ == nullptr || (finite(x, y, w, h) && !reaches(x, y, x + w, y + h, false)))
        return;
    applyTransform();
    roundRectPath(x, y, w, h, rx, ry);
    fillCurrentPath(state_.fill);
}

void Context::fillCircle(double cx, double cy, double r) {
    // A non-positive or non-finite radius draws nothing, and userLimit caps the radius Cairo
    // receives.
    if (cr_ == nullptr || !finite(cx, cy, r, 0) || r <= 0 || !reaches(cx - r, cy - r, cx + r, cy + r, false))
        return;
    applyTransform();
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, std::min(r, userLimit()), 0, 2 * kPi);
    cairo_close_path(cr_);
    fillCurrentPath(state_.fill);
}

void Context::fillPath(double originX, double originY, const Path& p) {
    if (cr_ == nullptr || !finite(originX, originY, 0, 0) || !reaches(p, originX, originY, false))
        return;
    applyTransform();
    appendPath(p, originX, originY);
    fillCurrentPath(state_.fill);
}

void Context::strokeLine(double x0, double y0, double x1, double y1) {
    // Treats the line as its bounding box, padded for the stroke.
    if (cr_ == nullptr || !finite(x0, y0, x1, y1) || !reaches(x0, y0, x1, y1, true))
        return;
    applyTransform();
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    strokeCurrentPath();
}

void Context::strokeRoundRect(double x, double y, double w, double h, double rx, double ry) {
    if (cr_ == nullptr || (finite(x, y, w, h) && !reaches(x, y, x + w, y + h, true)))
        return;
    applyTransform();
    roundRectPath(x, y, w, h, rx, ry);
    strokeCurrentPath();
}

void Context::strokePath(double originX, double originY, const Path& p) {
    if (cr_ == nullptr || !finite(originX, originY, 0, 0) || !reaches(p, originX, originY, true))
        return;
    applyTransform();
    appendPath(p, originX, originY);
    strokeCurrentPath();
}

// ---- Mask fills ------------------------------------------------------------------------------------------

bool Context::directMask(const Image& mask, DirectMask& out) const {
    const Style& s = state_.fill;
    // A mask fill can blend straight into target memory only with an exact pixel clip, a solid
    // source-over fill, a PRGB32 target, an A8 mask and a transform that is a whole-pixel
    // translation under 2^30. On success out holds everything place needs; on failure out is
    // untouched.
    if (cr_ == nullptr || !state_.clipExact || !s.solid() || state_.op != CompOp::SrcOver ||
        target_.format() != Format::PRGB32 || mask.empty() || mask.format() != Format::A8)
        return false;
    Matrix f = finalTransform();
    if (f.m00 != 1 || f.m11 != 1 || f.m01 != 0 || f.m10 != 0 || std::floor(f.m20) != f.m20 ||
        std::floor(f.m21) != f.m21 || std::fabs(f.m20) > (1 << 30) || std::fabs(f.m21) > (1 << 30))
        return false;
    std::uint32_t argb = s.argb();
    // The color's alpha is scaled by the global alpha, and each channel goes through mulUn8 with
    // that alpha to form the packed value. For alpha 0x80 and global alpha 0.5, A = lround(128 *
    // 0.5) = 64.
    std::uint32_t A = std::uint32_t(std::lround(double(argb >> 24) * state_.alpha));
    std::uint32_t R = mulUn8((argb >> 16) & 0xff, A), G = mulUn8((argb >> 8) & 0xff, A),
                  B = mulUn8(argb & 0xff, A);
    out.solid = A << 24 | R << 16 | G << 8 | B;
    out.shiftX = (long long)f.m20;
    out.shiftY = (long long)f.m21;
    out.clip = state_.clipBox;
    cairo_surface_t* dst = target_.handle();
    // Both surfaces are flushed before their bytes are handed out. Whoever writes through out must
    // then mark the written rectangle dirty, as fillMask and MaskRun do.
    cairo_surface_flush(dst);
    cairo_surface_flush(mask.handle());
    out.target = cairo_image_surface_get_data(dst);
    out.targetStride = cairo_image_surface_get_stride(dst);
    out.mask = cairo_image_surface_get_data(mask.handle());
    out.maskStride = cairo_image_surface_get_stride(mask.handle());
    out.targetW = target_.width();
    out.maskW = mask.width();
    out.maskH = mask.height();
    return true;
}

bool Context::DirectMask::place(int x, int y, RectI area, MaskBlock& block, RectI& touched) const {
    // Keep the area inside the mask image (glyph cells always are).
    int ax = area.x, ay = area.y, ax1 = area.x + area.w, ay1 = area.y + area.h;
    if (ax < 0 || ay < 0 || ax1 > maskW || ay1 > maskH) {
        ax = std::max(ax, 0), ay = std::max(ay, 0);
        ax1 = std::min(ax1, maskW), ay1 = std::min(ay1, maskH);
    }
    if (ax1 <= ax || ay1 <= ay)
        return false;
    // Widening to long long keeps shifts up to 2^30 plus int positions from overflowing. For
    // example, x = 5, area {-2, 0, 4, 3} and shift 10 give ax = 0 and dx0 = 5 + 2 + 10 = 17.
    long long dx0 = x + (long long)(ax - area.x) + shiftX, dy0 = y + (long long)(ay - area.y) + shiftY;
    long long l = std::max<long long>(dx0, clip.x), t = std::max<long long>(dy0, clip.y);
    long long r = std::min<long long>(dx0 + (ax1 - ax), clip.x + clip.w),
              b = std::min<long long>(dy0 + (ay1 - ay), clip.y + clip.h);
    if (r <= l || b <= t || solid >> 24 == 0)
        return false;
    // The mask column moves by whatever the clip cut off on the left, so mask and target stay
    // aligned.
    const long long maskX = ax + (l - dx0);
    // The last two fields count the target pixels and mask bytes left from each start pointer to
    // the end of its row.
    block = {target + t * targetStride + l * 4,
             targetStride,
             mask + (ay + (t - dy0)) * maskStride + maskX,
             maskStride,
             int(r - l),
             int(b - t),
             int(targetW - l),
             int(maskStride - maskX)};
    touched = {int(l), int(t), int(r - l), int(b - t)};
    return true;
}

void Context::fillMask(int x, int y, const Image& mask, const RectI& area) {
    if (cr_ == nullptr || mask.empty() || mask.format() != Format::A8)
        return;
    // Keep the area inside the mask image.
    int ax = std::max(area.x, 0), ay = std::max(area.y, 0);
    int ax1 = std::min(area.x + area.w, mask.width()), ay1 = std::min(area.y + area.h, mask.height());
    if (ax1 <= ax || ay1 <= ay)
        return;
    DirectMask direct;
    // The blend writes target memory itself, so only the touched rectangle is marked dirty for
    // Cairo. When place rejects the area nothing is drawn, and the fallback is not tried.
    if (directMask(mask, direct)) {
        MaskBlock block;
        RectI touched;
        if (direct.place(x, y, area, block, touched)) {
            blendMaskBlocks(&block, 1, direct.solid);
            cairo_surface_mark_dirty_rectangle(target_.handle(), touched.x, touched.y, touched.w, touched.h);
        }
        return;
    }
    // The destination moves by the part of the area clamped off, so the mask pixels land where
    // they would have.
    x += ax - area.x;
    y += ay - area.y;
    // A sub-surface view makes Cairo read only the area's mask pixels.
    cairo_surface_t* sub = cairo_surface_create_for_rectangle(mask.handle(), ax, ay, ax1 - ax, ay1 - ay);
    if (cairo_surface_status(sub) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(sub);
        return;
    }
    applyTransform();
    applyBase();
    const Style& s = state_.fill;
    // A solid fill uses the mask directly, with alpha folded into the color. A pattern is masked
    // into a group, then painted faded and clipped to the mask rectangle, so copy mode replaces
    // nothing beyond it.
    if (s.solid()) {
        setSolid(cr_, s.argb(), state_.alpha);
        cairo_mask_surface(cr_, sub, x, y);
    } else {
        cairo_save(cr_);
        cairo_push_group(cr_);
        cairo_set_source(cr_, s.pattern());
        cairo_mask_surface(cr_, sub, x, y);
        cairo_pop_group_to_source(cr_);
        cairo_rectangle(cr_, x, y, ax1 - ax, ay1 - ay);
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, state_.alpha);
        cairo_restore(cr_);
    }
    cairo_surface_destroy(sub);
}

// ---- MaskRun ---------------------------------------------------------------------------------------------

MaskRun::MaskRun(Context& ctx, const Image& mask) : ctx_(ctx), mask_(mask) {
    // The direct decision and its state are taken once for the whole run. On the direct path,
    // later changes to the context's fill, transform or clip do not reach queued glyphs.
    direct_ = ctx.directMask(mask, state_);
    // The reach bounds are the clip box moved back by the shift, into the coordinates that queued
    // positions use. They come from a filled state only when direct_ is true.
    reachLeft_ = state_.clip.x - state_.shiftX;
    reachTop_ = state_.clip.y - state_.shiftY;
    reachRight_ = reachLeft_ + state_.clip.w;
    reachBottom_ = reachTop_ + state_.clip.h;
}

MaskRun::~MaskRun() {
    // Pending entries are blended first. Cairo learns of the run's direct writes only here, when
    // their union is marked dirty once.
    flush();
    if (dirty_.w > 0)
        cairo_surface_mark_dirty_rectangle(ctx_.target_.handle(), dirty_.x, dirty_.y, dirty_.w, dirty_.h);
}

void MaskRun::flush() {
    const int count = pending_;
    // Resetting pending_ first leaves the queue empty after a flush on either path.
    pending_ = 0;
    if (!direct_) {
        // Without the direct path, each entry goes through fillMask, which marks its own dirty
        // area, so dirty_ stays unused.
        for (int i = 0; i < count; ++i)
            ctx_.fillMask(queue_[i].x, queue_[i].y, mask_,
                          {queue_[i].areaX, queue_[i].areaY, queue_[i].areaW, queue_[i].areaH});
        return;
    }
    std::array<MaskBlock, kBatch> blocks;
    int placed = 0;
    // The touched pixels' bounds, grown without branches and merged into dirty_ once.
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (int i = 0; i < count; ++i) {
        const Queued& q = queue_[i];
        RectI touched;
        // A rejected entry leaves its slot to the next one, so placed blocks stay packed at the
        // front of blocks.
        if (!state_.place(q.x, q.y, {q.areaX, q.areaY, q.areaW, q.areaH}, blocks[placed], touched))
            continue;
        ++placed;
        l = std::min(l, touched.x);
        t = std::min(t, touched.y);
        r = std::max(r, touched.x + touched.w);
        b = std::max(b, touched.y + touched.h);
    }
    // dirty_ grows only when something was placed; otherwise the sentinel bounds are discarded.
    if (placed > 0) {
        if (dirty_.w > 0) {
            l = std::min(l, dirty_.x);
            t = std::min(t, dirty_.y);
            r = std::max(r, dirty_.x + dirty_.w);
            b = std::max(b, dirty_.y + dirty_.h);
        }
        dirty_ = {l, t, r - l, b - t};
    }
    // Called even when placed is zero.
    blendMaskBlocks(blocks.data(), placed, state_.solid);
}

// ---- Blits -----------------------------------------------------------------------------------------------

void Context::blitImage(double x, double y, const Image& src) {
    // Dropped when the image's rectangle lies wholly off the target.
    if (cr_ == nullptr || src.empty() || !finite(x, y, 0, 0) ||
        !reaches(x, y, x + src.width(), y + src.height(), false))
        return;
    applyTransform();
    applyBase();
    // The image's origin sits at (x, y) in user space, so the current transform also scales or
    // rotates the image.
    cairo_set_source_surface(cr_, src.handle(), x, y);
    cairo_new_path(cr_);
    // A rectangle fill, never a paint: in copy mode a paint would clear everything outside the image.
    cairo_rectangle(cr_, x, y, src.width(), src.height());
    fillFaded(cr_, state_.alpha);
}

} // namespace kel::raster
