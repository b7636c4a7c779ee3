// The device page: the device list that follows what is plugged in, the name proposal, the form and Start.

#include "app/Act.h"
#include "app/Check.h"
#include "app/DeviceChoice.h"
#include "app/DeviceList.h"
#include "app/Input.h"
#include "app/SpendeApp.h"
#include "app/Words.h"
#include "base/Translation.h"

#include <algorithm>

namespace kelspende::ui {

// Adds the device page's widgets in display order and wires their callbacks. List choices go to
// chooseDevice, name edits and the consent box go to updateStartButton, and Start goes to start.
// Firmware, mode and the factory box are only read when start copies them into the session.
void SpendeApp::buildDevice() {
    deviceLabel = &addWords(
        DevicePage, [] { return keltr::tr("MIDI device"); }, 14, Tone::Dim, false, false);
    deviceList = &add(DevicePage, std::make_unique<DeviceList>());
    deviceList->emptyText = keltr::tr("Connect your controller. It is detected as soon as it is plugged in.");
    deviceList->onChoose = [this](const DeviceKey& key) { chooseDevice(key); };
    refreshButton =
        &add(DevicePage, std::make_unique<Act>(keltr::tr("Refresh list"), [this] { refreshDevices(); }));
    nameLabel = &addWords(
        DevicePage, [] { return keltr::tr("Device name (as it should be listed)"); }, 14, Tone::Dim, false,
        false);
    nameInput = &add(DevicePage, std::make_unique<Input>());
    nameInput->onChange = [this] { updateStartButton(); };
    firmwareLabel = &addWords(
        DevicePage, [] { return keltr::tr("Firmware version (optional)"); }, 14, Tone::Dim, false, false);
    firmwareInput = &add(DevicePage, std::make_unique<Input>());
    modeLabel = &addWords(
        DevicePage, [] { return keltr::tr("Mode or preset on the device (optional)"); }, 14, Tone::Dim, false,
        false);
    modeInput = &add(DevicePage, std::make_unique<Input>());
    factoryCheck =
        &add(DevicePage, std::make_unique<Check>(
                             keltr::tr("The device is in factory state: no own mapping or preset is loaded."),
                             true, [](bool) {}));
    privacyTitle = &addWords(
        DevicePage, [] { return keltr::tr("Privacy"); }, 14, Tone::Accent, true, false);
    privacyText = &addWords(
        DevicePage,
        [] {
            return keltr::tr(
                       "Purpose: your mapping helps us add this controller to the device profiles of the KV "
                       "plug-ins. A profile may be published without your name.") +
                   "\n" +
                   keltr::tr(
                       "Content: device name, the firmware and mode you type, the operating system name, the "
                       "program version, the date and the MIDI numbers of the controls you move. No audio, "
                       "no "
                       "files, no account.") +
                   "\n" +
                   keltr::tr(
                       "Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail "
                       "program with the text. You read it and send it or not. Your e-mail address reaches "
                       "us "
                       "only with that mail and is used only to answer it.");
        },
        14, Tone::Normal, false, true);
    consentCheck =
        &add(DevicePage, std::make_unique<Check>(keltr::tr("I agree that my data is used as described."),
                                                 false, [this](bool) { updateStartButton(); }));
    startButton = &add(DevicePage, std::make_unique<Act>(keltr::tr("Start"), [this] { start(); }));
}

void SpendeApp::updateStartButton() {
    // startButton is added last in buildDevice, so callbacks that fire before it exists do nothing
    // here.
    if (!startButton)
        return;
    const bool can = canStart();
    const kel::Rect whole{0, 0, startButton->bounds.w, startButton->bounds.h};
    if (startButton->enabled != can) {
        startButton->enabled = can;
        startButton->repaint(whole);
    }
    startButton->repaint(whole);
}

// The list is updated directly rather than through choose, so onChoose is not called again. The
// order is: settle a returning source, show the key, open the port, propose a name, then update
// Start.
void SpendeApp::chooseDevice(const DeviceKey& key) {
    // A source that takes the place of the chosen one that went does so before the choice: choosing it keeps
    // the capture.
    reconnectCheck();
    // Set directly: the list's own choose would call back into here.
    deviceList->selected = key;
    deviceList->selectedGone = false;
    deviceList->repaint(kel::Rect{0, 0, deviceList->bounds.w, deviceList->bounds.h});
    bool ok = true;
    // Without live MIDI no port is opened and the choice counts as open.
    if (hooks.liveMidi) {
        // The queue is emptied before the port switches, so nothing queued from the earlier port
        // is read for this one.
        queue.clear();
        ok = port.open(key);
    }
    deviceOpen = ok;
    // On failure openDevice is cleared, so keepsCapture and chosenDeviceGone see no open device.
    openDevice = ok ? key : DeviceKey{};
    reopenDue = false;
    const std::string proposed = proposeName(key.name);
    // The proposal replaces the name only while the field is empty or still holds the last
    // proposal. Choosing "Foo: Port 1" fills in the cleaned "Foo"; a name typed by hand instead
    // stays through later choices.
    if (nameInput->text.empty() || nameInput->text == lastAutoName) {
        lastAutoName = proposed;
        nameInput->text = proposed;
        nameInput->caret = proposed.size();
        nameInput->anchor = Input::npos;
        nameInput->repaint(kel::Rect{0, 0, nameInput->bounds.w, nameInput->bounds.h});
    }
    deviceError =
        ok ? std::string() : keltr::tr("The device could not be opened. Is another program using it?");
    updateStartButton();
    repaintAll();
}

namespace {

// Only name, occurrence and source are compared, so a change in any other field alone does not
// replace the list's rows.
bool sameRows(const std::vector<MidiDevice>& a, const std::vector<MidiDevice>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MidiDevice& x, const MidiDevice& y) {
        return x.name == y.name && x.occurrence == y.occurrence && x.source == y.source;
    });
}

} // namespace

void SpendeApp::refreshDevices() {
    // Order matters: reconnectCheck runs first, then the gone state is settled from the fresh list
    // and the rows are replaced. Only then is an automatic choice made against the updated
    // selection.
    reconnectCheck();
    const std::vector<MidiDevice> devices = offeredDevices(hooks.listDevices());
    // Captured controls wait for Start: the chosen device stays chosen, also while it is gone.
    const bool hold = holdsCapture();
    const bool gone = chosenDeviceGone(devices);
    // While the open source is present, its key follows the occurrence it has now in the list.
    if (!gone)
        openDevice = currentKey(devices, openDevice);
    // The gone row appears only while a capture is held; otherwise a missing device just drops out
    // of the selection.
    markChosenGone(hold && gone);
    if (!sameRows(devices, deviceList->rows))
        deviceList->setItems(devices);
    // setItems is skipped when the rows are unchanged, so a selection that is neither listed nor
    // kept as gone is cleared here as well, without calling onChoose.
    if (!deviceList->selectedGone && !deviceList->selected.name.empty() &&
        !isListed(devices, deviceList->selected)) {
        deviceList->selected = {};
        deviceList->repaint(kel::Rect{0, 0, deviceList->bounds.w, deviceList->bounds.h});
    }
    // No automatic choice happens off the device page or while a capture is held, so a held
    // capture keeps its device.
    const std::optional<DeviceKey> automatic =
        page == DevicePage && !hold ? automaticChoice({devices, deviceList->selected, lastAutoDevice})
                                    : std::nullopt;
    if (automatic) {
        lastAutoDevice = *automatic;
        chooseDevice(*automatic);
    } else if (!hold && (devices.empty() || deviceList->selected.name.empty())) {
        if (hooks.liveMidi) {
            // Also a port that waits for its source to come back.
            port.close();
            deviceOpen = false;
        }
        openDevice = {};
        reopenDue = false;
        lastAutoDevice = {};
    }
    // The hint band appears only with two or more devices to choose from.
    std::string hint = devices.size() >= 2 ? keltr::tr("Other device? Choose it here.") : std::string();
    if (hint != deviceList->hint) {
        deviceList->hint = std::move(hint);
        deviceList->repaint(kel::Rect{0, 0, deviceList->bounds.w, deviceList->bounds.h});
    }
    updateStartButton();
}

bool SpendeApp::chosenDeviceGone(const std::vector<MidiDevice>& devices) const {
    if (openDevice.name.empty())
        return false;
    // With live MIDI the port reports whether its source is present; otherwise the offered list
    // decides.
    return hooks.liveMidi ? !port.sourcePresent() : !isListed(devices, openDevice);
}

void SpendeApp::markChosenGone(bool gone) {
    // The open device is put back as the selection before it is marked gone, so the gone row names
    // it.
    if (gone)
        deviceList->selected = openDevice;
    deviceList->setSelectedGone(gone);
}

bool SpendeApp::canStart() const {
    // A capture waiting for its device to be opened again may go on; its packets count once it is.
    const bool deviceReady = deviceOpen || (reopenDue && keepsCapture());
    // Start also needs the consent box ticked and a name that is not empty after cleaning to 80
    // bytes.
    return consentCheck && consentCheck->on && nameInput &&
           !clean(nameInput->text, kDeviceNameLimit).empty() && deviceReady;
}

bool SpendeApp::holdsCapture() const {
    return std::any_of(session.steps.begin(), session.steps.end(),
                       [](const Step& step) { return !step.controls.empty(); });
}

bool SpendeApp::keepsCapture() const {
    // A capture is kept only when it was made on the device now open. If captureDevice is A and B
    // is open now, start restarts the session.
    return !captureDevice.name.empty() && captureDevice == openDevice && holdsCapture();
}

void SpendeApp::start() {
    if (!canStart())
        return;
    const bool keep = keepsCapture();
    if (keep)
        session.current = std::min(session.current, Session::kStepCount - 1);
    else
        session.restart();
    // Records which device this capture belongs to, for the next keepsCapture.
    captureDevice = openDevice;
    session.device = nameInput->text;
    session.firmware = firmwareInput->text;
    session.mode = modeInput->text;
    session.factoryState = factoryCheck->on;
    session.consent = consentCheck->on;
    // Emptied so that nothing received before Start counts in the first step.
    queue.clear();
    showPage(CapturePage);
}

} // namespace kelspende::ui
