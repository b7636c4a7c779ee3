// The clipboard hand-over's wait at exit as the environment sets it; no display needed.

#include "platform/host/XClipboard.h"

#include <gtest/gtest.h>

namespace {

TEST(XClipboard, HandOverWaitIsWholeMillisecondsUpToAMinuteElseOneSecond) {
    struct Case {
        const char* value;
        long ms;
    } cases[] = {
        {nullptr, 1000}, {"", 1000},   {"60000", 60000}, {"1", 1},
        {"250", 250},    {"0", 1000},  {"60001", 1000},  {"-5", 1000},
        {"5s", 1000},    {" 5", 1000}, {"2.5", 1000},    {"99999999999999999999", 1000},
        {"0005", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        EXPECT_EQ(host::handOverTimeout(c.value).count(), c.ms);
    }
}

} // namespace
