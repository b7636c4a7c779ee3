#pragma once
// kelspende::ui::SpendeApp: the whole wizard. One group below the Root that holds the widgets of the three
// pages (device, capture, send), the capture session, the MIDI port and the queue of raw MIDI packets.
// Sources by concern: SpendeApp.cpp (construction, pages, layout, tick, MIDI drain and reconnection),
// DevicePage.cpp, CapturePage.cpp, SendPage.cpp. Main thread only, except the port's packet callback, which
// only queues bytes.

#include "app/AppHooks.h"
#include "app/MidiQueue.h"
#include "app/Tone.h"
#include "session/MidiPort.h"
#include "session/Session.h"
#include "ui/Group.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelspende::ui {

class Act;
class Check;
class Chips;
class DeviceList;
class Header;
class Input;
class Progress;
class Segmented;
class StepBar;
class Stepper;
class TextPane;
class Words;

class SpendeApp : public kel::Group {
public:
    enum Page : std::int32_t { DevicePage = 0, CapturePage = 1, SendPage = 2 };

    explicit SpendeApp(AppHooks hooks);
    ~SpendeApp() override;

    void layout() override;
    void tick(double dtMs) override;
    void paint(kel::Canvas& canvas, const kel::Theme& theme) override;

    void showPage(std::int32_t p);
    double progressFraction() const;
    std::string footerText() const;

    // MIDI
    // Decodes every queued packet, remembers the last message and, on the capture page, feeds the session.
    void drain();
    // MIDI thread: queues one packet's bytes; nothing else.
    void enqueueMidi(const std::uint8_t* bytes, int length);
    // Once the chosen source was unplugged, the first source of its name plugged in after it went takes its
    // place: it is connected and chosen, and holds the capture of the one that went. One that fails to
    // connect is tried again at the next check.
    void reconnectCheck();

    // Device page
    void chooseDevice(const DeviceKey& key);
    void refreshDevices();
    bool canStart() const;
    void start();

    // Capture page
    void refreshCapture();
    std::string groupTitle(Family family) const;
    std::string groupHelp(Family family) const;
    void againStep();
    void advanceStep(bool skip);

    // Send page
    void refreshResult();
    std::string fileBase() const;
    // The folder saved reports go to: the hooks' save folder, else saveFolder().
    std::string reportFolder() const;
    // Saves both files under fileBase(); true when both were written.
    bool saveFiles();
    // Saves both files in reportFolder() under the file base name `base`, or numbered when that name holds
    // another device's report (saveReport); savedPath names the .json written.
    bool saveFiles(const std::string& base);
    void sendMail();
    void copyText();

    // Polling periods, in milliseconds of tick time.
    static constexpr double kPollMs = 2000;
    static constexpr double kIdleHintMs = 3000;

    AppHooks hooks;
    Session session;
    MidiPort port;
    MidiQueue queue;
    bool deviceOpen = false;
    DeviceKey openDevice;    // the chosen device deviceOpen refers to; kept while it is gone
    DeviceKey captureDevice; // the device the session's controls came from
    bool reopenDue = false;  // a source came back for the chosen one, but connecting it failed so far
    double idleMs = 0;
    std::int32_t idleKey = -1;
    DeviceKey lastAutoDevice;
    std::string lastAutoName;
    std::string deviceError;
    std::string lastMessage;
    std::string sendStatus;
    std::string savedPath;
    std::int32_t page = DevicePage;
    std::int32_t highlight = -1;
    double pollMs = 0;
    double reconnectMs = 0;

    Header* header = nullptr;
    StepBar* stepBar = nullptr;
    Progress* progress = nullptr;
    Words* footer = nullptr;
    Words* deviceLabel = nullptr;
    Words* nameLabel = nullptr;
    Words* firmwareLabel = nullptr;
    Words* modeLabel = nullptr;
    Words* privacyTitle = nullptr;
    Words* privacyText = nullptr;
    Words* stepTitle = nullptr;
    Words* stepHelp = nullptr;
    Words* expectedLabel = nullptr;
    Words* foundLabel = nullptr;
    Words* statusLine = nullptr;
    Words* countLabel = nullptr;
    Words* instructions = nullptr;
    Words* sendStatusLine = nullptr;
    DeviceList* deviceList = nullptr;
    Input* nameInput = nullptr;
    Input* firmwareInput = nullptr;
    Input* modeInput = nullptr;
    Check* factoryCheck = nullptr;
    Check* consentCheck = nullptr;
    Act* refreshButton = nullptr;
    Act* startButton = nullptr;
    Act* backButton = nullptr;
    Act* againButton = nullptr;
    Act* skipButton = nullptr;
    Act* nextButton = nullptr;
    Act* mailButton = nullptr;
    Act* saveButton = nullptr;
    Act* copyButton = nullptr;
    Act* sendBackButton = nullptr;
    Stepper* expectedStepper = nullptr;
    Chips* chips = nullptr;
    Segmented* formatSwitch = nullptr;
    TextPane* reportPane = nullptr;

    std::array<std::vector<kel::Widget*>, 3> pages;

private:
    template <class T> T& add(std::int32_t p, std::unique_ptr<T> widget);
    Words& addWords(std::int32_t p, std::function<std::string()> text, float size, Tone tone, bool bold,
                    bool wrap);
    void buildDevice();
    void buildCapture();
    void buildSend();
    void onStepPick(std::int32_t index);
    void updateStartButton();
    void setSendStatus(std::string text, Tone tone);
    void repaintAll();
    // Drops focus that a page switch hid, so no key can reach a widget of another page.
    void dropHiddenFocus();
    std::string statusText() const;
    // The session holds captured controls: no automatic choice may change the chosen device.
    bool holdsCapture() const;
    // The session has controls from the device that is chosen now: Start keeps them.
    bool keepsCapture() const;
    // The chosen device is no longer there (unplugged, or not opened again yet).
    bool chosenDeviceGone(const std::vector<MidiDevice>& devices) const;
    // Shows the chosen device as gone, or no longer, in the list.
    void markChosenGone(bool gone);
};

} // namespace kelspende::ui
