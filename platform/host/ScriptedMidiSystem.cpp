// Scripted MIDI system: sources and packets come from the test or from a script file, not from hardware.
//   [x] sources, hardware flag, refused connects, unplug and plug with notifications
//   [x] plugging a source in again under its old object
//   [x] packets delivered on the system's own thread; dispose waits for a running callback
//   [x] script file and packet FIFO (KEL_MIDI_SCRIPT); bad lines are skipped, long lines bounded
//   [x] a script or packet file that cannot be used, and the cuts at 1 MiB and 1024 sources, are told
//   [ ] time stamps (always "now"), system exclusive reassembly

#include "platform/host/ScriptedMidiSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace host {
namespace {

// Why a file cannot be used, as the end of a sentence about `what`.
std::string unusable(const std::string& what, int error) {
    // Common errno values are turned into plain words; any other value falls back to the system's
    // message.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return what + " does not exist";
    case EISDIR:
        return what + " is a folder";
    case EACCES:
    case EPERM:
        return what + " may not be read (permission denied)";
    default:
        return what + " cannot be read (" + std::strerror(error) + ")";
    }
}

// This is the outcome of reading a script: either the usable text or the reason it could not be
// read.
struct ScriptText {
    std::string text;
    std::string problem; // why the file cannot be used; empty when it can
    bool cut = false;    // longer than ScriptedMidiSystem::kMaxScriptBytes
};

// On any problem the text comes back empty, so nothing from a partly read file is ever parsed.
ScriptText readScript(const std::string& path) {
    constexpr size_t kLimit = ScriptedMidiSystem::kMaxScriptBytes;
    ScriptText script;
    // Non-blocking, and plain files only: a FIFO at this name would stall the open until a writer came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        script.problem = unusable("it", errno);
        return script;
    }
    // Folders, devices and FIFOs are refused after the open, using the already opened descriptor.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        script.problem = unusable("it", errno);
    else if (S_ISDIR(st.st_mode))
        script.problem = "it is a folder";
    else if (!S_ISREG(st.st_mode))
        script.problem = "it is not a plain file";
    char buf[4096];
    // One byte past the limit tells a cut script from one of exactly the limit.
    while (script.problem.empty() && script.text.size() <= kLimit) {
        // Each read asks for at most the bytes left before one past the limit, so the loop stops
        // at kLimit + 1 bytes. For a plain file, a read of 0 means end of file.
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, kLimit + 1 - script.text.size()));
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            script.problem = unusable("it", errno);
        if (n <= 0)
            break;
        script.text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!script.problem.empty()) {
        script.text.clear();
    } else if (script.text.size() > kLimit) {
        script.cut = true;
        // The line the cut runs through is left out whole, so no source gets a name cut short.
        const size_t lastEnd = script.text.rfind('\n', kLimit - 1);
        script.text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
    return script;
}

struct PacketFile {
    int fd = -1;
    std::string problem;
};

// The file is checked with stat before the open, so a folder or device is refused without ever
// being opened. O_NONBLOCK keeps the open of a FIFO from waiting, and later reads return EAGAIN
// instead of blocking.
PacketFile openPackets(const std::string& path) {
    const std::string what = "its packet file " + path;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {-1, unusable(what, errno)};
    if (S_ISDIR(st.st_mode))
        return {-1, what + " is a folder"};
    if (!S_ISFIFO(st.st_mode) && !S_ISREG(st.st_mode))
        return {-1, what + " is neither a plain file nor a FIFO"};
    // A FIFO opened for writing as well never reports end of input while writers come and go.
    const int mode = S_ISFIFO(st.st_mode) ? O_RDWR : O_RDONLY;
    const int fd = ::open(path.c_str(), mode | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {-1, unusable(what, errno)};
    return {fd, {}};
}

// A trailing newline does not add an empty last line, while blank lines inside are kept:
// "a\n\nb\n" gives "a", "", "b". A carriage return before each newline is dropped.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splits off the first blank-separated word of rest.
std::string takeWord(std::string& rest) {
    size_t i = 0;
    while (i < rest.size() && isBlank(rest[i]))
        ++i;
    size_t j = i;
    while (j < rest.size() && !isBlank(rest[j]))
        ++j;
    std::string word = rest.substr(i, j - i);
    while (j < rest.size() && isBlank(rest[j]))
        ++j;
    rest.erase(0, j);
    return word;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A positive decimal number of at most six digits, else 0.
size_t sourceNumber(const std::string& word) {
    if (word.empty() || word.size() > 6)
        return 0;
    size_t n = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    return n;
}

struct SourceLine {
    ScriptedMidiSystem::SourceInfo info;
    bool unplugged = false;
};

// What follows "source": the kind, the flags and the display name; nothing when the kind is unknown.
std::optional<SourceLine> parseSource(std::string rest) {
    SourceLine source;
    const std::string kind = takeWord(rest);
    if (kind != "hardware" && kind != "virtual")
        return std::nullopt;
    source.info.hardware = kind == "hardware";
    for (std::string afterFlag = rest;; afterFlag = rest) {
        const std::string flag = takeWord(afterFlag);
        if (flag == "refusing")
            source.info.refuseConnect = true;
        else if (flag == "unplugged")
            source.unplugged = true;
        else
            break;
        rest = afterFlag;
    }
    while (!rest.empty() && isBlank(rest.back()))
        rest.pop_back();
    source.info.name = rest;
    return source;
}

// The folder is found from the last slash: "a/b/x" gives "a/b", "/x" gives "/", and a bare "x"
// gives ".".
std::string scriptFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

// If the eventfd cannot be made, no thread is started. Posted actions then pile up undelivered,
// and flush returns at once.
ScriptedMidiSystem::ScriptedMidiSystem() {
    wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0)
        return;
    try {
        thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // Without a thread nothing is delivered; flush() does not wait for it.
    }
}

// stopping is set under queueMutex, so run sees it at its next check. The eventfd write wakes a
// poll that is waiting with no timeout. The descriptors are closed only after the join, so the
// thread never touches a closed one. A packet file the thread never took is still closed here.
ScriptedMidiSystem::~ScriptedMidiSystem() {
    {
        std::lock_guard lock(queueMutex);
        stopping = true;
    }
    if (thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
        thread.join();
    }
    if (wakeFd >= 0)
        ::close(wakeFd);
    if (handedPacketFd >= 0)
        ::close(handedPacketFd);
}

// A system is always returned, even with problems, so the caller can report them and carry on with
// no or fewer sources. If several packets lines appear, the last one wins, and relative paths are
// taken from the script's folder.
ScriptedMidiSystem::Loaded ScriptedMidiSystem::fromScriptFile(const std::string& path) {
    Loaded loaded{std::make_shared<ScriptedMidiSystem>(), {}};
    ScriptedMidiSystem& system = *loaded.system;
    const std::string subject = "MIDI script " + path;
    const ScriptText script = readScript(path);
    if (!script.problem.empty())
        loaded.problems.push_back(subject + " cannot be used: " + script.problem);
    if (script.cut)
        loaded.problems.push_back(subject + " is larger than 1 MiB: only its first 1 MiB is read");
    bool sourcesCut = false;
    std::string packetPath;
    for (const std::string& line : splitLines(script.text)) {
        std::string rest = line;
        const std::string keyword = takeWord(rest);
        if (keyword == "source") {
            const std::optional<SourceLine> source = parseSource(rest);
            if (source && !system.addScripted(source->info, source->unplugged))
                sourcesCut = true;
        } else if (keyword == "packets" && !rest.empty()) {
            packetPath = rest.front() == '/' ? rest : scriptFolder(path) + "/" + rest;
        }
    }
    if (sourcesCut)
        loaded.problems.push_back(subject + " names more than " + std::to_string(kMaxSources) +
                                  " sources: only the first " + std::to_string(kMaxSources) + " are used");
    if (!packetPath.empty()) {
        const PacketFile packets = openPackets(packetPath);
        if (!packets.problem.empty())
            loaded.problems.push_back(subject + " cannot be used: " + packets.problem);
        else
            system.handOverPackets(packets.fd);
    }
    // Wakes the thread so that it takes the packet file; the sources' notifications are out before any
    // client.
    system.post(Action{Action::Added, 0, {}});
    system.flush();
    return loaded;
}

// The cap counts unplugged entries too, since each source line keeps its number n for "plug",
// "unplug" and "n:" packet lines. The false result lets the caller report the cut once.
bool ScriptedMidiSystem::addScripted(const SourceInfo& info, bool unplugged) {
    {
        std::lock_guard lock(stateMutex);
        if (scripted.size() >= kMaxSources)
            return false;
        if (unplugged) {
            // Numbered like the others; it appears with its first "plug" line.
            scripted.emplace_back(info, 0);
            return true;
        }
    }
    const MidiObject id = addSource(info);
    std::lock_guard lock(stateMutex);
    // The entry stores the info as kept in sourceList, with the repaired or supplied name, so a
    // later plug of this source brings back the same name.
    scripted.emplace_back(sourceList.back().info, id);
    return true;
}

// A descriptor handed earlier and not yet taken by run is closed and replaced. run takes it under
// the same mutex.
void ScriptedMidiSystem::handOverPackets(int fd) {
    std::lock_guard lock(queueMutex);
    if (handedPacketFd >= 0)
        ::close(handedPacketFd);
    handedPacketFd = fd;
}

// A nonzero reuse brings a removed object back under its old id. It is refused, returning 0, when
// that id was never issued or is still a source. Clients, ports and sources all draw ids from one
// counter. The notification is posted after the lock is released, and clients receive it on the
// system thread.
MidiObject ScriptedMidiSystem::addSource(const SourceInfo& info, MidiObject reuse) {
    MidiObject id = 0;
    {
        std::lock_guard lock(stateMutex);
        if (reuse != 0 && (reuse >= nextId || isSource(reuse)))
            return 0;
        id = reuse != 0 ? reuse : nextId++;
        Source source{id, info};
        source.info.name = repairMidiName(info.name);
        // A name that is empty after repair becomes "MIDI source k", where k is the number of
        // sources listed plus one.
        if (source.info.name.empty())
            source.info.name = "MIDI source " + std::to_string(sourceList.size() + 1);
        sourceList.push_back(std::move(source));
    }
    post(Action{Action::Added, id, {}});
    return id;
}

void ScriptedMidiSystem::removeSource(MidiObject source) {
    {
        std::lock_guard lock(stateMutex);
        const auto it = std::find_if(sourceList.begin(), sourceList.end(),
                                     [&](const Source& s) { return s.id == source; });
        if (it == sourceList.end())
            return;
        sourceList.erase(it);
        // The source is also dropped from every port's connections, so after plugging it in again
        // it must be connected anew.
        for (auto& port : ports)
            std::erase(port->connected, source);
    }
    post(Action{Action::Removed, source, {}});
}

// Only later connectSource calls are affected; existing connections stay.
void ScriptedMidiSystem::setRefuseConnect(MidiObject source, bool refuse) {
    std::lock_guard lock(stateMutex);
    for (auto& s : sourceList)
        if (s.id == source)
            s.info.refuseConnect = refuse;
}

// Bytes beyond kMaxPacket are cut off. Whether the source still exists is checked only at
// delivery, on the system thread.
void ScriptedMidiSystem::send(MidiObject source, const std::vector<uint8_t>& bytes) {
    Action action{Action::Packet, source, bytes};
    if (action.bytes.size() > kMaxPacket)
        action.bytes.resize(kMaxPacket);
    post(std::move(action));
}

void ScriptedMidiSystem::flush() {
    if (!thread.joinable())
        return;
    std::unique_lock lock(queueMutex);
    // The wait covers only actions posted before the call; later posts do not extend it. It also
    // ends when the system is stopping.
    const uint64_t target = posted;
    queueDone.wait(lock, [&] { return delivered >= target || stopping; });
}

// The eventfd adds each write to one counter, so many posts cause one wake-up, which a single read
// clears.
void ScriptedMidiSystem::post(Action action) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(action));
        ++posted;
    }
    if (wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
    }
}

// Lines are plug or unplug with a source number, or hex bytes with an optional "n:" source prefix
// that defaults to source 1. For example, "2: 90 3c 7f" sends three bytes from scripted source 2.
// A packet for an unplugged source is accepted and dropped. The result says whether the line was
// understood.
bool ScriptedMidiSystem::handleLine(const std::string& rawLine) {
    std::string rest = rawLine;
    if (!rest.empty() && rest.back() == '\r')
        rest.pop_back();
    std::string word = takeWord(rest);
    if (word.empty() || word.front() == '#')
        return false;
    if (word == "unplug" || word == "plug") {
        const size_t n = sourceNumber(takeWord(rest));
        // Anything after the number, as in "plug 3 x", makes the whole line invalid.
        if (n == 0 || !rest.empty())
            return false;
        SourceInfo info;
        MidiObject current = 0;
        {
            std::lock_guard lock(stateMutex);
            if (n > scripted.size())
                return false;
            info = scripted[n - 1].first;
            current = scripted[n - 1].second;
        }
        // Unplugging an unplugged source and plugging a plugged one change nothing.
        if (word == "unplug" && current != 0) {
            removeSource(current);
            current = 0;
        } else if (word == "plug" && current == 0) {
            current = addSource(info);
        }
        std::lock_guard lock(stateMutex);
        scripted[n - 1].second = current;
        return true;
    }
    size_t n = 1;
    if (word.back() == ':') {
        n = sourceNumber(word.substr(0, word.size() - 1));
        word = takeWord(rest);
    }
    std::vector<uint8_t> bytes;
    while (!word.empty()) {
        // A word of more than two digits, or more than kMaxPacket bytes, rejects the whole line
        // instead of cutting it.
        if (word.size() > 2 || bytes.size() >= kMaxPacket)
            return false;
        int value = 0;
        for (char c : word) {
            const int d = hexDigit(c);
            if (d < 0)
                return false;
            value = value * 16 + d;
        }
        bytes.push_back(static_cast<uint8_t>(value));
        word = takeWord(rest);
    }
    MidiObject source = 0;
    {
        std::lock_guard lock(stateMutex);
        // An invalid prefix such as "0:" or "x:" gives n = 0 and is rejected here.
        if (n == 0 || n > scripted.size() || bytes.empty())
            return false;
        source = scripted[n - 1].second;
    }
    if (source != 0)
        send(source, bytes);
    return true;
}

// The queue is drained under queueMutex but delivered outside it, so callbacks can act without
// blocking post. After a non-empty batch the loop runs again without polling. That way, actions
// posted meanwhile, including packets parsed from the file, are delivered before the next wait.
void ScriptedMidiSystem::run() {
    int packetFd = -1;
    std::vector<Action> batch;
    for (;;) {
        batch.clear();
        {
            std::lock_guard lock(queueMutex);
            if (stopping)
                break;
            if (packetFd < 0)
                packetFd = std::exchange(handedPacketFd, -1);
            while (!queue.empty()) {
                batch.push_back(std::move(queue.front()));
                queue.pop_front();
            }
        }
        for (const Action& action : batch)
            deliver(action);
        if (!batch.empty()) {
            std::lock_guard lock(queueMutex);
            delivered += batch.size();
            queueDone.notify_all();
            continue;
        }
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {packetFd, POLLIN, 0}};
        // With no packet file only the eventfd is watched. The wait has no timeout and is retried
        // after a signal.
        const int count = ::poll(fds, packetFd >= 0 ? 2 : 1, -1);
        if (count < 0 && errno != EINTR)
            break;
        if (count <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            uint64_t value = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd, &value, sizeof value);
        }
        // Any event on the packet file, hang-up and error included, leads to a read. A FIFO opened
        // read-write never reaches end of file, while a plain file is read to its end and then
        // closed.
        if (packetFd >= 0 && fds[1].revents && !readPackets(packetFd)) {
            ::close(packetFd);
            packetFd = -1;
        }
    }
    if (packetFd >= 0)
        ::close(packetFd);
    // Waiters in flush are woken one last time so they can see stopping.
    std::lock_guard lock(queueMutex);
    queueDone.notify_all();
}

// Partial lines are carried between reads in lineBuffer, so a line may arrive in pieces. The
// result is false only at end of file or on a real error; EAGAIN keeps the file.
bool ScriptedMidiSystem::readPackets(int fd) {
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0)
        return false; // end of a plain file
    if (n < 0)
        return errno == EAGAIN || errno == EINTR;
    for (ssize_t i = 0; i < n; ++i) {
        const char c = buf[i];
        if (c == '\n') {
            if (!lineTooLong)
                handleLine(lineBuffer);
            lineBuffer.clear();
            lineTooLong = false;
        } else if (lineBuffer.size() >= kMaxLine) {
            // Bytes past kMaxLine are dropped and the flag stays set until the newline.
            lineTooLong = true; // the whole line is skipped once it ends
        } else {
            lineBuffer.push_back(c);
        }
    }
    return true;
}

// deliverMutex is held across the callbacks. disposePort and disposeClient take it first, so they
// wait for a running callback, and once they return nothing of theirs is called. Targets are
// gathered under stateMutex and then called without it, so callbacks can connect and disconnect.
// Source 0 notifies no one, which is what the wake-up post from fromScriptFile relies on.
void ScriptedMidiSystem::deliver(const Action& action) {
    std::lock_guard deliverLock(deliverMutex);
    if (action.kind == Action::Packet) {
        std::vector<const Port*> targets;
        {
            std::lock_guard lock(stateMutex);
            // A source removed after its packet was posted gets its packet dropped here.
            if (!isSource(action.source))
                return;
            for (const auto& port : ports)
                if (std::find(port->connected.begin(), port->connected.end(), action.source) !=
                    port->connected.end())
                    targets.push_back(port.get());
        }
        // A time stamp of 0 means now. The bytes pointer refers to action.bytes, which stays alive
        // for the whole call.
        const MidiPacket packet{0, static_cast<uint16_t>(action.bytes.size()), action.bytes.data()};
        for (const Port* port : targets)
            if (port->read)
                port->read(&packet, 1);
        return;
    }
    if (action.source == 0)
        return;
    std::vector<const Client*> targets;
    {
        std::lock_guard lock(stateMutex);
        for (const auto& client : clients)
            targets.push_back(client.get());
    }
    const auto id =
        action.kind == Action::Added ? MidiNotification::ObjectAdded : MidiNotification::ObjectRemoved;
    for (const Client* client : targets)
        if (client->notify)
            client->notify(id, action.source);
}

// The caller must hold stateMutex.
bool ScriptedMidiSystem::isSource(MidiObject id) const {
    return std::any_of(sourceList.begin(), sourceList.end(), [&](const Source& s) { return s.id == id; });
}

// The name is ignored. Clients sit behind unique_ptr, so a pointer collected by deliver stays
// valid when the vector grows, and disposal is held back by deliverMutex.
MidiObject ScriptedMidiSystem::createClient(const std::string&, NotifyFn notify) {
    std::lock_guard lock(stateMutex);
    auto client = std::make_unique<Client>();
    client->id = nextId++;
    client->notify = std::move(notify);
    clients.push_back(std::move(client));
    return clients.back()->id;
}

// An unknown client yields 0 and creates no port.
MidiObject ScriptedMidiSystem::createInputPort(MidiObject client, const std::string&, ReadFn read) {
    std::lock_guard lock(stateMutex);
    if (std::none_of(clients.begin(), clients.end(), [&](const auto& c) { return c->id == client; }))
        return 0;
    auto port = std::make_unique<Port>();
    port->id = nextId++;
    port->client = client;
    port->read = std::move(read);
    ports.push_back(std::move(port));
    return ports.back()->id;
}

void ScriptedMidiSystem::disposePort(MidiObject port) {
    std::lock_guard deliverLock(deliverMutex);
    std::lock_guard lock(stateMutex);
    std::erase_if(ports, [&](const auto& p) { return p->id == port; });
}

// The client's ports are removed before the client, both under the same locks, so delivery never
// sees a port whose client is gone.
void ScriptedMidiSystem::disposeClient(MidiObject client) {
    std::lock_guard deliverLock(deliverMutex);
    std::lock_guard lock(stateMutex);
    std::erase_if(ports, [&](const auto& p) { return p->client == client; });
    std::erase_if(clients, [&](const auto& c) { return c->id == client; });
}

// The ids are a snapshot in order of addition, so a source plugged in again moves to the end.
std::vector<MidiObject> ScriptedMidiSystem::sources() {
    std::lock_guard lock(stateMutex);
    std::vector<MidiObject> ids;
    for (const auto& s : sourceList)
        ids.push_back(s.id);
    return ids;
}

std::string ScriptedMidiSystem::displayName(MidiObject source) {
    std::lock_guard lock(stateMutex);
    for (const auto& s : sourceList)
        if (s.id == source)
            return s.info.name;
    return {};
}

bool ScriptedMidiSystem::isHardware(MidiObject source) {
    std::lock_guard lock(stateMutex);
    for (const auto& s : sourceList)
        if (s.id == source)
            return s.info.hardware;
    return false;
}

// Connecting twice keeps one entry and still returns true. A source marked refusing, an unknown
// port or an unknown source makes the call return false.
bool ScriptedMidiSystem::connectSource(MidiObject port, MidiObject source) {
    std::lock_guard lock(stateMutex);
    const auto p = std::find_if(ports.begin(), ports.end(), [&](const auto& x) { return x->id == port; });
    const auto s =
        std::find_if(sourceList.begin(), sourceList.end(), [&](const Source& x) { return x.id == source; });
    if (p == ports.end() || s == sourceList.end() || s->info.refuseConnect)
        return false;
    auto& connected = (*p)->connected;
    if (std::find(connected.begin(), connected.end(), source) == connected.end())
        connected.push_back(source);
    return true;
}

bool ScriptedMidiSystem::disconnectSource(MidiObject port, MidiObject source) {
    std::lock_guard lock(stateMutex);
    const auto p = std::find_if(ports.begin(), ports.end(), [&](const auto& x) { return x->id == port; });
    if (p == ports.end())
        return false;
    // The call returns false when the source was not connected to this port.
    return std::erase((*p)->connected, source) > 0;
}

} // namespace host
