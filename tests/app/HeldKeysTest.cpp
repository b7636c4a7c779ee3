// Held keys on the whole wizard, the way a keyboard sends them: the key, then the platform's repeats of it
// while it stays down, then its release, from the fake host through the native view, the Window and the Root.
// Enter and Space press a control once per keystroke; arrow keys and typing repeat.

#include "app/Check.h"
#include "app/Input.h"
#include "app/SpendeApp.h"
#include "app/Stepper.h"
#include "base/Language.h"
#include "draw/Font.h"
#include "platform/host/FakeHost.h"
#include "platform/host/ScriptedMidiSystem.h"
#include "tests/support/FakeScreen.h"
#include "tests/support/TempFolder.h"
#include "ui/Root.h"
#include "ui/Window.h"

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

class HeldKeys : public ::testing::Test {
protected:
    void SetUp() override {
        kel::language::detail::indexStorage() = kel::language::kEnglish;
        fake = kel::test::installFakeScreen();
        midi = std::make_shared<host::ScriptedMidiSystem>();
        host::installMidiSystem(midi);
        midi->addSource({"Keys", true, false});

        kelspende::ui::AppHooks hooks;
        hooks.openUrl = [](const std::string&) { return true; };
        hooks.saveDir = folder.path().string();
        auto owned = std::make_unique<SpendeApp>(std::move(hooks));
        app = owned.get();
        auto theme = std::make_unique<kel::Theme>();
        theme->font = kel::houseFont::regular();
        theme->boldFont = kel::houseFont::bold();
        window = std::make_unique<kel::Window>(
            std::make_unique<kel::Root>(std::move(owned), kel::Size{900, 660}, std::move(theme), 1, 1));
        window->setHiDpi(1);
        ASSERT_TRUE(window->openStandalone(kel::Text("held keys")));
        window->show();
        window->pump();
        id = fake->lastWindowId();
    }
    void TearDown() override {
        window.reset();
        host::install(nullptr);
        host::installMidiSystem(nullptr);
        kel::zoom::setSetting(0, false);
    }

    void click(double x, double y) {
        for (const InputType type : {InputType::MouseDown, InputType::MouseUp}) {
            host::InputEvent e;
            e.type = type;
            e.window = id;
            e.x = x;
            e.y = y;
            fake->push(e);
        }
        window->pump();
    }
    // One keystroke held down: the key, kRepeats repeats of it (each with the text it types), the release.
    void hold(std::uint16_t code, const std::string& chars, const std::string& text = {}) {
        for (int i = 0; i <= kRepeats + 1; ++i) {
            host::InputEvent e;
            e.type = i <= kRepeats ? InputType::KeyDown : InputType::KeyUp;
            e.window = id;
            e.keyCode = code;
            e.charactersIgnoringModifiers = chars;
            e.repeat = i > 0 && i <= kRepeats;
            if (e.type == InputType::KeyDown && !text.empty())
                e.textOps.push_back(host::TextOp{false, text, -1, 0});
            fake->push(e);
            window->pump(); // the repeats come one by one, a few turns of the loop apart
        }
    }

    kel::test::TempFolder folder{"held-keys"};
    std::shared_ptr<host::FakeHost> fake;
    std::shared_ptr<host::ScriptedMidiSystem> midi;
    std::unique_ptr<kel::Window> window;
    SpendeApp* app = nullptr;
    std::uint32_t id = 0;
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
