// Wizard texts drawn at the small sizes where glyphs are width-snapped: the ink must end where the measured
// width says, and snapping must not push letters into each other. The ideal layout comes from FreeType's own
// advances and glyph boxes, read through a face of the test's own.
#include "app/SpendeTexts.h"
#include "base/Language.h"
#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/HouseFontData.h"
#include "tests/support/PixelFrame.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kSizes[] = {10, 11, 12, 13, 14};
// Up to this pixel size, punctuation and spaces get extra room.
constexpr float kSpacedMaxPx = 14;
// The first baseline, and the image height per unit of scale (room for the descenders of 14 px text).
constexpr float kBaseline = 16;
constexpr float kHeightUnits = 24;

// Where a line starts: its pen start in logical units and the canvas scale.
struct Start {
    float x, scale;
};
void PrintTo(const Start& start, std::ostream* out) {
    *out << "pen x " << start.x << ", scale " << start.scale;
}

// The wizard text of a language (by code) whose English key begins with keyStart.
std::string wizardText(const char* code, const std::string& keyStart) {
    const int language = kel::language::indexOfCode(kel::Text(code));
    for (int row = 0; row < kelspendetexte::kKeyCount; ++row) {
        const std::string key = kelspendetexte::keys[row];
        if (key.compare(0, keyStart.size(), keyStart) == 0)
            return language == kel::language::kEnglish ? key : kelspendetexte::texts[language][row];
    }
    ADD_FAILURE() << "no key begins with " << keyStart;
    return {};
}

// A face of the test's own, independent of the Font under test.
class Oracle {
public:
    Oracle(const unsigned char* data, std::size_t length) {
        EXPECT_EQ(FT_Init_FreeType(&lib_), 0);
        EXPECT_EQ(FT_New_Memory_Face(lib_, data, FT_Long(length), 0, &face_), 0);
    }
    ~Oracle() {
        FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    Oracle(const Oracle&) = delete;
    Oracle& operator=(const Oracle&) = delete;

    long advance(std::int32_t c) { return load(c) ? face_->glyph->metrics.horiAdvance : 0; }
    // The outline's horizontal extent in font units; false for a glyph without ink.
    bool inkRange(std::int32_t c, long& xMin, long& xMax) {
        if (!load(c) || face_->glyph->outline.n_points == 0)
            return false;
        FT_BBox box;
        FT_Outline_Get_CBox(&face_->glyph->outline, &box);
        xMin = box.xMin;
        xMax = box.xMax;
        return xMax > xMin;
    }
    long unitsSpan() const { return face_->ascender - face_->descender; }

private:
    bool load(std::int32_t c) {
        return FT_Load_Glyph(face_, FT_Get_Char_Index(face_, FT_ULong(c)), FT_LOAD_NO_SCALE) == 0;
    }
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

struct InkBox {
    float left, right;
};

// The unsnapped layout: each inked glyph's ideal ink extent in device pixels from the pen start penX0, by the
// face's advances and the extra room sizes up to 14 px give punctuation and spaces (half of it before the
// glyph). `end` is the pen's end.
std::vector<InkBox> idealLayout(Oracle& oracle, const std::string& text, float px, float penX0, float& end) {
    const float us = px / float(oracle.unitsSpan());
    std::vector<InkBox> boxes;
    float pen = penX0;
    for (std::int32_t c : kel::codepointsFrom(text)) {
        float adv = float(oracle.advance(c)) * us, gap = 0;
        if (px > kSpacedMaxPx)
            gap = 0;
        else if (c == ',' || c == '.' || c == ':' || c == ';')
            gap = std::max(0.0f, 2.4f - adv);
        else if (c == '-')
            gap = std::max(0.0f, 3.6f - adv);
        else if (c == ' ')
            gap = 0.8f;
        long xMin, xMax;
        if (oracle.inkRange(c, xMin, xMax))
            boxes.push_back({pen + gap * 0.5f + float(xMin) * us, pen + gap * 0.5f + float(xMax) * us});
        pen += adv + gap;
    }
    end = pen;
    return boxes;
}

// The text drawn at a quarter of full opacity. A glyph alone leaves at most a quarter; two glyphs whose
// coverages in one pixel add up to more than 1.5 (which glyphs that do not overlap cannot reach) leave more
// than kOverlapAlpha.
constexpr std::uint32_t kQuarterWhite = 0x40ffffffu;
constexpr std::uint32_t kOverlapAlpha = 90;
// Coverage below a sixteenth (a faint rounding remnant at a glyph's edge) is not counted as ink.
constexpr std::uint32_t kInkAlpha = 4;

struct Drawn {
    int inkEnd = 0;                  // one past the last column with visible ink
    std::vector<int> overlapColumns; // columns where two glyphs' ink lies on top of each other
};

Drawn drawAndRead(kel::Font& font, const std::string& text, float size, Start start, int width) {
    const int height = int(std::ceil(kHeightUnits * start.scale));
    kel::test::PixelFrame frame(width, height, start.scale);
    font.drawText(frame.canvas, text, start.x, kBaseline, size, kQuarterWhite);
    Drawn d;
    for (int x = 0; x < width; ++x) {
        std::uint32_t most = 0;
        for (int y = 0; y < height; ++y)
            most = std::max(most, std::uint32_t(frame.alphaAt(x, y)));
        if (most > kInkAlpha)
            d.inkEnd = x + 1;
        if (most > kOverlapAlpha)
            d.overlapColumns.push_back(x);
    }
    return d;
}

// Whether two ideal ink boxes, both reaching within one pixel of the column, overlap each other.
bool overlapsIdeally(const std::vector<InkBox>& boxes, int column) {
    std::vector<InkBox> near;
    for (const InkBox& b : boxes)
        if (b.left < float(column) + 2 && b.right > float(column) - 1)
            near.push_back(b);
    for (std::size_t i = 0; i < near.size(); ++i)
        for (std::size_t j = i + 1; j < near.size(); ++j)
            if (near[i].left < near[j].right && near[j].left < near[i].right)
                return true;
    return false;
}

struct Face {
    const char* name;
    kel::Font* font;
    Oracle oracle;
};

// Both house faces, each with an oracle face of the test's own.
class SpendeTextsInk : public ::testing::Test {
protected:
    void SetUp() override { kel::setFontHinting(true); }

    // Draws the text in both faces at every small size from the start, snapped and unsnapped: the snapped
    // ink ends within a pixel of the unsnapped ink and at most a pixel past the measured end unless the
    // unsnapped ink does too, and no glyphs overlap that do not overlap ideally.
    void checkEveryFaceAndSize(const std::string& text, Start start) {
        for (Face& face : faces)
            for (float size : kSizes)
                check(face, text, size, start);
    }

private:
    void check(Face& face, const std::string& text, float size, Start start) {
        SCOPED_TRACE(testing::Message() << face.name << " " << size << " at pen x " << start.x << ", scale "
                                        << start.scale << ": " << text);
        const float px = float(std::lroundf(size * start.scale));
        const float penX0 = start.x * start.scale;
        float penEnd = 0;
        std::vector<InkBox> ideal = idealLayout(face.oracle, text, px, penX0, penEnd);
        const float measuredEnd = penX0 + face.font->width(text, size, start.scale) * start.scale;
        // The ideal layout is the one the width measures.
        ASSERT_NEAR(penEnd, measuredEnd, 0.01f);

        const int width = int(measuredEnd) + 24;
        kel::setFontHinting(false);
        const int unsnappedEnd = drawAndRead(*face.font, text, size, start, width).inkEnd;
        kel::setFontHinting(true);
        Drawn drawn = drawAndRead(*face.font, text, size, start, width);
        EXPECT_NEAR(drawn.inkEnd, unsnappedEnd, 1);
        EXPECT_LE(drawn.inkEnd, std::max(int(std::ceil(measuredEnd)), unsnappedEnd) + 1);
        for (int column : drawn.overlapColumns)
            EXPECT_TRUE(overlapsIdeally(ideal, column)) << "glyphs overlap at column " << column;
    }

    Face faces[2] = {
        {"regular", kel::houseFont::regular(), {kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length}},
        {"bold", kel::houseFont::bold(), {kvGuiHouseFontBoldData, kvGuiHouseFontBoldData_length}},
    };
};

// Every wizard text of one language, from a pen start between pixels.
class SpendeTextsInkByLanguage : public SpendeTextsInk, public ::testing::WithParamInterface<int> {};

TEST_P(SpendeTextsInkByLanguage, SmallTextEndsWhereItsWidthSaysWithoutNewOverlaps) {
    const int language = GetParam();
    for (int row = 0; row < kelspendetexte::kKeyCount; ++row)
        checkEveryFaceAndSize(language == kel::language::kEnglish ? kelspendetexte::keys[row]
                                                                  : kelspendetexte::texts[language][row],
                              {3.3f, 1});
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, SpendeTextsInkByLanguage,
                         ::testing::Range(0, int(kel::language::codes.size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kel::language::codes[std::size_t(info.param)]);
                         });

// Runs of one wide letter, where every snapped width rounds the same way, lines that once went wrong and
// one text per script, from pen starts around a pixel and at a second scale.
class SpendeTextsInkByStart : public SpendeTextsInk, public ::testing::WithParamInterface<Start> {};

TEST_P(SpendeTextsInkByStart, SmallTextEndsWhereItsWidthSaysWithoutNewOverlaps) {
    const std::string texts[] = {
        "yyyyyyyyyyyy",
        "ffffffffffff",
        "wwwwwwwwwwww",
        "\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416",
        "\u0391\u0391\u0391\u0391\u0391\u0391\u0391\u0391\u0391\u0391",
        "Move each knob, fader and pad once.",
        "W\u00e4hlen Sie Ihr Ger\u00e4t.",
        wizardText("mt", "Content:"),
        wizardText("el", "Connect your controller."),
        wizardText("bg", "Connect your controller."),
    };
    for (const std::string& text : texts)
        checkEveryFaceAndSize(text, GetParam());
}

INSTANTIATE_TEST_SUITE_P(PenStarts, SpendeTextsInkByStart,
                         ::testing::Values(Start{0, 1}, Start{0.25f, 1}, Start{0.5f, 1}, Start{0.75f, 1},
                                           Start{10.6f, 1}, Start{0, 1.25f}, Start{0.25f, 1.25f},
                                           Start{0.5f, 1.25f}, Start{0.75f, 1.25f}, Start{10.6f, 1.25f}),
                         [](const ::testing::TestParamInfo<Start>& info) {
                             return "x" + std::to_string(int(std::lround(info.param.x * 100))) + "_scale" +
                                    std::to_string(int(std::lround(info.param.scale * 100)));
                         });

} // namespace
