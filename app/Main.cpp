// The program entry: options, the wizard in a Root in one window, and the polling loop (pump the window,
// drain the MIDI queue, sleep 15 ms) until the window is closed or the optional run time has passed.

#include "app/FileSizeSignal.h"
#include "app/ProgramOptions.h"
#include "app/SpendeApp.h"
#include "base/Translation.h"
#include "draw/Font.h"
#include "draw/Theme.h"
#include "session/MidiPort.h"
#include "ui/Root.h"
#include "ui/Window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

// Logical size the Root is created with; the window is then fitted to the work area.
constexpr float kBaseWidth = 900;
constexpr float kBaseHeight = 660;
// Pause between loop turns; it also sets how often the MIDI queue is drained.
constexpr auto kTurnSleep = std::chrono::milliseconds(15);

int run(const kelspende::ui::ProgramOptions& options) {
    kelspende::ui::AppHooks hooks;
    // A missing MIDI system is only reported; the wizard still starts.
    if (hooks.liveMidi && !kelspende::MidiPort::systemAvailable())
        std::fputs("kel-controller-spende: MIDI system not available\n", stderr);
    auto app = std::make_unique<kelspende::ui::SpendeApp>(std::move(hooks));
    // Taken before app moves into the Root, which owns it from then on; the pointer stays usable
    // while the window holds that Root.
    kelspende::ui::SpendeApp* wizard = app.get();
    auto theme = std::make_unique<kel::Theme>();
    theme->font = kel::houseFont::regular();
    theme->boldFont = kel::houseFont::bold();
    auto root = std::make_unique<kel::Root>(std::move(app), kel::Size{kBaseWidth, kBaseHeight},
                                            std::move(theme), 1.0f, 1.0f);
    if (!options.device.empty())
        wizard->chooseDevice({options.device}); // the first source of that name
    kel::Window window(std::move(root));
    // chooseScale gets the option and the GDK_SCALE variable, which is null when unset.
    window.setHiDpi(kelspende::ui::chooseScale(options.scale, std::getenv("GDK_SCALE")));
    window.fitToWorkArea();
    bool closeRequested = false;
    // The callback only sets a flag, so the current turn finishes before the loop ends.
    window.onCloseRequested([&closeRequested] { closeRequested = true; });
    if (!window.openStandalone(kel::Text(keltr::tr("Kelvara Controller Donation")))) {
        // Exit code 1 when the window cannot open.
        std::fputs("kel-controller-spende: no display\n", stderr);
        return 1;
    }
    window.show();
    const auto started = std::chrono::steady_clock::now();
    // Each turn handles window events, then the MIDI queue, then sleeps.
    while (!closeRequested) {
        window.pump();
        wizard->drain();
        // A positive runMs ends the loop once more than that many milliseconds have passed; the
        // check follows pump and drain, so at least one turn always runs.
        if (options.runMs > 0) {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            if (elapsed.count() > options.runMs)
                break;
        }
        std::this_thread::sleep_for(kTurnSleep);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Done first, before options are parsed or any window opens.
    kelspende::ui::ignoreFileSizeSignal();
    const kelspende::ui::ParsedOptions parsed = kelspende::ui::parseOptions(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "kel-controller-spende: unknown argument %s\n", parsed.unknownArgument.c_str());
        // Exit code 2 for an unknown argument; otherwise run's own 0 or 1 is returned.
        return 2;
    }
    return run(parsed.options);
}
