#pragma once
// kel::Font: one scalable TrueType face opened with FreeType, its glyph atlases (8-bit coverage packed into
// 1024 × 1024 images) and the text drawing and measuring on top of them. Painting thread only.
// Sizes are pixel sizes from the face's ascender to its descender, not em sizes.

#include "draw/Raster.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kel {

class Canvas;

namespace detail {
// A lookup table by code point in pages of 256, made on first use: text asks for the same few hundred code
// points again and again, and a page is one index away where a hash map costs a hash and a probe.
template <typename T, std::size_t PerCodepoint, T Empty> class CodepointTable {
public:
    // The slot of a code point's entry (PerCodepoint of them), or null outside the table's range.
    T* find(std::int32_t c) const {
        std::size_t page = std::size_t(std::uint32_t(c)) >> 8;
        if (page >= pages_.size() || !pages_[page])
            return nullptr;
        return &(*pages_[page])[(std::size_t(c) & 255) * PerCodepoint];
    }
    T* make(std::int32_t c) {
        if (c < 0 || c > kLast)
            return nullptr;
        std::size_t page = std::size_t(c) >> 8;
        if (page >= pages_.size())
            pages_.resize(page + 1);
        if (!pages_[page]) {
            pages_[page] = std::make_unique<Page>();
            pages_[page]->fill(Empty);
        }
        return find(c);
    }

private:
    static constexpr std::int32_t kLast = 0x10FFFF;
    using Page = std::array<T, 256 * PerCodepoint>;
    std::vector<std::unique_ptr<Page>> pages_;
};
} // namespace detail

class Font {
public:
    // FreeType state, raw glyph tables and the atlases of one Font.
    struct AtlasWorld {
        struct Glyph {
            std::int32_t x = 0, y = 0, w = 0, h = 0;
            float left = 0;
            float top = 0;
            bool ready = false;
            bool snapped = false;
            std::int32_t snapLeft = 0;
            // The unsnapped ink's left edge from the pen and its width, in pixels, for every glyph whose box
            // the raw tables hold (both 0 otherwise); snappedWidth is the drawn ink's width.
            float idealLeft = 0;
            float idealWidth = 0;
            float snappedWidth = 0;
        };
        // The phase of getGlyph that gives phase 0 as it is, never width-snapped (phase 0 is snapped where
        // the atlas snaps): for a letter that has no room for its snapped form.
        static constexpr std::int32_t kUnsnappedPhase = 4;

        struct Atlas {
            raster::Image image;
            std::unordered_map<std::int64_t, Glyph> glyphs;
            std::int32_t cursorX = 0, shelfY = 0, shelfHeight = 0;
            float ascentPx = 0, descentPx = 0;
            std::int32_t px = 0;
            float unitScale = 0;
            bool hinted = false;
            // The entries of `glyphs` by code point and phase (kUnsnappedPhase included), for the look-up of
            // every drawn glyph.
            detail::CodepointTable<Glyph*, kUnsnappedPhase + 1, nullptr> quick;
        };

        static constexpr int kAtlasSize = 1024;
        // Pixel sizes stay below this so they never reach the hinted bit of an atlas key.
        static constexpr std::int32_t kMaxPx = (1 << 20) - 1;

        std::unordered_map<std::int32_t, Atlas> atlases;
        FT_LibraryRec_* library = nullptr;
        FT_FaceRec_* face = nullptr;
        std::size_t dataSize = 0;
        const std::uint8_t* dataBytes = nullptr;
        bool opened = false;
        std::int32_t ascender = 0, descender = 0;
        std::vector<std::uint8_t> loca, glyf;
        bool longLoca = false;
        std::int32_t currentPx = -1;
        // Advances in font units by code point, as layout asks FreeType for them.
        static constexpr std::int32_t kNoAdvance = INT32_MIN;
        mutable detail::CodepointTable<std::int32_t, 1, kNoAdvance> advances;

        // One glyph fill of a laid-out string: where the atlas area's top-left pixel lands, in device pixels.
        struct Placed {
            std::int32_t x, y;
            raster::RectI area;
        };
        // A string laid out from one pen start in one atlas: its glyph fills in drawing order and its widest
        // line's advance in device pixels.
        struct TextLayout {
            const Atlas* atlas = nullptr;
            float penX0 = 0, baseY = 0;
            std::string text;
            std::vector<Placed> fills;
            float advance = 0;
        };
        // Strings drawn lately, by a hash of what places them. Labels are drawn again at the same place in
        // every damaged piece of a frame and in every frame; a layout depends on nothing else, so it is kept
        // instead of being made again glyph by glyph.
        static constexpr std::size_t kLayouts = 64;
        static constexpr std::size_t kLayoutMaxBytes = 1024;
        std::array<TextLayout, kLayouts> layouts;

        AtlasWorld() = default;
        AtlasWorld(const AtlasWorld&) = delete;
        AtlasWorld& operator=(const AtlasWorld&) = delete;
        ~AtlasWorld();

        void loadGlyfTables();
        static std::int32_t atlasKey(std::int32_t px, bool hinted) {
            return std::max(1, px) | (hinted ? 1 : 0) << 20;
        }
        // The atlas for a pixel size (clamped to 1..kMaxPx), made empty on first use.
        Atlas& atlasFor(std::int32_t px, bool hinted);
    };

    explicit Font(const std::string& path);
    // Opens the bytes in place; they must outlive the Font.
    Font(const std::uint8_t* data, std::size_t length);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Draws UTF-8 text with its first baseline at y and its pen starting at x (local units of the canvas),
    // one line per '\n'. Returns the widest line's advance in logical units.
    float drawText(Canvas& canvas, const std::string& utf8, float x, float y, float size, std::uint32_t argb);
    float drawTextCentered(Canvas& canvas, const std::string& utf8, float x, float y, float size,
                           std::uint32_t argb);
    float drawTextRight(Canvas& canvas, const std::string& utf8, float x, float y, float size,
                        std::uint32_t argb);
    // The widest line's advance in logical units when drawn at `scale` device pixels per unit; exactly what
    // drawText returns for the same text, size and scale.
    float width(const std::string& utf8, float size, float scale) const;

    void initFrom(const std::uint8_t* data, std::size_t length, bool copy);

    std::vector<std::uint8_t> bytes;
    const std::uint8_t* data = nullptr;
    bool valid = false;
    std::unique_ptr<AtlasWorld> world;
};

using Glyph = Font::AtlasWorld::Glyph;

// The cached glyph of a code point at a quarter-pixel phase (0..3, or kUnsnappedPhase), rendered and packed
// on a miss. Entries are never removed, so the reference stays valid for the Font's life.
Font::AtlasWorld::Glyph& getGlyph(Font::AtlasWorld& world, Font::AtlasWorld::Atlas& atlas,
                                  std::int32_t codepoint, std::int32_t phase);
// Renders one glyph to tightly packed 8-bit coverage; false when it cannot be loaded or rendered, or its
// outline is larger than an atlas.
bool rasterGlyph(Font::AtlasWorld& world, const Font::AtlasWorld::Atlas& atlas, std::uint32_t glyphIndex,
                 float dx, float dy, bool hinted, std::vector<std::uint8_t>& out, std::int32_t& left,
                 std::int32_t& top, std::int32_t& width, std::int32_t& rows,
                 Font::AtlasWorld::Glyph* snapInfo);

// Process-wide hinting switch for small text: KEL_FONT_HINT (unset: on, else atoi != 0) unless set first.
void setFontHinting(bool on);
bool fontHinting();

namespace houseFont {
// The two built-in faces, made on first use and alive until exit. Never null.
Font* regular();
Font* bold();
} // namespace houseFont

// Lenient UTF-8 decoding: never rejects, never reads past the end.
std::vector<std::int32_t> codepointsFrom(const std::string& utf8);

// What the text probe sees of every drawn string.
struct TextProbe {
    std::string text;
    std::uint32_t argb = 0;
    float alpha = 1.0f;
    float size = 0;
    bool logoText = false;
    float x = 0, y = 0, w = 0, h = 0;
    float layerX = 0, layerY = 0;
};

// Every font size given to drawText and width is multiplied by this.
inline float typeScale = 1.0f;
// Called for every drawn string when set.
inline std::function<void(const TextProbe&)> textProbe;
inline bool logoTextActive = false;
// Set while scrolling text draws: the probe then clips its bounds to the clip box.
inline bool marqueeTextActive = false;

namespace detail {
// The hinting switch as the environment gives it.
bool hintingFlag();
// Face queries for text layout, in font units; failures give 0 (advance) or no kerning.
std::int32_t glyphAdvance(const Font::AtlasWorld& world, std::int32_t codepoint);
bool hasKerning(const Font::AtlasWorld& world);
bool kerning(const Font::AtlasWorld& world, std::int32_t previous, std::int32_t codepoint, std::int32_t& x);
} // namespace detail

} // namespace kel
