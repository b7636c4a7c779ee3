#pragma once
// Where the maker's programs keep per-user data: the settings folder and the sound-library folder for three
// desktop layouts, with environment overrides, and the one-time move of an older settings folder into the
// current one. settingsFolder may be called from any thread.

#include "base/DataMove.h"

#include <filesystem>
#include <mutex>
#include <string>

namespace kel::apppaths {

struct Env {
    std::string home; // the absolute home folder (filepath_detail::absoluteHome); empty when there is none
    std::string xdgConfigHome;
    std::string xdgDataHome;
    std::string appData;
    std::string pluginsSettingsDir; // overrides the settings folder
    std::string libraryDir;         // overrides the library folder
};

enum class Os : int { Xdg = 0, Windows = 1, Mac = 2 };

// The layout of the platform this program is built for.
#if defined(__APPLE__)
inline constexpr Os kPlatformOs = Os::Mac;
#elif defined(_WIN32)
inline constexpr Os kPlatformOs = Os::Windows;
#else
inline constexpr Os kPlatformOs = Os::Xdg;
#endif

// An empty path means that the layout has no such folder.
struct Layout {
    std::filesystem::path settings;
    std::filesystem::path oldSettings;
    std::filesystem::path library;
    std::filesystem::path oldLibrary;
    bool settingsOverridden = false;
    bool libraryOverridden = false;
};

// Reads the six variables at each call; the home folder comes from the user database when HOME is not
// absolute.
Env currentEnv();
// The XDG configuration folder: XDG_CONFIG_HOME when it is absolute (a relative one is ignored, as the XDG
// rules say), else home/.config; empty when neither is at hand.
std::filesystem::path configHome(const Env& env);
// The folders of one layout family with the overrides applied; touches no file. A folder that would lie below
// a home folder that is not absolute is empty: nothing is ever put below the current folder.
Layout layout(Os os, const Env& env);
// The settings folder for the current environment, after moving an older one where the layout has one. Cached
// per environment; the folder is not created. Empty when there is none (no absolute home and no override):
// settings then stay in memory.
std::filesystem::path settingsFolder();
// The path's text as UTF-8.
std::string utf8(const std::filesystem::path& path);

namespace detail {

struct State {
    std::mutex mutex;
    std::string cacheKey;
    std::filesystem::path cachedFolder;
    std::string lastNote;
    int noticeLevel = 0; // 1 after a busy or failed move, 2 after one that left items behind
    bool noticeSeen = false;
};

State& state();
// KEL_NO_MIGRATION and the six Env fields, joined by line feeds.
std::string key(const Env& env);
// Records a move's message in the state and prints it to standard error.
void note(State& state, const datamove::Result& result, const char* what);

} // namespace detail
} // namespace kel::apppaths
