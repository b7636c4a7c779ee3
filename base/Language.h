#pragma once
// The interface language: one of the 24 official EU languages, decided once per run on first use from
// KEL_LANGUAGE, a chosen language in the settings file, or the POSIX locale variables; English otherwise.

#include "base/SettingsFile.h"
#include "base/Text.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kel::language {

// A language index indexes this table and the columns of every translation table; 5 ("en") is the source
// language and the fallback.
inline constexpr std::array<const char*, 24> codes = {
    "bg", "cs", "da", "de", "el", "en", "es", "et", "fi", "fr", "ga", "hr",
    "hu", "it", "lt", "lv", "mt", "nl", "pl", "pt", "ro", "sk", "sl", "sv",
};
inline constexpr std::int32_t kEnglish = 5;

// Decided on the first call and cached for the rest of the run.
std::int32_t currentIndex();
// The index of the first two code points of code, lower-cased; -1 when they name no language.
std::int32_t indexOfCode(const Text& code);

namespace detail {

// -1 until currentIndex decides.
std::int32_t& indexStorage();
// "plugins.settings" in the settings folder (created when missing), read at once; owned by the caller. Without
// a settings folder the object is empty and has no path.
std::unique_ptr<SettingsFile> settingsFile();

} // namespace detail
} // namespace kel::language

namespace kellang {

// Two lower-case letters from LC_ALL, LC_MESSAGES, LANG or LANGUAGE (the first set and non-empty), or "".
kel::Text systemCode();

} // namespace kellang
