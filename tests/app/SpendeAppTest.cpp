// The wizard with its hooks replaced: a scripted MIDI system, a save folder under a temporary folder and a
// link opener that records what it is given.

#include "app/SpendeApp.h"
#include "app/Act.h"
#include "app/Check.h"
#include "app/Chips.h"
#include "app/DeviceList.h"
#include "app/FileSizeSignal.h"
#include "app/Input.h"
#include "app/Segmented.h"
#include "app/StepBar.h"
#include "app/Stepper.h"
#include "app/TextPane.h"
#include "app/Words.h"
#include "base/Language.h"
#include "platform/host/ScriptedMidiSystem.h"
#include "session/MailLink.h"
#include "ui/Root.h"

#include "tests/app/WidgetEvents.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/resource.h>

namespace {

using host::MidiObject;
using kel::test::namesIn;
using kel::test::readFile;
using kel::test::TempFolder;
using kelspende::Family;
using kelspende::Session;
using kelspende::ui::AppHooks;
using kelspende::ui::SpendeApp;
using Bytes = std::vector<uint8_t>;

// Fixture for the wizard tests. Each test gets its own scripted MIDI system installed as the host
// system, an empty temporary save folder and a record of the links the app tries to open. The app
// is built only when a test calls make, so sources added before that call are already listed when
// the app starts.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override {
        // Forces the English language index, because the tests compare the app's footer, status
        // and label texts against English strings.
        kel::language::detail::indexStorage() = kel::language::kEnglish;
        // A new scripted system on every call. StartNeedsConsentANameAndAnOpenDevice calls SetUp
        // again for each case, which replaces and reinstalls it.
        system = std::make_shared<host::ScriptedMidiSystem>();
        host::installMidiSystem(system);
    }
    void TearDown() override {
        // The app is destroyed first, while the scripted system is still installed, and only then
        // is the host system cleared to null.
        app.reset();
        host::installMidiSystem(nullptr);
    }

    AppHooks hooks() {
        AppHooks h;
        // Each link the app asks to open is appended to opened, and the call returns openWorks.
        // NoMailProgramNamesTheAddress sets that to false to stand for a missing mail program.
        h.openUrl = [this](const std::string& link) {
            opened.push_back(link);
            return openWorks;
        };
        // Saves go to the fixture's temporary folder, so namesIn(folder.path()) lists what the app
        // wrote and nothing else.
        h.saveDir = folder.path().string();
        return h;
    }
    SpendeApp& make(AppHooks h) {
        // Replaces any earlier app. The bounds match the 900 x 660 size that the Root-based tests
        // below give it.
        app = std::make_unique<SpendeApp>(std::move(h));
        app->setBounds({0, 0, 900, 660});
        return *app;
    }
    SpendeApp& make() { return make(hooks()); }

    // Packets from a source, through the port, queued by the time this returns.
    void send(MidiObject source, const std::vector<Bytes>& packets) {
        // Each packet goes in send order, and the single flush afterwards means the app's next
        // drain finds all of them queued.
        for (const Bytes& p : packets)
            system->send(source, p);
        system->flush();
    }
    // One device poll, once the system's notifications of earlier plugging are out.
    void poll() {
        // The flush first delivers pending plug and unplug notifications. A tick of one more than
        // kPollMs then makes the poll due within this single call.
        system->flush();
        app->tick(SpendeApp::kPollMs + 1);
    }

    // Consent, then Start: the capture page with the first step.
    void startCapture() {
        // Sets the check box directly instead of clicking it. As in any helper, a failing ASSERT
        // marks the test failed but only returns from this function.
        app->consentCheck->on = true;
        ASSERT_TRUE(app->canStart());
        app->start();
        ASSERT_EQ(app->page, SpendeApp::CapturePage);
    }
    size_t controlsIn(int step) const {
        // Zero-based step index into the session. operator[] does not check it, so callers must
        // pass a step that exists.
        return app->session.steps[static_cast<size_t>(step)].controls.size();
    }

    std::shared_ptr<host::ScriptedMidiSystem> system;
    TempFolder folder;
    std::vector<std::string> opened;
    // True by default, so openUrl succeeds unless a test says otherwise.
    bool openWorks = true;
    // Declared last, so if TearDown has not already reset it, it is destroyed before opened,
    // folder and system.
    std::unique_ptr<SpendeApp> app;
};

TEST_F(Wizard, ProposesADeviceNameUntilTheUserTypesOne) {
    system->addSource({"Pad Unit 25: Port 1", true, false});
    system->addSource({"Keys 61: Port 1", true, false});
    SpendeApp& w = make();
    EXPECT_EQ(w.deviceList->selected.name, "Pad Unit 25: Port 1");
    // The proposal is the source name without its ": Port 1" part, and the caret sits at its end.
    EXPECT_EQ(w.nameInput->text, "Pad Unit 25");
    EXPECT_EQ(w.nameInput->caret, w.nameInput->text.size());
    w.chooseDevice({"Keys 61: Port 1"});
    EXPECT_EQ(w.nameInput->text, "Keys 61") << "a proposal replaces an earlier proposal";
    // The text is set directly, not typed, and the next chooseDevice still treats it as the user's
    // own and keeps it.
    w.nameInput->text = "My Keys";
    w.chooseDevice({"Pad Unit 25: Port 1"});
    EXPECT_EQ(w.nameInput->text, "My Keys") << "the user's own text stays";
    w.nameInput->text.clear();
    w.chooseDevice({"Keys 61: Port 1"});
    EXPECT_EQ(w.nameInput->text, "Keys 61") << "an emptied field is filled again";
}

TEST_F(Wizard, ChoosingADeviceDoesNotCallTheListBack) {
    system->addSource({"Keys", true, false});
    system->addSource({"Pads", true, false});
    SpendeApp& w = make();
    int choices = 0;
    // Wraps the app's own handler to count calls while keeping its effect on the selection and the
    // open device.
    auto chosen = w.deviceList->onChoose;
    w.deviceList->onChoose = [&](const kelspende::DeviceKey& key) {
        ++choices;
        chosen(key);
    };
    // A choice made on the list fires onChoose exactly once. The program's chooseDevice below must
    // not fire it at all.
    w.deviceList->choose({"Pads"});
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(w.deviceList->selected.name, "Pads");
    EXPECT_EQ(w.openDevice.name, "Pads");
    w.chooseDevice({"Keys"});
    EXPECT_EQ(choices, 1) << "choosing from the program sets the selection quietly";
}

TEST_F(Wizard, StartNeedsConsentANameAndAnOpenDevice) {
    struct Case {
        const char* what;
        bool consent;
        std::string name;
        bool listed;
        bool refusing;
        bool canStart;
    };
    // The third name holds only a space, a tab and a control character, and the app must not
    // accept it as a name.
    const Case cases[] = {
        {"everything given", true, "Keys", true, false, true},
        {"no consent", false, "Keys", true, false, false},
        {"only blanks and controls as name", true, " \t\x01 ", true, false, false},
        {"no device", true, "Keys", false, false, false},
        {"a device that cannot be opened", true, "Keys", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case a fresh scripted system. The app comes from make below, so nothing
        // carries over between cases.
        SetUp();
        if (c.listed)
            system->addSource({"Keys", true, c.refusing});
        SpendeApp& w = make();
        w.nameInput->text = c.name;
        w.consentCheck->on = c.consent;
        EXPECT_EQ(w.canStart(), c.canStart);
        w.start();
        // Start must leave the page unchanged whenever canStart() was false, and must move to the
        // capture page only when it was true.
        EXPECT_EQ(w.page, c.canStart ? SpendeApp::CapturePage : SpendeApp::DevicePage);
        if (c.refusing) {
            EXPECT_EQ(w.footerText(), "The device could not be opened. Is another program using it?");
        }
        // Releases this case's app and uninstalls its system before the next case. The fixture's
        // own TearDown still runs once after the whole test.
        TearDown();
    }
}

TEST_F(Wizard, WithoutLiveMidiAnyListedChoiceCountsAsOpen) {
    std::vector<kelspende::MidiDevice> devices;
    AppHooks h = hooks();
    h.liveMidi = false;
    // The lambda captures the vector by reference. Assigning new devices and calling
    // refreshDevices therefore stands for a fresh listing without any MIDI system involved.
    h.listDevices = [&] { return devices; };
    SpendeApp& w = make(std::move(h));
    w.consentCheck->on = true;
    w.nameInput->text = "Keys";
    EXPECT_FALSE(w.canStart()) << "no choice yet";
    devices = {{"Keys", true}};
    w.refreshDevices();
    EXPECT_TRUE(w.canStart());
    EXPECT_FALSE(w.port.isOpen()) << "no port is opened without live MIDI";
}

TEST_F(Wizard, UnpluggingTheOnlyDeviceAndPluggingItBackChoosesItWithinOnePoll) {
    const MidiObject keys = system->addSource({"Keys 61", true, false});
    SpendeApp& w = make();
    w.consentCheck->on = true;
    ASSERT_TRUE(w.canStart());
    // After one poll, unplugging the only source empties the list, closes the port, clears
    // deviceOpen and disables Start.
    system->removeSource(keys);
    poll();
    EXPECT_TRUE(w.deviceList->rows.empty());
    EXPECT_FALSE(w.port.isOpen());
    EXPECT_FALSE(w.deviceOpen);
    EXPECT_FALSE(w.startButton->enabled);
    const MidiObject again = system->addSource({"Keys 61", true, false});
    // The two ticks add up to kPollMs + 1. The first stops one short of the poll interval, and the
    // second crosses it.
    w.tick(SpendeApp::kPollMs - 1);
    EXPECT_FALSE(w.deviceOpen) << "not before the poll is due";
    w.tick(2);
    EXPECT_EQ(w.deviceList->selected.name, "Keys 61");
    EXPECT_TRUE(w.deviceOpen);
    EXPECT_TRUE(w.startButton->enabled);
    // Per the expected text, this is a control-change packet for number 1 on channel 1 with value
    // 2. Seeing it as the last message shows the port was opened on the new object.
    send(again, {{0xB0, 1, 2}});
    w.drain();
    EXPECT_EQ(w.lastMessage, "CC 1  channel 1  =  2");
}

TEST_F(Wizard, AControllerPluggedInLaterReplacesAnAutomaticSoftwareChoice) {
    // The second field false marks a software source and the third field is whether it refuses to
    // connect, as the refusing cases above show.
    system->addSource({"Midi Through: Port 0", false, false});
    SpendeApp& w = make();
    EXPECT_EQ(w.deviceList->selected.name, "Midi Through: Port 0");
    EXPECT_EQ(w.nameInput->text, "Midi Through");
    // A controller appearing at a poll replaces a software source that was chosen automatically,
    // and the name proposal follows it.
    system->addSource({"Kelvara Pads: Port 1", true, false});
    poll();
    EXPECT_EQ(w.deviceList->selected.name, "Kelvara Pads: Port 1");
    EXPECT_EQ(w.nameInput->text, "Kelvara Pads") << "the proposal follows the new choice";
    EXPECT_EQ(w.openDevice.name, "Kelvara Pads: Port 1");
}

TEST_F(Wizard, ASoftwareSourceTheUserChoseStays) {
    system->addSource({"Keys", true, false});
    system->addSource({"Bus", false, false});
    SpendeApp& w = make();
    // Here the user picked the software source, so the controller appearing at the next poll does
    // not replace it.
    w.deviceList->choose({"Bus"});
    system->addSource({"Pads", true, false});
    poll();
    EXPECT_EQ(w.deviceList->selected.name, "Bus");
}

TEST_F(Wizard, ADeviceNameGivenAtStartThatIsNotListedCountsAsNone) {
    system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    // A key that matches no listed source leaves no device open. The test expects the listed
    // source to be chosen and opened after two polls.
    w.chooseDevice({"No Such Device"});
    EXPECT_FALSE(w.deviceOpen);
    poll();
    poll();
    EXPECT_EQ(w.deviceList->selected.name, "Keys");
    EXPECT_TRUE(w.deviceOpen);
}

TEST_F(Wizard, SourcesWithoutANameAreNeverListed) {
    AppHooks h = hooks();
    // The hook lists one controller with an empty name and one named software source. The scripted
    // system also holds Keys, so opening it can succeed.
    h.listDevices = [] { return std::vector<kelspende::MidiDevice>{{"", true}, {"Keys", false}}; };
    system->addSource({"Keys", false, false});
    SpendeApp& w = make(std::move(h));
    ASSERT_EQ(w.deviceList->rows.size(), 1u);
    EXPECT_EQ(w.deviceList->rows[0].name, "Keys");
    EXPECT_EQ(w.openDevice.name, "Keys");
}

TEST_F(Wizard, TheDevicePageOnlyRemembersTheLastMessage) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    // The expectation message calls the second packet a note-off. It must leave the earlier
    // control change as the last message, and nothing reaches step 0 while the device page is
    // shown.
    send(keys, {{0xB0, 74, 127}, {0x90, 0x24, 0x00}});
    w.drain();
    EXPECT_EQ(w.lastMessage, "CC 74  channel 1  =  127") << "a note-off changes nothing";
    EXPECT_EQ(controlsIn(0), 0u);
}

TEST_F(Wizard, CapturesNewKnownAndIgnoredControls) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    // Sent before Start and drained only after it, yet it must not be counted.
    send(keys, {{0xB0, 9, 9}});
    startCapture();
    w.drain();
    EXPECT_EQ(controlsIn(0), 0u) << "what came before Start is not counted";
    // Two distinct numbers, with 74 arriving twice. The count is 2, and highlight stays at index
    // 1, the control added last, even though 74 moved after it.
    send(keys, {{0xB0, 74, 10}, {0xB0, 75, 10}, {0xB0, 74, 11}});
    w.drain();
    EXPECT_EQ(controlsIn(0), 2u);
    EXPECT_EQ(w.highlight, 1);
    ASSERT_EQ(w.chips->chips.size(), 2u);
    EXPECT_EQ(w.chips->chips[0].title, "CC 74");
    EXPECT_EQ(w.chips->chips[0].detail, "channel 1");
    EXPECT_EQ(w.chips->highlight, 1);
    // The knobs step expects eight controls by default.
    EXPECT_EQ(w.foundLabel->text(), "Found: 2 of 8");
    send(keys, {{0x99, 36, 100}});
    w.drain();
    EXPECT_EQ(controlsIn(0), 2u) << "a note is no knob";
    EXPECT_EQ(w.statusLine->text(), "Last message: Note 36  channel 10  =  100");
    // Two found against 34 expected over all steps gives 2/34.
    EXPECT_NEAR(w.progressFraction(), 2.0 / 34.0, 1e-12);
}

TEST_F(Wizard, AStepHoldsAtMost64ControlsAndTheOverflowCountsTheHiddenOnes) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    startCapture();
    std::vector<Bytes> packets;
    // Seventy distinct controller numbers, 0 to 69, on one channel with value 1.
    for (int i = 0; i < 70; ++i)
        packets.push_back({0xB0, static_cast<uint8_t>(i), 1});
    send(keys, packets);
    w.drain();
    // Only 64 are kept. 27 chips fit, and the overflow text counts the rest: 64 - 27 = 37.
    EXPECT_EQ(controlsIn(0), 64u);
    EXPECT_EQ(w.chips->shownCount(), 27u);
    EXPECT_EQ(w.chips->overflowText, "+37");
    EXPECT_EQ(w.foundLabel->text(), "Found: 64 of 8");
    // Progress counts the step only up to its eight expected controls, so it is 8/34, not 64/34.
    EXPECT_DOUBLE_EQ(w.progressFraction(), 8.0 / 34.0) << "a step adds at most what it expects";
}

TEST_F(Wizard, AnEndlessEncoderIsMarkedOnItsChip) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    startCapture();
    // One controller number sends the values 1, 1, 127, 1, which yields a single chip marked
    // endless.
    send(keys, {{0xB0, 20, 1}, {0xB0, 20, 1}, {0xB0, 20, 127}, {0xB0, 20, 1}});
    w.drain();
    ASSERT_EQ(w.chips->chips.size(), 1u);
    EXPECT_EQ(w.chips->chips[0].detail, "channel 1 - endless");
}

TEST_F(Wizard, StepsMoveOnAndBackAndTheStepBarOnlyGoesBack) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    startCapture();
    EXPECT_EQ(w.stepTitle->text(), "Step 1 of 5: Knobs");
    EXPECT_EQ(w.statusLine->text(), "Nothing received yet. Move a control on the device.");
    send(keys, {{0xB0, 1, 1}});
    w.drain();
    // true skips the step. It is then marked skipped, but its controls stay.
    w.advanceStep(true);
    EXPECT_TRUE(w.session.steps[0].skipped);
    EXPECT_EQ(controlsIn(0), 1u) << "skipping keeps what was found";
    EXPECT_EQ(w.stepTitle->text(), "Step 2 of 5: Faders");
    // Number 1 was already captured in step 1, so only number 2 lands in step 2.
    send(keys, {{0xB0, 1, 5}, {0xB0, 2, 5}});
    w.drain();
    EXPECT_EQ(controlsIn(1), 1u) << "a control belongs to the step that saw it first";
    // Clears only the current step's controls. Step 1 keeps its own.
    w.againStep();
    EXPECT_EQ(controlsIn(1), 0u);
    EXPECT_EQ(controlsIn(0), 1u);
    // Three advances from step 2 reach the last step, whose button reads Finish and whose default
    // expectation is 2.
    w.advanceStep(false);
    w.advanceStep(false);
    w.advanceStep(false);
    EXPECT_EQ(w.stepTitle->text(), "Step 5 of 5: Wheels and pedals");
    EXPECT_EQ(w.nextButton->label, "Finish");
    EXPECT_EQ(w.foundLabel->text(), "Found: 0 of 2");
    // Finishing moves to the send page, with current at 5, one past the last step index.
    w.advanceStep(false);
    EXPECT_EQ(w.page, SpendeApp::SendPage);
    EXPECT_EQ(w.session.current, 5);
    ASSERT_TRUE(w.stepBar->onPick);
    // From the send page, bar index 1 returns to the capture page at its last step, index 4.
    w.stepBar->onPick(1);
    EXPECT_EQ(w.page, SpendeApp::CapturePage);
    EXPECT_EQ(w.session.current, 4);
    w.showPage(SpendeApp::SendPage);
    // Picking index 2 while on the send page leaves it there, and index 0 goes back to the device
    // page.
    w.stepBar->onPick(2);
    EXPECT_EQ(w.page, SpendeApp::SendPage) << "the bar never leads forward";
    w.stepBar->onPick(0);
    EXPECT_EQ(w.page, SpendeApp::DevicePage);
}

TEST_F(Wizard, TheStepperSetsTheExpectedCount) {
    system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    startCapture();
    // Calls the stepper's handler directly, as a user change would. It sets the shown step's
    // expectation and the found label.
    w.expectedStepper->onChange(3);
    EXPECT_EQ(w.session.steps[0].expected, 3);
    EXPECT_EQ(w.foundLabel->text(), "Found: 0 of 3");
    w.advanceStep(false);
    // Step 2 shows its own default of eight, not the 3 set on step 1.
    EXPECT_EQ(w.expectedStepper->value, 8) << "the stepper follows the shown step";
}

TEST_F(Wizard, TheEndStopHintShowsOnlyAfterThreeQuietSecondsOnKnobsAndFaders) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    startCapture();
    const std::string hint = "No reaction? The control is probably at its end stop - turn it the other way.";
    // After ticks of 1 and 2998 ms the hint is absent, and 2 ms more make it appear. So the three
    // quiet seconds are counted from about the first tick.
    w.tick(1);
    w.tick(2998);
    EXPECT_NE(w.statusLine->text(), hint);
    w.tick(2);
    EXPECT_EQ(w.statusLine->text(), hint);
    send(keys, {{0xB0, 1, 1}});
    // A newly captured knob, then a tick, is enough to remove the hint.
    w.tick(1);
    EXPECT_NE(w.statusLine->text(), hint) << "a new knob restarts the timer";
    // Two advances reach the pads step, where 5001 ms of quiet still show no hint.
    w.advanceStep(false);
    w.advanceStep(false);
    w.tick(1);
    w.tick(5000);
    EXPECT_EQ(w.stepTitle->text(), "Step 3 of 5: Pads");
    EXPECT_NE(w.statusLine->text(), hint) << "never on the pads step";
}

TEST_F(Wizard, StartAgainWithTheSameDeviceKeepsTheCapturedSteps) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    startCapture();
    send(keys, {{0xB0, 1, 1}, {0xB0, 2, 1}});
    w.drain();
    w.advanceStep(false);
    send(keys, {{0xB0, 7, 1}});
    w.drain();
    // Uses the back button's handler to return to the device page with the capture in progress.
    w.backButton->onClick();
    EXPECT_EQ(w.page, SpendeApp::DevicePage);
    w.nameInput->text = "Corrected Name";
    // Same device, so Start resumes at step index 1 with both steps' controls. The corrected name
    // goes into the session and its readable text.
    w.start();
    EXPECT_EQ(w.page, SpendeApp::CapturePage);
    EXPECT_EQ(w.session.current, 1) << "back at the step it left";
    EXPECT_EQ(controlsIn(0), 2u);
    EXPECT_EQ(controlsIn(1), 1u);
    EXPECT_EQ(w.session.device, "Corrected Name");
    EXPECT_NE(w.session.text().find("Corrected Name"), std::string::npos);
}

TEST_F(Wizard, StartAgainAfterTheCaptureWasFinishedReturnsToTheLastStep) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    startCapture();
    send(keys, {{0xB0, 1, 1}});
    w.drain();
    for (int i = 0; i < 5; ++i)
        w.advanceStep(false);
    ASSERT_EQ(w.page, SpendeApp::SendPage);
    // Back from the send page to the device page, then Start. current is 4, the last step, not 5.
    w.stepBar->onPick(0);
    w.start();
    EXPECT_EQ(w.session.current, 4);
    EXPECT_EQ(controlsIn(0), 1u);
}

TEST_F(Wizard, StartWithAnotherDeviceBeginsAfresh) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    system->addSource({"Pads", true, false});
    SpendeApp& w = make();
    startCapture();
    send(keys, {{0xB0, 1, 1}});
    w.drain();
    w.showPage(SpendeApp::DevicePage);
    // Choosing another device before Start throws away the capture: the session starts at step 0
    // with no controls.
    w.deviceList->choose({"Pads"});
    w.start();
    EXPECT_EQ(w.session.current, 0);
    EXPECT_EQ(controlsIn(0), 0u);
}

TEST_F(Wizard, ADevicePluggedInAgainDuringTheCaptureIsReopened) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    startCapture();
    send(keys, {{0xB0, 1, 1}});
    w.drain();
    // The source is replaced by a new object. Until a poll reconnects the port, a packet from the
    // new object is not counted.
    system->removeSource(keys);
    const MidiObject again = system->addSource({"Keys", true, false});
    send(again, {{0xB0, 2, 1}});
    w.drain();
    EXPECT_EQ(controlsIn(0), 1u) << "the new source is not connected yet";
    poll();
    send(again, {{0xB0, 3, 1}});
    w.drain();
    EXPECT_EQ(controlsIn(0), 2u);
    EXPECT_EQ(w.session.current, 0) << "the session is untouched";
}

TEST_F(Wizard, ADeviceUnpluggedDuringTheCaptureStaysChosenUntilItIsBack) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    system->addSource({"Pads", true, false});
    SpendeApp& w = make();
    startCapture();
    send(keys, {{0xB0, 1, 1}});
    w.drain();
    system->removeSource(keys);
    // Back to the device page and one poll after the unplug. The captured device stays selected
    // and marked gone, and Pads does not take its place.
    w.backButton->onClick();
    poll();
    EXPECT_EQ(w.deviceList->selected, (kelspende::DeviceKey{"Keys"})) << "no other source takes its place";
    EXPECT_TRUE(w.deviceList->selectedGone);
    EXPECT_EQ(w.deviceList->rowCount(), 2u) << "Pads, and the gone Keys as a row of its own";
    EXPECT_EQ(w.nameInput->text, "Keys");
    // Start stays enabled while the selected device is gone, because a capture exists.
    EXPECT_TRUE(w.startButton->enabled);
    const MidiObject again = system->addSource({"Keys", true, false});
    // Replugging and polling clear the gone mark. Start then keeps the earlier capture, and the
    // new source's packets count.
    poll();
    EXPECT_FALSE(w.deviceList->selectedGone);
    EXPECT_EQ(w.deviceList->selected, (kelspende::DeviceKey{"Keys"}));
    w.start();
    EXPECT_EQ(controlsIn(0), 1u) << "the capture is kept";
    send(again, {{0xB0, 2, 1}});
    w.drain();
    EXPECT_EQ(controlsIn(0), 2u) << "the device plugged in again counts";
}

TEST_F(Wizard, StartKeepsTheCaptureWhileItsDeviceIsStillGone) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    startCapture();
    send(keys, {{0xB0, 1, 1}});
    w.drain();
    w.advanceStep(false);
    system->removeSource(keys);
    w.backButton->onClick();
    poll();
    ASSERT_TRUE(w.deviceList->selectedGone);
    // Start while the device is still gone returns to the capture at step 1. Packets count only
    // after a later poll opens the replugged source.
    w.start();
    EXPECT_EQ(w.page, SpendeApp::CapturePage);
    EXPECT_EQ(w.session.current, 1);
    EXPECT_EQ(controlsIn(0), 1u);
    const MidiObject again = system->addSource({"Keys", true, false});
    poll();
    send(again, {{0xB0, 7, 1}});
    w.drain();
    EXPECT_EQ(controlsIn(1), 1u) << "counted once the check has opened it again";
}

TEST_F(Wizard, ACaptureFromAnAutomaticSoftwareChoiceOutlastsAControllerPluggedInLater) {
    const MidiObject through = system->addSource({"Midi Through: Port 0", false, false});
    SpendeApp& w = make();
    startCapture();
    send(through, {{0xB0, 1, 1}});
    w.drain();
    w.backButton->onClick();
    // Unlike the automatic-choice test without a capture, a capture exists here, so the new
    // controller does not replace the software source or the proposed name.
    system->addSource({"Kelvara Pads: Port 1", true, false});
    poll();
    EXPECT_EQ(w.deviceList->selected.name, "Midi Through: Port 0");
    EXPECT_EQ(w.nameInput->text, "Midi Through");
    w.start();
    EXPECT_EQ(controlsIn(0), 1u);
    send(through, {{0xB0, 2, 1}});
    w.drain();
    EXPECT_EQ(controlsIn(0), 2u);
}

TEST_F(Wizard, WithoutCapturedControlsAnUnpluggedDeviceGivesWayAsBefore) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    system->addSource({"Pads", true, false});
    SpendeApp& w = make();
    startCapture();
    // Back before anything was captured. After the unplug the selection moves to Pads, and so does
    // the proposed name.
    w.backButton->onClick();
    system->removeSource(keys);
    poll();
    EXPECT_FALSE(w.deviceList->selectedGone);
    EXPECT_EQ(w.deviceList->selected.name, "Pads");
    EXPECT_EQ(w.nameInput->text, "Pads");
}

TEST_F(Wizard, AReopenThatFailsIsTriedAgainAtTheNextCheck) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    startCapture();
    send(keys, {{0xB0, 1, 1}});
    w.drain();
    system->removeSource(keys);
    // The replugged source refuses to connect, so the poll reports deviceError while Start stays
    // enabled.
    const MidiObject again = system->addSource({"Keys", true, true});
    system->flush();
    poll();
    EXPECT_EQ(w.deviceError, "The device could not be opened. Is another program using it?");
    EXPECT_TRUE(w.startButton->enabled) << "the capture can go on and waits for its device";
    // Allowing connections alone does not open it. The packet sent before the next poll is not
    // counted, and the poll then clears deviceError.
    system->setRefuseConnect(again, false);
    send(again, {{0xB0, 2, 1}});
    w.drain();
    EXPECT_EQ(controlsIn(0), 1u) << "not open yet";
    poll();
    EXPECT_EQ(w.deviceError, "");
    send(again, {{0xB0, 3, 1}});
    w.drain();
    EXPECT_EQ(controlsIn(0), 2u);
}

TEST_F(Wizard, TheSecondOfTwoSourcesWithOneNameOpensTheSecond) {
    const MidiObject first = system->addSource({"Twin: Port 1", true, false});
    const MidiObject second = system->addSource({"Twin: Port 1", true, false});
    SpendeApp& w = make();
    ASSERT_EQ(w.deviceList->rows.size(), 2u);
    // Two sources with one name are told apart by occurrence, and the second one listed is
    // occurrence 2.
    EXPECT_EQ(w.deviceList->rows[1].key(), (kelspende::DeviceKey{"Twin: Port 1", 2}));
    EXPECT_EQ(w.deviceList->selected, (kelspende::DeviceKey{"Twin: Port 1", 1}));
    // A press 50 units in and 45 down lands on the second row of the device list.
    w.deviceList->onPointer(kelspende::test::pointerAt(kel::PointerAction::Press, 50, 45));
    EXPECT_EQ(w.deviceList->selected, (kelspende::DeviceKey{"Twin: Port 1", 2}));
    EXPECT_EQ(w.nameInput->text, "Twin") << "the proposal is the plain name";
    // The chosen source's packet is sent last, so lastMessage names it. After the plain-name
    // choice the order is reversed, so the first source's packet ends up last.
    send(first, {{0xB0, 1, 1}});
    send(second, {{0xB0, 2, 2}});
    w.drain();
    EXPECT_EQ(w.lastMessage, "CC 2  channel 1  =  2");
    w.chooseDevice({"Twin: Port 1"});
    send(second, {{0xB0, 3, 3}});
    send(first, {{0xB0, 4, 4}});
    w.drain();
    EXPECT_EQ(w.lastMessage, "CC 4  channel 1  =  4") << "a plain name is the first of its sources";
}

// Two identical controllers: two sources of one name. Each test turns knobs on both and checks which count.
class WizardTwins : public Wizard {
protected:
    // Both twins are added before make. first is occurrence 1 and starts out chosen, as the
    // parameterised test asserts.
    void SetUp() override {
        Wizard::SetUp();
        first = plugTwin();
        second = plugTwin();
        make();
    }

    // Plugs in a controller of the twins' kind: a new source, or one under an object that went.
    MidiObject plugTwin(MidiObject reuse = 0) { return system->addSource({kTwin, true, false}, reuse); }
    // Turns knob `number` on the controller of that source; counted or not, once drained.
    void turn(MidiObject source, int number) {
        // One control-change packet with value 1, drained right away. Whether it counts is read
        // back through knobs().
        send(source, {{0xB0, static_cast<uint8_t>(number), 1}});
        app->drain();
    }
    // The controller numbers of the knobs captured, in order.
    std::vector<int> knobs() const {
        // Reads only step 0, because every twin test captures on the first step.
        std::vector<int> numbers;
        for (const kelspende::Control& c : app->session.steps[0].controls)
            numbers.push_back(c.number);
        return numbers;
    }
    // Presses the middle of a row on a 30-unit spacing: row 0 at y 15, row 1 at y 45, matching the
    // press in the twin test above.
    void pressRow(int row) {
        app->deviceList->onPointer(
            kelspende::test::pointerAt(kel::PointerAction::Press, 50, static_cast<float>(row) * 30 + 15));
    }
    void back() {
        // Returns to the device page, then polls so that plug and unplug changes show in the list.
        app->backButton->onClick();
        poll();
    }
    // A key with name, occurrence and source object, which lets the twin tests tell two rows of
    // one name apart.
    kelspende::DeviceKey key(int occurrence, MidiObject source) const { return {kTwin, occurrence, source}; }

    static constexpr const char* kTwin = "Twin: Port 1";
    // Zero until SetUp plugs the twins.
    MidiObject first = 0, second = 0;
};

TEST_F(WizardTwins, ASourceOfTheSameNameThatStayedIsNotTakenForTheUnpluggedOne) {
    startCapture();
    turn(first, 1);
    // With the chosen first twin unplugged, the second twin, of the same name, is another device
    // and is not counted.
    system->removeSource(first);
    poll();
    turn(second, 2);
    EXPECT_EQ(knobs(), std::vector<int>{1}) << "the other one is another device";
    back();
    EXPECT_TRUE(app->deviceList->selectedGone);
    // A twin plugged in after the chosen one went takes its place. It is listed after the
    // remaining twin, so it is occurrence 2.
    const MidiObject again = plugTwin();
    poll();
    EXPECT_FALSE(app->deviceList->selectedGone) << "the one plugged in after it went takes its place";
    EXPECT_TRUE(app->port.sourcePresent());
    EXPECT_EQ(app->deviceList->selected, key(2, again));
    // Start keeps the capture. Only the replacement counts, so the remaining twin's 3 is ignored
    // and 4 is added.
    app->start();
    turn(second, 3);
    turn(again, 4);
    EXPECT_EQ(knobs(), (std::vector<int>{1, 4})) << "Start kept the capture";
}

// The first twin is chosen by itself, then unplugged and plugged in again during the capture: it counts, the
// other twin never does. The parameter: it comes back under its old object, as the sequencer may give it, or
// under a new one.
class WizardTwinReplugged : public WizardTwins, public ::testing::WithParamInterface<bool> {};

TEST_P(WizardTwinReplugged, TheChosenTwinPluggedInAgainDuringTheCaptureIsTheOneThatCounts) {
    ASSERT_EQ(app->deviceList->selected, key(1, first));
    startCapture();
    turn(first, 1);
    turn(second, 2);
    system->removeSource(first);
    // true asks for the first twin's old object to be reused, false for a new one. Either way a
    // nonzero object must come back.
    const MidiObject again = plugTwin(GetParam() ? first : 0);
    ASSERT_NE(again, 0u);
    poll();
    turn(again, 3);
    turn(second, 4);
    EXPECT_EQ(knobs(), (std::vector<int>{1, 3}));
    back();
    // After back() the replug is listed after the other twin, so the chosen key is occurrence 2 on
    // the new object.
    EXPECT_EQ(app->deviceList->selected, key(2, again)) << "its row is listed last now";
    EXPECT_FALSE(app->deviceList->selectedGone);
    app->start();
    turn(second, 5);
    turn(again, 6);
    EXPECT_EQ(knobs(), (std::vector<int>{1, 3, 6}));
}

// Names the two instances after the parameter so each case shows under a readable name.
INSTANTIATE_TEST_SUITE_P(NewOrOldObject, WizardTwinReplugged, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderItsOldObject" : "AsANewObject";
                         });

TEST_F(WizardTwins, TheChosenTwinPluggedInAgainAfterBothWentIsReopened) {
    // Chooses the second twin by pressing its row before the capture starts.
    pressRow(1);
    ASSERT_EQ(app->deviceList->selected, key(2, second));
    startCapture();
    turn(first, 1);
    turn(second, 2);
    // Both twins go, then one is plugged in. As the only source of that name it is taken for the
    // chosen twin.
    system->removeSource(first);
    system->removeSource(second);
    poll();
    const MidiObject again = plugTwin();
    poll();
    turn(again, 3);
    // 2 came from the chosen twin before the unplug and 3 from its replacement. The unchosen
    // twin's 1 never counts.
    EXPECT_EQ(knobs(), (std::vector<int>{2, 3})) << "the only source of its name now";
    const MidiObject other = plugTwin();
    poll();
    turn(other, 4);
    turn(again, 5);
    // A twin plugged in later, on another object, does not count. After back(), the replacement is
    // occurrence 1 because it came back first.
    EXPECT_EQ(knobs(), (std::vector<int>{2, 3, 5})) << "the other twin, plugged in later, is another device";
    back();
    EXPECT_EQ(app->deviceList->selected, key(1, again));
}

TEST_F(WizardTwins, TheChosenTwinStaysChosenWhenTheOtherIsUnplugged) {
    pressRow(1);
    startCapture();
    turn(first, 1);
    turn(second, 2);
    // With the first twin gone, the chosen second twin is the only row left, so it becomes
    // occurrence 1 and is not marked gone.
    system->removeSource(first);
    back();
    EXPECT_EQ(app->deviceList->selected, key(1, second)) << "its row, the one row left, is the chosen one";
    EXPECT_FALSE(app->deviceList->selectedGone);
    // Pressing row 0 picks that same twin again before Start, and the capture is still kept.
    pressRow(0);
    app->start();
    turn(second, 3);
    EXPECT_EQ(knobs(), (std::vector<int>{2, 3})) << "Start kept the capture";
}

TEST_F(WizardTwins, TheChosenTwinStaysChosenWhenTheOtherIsPluggedInAgainAfterIt) {
    pressRow(1);
    startCapture();
    turn(first, 1);
    turn(second, 2);
    system->removeSource(first);
    // The first twin returns without its own poll. back() polls, and the list then has two rows
    // with the chosen twin first.
    const MidiObject again = plugTwin();
    back();
    ASSERT_EQ(app->deviceList->rows.size(), 2u);
    EXPECT_EQ(app->deviceList->selected, key(1, second)) << "the first row is its own now";
    pressRow(0);
    app->start();
    turn(again, 3);
    turn(second, 4);
    EXPECT_EQ(knobs(), (std::vector<int>{2, 4})) << "Start kept the capture";
}

// The twin plugged in after the captured one went refused at first; chosen by a click once it would connect,
// it takes its place and keeps the capture.
TEST_F(WizardTwins, ChoosingTheTwinThatTakesThePlaceOfTheOneThatWentKeepsTheCapture) {
    startCapture();
    turn(first, 1);
    system->removeSource(first);
    // The replacement twin refuses at first, so back() still shows the chosen twin as gone.
    const MidiObject again = system->addSource({kTwin, true, true});
    back();
    EXPECT_TRUE(app->deviceList->selectedGone) << "it refused so far";
    // Once connecting is allowed, a click on its row chooses it as occurrence 2. Start keeps the
    // capture, and only its packets count.
    system->setRefuseConnect(again, false);
    pressRow(1);
    EXPECT_EQ(app->deviceList->selected, key(2, again));
    app->start();
    turn(second, 2);
    turn(again, 3);
    EXPECT_EQ(knobs(), (std::vector<int>{1, 3}));
}

// The sequencer may give the chosen twin's old object to another device plugged in after it went: that one
// neither counts nor is chosen; a twin plugged in under that object later takes its place.
TEST_F(WizardTwins, AnotherDeviceUnderTheObjectOfTheChosenTwinIsNotTakenForIt) {
    startCapture();
    turn(first, 1);
    system->removeSource(first);
    // Another device is plugged in under the gone twin's object. The returned object proves the
    // object was reused.
    ASSERT_EQ(system->addSource({"Pads: Port 1", true, false}, first), first);
    poll();
    // Packets on that object come from the other device and must not count, and neither must the
    // remaining twin's.
    turn(first, 2);
    turn(second, 3);
    EXPECT_EQ(knobs(), std::vector<int>{1});
    back();
    EXPECT_TRUE(app->deviceList->selectedGone);
    EXPECT_EQ(app->deviceList->selected, key(1, first));
    // Only a twin plugged in under that object takes the chosen twin's place. Start then keeps the
    // capture and counts its packet.
    system->removeSource(first);
    ASSERT_EQ(plugTwin(first), first);
    poll();
    EXPECT_FALSE(app->deviceList->selectedGone);
    app->start();
    turn(second, 4);
    turn(first, 5);
    EXPECT_EQ(knobs(), (std::vector<int>{1, 5}));
}

TEST_F(Wizard, ShowsTheReportAndSwitchesItsFormat) {
    system->addSource({"Keys", true, false});
    SpendeApp& w = make();
    startCapture();
    for (int i = 0; i < 5; ++i)
        w.advanceStep(false);
    // The report pane first shows the readable text.
    EXPECT_EQ(w.reportPane->text, w.session.text());
    w.sendStatus = "old";
    // Sets the switch's selection and calls its handler, as a user click would. That switches the
    // pane to JSON and clears the old send status.
    w.formatSwitch->selected = 1;
    w.formatSwitch->onChange(1);
    EXPECT_EQ(w.reportPane->text, w.session.json());
    EXPECT_EQ(w.sendStatus, "");
    // On the send page progress is 1.0, and the footer counts zero controls because none were
    // sent.
    EXPECT_EQ(w.progressFraction(), 1.0);
    EXPECT_EQ(w.footerText(), "0 controls found");
}

class WizardSend : public Wizard {
protected:
    // Every send test starts on the send page, with a capture of one named device and no controls,
    // and with a date provider that always returns the same date.
    void SetUp() override {
        Wizard::SetUp();
        system->addSource({"My Synth 2000", true, false});
        make();
        app->session.dateProvider = [] { return std::string("2024-05-01"); };
        startCapture();
        for (int i = 0; i < 5; ++i)
            app->advanceStep(false);
    }
    std::string base() const {
        // Path without extension. The expected name shows the device name with its spaces turned
        // into underscores.
        return folder.path().string() + "/kel-controller-spende-My_Synth_2000-2024-05-01";
    }
    kelspende::ui::Tone tone() const { return app->sendStatusLine->tone; }
    // Enough controls that the readable report no longer fits into a mail link.
    void fillKnobs() {
        // For each step: 16 channels times 4 numbers, all numbered step * 4 + k, so each step gets
        // 64 controls of its own.
        for (int step = 0; step < Session::kStepCount; ++step) {
            app->session.current = step;
            for (int channel = 1; channel <= 16; ++channel)
                for (int k = 0; k < 4; ++k)
                    app->session.feed({kelspende::Kind::ControlChange, channel, step * 4 + k, 64});
        }
        // Puts current back at kStepCount, the index the send page uses, after feeding each step
        // as the current one.
        app->session.current = Session::kStepCount;
        // Ensures the readable report is too long to go into a mail link once URL-encoded.
        ASSERT_GT(kelspende::urlEncode(app->session.text()).size(), kelspende::kMailLinkLimit);
    }
};

TEST_F(WizardSend, SavesBothFilesTwice) {
    ASSERT_TRUE(app->saveFiles());
    EXPECT_EQ(app->savedPath, base() + ".json");
    EXPECT_EQ(app->sendStatus, "Saved: " + base() + ".json");
    EXPECT_EQ(tone(), kelspende::ui::Tone::Accent);
    EXPECT_EQ(readFile(base() + ".json"), app->session.json());
    EXPECT_EQ(readFile(base() + ".txt"), app->session.text());
    // Changing the firmware changes the text. The second save reuses both names, so the folder
    // still holds two files.
    app->session.firmware = "2.0";
    ASSERT_TRUE(app->saveFiles());
    EXPECT_EQ(readFile(base() + ".txt"), app->session.text()) << "the second save overwrites";
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
}

TEST_F(WizardSend, AFolderWithATrailingSeparatorGivesTheSamePaths) {
    // A trailing separator on the folder must not change the saved path.
    app->hooks.saveDir = folder.path().string() + "/";
    ASSERT_TRUE(app->saveFiles());
    EXPECT_EQ(app->savedPath, base() + ".json");
}

TEST_F(WizardSend, AFailedSaveSaysSoAndKeepsNoPath) {
    ASSERT_TRUE(app->saveFiles());
    // A folder that does not exist. The failed save also clears the savedPath left by the earlier
    // success.
    app->hooks.saveDir = folder.path().string() + "/missing";
    EXPECT_FALSE(app->saveFiles());
    EXPECT_EQ(app->savedPath, "");
    EXPECT_EQ(app->sendStatus, "The file could not be saved.");
    EXPECT_EQ(tone(), kelspende::ui::Tone::Error);
}

TEST_F(WizardSend, OneBaseNameForBothFilesEvenAcrossMidnight) {
    int calls = 0;
    // The first call for the date returns one day and later calls another. The save must still
    // give both files one base name.
    app->session.dateProvider = [&calls] { return calls++ == 0 ? "2024-05-01" : "2024-05-02"; };
    ASSERT_TRUE(app->saveFiles());
    const auto names = namesIn(folder.path());
    ASSERT_EQ(names.size(), 2u);
    // names[0] is the .json file, as the savedPath check shows. Dropping 5 and 4 characters leaves
    // the two stems, which must be equal.
    EXPECT_EQ(names[0].substr(0, names[0].size() - 5), names[1].substr(0, names[1].size() - 4));
    EXPECT_EQ(app->savedPath, folder.path().string() + "/" + names[0]);
}

// The mail link names the file the same call saves: one name for both, even when the date changes between
// two questions for it.
TEST_F(WizardSend, TheMailLinkNamesTheFileItSaves) {
    fillKnobs();
    int calls = 0;
    // Each call returns a different day number, starting at 10, so any second question for the
    // date would change the name.
    app->session.dateProvider = [&calls] { return "2024-05-" + std::to_string(10 + calls++ % 20); };
    app->sendMail();
    ASSERT_EQ(opened.size(), 1u);
    const auto names = namesIn(folder.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(app->savedPath, folder.path().string() + "/" + names[0]);
    // The URL-encoded name of the saved JSON file must appear in the opened link.
    EXPECT_NE(opened[0].find(kelspende::urlEncode(names[0])), std::string::npos)
        << names[0] << " in " << opened[0];
}

// Two controllers whose names share their first 40 slug bytes get one file name on one day: the second save
// takes the next number instead of replacing the first device's report, and saving a device again overwrites
// its own.
TEST_F(WizardSend, ASaveNeverReplacesAnotherDevicesReport) {
    const std::string first = "Kelvara Studio Controller Keyboard Edition A";
    const std::string second = "Kelvara Studio Controller Keyboard Edition B";
    // Asserts that both names give one slug, which is the case under test.
    ASSERT_EQ(kelspende::slug(first), kelspende::slug(second));
    const std::string plain =
        folder.path().string() + "/kel-controller-spende-" + kelspende::slug(first) + "-2024-05-01";
    const auto save = [&](const std::string& device) {
        app->session.device = device;
        EXPECT_TRUE(app->saveFiles());
        return app->savedPath;
    };
    EXPECT_EQ(save(first), plain + ".json");
    const std::string firstJson = readFile(plain + ".json");
    // The second device gets the next number, -2, and the first device's JSON is left as it was.
    EXPECT_EQ(save(second), plain + "-2.json");
    EXPECT_EQ(app->sendStatus, "Saved: " + plain + "-2.json");
    EXPECT_EQ(readFile(plain + ".json"), firstJson);
    EXPECT_EQ(readFile(plain + "-2.txt"), app->session.text());
    // Saving a device again overwrites its own files. The folder ends with four files: two devices
    // times JSON and text.
    EXPECT_EQ(save(second), plain + "-2.json") << "the same device again overwrites its own";
    EXPECT_EQ(save(first), plain + ".json");
    EXPECT_EQ(namesIn(folder.path()).size(), 4u);

    // The mail text names the numbered file it saves.
    fillKnobs();
    // The mail for the second device names its numbered JSON file, and it adds no files because it
    // overwrites that device's own.
    app->session.device = second;
    app->sendMail();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find(kelspende::urlEncode(kelspende::slug(second) + "-2024-05-01-2.json")),
              std::string::npos);
    EXPECT_EQ(app->savedPath, plain + "-2.json");
    EXPECT_EQ(namesIn(folder.path()).size(), 4u);
}

// Another instance saves its report of another device under this name while this one prepares the mail (the
// date is asked for the file name, for the mail's text, then for the report saved): the report goes to the
// next number, the other one stays, and the link names the file that was written.
TEST_F(WizardSend, TheMailLinkNamesTheFileWrittenWhenItsNameWasTakenMeanwhile) {
    fillKnobs();
    const std::string other = "{\n  \"device\": \"My Synth 2000 B\"\n}\n";
    int calls = 0;
    // Counts calls to the provider, writes the other device's two files on the third call only,
    // and returns the same date every time.
    app->session.dateProvider = [&] {
        if (++calls == 3) {
            kel::test::writeFile(base() + ".json", other);
            kel::test::writeFile(base() + ".txt", "Device: My Synth 2000 B\n");
        }
        return std::string("2024-05-01");
    };
    app->sendMail();
    ASSERT_EQ(opened.size(), 1u);
    // The save moves to -2 and the link names that file. The foreign JSON under the plain name is
    // left as it was.
    EXPECT_EQ(app->savedPath, base() + "-2.json");
    EXPECT_NE(opened[0].find(kelspende::urlEncode("kel-controller-spende-My_Synth_2000-2024-05-01-2.json")),
              std::string::npos)
        << opened[0];
    EXPECT_EQ(readFile(base() + ".json"), other);
    EXPECT_EQ(readFile(base() + "-2.json"), app->session.json());
}

// A save past the file size limit fails with its message and the capture stays, once the program ignores the
// signal such a write raises; by default that signal ends the program. The limit binds only the child.
TEST_F(WizardSend, ASavePastTheFileSizeLimitFailsAndKeepsTheCapture) {
    fillKnobs();
    const std::string json = app->session.json();
    // 4096 bytes. The JSON of a filled capture is larger, as asserted next.
    constexpr rlim_t kLimit = 4096;
    ASSERT_GT(json.size(), kLimit);
    const int code = kel::test::runForked([&] {
        kelspende::ui::ignoreFileSizeSignal();
        const rlimit limit{kLimit, kLimit};
        // Code 2 tells a failed setrlimit apart from the save's own results.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        // Code 1: the save succeeded or reported a different message.
        if (app->saveFiles() || app->sendStatus != "The file could not be saved.")
            return 1;
        // Code 3: the capture's JSON changed after the failed save. 0 means everything held.
        return app->session.json() == json ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << "-1: the signal ended the program";
    // Afterwards the folder holds no file from the child's save.
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

// A plain file where the save folder should be: the save fails and says so, whoever runs it.
TEST_F(WizardSend, AFileWhereTheFolderShouldBeFailsTheSave) {
    const std::string notAFolder = folder.path().string() + "/not-a-folder";
    // A regular file with known content where the save folder is expected.
    kel::test::writeFile(notAFolder, "mine");
    app->hooks.saveDir = notAFolder;
    EXPECT_FALSE(app->saveFiles());
    EXPECT_EQ(app->savedPath, "");
    EXPECT_EQ(app->sendStatus, "The file could not be saved.");
    EXPECT_EQ(tone(), kelspende::ui::Tone::Error);
    // The mail path for a long report fails the same way and leaves the file's content and the
    // folder listing unchanged.
    fillKnobs();
    app->sendMail();
    EXPECT_EQ(app->savedPath, "");
    EXPECT_EQ(app->sendStatus, "The file could not be saved.");
    EXPECT_EQ(readFile(notAFolder), "mine");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"not-a-folder"});
}

TEST_F(WizardSend, AShortReportGoesIntoTheMailLinkWithoutSaving) {
    // A marker path that must survive, because a short report is sent without saving.
    app->savedPath = "earlier";
    app->sendMail();
    ASSERT_EQ(opened.size(), 1u);
    // rfind at position 0 checks that the link starts with mailto:.
    EXPECT_EQ(opened[0].rfind("mailto:", 0), 0u);
    EXPECT_TRUE(namesIn(folder.path()).empty());
    EXPECT_EQ(app->savedPath, "earlier");
    EXPECT_EQ(
        app->sendStatus,
        "Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.");
}

TEST_F(WizardSend, ATooLongReportIsSavedAndTheLinkAsksToAttachIt) {
    fillKnobs();
    app->sendMail();
    ASSERT_EQ(opened.size(), 1u);
    // Even for the long report the link stays within kMailLinkLimit and names the saved JSON file.
    EXPECT_LE(opened[0].size(), kelspende::kMailLinkLimit);
    EXPECT_NE(opened[0].find("kel-controller-spende-My_Synth_2000-2024-05-01.json"), std::string::npos);
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
    EXPECT_EQ(app->sendStatus, "The text is too long for a mail link. Saved " + base() +
                                   ".json. Attach that file to the mail that opens.");
    EXPECT_EQ(tone(), kelspende::ui::Tone::Accent);
}

TEST_F(WizardSend, ATooLongReportThatCannotBeSavedStillOpensTheMail) {
    fillKnobs();
    // A save folder that does not exist. The link is still opened once, and the status shows the
    // save error.
    app->hooks.saveDir = folder.path().string() + "/missing";
    app->sendMail();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(app->sendStatus, "The file could not be saved.");
    EXPECT_EQ(tone(), kelspende::ui::Tone::Error);
}

TEST_F(WizardSend, NoMailProgramNamesTheAddress) {
    // openUrl now returns false, and the app answers with a warning telling the user to save and
    // attach the file.
    openWorks = false;
    app->sendMail();
    EXPECT_EQ(app->sendStatus,
              "Could not open a mail program. Press 'Save file' and attach the file to a mail to "
              "controller-spende@kelvara.example.");
    EXPECT_EQ(tone(), kelspende::ui::Tone::Warning);
}

TEST_F(WizardSend, CopiesTheReadableReportAlsoWhileJsonIsShown) {
    // Moves the app out of the fixture into a Root on the stack, so copyText reaches this Root's
    // clipboard hook. The fixture's app is then null, and the Root destroys the app at the end of
    // the test, before TearDown uninstalls the system.
    auto owned = std::move(app);
    SpendeApp* w = owned.get();
    kel::Root root(std::move(owned), {900, 660}, std::make_unique<kel::Theme>(), 1, 1);
    std::string clip;
    root.setClipboardText = [&clip](const std::string& t) {
        clip = t;
        return true;
    };
    w->formatSwitch->selected = 1;
    w->formatSwitch->onChange(1);
    w->copyText();
    // Even with JSON shown, the copied text is the readable report.
    EXPECT_EQ(clip, w->session.text());
    EXPECT_EQ(w->sendStatus, "Copied to the clipboard.");
}

TEST_F(Wizard, APageSwitchDropsTheFocusOfAWidgetItHides) {
    system->addSource({"Keys", true, false});
    // The app is owned by the Root from the start and is never put in the fixture's app.
    auto owned = std::make_unique<SpendeApp>(hooks());
    SpendeApp* w = owned.get();
    kel::Root root(std::move(owned), {900, 660}, std::make_unique<kel::Theme>(), 1, 1);
    w->consentCheck->on = true;
    // Focus goes to the start button, which the page switch hides. Start must leave the Root with
    // no focus.
    root.setFocus(w->startButton);
    ASSERT_EQ(root.focus(), w->startButton);
    w->start();
    EXPECT_EQ(root.focus(), nullptr);
}

TEST_F(Wizard, SpaceAndReturnAfterStartChangeNothing) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    auto owned = std::make_unique<SpendeApp>(hooks());
    SpendeApp* w = owned.get();
    kel::Root root(std::move(owned), {900, 660}, std::make_unique<kel::Theme>(), 1, 1);
    // Gives the Root its window size before any key events arrive.
    root.setSize(900, 660);
    w->consentCheck->on = true;
    // Runs the name field's change handler once, after consent is set and before the Enter press.
    w->nameInput->onChange();
    root.setFocus(w->startButton);
    // Each press sends KeyDown, then KeyUp, to the Root, as a window would.
    const auto press = [&root](kel::EventKey key) {
        kel::Event e;
        e.type = kel::EventType::KeyDown;
        e.key = key;
        root.event(e);
        e.type = kel::EventType::KeyUp;
        root.event(e);
    };
    // Enter on the focused start button starts the capture.
    press(kel::EventKey::Enter);
    ASSERT_EQ(w->page, SpendeApp::CapturePage);
    send(keys, {{0xB0, 1, 1}});
    w->drain();
    ASSERT_EQ(w->session.steps[0].controls.size(), 1u);
    // A packet is queued but not yet drained when Space and Enter arrive after the page switch.
    // Neither key may restart anything, and the drain must still count the packet.
    send(keys, {{0xB0, 2, 1}});
    press(kel::EventKey::Space);
    press(kel::EventKey::Enter);
    w->drain();
    EXPECT_EQ(w->page, SpendeApp::CapturePage);
    EXPECT_EQ(w->session.steps[0].controls.size(), 2u)
        << "the queued packet counts and nothing was restarted";
}

} // namespace
