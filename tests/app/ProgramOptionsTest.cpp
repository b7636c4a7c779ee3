/*
 * Tests the command-line parser and the window-scale choice. The parse helper prepends a program
 * name so each case lists only options. parseOptions takes each known option's value from the next
 * argument, keeps the default of 0 or empty when that value is missing or rejected, and lets a
 * later repeat win. It stops with ok false at the first argument it does not know.
 */
#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kelspende::ui::ParsedOptions;
using kelspende::ui::parseOptions;

ParsedOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "kel-controller-spende");
    return parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(ProgramOptions, ReadsEachOptionFromTheNextArgument) {
    struct Case {
        const char* what;
        std::vector<const char*> args;
        float scale;
        std::int64_t runMs;
        std::string device;
    };
    // Out-of-range values are dropped without failing. Scale must be finite and within 0.5 to 8
    // inclusive. runMs must be non-negative and fit in int64, and it reads only the leading
    // digits, so "250ms" gives 250. A value beginning with -- is still taken as the value.
    const Case cases[] = {
        {"nothing", {}, 0, 0, ""},
        {"all three",
         {"--scale", "1.5", "--run-ms", "500", "--device", "Keys 61: Port 1"},
         1.5f,
         500,
         "Keys 61: Port 1"},
        {"a repeated option overrides", {"--scale", "2", "--scale", "1.25"}, 1.25f, 0, ""},
        {"device as the last argument", {"--device"}, 0, 0, ""},
        {"run time as the last argument", {"--run-ms"}, 0, 0, ""},
        {"a value that looks like an option", {"--device", "--scale"}, 0, 0, "--scale"},
        {"not a number", {"--scale", "abc", "--run-ms", "soon"}, 0, 0, ""},
        {"scale 0", {"--scale", "0"}, 0, 0, ""},
        {"scale below the range", {"--scale", "0.49"}, 0, 0, ""},
        {"scale at the low end", {"--scale", "0.5"}, 0.5f, 0, ""},
        {"scale at the high end", {"--scale", "8"}, 8, 0, ""},
        {"scale above the range", {"--scale", "8.01"}, 0, 0, ""},
        {"scale not finite", {"--scale", "nan"}, 0, 0, ""},
        {"scale infinite", {"--scale", "inf"}, 0, 0, ""},
        {"scale huge", {"--scale", "1e300"}, 0, 0, ""},
        {"negative run time", {"--run-ms", "-5"}, 0, 0, ""},
        {"run time at the top of the range", {"--run-ms", "9223372036854775807"}, 0, INT64_MAX, ""},
        {"run time that overflows", {"--run-ms", "9223372036854775808"}, 0, 0, ""},
        {"run time far too large", {"--run-ms", "99999999999999999999999"}, 0, 0, ""},
        {"run time with trailing text", {"--run-ms", "250ms"}, 0, 250, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedOptions parsed = parse(c.args);
        // Rejected values leave ok true; only an unknown argument makes it false, and the message
        // then shows which argument it was.
        ASSERT_TRUE(parsed.ok) << parsed.unknownArgument;
        EXPECT_EQ(parsed.options.scale, c.scale);
        EXPECT_EQ(parsed.options.runMs, c.runMs);
        EXPECT_EQ(parsed.options.device, c.device);
    }
}

TEST(ProgramOptions, StopsAtTheFirstUnknownArgument) {
    struct Case {
        std::vector<const char*> args;
        std::string unknown;
    };
    // Matching is exact and case-sensitive, --scale=2 is not split, an empty argument is unknown,
    // and "extra" is reported instead of the later --nope because parsing stops there.
    const Case cases[] = {
        {{"--verbose"}, "--verbose"},
        {{"--scale=2"}, "--scale=2"},
        {{"--scale", "2", "extra", "--nope"}, "extra"},
        {{"--SCALE", "2"}, "--SCALE"},
        {{""}, ""},
        {{"-device", "x"}, "-device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unknown);
        const ParsedOptions parsed = parse(c.args);
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.unknownArgument, c.unknown);
    }
}

// A requested scale above 0 wins over GDK_SCALE. Otherwise GDK_SCALE is rounded to the nearest
// quarter: 2.2 gives 2.25, 1.13 gives 1.25 and 1.1 gives 1. Values below 1, unparsable, empty, NaN
// or -inf give 1, and anything above 8, inf included, gives 8.
TEST(ProgramOptions, ChoosesTheWindowScale) {
    struct Case {
        float requested;
        const char* gdkScale;
        float scale;
    };
    // GDK_SCALE above the window's limit gives the limit, not "not given".
    const Case cases[] = {
        {1.5f, nullptr, 1.5f}, {1.5f, "2", 1.5f}, {0, "2.2", 2.25f},  {0, "2", 2},       {0, "0.5", 1},
        {0, "abc", 1},         {0, nullptr, 1},   {0, "", 1},         {0, "nan", 1},     {0, "-inf", 1},
        {0, "8", 8},           {0, "1.1", 1},     {0, "1.13", 1.25f}, {0.5f, "3", 0.5f}, {0, "9", 8},
        {0, "8.2", 8},         {0, "1e30", 8},    {0, "inf", 8},      {0, "16", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.requested) + " / " + (c.gdkScale ? c.gdkScale : "unset"));
        EXPECT_EQ(kelspende::ui::chooseScale(c.requested, c.gdkScale), c.scale);
    }
}

} // namespace
