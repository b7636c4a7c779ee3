// The reports a session gives for a list of MIDI packets and step moves, built without the program's window:
// the same decoder and session the wizard uses, fed directly. The end-to-end tests compare the program's
// saved files and clipboard with these.
//
// kel-report-oracle <moves> <out.txt> <out.json>
// Moves, one a line: "device <name>", "next", "skip", or a packet as hexadecimal bytes. The date is "DATE".

#include "app/MidiQueue.h"
#include "session/Session.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> hexBytes(const std::string& line) {
    std::vector<uint8_t> bytes;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    return bytes;
}

void feed(kelspende::Session& session, const std::vector<uint8_t>& bytes) {
    kelspende::ui::MidiQueue queue;
    queue.push(bytes.data(), static_cast<int>(bytes.size()));
    std::vector<kelspende::ui::PendingPacket> packets;
    queue.take(packets);
    for (const auto& packet : packets)
        if (const auto message = kelspende::ui::decode(packet))
            session.feed(*message);
}

bool writeFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: kel-report-oracle <moves> <out.txt> <out.json>\n", stderr);
        return 2;
    }
    kelspende::Session session;
    session.consent = true;
    session.dateProvider = [] { return std::string("DATE"); };
    std::ifstream moves(argv[1]);
    std::string line;
    while (std::getline(moves, line)) {
        if (line.rfind("device ", 0) == 0) {
            session.device = line.substr(7);
        } else if (line == "next" || line == "skip") {
            if (session.current < kelspende::Session::kStepCount) {
                session.steps[static_cast<size_t>(session.current)].skipped = line == "skip";
                ++session.current;
            }
        } else if (!line.empty()) {
            feed(session, hexBytes(line));
        }
    }
    return writeFile(argv[2], session.text()) && writeFile(argv[3], session.json()) ? 0 : 1;
}
