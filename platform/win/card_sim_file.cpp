// The card set-up file (QX_CARD_SIM): its parser and the thread that feeds
// its traffic to the simulated driver. The format is in card_driver.h.
#include "win/card_driver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace qx::card {

namespace {

constexpr int kPollMs = 20;      // how often waits look at the driver again
constexpr int kFilePollMs = 100; // how often the file is looked at for new lines
constexpr size_t kLongestLine = 8192;

std::vector<std::string> Split(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool Number(const std::string& s, uint32_t* v) {
    if (s.empty() || s.size() > 12) return false;
    char* end = nullptr;
    unsigned long long n = strtoull(s.c_str(), &end, 0);
    if (*end || n > 0xFFFFFFFFull || s[0] == '-') return false;
    *v = uint32_t(n);
    return true;
}

bool HexBytes(const std::vector<std::string>& words, size_t from, std::vector<BYTE>* out) {
    for (size_t i = from; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.size() % 2) return false;
        for (size_t k = 0; k < w.size(); k += 2) {
            if (!isxdigit((unsigned char)w[k]) || !isxdigit((unsigned char)w[k + 1])) return false;
            out->push_back(BYTE(std::stoi(w.substr(k, 2), nullptr, 16)));
        }
    }
    return true;
}

// key=value options behind the fixed words of a set-up line.
struct Options {
    uint32_t id = 0, type = 0, socket = 0, irq = 0, io = 0, pairing = 0, edition = 0;
    bool haveId = false, haveType = false, refuse = false;
    uint32_t a = 0, b = 0, io1 = 0, len1 = 0, io2 = 0, len2 = 0;
};

bool Window(const std::string& v, uint32_t* base, uint32_t* length) {
    size_t colon = v.find(':');
    return colon != std::string::npos && Number(v.substr(0, colon), base) &&
           Number(v.substr(colon + 1), length);
}

bool ParseOptions(const std::vector<std::string>& words, size_t from, Options* o) {
    for (size_t i = from; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "refuse-trace") {
            o->refuse = true;
            continue;
        }
        size_t eq = w.find('=');
        if (eq == std::string::npos) return false;
        std::string k = w.substr(0, eq), v = w.substr(eq + 1);
        bool ok = k == "id"        ? (o->haveId = Number(v, &o->id))
                  : k == "type"    ? (o->haveType = Number(v, &o->type))
                  : k == "socket"  ? Number(v, &o->socket)
                  : k == "irq"     ? Number(v, &o->irq)
                  : k == "io"      ? Number(v, &o->io)
                  : k == "pairing" ? Number(v, &o->pairing)
                  : k == "edition" ? Number(v, &o->edition)
                  : k == "a"       ? Number(v, &o->a)
                  : k == "b"       ? Number(v, &o->b)
                  : k == "io1"     ? Window(v, &o->io1, &o->len1)
                  : k == "io2"     ? Window(v, &o->io2, &o->len2)
                                   : false;
        if (!ok) return false;
    }
    return true;
}

// One set-up line into setup; false when it is not a good set-up line.
bool ApplySetupLine(const std::vector<std::string>& w, Setup& setup) {
    uint32_t v = 0, n = 0;
    Options o;
    if ((w[0] == "version" || w[0] == "vxd-version" || w[0] == "date") && w.size() == 2 && Number(w[1], &v)) {
        (w[0] == "version" ? setup.wdmVersion : w[0] == "vxd-version" ? setup.vxdVersion : setup.date) = v;
        return true;
    }
    if (w[0] == "resource" && w.size() >= 2 && Number(w[1], &n) && n < uint32_t(kResources) &&
        ParseOptions(w, 2, &o) && o.haveId && o.haveType && o.id < 256) {
        setup.resources[n] = Resource{o.id, o.socket, o.type, o.irq, o.io, o.pairing, o.edition};
        setup.refuseTrace[n] = o.refuse;
        return true;
    }
    if (w[0] == "card" && w.size() >= 3 && Number(w[1], &v) && Number(w[2], &n) &&
        n <= uint32_t(kResources) && ParseOptions(w, 3, &o) && o.haveId && o.id + n <= 256)
        return AddCard(setup, v, int(n), o.id, o.socket, o.irq, o.io, o.pairing, o.edition) >= 0;
    if (w[0] == "socket" && w.size() >= 2 && Number(w[1], &n) && n < uint32_t(kSockets) &&
        ParseOptions(w, 2, &o)) {
        if (setup.sockets.size() <= n) setup.sockets.resize(n + 1);
        setup.sockets[n] = Socket{o.a, o.b, o.irq, o.io1, o.len1, o.io2, o.len2};
        return true;
    }
    return false;
}

bool IsTraffic(const std::string& word) {
    return word == "wait" || word == "wait-trace" || word == "frame" || word == "l1" || word == "trace" ||
           word == "record";
}

bool Current(uint64_t generation) {
    return Generation() == generation;
}

void Sleep(uint32_t ms, uint64_t generation) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (Current(generation) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
}

// A line of the file to feed: its number and its text, and what was found
// when it was read; it is run or told in the file's order.
struct TrafficLine {
    enum class Kind { Traffic, NotTraffic, TooLong };
    int number = 0;
    std::string text;
    Kind kind = Kind::Traffic;
};

// What running a traffic line came to.
enum class Ran { Done, Bad, TooLong };

// The data of a frame or record line, checked against what one record of
// the driver carries.
Ran Data(const std::vector<std::string>& words, size_t from, std::vector<BYTE>* bytes) {
    if (!HexBytes(words, from, bytes)) return Ran::Bad;
    return bytes->size() > kDataMax ? Ran::TooLong : Ran::Done;
}

// Runs one traffic line; a bad one, or one whose data no record carries,
// does nothing.
Ran RunTraffic(const std::vector<std::string>& w, const Setup& setup, uint64_t generation) {
    uint32_t id = 0, v = 0, flag = 0;
    if (w.size() < 2 || !Number(w[1], &id) || (w[0] != "wait" && id > 255)) return Ran::Bad;
    std::vector<BYTE> bytes;
    if (w[0] == "wait") {
        Sleep(id, generation);
    } else if (w[0] == "wait-trace") {
        int index = -1;
        for (int i = 0; i < kResources; ++i)
            if (setup.resources[i].type && setup.resources[i].id == id) index = i;
        while (index >= 0 && Current(generation) && !IsTracing(index))
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    } else if (w[0] == "frame" && w.size() >= 3 && (w[2] == "nt" || w[2] == "tn")) {
        bool crc = w.back() == "crc";
        std::vector<std::string> data(w.begin(), w.end() - (crc ? 1 : 0));
        if (Ran r = Data(data, 3, &bytes); r != Ran::Done) return r;
        PushFrame(uint8_t(id), w[2] == "nt", bytes.data(), bytes.size(), crc);
    } else if ((w[0] == "l1" || w[0] == "trace") && w.size() == 3 && (w[2] == "on" || w[2] == "off")) {
        if (w[0] == "l1")
            PushLayer1(uint8_t(id), w[2] == "on");
        else
            PushTraceSwitch(uint8_t(id), w[2] == "on");
    } else if (w[0] == "record" && w.size() >= 4 && Number(w[2], &v) && v < 256 && Number(w[3], &flag) &&
               flag < 256) {
        if (Ran r = Data(w, 4, &bytes); r != Ran::Done) return r;
        PushRecord(uint8_t(id), uint8_t(v), bytes.data(), bytes.size(), uint8_t(flag));
    } else {
        return Ran::Bad;
    }
    return Ran::Done;
}

// Runs a line of the feed, or tells on the standard error why it is skipped.
void FeedLine(const std::string& path, const TrafficLine& line, const Setup& setup, uint64_t generation) {
    const char* file = path.c_str();
    switch (line.kind) {
    case TrafficLine::Kind::TooLong:
        fprintf(stderr, "card simulation: %s line %d: line longer than %zu characters skipped\n", file,
                line.number, kLongestLine);
        return;
    case TrafficLine::Kind::NotTraffic:
        fprintf(stderr, "card simulation: %s line %d: not a traffic line, skipped: \"%s\"\n", file,
                line.number, line.text.c_str());
        return;
    case TrafficLine::Kind::Traffic:
        break;
    }
    switch (RunTraffic(Split(line.text), setup, generation)) {
    case Ran::Done:
        break;
    case Ran::Bad:
        fprintf(stderr, "card simulation: %s line %d: bad traffic line skipped: \"%s\"\n", file, line.number,
                line.text.c_str());
        break;
    case Ran::TooLong:
        fprintf(stderr,
                "card simulation: %s line %d: more data than one record of the driver carries (at most %zu "
                "bytes), skipped: \"%s\"\n",
                file, line.number, kDataMax, line.text.c_str());
        break;
    }
}

// Feeds the traffic lines read so far, then those that are added to the
// file, until the driver is set up anew. Every line is run or told in the
// file's order, a bad one told and skipped.
void Feed(std::string path, std::streamoff offset, std::vector<TrafficLine> traffic, int lines, Setup setup,
          uint64_t generation) {
    size_t next = 0;
    std::string partial;
    bool overlong = false; // the line being read is already too long
    while (Current(generation)) {
        if (next < traffic.size()) {
            FeedLine(path, traffic[next++], setup, generation);
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        in.seekg(0, std::ios::end);
        std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
        if (in && size > offset) {
            in.seekg(offset);
            std::string chunk(size_t(size - offset), '\0');
            in.read(chunk.data(), std::streamsize(chunk.size()));
            chunk.resize(size_t(in.gcount()));
            offset += std::streamoff(chunk.size());
            partial += chunk;
            size_t nl;
            while ((nl = partial.find('\n')) != std::string::npos) {
                std::string text = partial.substr(0, nl);
                partial.erase(0, nl + 1);
                ++lines;
                if (overlong || text.size() > kLongestLine) {
                    traffic.push_back({lines, {}, TrafficLine::Kind::TooLong});
                    overlong = false;
                    continue;
                }
                std::vector<std::string> w = Split(text);
                if (w.empty()) continue;
                traffic.push_back(
                    {lines, std::move(text),
                     IsTraffic(w[0]) ? TrafficLine::Kind::Traffic : TrafficLine::Kind::NotTraffic});
            }
            if (partial.size() > kLongestLine) {
                partial.clear();
                overlong = true;
            }
            continue;
        }
        traffic.clear();
        next = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(kFilePollMs));
    }
}

} // namespace

bool LoadSimFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::streamoff consumed = std::streamoff(text.size());
    Setup setup;
    std::vector<TrafficLine> traffic;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.size() > kLongestLine) {
            if (error) *error = "line " + std::to_string(number) + " is too long";
            return false;
        }
        std::vector<std::string> w = Split(line);
        if (w.empty()) continue;
        if (IsTraffic(w[0])) {
            traffic.push_back({number, line, TrafficLine::Kind::Traffic});
        } else if (!ApplySetupLine(w, setup)) {
            if (error) *error = "line " + std::to_string(number) + ": bad set-up \"" + line + "\"";
            return false;
        }
    }
    Install(setup);
    uint64_t generation = Generation();
    try {
        std::thread(Feed, path, consumed, std::move(traffic), number, setup, generation).detach();
    } catch (const std::exception&) {
        if (error) *error = "cannot start the feed";
        return false;
    }
    return true;
}

} // namespace qx::card
