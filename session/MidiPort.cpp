/*
 * Wraps MacMidiInput for the wizard. open stops the input, installs a packet callback that
 * forwards bytes to onBytes, then starts the input and connects the key's source, either by its
 * system object or by name and occurrence. list numbers the sources of each name in the system's
 * order before moving hardware first, so a listed occurrence matches what connectSource(name,
 * occurrence) counts.
 */
#include "session/MidiPort.h"

#include <algorithm>
#include <map>

namespace kelspende {
namespace {

constexpr const char* kClientName = "Kelvara Controller Spende";

} // namespace

bool DeviceKey::operator==(const DeviceKey& other) const {
    if (name != other.name)
        return false;
    // Objects decide only when both keys know one; otherwise occurrence decides, so {"X", 2, 0}
    // equals {"X", 2, 55}.
    return source != 0 && other.source != 0 ? source == other.source : occurrence == other.occurrence;
}

MidiPort::MidiPort() : input(std::make_unique<kel::standalone::MacMidiInput>()) {}

MidiPort::~MidiPort() {
    // The input stops before onBytes goes, so no packet can reach a destroyed callback.
    input->stop();
}

bool MidiPort::open(const DeviceKey& key) {
    // The input must be stopped before onPacket is reassigned, because the packet callback may
    // only be set while stopped.
    input->stop();
    opened = false;
    // onBytes is read on every packet, so a null onBytes simply drops packets.
    input->onPacket = [this](long long, const unsigned char* bytes, int length) {
        if (onBytes)
            onBytes(bytes, length);
    };
    if (!input->start(kClientName))
        return false;
    const bool connected = key.source != 0 ? input->connectSource(key.source, key.name)
                                           : input->connectSource(key.name, key.occurrence);
    if (!connected) {
        // A failed connect stops the input again, so a failed open leaves no client running.
        input->stop();
        return false;
    }
    opened = true;
    return true;
}

void MidiPort::close() {
    input->stop();
    opened = false;
}

bool MidiPort::systemAvailable() {
    return kel::standalone::MacMidiInput::systemAvailable(kClientName);
}

std::vector<MidiDevice> MidiPort::list() {
    std::vector<MidiDevice> devices;
    std::map<std::string, int> seen; // sources of each name so far, counted before the sort
    for (const auto& source : kel::standalone::MacMidiInput::listSources())
        devices.push_back({source.name, source.hardware, ++seen[source.name], source.object});
    // The sort is stable and only moves hardware ahead. For example, system order A(software),
    // B(hardware), A(hardware) lists as B, A#2, A#1, keeping the occurrences counted beforehand.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const MidiDevice& a, const MidiDevice& b) { return a.hardware && !b.hardware; });
    return devices;
}

} // namespace kelspende
