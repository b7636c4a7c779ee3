/*
 * Tests the mail link a session builds for donating its report, and the helpers around it: the
 * percent encoder, the subject, the file-name slug and the choice of save folder. Links are
 * checked with a decoder and parser written here, apart from the encoder, so the encoder cannot
 * confirm its own output. Sessions get a fixed date so their output is the same on every run. Link
 * length is steered exactly to the limit by padding the device name, firmware and mode. The
 * save-folder cases run in a fixture that points HOME, XDG_CONFIG_HOME, the output variable and
 * the user database at temporary homes.
 */
#include "session/MailLink.h"
#include "base/FilePath.h"
#include "session/Maker.h"
#include "session/Session.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using kelspende::Session;

// Independent of the encoder: undoes %XX, refuses anything that is not unreserved or a well-formed escape.
std::optional<std::string> percentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Unreserved bytes are letters, digits and - . _ ~. Any other raw byte, such as a space,
        // '&' or '=', makes the whole string refused, which is how a missing escape shows up.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else if (c == '%' && i + 2 < s.size() + 0 && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2])) && !std::islower(s[i + 1]) &&
                   !std::islower(s[i + 2])) {
            // Only two uppercase hex digits after '%' are accepted, so "%2a" or a trailing "%4" is
            // refused. "%41" yields 'A', and the two digits are then skipped.
            out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

struct Link {
    std::string address, subject, body;
};

// Splits mailto:ADDRESS?subject=S&body=B into its decoded parts; nullopt when it has any other shape.
std::optional<Link> parse(const std::string& url) {
    const std::string scheme = "mailto:";
    // The first '?' and the first "&body=" are taken as the separators. This is unambiguous only
    // because a properly encoded subject and body contain neither a raw '?' nor a raw '&'.
    const size_t q = url.find('?');
    const size_t amp = url.find("&body=");
    if (url.rfind(scheme, 0) != 0 || q == std::string::npos || amp == std::string::npos ||
        url.compare(q, 9, "?subject=") != 0)
        return std::nullopt;
    // The subject runs from just after "?subject=" (9 bytes) up to "&body=". The body is
    // everything after its 6-byte marker, so a stray separator inside either part surfaces as a
    // refused raw byte.
    auto subject = percentDecode(url.substr(q + 9, amp - q - 9));
    auto body = percentDecode(url.substr(amp + 6));
    if (!subject || !body)
        return std::nullopt;
    // The address is returned undecoded: the bytes between the scheme and '?'.
    return Link{url.substr(scheme.size(), q - scheme.size()), *subject, *body};
}

Session session(const std::string& device) {
    Session s;
    s.device = device;
    // A fixed date, so whatever the session dates comes out the same on every run.
    s.dateProvider = [] { return std::string("2025-03-14"); };
    return s;
}

// Length of the link that would carry the whole report.
size_t wholeLinkLength(const Session& s) {
    // Adds up the pieces from the encoded subject and the encoded full text, without calling
    // mailtoUrl. The tests can then compare the real link with the length it would have if it
    // carried the whole report.
    return std::string("mailto:").size() + std::string(kelspende::maker::kDonationAddress).size() +
           std::string("?subject=").size() + kelspende::urlEncode(s.mailSubject()).size() +
           std::string("&body=").size() + kelspende::urlEncode(s.text()).size();
}

// A session whose whole-report link is exactly `length` bytes: controls grow the report in large steps;
// letters added to the device name (two bytes of link each), the firmware and the mode (one byte each) fill
// the rest.
std::optional<Session> sessionWithLinkLength(size_t length) {
    const auto build = [](int controls, size_t extraDevice, size_t firmware, size_t mode) {
        Session s = session("Test Keys 25" + std::string(extraDevice, 'x'));
        for (int i = 0; i < controls; ++i) {
            // Control i goes into step i / kMaxControls, so step 0 fills first, then step 1, and
            // so on. Channel and controller number vary with i.
            s.current = i / kelspende::Step::kMaxControls;
            s.feed({kelspende::Kind::ControlChange, 1 + i % 16, i % 128, 64});
        }
        // current is reset so every built session ends in the same state, whatever number of
        // controls was fed.
        s.current = 0;
        s.firmware = std::string(firmware, 'f');
        s.mode = std::string(mode, 'm');
        return s;
    };
    // Tries ever more controls until some count leaves a gap that the padding can close exactly.
    for (int controls = 0; controls <= Session::kStepCount * kelspende::Step::kMaxControls; ++controls) {
        // The base length uses no device padding and one-letter firmware and mode, the smallest
        // each padding starts from.
        const size_t base = wholeLinkLength(build(controls, 0, 1, 1));
        // The search stops at the first control count whose unpadded link already exceeds the
        // target.
        if (base > length)
            break;
        const size_t delta = length - base;
        // At most 40 device letters, which keeps "Test Keys 25" plus padding at 52 characters.
        // That is under the 60 the subject keeps, so each letter still costs two link bytes.
        const size_t device = std::min<size_t>(40, delta / 2);
        const size_t rest = delta - 2 * device;
        // Firmware and mode can each take 39 more letters, 78 in all, and a larger remainder needs
        // more controls. Example: delta 85 gives 40 device letters and rest 5, so firmware has 6
        // letters and mode 1. Delta 170 gives rest 90, and the loop moves on.
        if (rest > 78)
            continue;
        const size_t firmware = std::min<size_t>(39, rest);
        Session s = build(controls, device, 1 + firmware, 1 + rest - firmware);
        // The per-letter costs are assumed, so only an exact match is returned; otherwise the next
        // control count is tried.
        if (wholeLinkLength(s) == length)
            return s;
    }
    // nullopt when no control count reaches the length exactly; the tests assert against that.
    return std::nullopt;
}

std::string fallbackBody(const std::string& savedName, const std::string& device) {
    // The expected body of a link too long to carry the report. It names the saved file only when
    // a name is given and always ends with the device line.
    std::string body =
        "Hello,\n\nthe controller data is too long for this mail text. Please attach the saved file";
    if (!savedName.empty())
        body += ": " + savedName;
    return body + "\n\nDevice: " + device + "\n";
}

TEST(MailLink, CarriesTheWholeReportUpTo1799Bytes) {
    // kMailLinkLimit is the longest link that still carries the whole report; the next assertions
    // pin it at 1799 bytes.
    const auto s = sessionWithLinkLength(kelspende::kMailLinkLimit);
    ASSERT_TRUE(s.has_value());
    // fits starts false, so only mailtoUrl can make it true.
    bool fits = false;
    const std::string url = s->mailtoUrl(&fits, "saved.json");
    EXPECT_EQ(url.size(), 1799u);
    EXPECT_TRUE(fits);
    const auto link = parse(url);
    ASSERT_TRUE(link.has_value()) << url;
    EXPECT_EQ(link->address, kelspende::maker::kDonationAddress);
    EXPECT_EQ(link->subject, "Controller mapping donation: " + s->device);
    EXPECT_EQ(link->body, s->text());
}

TEST(MailLink, SwitchesToTheFallbackBodyAt1800Bytes) {
    // One byte over the limit must switch the body.
    const auto s = sessionWithLinkLength(kelspende::kMailLinkLimit + 1);
    ASSERT_TRUE(s.has_value());
    struct Case {
        std::string savedName;
    };
    const Case cases[] = {{"kel-controller-spende-Test_Keys_25-2025-03-14.json"}, {""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedName);
        // fits starts true, so the test sees mailtoUrl write false.
        bool fits = true;
        const auto link = parse(s->mailtoUrl(&fits, c.savedName));
        EXPECT_FALSE(fits);
        ASSERT_TRUE(link.has_value());
        EXPECT_EQ(link->subject, s->mailSubject());
        // With or without a saved name, the subject stays the same and only the body is swapped.
        EXPECT_EQ(link->body, fallbackBody(c.savedName, s->device));
    }
    // A null fits pointer is accepted and does not change the body.
    EXPECT_EQ(parse(s->mailtoUrl(nullptr, "x.json"))->body, fallbackBody("x.json", s->device));
}

TEST(MailLink, EncodesTheExampleDevice) {
    // The expected text fixes the encoding: space as %20 rather than '+', ':' as %3A, parentheses
    // as %28 and %29, newline as %0A. The body starts with the report's heading line and its
    // device line.
    const std::string url = session("Test Keys 25").mailtoUrl(nullptr, "");
    EXPECT_NE(url.find("?subject=Controller%20mapping%20donation%3A%20Test%20Keys%2025&body="),
              std::string::npos);
    EXPECT_NE(
        url.find(
            "&body=Kelvara%20Controller%20Donation%20%28format%201%29%0ADevice%3A%20Test%20Keys%2025%0A"),
        std::string::npos);
}

TEST(MailLink, DeviceNamesCannotAddHeadersOrParameters) {
    // Names carrying URL separators, a CR LF header line, stray percent escapes, and bytes above
    // 0x7F mixed with quotes, angle brackets and slashes.
    const std::string names[] = {
        "Evil&cc=boss@kelvara.example?bcc=a#frag",
        "Line\r\nBcc: someone@kelvara.example",
        "100% %0A%26 +plus",
        "Caf\xC3\xA9 \"quoted\" <tag> 'single' ;semi /slash \\back",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Session s = session(name);
        // Each name is tried with no saved name and as the saved name, since the saved name can
        // end up in the body.
        for (const std::string& url : {s.mailtoUrl(nullptr, ""), s.mailtoUrl(nullptr, name)}) {
            EXPECT_EQ(url.find('#'), std::string::npos);
            // One '?', one '&' and two '=' are the link's own separators, so none of them came
            // from the name unescaped. No '#' means no fragment was started.
            EXPECT_EQ(std::count(url.begin(), url.end(), '?'), 1);
            EXPECT_EQ(std::count(url.begin(), url.end(), '&'), 1);
            EXPECT_EQ(std::count(url.begin(), url.end(), '='), 2);
            const auto link = parse(url);
            ASSERT_TRUE(link.has_value()) << url;
            EXPECT_EQ(link->address, kelspende::maker::kDonationAddress);
            EXPECT_EQ(link->subject, s.mailSubject());
        }
    }
    // Each byte above 0x7F is escaped on its own, in uppercase hex.
    EXPECT_NE(session("Caf\xC3\xA9").mailtoUrl(nullptr, "").find("%3A%20Caf%C3%A9&body="), std::string::npos);
}

TEST(MailLink, SubjectCleansAndCutsTheDeviceName) {
    // Leading and trailing whitespace is dropped, and the tab-and-newline run becomes one space.
    EXPECT_EQ(session("  Keys\t\n61  ").mailSubject(), "Controller mapping donation: Keys 61");
    // A 100-letter name is cut to 60 characters in the subject.
    EXPECT_EQ(session(std::string(100, 'k')).mailSubject(),
              "Controller mapping donation: " + std::string(60, 'k'));
}

TEST(MailLink, UrlEncodeKeepsOnlyUnreservedBytes) {
    std::string all;
    // Every byte value from 0 to 255, once each and in order.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string encoded = kelspende::urlEncode(all);
    // A round trip through the decoder above, which also refuses lowercase hex and any raw
    // reserved byte.
    EXPECT_EQ(percentDecode(encoded), all);
    // 66 = 26 + 26 + 10 letters and digits plus the four marks. The other 190 bytes take three
    // bytes each, 570 in all.
    EXPECT_EQ(encoded.size(), 66 + 190 * 3u) << "66 unreserved bytes, every other one as %XX";
    EXPECT_EQ(kelspende::urlEncode("a b\n~"), "a%20b%0A~");
}

TEST(Slug, MakesFileNameSafeNames) {
    struct Case {
        std::string name, slug;
    };
    // The cases show the rules. Bytes other than ASCII letters and digits are dropped at the ends
    // and collapse into one underscore between kept characters. An empty result becomes "device".
    // The cut falls at 40 characters, so 39 letters plus the underscore before "bcd" are all that
    // remain.
    const Case cases[] = {
        {"Test Keys 25", "Test_Keys_25"},
        {"  Caf\xC3\xA9 / Bar  ", "Caf_Bar"},
        {"!!!", "device"},
        {"", "device"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "device"},
        {std::string(60, 'a'), std::string(40, 'a')},
        {std::string(39, 'a') + " bcd", std::string(39, 'a') + "_"},
        {"../../etc/passwd", "etc_passwd"},
        {"a__b--c", "a_b_c"},
        {"x\0y", "x"},
        {std::string("x\0y", 3), "x_y"},
    };
    // "x\0y" built from a character pointer stops at the NUL and is just "x". With the explicit
    // length 3, the NUL stays and acts as a separator.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kelspende::slug(c.name), c.slug);
    }
}

// The user database stands in with the home each case names, so that no case reaches the machine's own home.
class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The replacement user database returns databaseHome each time it is asked, so a case
        // changes it just by assigning.
        kel::filepath_detail::replaceUserDatabase([this] { return databaseHome; });
        ASSERT_FALSE(folder.path().empty());
        root = folder.path();
        // The homes the cases name: "with" has a Documents folder, "without" has none, and
        // "fileonly" has a file named Documents.
        std::filesystem::create_directories(root / "with" / "Documents");
        std::filesystem::create_directories(root / "without");
        std::filesystem::create_directories(root / "fileonly");
        std::ofstream(root / "fileonly" / "Documents") << "not a folder";
        // Homes whose desktop names its own documents folder: one that exists, one that is gone.
        std::filesystem::create_directories(root / "xdg" / "Documents");
        // user-dirs.dirs names Papiere. xdg also has Documents, so a result of Papiere proves the
        // file was read.
        std::filesystem::create_directories(root / "xdg" / "Papiere");
        kel::test::writeFile(root / "xdg" / ".config" / "user-dirs.dirs",
                             "# written by the desktop\nXDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
        std::filesystem::create_directories(root / "gone" / "Documents");
        // gone names $HOME/Weg, which is never created, so the home's own Documents must be used.
        kel::test::writeFile(root / "gone" / ".config" / "user-dirs.dirs",
                             "XDG_DOCUMENTS_DIR=\"$HOME/Weg\"\n");
        std::filesystem::create_directories(root / "elsewhere");
        // cfg holds a user-dirs.dirs that names an absolute folder, for cases that point
        // XDG_CONFIG_HOME at cfg itself rather than at a home.
        kel::test::writeFile(root / "cfg" / "user-dirs.dirs",
                             "XDG_DOCUMENTS_DIR=\"" + (root / "elsewhere").string() + "\"\n");
    }
    // An empty function is installed so the fixture's lambda, which refers to this object, cannot
    // be called after the fixture is gone.
    void TearDown() override { kel::filepath_detail::replaceUserDatabase({}); }
    static void set(const kel::test::ScopedEnv& variable, const std::optional<std::string>& value) {
        // nullopt unsets the variable, while an empty string sets it to empty; the cases treat the
        // two differently.
        variable.set(value ? value->c_str() : nullptr);
    }

    kel::test::TempFolder folder{"savefolder"};
    kel::test::ScopedEnv out{"KEL_SPENDE_OUT", nullptr};
    kel::test::ScopedEnv home{"HOME", nullptr};
    kel::test::ScopedEnv config{"XDG_CONFIG_HOME", nullptr};
    std::filesystem::path root;
    std::string databaseHome;
};

TEST_F(SaveFolder, FollowsTheEnvironment) {
    const std::string with = (root / "with").string(), without = (root / "without").string(),
                      fileonly = (root / "fileonly").string(), xdg = (root / "xdg").string(),
                      gone = (root / "gone").string(), cfg = (root / "cfg").string();
    struct Case {
        const char* what;
        std::optional<std::string> out, home, config;
        std::string expected;
        std::string database = "";
    };
    // Together the cases imply this order. A non-empty KEL_SPENDE_OUT wins as it stands. Otherwise
    // the home is an absolute HOME, then an absolute home from the user database, else ".". Within
    // the home, the folder named by user-dirs.dirs wins if it exists, then Documents if it is a
    // folder, then the home itself. An absolute XDG_CONFIG_HOME replaces home/.config as the place
    // of that file, even when it lacks the file; a relative one is ignored.
    const Case cases[] = {
        {"output folder wins, even when missing", "/tmp/out-kel-missing", xdg, {}, "/tmp/out-kel-missing"},
        {"empty output folder is ignored", "", with, {}, with + "/Documents"},
        {"Documents under home", {}, with, {}, with + "/Documents"},
        {"home without Documents", {}, without, {}, without},
        {"Documents that is a file", {}, fileonly, {}, fileonly},
        {"no home at all", {}, {}, {}, "."},
        {"empty home, none in the user database", {}, "", {}, "."},
        {"relative home, none in the user database", {}, "without", {}, "."},
        {"relative home, a relative one in the user database", {}, "without", {}, ".", "without"},
        {"no home: the user database's", {}, {}, {}, with + "/Documents", with},
        {"relative home: the user database's", {}, "without", {}, xdg + "/Papiere", xdg},
        {"HOME wins over the user database", {}, without, {}, without, with},
        {"the desktop's documents folder", {}, xdg, {}, xdg + "/Papiere"},
        {"the desktop's folder is gone", {}, gone, {}, gone + "/Documents"},
        {"user-dirs.dirs in XDG_CONFIG_HOME", {}, with, cfg, (root / "elsewhere").string()},
        {"a relative XDG_CONFIG_HOME is ignored", {}, xdg, "cfg", xdg + "/Papiere"},
        {"an XDG_CONFIG_HOME without the file", {}, xdg, without, xdg + "/Documents"},
    };
    // Saved so the process's working folder can be put back after the cases.
    const std::filesystem::path previous = std::filesystem::current_path();
    // A relative home would be looked for here.
    std::filesystem::current_path(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set(out, c.out);
        set(home, c.home);
        set(config, c.config);
        databaseHome = c.database;
        // Each case sets all three variables and the database home afresh, so no case depends on
        // the one before it.
        EXPECT_EQ(kelspende::saveFolder(), c.expected);
    }
    std::filesystem::current_path(previous);
}

} // namespace
