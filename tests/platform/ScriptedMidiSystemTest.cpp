/*
 * Tests ScriptedMidiSystem, a host::MidiSystem whose sources are added in code or read from a
 * script file. Packets are sent in code or written as text lines to a FIFO, and they are delivered
 * to input ports on a thread of the system's own. Recorder gathers a client's notifications and a
 * port's packets under its mutex, and openPort creates the client and its port. Tests call flush
 * before checking what arrived, and they poll while waiting for FIFO input. ScriptFile tests write
 * a script and a FIFO named packets in a temporary folder. Death tests give host::midiSystem a
 * fresh process, since it is chosen once per process from KEL_MIDI_SCRIPT, and run the
 * unreadable-file checks as another user.
 */
#include "platform/host/ScriptedMidiSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using host::MidiNotification;
using host::MidiObject;
using host::ScriptedMidiSystem;
using Bytes = std::vector<uint8_t>;

// Records what a client and its port receive.
struct Recorder {
    // Guards every field below, since callbacks run on the system's thread while the test reads.
    std::mutex mutex;
    std::vector<Bytes> packets;
    std::vector<std::pair<MidiNotification, MidiObject>> notes;
    // The thread that the last read callback ran on.
    std::thread::id thread;

    host::MidiSystem::NotifyFn notify() {
        return [this](MidiNotification id, MidiObject child) {
            std::lock_guard lock(mutex);
            notes.emplace_back(id, child);
        };
    }
    // Copies the length bytes of each of the n packets into a vector of its own, keeping their
    // order.
    host::MidiSystem::ReadFn read() {
        return [this](const host::MidiPacket* p, size_t n) {
            std::lock_guard lock(mutex);
            thread = std::this_thread::get_id();
            for (size_t i = 0; i < n; ++i)
                packets.emplace_back(p[i].bytes, p[i].bytes + p[i].length);
        };
    }
    // Returns a copy taken under the lock, so it can be compared while delivery goes on.
    std::vector<Bytes> received() {
        std::lock_guard lock(mutex);
        return packets;
    }
    // Waits for count packets (the FIFO reader has no flush to wait on).
    bool waitFor(size_t count) {
        // 6000 rounds of 10 ms; the lock is held only for the check, never during the sleep.
        for (int i = 0; i < 6000; ++i) { // at most a minute
            {
                std::lock_guard lock(mutex);
                if (packets.size() >= count)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

struct Opened {
    // 0 means not created; the tests assert that a port is nonzero.
    MidiObject client = 0;
    MidiObject port = 0;
};

Opened openPort(host::MidiSystem& system, Recorder& rec) {
    Opened o;
    o.client = system.createClient("test", rec.notify());
    o.port = system.createInputPort(o.client, "In", rec.read());
    return o;
}

// A source's info is its name, whether it is hardware and whether it refuses connections; an empty
// name is shown as "MIDI source 3" for the third source added.
TEST(ScriptedMidiSystem, ListsSourcesInOrderWithNamesAndHardwareFlags) {
    ScriptedMidiSystem system;
    const MidiObject a = system.addSource({"IAC Bus 1", false, false});
    const MidiObject b = system.addSource({"Keys 61", true, false});
    const MidiObject c = system.addSource({"", true, false});
    EXPECT_EQ(system.sources(), (std::vector<MidiObject>{a, b, c}));
    EXPECT_EQ(system.displayName(a), "IAC Bus 1");
    EXPECT_FALSE(system.isHardware(a));
    EXPECT_TRUE(system.isHardware(b));
    EXPECT_EQ(system.displayName(c), "MIDI source 3") << "a source is never listed without a name";
}

TEST(ScriptedMidiSystem, DeliversPacketsOnlyFromConnectedSourcesOnItsOwnThread) {
    ScriptedMidiSystem system;
    const MidiObject keys = system.addSource({"Keys", true, false});
    const MidiObject pads = system.addSource({"Pads", true, false});
    Recorder rec;
    const Opened o = openPort(system, rec);
    ASSERT_NE(o.port, 0u);
    ASSERT_TRUE(system.connectSource(o.port, keys));
    // Only keys is connected, so the pads packet is dropped and the two keys packets arrive in
    // order.
    system.send(keys, {0xB0, 7, 100});
    system.send(pads, {0x90, 36, 1});
    system.send(keys, {0xC0, 5});
    // flush returns once queued packets are delivered, so the checks below see them.
    system.flush();
    EXPECT_EQ(rec.received(), (std::vector<Bytes>{{0xB0, 7, 100}, {0xC0, 5}}));
    // Delivery ran on a thread other than the test's.
    EXPECT_NE(rec.thread, std::this_thread::get_id());
    system.disposeClient(o.client);
}

TEST(ScriptedMidiSystem, UnpluggingEndsConnectionsAndNotifiesClients) {
    ScriptedMidiSystem system;
    const MidiObject keys = system.addSource({"Keys", true, false});
    system.flush(); // its added notification goes out before the client exists
    Recorder rec;
    const Opened o = openPort(system, rec);
    ASSERT_TRUE(system.connectSource(o.port, keys));
    // Removing a connected source ends the connection: a later send delivers nothing, and
    // disconnect finds nothing to end.
    system.removeSource(keys);
    system.send(keys, {0x90, 1, 2});
    system.flush();
    EXPECT_TRUE(system.sources().empty());
    EXPECT_TRUE(rec.received().empty());
    EXPECT_FALSE(system.disconnectSource(o.port, keys));
    // Only ObjectRemoved reaches the client, because the add went out before the client existed.
    ASSERT_EQ(rec.notes.size(), 1u);
    EXPECT_EQ(rec.notes[0], std::make_pair(MidiNotification::ObjectRemoved, keys));
    system.disposeClient(o.client);
}

// As the ALSA sequencer gives a device plugged in again its old address.
TEST(ScriptedMidiSystem, PlugsASourceInAgainUnderItsOldObject) {
    // The second argument asks for a given object. 0 comes back if that object is listed now or
    // was never given out. After a removal the old object is reused with the new info and is
    // listed last.
    ScriptedMidiSystem system;
    const MidiObject keys = system.addSource({"Keys", true, false});
    const MidiObject pads = system.addSource({"Pads", true, false});
    system.flush();
    Recorder rec;
    const Opened o = openPort(system, rec);
    EXPECT_EQ(system.addSource({"Keys", true, false}, keys), 0u) << "listed now";
    EXPECT_EQ(system.addSource({"Keys", true, false}, o.port + 100), 0u) << "never given out";
    system.removeSource(keys);
    EXPECT_EQ(system.addSource({"Other", false, false}, keys), keys);
    EXPECT_EQ(system.sources(), (std::vector<MidiObject>{pads, keys})) << "listed after the others";
    EXPECT_EQ(system.displayName(keys), "Other");
    EXPECT_FALSE(system.isHardware(keys));
    ASSERT_TRUE(system.connectSource(o.port, keys));
    system.send(keys, {0x90, 1, 2});
    system.flush();
    EXPECT_EQ(rec.received(), (std::vector<Bytes>{{0x90, 1, 2}}));
    // The client saw the removal and the adding again under the same object.
    EXPECT_EQ(rec.notes,
              (std::vector<std::pair<MidiNotification, MidiObject>>{{MidiNotification::ObjectRemoved, keys},
                                                                    {MidiNotification::ObjectAdded, keys}}));
    system.disposeClient(o.client);
}

TEST(ScriptedMidiSystem, RefusedConnectFailsAndDeliversNothing) {
    ScriptedMidiSystem system;
    const MidiObject box = system.addSource({"Box", true, true});
    Recorder rec;
    const Opened o = openPort(system, rec);
    EXPECT_FALSE(system.connectSource(o.port, box));
    system.send(box, {0x90, 1, 2});
    system.flush();
    EXPECT_TRUE(rec.received().empty());
    system.setRefuseConnect(box, false);
    EXPECT_TRUE(system.connectSource(o.port, box));
    system.disposeClient(o.client);
}

// Each read sleeps 50 µs, so delivery of the 2000 packets is still running when disposePort is
// called. disposed is set only after disposePort returns, so a callback that sees it ran too late.
// A seen count below 2000 shows the remaining packets were never delivered.
TEST(ScriptedMidiSystem, NoCallbackRunsAfterDisposeReturns) {
    ScriptedMidiSystem system;
    const MidiObject keys = system.addSource({"Keys", true, false});
    std::atomic<bool> disposed{false};
    std::atomic<int> late{0};
    std::atomic<int> seen{0};
    // A client may be created without a notify callback.
    const MidiObject client = system.createClient("t", nullptr);
    const MidiObject port = system.createInputPort(client, "In", [&](const host::MidiPacket*, size_t) {
        if (disposed.load())
            ++late;
        ++seen;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    });
    ASSERT_TRUE(system.connectSource(port, keys));
    for (int i = 0; i < 2000; ++i)
        system.send(keys, {0xB0, 1, static_cast<uint8_t>(i & 0x7F)});
    // Waits until delivery is under way.
    while (seen.load() < 10)
        std::this_thread::yield();
    system.disposePort(port);
    disposed = true;
    system.flush();
    EXPECT_EQ(late.load(), 0);
    EXPECT_LT(seen.load(), 2000);
    system.disposeClient(client);
}

class ScriptFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        dir = folder.path();
        // Each test gets a FIFO named packets, which scripts name by a path relative to their own
        // folder.
        ASSERT_EQ(::mkfifo((dir / "packets").c_str(), 0600), 0);
    }

    // Replaces the whole script each time.
    void writeScript(const std::string& text) { std::ofstream(dir / "script") << text; }
    // Opens the FIFO for writing; the system holds it open for reading, so this never blocks.
    void writePackets(const std::string& text) {
        const int fd = ::open((dir / "packets").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
    }

    kel::test::TempFolder folder{"midi-script"};
    std::filesystem::path dir;
};

// A source line is "source", then virtual or hardware, then optional flags, then the name. A
// trailing CR and trailing spaces are trimmed, and a line with an unknown kind or an unknown line
// is skipped. An invalid byte in a name is replaced rather than dropping the line.
TEST_F(ScriptFile, ListsTheScriptsSourcesAndSkipsBadLines) {
    writeScript("# sources\n"
                "source virtual IAC Bus 1\r\n"
                "source hardware Keys 61  \n"
                "source keyboard Wrong Kind\n"
                "source hardware refusing Old Box\n"
                "nonsense\n"
                "source virtual \xFF\n"
                "packets packets\n");
    const auto system = ScriptedMidiSystem::fromScriptFile((dir / "script").string()).system;
    std::vector<std::string> names;
    std::vector<bool> hardware;
    for (const MidiObject s : system->sources()) {
        names.push_back(system->displayName(s));
        hardware.push_back(system->isHardware(s));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"IAC Bus 1", "Keys 61", "Old Box", "\xEF\xBF\xBD"}));
    EXPECT_EQ(hardware, (std::vector<bool>{false, true, true, false}));
    Recorder rec;
    const Opened o = openPort(*system, rec);
    // Index 2 is Old Box, whose refusing flag still holds.
    EXPECT_FALSE(system->connectSource(o.port, system->sources()[2])) << "a refusing source";
    system->disposeClient(o.client);
}

TEST_F(ScriptFile, DeliversPacketLinesFromTheFifo) {
    writeScript("source hardware Keys\nsource hardware Pads\npackets " + (dir / "packets").string() + "\n");
    const auto system = ScriptedMidiSystem::fromScriptFile((dir / "script").string()).system;
    const auto sources = system->sources();
    ASSERT_EQ(sources.size(), 2u);
    Recorder rec;
    const Opened o = openPort(*system, rec);
    ASSERT_TRUE(system->connectSource(o.port, sources[0]));
    ASSERT_TRUE(system->connectSource(o.port, sources[1]));
    // A packet line may name a 1-based source with "N:". A line naming a missing source or holding
    // no hex bytes is skipped, and the lines after it still arrive.
    writePackets("b0 07 64\n"
                 "2: 90 24 7f\n"
                 "3: 90 24 7f\n" // no third source
                 "xx\n" +
                 std::string(ScriptedMidiSystem::kMaxLine + 10, '0') + "\n" // too long: skipped whole
                 + "1: c0 5\n");
    // The FIFO is read on the system's own thread, so the test polls until three packets are in.
    ASSERT_TRUE(rec.waitFor(3));
    system->flush();
    EXPECT_EQ(rec.received(), (std::vector<Bytes>{{0xB0, 0x07, 0x64}, {0x90, 0x24, 0x7F}, {0xC0, 0x05}}));
    system->disposeClient(o.client);
}

TEST_F(ScriptFile, UnplugAndPlugLinesRemoveAndReaddASource) {
    writeScript("source hardware Keys\npackets packets\n");
    const auto system = ScriptedMidiSystem::fromScriptFile((dir / "script").string()).system;
    Recorder rec;
    const Opened o = openPort(*system, rec);
    // at(0) rather than [0], so a missing source fails the test instead of reading out of range.
    const MidiObject before = system->sources().at(0);
    ASSERT_TRUE(system->connectSource(o.port, before));
    // unplug N and plug N act on the script's Nth source; the packet after plug goes to the new
    // source, which is not connected.
    writePackets("unplug 1\nplug 1\n90 01 02\n");
    const auto noteCount = [&] {
        std::lock_guard lock(rec.mutex);
        return rec.notes.size();
    };
    // Polls for both notifications, flushing on each round.
    for (int i = 0; i < 6000 && noteCount() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        system->flush();
    }
    const auto after = system->sources();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before) << "a plugged-in device is a new object";
    EXPECT_EQ(system->displayName(after[0]), "Keys");
    system->disposeClient(o.client);
    // Read under the lock after disposal, because these fields are shared with the callbacks.
    std::lock_guard lock(rec.mutex);
    ASSERT_EQ(rec.notes.size(), 2u);
    EXPECT_EQ(rec.notes[0].first, MidiNotification::ObjectRemoved);
    EXPECT_EQ(rec.notes[1].first, MidiNotification::ObjectAdded);
    EXPECT_TRUE(rec.packets.empty()) << "the new source is not connected";
}

// An unplugged source is not listed until its plug line arrives. N counts every source line,
// listed or not, so plug 3 brings Old Box, and the packet for unplugged source 1 goes nowhere.
TEST_F(ScriptFile, AnUnpluggedSourceAppearsWithItsPlugLine) {
    writeScript("source hardware unplugged Keys\nsource virtual Through\n"
                "source hardware unplugged refusing Old Box\npackets packets\n");
    const auto system = ScriptedMidiSystem::fromScriptFile((dir / "script").string()).system;
    const auto names = [&] {
        std::vector<std::string> out;
        for (const MidiObject s : system->sources())
            out.push_back(system->displayName(s));
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Through"}));
    writePackets("1: b0 01 02\nplug 1\nplug 3\n");
    // Polls until both plugged sources appear.
    for (int i = 0; i < 6000 && names().size() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Plugged sources are listed after Through in plug order, and they keep their kind and their
    // refusing flag.
    EXPECT_EQ(names(), (std::vector<std::string>{"Through", "Keys", "Old Box"}));
    EXPECT_TRUE(system->isHardware(system->sources()[1]));
    Recorder rec;
    const Opened o = openPort(*system, rec);
    EXPECT_FALSE(system->connectSource(o.port, system->sources()[2])) << "still refusing";
    system->disposeClient(o.client);
}

// handleLine says whether it understood one line. It accepts up to kMaxPacket hex bytes,
// optionally after a 1-based source index, or a plug or unplug with one valid number. Comments,
// empty lines, bad digits, a value above a byte, extra words and packets past the limit are not
// understood.
TEST_F(ScriptFile, ParsesPacketLines) {
    writeScript("source hardware One\n");
    const auto system = ScriptedMidiSystem::fromScriptFile((dir / "script").string()).system;
    Recorder rec;
    const Opened o = openPort(*system, rec);
    ASSERT_TRUE(system->connectSource(o.port, system->sources().at(0)));
    std::string longest, tooLong;
    // Each "7f " adds one byte, so longest is exactly kMaxPacket bytes and tooLong is one byte
    // more.
    for (size_t i = 0; i < ScriptedMidiSystem::kMaxPacket; ++i)
        longest += "7f ";
    tooLong = longest + "7f";
    struct Case {
        std::string line;
        bool understood;
    };
    const Case cases[] = {
        {"b0 07 64", true},        {"1: C0 5\r", true}, {longest, true},       {"2: c0 05", false},
        {"0: c0 05", false},       {"1:", false},       {"", false},           {"# comment", false},
        {"B0 07 zz", false},       {"B0 123", false},   {"unplug 1 2", false}, {"plug x", false},
        {"unplug 1000000", false}, {tooLong, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 20));
        EXPECT_EQ(system->handleLine(c.line), c.understood);
    }
    // Only the three understood packet lines deliver anything.
    system->flush();
    const auto got = rec.received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (Bytes{0xB0, 0x07, 0x64}));
    EXPECT_EQ(got[1], (Bytes{0xC0, 0x05}));
    // The longest packet arrives whole.
    EXPECT_EQ(got[2].size(), ScriptedMidiSystem::kMaxPacket);
    system->disposeClient(o.client);
}

// The threadsafe death-test style starts the test binary afresh, so host::midiSystem chooses its
// system under the variable set inside; asking a second time must return the same system.
TEST_F(ScriptFile, IsTheProcessWideSystemWhenTheVariableNamesAScript) {
    writeScript("source virtual Bus\nsource hardware Keys 61\n");
    const std::string script = (dir / "script").string();
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, so the system is chosen anew
    EXPECT_EXIT(
        {
            ::setenv("KEL_MIDI_SCRIPT", script.c_str(), 1);
            const auto system = host::midiSystem();
            const auto sources = system->sources();
            const bool ok = sources.size() == 2 && system->displayName(sources[1]) == "Keys 61" &&
                            system->isHardware(sources[1]) && host::midiSystem() == system;
            // The fresh process made a folder of its own and ends without unwinding: it removes it here.
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// KEL_MIDI_SCRIPT naming the packet FIFO by mistake must not stall the first look at the MIDI devices.
TEST_F(ScriptFile, ScriptThatIsAFifoGivesNoSourcesAtOnce) {
    const std::string fifo = (dir / "packets").string();
    // Run apart from the test, so an open that blocks on the FIFO cannot hang it.
    auto pending =
        std::async(std::launch::async, [&] { return ScriptedMidiSystem::fromScriptFile(fifo).system; });
    const bool ready = pending.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!ready) { // release the blocked reader so that the test ends
        // Opening the write end without blocking lets a reader stuck in its open return.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    // Waits for the reader released above, if it was stuck.
    const auto system = pending.get();
    EXPECT_TRUE(ready);
    EXPECT_TRUE(system->sources().empty());
}

// A missing script gives an empty system rather than no system.
TEST(ScriptedMidiSystemScript, MissingScriptGivesNoSources) {
    const auto system = ScriptedMidiSystem::fromScriptFile("/nonexistent/kel/script").system;
    EXPECT_TRUE(system->sources().empty());
}

std::vector<std::string> sourceNames(host::MidiSystem& system) {
    std::vector<std::string> names;
    for (const MidiObject s : system.sources())
        names.push_back(system.displayName(s));
    return names;
}

// fromScriptFile returns the system together with a list of problems. A packets path is resolved
// in the script's folder, and a path that runs through a plain file is reported as not existing. A
// FIFO is not a plain file. When only the packet file is unusable, the sources are still loaded.
TEST_F(ScriptFile, SaysWhyTheScriptOrItsPacketFileCannotBeUsed) {
    std::filesystem::create_directory(dir / "folder");
    writeScript("source hardware Keys\n");
    kel::test::writeFile(dir / "no-packets", "source hardware Keys\npackets nowhere.fifo\n");
    kel::test::writeFile(dir / "folder-packets", "source hardware Keys\npackets folder\n");
    kel::test::writeFile(dir / "good", "source hardware Keys\npackets packets\n");
    const std::string d = dir.string();
    struct Case {
        std::string script;
        std::string problem; // "" for none
        std::vector<std::string> sources;
    };
    const Case cases[] = {
        {d + "/missing", "MIDI script " + d + "/missing cannot be used: it does not exist", {}},
        {d + "/script/below", "MIDI script " + d + "/script/below cannot be used: it does not exist", {}},
        {d + "/folder", "MIDI script " + d + "/folder cannot be used: it is a folder", {}},
        {d + "/packets", "MIDI script " + d + "/packets cannot be used: it is not a plain file", {}},
        {d + "/no-packets",
         "MIDI script " + d + "/no-packets cannot be used: its packet file " + d +
             "/nowhere.fifo does not exist",
         {"Keys"}},
        {d + "/folder-packets",
         "MIDI script " + d + "/folder-packets cannot be used: its packet file " + d + "/folder is a folder",
         {"Keys"}},
        {d + "/good", "", {"Keys"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptedMidiSystem::Loaded loaded = ScriptedMidiSystem::fromScriptFile(c.script);
        EXPECT_EQ(loaded.problems,
                  c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.problem});
        EXPECT_EQ(sourceNames(*loaded.system), c.sources) << "what can be used is used";
    }
}

// Permissions bind no one running as root, so a child process gives up root first.
TEST_F(ScriptFile, SaysWhenTheScriptOrItsPacketFileMayNotBeRead) {
    kel::test::writeFile(dir / "locked", "source hardware Keys\n");
    kel::test::writeFile(dir / "script", "source hardware Keys\npackets packets\n");
    // The folder stays searchable and the script readable for the other user, while locked and the
    // FIFO are given mode 0.
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(::chmod((dir / "script").c_str(), 0644), 0);
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0), 0);
    ASSERT_EQ(::chmod((dir / "packets").c_str(), 0), 0);
    const std::string d = dir.string();
    const std::vector<std::string> expected = {
        "MIDI script " + d + "/locked cannot be used: it may not be read (permission denied)",
        "MIDI script " + d + "/script cannot be used: its packet file " + d +
            "/packets may not be read (permission denied)",
    };
    GTEST_FLAG_SET(death_test_style, "fast"); // the child sees this folder
    // Exit code 2 tells a failed switch of user apart from wrong problems, which give 1.
    EXPECT_EXIT(
        {
            if (!kel::test::becomeOtherUser())
                std::_Exit(2);
            std::vector<std::string> problems;
            for (const char* name : {"/locked", "/script"}) {
                const auto loaded = ScriptedMidiSystem::fromScriptFile(d + name);
                problems.insert(problems.end(), loaded.problems.begin(), loaded.problems.end());
            }
            for (const std::string& p : problems)
                std::fprintf(stderr, "%s\n", p.c_str());
            std::_Exit(problems == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Scripts are cut at kMaxScriptBytes and at 1024 sources, and each cut comes with a problem saying
// so.
TEST_F(ScriptFile, SaysWhenItCutsTheScript) {
    const auto sourceLines = [](size_t n, const char* flags) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += std::string("source hardware ") + flags + "Box " + std::to_string(i + 1) + "\n";
        return text;
    };
    // Comment lines that make the text exactly `size` bytes long, `tail` included.
    const auto filledTo = [](size_t size, const std::string& head, const std::string& tail) {
        std::string text = head;
        // Adds 100-byte comment lines while more than 200 bytes remain, so the closing line below
        // takes the remaining 101 to 200 bytes and its dash count never goes negative.
        while (text.size() + tail.size() + 200 < size)
            text += "#" + std::string(98, '-') + "\n";
        // This line is size - text - tail bytes long: its hash, its newline and size - text - tail
        // - 2 dashes.
        text += "#" + std::string(size - text.size() - tail.size() - 2, '-') + "\n";
        return text + tail;
    };
    const size_t limit = ScriptedMidiSystem::kMaxScriptBytes;
    const std::string script = dir.string() + "/script";
    const std::string sources =
        "MIDI script " + script + " names more than 1024 sources: only the first 1024 are used";
    const std::string size = "MIDI script " + script + " is larger than 1 MiB: only its first 1 MiB is read";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> problems;
        size_t sourceCount;
        std::string lastName;
    };
    // Unplugged sources count toward the 1024, so the one listed source after them is dropped and
    // none is listed. In the last case the 26-byte final line is split by the cut, 10 bytes before
    // the end of the script, and is left out whole.
    const Case cases[] = {
        {"1024 sources", sourceLines(1024, ""), {}, 1024, "Box 1024"},
        {"1025 sources", sourceLines(1025, ""), {sources}, 1024, "Box 1024"},
        {"unplugged ones count", sourceLines(1024, "unplugged ") + sourceLines(1, ""), {sources}, 0, ""},
        {"exactly 1 MiB",
         filledTo(limit, "source hardware First\n", "source hardware Last\n"),
         {},
         2,
         "Last"},
        {"a line across the cut is left out",
         filledTo(limit + 10, "source hardware First\n", "source hardware Cut Short\n"),
         {size},
         1,
         "First"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeScript(c.text);
        const ScriptedMidiSystem::Loaded loaded = ScriptedMidiSystem::fromScriptFile(script);
        EXPECT_EQ(loaded.problems, c.problems);
        const std::vector<std::string> names = sourceNames(*loaded.system);
        EXPECT_EQ(names.size(), c.sourceCount);
        EXPECT_EQ(names.empty() ? "" : names.back(), c.lastName);
    }
}

// The program says it on standard error, once, however often the system is asked for.
TEST(ScriptedMidiSystemScript, TheProcessWideSystemSaysOnceWhyItsScriptCannotBeUsed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // midiSystem is asked for three times, yet standard error must hold exactly one line carrying
    // the program's prefix.
    EXPECT_EXIT(
        {
            ::setenv("KEL_MIDI_SCRIPT", "/nonexistent/kel/script", 1);
            const bool same = host::midiSystem() == host::midiSystem();
            std::_Exit(same && host::midiSystem()->sources().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "^kel-controller-spende: MIDI script /nonexistent/kel/script cannot be used: it does not exist\n$");
}

} // namespace
