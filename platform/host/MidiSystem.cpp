// The process-wide MIDI system and the name repair shared by both implementations.
//   [x] default choice: scripted when KEL_MIDI_SCRIPT is set, else the ALSA sequencer
//   [x] why a script cannot be used (or only in part) is said once on standard error
//   [x] a test may install its own system
//   [ ] switching the default system while the program runs (the choice is made once)

#include "platform/host/MidiSystem.h"

#include "base/Text.h"
#include "platform/host/ScriptedMidiSystem.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace host {
namespace {

std::mutex& installedMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<MidiSystem>& installed() {
    static std::shared_ptr<MidiSystem> system;
    return system;
}

std::shared_ptr<MidiSystem> makeDefault() {
    const char* script = std::getenv("KEL_MIDI_SCRIPT");
    if (script && *script) {
        // Said once: the system is chosen once per run.
        const ScriptedMidiSystem::Loaded loaded = ScriptedMidiSystem::fromScriptFile(script);
        for (const std::string& problem : loaded.problems)
            std::fprintf(stderr, "kel-controller-spende: %s\n", problem.c_str());
        return loaded.system;
    }
    return makeAlsaMidiSystem();
}

} // namespace

uint64_t MidiSystem::hostTime() const {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint64_t>(ns.count());
}

std::shared_ptr<MidiSystem> midiSystem() {
    std::lock_guard lock(installedMutex());
    if (!installed()) {
        static const std::shared_ptr<MidiSystem> fallback = makeDefault();
        return fallback;
    }
    return installed();
}

void installMidiSystem(std::shared_ptr<MidiSystem> system) {
    std::lock_guard lock(installedMutex());
    installed() = std::move(system);
}

std::string repairMidiName(const std::string& name, size_t maxBytes) {
    // A NUL would end the name early wherever it is handed on as a C string.
    std::string out = kel::detail::repairUtf8(name, kel::detail::IllFormed::ReplaceEachByte,
                                              kel::detail::NulByte::IllFormed);
    out.resize(kel::detail::cutAtCharacter(out, maxBytes));
    return out;
}

} // namespace host
