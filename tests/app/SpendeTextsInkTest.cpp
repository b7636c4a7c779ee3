// Every wizard text in four scripts drawn at the small sizes where glyphs are width-snapped: the ink must end
// where the measured width says, and snapping must not push letters into each other. The ideal layout comes
// from FreeType's own advances and glyph boxes, read through a face of the test's own.
#include "app/SpendeTexts.h"
#include "base/Language.h"
#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/HouseFontData.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Language indices of the codes bg, de, el and en: Cyrillic, Latin with diacritics, Greek and plain Latin.
constexpr int kLanguages[] = {0, 3, 4, kel::language::kEnglish};
constexpr float kSizes[] = {10, 11, 12, 13, 14};
constexpr float kX = 3.3f, kBaseline = 20;
constexpr int kHeight = 28;

// Every wizard text in those languages, and two lines that once drifted far from their width.
std::vector<std::string> textsUnderTest() {
    std::vector<std::string> out{"Move each knob, fader and pad once.", "Wählen Sie Ihr Gerät."};
    for (int language : kLanguages)
        for (int row = 0; row < kelspendetexte::kKeyCount; ++row)
            out.push_back(language == kel::language::kEnglish ? kelspendetexte::keys[row]
                                                              : kelspendetexte::texts[language][row]);
    return out;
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

// The unsnapped layout: each inked glyph's ideal ink extent in pixels, by the face's advances and the extra
// room small sizes give punctuation and spaces (half of it before the glyph). `end` is the pen's end.
std::vector<InkBox> idealLayout(Oracle& oracle, const std::string& text, float px, float& end) {
    const float us = px / float(oracle.unitsSpan());
    std::vector<InkBox> boxes;
    float pen = kX;
    for (std::int32_t c : kel::codepointsFrom(text)) {
        float adv = float(oracle.advance(c)) * us, gap = 0;
        if (c == ',' || c == '.' || c == ':' || c == ';')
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

Drawn drawAndRead(kel::Font& font, const std::string& text, float size, int width) {
    kel::raster::Image image;
    EXPECT_TRUE(image.create(width, kHeight, kel::raster::Format::PRGB32));
    {
        kel::raster::Context ctx(image);
        kel::Canvas canvas(&ctx, 1.0f);
        font.drawText(canvas, text, kX, kBaseline, size, kQuarterWhite);
    }
    Drawn d;
    auto pixels = image.pixels();
    for (int x = 0; x < width; ++x) {
        std::uint32_t most = 0;
        for (int y = 0; y < kHeight; ++y)
            most = std::max(most,
                            reinterpret_cast<const std::uint32_t*>(pixels.data + y * pixels.stride)[x] >> 24);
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
    const unsigned char* data;
    std::size_t length;
};

class SpendeTextsInk : public ::testing::Test {
protected:
    void SetUp() override { kel::setFontHinting(true); }
    const Face faces[2] = {
        {"regular", kel::houseFont::regular(), kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length},
        {"bold", kel::houseFont::bold(), kvGuiHouseFontBoldData, kvGuiHouseFontBoldData_length},
    };
};

TEST_F(SpendeTextsInk, SmallTextEndsWhereItsWidthSaysWithoutNewOverlaps) {
    int checked = 0;
    for (const Face& face : faces) {
        Oracle oracle(face.data, face.length);
        for (float size : kSizes) {
            for (const std::string& text : textsUnderTest()) {
                SCOPED_TRACE(testing::Message() << face.name << " " << size << " px: " << text);
                float penEnd = 0;
                std::vector<InkBox> ideal = idealLayout(oracle, text, size, penEnd);
                const float measuredEnd = kX + face.font->width(text, size, 1);
                // The ideal layout is the one the width measures.
                ASSERT_NEAR(penEnd, measuredEnd, 0.01f);

                const int width = int(measuredEnd) + 24;
                kel::setFontHinting(false);
                const int unsnappedEnd = drawAndRead(*face.font, text, size, width).inkEnd;
                kel::setFontHinting(true);
                Drawn drawn = drawAndRead(*face.font, text, size, width);
                // Within a pixel of where the unsnapped ink ends, and never more than a pixel past the
                // measured end unless the unsnapped ink itself reaches beyond it.
                EXPECT_NEAR(drawn.inkEnd, unsnappedEnd, 1);
                EXPECT_LE(drawn.inkEnd, std::max(int(std::ceil(measuredEnd)), unsnappedEnd) + 1);
                for (int column : drawn.overlapColumns)
                    EXPECT_TRUE(overlapsIdeally(ideal, column)) << "glyphs overlap at column " << column;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 2 * 5 * (2 + 4 * kelspendetexte::kKeyCount));
}

} // namespace
