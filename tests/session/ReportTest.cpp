/*
 * Checks the donation reports a Session produces, as plain text and as JSON, against exact
 * expectations. Sessions are filled by feeding messages with feed while the current step is set
 * directly, and typed fields are assigned as plain strings. A fixed dateProvider keeps the output
 * the same on every run. The free functions clean and jsonString are tested on their own with
 * tables of cases: clean on byte limits, malformed UTF-8 and invisible controls, and jsonString on
 * which bytes it escapes.
 */
#include "session/Session.h"
#include "tests/support/Utf8Oracle.h"

#include <gtest/gtest.h>

#include <cctype>

namespace kelspende {
namespace {

// Fixes the report date through dateProvider. The lambda copies only the pointer, so callers pass
// string literals that outlive the Session.
Session withDate(const char* date) {
    Session s;
    s.dateProvider = [date] { return std::string(date); };
    return s;
}

// Device 'Test Keys 25', two knobs (one swept over its range, one offset encoder) and a pitch wheel.
Session workedExample() {
    // Step 0 (Knobs) is current by default, so both knob loops land there. i*127/40 runs from 0 at
    // i=0 to 127 at i=40 in 41 messages, which gives the count and range the JSON expects for
    // control 74.
    Session s = withDate("2025-03-14");
    s.device = "Test Keys 25";
    s.consent = true;
    for (int i = 0; i <= 40; ++i)
        s.feed({Kind::ControlChange, 1, 74, i * 127 / 40});
    // These values lie within 2 of 64, so control 71 reads as an offset encoder; that gives it
    // "relative": true and puts it on the Possibly relative line.
    for (const int v : {63, 65, 64, 66})
        s.feed({Kind::ControlChange, 1, 71, v});
    // Step 4 takes the pitch wheel. i*16383/29 sweeps 0..16383 in 30 messages, which is recorded
    // at seven bits as 0..127.
    s.current = 4;
    for (int i = 0; i < 30; ++i)
        s.feed({Kind::PitchBend, 1, 0, i * 16383 / 29});
    return s;
}

TEST(Report, WorkedExampleAsText) {
    // Firmware and mode are never set here: the text shows them as unknown and -, while the JSON
    // gives empty strings. The bend line lists no numbers.
    EXPECT_EQ(workedExample().text(), "Kelvara Controller Donation (format 1)\n"
                                      "Device: Test Keys 25\n"
                                      "Firmware: unknown\n"
                                      "Factory state: yes\n"
                                      "Mode: -\n"
                                      "System: Linux\n"
                                      "Program: " KEL_PROGRAM_VERSION "\n"
                                      "Date: 2025-03-14\n"
                                      "Consent: yes (privacy text 1)\n"
                                      "Knobs ch1 cc: 74 71\n"
                                      "Wheels ch1 bend:\n"
                                      "Possibly relative: 71@ch1\n");
}

TEST(Report, WorkedExampleAsJson) {
    // Controls appear in step order and then in capture order. The bend's number is 0, and its max
    // is 127 because bends are stored at seven bits.
    EXPECT_EQ(
        workedExample().json(),
        "{\n"
        "  \"format\": 1,\n"
        "  \"app\": \"kel-controller-spende\",\n"
        "  \"version\": \"" KEL_PROGRAM_VERSION "\",\n"
        "  \"date\": \"2025-03-14\",\n"
        "  \"system\": \"Linux\",\n"
        "  \"device\": \"Test Keys 25\",\n"
        "  \"firmware\": \"\",\n"
        "  \"mode\": \"\",\n"
        "  \"factoryState\": true,\n"
        "  \"consent\": true,\n"
        "  \"privacyTextVersion\": 1,\n"
        "  \"controls\": [\n"
        "    {\"group\": \"Knobs\", \"kind\": \"cc\", \"channel\": 1, \"number\": 74, \"min\": 0, \"max\": "
        "127, "
        "\"count\": 41, \"relative\": false},\n"
        "    {\"group\": \"Knobs\", \"kind\": \"cc\", \"channel\": 1, \"number\": 71, \"min\": 63, \"max\": "
        "66, "
        "\"count\": 4, \"relative\": true},\n"
        "    {\"group\": \"Wheels\", \"kind\": \"bend\", \"channel\": 1, \"number\": 0, \"min\": 0, \"max\": "
        "127, \"count\": 30, \"relative\": false}\n"
        "  ]\n"
        "}\n");
}

// A button or sustain pedal that sends 127 and 0 is the commonest control of all; only the encoder is listed.
TEST(Report, MomentaryButtonsAndPedalsAreNotRelative) {
    // 71 sends 1, 127, 1, one step each way, which counts as relative. Control 20 (Buttons, step
    // 3) and control 64 (Wheels, step 4) only jump between 0 and 127 and must not be listed.
    Session s = withDate("2025-01-02");
    for (const int v : {1, 127, 1})
        s.feed({Kind::ControlChange, 1, 71, v});
    s.current = 3;
    for (const int v : {127, 0, 127})
        s.feed({Kind::ControlChange, 1, 20, v});
    s.current = 4;
    for (const int v : {127, 0, 127, 0})
        s.feed({Kind::ControlChange, 1, 64, v});
    const std::string text = s.text();
    EXPECT_TRUE(text.ends_with("Knobs ch1 cc: 71\nButtons ch1 cc: 20\nWheels ch1 cc: 64\n"
                               "Possibly relative: 71@ch1\n"))
        << text;
    const std::string json = s.json();
    EXPECT_NE(json.find("\"number\": 20, \"min\": 0, \"max\": 127, \"count\": 3, \"relative\": false}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"number\": 64, \"min\": 0, \"max\": 127, \"count\": 4, \"relative\": false}"),
              std::string::npos)
        << json;
}

TEST(Report, EmptySessionEndsAfterConsentAndHasAnEmptyArray) {
    Session s = withDate("2025-01-02");
    // Fields made only of blanks or control bytes clean to empty strings. They show as nothing,
    // unlike the unset fields of the worked example, which show as unknown and -.
    s.device = " \t\n";
    s.firmware = "   ";
    s.mode = "\x01";
    const std::string text = s.text();
    EXPECT_NE(text.find("Device: \nFirmware: \nFactory state: yes\nMode: \n"), std::string::npos) << text;
    // With no controls captured, the text stops after the consent line, and consent defaults to
    // no.
    EXPECT_TRUE(text.ends_with("Consent: no (privacy text 1)\n")) << text;
    const std::string json = s.json();
    EXPECT_NE(json.find("  \"device\": \"\",\n  \"firmware\": \"\",\n  \"mode\": \"\",\n"),
              std::string::npos);
    EXPECT_TRUE(json.ends_with("  \"privacyTextVersion\": 1,\n  \"controls\": []\n}\n")) << json;
}

TEST(Report, GroupsLinesByChannelAndKindInOrderOfFirstCapture) {
    Session s = withDate("2025-01-02");
    // Pads (step 2) take notes and control changes. Lines are grouped by channel and kind, so 36
    // and 37 share one line although a cc came between them, and groups appear in the order of
    // their first message.
    s.current = 2;
    s.feed({Kind::Note, 10, 36, 90});
    s.feed({Kind::ControlChange, 10, 20, 1});
    s.feed({Kind::Note, 10, 37, 90});
    s.feed({Kind::Note, 1, 60, 90});
    s.current = 4;
    s.feed({Kind::Pressure, 2, 0, 50});
    s.feed({Kind::ControlChange, 1, 1, 50});
    s.steps[2].skipped = true; // skipped steps still report what they found
    const std::string text = s.text();
    EXPECT_TRUE(text.ends_with("Consent: no (privacy text 1)\n"
                               "Pads ch10 note: 36 37\n"
                               "Pads ch10 cc: 20\n"
                               "Pads ch1 note: 60\n"
                               "Wheels ch2 pressure:\n"
                               "Wheels ch1 cc: 1\n"))
        << text;
}

TEST(Report, LimitsAndCleansTypedFields) {
    Session s = withDate("d");
    // Device is cut to 80 bytes and mode to 40. Firmware shows its blank runs joined to one space
    // and its ends trimmed.
    s.device = std::string(100, 'D');
    s.firmware = "  v1\t\t2 ";
    s.mode = std::string(50, 'M');
    const std::string text = s.text();
    EXPECT_NE(text.find("Device: " + std::string(80, 'D') + "\n"), std::string::npos);
    EXPECT_NE(text.find("Firmware: v1 2\n"), std::string::npos);
    EXPECT_NE(text.find("Mode: " + std::string(40, 'M') + "\n"), std::string::npos);
    const std::string json = s.json();
    EXPECT_NE(json.find("\"device\": \"" + std::string(80, 'D') + "\""), std::string::npos);
    EXPECT_NE(json.find("\"firmware\": \"v1 2\""), std::string::npos);
}

// Typed fields may hold bytes that are no UTF-8 at all, anywhere in the text: both reports still read whole.
TEST(Report, MalformedBytesInTypedFieldsLeaveBothReportsValidUtf8) {
    Session s = withDate("2025-01-02");
    // Each malformed piece is dropped as in the Clean table, leaving Keys 61, 1.2 and User, while
    // the valid two-byte é survives.
    s.device = "Kel\xffvara Caf\xc3\xa9 Ke\xe2\x82ys \xc0\xaf"
               "61";
    s.firmware = "1.\x80"
                 "2";
    s.mode = "Us\xed\xa0\x80"
             "er";
    const std::string text = s.text();
    EXPECT_TRUE(kel::test::isValidUtf8(text)) << text;
    EXPECT_NE(text.find("Device: Kelvara Caf\xc3\xa9 Keys 61\nFirmware: 1.2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Mode: User\n"), std::string::npos) << text;
    const std::string json = s.json();
    EXPECT_TRUE(kel::test::isValidUtf8(json)) << json;
    EXPECT_NE(json.find("  \"device\": \"Kelvara Caf\xc3\xa9 Keys 61\",\n  \"firmware\": \"1.2\",\n"
                        "  \"mode\": \"User\",\n"),
              std::string::npos)
        << json;
}

TEST(Report, DateHookIsEscapedInJsonAndRawInText) {
    // The date comes raw from the hook. The text copies it unchanged, while the JSON escapes the
    // quote, the backslash and the control byte.
    Session s = withDate("a\"b\\c\x01");
    EXPECT_NE(s.text().find("Date: a\"b\\c\x01\n"), std::string::npos);
    EXPECT_NE(s.json().find("  \"date\": \"a\\\"b\\\\c\\u0001\",\n"), std::string::npos);
}

TEST(Report, DefaultDateIsTodayInUtc) {
    // Only the YYYY-MM-DD shape is checked, since the real date differs from run to run.
    const std::string date = Session().date();
    ASSERT_EQ(date.size(), 10u) << date;
    for (const size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[i]))) << date;
    EXPECT_EQ(date[4], '-');
    EXPECT_EQ(date[7], '-');
}

struct CleanCase {
    const char* name;
    std::string input;
    size_t limit;
    std::string expected;
};

// Taking the array by reference lets N be deduced, so each table is passed whole; SCOPED_TRACE
// tags any failure with the case's name.
template <size_t N> void expectCleaned(const CleanCase (&cases)[N]) {
    for (const CleanCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clean(c.input, c.limit), c.expected);
    }
}

TEST(Clean, Table) {
    // The limit counts output bytes, and a cut never leaves part of a UTF-8 character:
    // "Caf\xc3\xa9s" at 4 backs off to "Caf". Blank runs and ASCII controls become one space with
    // the ends trimmed, but trimming comes before the cut, so "ab cd" at 3 keeps its trailing
    // space. Malformed bytes are dropped before anything is counted.
    const CleanCase cases[] = {
        {"blank runs and control bytes", "  Test\t\tKeys \n 25  ", 80, "Test Keys 25"},
        {"control bytes and DEL join words",
         "a\x01\x7f\x1f"
         "b",
         80, "a b"},
        {"only blanks and controls", " \t\r\n\x01\x7f ", 80, ""},
        {"empty", "", 80, ""},
        {"high bytes are kept", "Caf\xc3\xa9", 80, "Caf\xc3\xa9"},
        {"complete final two-byte character", "Caf\xc3\xa9", 5, "Caf\xc3\xa9"},
        {"cut inside a two-byte character", "Caf\xc3\xa9s", 4, "Caf"},
        {"cut after first byte of three", "ab\xe2\x82\xac", 3, "ab"},
        {"cut after second byte of three", "ab\xe2\x82\xac", 4, "ab"},
        {"complete three-byte character", "ab\xe2\x82\xac", 5, "ab\xe2\x82\xac"},
        {"cut after three bytes of four", "a\xf0\x9f\x8e\xb9", 4, "a"},
        {"cut after one byte of four", "a\xf0\x9f\x8e\xb9", 2, "a"},
        {"complete four-byte character", "a\xf0\x9f\x8e\xb9", 5, "a\xf0\x9f\x8e\xb9"},
        {"trailing space after the cut stays", "ab cd", 3, "ab "},
        {"stray continuation bytes only", "\x80\x80", 1, ""},
        {"stray continuation bytes at the end go, uncut", "a\x80\x80", 80, "a"},
        {"lone lead byte at the end goes", "ab\xc3", 80, "ab"},
        {"stray continuation after a complete character goes", "a\xc3\xa9\xa9", 80, "a\xc3\xa9"},
        {"cut to zero", "abc", 0, ""},
        {"malformed middle byte goes",
         "a\xff"
         "b",
         80, "ab"},
        {"broken sequence in the middle goes", "a\xe2\x82 b", 80, "a b"},
        {"overlong form goes", "a\xc0\xaf\xc0\x80z", 80, "az"},
        {"surrogate goes", "a\xed\xa0\x80z", 80, "az"},
        {"value past U+10FFFF goes", "a\xf4\x90\x80\x80z", 80, "az"},
        {"dropped bytes do not count toward the limit",
         "\xff\xff\xff"
         "abc",
         3, "abc"},
        {"dropped bytes between blanks leave one blank", "a \x80\x80 b", 80, "a b"},
    };
    expectCleaned(cases);
}

TEST(Clean, DropsInvisibleDirectionAndLineControlsAndBlanksC1Controls) {
    // Direction marks, embeddings, overrides, isolates and the line and paragraph separators
    // vanish without a trace, while C1 controls U+0080..U+009F act like blanks. Removal happens
    // before the byte limit, and the characters just outside the removed ranges are kept.
    const CleanCase cases[] = {
        {"left-to-right and right-to-left marks", "a\u200Eb\u200Fc", 80, "abc"},
        {"Arabic letter mark", "a\u061Cb", 80, "ab"},
        {"embeddings and overrides", "\u202A1\u202B2\u202C3\u202D4\u202E5", 80, "12345"},
        {"isolates", "\u20661\u20672\u20683\u20694", 80, "1234"},
        {"line and paragraph separators", "Keys\u2028 61\u2029", 80, "Keys 61"},
        {"nothing left but invisible controls", "\u202E\u2066\u200F", 80, ""},
        {"no blank where a control stood between blanks", "a \u202E b", 80, "a b"},
        {"no leading blank behind a leading control", "\u200E a", 80, "a"},
        {"trailing control before a blank run", "a\u2069  ", 80, "a"},
        {"removed before the byte limit", "\u202E\u202Eabc", 3, "abc"},
        {"neighbours of removed controls kept whole", "\u00e9\u202E\u00e9", 80, "\u00e9\u00e9"},
        {"next line is a blank", "a\u0085b", 80, "a b"},
        {"first and last C1 controls", "\u0080a\u009F\u009Fb\u0080", 80, "a b"},
        {"C1 controls join blank runs", "a \u0090\t b", 80, "a b"},
        {"the letters after the C1 range stay", "\u00a0\u00e9", 80, "\u00a0\u00e9"},
        {"stray bytes in the C1 range are not characters", "a\x85\x9f", 80, "a"},
        {"near neighbours of removed controls stay", "\u200D\u2027\u202F\u2065\u206A", 80,
         "\u200D\u2027\u202F\u2065\u206A"},
    };
    expectCleaned(cases);
}

TEST(Report, TypedFieldsReachBothReportsWithoutInvisibleControls) {
    Session s = withDate("d");
    // Removed controls leave nothing behind, so Keys52 and 1.23.4 close up, while the C1 next-line
    // in mode becomes a space. The mail subject is built from the cleaned device as well.
    s.device = "Keys\u202E52 syeK\u202C \u2066Pro\u2069";
    s.firmware = "1.2\u20283.4";
    s.mode = "User\u0085\u200FPreset\u2029";
    const std::string text = s.text();
    EXPECT_NE(text.find("Device: Keys52 syeK Pro\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Firmware: 1.23.4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Mode: User Preset\n"), std::string::npos) << text;
    const std::string json = s.json();
    EXPECT_NE(json.find("\"device\": \"Keys52 syeK Pro\","), std::string::npos) << json;
    EXPECT_NE(json.find("\"firmware\": \"1.23.4\","), std::string::npos) << json;
    EXPECT_NE(json.find("\"mode\": \"User Preset\","), std::string::npos) << json;
    EXPECT_EQ(s.mailSubject(), "Controller mapping donation: Keys52 syeK Pro");
}

TEST(JsonString, EscapesOnlyQuotesBackslashesAndControlBytes) {
    struct Case {
        std::string input, expected;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"\t", "\"\\u0009\""},
        {"\n", "\"\\u000a\""},
        {"\x1f", "\"\\u001f\""},
        {"\"", "\"\\\"\""},
        {"\\", "\"\\\\\""},
        {"/", "\"/\""},
        {"\x7f", "\"\x7f\""},
        {"\xc3\xa9", "\"\xc3\xa9\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(jsonString(c.input), c.expected);
    }
}

} // namespace
} // namespace kelspende
