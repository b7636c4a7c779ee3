/*
 * Picks the interface language once per run and keeps its index in a function-local static. The
 * order is KEL_LANGUAGE, then the settings file's "language" (read only when "languageChosen" is
 * true), then the locale variables. indexOfCode matches the first two code points, lower-cased,
 * against the codes table, and any code it does not know falls back to English.
 */
#include "base/Language.h"

#include "base/AppPaths.h"
#include "base/FilePath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kel::language {

namespace {

Text environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return Text(value ? value : "");
}

} // namespace

std::int32_t currentIndex() {
    std::int32_t& cached = detail::indexStorage();
    // indexStorage hands out a reference, so storing -1 in it makes the next call decide again.
    if (cached >= 0)
        return cached;
    Text code = environmentValue("KEL_LANGUAGE");
    if (code.empty()) {
        // Without a settings folder this object is empty, so getBool gives false and the locale
        // decides.
        std::unique_ptr<SettingsFile> settings = detail::settingsFile();
        if (settings->getBool(Text("languageChosen"), false))
            code = Text(settings->get(Text("language")).value_or(std::string()));
    }
    if (code.empty())
        code = kellang::systemCode();
    const std::int32_t index = indexOfCode(code);
    // An empty or unknown code such as "xx" gives -1 here and so index 5.
    cached = index < 0 ? kEnglish : index;
    return cached;
}

std::int32_t indexOfCode(const Text& code) {
    // For example "de_AT.UTF-8" and "DE" both become "de", which is index 3.
    const Text key = code.substring(0, 2).toLowerAscii();
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (key == Text(codes[i]))
            return static_cast<std::int32_t>(i);
    return -1;
}

namespace detail {

std::int32_t& indexStorage() {
    static std::int32_t index = -1;
    return index;
}

std::unique_ptr<SettingsFile> settingsFile() {
    const std::string folder = apppaths::utf8(apppaths::settingsFolder());
    if (folder.empty()) // no settings folder: nothing to read, and nothing is made below the current folder
        return std::make_unique<SettingsFile>(FilePath());
    std::error_code ignored;
    // Errors are ignored: if the folder cannot be made, reload reads nothing and the object stays
    // empty.
    std::filesystem::create_directories(folder, ignored);
    auto file = std::make_unique<SettingsFile>(
        FilePath::resolve(Text(folder)).resolveChild(Text("plugins.settings")));
    file->reload();
    return file;
}

} // namespace detail
} // namespace kel::language

namespace kellang {

kel::Text systemCode() {
    // The first set, non-empty variable wins even when the table does not know it. LC_ALL=C gives
    // "c", so English follows and LANG is never read.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* value = std::getenv(name);
        if (value && value[0] != '\0')
            return kel::Text(value).substring(0, 2).toLowerAscii();
    }
    return kel::Text();
}

} // namespace kellang
