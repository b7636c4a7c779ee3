/*
 * A default-built AppHooks uses the live services. After a scripted MIDI system with two sources
 * is installed, listDevices lists the hardware source first, even though it was added second.
 * openUrl refuses a plain-http address. The system is uninstalled at the end, so later tests don't
 * see it.
 */
#include "app/AppHooks.h"

#include "platform/host/ScriptedMidiSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(AppHooks, DefaultsUseTheRealServices) {
    auto system = std::make_shared<host::ScriptedMidiSystem>();
    system->addSource({"IAC Bus 1", false, false});
    system->addSource({"Keys 61", true, false});
    host::installMidiSystem(system);
    const kelspende::ui::AppHooks hooks;
    EXPECT_TRUE(hooks.liveMidi);
    EXPECT_EQ(hooks.saveDir, "");
    ASSERT_TRUE(hooks.openUrl);
    ASSERT_TRUE(hooks.listDevices);
    EXPECT_FALSE(hooks.openUrl("http://kelvara.example/")) << "plain http is refused before anything starts";
    const auto devices = hooks.listDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "Keys 61");
    EXPECT_EQ(devices[1].name, "IAC Bus 1");
    host::installMidiSystem(nullptr);
}

} // namespace
