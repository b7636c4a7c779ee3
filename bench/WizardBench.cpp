// One MIDI packet from the wizard's queue to its chip on screen: queue the packet, tick the Root (which
// drains the queue into the session and rebuilds the chips), paint what changed. Beside it, as the reference
// measured in the same run, a full frame of the same capture page. Scales 1 and 2.

#include "app/Check.h"
#include "app/SpendeApp.h"
#include "base/Language.h"
#include "draw/Font.h"
#include "tests/support/SampleTree.h"
#include "ui/Root.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using kelspende::ui::SpendeApp;

struct Wizard {
    SpendeApp* app = nullptr;
    std::unique_ptr<kel::Root> root;
    kel::test::PixelFrame fb;
    double now = 1000;

    explicit Wizard(float scale) : fb(kel::sample::frameAt(scale)) {
        kel::language::detail::indexStorage() = kel::language::kEnglish;
        kelspende::ui::AppHooks hooks;
        hooks.liveMidi = false;
        hooks.listDevices = [] { return std::vector<kelspende::MidiDevice>{{"Keys 61: Port 1", true}}; };
        auto owned = std::make_unique<SpendeApp>(std::move(hooks));
        app = owned.get();
        auto theme = std::make_unique<kel::Theme>();
        theme->font = kel::houseFont::regular();
        theme->boldFont = kel::houseFont::bold();
        root = std::make_unique<kel::Root>(std::move(owned), kel::Size{900, 660}, std::move(theme), 1, 1);
        root->setSize(900, 660);
        app->consentCheck->on = true;
        app->start();
        // Eight knobs found, the page painted once: fonts and atlases are warm from here on.
        for (std::uint8_t cc = 0; cc < 8; ++cc)
            packet(cc);
        frame();
    }
    void packet(std::uint8_t cc) {
        const std::uint8_t bytes[3] = {0xB0, cc, static_cast<std::uint8_t>(static_cast<int>(now) & 0x7F)};
        app->enqueueMidi(bytes, 3);
        root->tick(now += 15);
    }
    void frame() { kel::sample::paint(fb, *root); }
};

void BM_PacketToChip(benchmark::State& state) {
    Wizard w(static_cast<float>(state.range(0)));
    std::uint8_t cc = 0;
    for (auto _ : state) {
        w.packet(cc);
        w.frame();
        cc = (cc + 1) % 8;
    }
}

void BM_FullFrame(benchmark::State& state) {
    Wizard w(static_cast<float>(state.range(0)));
    for (auto _ : state) {
        w.root->invalidateAll();
        w.frame();
    }
}

BENCHMARK(BM_PacketToChip)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
