#pragma once
// A fixture base for tests that drive wizard controls on their whole way in: native events from the fake
// host, through the native view and the Window into the Root. The window has the wizard's size and house
// fonts.

#include "draw/Font.h"
#include "draw/Zoom.h"
#include "platform/host/FakeHost.h"
#include "tests/support/FakeScreen.h"
#include "tests/support/HostInput.h"
#include "ui/Root.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kel::test {

class FakeScreenWindow : public ::testing::Test {
protected:
    void TearDown() override {
        window.reset();
        host::install(nullptr);
        zoom::setSetting(0, false);
    }

    // Opens, shows and paints a window over content; call it from SetUp inside ASSERT_NO_FATAL_FAILURE.
    void open(std::unique_ptr<Widget> content, const char* title) {
        fake = installFakeScreen();
        auto theme = std::make_unique<Theme>();
        theme->font = houseFont::regular();
        theme->boldFont = houseFont::bold();
        window = std::make_unique<Window>(
            std::make_unique<Root>(std::move(content), Size{900, 660}, std::move(theme), 1, 1));
        window->setHiDpi(1);
        ASSERT_TRUE(window->openStandalone(Text(title)));
        window->show();
        window->pump();
        id = fake->lastWindowId();
    }

    void click(double x, double y) {
        for (const host::InputType type : {host::InputType::MouseDown, host::InputType::MouseUp}) {
            host::InputEvent e = record(type, x, y);
            e.window = id;
            fake->push(e);
        }
        window->pump();
    }

    // One key event as the platform reports it, with the text the text system made of it on a key press.
    void pushKey(host::InputType type, std::uint16_t code, const std::string& chars, std::uint32_t flags,
                 const std::string& text, bool repeat = false) {
        host::InputEvent e = key(type, code, chars, flags, text);
        e.window = id;
        e.repeat = repeat;
        fake->push(e);
    }

    std::shared_ptr<host::FakeHost> fake;
    std::unique_ptr<Window> window;
    std::uint32_t id = 0;
};

} // namespace kel::test
