// What a keystroke does to the wizard's controls on its whole way: native key events from the fake host,
// through the native view and the Window into the Root and the focused control. Only this road shows a blank
// typed twice by one Space keystroke or a control character left behind by a shortcut.

#include "app/Act.h"
#include "app/Input.h"
#include "tests/app/FakeScreenWindow.h"
#include "ui/Group.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using host::InputType;
using kelspende::ui::Act;
using kelspende::ui::Input;

// Virtual key codes of the native view.
constexpr std::uint16_t kKeyA = 0, kKeyB = 11, kKeyC = 8, kSpace = 49, kReturn = 36;

class TypingThroughWindow : public kel::test::FakeScreenWindow {
protected:
    void SetUp() override {
        auto content = std::make_unique<kel::Group>();
        content->framed = false;
        field = &content->addChild(std::make_unique<Input>());
        field->bounds = {446, 132, 438, 36};
        button = &content->addChild(std::make_unique<Act>("Next step", [this] { ++clicks; }));
        button->bounds = {684, 536, 200, 40};
        ASSERT_NO_FATAL_FAILURE(open(std::move(content), "typing"));
    }

    // One keystroke as the platform reports it: the key, then the text the text system made of it.
    void key(std::uint16_t code, const std::string& chars, std::uint32_t flags, const std::string& text) {
        for (const InputType type : {InputType::KeyDown, InputType::KeyUp})
            pushKey(type, code, chars, flags, text);
        window->pump();
    }

    Input* field = nullptr;
    Act* button = nullptr;
    int clicks = 0;
};

TEST_F(TypingThroughWindow, TypedTextSelectAllAndCopyGiveOneCharacterPerKeystroke) {
    click(446 + 200, 132 + 18);
    key(kKeyA, "a", 0, "a");
    key(kSpace, " ", 0, " ");
    key(kKeyB, "b", 0, "b");
    EXPECT_EQ(field->text, "a b");
    // The text system of some platforms makes control characters of Ctrl+letter; none may reach the field.
    key(kKeyA, "a", host::flag::Control, "\x01");
    key(kKeyC, "c", host::flag::Control, "\x03");
    EXPECT_EQ(field->text, "a b");
    EXPECT_EQ(field->selectedText(), "a b");
    EXPECT_EQ(fake->clipboard, "a b");
}

TEST_F(TypingThroughWindow, AFocusedButtonHiddenByAPageSwitchIgnoresSpaceAndReturn) {
    click(684 + 100, 536 + 20);
    ASSERT_EQ(clicks, 1);
    key(kSpace, " ", 0, " ");
    ASSERT_EQ(clicks, 2) << "the focused button answers Space";
    button->visible = false;
    button->repaint({0, 0, button->bounds.w, button->bounds.h}, true);
    key(kSpace, " ", 0, " ");
    key(kReturn, "\r", 0, "\r");
    EXPECT_EQ(clicks, 2);
}

} // namespace
