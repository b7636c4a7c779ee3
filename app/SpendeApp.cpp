// The wizard object: construction, page switching, layout, tick, the MIDI drain and the reconnection of a
// device that was plugged in again.

#include "app/SpendeApp.h"

#include "app/Act.h"
#include "app/Check.h"
#include "app/Chips.h"
#include "app/DeviceChoice.h"
#include "app/DeviceList.h"
#include "app/Header.h"
#include "app/Input.h"
#include "app/Progress.h"
#include "app/Segmented.h"
#include "app/SpendeTexts.h"
#include "app/StepBar.h"
#include "app/Stepper.h"
#include "app/TextPane.h"
#include "app/Tr.h"
#include "app/Words.h"
#include "base/Translation.h"
#include "ui/Root.h"

#include <algorithm>

namespace kelspende::ui {
namespace {

// Used by layout while the window has no size yet.
constexpr float kDesignWidth = 900;
constexpr float kDesignHeight = 660;

} // namespace

SpendeApp::SpendeApp(AppHooks appHooks) : hooks(std::move(appHooks)) {
    // The table goes in before the keltr::tr calls below, so every label built here is translated.
    keltr::addTable(kelspendetexte::table);
    framed = false;
    repaintAll();
    header = &addChild(std::make_unique<Header>());
    stepBar = &addChild(std::make_unique<StepBar>());
    stepBar->labels = {keltr::tr("Device"), keltr::tr("Capture"), keltr::tr("Send")};
    stepBar->onPick = [this](std::int32_t i) { onStepPick(i); };
    buildDevice();
    buildCapture();
    buildSend();
    progress = &addChild(std::make_unique<Progress>());
    progress->value = [this] { return progressFraction(); };
    // The progress bar shows only on the capture and send pages.
    progress->active = [this] { return page > DevicePage; };
    footer = &addChild(std::make_unique<Words>());
    footer->text = [this] { return footerText(); };
    footer->size = 13;
    footer->tone = Tone::Dim;
    if (hooks.liveMidi)
        port.onBytes = [this](const std::uint8_t* bytes, int length) { enqueueMidi(bytes, length); };
    refreshDevices();
    showPage(DevicePage);
    layout();
}

SpendeApp::~SpendeApp() {
    // No packet callback may run once the queue starts to go.
    port.close();
}

// Records the widget in pages[p], so showPage can toggle it; p is used as an index unchecked.
template <class T> T& SpendeApp::add(std::int32_t p, std::unique_ptr<T> widget) {
    T& added = addChild(std::move(widget));
    pages[static_cast<size_t>(p)].push_back(&added);
    return added;
}

// The template is defined in this file, so only these widget types can be added from other files.
template Act& SpendeApp::add(std::int32_t, std::unique_ptr<Act>);
template Check& SpendeApp::add(std::int32_t, std::unique_ptr<Check>);
template Chips& SpendeApp::add(std::int32_t, std::unique_ptr<Chips>);
template DeviceList& SpendeApp::add(std::int32_t, std::unique_ptr<DeviceList>);
template Input& SpendeApp::add(std::int32_t, std::unique_ptr<Input>);
template Segmented& SpendeApp::add(std::int32_t, std::unique_ptr<Segmented>);
template Stepper& SpendeApp::add(std::int32_t, std::unique_ptr<Stepper>);
template TextPane& SpendeApp::add(std::int32_t, std::unique_ptr<TextPane>);
template Words& SpendeApp::add(std::int32_t, std::unique_ptr<Words>);

Words& SpendeApp::addWords(std::int32_t p, std::function<std::string()> text, float size, Tone tone,
                           bool bold, bool wrap) {
    auto words = std::make_unique<Words>();
    words->text = std::move(text);
    words->size = size;
    words->tone = tone;
    words->bold = bold;
    words->wrap = wrap;
    return add(p, std::move(words));
}

void SpendeApp::repaintAll() {
    repaint(kel::Rect{0, 0, bounds.w, bounds.h});
}

// A pick of the send step is ignored; the capture step returns to its last step.
void SpendeApp::onStepPick(std::int32_t index) {
    if (index == DevicePage) {
        showPage(DevicePage);
    } else if (index == CapturePage) {
        session.current = Session::kStepCount - 1;
        showPage(CapturePage);
    }
}

// Only widgets whose visibility changes are repainted. Focus left on a widget that is now hidden
// is dropped, and then the new page's content is refreshed.
void SpendeApp::showPage(std::int32_t p) {
    page = p;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(pages.size()); ++k) {
        for (kel::Widget* w : pages[static_cast<size_t>(k)]) {
            const bool show = p == k;
            if (w->visible != show) {
                w->visible = show;
                w->repaint(kel::Rect{0, 0, w->bounds.w, w->bounds.h}, true);
            }
        }
    }
    dropHiddenFocus();
    stepBar->current = p;
    stepBar->repaint(kel::Rect{0, 0, stepBar->bounds.w, stepBar->bounds.h});
    if (p == CapturePage)
        refreshCapture();
    else if (p == SendPage)
        refreshResult();
    repaintAll();
}

void SpendeApp::dropHiddenFocus() {
    kel::Root* root = findRoot();
    if (root && root->focus() && !kel::isShowing(*root->focus()))
        root->setFocus(nullptr);
}

void SpendeApp::layout() {
    // Design size stands in while the window has no bounds; only the progress bar and footer
    // follow the real size.
    const float W = bounds.w > 0 ? bounds.w : kDesignWidth;
    const float H = bounds.h > 0 ? bounds.h : kDesignHeight;
    // Skips widgets that were never built, so layout can run before every page exists.
    auto place = [](kel::Widget* w, kel::Rect r) {
        if (w)
            w->setBounds(r);
    };
    place(header, {0, 0, W, 56});
    place(stepBar, {0, 58, W, 36});
    place(deviceLabel, {16, 106, 400, 22});
    place(deviceList, {16, 132, 410, 150});
    place(refreshButton, {16, 290, 410, 36});
    place(nameLabel, {446, 106, 438, 22});
    place(nameInput, {446, 132, 438, 36});
    place(firmwareLabel, {446, 178, 438, 22});
    place(firmwareInput, {446, 204, 438, 36});
    place(modeLabel, {446, 250, 438, 22});
    place(modeInput, {446, 276, 438, 36});
    place(factoryCheck, {16, 340, 868, 30});
    place(privacyTitle, {16, 380, 868, 22});
    place(privacyText, {16, 404, 868, 168});
    place(consentCheck, {16, 582, 640, 30});
    place(startButton, {684, 576, 200, 40});
    place(stepTitle, {16, 106, 868, 26});
    place(stepHelp, {16, 138, 868, 44});
    place(expectedLabel, {16, 198, 330, 24});
    place(expectedStepper, {352, 190, 150, 38});
    place(foundLabel, {530, 198, 354, 24});
    place(chips, {16, 242, 868, 244});
    place(statusLine, {16, 498, 868, 22});
    place(backButton, {16, 536, 150, 40});
    place(againButton, {264, 536, 200, 40});
    place(skipButton, {474, 536, 200, 40});
    place(nextButton, {684, 536, 200, 40});
    place(formatSwitch, {16, 106, 300, 36});
    place(countLabel, {340, 114, 544, 24});
    place(reportPane, {16, 152, 868, 292});
    place(instructions, {16, 452, 868, 66});
    place(mailButton, {16, 524, 270, 44});
    place(saveButton, {296, 524, 180, 44});
    place(copyButton, {486, 524, 180, 44});
    place(sendBackButton, {734, 524, 150, 44});
    place(sendStatusLine, {16, 574, 868, 40});
    place(progress, {16, H - 42, W - 32, 8});
    place(footer, {16, H - 30, W - 32, 22});
}

void SpendeApp::tick(double dtMs) {
    // Device polling runs only on the device page, while the reconnect check runs on every page.
    // Each counter restarts after passing kPollMs.
    if (hooks.liveMidi) {
        if (page == DevicePage) {
            pollMs += dtMs;
            if (pollMs > kPollMs) {
                pollMs = 0;
                refreshDevices();
            }
        }
        reconnectMs += dtMs;
        if (reconnectMs > kPollMs) {
            reconnectMs = 0;
            reconnectCheck();
        }
    }
    // The queue is drained every tick, also when live MIDI is off.
    drain();
    if (page == CapturePage && session.current < Session::kStepCount) {
        // Combines step and control count into one key: step 2 with 5 controls gives 2005. Any new
        // control or step change restarts the idle time.
        const std::int32_t key =
            session.current * 1000 +
            static_cast<std::int32_t>(session.steps[static_cast<size_t>(session.current)].controls.size());
        if (key == idleKey) {
            const bool before = idleMs < kIdleHintMs;
            idleMs += dtMs;
            // Repaints once, on the tick that crosses kIdleHintMs.
            if (before && idleMs >= kIdleHintMs)
                repaintAll();
        } else {
            idleKey = key;
            idleMs = 0;
        }
    }
    // Children tick after this, so the progress bar's sweep advances.
    kel::Group::tick(dtMs);
}

void SpendeApp::paint(kel::Canvas& canvas, const kel::Theme& theme) {
    kel::raster::Context& ctx = canvas.current();
    ctx.setFillStyle(kel::raster::Style(theme.ground));
    ctx.fillRect(canvas.originX, canvas.originY, bounds.w, bounds.h);
}

double SpendeApp::progressFraction() const {
    if (page == SendPage)
        return 1.0;
    if (page != CapturePage)
        return 0.0;
    // Skipped steps count neither way, and extra controls on one step are capped. With steps
    // expecting 4 and 4 and finding 6 and 1, the result is (4 + 1) / 8 = 0.625.
    double expected = 0, found = 0;
    for (const Step& step : session.steps) {
        if (step.skipped)
            continue;
        expected += step.expected;
        found += std::min<double>(static_cast<double>(step.controls.size()), step.expected);
    }
    // No expected controls at all counts as complete.
    return expected > 0 ? std::min(found / expected, 1.0) : 1.0;
}

std::string SpendeApp::footerText() const {
    if (page == CapturePage)
        return {};
    if (page == DevicePage)
        return !deviceError.empty() ? deviceError
                                    : keltr::tr("Nothing is sent by this program. Your mail program only "
                                                "opens when you press the button.");
    size_t count = 0;
    for (const Step& step : session.steps)
        count += step.controls.size();
    return TR("{0} controls found", std::to_string(count));
}

void SpendeApp::enqueueMidi(const std::uint8_t* bytes, int length) {
    // The result of push is ignored: packets arriving while the queue is full are lost.
    queue.push(bytes, length);
}

void SpendeApp::drain() {
    // A fresh vector each tick; take reserves kQueueLimit in it here on the main thread and hands
    // that storage to the queue.
    std::vector<PendingPacket> packets;
    queue.take(packets);
    for (const PendingPacket& packet : packets) {
        const std::optional<Message> message = decode(packet);
        if (!message)
            continue;
        // lastMessage follows every decoded message on any page; only the capture page feeds the
        // session.
        lastMessage = describe(*message, true);
        if (page != CapturePage)
            continue;
        switch (session.feed(*message)) {
        case Session::NewControl:
            // Index of the newest control in the current step; the min guards a current that feed
            // moved past the last step.
            highlight =
                static_cast<std::int32_t>(
                    session.steps[static_cast<size_t>(std::min(session.current, Session::kStepCount - 1))]
                        .controls.size()) -
                1;
            refreshCapture();
            break;
        case Session::KnownControl:
            refreshCapture();
            break;
        default:
            // Any other result of feed only repaints.
            repaintAll();
            break;
        }
    }
}

void SpendeApp::reconnectCheck() {
    if (!hooks.liveMidi || openDevice.name.empty())
        return;
    const MidiPort::Returned back = port.connectReturned();
    // A source of 0 means no device came back since the last check.
    if (back.source == 0)
        return;
    deviceOpen = back.connected;
    // A device that came back but failed to open is marked to be opened again.
    reopenDue = !back.connected;
    deviceError = deviceOpen ? std::string()
                             : keltr::tr("The device could not be opened. Is another program using it?");
    if (deviceOpen) {
        // It takes the place of the source that went: as the choice, and for the capture that came from it.
        std::vector<MidiDevice> devices = offeredDevices(hooks.listDevices());
        // The key keeps the device's name and occurrence with the new source.
        const DeviceKey key = currentKey(devices, {openDevice.name, openDevice.occurrence, back.source});
        // Compared before openDevice is replaced, so a capture tied to the old source follows it
        // to the new one.
        if (captureDevice == openDevice)
            captureDevice = key;
        openDevice = key;
        deviceList->selected = key;
        deviceList->setSelectedGone(false);
        deviceList->setItems(std::move(devices));
    }
    // The start button's state follows deviceOpen, whichever way the reconnection went.
    updateStartButton();
    repaintAll();
}

} // namespace kelspende::ui
