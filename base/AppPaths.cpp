/*
 * Reads the environment into an Env and turns it into folder paths for one of three layouts, with
 * the two override variables applied last. settingsFolder then moves an older settings folder into
 * the current one through datamove::migrate. It keeps its answer in a shared State, guarded by
 * that State's mutex and keyed on the environment text, so a later call with the same environment
 * skips both the layout and the move. note records each move's message in the same State and sets
 * its notice level.
 */
#include "base/AppPaths.h"

#include "base/FilePath.h"

#include <cstdio>
#include <cstdlib>

namespace kel::apppaths {

namespace fs = std::filesystem;

namespace {

// An unset variable becomes an empty string, which every caller treats as not given.
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

constexpr const char* kSettingsName = "Ombel Tarnik";
constexpr const char* kLibraryName = "Kelvara Soundlibrary";
constexpr const char* kOldLibraryName = "Kelvara Sampler";
constexpr int kLockWaitMs = 10000;

// Only a leading '/' counts as absolute, so an empty or relative value is treated like an absent
// one.
bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

} // namespace

Env currentEnv() {
    Env env;
    env.home = filepath_detail::absoluteHome();
    env.xdgConfigHome = environmentValue("XDG_CONFIG_HOME");
    env.xdgDataHome = environmentValue("XDG_DATA_HOME");
    env.appData = environmentValue("APPDATA");
    env.pluginsSettingsDir = environmentValue("KEL_PLUGINS_SETTINGS_DIR");
    env.libraryDir = environmentValue("KELL_LIBRARY_DIR");
    return env;
}

fs::path configHome(const Env& env) {
    if (isAbsolute(env.xdgConfigHome))
        return env.xdgConfigHome;
    return isAbsolute(env.home) ? fs::path(env.home) / ".config" : fs::path();
}

Layout layout(Os os, const Env& env) {
    Layout out;
    // Without an absolute home, a folder below it would lie below whatever folder the program started in, and
    // the next start from elsewhere would not find it: such folders stay empty.
    const bool hasHome = isAbsolute(env.home);
    const fs::path home = env.home;
    const auto belowHome = [&](const fs::path& relative) { return hasHome ? home / relative : fs::path(); };
    // An empty folder stays empty instead of becoming a bare relative name resolved against the
    // current folder.
    const auto inside = [](const fs::path& folder, const char* name) {
        return folder.empty() ? fs::path() : folder / name;
    };
    switch (os) {
    case Os::Mac:
        out.settings = belowHome(fs::path("Library") / "Application Support" / kSettingsName);
        out.library = belowHome(fs::path("Library") / "Application Support" / kLibraryName);
        out.oldLibrary = belowHome(fs::path("Library") / kOldLibraryName / "Library");
        break;
    case Os::Windows: {
        // When APPDATA is unset, the three Windows folders fall back to AppData/Roaming below the
        // home folder, or are empty without one.
        const fs::path appData =
            env.appData.empty() ? belowHome(fs::path("AppData") / "Roaming") : fs::path(env.appData);
        out.settings = inside(appData, kSettingsName);
        out.library = inside(appData, kLibraryName);
        out.oldLibrary = appData.empty() ? fs::path() : appData / kOldLibraryName / "Library";
        break;
    }
    case Os::Xdg: {
        const fs::path data =
            isAbsolute(env.xdgDataHome) ? fs::path(env.xdgDataHome) : belowHome(fs::path(".local") / "share");
        out.settings = inside(configHome(env), kSettingsName);
        out.library = inside(data, kLibraryName);
        // Only the XDG layout has an old settings folder: the settings name directly below home,
        // to be moved under the configuration folder.
        out.oldSettings = belowHome(kSettingsName);
        out.oldLibrary = belowHome(fs::path(".config") / kOldLibraryName / "Library");
        break;
    }
    }
    // An override also clears the matching old folder, so no move ever writes into a folder the
    // user chose.
    if (!env.pluginsSettingsDir.empty()) {
        out.settings = env.pluginsSettingsDir;
        out.oldSettings.clear();
        out.settingsOverridden = true;
    }
    if (!env.libraryDir.empty()) {
        out.library = env.libraryDir;
        out.oldLibrary.clear();
        out.libraryOverridden = true;
    }
    return out;
}

fs::path settingsFolder() {
    const Env env = currentEnv();
    detail::State& state = detail::state();
    std::lock_guard lock(state.mutex);
    // The key includes KEL_NO_MIGRATION, so changing that variable also invalidates the cached
    // folder.
    std::string key = detail::key(env);
    // An empty cached folder is never reused, so without a home or override each call evaluates
    // the layout again.
    if (key == state.cacheKey && !state.cachedFolder.empty())
        return state.cachedFolder;
    const Layout folders = layout(kPlatformOs, env);
    fs::path folder = folders.settings;
    if (!folders.settingsOverridden && !folders.oldSettings.empty()) {
        datamove::Options options;
        options.from = folders.oldSettings;
        options.to = folders.settings;
        options.lockWaitMs = kLockWaitMs;
        const datamove::Result result = datamove::migrate(options);
        detail::note(state, result, "settings");
        // The folder that the move reports is returned and cached in place of the layout's
        // settings folder.
        folder = result.folder;
    }
    state.cacheKey = std::move(key);
    state.cachedFolder = folder;
    return folder;
}

std::string utf8(const fs::path& path) {
    return path.string();
}

namespace detail {

State& state() {
    // A function-local static is built once, on first use, and its construction is thread-safe.
    static State instance;
    return instance;
}

std::string key(const Env& env) {
    std::string out = environmentValue("KEL_NO_MIGRATION");
    // Each field is preceded by a line feed, so values keep their positions. For example, only
    // home set to "/h" differs from only XDG_CONFIG_HOME set to "/h".
    for (const std::string* field : {&env.home, &env.xdgConfigHome, &env.xdgDataHome, &env.appData,
                                     &env.pluginsSettingsDir, &env.libraryDir}) {
        out += '\n';
        out += *field;
    }
    return out;
}

void note(State& state, const datamove::Result& result, const char* what) {
    // A result without a message leaves the state unchanged and prints nothing.
    if (result.message.empty())
        return;
    switch (result.outcome) {
    case datamove::Outcome::Busy:
    case datamove::Outcome::Failed:
        state.noticeLevel = 1;
        state.noticeSeen = false;
        break;
    // An already completed move returns here, before its message is recorded or printed.
    case datamove::Outcome::AlreadyMoved:
        return;
    case datamove::Outcome::MovedWithLeftovers:
        // Level 1 outranks level 2, so leftovers never lower a pending busy or failed notice.
        if (state.noticeLevel != 1) {
            state.noticeLevel = 2;
            state.noticeSeen = false;
        }
        break;
    case datamove::Outcome::NothingToDo:
    case datamove::Outcome::Moved:
        break;
    }
    // A null what becomes empty, giving lines such as "[Ombel Tarnik] settings: <message>".
    state.lastNote = std::string(what ? what : "") + ": " + result.message;
    std::fprintf(stderr, "[Ombel Tarnik] %s\n", state.lastNote.c_str());
}

} // namespace detail
} // namespace kel::apppaths
