// MIDI system over the ALSA sequencer.
//   [x] clients: one sequencer handle each, with one reader thread that polls it and a wake-up descriptor
//   [x] notifications: port start and port exit announcements become source added and removed
//   [x] input ports, connect and disconnect by subscription; only connected sources reach a port
//   [x] sources: readable and subscribable ports of other clients; hardware means a hardware port type
//   [x] names "client: port", valid UTF-8; without a sequencer every operation fails cleanly
//   [ ] system exclusive, time stamps from a sequencer queue (packets are stamped on arrival)

#include "platform/host/MidiSystem.h"
#include "platform/host/SeqEvent.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace host {
namespace {

using seq::EventType;
// These asserts pin seq::EventType to ALSA's event numbers, so fields() can copy ev.type as it is
// and seq::toMidi can read it as an EventType.
static_assert(int(EventType::Note) == SND_SEQ_EVENT_NOTE);
static_assert(int(EventType::NoteOn) == SND_SEQ_EVENT_NOTEON);
static_assert(int(EventType::NoteOff) == SND_SEQ_EVENT_NOTEOFF);
static_assert(int(EventType::KeyPress) == SND_SEQ_EVENT_KEYPRESS);
static_assert(int(EventType::Controller) == SND_SEQ_EVENT_CONTROLLER);
static_assert(int(EventType::ProgramChange) == SND_SEQ_EVENT_PGMCHANGE);
static_assert(int(EventType::ChannelPressure) == SND_SEQ_EVENT_CHANPRESS);
static_assert(int(EventType::PitchBend) == SND_SEQ_EVENT_PITCHBEND);
static_assert(int(EventType::Control14) == SND_SEQ_EVENT_CONTROL14);
static_assert(int(EventType::SongPosition) == SND_SEQ_EVENT_SONGPOS);
static_assert(int(EventType::SongSelect) == SND_SEQ_EVENT_SONGSEL);
static_assert(int(EventType::QuarterFrame) == SND_SEQ_EVENT_QFRAME);
static_assert(int(EventType::Start) == SND_SEQ_EVENT_START);
static_assert(int(EventType::Continue) == SND_SEQ_EVENT_CONTINUE);
static_assert(int(EventType::Stop) == SND_SEQ_EVENT_STOP);
static_assert(int(EventType::Clock) == SND_SEQ_EVENT_CLOCK);
static_assert(int(EventType::TuneRequest) == SND_SEQ_EVENT_TUNE_REQUEST);
static_assert(int(EventType::Reset) == SND_SEQ_EVENT_RESET);
static_assert(int(EventType::Sensing) == SND_SEQ_EVENT_SENSING);
static_assert(int(EventType::SysEx) == SND_SEQ_EVENT_SYSEX);
static_assert(seq::kHardwarePortType == SND_SEQ_PORT_TYPE_HARDWARE);

// The high 32 bits of an object id tag its kind: 1 for a source, 2 for a client, 3 for a port. 0
// carries no tag and is what a failed call returns.
constexpr uint64_t kSourceTag = 1ull << 32;
constexpr uint64_t kClientTag = 2ull << 32;
constexpr uint64_t kPortTag = 3ull << 32;
constexpr uint64_t kTagMask = 0xFFFFFFFFull << 32;

MidiObject sourceObject(int client, int port) {
    // Client and port are masked to 8 bits each. For example, client 20, port 0 gives kSourceTag |
    // 0x1400.
    return kSourceTag | (static_cast<uint64_t>(client & 0xFF) << 8) | static_cast<uint64_t>(port & 0xFF);
}

bool sourceAddress(MidiObject source, int& client, int& port) {
    // Rejects an id with another tag, or with any bit set above the 16-bit address, so only ids
    // shaped like sourceObject's output are decoded.
    if ((source & kTagMask) != kSourceTag || (source & 0xFFFFFFFFull) > 0xFFFF)
        return false;
    client = static_cast<int>((source >> 8) & 0xFF);
    port = static_cast<int>(source & 0xFF);
    return true;
}

void quietErrors(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib prints every failed open to standard error; the failures reach callers as results instead.
void silenceLibrary() {
    static std::once_flag once;
    // call_once installs the process-wide handler a single time, even when several systems are
    // constructed at once.
    std::call_once(once, [] { snd_lib_error_set_handler(quietErrors); });
}

seq::Event fields(const snd_seq_event_t& ev) {
    seq::Event e;
    e.type = ev.type;
    // Note events fill the note member of the union. Every other type is read through the control
    // member, and seq::toMidi decides by type which fields it uses.
    switch (ev.type) {
    case SND_SEQ_EVENT_NOTE:
    case SND_SEQ_EVENT_NOTEON:
    case SND_SEQ_EVENT_NOTEOFF:
    case SND_SEQ_EVENT_KEYPRESS:
        e.channel = ev.data.note.channel;
        e.note = ev.data.note.note;
        e.velocity = ev.data.note.velocity;
        break;
    default:
        e.channel = ev.data.control.channel;
        e.param = ev.data.control.param;
        e.value = ev.data.control.value;
        break;
    }
    return e;
}

// connected lists the sources this port subscribed to through connectSource; only their events
// reach read. Guarded by the owning client's stateMutex.
struct Port {
    MidiObject id = 0;
    int alsaPort = -1;
    MidiSystem::ReadFn read;
    std::vector<MidiObject> connected;
};

// Owns one non-blocking sequencer handle, its reader thread and the eventfd that stops it.
// announcePort receives the system's port announcements. The lock order is deliverMutex before
// stateMutex, in both deliver and disposePort.
struct Client {
    MidiObject id = 0;
    snd_seq_t* seq = nullptr;
    int announcePort = -1;
    int wakeFd = -1;
    MidiSystem::NotifyFn notify;
    std::thread reader;
    std::mutex stateMutex;   // ports and their connections; never held while a callback runs
    std::mutex deliverMutex; // held while a callback runs
    std::vector<std::unique_ptr<Port>> ports;
    const MidiSystem* system = nullptr;

    // The reader waits in poll with no timeout, so it is woken through the eventfd before the
    // join. The handle is closed only after the join, so the reader never uses a closed handle.
    ~Client() {
        if (reader.joinable()) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
            reader.join();
        }
        if (seq)
            snd_seq_close(seq);
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    void run();
    void handle(const snd_seq_event_t& ev);
    void deliver(int alsaPort, MidiObject source, const MidiPacket* packets, size_t count);
};

void Client::run() {
    // Slot 0 holds the eventfd and the sequencer descriptors follow it. watched counts only the
    // descriptors ALSA actually filled.
    const int seqCount = snd_seq_poll_descriptors_count(seq, POLLIN);
    std::vector<pollfd> fds(static_cast<size_t>(std::max(seqCount, 0)) + 1);
    const int filled = snd_seq_poll_descriptors(seq, fds.data() + 1, static_cast<unsigned>(seqCount), POLLIN);
    fds[0] = {wakeFd, POLLIN, 0};
    nfds_t watched = 1 + static_cast<nfds_t>(std::max(filled, 0));
    for (;;) {
        const int ready = ::poll(fds.data(), watched, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // Any failure other than EINTR, or a wake-up, ends the thread. The wake-up is checked
        // before reading, so events still queued at shutdown are not handled.
        if (ready < 0 || (fds[0].revents & POLLIN))
            return;
        bool broken = false;
        for (nfds_t i = 1; i < watched; ++i)
            broken = broken || (fds[i].revents & (POLLERR | POLLNVAL | POLLHUP));
        // The handle is non-blocking, so this drains every queued event and stops when
        // snd_seq_event_input reports an error such as -EAGAIN.
        for (;;) {
            snd_seq_event_t* ev = nullptr;
            const int r = snd_seq_event_input(seq, &ev);
            if (r == -ENOSPC)
                continue; // the kernel's queue overflowed; what follows is still good
            if (r < 0 || !ev)
                break;
            handle(*ev);
        }
        if (broken)
            watched = 1; // the sequencer went away: wait only for the wake-up
    }
}

void Client::handle(const snd_seq_event_t& ev) {
    // Only events addressed to announcePort are announcements; everything else is MIDI arriving at
    // an input port.
    if (ev.dest.port == announcePort) {
        if (ev.type != SND_SEQ_EVENT_PORT_START && ev.type != SND_SEQ_EVENT_PORT_EXIT)
            return;
        const auto id = ev.type == SND_SEQ_EVENT_PORT_START ? MidiNotification::ObjectAdded
                                                            : MidiNotification::ObjectRemoved;
        const MidiObject source = sourceObject(ev.data.addr.client, ev.data.addr.port);
        if (id == MidiNotification::ObjectRemoved) {
            // The sequencer ended its subscriptions with the port; a device plugged in again at the same
            // address must be subscribed anew, not taken as still connected.
            std::lock_guard stateLock(stateMutex);
            for (auto& port : ports)
                std::erase(port->connected, source);
        }
        // notify runs under deliverMutex, so it never overlaps a read callback or a disposePort on
        // this client.
        std::lock_guard deliverLock(deliverMutex);
        if (notify)
            notify(id, source);
        return;
    }
    seq::Bytes bytes[2];
    // bytes has room for two messages. A count of 0 means toMidi produced no MIDI for this event,
    // and it is dropped.
    const int count = seq::toMidi(fields(ev), bytes);
    if (count == 0)
        return;
    // One message per packet, as a device delivers them.
    const uint64_t now = system->hostTime();
    MidiPacket packets[2];
    for (int i = 0; i < count; ++i)
        packets[i] = MidiPacket{now, bytes[i].length, bytes[i].data};
    deliver(ev.dest.port, sourceObject(ev.source.client, ev.source.port), packets,
            static_cast<size_t>(count));
}

void Client::deliver(int alsaPort, MidiObject source, const MidiPacket* packets, size_t count) {
    // deliverMutex is taken first and held through the callback, so disposePort cannot free the
    // Port while read runs. stateMutex is released before the call, so the callback may call
    // connectSource, which takes the system mutex and then stateMutex.
    std::lock_guard deliverLock(deliverMutex);
    const Port* target = nullptr;
    {
        std::lock_guard lock(stateMutex);
        // Both the ALSA port and a listed source must match; events from any source not in
        // connected are dropped.
        for (const auto& port : ports)
            if (port->alsaPort == alsaPort &&
                std::find(port->connected.begin(), port->connected.end(), source) != port->connected.end())
                target = port.get();
    }
    if (target && target->read)
        target->read(packets, count);
}

class AlsaMidiSystem final : public MidiSystem {
public:
    AlsaMidiSystem() { silenceLibrary(); }
    ~AlsaMidiSystem() override {
        // Clients go first, so each reader thread is joined before the query handle closes.
        clients.clear();
        if (query)
            snd_seq_close(query);
    }

    MidiObject createClient(const std::string& name, NotifyFn notifyFn) override {
        auto client = std::make_unique<Client>();
        client->system = this;
        client->notify = std::move(notifyFn);
        // On any early return the unique_ptr destroys the Client: no thread has started yet, and
        // the destructor closes whatever was opened.
        if (snd_seq_open(&client->seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
            client->seq = nullptr;
            return 0;
        }
        snd_seq_set_client_name(client->seq, name.c_str());
        client->announcePort = snd_seq_create_simple_port(client->seq, "announcements",
                                                          SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                          SND_SEQ_PORT_TYPE_APPLICATION);
        if (client->announcePort < 0 ||
            snd_seq_connect_from(client->seq, client->announcePort, SND_SEQ_CLIENT_SYSTEM,
                                 SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0)
            return 0;
        client->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (client->wakeFd < 0)
            return 0;
        try {
            // The raw pointer stays valid because the Client stays in clients until disposeClient
            // joins the thread. The thread starts before the id is assigned, so notify can run
            // before createClient returns.
            client->reader = std::thread([c = client.get()] { c->run(); });
        } catch (const std::system_error&) {
            return 0;
        }
        std::lock_guard lock(mutex);
        // Clients and ports draw from one counter, so the low halves of their ids never repeat
        // across the two kinds.
        client->id = kClientTag | next++;
        const MidiObject id = client->id;
        clients.emplace(id, std::move(client));
        return id;
    }

    MidiObject createInputPort(MidiObject clientId, const std::string& name, ReadFn read) override {
        std::lock_guard lock(mutex);
        const auto it = clients.find(clientId);
        if (it == clients.end())
            return 0;
        Client& client = *it->second;
        // SUBS_WRITE lets connectSource subscribe a source to this port.
        const int alsaPort = snd_seq_create_simple_port(
            client.seq, name.c_str(), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (alsaPort < 0)
            return 0;
        auto port = std::make_unique<Port>();
        port->id = kPortTag | next++;
        port->alsaPort = alsaPort;
        port->read = std::move(read);
        const MidiObject id = port->id;
        {
            std::lock_guard stateLock(client.stateMutex);
            client.ports.push_back(std::move(port));
        }
        // portOwner lets the port calls find the owning client without scanning every client.
        portOwner[id] = &client;
        return id;
    }

    void disposePort(MidiObject portId) override {
        Client* client = nullptr;
        {
            std::lock_guard lock(mutex);
            const auto it = portOwner.find(portId);
            if (it == portOwner.end())
                return;
            client = it->second;
            portOwner.erase(it);
        }
        // Not under the system's mutex: a running callback may need it to connect a source.
        std::lock_guard deliverLock(client->deliverMutex);
        std::lock_guard stateLock(client->stateMutex);
        for (auto& port : client->ports)
            if (port->id == portId)
                snd_seq_delete_simple_port(client->seq, port->alsaPort);
        // The ALSA port is deleted first. Erasing then frees the Port while both client locks are
        // held.
        std::erase_if(client->ports, [&](const auto& p) { return p->id == portId; });
    }

    void disposeClient(MidiObject clientId) override {
        std::unique_ptr<Client> client;
        {
            std::lock_guard lock(mutex);
            const auto it = clients.find(clientId);
            if (it == clients.end())
                return;
            client = std::move(it->second);
            clients.erase(it);
            // Entries pointing at this client are dropped before it is destroyed, so later port
            // calls find nothing instead of a freed Client.
            std::erase_if(portOwner, [&](const auto& entry) { return entry.second == client.get(); });
        }
        client.reset(); // joins the reader thread, then closes the handle
    }

    std::vector<MidiObject> sources() override {
        std::vector<MidiObject> found;
        std::lock_guard lock(mutex);
        if (!queryHandle())
            return found;
        snd_seq_client_info_t* cinfo = nullptr;
        snd_seq_port_info_t* pinfo = nullptr;
        snd_seq_client_info_alloca(&cinfo);
        snd_seq_port_info_alloca(&pinfo);
        // -1 starts the walk at the first client.
        snd_seq_client_info_set_client(cinfo, -1);
        while (snd_seq_query_next_client(query, cinfo) >= 0) {
            const int client = snd_seq_client_info_get_client(cinfo);
            // The system client's ports are skipped.
            if (client == SND_SEQ_CLIENT_SYSTEM)
                continue;
            snd_seq_port_info_set_client(pinfo, client);
            snd_seq_port_info_set_port(pinfo, -1);
            while (snd_seq_query_next_port(query, pinfo) >= 0) {
                const unsigned caps = snd_seq_port_info_get_capability(pinfo);
                const unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
                // A source must be both readable and subscribable, and must not be marked
                // NO_EXPORT.
                if ((caps & readable) != readable || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                    continue;
                found.push_back(sourceObject(client, snd_seq_port_info_get_port(pinfo)));
            }
        }
        return found;
    }

    std::string displayName(MidiObject source) override {
        int client = 0, port = 0;
        if (!sourceAddress(source, client, port))
            return {};
        std::lock_guard lock(mutex);
        snd_seq_client_info_t* cinfo = nullptr;
        snd_seq_port_info_t* pinfo = nullptr;
        snd_seq_client_info_alloca(&cinfo);
        snd_seq_port_info_alloca(&pinfo);
        // Any failed lookup gives an empty name.
        if (!queryHandle() || snd_seq_get_any_client_info(query, client, cinfo) < 0 ||
            snd_seq_get_any_port_info(query, client, port, pinfo) < 0)
            return {};
        const char* clientName = snd_seq_client_info_get_name(cinfo);
        const char* portName = snd_seq_port_info_get_name(pinfo);
        return seq::sourceName(clientName ? clientName : "", portName ? portName : "", client, port);
    }

    bool isHardware(MidiObject source) override {
        int client = 0, port = 0;
        if (!sourceAddress(source, client, port))
            return false;
        std::lock_guard lock(mutex);
        snd_seq_client_info_t* cinfo = nullptr;
        snd_seq_port_info_t* pinfo = nullptr;
        snd_seq_client_info_alloca(&cinfo);
        snd_seq_port_info_alloca(&pinfo);
        if (!queryHandle() || snd_seq_get_any_client_info(query, client, cinfo) < 0 ||
            snd_seq_get_any_port_info(query, client, port, pinfo) < 0)
            return false;
        return seq::isHardwarePort(snd_seq_port_info_get_type(pinfo), snd_seq_client_info_get_card(cinfo));
    }

    bool connectSource(MidiObject portId, MidiObject source) override {
        return changeConnection(portId, source, true);
    }

    bool disconnectSource(MidiObject portId, MidiObject source) override {
        return changeConnection(portId, source, false);
    }

private:
    bool changeConnection(MidiObject portId, MidiObject source, bool connect) {
        int srcClient = 0, srcPort = 0;
        if (!sourceAddress(source, srcClient, srcPort))
            return false;
        std::lock_guard lock(mutex);
        const auto it = portOwner.find(portId);
        if (it == portOwner.end())
            return false;
        Client& client = *it->second;
        std::lock_guard stateLock(client.stateMutex);
        for (auto& port : client.ports) {
            if (port->id != portId)
                continue;
            auto& list = port->connected;
            const bool known = std::find(list.begin(), list.end(), source) != list.end();
            if (connect) {
                // Connecting a source already listed succeeds without a second subscription.
                if (!known && snd_seq_connect_from(client.seq, port->alsaPort, srcClient, srcPort) < 0)
                    return false;
                if (!known)
                    list.push_back(source);
                return true;
            }
            // The source leaves the list even when unsubscribing fails. An unlisted source returns
            // false without calling ALSA.
            std::erase(list, source);
            return known && snd_seq_disconnect_from(client.seq, port->alsaPort, srcClient, srcPort) >= 0;
        }
        return false;
    }

    // The handle used for listing; opened on first use and again after a failure (a sequencer may appear).
    bool queryHandle() {
        if (query)
            return true;
        // A failed open is left null, so the next call tries again.
        if (snd_seq_open(&query, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
            query = nullptr;
            return false;
        }
        snd_seq_set_client_name(query, "Kelvara Controller Spende (device list)");
        return true;
    }

    std::mutex mutex; // clients, portOwner, the query handle
    std::map<MidiObject, std::unique_ptr<Client>> clients;
    std::map<MidiObject, Client*> portOwner;
    snd_seq_t* query = nullptr;
    uint64_t next = 1;
};

} // namespace

std::shared_ptr<MidiSystem> makeAlsaMidiSystem() {
    // Construction never fails, even without a sequencer; each operation then reports its own
    // failure.
    return std::make_shared<AlsaMidiSystem>();
}

} // namespace host
