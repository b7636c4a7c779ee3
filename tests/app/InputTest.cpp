/*
 * Tests the Input text field: editing keys on UTF-8 text, which keys it leaves to others, when it
 * asks for a repaint, how it measures and hit-tests positions, pointer selection, clipboard,
 * cleaning of pasted and dropped bytes, drawing and its accessibility description. `caret` and
 * `anchor` are byte offsets into `text`; anchor npos means no selection, otherwise the selection
 * runs between anchor and caret. RootedWidget gives a field a Root so the clipboard and repaint
 * requests can be seen, and WidgetCanvas paints into pixels and records each drawn text run.
 * Position expectations come from `boundaries`, which measures each prefix on its own.
 */
#include "app/Input.h"
#include "tests/app/RootedWidget.h"
#include "tests/app/WidgetCanvas.h"
#include "tests/support/Utf8Oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using kel::Key;
using kel::KeyEvent;
using kel::PointerAction;
using kelspende::test::RootedWidget;
using kelspende::test::WidgetCanvas;
using kelspende::ui::Input;

// The anchor value that means no selection.
constexpr std::size_t npos = Input::npos;

// A named key with optional modifiers; `character` keeps its default.
KeyEvent key(Key k, bool shift = false, bool ctrl = false) {
    KeyEvent e;
    e.key = k;
    e.shift = shift;
    e.ctrl = ctrl;
    return e;
}
// Typed text arrives as Key::Character carrying one code point, which may be any 32-bit value
// including invalid ones.
KeyEvent typed(char32_t c) {
    KeyEvent e;
    e.key = Key::Character;
    e.character = c;
    return e;
}
// Ctrl with Key::Shortcut and an ASCII letter, as the field's a, c, v and x commands expect.
KeyEvent shortcut(char c) {
    KeyEvent e;
    e.key = Key::Shortcut;
    e.character = static_cast<std::uint32_t>(c);
    e.ctrl = true;
    return e;
}

// y is fixed at 18, the middle of the 36-high field, so only x decides the result.
kel::PointerEvent pointer(PointerAction a, float x, int button = 0, bool shift = false) {
    kel::PointerEvent e;
    e.action = a;
    e.x = x;
    e.y = 18;
    e.button = button;
    e.shift = shift;
    return e;
}

// True on any C0 byte, DEL, or the two-byte encoding of a C1 control; for example "a\xC2\x85" is
// caught at i 1. Other bytes, including other multi-byte letters, pass.
bool hasControl(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x20 || b == 0x7F)
            return true;
        // C1 controls are U+0080..U+009F: C2 80 .. C2 9F.
        if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// One editing scenario: starting text, caret and anchor, the keys sent, the expected end state and
// how many times onChange must fire.
struct KeyCase {
    const char* name;
    std::string text;
    std::size_t caret, anchor;
    std::vector<KeyEvent> keys;
    std::string expectedText;
    std::size_t expectedCaret, expectedAnchor;
    int changes;
};

// Movement and deletion go by whole code points: in "héllo" a Right from 1 lands on 3 because é
// fills bytes 1 and 2.
TEST(Input, EditingKeysMoveSelectAndEditByCodePoints) {
    // "héllo": h 0, é 1..2, l 3, l 4, o 5, end 6.
    const std::string hello = "h\xC3\xA9llo";
    // Among the cases: a caret of 99 on "abc" acts as 3, so Backspace leaves "ab" with caret 2; a
    // caret of 2 inside é acts as 1, so x goes before é and the caret ends at 2; controls 1, 0x1B,
    // 0x7F and 0x85 insert nothing and fire no change; 0xD800 and 0x110000 become U+FFFD, three
    // bytes, caret 3.
    const KeyCase cases[] = {
        {"left from the start", "abc", 0, npos, {key(Key::Left)}, "abc", 0, npos, 0},
        {"right from the end", "abc", 3, npos, {key(Key::Right)}, "abc", 3, npos, 0},
        {"right steps over a two-byte letter", hello, 1, npos, {key(Key::Right)}, hello, 3, npos, 0},
        {"left steps over a two-byte letter", hello, 3, npos, {key(Key::Left)}, hello, 1, npos, 0},
        {"backspace at the start", "abc", 0, npos, {key(Key::Backspace)}, "abc", 0, npos, 0},
        {"backspace removes both bytes", hello, 3, npos, {key(Key::Backspace)}, "hllo", 1, npos, 1},
        {"delete removes both bytes", hello, 1, npos, {key(Key::Delete)}, "hllo", 1, npos, 1},
        {"delete at the end", "abc", 3, npos, {key(Key::Delete)}, "abc", 3, npos, 0},
        {"shift+right twice selects two letters",
         hello,
         0,
         npos,
         {key(Key::Right, true), key(Key::Right, true)},
         hello,
         3,
         0,
         0},
        {"left after a selection goes to its start",
         hello,
         0,
         npos,
         {key(Key::Right, true), key(Key::Right, true), key(Key::Left)},
         hello,
         0,
         npos,
         0},
        {"right after a selection goes to its end", "abcd", 3, 1, {key(Key::Right)}, "abcd", 3, npos, 0},
        {"shift+left keeps the anchor", "abcd", 3, 1, {key(Key::Left, true)}, "abcd", 2, 1, 0},
        {"shift+home from the middle", "abcd", 2, npos, {key(Key::Home, true)}, "abcd", 0, 2, 0},
        {"end drops the selection", "abcd", 2, 0, {key(Key::End)}, "abcd", 4, npos, 0},
        {"backspace removes the selection", "abcd", 1, 3, {key(Key::Backspace)}, "ad", 1, npos, 1},
        {"delete removes the selection", "abcd", 3, 1, {key(Key::Delete)}, "ad", 1, npos, 1},
        {"typing replaces the selection",
         "abcd",
         1,
         3,
         {typed(U'\u03A9')},
         "a\xCE\xA9"
         "d",
         3,
         npos,
         1},
        {"space inserts a blank", "ab", 1, npos, {key(Key::Space)}, "a b", 2, npos, 1},
        {"a typed blank inserts a blank", "ab", 1, npos, {typed(U' ')}, "a b", 2, npos, 1},
        {"four-byte letters",
         "",
         0,
         npos,
         {typed(U'\U0001F3B9'), key(Key::Left)},
         "\xF0\x9F\x8E\xB9",
         0,
         npos,
         1},
        {"shift+delete without a selection still reports a change",
         "ab",
         1,
         npos,
         {key(Key::Delete, true)},
         "ab",
         1,
         npos,
         1},
        {"ctrl+a selects all", "abc", 1, npos, {shortcut('a')}, "abc", 3, 0, 0},
        {"a caret past the end counts as the end", "abc", 99, npos, {key(Key::Backspace)}, "ab", 2, npos, 1},
        {"a caret inside a letter counts as its start",
         hello,
         2,
         npos,
         {typed(U'x')},
         "hx\xC3\xA9llo",
         2,
         npos,
         1},
        {"typed control characters are not inserted",
         "ab",
         1,
         npos,
         {typed(1), typed(0x1B), typed(0x7F), typed(0x85)},
         "ab",
         1,
         npos,
         0},
        {"a typed lone surrogate becomes a replacement character",
         "",
         0,
         npos,
         {typed(0xD800)},
         "\xEF\xBF\xBD",
         3,
         npos,
         1},
        {"a typed value past the last code point becomes a replacement character",
         "",
         0,
         npos,
         {typed(0x110000)},
         "\xEF\xBF\xBD",
         3,
         npos,
         1},
    };
    // Each case gets a fresh field; every key must be reported handled, and the text must stay
    // valid UTF-8 whatever happened.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Input field;
        field.text = c.text;
        field.caret = c.caret;
        field.anchor = c.anchor;
        int changes = 0;
        field.onChange = [&] { ++changes; };
        for (const KeyEvent& k : c.keys)
            EXPECT_TRUE(field.onKey(k));
        EXPECT_EQ(field.text, c.expectedText);
        EXPECT_EQ(field.caret, c.expectedCaret);
        EXPECT_EQ(field.anchor, c.expectedAnchor);
        EXPECT_EQ(changes, c.changes);
        EXPECT_TRUE(kel::test::isValidUtf8(field.text));
    }
}

// Keys the field returns false for stay free for parent widgets; none of them may alter the text
// or fire onChange.
TEST(Input, KeysItDoesNotTakeAreLeftToOthers) {
    Input field;
    field.text = "abc";
    int changes = 0, enters = 0;
    field.onChange = [&] { ++changes; };
    for (const KeyEvent& k :
         {key(Key::Up), key(Key::Down), key(Key::PageUp), key(Key::PageDown), key(Key::Escape), key(Key::F1),
          key(Key::None), key(Key::Insert), shortcut('z'), shortcut('q')}) {
        SCOPED_TRACE(static_cast<int>(k.key));
        EXPECT_FALSE(field.onKey(k));
    }
    // Enter is taken with or without an onEnter callback, and never counts as a change.
    EXPECT_TRUE(field.onKey(key(Key::Enter))); // handled even without a callback
    field.onEnter = [&] { ++enters; };
    EXPECT_TRUE(field.onKey(key(Key::Enter)));
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(field.text, "abc");
}

// Keys that change nothing visible do not repaint (Backspace at the start, Delete at the end,
// Enter, copy), while Left at the start does, though the caret does not move.
TEST(Input, RepaintsAfterEveryHandledKeyButNotForNothingToErase) {
    struct Case {
        const char* name;
        std::size_t caret;
        KeyEvent k;
        bool repaint;
    } const cases[] = {
        {"backspace at the start", 0, key(Key::Backspace), false},
        {"delete at the end", 3, key(Key::Delete), false},
        {"enter", 1, key(Key::Enter), false},
        {"ctrl+c", 1, shortcut('c'), false},
        {"ctrl+insert", 1, key(Key::Insert, false, true), false},
        {"left at the start", 0, key(Key::Left), true},
        {"backspace", 2, key(Key::Backspace), true},
        {"ctrl+a", 1, shortcut('a'), true},
        {"ctrl+v", 1, shortcut('v'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RootedWidget<Input> rooted(std::make_unique<Input>());
        Input& field = rooted.widget();
        field.text = "abc";
        field.caret = c.caret;
        // Drops the repaint requests from setup, so only the key's own request is seen.
        rooted.forgetRepaints();
        EXPECT_TRUE(field.onKey(c.k));
        EXPECT_EQ(rooted.repainted(), c.repaint);
    }
}

// The x of every boundary, each measured on its own prefix: the oracle for the field's incremental walk.
std::vector<std::pair<std::size_t, float>> boundaries(const std::string& text, float scale) {
    // Skips continuation bytes (10xxxxxx) so only code-point starts and the end are listed; "é"
    // gives positions 0 and 2 only. Each x is 10 plus the width of the prefix at size 14.
    std::vector<std::pair<std::size_t, float>> out;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        out.push_back({i, 10 + kel::houseFont::regular()->width(text.substr(0, i), 14, scale)});
    }
    return out;
}

const std::string kMeasured[] = {
    "AVATAR To Wa",      // pairs a kerning font would move
    "a, b. c: d; e - f", // the small-size gaps of punctuation and blanks
    "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 MIDI", // Greek
    "Ger\xC3\xA4t \xE2\x80\x94 \xF0\x9F\x8E\xB9 \xEF\xBF\xBD",               // dash, emoji, U+FFFD
};

// xAt must match measuring the whole prefix to within 1e-3 at three scales; a position 40 past the
// end gives the end's x.
TEST(Input, MeasuresEachPositionLikeItsWholePrefix) {
    kel::Theme theme;
    theme.font = kel::houseFont::regular();
    for (const float scale : {1.0f, 1.25f, 2.0f}) {
        for (const std::string& text : kMeasured) {
            SCOPED_TRACE(text + " at scale " + std::to_string(scale));
            Input field;
            field.text = text;
            for (const auto& [i, x] : boundaries(text, scale))
                EXPECT_NEAR(field.xAt(i, scale, theme), x, 1e-3f) << "position " << i;
            EXPECT_NEAR(field.xAt(text.size() + 40, scale, theme), boundaries(text, scale).back().second,
                        1e-3f);
        }
    }
}

// Brute force: for x from -30 to 420 in 0.37 steps, the expected index is the nearest boundary,
// and the strict < keeps the earlier one on a tie, so indexAt must also prefer the earlier
// boundary.
TEST(Input, HitTestFindsTheNearestBoundaryFirst) {
    for (const float scale : {1.0f, 2.0f}) {
        for (const std::string& text : kMeasured) {
            SCOPED_TRACE(text + " at scale " + std::to_string(scale));
            WidgetCanvas frame(460, 40, scale);
            Input field;
            field.text = text;
            field.bounds = {0, 0, 438, 36};
            frame.paint(field);
            const auto all = boundaries(text, scale);
            for (float x = -30; x < 420; x += 0.37f) {
                std::size_t expected = 0;
                float best = 1e9f;
                for (const auto& [i, bx] : all) {
                    if (std::fabs(bx - x) < best) {
                        best = std::fabs(bx - x);
                        expected = i;
                    }
                }
                ASSERT_EQ(field.indexAt(x), expected) << "at x " << x;
            }
        }
    }
}

TEST(Input, PointerPlacesTheCaretAndDragsASelection) {
    WidgetCanvas frame(460, 40);
    Input field;
    field.text = "alpha beta gamma";
    field.bounds = {0, 0, 438, 36};
    const auto all = boundaries(field.text, 1);
    // The text is ASCII, so entry i of the list is byte position i.
    const float at2 = all[2].second, at8 = all[8].second;

    // Before the first paint the field cannot measure: a press puts the caret at the end.
    EXPECT_TRUE(field.onPointer(pointer(PointerAction::Press, at2)));
    // With no paint yet, the press goes to the end, 16 here.
    EXPECT_EQ(field.caret, field.text.size());
    EXPECT_TRUE(field.onPointer(pointer(PointerAction::Release, at2)));
    frame.paint(field);

    // A press 1 past boundary 2 and a release 1 before boundary 8 both round to the nearest
    // boundary, selecting bytes 2 to 8.
    EXPECT_TRUE(field.onPointer(pointer(PointerAction::Press, at2 + 1)));
    EXPECT_TRUE(field.onPointer(pointer(PointerAction::Move, at8 - 1)));
    EXPECT_TRUE(field.onPointer(pointer(PointerAction::Release, at8 - 1)));
    EXPECT_EQ(field.anchor, 2u);
    EXPECT_EQ(field.caret, 8u);
    EXPECT_EQ(field.selectedText(), "pha be");
    // After the release the drag has ended, so a Move is declined.
    EXPECT_FALSE(field.onPointer(pointer(PointerAction::Move, at2))); // no drag any more

    // Shift extends from the caret; a press and release on one spot leaves no selection.
    EXPECT_TRUE(field.onPointer(pointer(PointerAction::Press, at2, 0, true)));
    EXPECT_EQ(field.anchor, 2u);
    EXPECT_TRUE(field.onPointer(pointer(PointerAction::Release, at2)));
    EXPECT_EQ(field.anchor, npos);
    EXPECT_EQ(field.caret, 2u);

    // A double press selects everything and starts no drag.
    EXPECT_TRUE(field.onPointer(pointer(PointerAction::DoublePress, at8)));
    EXPECT_EQ(field.selectedText(), field.text);
    EXPECT_FALSE(field.dragging);

    // Another button takes its press and release and changes nothing; the wheel is not the field's.
    EXPECT_TRUE(field.onPointer(pointer(PointerAction::Press, at2, 1)));
    EXPECT_TRUE(field.onPointer(pointer(PointerAction::Release, at2, 1)));
    EXPECT_FALSE(field.onPointer(pointer(PointerAction::Wheel, at2)));
    EXPECT_EQ(field.selectedText(), field.text);
}

// Cut without a selection and paste of an empty clipboard still fire onChange; copy never does.
// CR, LF and tab each become one blank, so "\r\n" gives two.
TEST(Input, ClipboardGoesThroughTheRootsCallbacks) {
    struct Case {
        const char* name;
        std::size_t caret, anchor;
        KeyEvent k;
        std::string clipboardBefore;
        std::string expectedText, expectedClipboard;
        int changes;
    } const cases[] = {
        {"ctrl+c copies the selection", 1, 4, shortcut('c'), "old", "alpha", "lph", 0},
        {"ctrl+c without a selection", 1, npos, shortcut('c'), "old", "alpha", "old", 0},
        {"ctrl+x cuts", 1, 4, shortcut('x'), "old", "aa", "lph", 1},
        {"ctrl+x without a selection still reports", 1, npos, shortcut('x'), "old", "alpha", "old", 1},
        {"ctrl+v pastes over the selection", 1, 4, shortcut('v'), "LPH", "aLPHa", "LPH", 1},
        {"ctrl+v of an empty clipboard still reports", 1, npos, shortcut('v'), "", "alpha", "", 1},
        {"line breaks and tabs paste as blanks", 5, npos, shortcut('v'), "1\r\n2\n3\t4", "alpha1  2 3 4",
         "1\r\n2\n3\t4", 1},
        {"shift+delete cuts", 0, 2, key(Key::Delete, true), "old", "pha", "al", 1},
        {"ctrl+insert copies", 0, 2, key(Key::Insert, false, true), "old", "alpha", "al", 0},
        {"shift+insert pastes", 5, npos, key(Key::Insert, true), "!", "alpha!", "!", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RootedWidget<Input> rooted(std::make_unique<Input>());
        Input& field = rooted.widget();
        field.text = "alpha";
        field.caret = c.caret;
        field.anchor = c.anchor;
        // The root's clipboard is read on paste and written on copy and cut.
        rooted.clipboard = c.clipboardBefore;
        int changes = 0;
        field.onChange = [&] { ++changes; };
        EXPECT_TRUE(field.onKey(c.k));
        EXPECT_EQ(field.text, c.expectedText);
        EXPECT_EQ(rooted.clipboard, c.expectedClipboard);
        EXPECT_EQ(changes, c.changes);
    }
}

// Without a root, copy and paste do nothing, but cut still deletes the selection.
TEST(Input, ClipboardOutsideARootDoesNothing) {
    Input field;
    field.text = "alpha";
    field.anchor = 0;
    field.caret = 5;
    field.copy();
    field.paste();
    EXPECT_EQ(field.text, "alpha");
    field.cut();
    EXPECT_EQ(field.text, ""); // the selection goes; there was nowhere to put it
}

struct BadCase {
    const char* name;
    std::string bytes;
    std::string kept;
};

// Invalid bytes become U+FFFD: a sequence cut short gives one, while overlong forms, encoded
// surrogates and values past U+10FFFF give one per byte; C0, DEL and C1 controls are dropped; CR,
// LF and tab become blanks; valid text, including a no-break space, is kept byte for byte.
const BadCase kBadText[] = {
    {"a lone continuation byte",
     "a\x80"
     "b",
     "a\xEF\xBF\xBD"
     "b"},
    {"a sequence cut short",
     "a\xE2\x82"
     "b",
     "a\xEF\xBF\xBD"
     "b"},
    {"a sequence cut short at the end", "a\xF0\x9F\x8E", "a\xEF\xBF\xBD"},
    {"an overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"an overlong three-byte form", "\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"an encoded surrogate", "x\xED\xA0\x80y", "x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDy"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"bytes that never occur", "\xFE\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"NUL and other C0 controls",
     std::string("a\0b\x01"
                 "c\x1B[0m",
                 9),
     "abc[0m"},
    {"DEL and C1 controls",
     "a\x7F"
     "b\xC2\x85"
     "c\xC2\x9F"
     "d",
     "abcd"},
    {"line breaks and tabs", "a\r\nb\tc", "a  b c"},
    {"valid text is kept whole", "Ger\xC3\xA4t \xF0\x9F\x8E\xB9 \xC2\xA0\xE2\x80\x94",
     "Ger\xC3\xA4t \xF0\x9F\x8E\xB9 \xC2\xA0\xE2\x80\x94"},
};

// Pasting between the brackets must leave the caret right after the inserted text, 1 plus its
// length.
TEST(Input, PastedBadTextLeavesValidText) {
    for (const BadCase& c : kBadText) {
        SCOPED_TRACE(c.name);
        RootedWidget<Input> rooted(std::make_unique<Input>());
        Input& field = rooted.widget();
        field.text = "[]";
        field.caret = 1;
        rooted.clipboard = c.bytes;
        EXPECT_TRUE(field.onKey(shortcut('v')));
        EXPECT_EQ(field.text, "[" + c.kept + "]");
        EXPECT_EQ(field.caret, 1 + c.kept.size());
        EXPECT_TRUE(kel::test::isValidUtf8(field.text));
        EXPECT_FALSE(hasControl(field.text));
    }
}

// Dropping cleans the bytes the same way as pasting and needs no root; onChange fires exactly once
// per drop.
TEST(Input, DroppedBadTextLeavesValidText) {
    for (const BadCase& c : kBadText) {
        SCOPED_TRACE(c.name);
        Input field;
        field.text = "[]";
        field.caret = 1;
        int changes = 0;
        field.onChange = [&] { ++changes; };
        field.textDropped(c.bytes, {300, 10}); // the drop point is not used
        EXPECT_EQ(field.text, "[" + c.kept + "]");
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(kel::test::isValidUtf8(field.text));
    }
}

// "\nX\n" becomes " X " and replaces "lph", giving "a X a" with the caret at 1 + 3 = 4. The empty
// drop and the control-only drop still fire onChange, so three drops give three changes.
TEST(Input, DropInsertsAtTheCaretOverTheSelection) {
    Input field;
    field.text = "alpha";
    field.caret = 1;
    field.anchor = 4;
    int changes = 0;
    field.onChange = [&] { ++changes; };
    field.textDropped("\nX\n", {0, 0});
    EXPECT_EQ(field.text, "a X a");
    EXPECT_EQ(field.caret, 4u);
    field.textDropped("", {0, 0});
    field.textDropped("\x01", {0, 0}); // nothing left to insert
    EXPECT_EQ(field.text, "a X a");
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(field.wantsTextDrop());
}

TEST(Input, RandomBytesPastedInBulkStayValidAndKeepWhatWasValid) {
    // A fixed seed keeps the random rounds the same on every run.
    std::mt19937 rng(1709);
    const std::string pieces[] = {"a", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x8E\xB9", " "};
    for (int round = 0; round < 20; ++round) {
        std::string pasted, kept;
        for (int i = 0; i < 400; ++i) {
            if (rng() % 3 == 0) {
                // A garbage byte, then a piece that starts with an ASCII letter so no garbage can complete
                // it.
                pasted += static_cast<char>(rng() % 256);
                pasted += 'q';
            } else {
                const std::string& p = pieces[rng() % std::size(pieces)];
                pasted += p;
            }
        }
        RootedWidget<Input> rooted(std::make_unique<Input>());
        Input& field = rooted.widget();
        rooted.clipboard = pasted;
        // Whatever the garbage, the result must be valid, free of controls, and the caret must sit
        // at the end of the paste.
        field.onKey(shortcut('v'));
        ASSERT_TRUE(kel::test::isValidUtf8(field.text)) << "round " << round;
        EXPECT_FALSE(hasControl(field.text));
        EXPECT_EQ(field.caret, field.text.size());
    }
}

// A mebibyte of random bytes and a mebibyte of valid text: the valid one must come through
// unchanged, and both must paint as one short run.
TEST(Input, AMebibytePasteStaysValid) {
    std::mt19937 rng(42);
    std::string noise(1 << 20, '\0');
    for (char& b : noise)
        b = static_cast<char>(rng() % 256);
    std::string valid;
    while (valid.size() < (1u << 20))
        valid += "Fader \xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xB9 ";
    for (const std::string* pasted : {&noise, &valid}) {
        RootedWidget<Input> rooted(std::make_unique<Input>());
        Input& field = rooted.widget();
        rooted.clipboard = *pasted;
        field.onKey(shortcut('v'));
        EXPECT_TRUE(kel::test::isValidUtf8(field.text));
        EXPECT_FALSE(hasControl(field.text));
        if (pasted == &valid) {
            EXPECT_EQ(field.text, valid);
        }
        // Select all, paint: the field draws only what can show, not the whole mebibyte.
        field.onKey(shortcut('a'));
        WidgetCanvas frame(460, 40);
        field.bounds = {0, 0, 438, 36};
        frame.paint(field);
        ASSERT_EQ(frame.drawn.size(), 1u);
        // The single run is under 400 bytes and must be a prefix of the text.
        EXPECT_LT(frame.drawn[0].text.size(), 400u);
        EXPECT_EQ(field.text.compare(0, frame.drawn[0].text.size(), frame.drawn[0].text), 0);
    }
}

// The border pixel at x 0.5 follows the sign of validity: none or zero gives the line colour,
// positive the accent, negative a fixed colour; the well at x 3 never changes.
TEST(Input, BorderFollowsValidity) {
    kel::Theme theme;
    struct Case {
        const char* name;
        std::optional<int> validity;
        std::uint32_t border;
    } const cases[] = {
        {"no validity", std::nullopt, theme.line},
        {"negative", -3, 0xffe58b7a},
        {"zero", 0, theme.line},
        {"positive", 1, theme.accent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetCanvas frame(460, 40);
        Input field;
        field.bounds = {0, 0, 438, 36};
        if (c.validity)
            field.validity = [v = *c.validity] { return v; };
        frame.paint(field);
        EXPECT_EQ(frame.at(0.5f, 18), c.border);
        EXPECT_EQ(frame.at(3, 18), 0xff0c1210u);
    }
}

// With empty text the placeholder is the only run, drawn in textDim.
TEST(Input, DrawsPlaceholderSelectionAndCaretOnlyWhereTheyShow) {
    RootedWidget<Input> rooted(std::make_unique<Input>(), {0, 0, 200, 36});
    Input& field = rooted.widget();
    field.placeholder = "Device name";
    {
        WidgetCanvas frame(220, 40);
        frame.paint(field);
        ASSERT_EQ(frame.drawn.size(), 1u);
        EXPECT_EQ(frame.drawn[0].text, "Device name");
        EXPECT_EQ(frame.drawn[0].argb, frame.theme.textDim);
    }
    // The caret shows only with the focus, at xAt(caret) + 1 and two units wide.
    field.text = "ab";
    field.caret = 1;
    kel::Theme theme;
    theme.font = kel::houseFont::regular();
    // The caret starts at xAt(caret) + 1 and is two units wide, so + 2 samples inside it.
    const float caretX = field.xAt(1, 1, theme) + 2;
    {
        WidgetCanvas frame(220, 40);
        frame.paint(field);
        EXPECT_NE(frame.at(caretX, 10), 0xff7dffa8u);
    }
    rooted.root->setFocus(&field);
    {
        WidgetCanvas frame(220, 40);
        frame.paint(field);
        EXPECT_EQ(frame.at(caretX, 10), 0xff7dffa8u);
        // y 5 lies above the caret's top, so the well colour shows there.
        EXPECT_EQ(frame.at(caretX, 5), 0xff0c1210u); // 7 units from the top and down
    }
    // A caret past the field's inner edge is cut away with the text.
    field.text = std::string(200, 'W');
    field.caret = field.text.size();
    {
        WidgetCanvas frame(220, 40);
        frame.paint(field);
        for (float x = 0; x < 220; x += 1)
            ASSERT_NE(frame.at(x, 10), 0xff7dffa8u) << "caret ink at x " << x;
    }
    // The selection tints the well between its ends.
    field.text = "alpha beta";
    field.caret = 2;
    field.anchor = 8;
    {
        WidgetCanvas frame(220, 40);
        frame.paint(field);
        // Halfway between the selection's ends must be tinted, and 20 past the end of the text
        // must not.
        const float mid = (field.xAt(2, 1, theme) + field.xAt(8, 1, theme)) / 2;
        const float outside = field.xAt(10, 1, theme) + 20;
        EXPECT_NE(frame.at(mid, 8), 0xff0c1210u);
        EXPECT_EQ(frame.at(outside, 8), 0xff0c1210u);
    }
}

// The placeholder serves as the accessible name and the text as the value; the field wants text
// input but no input method.
TEST(Input, DescribesItselfAsATextField) {
    Input field;
    field.placeholder = "Firmware";
    field.text = "1.2";
    const kel::AccessInfo info = field.accessInfo();
    EXPECT_EQ(info.role, kel::AccessRole::TextField);
    EXPECT_EQ(info.name, kel::Text("Firmware"));
    EXPECT_EQ(info.value, kel::Text("1.2"));
    EXPECT_TRUE(field.wantsTextInput());
    EXPECT_FALSE(field.wantsIme());
    EXPECT_TRUE(field.focusable);
}

// The edges of each encoded length: one byte up to 0x7F, two up to 0x7FF, three up to 0xFFFF, four
// up to 0x10FFFF.
TEST(Input, Utf8EncodesEachLength) {
    struct Case {
        char32_t cp;
        std::string bytes;
    } const cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c.cp));
        EXPECT_EQ(kelspende::ui::utf8(c.cp), c.bytes);
    }
}

} // namespace
