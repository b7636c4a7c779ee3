/*
 * Tests MidiPort, its device list, DeviceKey matching and MacMidiInput against a scripted MIDI
 * system that each fixture test installs globally and removes afterwards. The tests add, remove
 * and send from sources through that system. flush lets the system deliver pending packets and
 * notifications on its own thread, so results are read after flushing, under a mutex. The cases
 * cover opening by exact name, which of several same-named sources a key picks, and unplugged
 * sources and their replacements. They also cover refusing sources and destroying a port while
 * packets arrive. One test installs the ALSA system and runs only on machines without a sequencer
 * device.
 */
#include "session/MidiPort.h"
#include "session/MacMidiInput.h"

#include "platform/host/ScriptedMidiSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

using host::MidiObject;
using Bytes = std::vector<uint8_t>;

// Records the sources the MIDI input disconnects.
class SpySystem : public host::ScriptedMidiSystem {
public:
    bool disconnectSource(MidiObject port, MidiObject source) override {
        // Records under its own mutex, then forwards to the scripted behaviour so the
        // disconnection still takes effect.
        std::lock_guard lock(spyMutex);
        disconnected.push_back(source);
        return ScriptedMidiSystem::disconnectSource(port, source);
    }
    std::vector<MidiObject> disconnects() {
        // Returns a copy taken under the lock, so the caller can look at it while the system keeps
        // running.
        std::lock_guard lock(spyMutex);
        return disconnected;
    }

private:
    std::mutex spyMutex;
    std::vector<MidiObject> disconnected;
};

class MidiPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh SpySystem for each test, so sources and recorded disconnects never carry over.
        system = std::make_shared<SpySystem>();
        host::installMidiSystem(system);
    }
    // Uninstalls the system so no later test reaches this test's sources.
    void TearDown() override { host::installMidiSystem(nullptr); }

    // Installs a byte collector on the port (while it is closed).
    void collect(kelspende::MidiPort& port) {
        port.onBytes = [this](const uint8_t* bytes, int length) {
            // Packets arrive through the system's delivery, so each one is copied under the mutex
            // that take also locks.
            std::lock_guard lock(mutex);
            received.emplace_back(bytes, bytes + length);
        };
    }
    std::vector<Bytes> take() {
        // flush comes first so every packet sent so far has reached onBytes. exchange then empties
        // the record, so each take returns only what arrived since the previous one.
        system->flush();
        std::lock_guard lock(mutex);
        return std::exchange(received, {});
    }

    std::shared_ptr<SpySystem> system;
    std::mutex mutex;
    std::vector<Bytes> received;
};

std::vector<std::string> names(const std::vector<kelspende::MidiDevice>& devices) {
    std::vector<std::string> out;
    for (const auto& d : devices)
        out.push_back(d.name);
    return out;
}

// A system that refuses every client, as a sequencer does without permission.
class RefusingSystem : public host::ScriptedMidiSystem {
public:
    // Returning 0 as the client is how this system refuses; every other call behaves as scripted.
    MidiObject createClient(const std::string&, NotifyFn) override { return 0; }
};

// A key holds a name, an occurrence and optionally an object. When both keys have an object,
// object and name decide and the occurrence is ignored. When either lacks one, name and occurrence
// decide.
TEST(DeviceKey, IsTheSameSourceByObjectWhenBothKnowOneElseByNameAndOccurrence) {
    using kelspende::DeviceKey;
    struct Case {
        const char* what;
        DeviceKey a, b;
        bool same;
    } const cases[] = {
        {"one object, another occurrence", {"Twin", 1, 7}, {"Twin", 2, 7}, true},
        {"another object, one occurrence", {"Twin", 1, 7}, {"Twin", 1, 8}, false},
        {"one object under another name", {"Twin", 1, 7}, {"Pads", 1, 7}, false},
        {"no objects: name and occurrence", {"Twin", 2}, {"Twin", 2}, true},
        {"no objects, another occurrence", {"Twin", 1}, {"Twin", 2}, false},
        {"one without an object: name and occurrence", {"Twin", 2}, {"Twin", 2, 7}, true},
        {"one without an object, another occurrence", {"Twin", 1}, {"Twin", 2, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a == c.b, c.same);
        // Each case is checked in both orders, so the comparison must be symmetric.
        EXPECT_EQ(c.b == c.a, c.same);
    }
}

TEST_F(MidiPortTest, KnowsWhetherTheSystemCanBeReached) {
    // The SpySystem from SetUp accepts clients; swapping in a refusing system makes the same call
    // answer false.
    EXPECT_TRUE(kelspende::MidiPort::systemAvailable());
    host::installMidiSystem(std::make_shared<RefusingSystem>());
    EXPECT_FALSE(kelspende::MidiPort::systemAvailable());
}

TEST_F(MidiPortTest, ListsHardwareFirstInAStableOrder) {
    // The fields of a source are its name, whether it is hardware, and whether it refuses
    // connections (see setRefuseConnect below).
    system->addSource({"IAC Bus 1", false, false});
    system->addSource({"Keys 61", true, false});
    system->addSource({"Bus 2", false, false});
    system->addSource({"Pads", true, false});
    system->addSource({"Keys 61", true, false});
    const auto devices = kelspende::MidiPort::list();
    // Hardware sources come first, and each group keeps the order the sources were added in. Both
    // sources named "Keys 61" are listed.
    EXPECT_EQ(names(devices), (std::vector<std::string>{"Keys 61", "Pads", "Keys 61", "IAC Bus 1", "Bus 2"}));
    EXPECT_TRUE(devices[0].hardware);
    EXPECT_FALSE(devices[3].hardware);
}

TEST_F(MidiPortTest, OpensASourceByItsExactName) {
    const MidiObject keys = system->addSource({"Keys 61", true, false});
    const MidiObject other = system->addSource({"keys 61", true, false});
    kelspende::MidiPort port;
    collect(port);
    // A prefix, a trailing space and a name that differs only in case are all refused; only the
    // exact name opens.
    EXPECT_FALSE(port.open({"Keys"}));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.open({"Keys 61 "}));
    ASSERT_TRUE(port.open({"Keys 61"}));
    EXPECT_TRUE(port.isOpen());
    system->send(keys, {0xB0, 7, 100});
    system->send(other, {0xB0, 8, 1});
    // Only the opened source's packet arrives; "keys 61" stays unconnected.
    EXPECT_EQ(take(), (std::vector<Bytes>{{0xB0, 7, 100}}));
}

TEST_F(MidiPortTest, EmptyNameOpensWithNothingConnected) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    kelspende::MidiPort port;
    collect(port);
    // An empty name opens the port without connecting any source, so the packet from Keys is not
    // delivered.
    EXPECT_TRUE(port.open({""}));
    EXPECT_TRUE(port.isOpen());
    system->send(keys, {0x90, 1, 1});
    EXPECT_TRUE(take().empty());
}

TEST_F(MidiPortTest, ReopeningDisconnectsThePreviousSource) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    const MidiObject pads = system->addSource({"Pads", true, false});
    kelspende::MidiPort port;
    collect(port);
    ASSERT_TRUE(port.open({"Keys"}));
    // Opening Pads while Keys is open drops Keys, so only the second packet arrives. close then
    // stops Pads as well.
    ASSERT_TRUE(port.open({"Pads"}));
    system->send(keys, {0x90, 1, 1});
    system->send(pads, {0x90, 2, 2});
    EXPECT_EQ(take(), (std::vector<Bytes>{{0x90, 2, 2}}));
    port.close();
    EXPECT_FALSE(port.isOpen());
    system->send(pads, {0x90, 3, 3});
    EXPECT_TRUE(take().empty());
}

TEST_F(MidiPortTest, UnpluggedSourceIsForgottenAndNotReconnected) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    kelspende::MidiPort port;
    collect(port);
    ASSERT_TRUE(port.open({"Keys"}));
    system->removeSource(keys);
    // The removal reaches the port as a notification, so flush comes before the checks.
    system->flush();
    EXPECT_TRUE(kelspende::MidiPort::list().empty());
    EXPECT_TRUE(port.isOpen()) << "the port stays open with nothing connected";
    const MidiObject again = system->addSource({"Keys", true, false});
    system->send(again, {0x90, 1, 1});
    EXPECT_TRUE(take().empty()) << "no automatic reconnection";
    // connectSource("") on the open input succeeds, and the spy shows that no disconnect was
    // issued for the removed source.
    ASSERT_TRUE(port.input->connectSource(""));
    EXPECT_TRUE(system->disconnects().empty()) << "the removed source is not disconnected again";
}

// A device plugged in again is a new source of the same name: the open port notices that its own source is
// gone and stays so until it is opened again.
TEST_F(MidiPortTest, KnowsWhetherItsSourceIsStillThere) {
    kelspende::MidiPort port;
    const MidiObject keys = system->addSource({"Keys", true, false});
    EXPECT_FALSE(port.sourcePresent()) << "not open";
    ASSERT_TRUE(port.open({"Keys"}));
    EXPECT_TRUE(port.sourcePresent());
    system->removeSource(keys);
    EXPECT_FALSE(port.sourcePresent());
    const MidiObject again = system->addSource({"Keys", true, false});
    system->flush();
    // again has the same name but is another source, so the port does not count it as its own.
    EXPECT_FALSE(port.sourcePresent()) << "the same name is not the same source";
    collect(port);
    // Opening again by name picks up the new source.
    ASSERT_TRUE(port.open({"Keys"}));
    EXPECT_TRUE(port.sourcePresent());
    system->send(again, {0xB0, 1, 2});
    EXPECT_EQ(take(), (std::vector<Bytes>{{0xB0, 1, 2}}));
    // Reopening with an empty name leaves the port open but without a source, so presence is
    // false.
    ASSERT_TRUE(port.open({""}));
    EXPECT_FALSE(port.sourcePresent()) << "open with nothing connected";
    port.close();
    EXPECT_FALSE(port.sourcePresent());
}

// A key without an object opens the source of its name at its occurrence; one with an object opens that
// source, whatever other sources of its name do.
TEST_F(MidiPortTest, OpensEachSourceOfOneNameByItsOccurrenceOrItsObject) {
    const MidiObject first = system->addSource({"Twin", true, false});
    system->addSource({"Keys", true, false});
    const MidiObject second = system->addSource({"Twin", true, false});
    kelspende::MidiPort port;
    collect(port);
    struct Case {
        const char* what;
        kelspende::DeviceKey key;
        bool opens;
        std::vector<Bytes> received;
    } const cases[] = {
        {"the first", {"Twin", 1}, true, {{0x90, 1, 1}}},
        {"the second", {"Twin", 2}, true, {{0x90, 2, 2}}},
        {"a third", {"Twin", 3}, false, {}},
        {"the second by its object", {"Twin", 2, second}, true, {{0x90, 2, 2}}},
        {"the object, not the occurrence", {"Twin", 1, second}, true, {{0x90, 2, 2}}},
        {"the first by its object", {"Twin", 2, first}, true, {{0x90, 1, 1}}},
        {"an object under another name", {"Keys", 1, second}, false, {}},
        {"an object no source has", {"Twin", 1, second + 100}, false, {}},
    };
    // The cases run in order on one port, and each open replaces the previous connection. A failed
    // open, such as "a third" right after "the second", gets no packets delivered, so the former
    // source does not stay connected. A key's object decides even against its occurrence, but only
    // if that object is a source of the key's name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(port.open(c.key), c.opens);
        system->send(first, {0x90, 1, 1});
        system->send(second, {0x90, 2, 2});
        EXPECT_EQ(take(), c.received);
    }
}

TEST_F(MidiPortTest, ASourceThatRefusesIsNotReplacedByAnotherOfItsName) {
    system->addSource({"Keys", true, true});
    const MidiObject good = system->addSource({"Keys", true, false});
    kelspende::MidiPort port;
    collect(port);
    // Occurrence 1 refuses, and the open fails rather than falling back to occurrence 2, which
    // counts as another device.
    EXPECT_FALSE(port.open({"Keys"})) << "the second of the name is another device";
    ASSERT_TRUE(port.open({"Keys", 2}));
    system->send(good, {0x90, 2, 2});
    EXPECT_EQ(take(), (std::vector<Bytes>{{0x90, 2, 2}}));
}

TEST_F(MidiPortTest, CountsEachNamesSourcesInTheSystemsOrderBeforeHardwareGoesFirst) {
    const MidiObject twin1 = system->addSource({"Twin", false, false});
    const MidiObject keys1 = system->addSource({"Keys", true, false});
    const MidiObject twin2 = system->addSource({"Twin", true, false});
    const MidiObject keys2 = system->addSource({"Keys", true, false});
    const auto devices = kelspende::MidiPort::list();
    std::vector<kelspende::DeviceKey> keys;
    std::vector<MidiObject> objects;
    for (const auto& d : devices) {
        keys.push_back({d.name, d.occurrence});
        objects.push_back(d.source);
    }
    // Occurrences are counted in the order the sources were added, before hardware is sorted
    // first. The non-hardware Twin added first is occurrence 1 and is listed last. The hardware
    // Twin added later is occurrence 2.
    EXPECT_EQ(keys, (std::vector<kelspende::DeviceKey>{{"Keys", 1}, {"Twin", 2}, {"Keys", 2}, {"Twin", 1}}));
    EXPECT_EQ(objects, (std::vector<MidiObject>{keys1, twin2, keys2, twin1}));
}

using Returned = kelspende::MidiPort::Returned;

// Once its source is unplugged, the port takes in its place the first source of its name plugged in after it
// went: never one that stayed, nor one of another name, nor one that went again.
TEST_F(MidiPortTest, ConnectsInPlaceOfItsUnpluggedSourceOneOfItsNamePluggedInAfterIt) {
    const MidiObject first = system->addSource({"Twin", true, false});
    const MidiObject stayed = system->addSource({"Twin", true, false});
    kelspende::MidiPort port;
    collect(port);
    // Returned{} means nothing was tried. Otherwise it holds the source tried and whether the
    // connection took.
    EXPECT_EQ(port.connectReturned(), Returned{}) << "not open";
    ASSERT_TRUE(port.open({"Twin"}));
    system->flush();
    EXPECT_EQ(port.connectReturned(), Returned{}) << "still there";
    system->removeSource(first);
    system->addSource({"Pads", true, false});
    system->flush();
    // The other Twin was present before the opened one went, and Pads has another name, so neither
    // is taken.
    EXPECT_EQ(port.connectReturned(), Returned{}) << "the other source of its name stayed; another name came";
    const MidiObject wentAgain = system->addSource({"Twin", true, false});
    system->removeSource(wentAgain);
    system->flush();
    // A Twin that came and went again before the call is not a candidate.
    EXPECT_EQ(port.connectReturned(), Returned{}) << "gone again";
    const MidiObject back = system->addSource({"Twin", true, false});
    system->addSource({"Twin", true, false});
    system->flush();
    // Candidates wait until connectReturned is called; the port does not reconnect on its own.
    EXPECT_FALSE(port.sourcePresent()) << "not connected before it is asked to";
    // Of the two Twins plugged in after the loss, the first one added is taken.
    EXPECT_EQ(port.connectReturned(), (Returned{back, true}));
    EXPECT_TRUE(port.sourcePresent());
    system->send(stayed, {0x90, 1, 1});
    system->send(back, {0x90, 2, 2});
    EXPECT_EQ(take(), (std::vector<Bytes>{{0x90, 2, 2}}));
    // With its place filled, further calls try nothing.
    EXPECT_EQ(port.connectReturned(), Returned{}) << "nothing is lost now";
}

TEST_F(MidiPortTest, ASourceThatRefusesToTakeThePlaceIsTriedAgainBeforeOthers) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    kelspende::MidiPort port;
    collect(port);
    ASSERT_TRUE(port.open({"Keys", 1, keys}));
    system->removeSource(keys);
    const MidiObject refusing = system->addSource({"Keys", true, true});
    const MidiObject later = system->addSource({"Keys", true, false});
    system->flush();
    // The first candidate refuses and is reported with false. A second call tries it again rather
    // than moving on to later.
    EXPECT_EQ(port.connectReturned(), (Returned{refusing, false}));
    EXPECT_EQ(port.connectReturned(), (Returned{refusing, false}));
    EXPECT_TRUE(port.isOpen()) << "it keeps waiting";
    system->setRefuseConnect(refusing, false);
    // Once it accepts, it is connected. The packets show that later stays unconnected.
    EXPECT_EQ(port.connectReturned(), (Returned{refusing, true}));
    system->send(later, {0x90, 1, 1});
    system->send(refusing, {0x90, 2, 2});
    EXPECT_EQ(take(), (std::vector<Bytes>{{0x90, 2, 2}}));
}

// The ALSA sequencer gives a device plugged in again its old address: the object is the same, the source is
// not, until the port takes it in place of the one that went.
TEST_F(MidiPortTest, ASourcePluggedInUnderAnObjectThatWentIsANewSource) {
    const MidiObject twin = system->addSource({"Twin", true, false});
    kelspende::MidiPort port;
    collect(port);
    ASSERT_TRUE(port.open({"Twin", 1, twin}));
    system->removeSource(twin);
    // The second argument reuses an object id, as that sequencer does. A source under that object
    // with another name is not a replacement.
    ASSERT_EQ(system->addSource({"Other", true, false}, twin), twin);
    system->flush();
    EXPECT_FALSE(port.sourcePresent());
    EXPECT_EQ(port.connectReturned(), Returned{}) << "another name under its object";
    system->removeSource(twin);
    // The same name under the same object is a new source that must still be taken in; it is not
    // the lost source present again.
    ASSERT_EQ(system->addSource({"Twin", true, false}, twin), twin);
    system->flush();
    EXPECT_FALSE(port.sourcePresent());
    EXPECT_EQ(port.connectReturned(), (Returned{twin, true}));
    EXPECT_TRUE(port.sourcePresent());
    system->send(twin, {0x90, 1, 1});
    EXPECT_EQ(take(), (std::vector<Bytes>{{0x90, 1, 1}}));

    // A source of its name that goes and comes back under its object is the last to come, not the first.
    system->removeSource(twin);
    const MidiObject a = system->addSource({"Twin", true, false});
    const MidiObject b = system->addSource({"Twin", true, false});
    system->removeSource(a);
    // a went and came back after b arrived, so b is now the first candidate plugged in after twin
    // went.
    ASSERT_EQ(system->addSource({"Twin", true, false}, a), a);
    system->flush();
    EXPECT_EQ(port.connectReturned(), (Returned{b, true}));
}

TEST_F(MidiPortTest, OpenFailsWhenEverySourceOfTheNameRefuses) {
    system->addSource({"Keys", true, true});
    kelspende::MidiPort port;
    EXPECT_FALSE(port.open({"Keys"}));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.input->isStarted()) << "a failed open leaves no client behind";
}

TEST_F(MidiPortTest, OpenPortWithoutCallbackDropsPackets) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    kelspende::MidiPort port;
    ASSERT_TRUE(port.open({"Keys"}));
    system->send(keys, {0x90, 1, 1});
    // No onBytes is installed, and the flush delivers the packet, so the packet has no callback to
    // reach. The test passes by not crashing.
    system->flush();
    SUCCEED();
}

TEST_F(MidiPortTest, DestroyingThePortWhileTheSystemSendsIsSafe) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    std::atomic<int> delivered{0};
    std::atomic<bool> destroyed{false};
    std::atomic<int> late{0};
    auto port = std::make_unique<kelspende::MidiPort>();
    // late counts deliveries that begin after reset has returned and destroyed is set. delivered
    // shows the callback is live.
    port->onBytes = [&](const uint8_t*, int) {
        if (destroyed.load())
            ++late;
        ++delivered;
    };
    ASSERT_TRUE(port->open({"Keys"}));
    std::atomic<bool> stop{false};
    std::atomic<int> sentAfter{0};
    std::thread sender([&] {
        for (int i = 0; !stop.load(); ++i) {
            system->send(keys, {0xB0, 1, static_cast<uint8_t>(i & 0x7F)});
            if (destroyed.load())
                ++sentAfter;
            if (i % 64 == 0)
                std::this_thread::yield();
        }
    });
    // Waits until deliveries are under way, so the destruction overlaps real callbacks.
    while (delivered.load() < 100)
        std::this_thread::yield();
    // reset runs the port's destructor while the sender keeps sending; destroyed is set only after
    // the destructor returns.
    port.reset();
    destroyed = true;
    // A thousand sends after destruction give the system many chances to run a callback that must
    // no longer run.
    while (sentAfter.load() < 1000)
        std::this_thread::yield();
    stop = true;
    sender.join();
    system->flush();
    // Zero means no callback ran once the destructor had returned.
    EXPECT_EQ(late.load(), 0);
}

// The same fixture, so the scripted system backs MacMidiInput too.
class MacMidiInputTest : public MidiPortTest {};

TEST_F(MacMidiInputTest, StartTwiceKeepsTheFirstClient) {
    kel::standalone::MacMidiInput input;
    // Before start, connectHardware returns -1 and connectSource fails.
    EXPECT_EQ(input.connectHardware(), -1);
    EXPECT_FALSE(input.connectSource(""));
    EXPECT_TRUE(input.start("one"));
    // A second start succeeds without replacing the first client. stop can be called twice, and
    // start works again after it.
    EXPECT_TRUE(input.start("two"));
    input.stop();
    input.stop();
    EXPECT_FALSE(input.isStarted());
    EXPECT_TRUE(input.start("three"));
}

TEST_F(MacMidiInputTest, ConnectHardwareAlsoTakesSourcesAddedLater) {
    system->addSource({"Keys", true, false});
    system->addSource({"IAC", false, false});
    kel::standalone::MacMidiInput input;
    std::mutex m;
    std::vector<Bytes> got;
    input.onPacket = [&](long long, const unsigned char* b, int n) {
        std::lock_guard lock(m);
        got.emplace_back(b, b + n);
    };
    ASSERT_TRUE(input.start("t"));
    // Connects the one hardware source present and returns that count; the other source is not
    // hardware.
    EXPECT_EQ(input.connectHardware(), 1);
    const MidiObject later = system->addSource({"Pads", true, false});
    const MidiObject virt = system->addSource({"Bus", false, false});
    system->flush(); // the added notification connects it on the system's thread
    system->send(later, {0x90, 5, 5});
    system->send(virt, {0x90, 6, 6});
    system->flush();
    std::lock_guard lock(m);
    // Only the hardware source added later delivers; the non-hardware one stays unconnected.
    EXPECT_EQ(got, (std::vector<Bytes>{{0x90, 5, 5}}));
}

TEST_F(MacMidiInputTest, PassesPacketsWholeSkipsEmptyAndSystemExclusiveAndStampsNow) {
    const MidiObject keys = system->addSource({"Keys", true, false});
    kel::standalone::MacMidiInput input;
    std::mutex m;
    std::vector<Bytes> got;
    std::vector<long long> stamps;
    input.onPacket = [&](long long ns, const unsigned char* b, int n) {
        std::lock_guard lock(m);
        got.emplace_back(b, b + n);
        stamps.push_back(ns);
    };
    ASSERT_TRUE(input.start("t"));
    ASSERT_TRUE(input.connectSource("Keys"));
    // Stamps must fall between steady_clock readings taken before the first send and after the
    // flush.
    const auto before = std::chrono::steady_clock::now().time_since_epoch();
    system->send(keys, {0xB0, 7, 100, 0xB0, 10, 64});
    system->send(keys, {});
    system->send(keys, {0xF0, 0x7E, 0xF7});
    system->send(keys, {0xC0, 5});
    system->flush();
    const auto after = std::chrono::steady_clock::now().time_since_epoch();
    std::lock_guard lock(m);
    // The two-message packet arrives whole, the empty packet and the one starting with 0xF0 are
    // dropped, and the two-byte packet arrives.
    EXPECT_EQ(got, (std::vector<Bytes>{{0xB0, 7, 100, 0xB0, 10, 64}, {0xC0, 5}}));
    for (const long long ns : stamps) {
        EXPECT_GE(ns, std::chrono::duration_cast<std::chrono::nanoseconds>(before).count());
        EXPECT_LE(ns, std::chrono::duration_cast<std::chrono::nanoseconds>(after).count());
    }
}

TEST(MidiPortAlsa, WithoutASequencerListIsEmptyAndOpenFails) {
    // With a sequencer device present the results would depend on the machine, so the test runs
    // only without one.
    if (::access("/dev/snd/seq", F_OK) == 0)
        GTEST_SKIP() << "this machine has a sequencer";
    // Installs the real ALSA system. This test has no fixture, so it uninstalls the system itself
    // at the end.
    host::installMidiSystem(host::makeAlsaMidiSystem());
    kelspende::MidiPort port;
    EXPECT_TRUE(kelspende::MidiPort::list().empty());
    EXPECT_FALSE(kelspende::MidiPort::systemAvailable());
    EXPECT_FALSE(port.open({"Keys 61"}));
    // Unlike with the scripted system, even an empty name fails here, consistent with
    // systemAvailable answering false.
    EXPECT_FALSE(port.open({""}));
    EXPECT_FALSE(port.isOpen());
    host::installMidiSystem(nullptr);
}

} // namespace
