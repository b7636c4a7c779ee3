// The MIDI input over the platform's MIDI system (host::MidiSystem).

#include "session/MacMidiInput.h"

#include "platform/host/MidiSystem.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace kel::standalone {

// The MIDI callbacks capture a raw pointer to this Impl, so it must outlive the port and client;
// stop disposes both before releasing it.
struct MacMidiInput::Impl {
    std::shared_ptr<host::MidiSystem> system;
    host::MidiObject client = 0;
    host::MidiObject port = 0;
    std::vector<host::MidiObject> connected;
    // The name connectSource connected, whether that source was removed since, and the sources added after it
    // went and not removed since, in order. Guarded by connectedMutex like connected.
    std::string connectedName;
    bool connectedLost = false;
    std::vector<host::MidiObject> addedSinceLoss;
    std::mutex connectedMutex;
    // The MacMidiInput this belongs to, read for onPacket and allHardware from the callbacks.
    MacMidiInput* owner = nullptr;

    void readBlock(const host::MidiPacket* packets, size_t count);
    void notifyBlock(host::MidiNotification id, host::MidiObject child);
    int connectHardware();
    // Disconnects everything and forgets a loss; then connects this source (0: none) under its listed name.
    bool connectOnly(host::MidiObject source, const std::string& name);
};

namespace {

// Packets that begin with this byte are skipped by readBlock.
constexpr uint8_t kSysExStart = 0xF0;

std::string displayName(host::MidiSystem& system, host::MidiObject endpoint) {
    return system.displayName(endpoint);
}

// The packet's arrival on the steady clock; a stamp of 0 means now.
long long toSteadyNs(const host::MidiSystem& system, uint64_t ts) {
    const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    if (ts == 0)
        return now;
    const uint64_t host = system.hostTime();
    // A stamp from the future would wrap around; it counts as now.
    const uint64_t age = host > ts ? host - ts : 0;
    return now - static_cast<long long>(std::min<uint64_t>(age, static_cast<uint64_t>(now)));
}

} // namespace

void MacMidiInput::Impl::readBlock(const host::MidiPacket* packets, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const host::MidiPacket& p = packets[i];
        // onPacket is checked for each packet, so packets after it is cleared are dropped.
        if (!owner->onPacket)
            continue;
        if (p.length == 0 || !p.bytes || p.bytes[0] == kSysExStart)
            continue;
        owner->onPacket(toSteadyNs(*system, p.timeStamp), p.bytes, p.length);
    }
}

// Additions are recorded only while a named connection is lost. In all-hardware mode a new source
// is connected too. A removal drops the object from the candidates; if it was connected, the loss
// is armed.
void MacMidiInput::Impl::notifyBlock(host::MidiNotification id, host::MidiObject child) {
    if (id == host::MidiNotification::ObjectAdded) {
        {
            std::lock_guard lock(connectedMutex);
            if (connectedLost)
                addedSinceLoss.push_back(child);
        }
        // The lock is released first: connectHardware takes connectedMutex itself, and std::mutex
        // is not recursive.
        if (owner->allHardware.load())
            connectHardware();
    } else if (id == host::MidiNotification::ObjectRemoved) {
        std::lock_guard lock(connectedMutex);
        // Removed, a source is gone for good: the system may give its object to the next one plugged in.
        std::erase(addedSinceLoss, child);
        // An empty connectedName means all-hardware mode or no connection, so removing such a
        // source arms no return.
        if (std::erase(connected, child) > 0 && !connectedName.empty()) {
            connectedLost = true;
            addedSinceLoss.clear();
        }
    }
}

// Sets allHardware so later additions are connected too. The count is of every hardware source
// listed, including ones already connected; already-connected sources are not connected twice.
int MacMidiInput::Impl::connectHardware() {
    owner->allHardware = true;
    std::lock_guard lock(connectedMutex);
    int count = 0;
    for (const host::MidiObject source : system->sources()) {
        if (source == 0 || !system->isHardware(source))
            continue;
        ++count;
        if (std::find(connected.begin(), connected.end(), source) == connected.end() &&
            system->connectSource(port, source))
            connected.push_back(source);
    }
    return count;
}

MacMidiInput::MacMidiInput() = default;

MacMidiInput::~MacMidiInput() {
    stop();
    onPacket = nullptr;
}

// Built in a fresh Impl, so a failure leaves this object unstarted; the client is disposed when
// the port cannot be made.
bool MacMidiInput::start(const std::string& clientName) {
    if (started)
        return true;
    auto fresh = std::make_unique<Impl>();
    fresh->system = host::midiSystem();
    fresh->owner = this;
    Impl* raw = fresh.get();
    fresh->client =
        fresh->system->createClient(clientName, [raw](host::MidiNotification id, host::MidiObject child) {
            raw->notifyBlock(id, child);
        });
    if (fresh->client == 0)
        return false;
    fresh->port = fresh->system->createInputPort(
        fresh->client, "In",
        [raw](const host::MidiPacket* packets, size_t count) { raw->readBlock(packets, count); });
    if (fresh->port == 0) {
        fresh->system->disposeClient(fresh->client);
        return false;
    }
    impl = std::move(fresh);
    started = true;
    return true;
}

void MacMidiInput::stop() {
    if (!started || !impl)
        return;
    // Cleared before the port and client are disposed and impl is released.
    allHardware.exchange(false);
    impl->system->disposePort(impl->port);
    impl->system->disposeClient(impl->client);
    impl.reset();
    started = false;
}

// Also disconnects everything when called with source 0, returning false then.
bool MacMidiInput::Impl::connectOnly(host::MidiObject source, const std::string& name) {
    std::lock_guard lock(connectedMutex);
    for (const host::MidiObject old : connected)
        system->disconnectSource(port, old);
    connected.clear();
    connectedName.clear();
    connectedLost = false;
    addedSinceLoss.clear();
    if (source == 0 || !system->connectSource(port, source))
        return false;
    connected.push_back(source);
    connectedName = name;
    return true;
}

// occurrence counts from 1: the n-th listed source with that name. A value of 0 or less never
// matches, since seen is at least 1. An empty name disconnects everything and returns true. No
// match disconnects everything and returns false.
bool MacMidiInput::connectSource(const std::string& name, int occurrence) {
    if (!started || !impl)
        return false;
    allHardware = false;
    if (name.empty()) {
        impl->connectOnly(0, name);
        return true;
    }
    host::MidiSystem& system = *impl->system;
    int seen = 0;
    for (const host::MidiObject source : system.sources())
        // Exactly this one: another source of the name would be another device.
        if (source != 0 && displayName(system, source) == name && ++seen == occurrence)
            return impl->connectOnly(source, name);
    return impl->connectOnly(0, name);
}

bool MacMidiInput::connectSource(host::MidiObject source, const std::string& name) {
    if (!started || !impl)
        return false;
    allHardware = false;
    host::MidiSystem& system = *impl->system;
    const std::vector<host::MidiObject> listed = system.sources();
    // The object is used only while still listed under the same name, since it may now belong to
    // another device.
    const bool there = source != 0 && std::find(listed.begin(), listed.end(), source) != listed.end() &&
                       displayName(system, source) == name;
    return impl->connectOnly(there ? source : 0, name);
}

int MacMidiInput::connectHardware() {
    if (!started || !impl)
        return -1;
    return impl->connectHardware();
}

// False when nothing is connected; true only when every connected source is still listed.
bool MacMidiInput::sourcePresent() const {
    if (!started || !impl)
        return false;
    const std::vector<host::MidiObject> listed = impl->system->sources();
    std::lock_guard lock(impl->connectedMutex);
    if (impl->connected.empty())
        return false;
    return std::all_of(impl->connected.begin(), impl->connected.end(), [&](host::MidiObject source) {
        return std::find(listed.begin(), listed.end(), source) != listed.end();
    });
}

// Only after a loss. Candidates are tried in the order they were added; the first one still listed
// under the lost name is connected. A failed connect returns that source with false and leaves the
// loss armed.
MacMidiInput::Returned MacMidiInput::connectReturned() {
    if (!started || !impl)
        return {};
    host::MidiSystem& system = *impl->system;
    std::lock_guard lock(impl->connectedMutex);
    if (!impl->connectedLost)
        return {};
    // A removed source leaves addedSinceLoss only once the system tells; it may stop listing it earlier.
    const std::vector<host::MidiObject> listed = system.sources();
    for (const host::MidiObject source : impl->addedSinceLoss) {
        if (std::find(listed.begin(), listed.end(), source) == listed.end() ||
            displayName(system, source) != impl->connectedName)
            continue;
        if (!system.connectSource(impl->port, source))
            return {source, false};
        impl->connected.push_back(source);
        impl->connectedLost = false;
        impl->addedSinceLoss.clear();
        return {source, true};
    }
    return {};
}

// Probes by creating a throwaway client and disposing it at once.
bool MacMidiInput::systemAvailable(const std::string& clientName) {
    const std::shared_ptr<host::MidiSystem> system = host::midiSystem();
    const host::MidiObject client =
        system->createClient(clientName, [](host::MidiNotification, host::MidiObject) {});
    if (client == 0)
        return false;
    system->disposeClient(client);
    return true;
}

// Object 0 is skipped; each entry carries its name, hardware flag and object.
std::vector<MacMidiInput::Source> MacMidiInput::listSources() {
    std::vector<Source> list;
    const std::shared_ptr<host::MidiSystem> system = host::midiSystem();
    for (const host::MidiObject source : system->sources())
        if (source != 0)
            list.push_back({displayName(*system, source), system->isHardware(source), source});
    return list;
}

} // namespace kel::standalone
