/*
 * Tests the header widget: painting lays out the link and logo, and presses, keys and the access
 * action open the website through the system's link launcher. SetUp writes an executable shell
 * script named xdg-open into a temporary folder and sets PATH to only that folder, so each launch
 * appends its address as one line to a log file. `opened` polls that log, because the script runs
 * in its own process and its lines arrive after the call returns. `linkRect` stays empty until the
 * first paint, so clickability depends on painting first.
 */
#include "app/Header.h"
#include "draw/Font.h"
#include "draw/KelBrand.h"
#include "session/Maker.h"
#include "tests/app/WidgetCanvas.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kelspende::test::WidgetCanvas;
using kelspende::ui::Header;

// A stand-in link opener on PATH that writes each address it is given to a file: the header's presses reach
// the real launcher code, and no browser starts.
class HeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A TempFolder with no path stops the test here, before the script and log are written
        // relative to the working directory.
        ASSERT_FALSE(folder.path().empty());
        dir = folder.path();
        log = dir / "opened";
        const fs::path opener = dir / "xdg-open";
        // The script appends its first argument and a newline to the log, whose path is written
        // into the script in single quotes.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log.string() << "'\n";
        // owner_all gives the owner read, write and execute; without execute the launcher could
        // not run the script.
        fs::permissions(opener, fs::perms::owner_all);
        // With PATH holding only this folder, no other opener on the system can be found first.
        path.set(dir.c_str());
        // 900 by 56 matches the WidgetCanvas size each test paints into, so the link's right edge
        // lands at 900 - 16.
        header.bounds = {0, 0, 900, 56};
    }

    // The addresses opened so far, once `expected` of them have come or the wait has run out of patience.
    std::vector<std::string> opened(std::size_t expected) const {
        // Each poll rereads the whole file and clears the list first, so lines are never counted
        // twice; whatever was read when the wait ends is returned, so a shortfall shows up as a
        // failed comparison.
        std::vector<std::string> lines;
        kel::test::waitUntil([&] {
            lines.clear();
            std::ifstream in(log);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            return lines.size() >= expected;
        });
        return lines;
    }

    static kel::PointerEvent pointer(float x, float y, kel::PointerAction a = kel::PointerAction::Press,
                                     int button = 0) {
        kel::PointerEvent e;
        e.action = a;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }

    kel::test::TempFolder folder{"header"};
    kel::test::ScopedEnv path{"PATH", nullptr};
    fs::path dir, log;
    Header header;
};

TEST_F(HeaderTest, LinkCoversItsTextTheGapAndTheLogo) {
    WidgetCanvas frame(900, 56);
    EXPECT_TRUE(header.linkRect.empty());
    frame.paint(header);
    const float v = kel::houseFont::regular()->width(Header::linkText(), 14, 1);
    const float logo = 34 * kel::brand::kLogoAspect;
    // Pins the logo width on its own, so a change in the aspect fails here and not only in the
    // rectangle sums below.
    EXPECT_NEAR(logo, 42.24f, 0.01f);
    // Right to left: 16 margin, the logo, a 10 gap, then the link text of width v.
    EXPECT_FLOAT_EQ(header.linkRect.x, 900 - 16 - logo - 10 - v);
    EXPECT_FLOAT_EQ(header.linkRect.y, 0);
    EXPECT_FLOAT_EQ(header.linkRect.x + header.linkRect.w, 900 - 16);
    EXPECT_FLOAT_EQ(header.linkRect.h, 56);

    // The link text and its underline in the accent colour; the title letter by letter (blanks leave no
    // ink), from x 72 on.
    const std::string link = Header::linkText();
    bool linkDrawn = false;
    std::string title;
    // Every drawn text other than the link counts towards the title; since blanks draw nothing,
    // the words join with no spaces.
    for (const kel::TextProbe& p : frame.drawn) {
        if (p.text == link) {
            linkDrawn = true;
            EXPECT_EQ(p.argb, frame.theme.accent);
        } else {
            title += p.text;
        }
    }
    EXPECT_TRUE(linkDrawn);
    EXPECT_EQ(title, "KelvaraCONTROLLERDONATION");
    EXPECT_NEAR(frame.drawn.front().x, 72, 2);
    // y 36 is 8 below the bar's middle; the test expects accent ink there, 2 units into the link.
    EXPECT_EQ(frame.at(header.linkRect.x + 2, 28 + 8), frame.theme.accent);
    EXPECT_EQ(frame.at(38, 28), 0xff7dffa8u); // the mark's bright centre
    EXPECT_EQ(frame.at(450, 55), frame.theme.line);
}

// The cases show the rectangle includes its left edge (r.x) but not x 884 or y 56, and only
// primary-button presses count; release, move and double press are refused.
TEST_F(HeaderTest, PressesOnTheLinkOrLogoOpenTheWebsite) {
    EXPECT_FALSE(header.onPointer(pointer(800, 28))); // before the first paint nothing is clickable
    WidgetCanvas frame(900, 56);
    frame.paint(header);
    const kel::Rect r = header.linkRect;
    struct Case {
        const char* where;
        kel::PointerEvent e;
        bool handled;
    } const cases[] = {
        {"link text", pointer(r.x + 20, 28), true},
        {"logo", pointer(900 - 16 - 20, 28), true},
        {"left edge", pointer(r.x, 0), true},
        {"secondary button", pointer(r.x + 20, 50, kel::PointerAction::Press, 1), false},
        {"middle button", pointer(r.x + 20, 50, kel::PointerAction::Press, 2), false},
        {"just left", pointer(r.x - 0.5f, 28), false},
        {"right margin", pointer(900 - 16, 28), false},
        {"below", pointer(r.x + 20, 56), false},
        {"title", pointer(150, 28), false},
        {"release", pointer(r.x + 20, 28, kel::PointerAction::Release), false},
        {"move", pointer(r.x + 20, 28, kel::PointerAction::Move), false},
        {"double press", pointer(r.x + 20, 28, kel::PointerAction::DoublePress), false},
    };
    // Counts the handled cases, three here, each of which must launch the opener once.
    std::size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(header.onPointer(c.e), c.handled);
        expected += c.handled ? 1 : 0;
    }
    EXPECT_EQ(opened(expected), std::vector<std::string>(expected, kelspende::maker::kWebsite));
}

// Enter and Space are each handled twice, but the repeat opens nothing, so the two keys plus the
// access action give three openings.
TEST_F(HeaderTest, EnterSpaceAndThePressActionOpenTheWebsite) {
    EXPECT_TRUE(header.focusable);
    for (kel::Key k : {kel::Key::Enter, kel::Key::Space}) {
        kel::KeyEvent e;
        e.key = k;
        EXPECT_TRUE(header.onKey(e));
        e.repeat = true; // the key held: still the header's, but no further page
        EXPECT_TRUE(header.onKey(e));
    }
    for (kel::Key k : {kel::Key::Escape, kel::Key::Character, kel::Key::Right}) {
        kel::KeyEvent e;
        e.key = k;
        // A Character key carrying a blank is still refused; only Key::Space counts.
        e.character = k == kel::Key::Character ? ' ' : 0;
        EXPECT_FALSE(header.onKey(e));
    }
    const kel::AccessInfo info = header.access();
    const std::string name =
        std::string("Kelvara Controller Donation - built on Kelvara → ") + kelspende::maker::kWebsiteDomain;
    EXPECT_EQ(info.role, kel::AccessRole::Button);
    EXPECT_EQ(info.name, kel::Text(name));
    EXPECT_EQ(info.value, kel::Text(name));
    ASSERT_EQ(info.actions.size(), 1u);
    EXPECT_EQ(info.actions[0].name, kel::Text("press"));
    // Invoking the action is the third opening the log must show.
    info.actions[0].invoke();
    EXPECT_EQ(opened(3), std::vector<std::string>(3, kelspende::maker::kWebsite));
}

// With PATH pointing nowhere no opener is found, yet the press is still reported as handled.
TEST_F(HeaderTest, AFailedOpenStillCountsAsHandled) {
    ::setenv("PATH", "/nonexistent", 1);
    WidgetCanvas frame(900, 56);
    frame.paint(header);
    EXPECT_TRUE(header.onPointer(pointer(header.linkRect.x + 5, 28)));
}

} // namespace
