// Text drawing through the glyph atlas against Cairo drawing the same line with its own FreeType backend
// (same face bytes, same device pixel size, same antialiasing), plus the cost of a cold atlas. The cases are
// those the wizard paints: logical 12 and 16 px at scale 1, 12 px at scales 1.25 and 2, and the line painted
// in the clipped pieces of a damaged frame. Those draw the same line at the same place again and again, as
// the wizard repaints its labels, so they find the layout kept from the last call; the moving cases start
// the pen somewhere new every time and show the cost of laying the line out as well. Each case runs several
// times; the summary compares the best rates, so a busy machine disturbs the ratio less.
//
// Cairo and FreeType are included here only as the reference; the program reaches them through draw/.

#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/HouseFontData.h"
#include "tests/support/PixelFrame.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>

namespace {

// 60 characters: Latin with diacritics, as the wizard's texts are.
const std::string kLine = "Bewegen Sie jeden Regler, Fader und Pad einmal: Übergröße ok";
constexpr int kGlyphs = 60;
constexpr int kWidth = 640, kHeight = 40;

// A frame that holds the line at `scale`.
kel::test::PixelFrame lineFrame(float scale = 1) {
    return kel::test::PixelFrame(int(kWidth * scale), int(kHeight * scale), scale);
}

// Vertical pieces of a damaged frame, in device pixels, that the line crosses.
constexpr int kPieceCuts[] = {0, 90, 250, 251, 400, kWidth};
constexpr int kPieces = int(std::size(kPieceCuts)) - 1;

void atlasWarm(benchmark::State& state) {
    float px = float(state.range(0));
    kel::test::PixelFrame t = lineFrame();
    kel::Font* font = kel::houseFont::regular();
    font->drawText(t.canvas, kLine, 4, 28, px, 0xffe8e6df);
    for (auto _ : state)
        benchmark::DoNotOptimize(font->drawText(t.canvas, kLine, 4, 28, px, 0xffe8e6df));
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// The line at range(0) px from a new pen start every time, a thousandth of a pixel further, so no kept
// layout is ever found.
void atlasMoving(benchmark::State& state) {
    float px = float(state.range(0));
    kel::test::PixelFrame t = lineFrame();
    kel::Font* font = kel::houseFont::regular();
    constexpr int kStarts = 1000;
    auto startX = [](int i) { return 4 + float(i) * 0.001f; };
    for (int i = 0; i < kStarts; ++i)
        font->drawText(t.canvas, kLine, startX(i), 28, px, 0xffe8e6df);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->drawText(t.canvas, kLine, startX(i), 28, px, 0xffe8e6df));
        i = (i + 1) % kStarts;
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// 12 logical px at scale range(0) / 100: 15 and 24 device px at 1.25 and 2.
void atlasScaled(benchmark::State& state) {
    float scale = float(state.range(0)) / 100;
    kel::test::PixelFrame t = lineFrame(scale);
    kel::Font* font = kel::houseFont::regular();
    font->drawText(t.canvas, kLine, 4, 28, 12, 0xffe8e6df);
    for (auto _ : state)
        benchmark::DoNotOptimize(font->drawText(t.canvas, kLine, 4, 28, 12, 0xffe8e6df));
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// The 12 px line painted piece by piece, each piece clipped to whole device pixels as a damaged frame is.
void atlasPieces(benchmark::State& state) {
    kel::test::PixelFrame t = lineFrame();
    kel::Font* font = kel::houseFont::regular();
    auto paint = [&] {
        for (int i = 0; i < kPieces; ++i) {
            t.ctx.save();
            t.ctx.clipToRect(kPieceCuts[i], 0, kPieceCuts[i + 1] - kPieceCuts[i], kHeight);
            benchmark::DoNotOptimize(font->drawText(t.canvas, kLine, 4, 28, 12, 0xffe8e6df));
            t.ctx.restore();
        }
    };
    paint();
    for (auto _ : state)
        paint();
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

void atlasCold(benchmark::State& state) {
    float px = float(state.range(0));
    kel::test::PixelFrame t = lineFrame();
    for (auto _ : state) {
        state.PauseTiming();
        auto font = std::make_unique<kel::Font>(kvGuiHouseFontRegularData, kvGuiHouseFontRegularData_length);
        state.ResumeTiming();
        benchmark::DoNotOptimize(font->drawText(t.canvas, kLine, 4, 28, px, 0xffe8e6df));
        state.PauseTiming();
        font.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// Cairo showing the line at range(0) device pixels, whole or (range(1) = 1) in the pieces of a damaged frame.
void cairoFreeType(benchmark::State& state) {
    float px = float(state.range(0));
    const bool pieces = state.range(1) != 0;
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) != 0 ||
        FT_New_Memory_Face(lib, kvGuiHouseFontRegularData, FT_Long(kvGuiHouseFontRegularData_length), 0,
                           &face) != 0) {
        state.SkipWithError("FreeType cannot open the house font");
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2 * kWidth, 2 * kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_font_face_t* cface = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_set_font_face(cr, cface);
    // Our pixel size spans ascender to descender; Cairo's size is the em.
    cairo_set_font_size(cr, double(px) * face->units_per_EM / double(face->ascender - face->descender));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, px < 16 ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_set_source_rgba(cr, 0xe8 / 255.0, 0xe6 / 255.0, 0xdf / 255.0, 1);
    auto paint = [&] {
        if (!pieces) {
            cairo_move_to(cr, 4, 28);
            cairo_show_text(cr, kLine.c_str());
            return;
        }
        for (int i = 0; i < kPieces; ++i) {
            cairo_save(cr);
            cairo_rectangle(cr, kPieceCuts[i], 0, kPieceCuts[i + 1] - kPieceCuts[i], kHeight);
            cairo_clip(cr);
            cairo_move_to(cr, 4, 28);
            cairo_show_text(cr, kLine.c_str());
            cairo_restore(cr);
        }
    };
    paint();
    for (auto _ : state)
        paint();
    cairo_surface_flush(surface);
    state.SetItemsProcessed(state.iterations() * kGlyphs);
    cairo_font_options_destroy(options);
    cairo_destroy(cr);
    cairo_font_face_destroy(cface);
    cairo_surface_destroy(surface);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

// Prints, after the usual table, each case's best rate (from its shortest processor time) beside Cairo's
// best for the same device size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Every case paints one line of kGlyphs glyphs an iteration; times are in nanoseconds.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min" && r.GetAdjustedCPUTime() > 0)
                rates_[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
                    kGlyphs * 1e9 / r.GetAdjustedCPUTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        struct Line {
            const char* what;
            const char* ours;
            const char* cairo;
            const char* cold;
        } lines[] = {{"12 px, scale 1", "atlasWarm/12", "cairoFreeType/12/0", "atlasCold/12"},
                     {"16 px, scale 1", "atlasWarm/16", "cairoFreeType/16/0", "atlasCold/16"},
                     {"12 px, moving", "atlasMoving/12", "cairoFreeType/12/0", nullptr},
                     {"16 px, moving", "atlasMoving/16", "cairoFreeType/16/0", nullptr},
                     {"12 px, scale 1.25", "atlasScaled/125", "cairoFreeType/15/0", nullptr},
                     {"12 px, scale 2", "atlasScaled/200", "cairoFreeType/24/0", nullptr},
                     {"12 px, damage pieces", "atlasPieces", "cairoFreeType/12/1", nullptr}};
        for (const Line& l : lines) {
            double ours = rates_[l.ours], ref = rates_[l.cairo];
            if (!(ours > 0 && ref > 0))
                continue;
            std::printf("%-22s atlas %.3g glyphs/s, Cairo %.3g glyphs/s, ratio %.2f", l.what, ours, ref,
                        ours / ref);
            double cold = l.cold != nullptr ? rates_[l.cold] : 0;
            if (cold > 0)
                std::printf("; cold atlas %.1f us a line", kGlyphs / cold * 1e6);
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> rates_;
};

// The shortest of several runs: the one least disturbed by other work on the machine.
double shortest(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

} // namespace

constexpr int kRepetitions = 7;
BENCHMARK(atlasWarm)->Arg(12)->Arg(16)->Repetitions(kRepetitions)->ComputeStatistics("min", shortest);
BENCHMARK(atlasMoving)->Arg(12)->Arg(16)->Repetitions(kRepetitions)->ComputeStatistics("min", shortest);
BENCHMARK(atlasScaled)->Arg(125)->Arg(200)->Repetitions(kRepetitions)->ComputeStatistics("min", shortest);
BENCHMARK(atlasPieces)->Repetitions(kRepetitions)->ComputeStatistics("min", shortest);
BENCHMARK(cairoFreeType)
    ->Args({12, 0})
    ->Args({16, 0})
    ->Args({15, 0})
    ->Args({24, 0})
    ->Args({12, 1})
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", shortest);
BENCHMARK(atlasCold)->Arg(12)->Arg(16)->Repetitions(3)->ComputeStatistics("min", shortest);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
