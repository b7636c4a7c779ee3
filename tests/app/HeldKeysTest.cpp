// Held keys on the whole wizard, the way a keyboard sends them: the key, then the platform's repeats of it
// while it stays down, then its release, from the fake host through the native view, the Window and the Root.
// Enter and Space press a control once per keystroke; arrow keys and typing repeat.

#include "app/Check.h"
#include "app/Input.h"
#include "app/SpendeApp.h"
#include "app/Stepper.h"
#include "base/Language.h"
#include "platform/host/ScriptedMidiSystem.h"
#include "tests/app/FakeScreenWindow.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using host::InputType;
using kelspende::ui::SpendeApp;

// Virtual key codes of the native view.
constexpr std::uint16_t kKeyK = 40, kReturn = 36, kSpace = 49, kUp = 126;
// Odd, so that a check box toggled by every repeat would end up the other way than one toggled once.
constexpr int kRepeats = 11;

class HeldKeys : public kel::test::FakeScreenWindow {
protected:
    void SetUp() override {
        kel::language::detail::indexStorage() = kel::language::kEnglish;
        midi = std::make_shared<host::ScriptedMidiSystem>();
        host::installMidiSystem(midi);
        midi->addSource({"Keys", true, false});

        kelspende::ui::AppHooks hooks;
        hooks.openUrl = [](const std::string&) { return true; };
        hooks.saveDir = folder.path().string();
        auto owned = std::make_unique<SpendeApp>(std::move(hooks));
        app = owned.get();
        ASSERT_NO_FATAL_FAILURE(open(std::move(owned), "held keys"));
    }
    void TearDown() override {
        FakeScreenWindow::TearDown();
        host::installMidiSystem(nullptr);
    }

    // One keystroke held down: the key, kRepeats repeats of it (each with the text it types), the release.
    void hold(std::uint16_t code, const std::string& chars, const std::string& text = {}) {
        for (int i = 0; i <= kRepeats + 1; ++i) {
            pushKey(i <= kRepeats ? InputType::KeyDown : InputType::KeyUp, code, chars, 0, text,
                    i > 0 && i <= kRepeats);
            window->pump(); // the repeats come one by one, a few turns of the loop apart
        }
    }

    kel::test::TempFolder folder{"held-keys"};
    std::shared_ptr<host::ScriptedMidiSystem> midi;
    SpendeApp* app = nullptr;
};

TEST_F(HeldKeys, SpaceAndReturnPressOnceArrowsAndTypingRepeat) {
    // The name field types a letter per repeat.
    click(446 + 400, 132 + 18);
    const std::string proposed = app->nameInput->text;
    hold(kKeyK, "k", "k");
    EXPECT_EQ(app->nameInput->text, proposed + std::string(kRepeats + 1, 'k'));

    // The consent box ticks once per keystroke, however long the key is held.
    click(16 + 11, 582 + 15);
    ASSERT_TRUE(app->consentCheck->on);
    hold(kSpace, " ");
    EXPECT_FALSE(app->consentCheck->on);
    hold(kReturn, "\r");
    EXPECT_TRUE(app->consentCheck->on);

    click(684 + 100, 576 + 20); // Start
    ASSERT_EQ(app->page, SpendeApp::CapturePage);
    ASSERT_EQ(app->session.current, 0);

    // "Skip this step" once by a click, then once per held key: not through every step to the send page.
    click(474 + 100, 536 + 20);
    ASSERT_EQ(app->session.current, 1);
    hold(kSpace, " ");
    EXPECT_EQ(app->session.current, 2);
    hold(kReturn, "\r");
    EXPECT_EQ(app->session.current, 3);
    EXPECT_EQ(app->page, SpendeApp::CapturePage);

    // The stepper keeps stepping while an arrow key is held.
    click(352 + 75, 190 + 19); // between its buttons: focus only
    const int expected = app->expectedStepper->value;
    hold(kUp, "");
    EXPECT_EQ(app->expectedStepper->value, expected + kRepeats + 1);
}

} // namespace
