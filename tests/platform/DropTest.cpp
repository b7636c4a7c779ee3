// URI lists, the clipboard's file formats, and drops delivered to the window under the pointer.

#include "FakeSurface.h"

#include "platform/mac/ClipboardFiles.h"
#include "platform/mac/FileDragSource.h"
#include "platform/mac/UriList.h"

namespace {

using host::InputType;
using kel::nw::Kind;

// Only file URIs with no host or with localhost (in any case) and an absolute path after decoding
// are kept. Comments, other hosts, other schemes, relative paths, bad or NUL percent escapes and a
// bare host are skipped. Lines may end in CR, LF or both, and trailing blanks and NULs are
// dropped, so "file:%2Fz" gives "/z" while "file:relative/x" gives nothing.
TEST(UriList, DecodesLocalAbsolutePathsAndSkipsTheRest) {
    struct Case {
        std::string list;
        std::vector<std::string> paths;
    } cases[] = {
        {"# comment\r\nfile:///tmp/a%20b.txt\r\nfile://localhost/tmp/c\r\nfile://otherhost/x\r\nfile:/d\r\n"
         "https://example.invalid/e\r\n",
         {"/tmp/a b.txt", "/tmp/c", "/d"}},
        {"FILE://LOCALHOST/e", {"/e"}},
        {"file:///f%2\nfile:///g%zz\nfile:///h%00\nfile:///ok", {"/ok"}},
        {"file:///t \t\r\n", {"/t"}},
        {std::string("file:///n\0\0", 11), {"/n"}},
        {"file://localhost", {}},
        {"file:relative/x\nfile:./y\nfile:%2Fz", {"/z"}},
        {"file:///a\rfile:///b\nfile:///c", {"/a", "/b", "/c"}},
        {"", {}},
        {"file:///%C3%A4%25", {"/\xC3\xA4%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(kel::decodeUriList(c.list), c.paths);
    }
}

// Letters, digits, '-', '_', '.', '~' and '/' stay as they are. Every other byte, including '%',
// '#', '?', space, CR, LF and each byte of a multi-byte character, becomes an upper-case %XX, and
// the CRLF-ended result decodes to the same path.
TEST(UriList, EncodesEveryByteOutsideTheSafeSetAndDecodesBack) {
    struct Case {
        const char* path;
        const char* uri;
    } cases[] = {
        {"/tmp/a b/\xC3\xA4.txt", "file:///tmp/a%20b/%C3%A4.txt"},
        {"/x-y_z.~", "file:///x-y_z.~"},
        {"/100%#?", "file:///100%25%23%3F"},
        {"/a\r\nb", "file:///a%0D%0Ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(kel::encodeFileUri(c.path), c.uri);
        EXPECT_EQ(kel::decodeUriList(kel::encodeFileUri(c.path) + "\r\n"), std::vector<std::string>{c.path});
    }
}

// Empty paths are dropped. uriList ends every URI with CRLF, copiedFiles is "cut" or "copy"
// followed by LF-joined URIs with no final newline, plainPaths joins the raw paths with LF, and
// cutMarker is "1" or "0". setFiles is expected to report failure here.
TEST(ClipboardFiles, FormatsEveryNonEmptyPath) {
    const auto cut = kel::clipboard::formatFiles({"/a", "", "/b c"}, true);
    EXPECT_EQ(cut.uriList, "file:///a\r\nfile:///b%20c\r\n");
    EXPECT_EQ(cut.copiedFiles, "cut\nfile:///a\nfile:///b%20c");
    EXPECT_EQ(cut.plainPaths, "/a\n/b c");
    EXPECT_EQ(cut.cutMarker, "1");
    const auto copy = kel::clipboard::formatFiles({}, false);
    EXPECT_EQ(copy.copiedFiles, "copy");
    EXPECT_EQ(copy.cutMarker, "0");
    EXPECT_EQ(copy.uriList, "");
    EXPECT_FALSE(kel::clipboard::setFiles({"/a"}, false));
}

// A drag that cannot begin leaves the source inactive, makes step() return false and never calls
// the completion callback.
TEST(FileDragSource, CannotStartAndNeverCallsDone) {
    kel::FileDragSource drag;
    bool called = false;
    EXPECT_FALSE(drag.begin(
        {"/tmp/x"}, [&](bool) { called = true; }, false));
    EXPECT_FALSE(drag.active());
    EXPECT_FALSE(drag.step());
    EXPECT_FALSE(called);
}

// Plays the window: accepts the offered type it wants and keeps what was dropped.
class DropTest : public kel::test::OneSurfaceTest {
protected:
    void SetUp() override {
        OneSurfaceTest::SetUp();
        surface->onEvent([this](const kel::nw::Event& e) {
            events.push_back(e);
            if (e.kind == Kind::DragOver) {
                offered.clear();
                for (uint64_t i = 0; i < surface->dropTypeCount(); ++i)
                    offered.push_back(surface->dropType(i));
                EXPECT_EQ(surface->dropType(surface->dropTypeCount()), nullptr);
                if (accept)
                    surface->acceptDrop(0);
                else
                    surface->rejectDrop();
            }
            if (e.kind == Kind::Drop) {
                size_t len = 0;
                const char* data = surface->dropData(e.dropType, len);
                dropped.push_back(data ? std::string(data, len) : "<none>");
                EXPECT_EQ(surface->dropData(e.dropType + 1, len), nullptr);
                EXPECT_EQ(len, 0u);
            }
        });
    }
    // Builds a drop record that carries its payload in text and the pointer position in x and y.
    static host::InputEvent item(InputType type, const std::string& data, double x, double y) {
        auto e = kel::test::record(type);
        e.text = data;
        e.x = x;
        e.y = y;
        return e;
    }
    // Tests set this before feeding to choose between acceptDrop(0) and rejectDrop.
    bool accept = true;
    std::vector<std::string> offered;
    std::vector<std::string> dropped;
};

// Each item gives a DragOver at its own position followed by a Drop, and DropComplete gives one
// DragLeave. The file path arrives as a CRLF-ended URI list with the space encoded. offered holds
// only the text item's type because every DragOver clears it, and no types remain once the drag
// has left.
TEST_F(DropTest, EachItemIsOfferedAtThePointerThenDroppedAndTheDragLeaves) {
    feed(*surface, id,
         {kel::test::record(InputType::DropBegin), item(InputType::DropFile, "/tmp/a b", 10, 20),
          item(InputType::DropText, "hello", 30, 40), kel::test::record(InputType::DropComplete)});
    ASSERT_EQ(kinds(),
              (std::vector<Kind>{Kind::DragOver, Kind::Drop, Kind::DragOver, Kind::Drop, Kind::DragLeave}));
    EXPECT_EQ(events[0].x, 10);
    EXPECT_EQ(events[0].y, 20);
    EXPECT_EQ(events[2].x, 30);
    EXPECT_EQ(events[2].y, 40);
    EXPECT_EQ(dropped, (std::vector<std::string>{"file:///tmp/a%20b\r\n", "hello"}));
    EXPECT_EQ(offered, std::vector<std::string>{"text/plain;charset=utf-8"});
    EXPECT_EQ(kel::decodeUriList(dropped[0]), std::vector<std::string>{"/tmp/a b"});
    EXPECT_EQ(surface->dropTypeCount(), 0u);
}

// A refused item gets no Drop, but the completion still sends DragLeave. Afterwards dropData
// returns null and resets len from 7 to 0.
TEST_F(DropTest, RefusedItemIsNotDropped) {
    accept = false;
    feed(*surface, id, {item(InputType::DropText, "x", 1, 1), kel::test::record(InputType::DropComplete)});
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::DragOver, Kind::DragLeave}));
    EXPECT_TRUE(dropped.empty());
    size_t len = 7;
    EXPECT_EQ(surface->dropData(0, len), nullptr);
    EXPECT_EQ(len, 0u);
}

// This handler replaces the fixture's one and accepts index 5, which is past the offered types, so
// no Drop follows. No DropComplete is fed, so no DragLeave appears either.
TEST_F(DropTest, AcceptingAnIndexOutOfRangeRefuses) {
    surface->onEvent([this](const kel::nw::Event& e) {
        events.push_back(e);
        if (e.kind == Kind::DragOver)
            surface->acceptDrop(5);
    });
    feed(*surface, id, {item(InputType::DropFile, "/x", 1, 1)});
    EXPECT_EQ(kinds(), std::vector<Kind>{Kind::DragOver});
}

} // namespace
