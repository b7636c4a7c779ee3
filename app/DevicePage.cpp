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

void SpendeApp::buildDevice() {
    deviceLabel = &addWords(
        DevicePage, [] { return keltr::tr("MIDI device"); }, 14, Tone::Dim, false, false);
    deviceList = &add(DevicePage, std::make_unique<DeviceList>());
    deviceList->emptyText = keltr::tr("Connect your controller. It is detected as soon as it is plugged in.");
    deviceList->onChoose = [this](const std::string& name) { chooseDevice(name); };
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

void SpendeApp::chooseDevice(const std::string& name) {
    // Set directly: the list's own choose would call back into here.
    deviceList->selected = name;
    deviceList->repaint(kel::Rect{0, 0, deviceList->bounds.w, deviceList->bounds.h});
    bool ok = true;
    if (hooks.liveMidi) {
        queue.clear();
        ok = port.open(name);
    }
    deviceOpen = ok;
    openDevice = ok ? name : std::string();
    const std::string proposed = proposeName(name);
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

void SpendeApp::refreshDevices() {
    const std::vector<MidiDevice> devices = offeredDevices(hooks.listDevices());
    std::vector<std::string> names;
    std::vector<bool> flags;
    for (const MidiDevice& d : devices) {
        names.push_back(d.name);
        flags.push_back(d.hardware);
    }
    if (names != deviceList->names)
        deviceList->setItems(names, flags);
    if (!deviceList->selected.empty() && !isListed(names, deviceList->selected)) {
        deviceList->selected.clear();
        deviceList->repaint(kel::Rect{0, 0, deviceList->bounds.w, deviceList->bounds.h});
    }
    const std::optional<std::string> automatic =
        page == DevicePage ? automaticChoice({names, flags, deviceList->selected, lastAutoDevice})
                           : std::nullopt;
    if (automatic) {
        lastAutoDevice = *automatic;
        chooseDevice(*automatic);
    } else if (names.empty() || deviceList->selected.empty()) {
        if (deviceOpen && hooks.liveMidi) {
            port.close();
            deviceOpen = false;
            openDevice.clear();
        }
        lastAutoDevice.clear();
    }
    std::string hint = names.size() >= 2 ? keltr::tr("Other device? Choose it here.") : std::string();
    if (hint != deviceList->hint) {
        deviceList->hint = std::move(hint);
        deviceList->repaint(kel::Rect{0, 0, deviceList->bounds.w, deviceList->bounds.h});
    }
    updateStartButton();
}

bool SpendeApp::canStart() const {
    return consentCheck && consentCheck->on && nameInput &&
           !clean(nameInput->text, kDeviceNameLimit).empty() && deviceOpen;
}

bool SpendeApp::keepsCapture() const {
    if (captureDevice.empty() || captureDevice != openDevice)
        return false;
    return std::any_of(session.steps.begin(), session.steps.end(),
                       [](const Step& step) { return !step.controls.empty(); });
}

void SpendeApp::start() {
    if (!canStart())
        return;
    const bool keep = keepsCapture();
    if (keep)
        session.current = std::min(session.current, Session::kStepCount - 1);
    else
        session.restart();
    captureDevice = openDevice;
    session.device = nameInput->text;
    session.firmware = firmwareInput->text;
    session.mode = modeInput->text;
    session.factoryState = factoryCheck->on;
    session.consent = consentCheck->on;
    queue.clear();
    showPage(CapturePage);
}

} // namespace kelspende::ui
