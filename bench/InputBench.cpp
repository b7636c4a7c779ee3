// The wizard's text field with long texts: a paste of 1 KiB, 64 KiB and 1 MiB over the whole text, then on
// texts of those lengths a caret step, a hit test and a paint of the focused field with everything
// selected. After the table it prints each operation's time at every length beside its time on 1 KiB, so the
// growth shows as a ratio: a paste may grow with the bytes it copies (linear), the rest should not grow.

#include "app/Input.h"
#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/Raster.h"
#include "tests/support/PixelFrame.h"
#include "ui/Group.h"
#include "ui/Root.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using kelspende::ui::Input;

constexpr std::int64_t kSizes[] = {1 << 10, 1 << 16, 1 << 20};
constexpr float kFieldWidth = 438, kFieldHeight = 36;

// Mixed text of the wizard's kind, cut to a code point boundary at most `bytes` long.
std::string sample(std::size_t bytes) {
    const std::string piece = "Fader X-25 \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC\xF0\x9F\x8E\xB9 ";
    std::string text;
    while (text.size() + piece.size() <= bytes)
        text += piece;
    while (text.size() < bytes)
        text += 'a';
    return text;
}

kel::KeyEvent key(kel::Key k, char shortcut = 0) {
    kel::KeyEvent e;
    e.key = k;
    e.character = static_cast<std::uint32_t>(shortcut);
    e.ctrl = shortcut != 0;
    return e;
}

// A focused field in a Root whose clipboard holds `clipboard`, painted once so it can measure.
struct Scene {
    std::unique_ptr<kel::Root> root;
    Input* field = nullptr;
    std::string clipboard;
    kel::test::PixelFrame frame{int(kFieldWidth), int(kFieldHeight)};

    explicit Scene(std::string text) {
        auto content = std::make_unique<kel::Group>();
        content->framed = false;
        field = &content->addChild(std::make_unique<Input>());
        field->bounds = {0, 0, kFieldWidth, kFieldHeight};
        field->text = std::move(text);
        auto theme = std::make_unique<kel::Theme>();
        theme->font = kel::houseFont::regular();
        theme->boldFont = kel::houseFont::bold();
        root = std::make_unique<kel::Root>(std::move(content), kel::Size{kFieldWidth, kFieldHeight},
                                           std::move(theme), 1, 1);
        root->clipboardText = [this] { return clipboard; };
        root->setFocus(field);
        paint();
    }

    void paint() {
        kel::Canvas canvas(&frame.ctx, 1);
        field->paint(canvas, root->theme());
    }
};

void paste(benchmark::State& state) {
    Scene s(sample(1 << 10));
    s.clipboard = sample(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        s.field->onKey(key(kel::Key::Shortcut, 'a'));
        s.field->onKey(key(kel::Key::Shortcut, 'v'));
        benchmark::DoNotOptimize(s.field->text.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void caretStep(benchmark::State& state) {
    Scene s(sample(static_cast<std::size_t>(state.range(0))));
    s.field->caret = s.field->text.size() / 2;
    for (auto _ : state) {
        s.field->onKey(key(kel::Key::Right));
        s.field->onKey(key(kel::Key::Left));
        benchmark::DoNotOptimize(s.field->caret);
    }
}

void hitTest(benchmark::State& state) {
    Scene s(sample(static_cast<std::size_t>(state.range(0))));
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.field->indexAt(x));
        x = x < kFieldWidth ? x + 7.3f : 0;
    }
}

void paint(benchmark::State& state) {
    Scene s(sample(static_cast<std::size_t>(state.range(0))));
    s.field->onKey(key(kel::Key::Shortcut, 'a')); // selection over the whole text, caret at its end
    for (auto _ : state)
        s.paint();
}

// After the table: each operation at each length beside the same operation on 1 KiB.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration)
                times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* op : {"paste", "caretStep", "hitTest", "paint"}) {
            const double base = times_[std::string(op) + "/" + std::to_string(kSizes[0])];
            for (const std::int64_t size : kSizes) {
                const double t = times_[std::string(op) + "/" + std::to_string(size)];
                if (base > 0 && t > 0)
                    std::printf("%-9s %5lld KiB: %10.0f ns, %7.1f x the 1 KiB time (%lld x the bytes)\n", op,
                                static_cast<long long>(size >> 10), t, t / base,
                                static_cast<long long>(size / kSizes[0]));
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

BENCHMARK(paste)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);
BENCHMARK(caretStep)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);
BENCHMARK(hitTest)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);
BENCHMARK(paint)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
