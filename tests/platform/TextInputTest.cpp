// Committed text and compositions as the text system reports them, with and without a key.

#include "FakeSurface.h"

namespace {

using host::InputType;
using host::TextOp;
using kel::nw::Kind;
using kel::test::key;
using kel::test::record;

// Builds host input records that carry text-system operations, either attached to a key or on
// their own. run() returns the events the surface produced.
class TextInputTest : public kel::test::OneSurfaceTest {
protected:
    static host::InputEvent keyWith(uint16_t code, const char* chars, std::vector<TextOp> ops) {
        auto e = key(InputType::KeyDown, code, chars);
        e.textOps = std::move(ops);
        return e;
    }
    // A location of -1 means no cursor. A location or length past the text yields -1 for the
    // affected byte offset.
    static TextOp marked(const std::string& text, int64_t location, int64_t length) {
        return TextOp{true, text, location, length};
    }
    static TextOp commit(const std::string& text) { return TextOp{false, text, -1, 0}; }
    // Sends the operation as its own record, the way a text system reports it when no key is
    // involved.
    static host::InputEvent standalone(TextOp op) {
        auto e = record(op.marked ? InputType::SetMarkedText : InputType::InsertText);
        e.text = op.text;
        e.selectedLocation = op.selectedLocation;
        e.selectedLength = op.selectedLength;
        return e;
    }
};

// The dead key gives only a Preedit, whose cursor byte offset 2 lies after the two-byte accent.
// The commit then first sends an empty Preedit with -1,-1 to end the composition, and the
// committed text follows.
TEST_F(TextInputTest, DeadKeyCommitEndsTheCompositionBeforeItsText) {
    const auto dead = run({keyWith(39, "'", {marked("\xC2\xB4", 1, 0)})});
    ASSERT_EQ(dead.size(), 1u); // a key that starts a composition gives no KeyPress
    EXPECT_EQ(dead[0].kind, Kind::Preedit);
    EXPECT_EQ(dead[0].text, "\xC2\xB4");
    EXPECT_EQ(dead[0].x, 2);
    const auto out = run({keyWith(14, "e", {commit("\xC3\xA9")})});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::Preedit);
    EXPECT_EQ(out[0].text, "");
    EXPECT_EQ(out[0].x, -1);
    EXPECT_EQ(out[0].y, -1);
    EXPECT_EQ(out[1].kind, Kind::Text);
    EXPECT_EQ(out[1].codepoint, 0xE9u);
    EXPECT_EQ(out[1].text, "\xC3\xA9");
}

// The case table converts the selection into byte offsets, with x as the begin and y as the end.
// For example, location 1, length 1 over three three-byte kana gives bytes 3 to 6. Location 4 is
// past the text, so both are -1. Length 5 from location 2 keeps begin 6 but gives end -1.
TEST_F(TextInputTest, MarkedTextCursorIsGivenInBytes) {
    const std::string nihon = "\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93"; // に ほ ん
    struct Case {
        std::string text;
        int64_t location, length;
        double begin, end;
    } cases[] = {
        {nihon, 3, 0, 9, 9},
        {nihon, 1, 1, 3, 6},
        {nihon, 0, 3, 0, 9},
        {"ab", -1, 0, -1, -1},
        {nihon, 4, 0, -1, -1},
        {nihon, 2, 5, 6, -1},
        {"a\xF0\x9F\x8E\xB9z", 2, 1, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location * 10 + c.length);
        const auto out = run({standalone(marked(c.text, c.location, c.length))});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, Kind::Preedit);
        EXPECT_EQ(out[0].text, c.text);
        EXPECT_EQ(out[0].x, c.begin);
        EXPECT_EQ(out[0].y, c.end);
    }
}

// Tab, line feed and DEL are dropped, while the euro sign, like a, b and c, is delivered.
TEST_F(TextInputTest, CommitsDropControlCharactersSuchAsTabAndLineFeed) {
    const auto out = run({standalone(commit("a\tb\nc\x7F\xE2\x82\xAC"))});
    std::vector<uint32_t> text;
    for (const auto& e : out) {
        EXPECT_EQ(e.kind, Kind::Text);
        text.push_back(e.codepoint);
    }
    EXPECT_EQ(text, (std::vector<uint32_t>{'a', 'b', 'c', 0x20AC}));
}

// The commit arrives with no key to wait for. The following typed key then yields its KeyPress and
// only its own 'a'.
TEST_F(TextInputTest, CommitWithoutKeyIsDeliveredAtOnceAndNeverHeld) {
    const auto out = run({standalone(commit("\xE6\x97\xA5"))});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].codepoint, 0x65E5u);
    // The next key brings only its own text.
    const auto next = run({kel::test::typed(0, "a", "a")});
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[1].codepoint, uint32_t('a'));
}

TEST_F(TextInputTest, CommitFollowedByNewCompositionKeepsTheNewOne) {
    const auto out = run({keyWith(49, " ", {marked("ka", 2, 0)}),
                          keyWith(0, "a", {commit("\xE3\x81\x8B"), marked("s", 1, 0)})});
    std::vector<Kind> kinds;
    for (const auto& e : out)
        kinds.push_back(e.kind);
    // The commit's Text comes before the new composition, so committing does not end the new one.
    ASSERT_EQ(kinds, (std::vector<Kind>{Kind::Preedit, Kind::Preedit, Kind::Text, Kind::Preedit}));
    // The empty Preedit closes "ka" before the commit's text is delivered.
    EXPECT_EQ(out[1].text, "");
    EXPECT_EQ(out[2].codepoint, 0x304Bu);
    EXPECT_EQ(out[3].text, "s");
}

// While "k" is being composed, the key down gives only the updated Preedit and no KeyPress.
TEST_F(TextInputTest, KeysDuringACompositionBelongToTheInputMethod) {
    run({standalone(marked("k", 1, 0))});
    const auto out = run({keyWith(0, "a", {marked("ka", 2, 0)}), key(InputType::KeyUp, 0, "a")});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::Preedit);
    EXPECT_EQ(out[1].kind, Kind::KeyRelease); // released keys are reported all the same
}

// The space key gives only a KeyPress for Space, with no Text event, so one blank is typed once.
TEST_F(TextInputTest, OneSpaceKeystrokeGivesOneBlank) {
    const auto out = run({kel::test::typed(49, " ", " ")});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::KeyPress);
    EXPECT_EQ(out[0].key, kel::nw::Key::Space);
}

// Control, Command and Control+Shift with these characters each give a single KeyPress and no
// Text.
TEST_F(TextInputTest, ShortcutsNeverTypeText) {
    for (const char* ch : {"a", "c", "v", "x", "=", "z"}) {
        SCOPED_TRACE(ch);
        for (uint32_t flags :
             {host::flag::Control, host::flag::Command, host::flag::Control | host::flag::Shift}) {
            const auto out = run({kel::test::typed(0, ch, ch, flags)});
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0].kind, Kind::KeyPress);
        }
    }
}

// A caret of width 0 is widened to 1. An empty rectangle falls back to a 200-wide strip at the
// bottom, at y 660 - 20. Repeating the same empty rectangle leaves the window untouched, which
// zeroing inputRect first makes visible.
TEST_F(TextInputTest, CandidateRectangleFollowsTheCaret) {
    auto* w = fake->window(id);
    surface->setImeRect({40, 60, 0, 18});
    EXPECT_EQ(w->inputRect.x, 40);
    EXPECT_EQ(w->inputRect.y, 60);
    EXPECT_EQ(w->inputRect.w, 1);
    EXPECT_EQ(w->inputRect.h, 18);
    surface->setImeRect({0, 0, 0, 0}); // no caret: the strip along the bottom
    EXPECT_EQ(w->inputRect.x, 0);
    EXPECT_EQ(w->inputRect.y, 660 - 20);
    EXPECT_EQ(w->inputRect.w, 200);
    w->inputRect = {};
    surface->setImeRect({0, 0, 0, 0}); // unchanged: the input method is left alone
    EXPECT_EQ(w->inputRect.w, 0);
}

// On a scale-2 screen every coordinate is halved, including the widened caret width, which becomes
// 0.5.
TEST_F(TextInputTest, CandidateRectangleOnADoubleScaleScreen) {
    fake->screenList.front().scale = 2;
    auto& s = open(kel::nw::Role::Main, 400, 300);
    s.setImeRect({40, 60, 0, 18});
    const auto& r = fake->window(fake->lastWindowId())->inputRect;
    EXPECT_EQ(r.x, 20);
    EXPECT_EQ(r.y, 30);
    EXPECT_EQ(r.w, 0.5);
    EXPECT_EQ(r.h, 9);
}

} // namespace
