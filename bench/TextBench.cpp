// Text drawing through the glyph atlas against Cairo drawing the same line with its own FreeType backend
// (same face bytes, same size, same antialiasing), plus the cost of a cold atlas. Prints glyphs per second
// for both and their ratio.
//
// Cairo and FreeType are included here only as the reference; the program reaches them through draw/.

#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/HouseFontData.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <map>
#include <string>

namespace {

// 60 characters: Latin with diacritics, as the wizard's texts are.
const std::string kLine = "Bewegen Sie jeden Regler, Fader und Pad einmal: Übergröße ok";
constexpr int kGlyphs = 60;
constexpr int kWidth = 640, kHeight = 40;

struct Target {
    kel::raster::Image image;
    kel::raster::Context ctx;
    kel::Canvas canvas;
    Target() {
        image.create(kWidth, kHeight, kel::raster::Format::PRGB32);
        ctx.begin(image);
        canvas.context = &ctx;
        canvas.scale = 1;
    }
};

void atlasWarm(benchmark::State& state) {
    float px = float(state.range(0));
    Target t;
    kel::Font* font = kel::houseFont::regular();
    font->drawText(t.canvas, kLine, 4, 28, px, 0xffe8e6df);
    for (auto _ : state)
        benchmark::DoNotOptimize(font->drawText(t.canvas, kLine, 4, 28, px, 0xffe8e6df));
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

void atlasCold(benchmark::State& state) {
    float px = float(state.range(0));
    Target t;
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

void cairoFreeType(benchmark::State& state) {
    float px = float(state.range(0));
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) != 0 ||
        FT_New_Memory_Face(lib, kvGuiHouseFontRegularData, FT_Long(kvGuiHouseFontRegularData_length), 0,
                           &face) != 0) {
        state.SkipWithError("FreeType cannot open the house font");
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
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
    cairo_move_to(cr, 4, 28);
    cairo_show_text(cr, kLine.c_str());
    for (auto _ : state) {
        cairo_move_to(cr, 4, 28);
        cairo_show_text(cr, kLine.c_str());
    }
    cairo_surface_flush(surface);
    state.SetItemsProcessed(state.iterations() * kGlyphs);
    cairo_font_options_destroy(options);
    cairo_destroy(cr);
    cairo_font_face_destroy(cface);
    cairo_surface_destroy(surface);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

// Prints the ratio of our warm glyph rate to Cairo's for each size after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("items_per_second");
            if (it != r.counters.end() && r.run_type == Run::RT_Iteration)
                rates_[r.benchmark_name()] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* size : {"12", "16"}) {
            double ours = rates_[std::string("atlasWarm/") + size];
            double ref = rates_[std::string("cairoFreeType/") + size];
            double cold = rates_[std::string("atlasCold/") + size];
            if (ours > 0 && ref > 0)
                std::printf("px %s: atlas %.3g glyphs/s, Cairo %.3g glyphs/s, ratio %.2f; cold atlas %.1f us "
                            "a line\n",
                            size, ours, ref, ours / ref, cold > 0 ? kGlyphs / cold * 1e6 : 0.0);
        }
    }

private:
    std::map<std::string, double> rates_;
};

} // namespace

BENCHMARK(atlasWarm)->Arg(12)->Arg(16);
BENCHMARK(cairoFreeType)->Arg(12)->Arg(16);
BENCHMARK(atlasCold)->Arg(12)->Arg(16);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
