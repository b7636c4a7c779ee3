/*
 * Checks that the ALSA MIDI system fails every call without a sequencer device: zero handles, no
 * sources, an empty name, no connection, and disposal that returns normally.
 */
#include "platform/host/MidiSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(AlsaMidiSystem, WithoutASequencerEverythingFailsCleanly) {
    // With the device present, calls could succeed, so the test runs only where it is absent.
    if (::access("/dev/snd/seq", F_OK) == 0)
        GTEST_SKIP() << "this machine has a sequencer";
    const auto system = host::makeAlsaMidiSystem();
    EXPECT_EQ(system->createClient("test", nullptr), 0u);
    EXPECT_TRUE(system->sources().empty());
    EXPECT_EQ(system->createInputPort(12345, "In", nullptr), 0u);
    EXPECT_FALSE(system->connectSource(1, 1));
    EXPECT_EQ(system->displayName(1), "");
    EXPECT_FALSE(system->isHardware(1));
    system->disposePort(1);
    system->disposeClient(1);
}

} // namespace
