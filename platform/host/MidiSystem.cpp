// The process-wide MIDI system and the name repair shared by both implementations.
//   [x] default choice: scripted when KEL_MIDI_SCRIPT is set, else the ALSA sequencer
//   [x] why a script cannot be used (or only in part) is said once on standard error
//   [x] a test may install its own system
//   [ ] switching the default system while the program runs (the choice is made once)

#include "platform/host/MidiSystem.h"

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

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t validSequence(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 == 0)
        return 0; // a NUL would end the name early wherever it is handed on as a C string
    if (b0 < 0x80)
        return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F; // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi)
        return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return n;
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
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(std::min(name.size(), maxBytes));
    for (size_t i = 0; i < name.size();) {
        const size_t n = validSequence(name, i);
        const size_t add = n ? n : 3;
        if (out.size() + add > maxBytes)
            break;
        if (n)
            out.append(name, i, n);
        else
            out.append(kReplacement, 3);
        i += n ? n : 1;
    }
    return out;
}

} // namespace host
