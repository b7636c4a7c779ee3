/*
 * Tests a queue that carries raw MIDI packets from a producer thread to a consumer that drains
 * them with take. It also tests the decode, describe and TR helpers that turn a taken packet into
 * a Message and then into interface text. Most tests push byte arrays into a fresh MidiQueue,
 * drain them into a vector and check what comes out. That is how push's accept or refuse result,
 * the kQueueLimit cap, the kKeptBytes cut and oldest-first order are observed. The fixture sets
 * the interface language to English before each test because describe depends on it.
 */
#include "app/MidiQueue.h"
#include "app/Tr.h"

#include "base/Language.h"
#include "base/Translation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using kelspende::Kind;
using kelspende::Message;
using kelspende::ui::MidiQueue;
using kelspende::ui::PendingPacket;
using Bytes = std::vector<uint8_t>;

class MidiQueueTest : public ::testing::Test {
protected:
    // Resets the shared language index before every test, because
    // DescribesMessagesInTheInterfaceLanguage sets it to 3 and the other describe test expects
    // English text.
    void SetUp() override { kel::language::detail::indexStorage() = kel::language::kEnglish; }

    // The packet as the main thread gets it after the MIDI thread queued it.
    static std::optional<Message> decodeBytes(const Bytes& bytes) {
        MidiQueue queue;
        queue.push(bytes.data(), static_cast<int>(bytes.size()));
        std::vector<PendingPacket> taken;
        queue.take(taken);
        // A packet the queue refuses, such as the empty one in the table, leaves nothing to take
        // and is reported as ignored, the same as a packet decode rejects.
        if (taken.size() != 1)
            return std::nullopt;
        return kelspende::ui::decode(taken[0]);
    }
};

// Two empty optionals count as equal; otherwise kind, channel, number and value must all match.
bool same(const std::optional<Message>& a, const std::optional<Message>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a ||
           (a->kind == b->kind && a->channel == b->channel && a->number == b->number && a->value == b->value);
}

// Builds text for failure messages; a control change on channel 1, number 74, value 127 becomes
// its kind's report name followed by " ch1 #74 =127".
std::string show(const std::optional<Message>& m) {
    if (!m)
        return "ignored";
    return kelspende::reportName(m->kind) + std::string(" ch") + std::to_string(m->channel) + " #" +
           std::to_string(m->number) + " =" + std::to_string(m->value);
}

TEST_F(MidiQueueTest, DecodesTheFirstMessageOfAPacket) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::optional<Message> expected;
    };
    const std::optional<Message> ignored;
    // Channel is the status byte's low nibble plus one, so 0xBF gives 16. Pitch bend joins low
    // then high 7-bit bytes: 0x00,0x40 gives 64*128 = 8192, and 0x7F,0x7F gives 127 + 127*128 =
    // 16383. Program change puts its single data byte in number, and channel pressure puts it in
    // value. A status or realtime byte where data belongs makes the whole packet ignored rather
    // than skipped.
    const Case cases[] = {
        {"control change", {0xB0, 0x4A, 0x7F}, Message{Kind::ControlChange, 1, 74, 127}},
        {"control change on channel 16", {0xBF, 0x01, 0x00}, Message{Kind::ControlChange, 16, 1, 0}},
        {"note on", {0x99, 0x24, 0x64}, Message{Kind::Note, 10, 36, 100}},
        {"note on with velocity 0 is a note-off", {0x90, 0x24, 0x00}, ignored},
        {"note off", {0x80, 0x24, 0x40}, ignored},
        {"polyphonic pressure", {0xA0, 0x24, 0x40}, ignored},
        {"program change", {0xC0, 0x05}, Message{Kind::Program, 1, 5, 0}},
        {"channel pressure", {0xD1, 0x40}, Message{Kind::Pressure, 2, 0, 64}},
        {"pitch bend centre", {0xE3, 0x00, 0x40}, Message{Kind::PitchBend, 4, 0, 8192}},
        {"pitch bend highest", {0xE0, 0x7F, 0x7F}, Message{Kind::PitchBend, 1, 0, 16383}},
        {"pitch bend lowest", {0xE0, 0x00, 0x00}, Message{Kind::PitchBend, 1, 0, 0}},
        {"pitch bend, low byte first", {0xE0, 0x01, 0x00}, Message{Kind::PitchBend, 1, 0, 1}},
        {"two messages: only the first",
         {0xB0, 0x07, 0x64, 0xB0, 0x0A, 0x40},
         Message{Kind::ControlChange, 1, 7, 100}},
        {"running status (no status byte)", {0x4A, 0x7F}, ignored},
        {"truncated control change", {0xB0, 0x4A}, ignored},
        {"truncated note", {0x90}, ignored},
        {"truncated program change", {0xC0}, ignored},
        {"truncated pitch bend", {0xE0, 0x00}, ignored},
        {"clock inside a control change", {0xB0, 0xF8, 0x07}, ignored},
        {"sensing where the value belongs", {0x90, 0x24, 0xFE}, ignored},
        {"clock inside a program change", {0xC0, 0xF8}, ignored},
        {"a new status where data belongs", {0xB0, 0x90, 0x24}, ignored},
        {"realtime clock alone", {0xF8}, ignored},
        {"system exclusive", {0xF0, 0x7E, 0x7F, 0xF7}, ignored},
        {"song position", {0xF2, 0x00, 0x10}, ignored},
        {"empty packet", {}, ignored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = decodeBytes(c.bytes);
        EXPECT_TRUE(same(got, c.expected)) << show(got) << " instead of " << show(c.expected);
    }
}

// Fills the queue exactly to kQueueLimit with control changes whose two data bytes hold the index
// in 7-bit halves; index 200 gives bytes 72 and 1. This lets the drained order be checked.
TEST_F(MidiQueueTest, RefusesPacketsBeyondTheCapUntilDrained) {
    MidiQueue queue;
    for (size_t i = 0; i < MidiQueue::kQueueLimit; ++i) {
        const uint8_t packet[] = {0xB0, static_cast<uint8_t>(i & 0x7F),
                                  static_cast<uint8_t>((i >> 7) & 0x7F)};
        ASSERT_TRUE(queue.push(packet, 3));
    }
    const uint8_t extra[] = {0x90, 0x24, 0x64};
    // Once full, the queue refuses the new packet instead of evicting the oldest, and the size
    // stays at the limit.
    EXPECT_FALSE(queue.push(extra, 3));
    EXPECT_EQ(queue.size(), MidiQueue::kQueueLimit);
    std::vector<PendingPacket> taken;
    queue.take(taken);
    ASSERT_EQ(taken.size(), MidiQueue::kQueueLimit);
    for (size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(taken[i].bytes[1], i & 0x7F) << "oldest first";
        ASSERT_EQ(taken[i].bytes[2], (i >> 7) & 0x7F);
    }
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_TRUE(queue.push(extra, 3));
    // take replaces what the vector held rather than appending, so the reused vector holds only
    // the one new packet.
    queue.take(taken);
    ASSERT_EQ(taken.size(), 1u) << "what was taken before is gone";
    EXPECT_EQ(taken[0].bytes[0], 0x90);
}

// Zero or negative lengths and a null pointer are refused without queuing anything. A
// megabyte-long packet is accepted, but only kKeptBytes of it are kept, and the cap still drops
// the 10 extra pushes.
TEST_F(MidiQueueTest, IgnoresEmptyPacketsAndKeepsOnlyWhatDecodingReads) {
    MidiQueue queue;
    const uint8_t b[] = {0xB0, 0x07};
    EXPECT_FALSE(queue.push(b, 0));
    EXPECT_FALSE(queue.push(b, -5));
    EXPECT_FALSE(queue.push(nullptr, 3));
    EXPECT_EQ(queue.size(), 0u);
    const Bytes huge(1 << 20, 0x7F);
    for (size_t i = 0; i < MidiQueue::kQueueLimit + 10; ++i)
        queue.push(huge.data(), static_cast<int>(huge.size()));
    std::vector<PendingPacket> taken;
    queue.take(taken);
    ASSERT_EQ(taken.size(), MidiQueue::kQueueLimit);
    EXPECT_EQ(taken[0].length, PendingPacket::kKeptBytes);
    // The assertion fixes each queued packet at 4 bytes, so a full queue costs kQueueLimit times 4
    // bytes however long the incoming packets were.
    EXPECT_EQ(sizeof(PendingPacket), 4u) << "a flood of long packets costs a few bytes each";
}

TEST_F(MidiQueueTest, ClearForgetsWaitingPackets) {
    MidiQueue queue;
    const uint8_t b[] = {0xB0, 0x07, 0x01};
    queue.push(b, 3);
    queue.clear();
    std::vector<PendingPacket> taken;
    queue.take(taken);
    EXPECT_TRUE(taken.empty());
}

// One producer pushes 200000 packets while this thread drains in a loop. Refusals at the cap are
// allowed, but every accepted packet must be drained exactly once and in increasing sequence.
TEST_F(MidiQueueTest, ProducerRacingTheDrainLosesAndReordersNothingAccepted) {
    MidiQueue queue;
    constexpr int kPackets = 200000;
    std::atomic<int> accepted{0};
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < kPackets; ++i) {
            // The packet carries its sequence number in all three kept bytes; the queue does not decode.
            const uint8_t packet[] = {static_cast<uint8_t>(i >> 16), static_cast<uint8_t>(i >> 8),
                                      static_cast<uint8_t>(i)};
            if (queue.push(packet, 3))
                ++accepted;
        }
        done = true;
    });
    std::vector<PendingPacket> taken;
    int drained = 0;
    int last = -1;
    bool ordered = true;
    const auto drainOnce = [&] {
        queue.take(taken);
        for (const PendingPacket& p : taken) {
            // Drops leave gaps, but what was accepted arrives once and in order.
            const int seq = (p.bytes[0] << 16) | (p.bytes[1] << 8) | p.bytes[2];
            if (seq <= last)
                ordered = false;
            last = seq;
            ++drained;
        }
    };
    while (!done.load())
        drainOnce();
    producer.join();
    // A last drain after join collects packets queued after the loop's final take but before it
    // saw done.
    drainOnce();
    EXPECT_EQ(drained, accepted.load());
    // Guards against a pass in which nothing at all was accepted.
    EXPECT_GT(drained, 0);
    EXPECT_TRUE(ordered);
}

// describe joins name, channel and value with two spaces. Pitch bend and pressure show no number,
// program change shows no value even with withValue true, and withValue false drops the value.
TEST_F(MidiQueueTest, DescribesMessagesInEnglish) {
    struct Case {
        Message m;
        bool withValue;
        std::string text;
    };
    const Case cases[] = {
        {{Kind::ControlChange, 1, 74, 127}, true, "CC 74  channel 1  =  127"},
        {{Kind::Note, 10, 36, 100}, true, "Note 36  channel 10  =  100"},
        {{Kind::PitchBend, 1, 0, 8192}, true, "Pitch bend  channel 1  =  8192"},
        {{Kind::Pressure, 2, 0, 64}, true, "Pressure  channel 2  =  64"},
        {{Kind::Program, 1, 5, 0}, true, "Program 5  channel 1"},
        {{Kind::ControlChange, 16, 0, 0}, false, "CC 0  channel 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kelspende::ui::describe(c.m, c.withValue), c.text);
    }
}

TEST_F(MidiQueueTest, DescribesMessagesInTheInterfaceLanguage) {
    static const char* const keys[] = {"channel {0}", "Pitch bend"};
    static const char* const german[] = {"Kanal {0}", "Tonhöhe"};
    // Registers two keys whose texts are looked up per language index. Only slot 3 holds German,
    // so "channel {0}" and "Pitch bend" translate there while "CC" has no entry and stays English.
    static const char* const* const texts[24] = {nullptr, nullptr, nullptr, german};
    static const keltr::Table table{2, keys, texts};
    keltr::addTable(table);
    kel::language::detail::indexStorage() = 3; // "de"
    EXPECT_EQ(kelspende::ui::describe({Kind::PitchBend, 3, 0, 0}, true), "Tonhöhe  Kanal 3  =  0");
    EXPECT_EQ(kelspende::ui::describe({Kind::ControlChange, 1, 7, 1}, false), "CC 7  Kanal 1")
        << "untranslated texts stay English";
}

// Each {n} is replaced by the n-th argument at every occurrence and in any order, and a null
// format gives an empty string.
TEST_F(MidiQueueTest, TrFillsEveryPlaceholder) {
    EXPECT_EQ(kelspende::ui::TR("{0} and {0}", "x"), "x and x");
    EXPECT_EQ(kelspende::ui::TR("{1}/{0}", "a", "b"), "b/a");
    EXPECT_EQ(kelspende::ui::TR("{2}-{1}-{0}", "a", "b", "c"), "c-b-a");
    EXPECT_EQ(kelspende::ui::TR(nullptr, "x"), "");
}

} // namespace
