// Reading the card set-up file into lines: set-up lines applied, traffic
// lines checked and decoded, bad ones kept to be told.
#include "win/card_sim_parse.h"

#include <cstdlib>
#include <sstream>

namespace qx::card {

namespace {

// Everything from the first '#' on is dropped, wherever it stands in a word. A blank or pure
// comment line gives no words, which callers must check before using the first.
std::vector<std::string> Split(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Leaves *v untouched on failure. "0x22" gives 34; "12a" fails because text is left over, and
// "4294967296" because it is one past 32 bits.
bool Number(const std::string& s, uint32_t* v) {
    if (s.empty() || s.size() > 12) return false;
    char* end = nullptr;
    unsigned long long n = strtoull(s.c_str(), &end, 0);
    // strtoull accepts a minus sign and wraps the value, so the sign is refused separately.
    if (*end || n > 0xFFFFFFFFull || s[0] == '-') return false;
    *v = uint32_t(n);
    return true;
}

// Pairs may not be split between words: "08 01" and "0801" both give two bytes, "080 1" fails.
// Bytes read before a failure stay in out, so a caller must drop them.
bool HexBytes(const std::vector<std::string>& words, size_t from, std::vector<BYTE>* out) {
    for (size_t i = from; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.size() % 2) return false;
        for (size_t k = 0; k < w.size(); k += 2) {
            // Both digits are checked first because strtoul would accept a sign or stop early
            // without reporting it.
            if (!isxdigit((unsigned char)w[k]) || !isxdigit((unsigned char)w[k + 1])) return false;
            out->push_back(BYTE(std::strtoul(w.substr(k, 2).c_str(), nullptr, 16)));
        }
    }
    return true;
}

// key=value options behind the fixed words of a set-up line.
struct Options {
    // Options that are not given stay 0. Where a missing value must be told from a 0, the have
    // flags below do it.
    uint32_t id = 0, type = 0, socket = 0, irq = 0, io = 0, pairing = 0, edition = 0;
    bool haveId = false, haveType = false, refuse = false;
    uint32_t a = 0, b = 0, io1 = 0, len1 = 0, io2 = 0, len2 = 0;
};

// Both halves are required: "0x300:8" gives base 768 and length 8, while "0x300" alone fails.
bool Window(const std::string& v, uint32_t* base, uint32_t* length) {
    size_t colon = v.find(':');
    return colon != std::string::npos && Number(v.substr(0, colon), base) &&
           Number(v.substr(colon + 1), length);
}

// Accepts the same keys on all kinds of set-up line; the caller checks which ones it needs. A
// repeated key takes its last value, and an unknown one fails the line.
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
        // A later line for the same index replaces the earlier resource completely, including its
        // refusal flag.
        setup.resources[n] = Resource{o.id, o.socket, o.type, o.irq, o.io, o.pairing, o.edition};
        setup.refuseTrace[n] = o.refuse;
        return true;
    }
    // The ids have to fit the one-byte line key: id=254 with a count of 2 gives 254 and 255 and
    // passes, id=255 with 2 does not. The limit on n also keeps the conversion to int in range.
    if (w[0] == "card" && w.size() >= 3 && Number(w[1], &v) && Number(w[2], &n) &&
        n <= uint32_t(kResources) && ParseOptions(w, 3, &o) && o.haveId && o.id < 256 && o.id + n <= 256)
        return AddCard(setup, v, int(n), o.id, o.socket, o.irq, o.io, o.pairing, o.edition) >= 0;
    if (w[0] == "socket" && w.size() >= 2 && Number(w[1], &n) && n < uint32_t(kSockets) &&
        ParseOptions(w, 2, &o)) {
        // Sockets may come in any order. If socket 3 is the first one named, four exist afterwards
        // and 0 to 2 hold zeros until their own lines fill them.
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

// The data of a frame or record line, checked against what one record of
// the driver carries.
SimTrafficCheck Data(const std::vector<std::string>& words, size_t from, std::vector<BYTE>* bytes) {
    if (!HexBytes(words, from, bytes)) return SimTrafficCheck::Bad;
    return bytes->size() > kDataMax ? SimTrafficCheck::TooMuchData : SimTrafficCheck::Good;
}

} // namespace

// Decodes into a local and hands it over only when the whole line is good, so *out is unchanged
// otherwise.
SimTrafficCheck ParseSimTraffic(const std::string& text, SimTraffic* out) {
    const std::vector<std::string> w = Split(text);
    SimTraffic t;
    uint32_t v = 0, flag = 0;
    // For wait the number is a time in milliseconds, not a line key, so it may exceed 255.
    if (w.size() < 2 || !Number(w[1], &t.id) || (w[0] != "wait" && t.id > 255)) return SimTrafficCheck::Bad;
    if (w[0] == "wait" && w.size() == 2) {
        t.op = SimTraffic::Op::Wait;
    } else if (w[0] == "wait-trace" && w.size() == 2) {
        t.op = SimTraffic::Op::WaitTrace;
    } else if (w[0] == "frame" && w.size() >= 3 && (w[2] == "nt" || w[2] == "tn")) {
        t.op = SimTraffic::Op::Frame;
        t.on = w[2] == "nt";
        // The marker is cut off before the hex data are read. "frame 5 nt 08 01 crc" keeps five
        // words, and those from index 3 on give two bytes.
        t.crc = w.back() == "crc";
        const std::vector<std::string> data(w.begin(), w.end() - (t.crc ? 1 : 0));
        if (SimTrafficCheck c = Data(data, 3, &t.data); c != SimTrafficCheck::Good) return c;
    } else if ((w[0] == "l1" || w[0] == "trace") && w.size() == 3 && (w[2] == "on" || w[2] == "off")) {
        t.op = w[0] == "l1" ? SimTraffic::Op::Layer1 : SimTraffic::Op::TraceSwitch;
        t.on = w[2] == "on";
    } else if (w[0] == "record" && w.size() >= 4 && Number(w[2], &v) && v < 256 && Number(w[3], &flag) &&
               flag < 256) {
        t.op = SimTraffic::Op::Record;
        t.type = uint8_t(v);
        t.flag = uint8_t(flag);
        if (SimTrafficCheck c = Data(w, 4, &t.data); c != SimTrafficCheck::Good) return c;
    } else {
        return SimTrafficCheck::Bad;
    }
    *out = std::move(t);
    return SimTrafficCheck::Good;
}

void SimLineReader::Line(std::string text, std::vector<SimLine>* out) {
    // Counts blank, comment and overlong lines too, so the numbers told match the file.
    ++lines_;
    if (overlong_ || text.size() > kLongestSimLine) {
        overlong_ = false;
        out->push_back({lines_, {}, SimLine::Kind::TooLong});
        return;
    }
    // Files with CR LF line ends leave a CR here. Split would ignore it as white space, but the
    // text is also printed in messages.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::vector<std::string> w = Split(text);
    if (w.empty()) return;
    SimLine::Kind kind = SimLine::Kind::Traffic;
    if (!IsTraffic(w[0])) {
        // With no set-up left to fill, a set-up statement can no longer take effect and is kept
        // only to be told.
        if (!setup_)
            kind = SimLine::Kind::NotTraffic;
        else if (ApplySetupLine(w, *setup_))
            return;
        else
            kind = SimLine::Kind::BadSetup;
    }
    // Traffic lines are kept as text and not checked here; ParseSimTraffic does that when they are
    // fed.
    out->push_back({lines_, std::move(text), kind});
}

// A piece may end in the middle of a line; the rest waits in partial_. "wait 1" followed by "00\n"
// gives the single line "wait 100".
void SimLineReader::Take(std::string_view piece, std::vector<SimLine>* out) {
    size_t nl;
    while ((nl = piece.find('\n')) != std::string_view::npos) {
        if (!overlong_) partial_.append(piece.substr(0, nl));
        piece.remove_prefix(nl + 1);
        Line(std::move(partial_), out);
        // A moved-from string has no specified content, so it is cleared before the next line is
        // gathered.
        partial_.clear();
    }
    if (overlong_) return;
    partial_.append(piece);
    // The text of an overlong line is dropped and only the flag kept, so memory stays bounded
    // however long it runs. The next newline lets Line report it and clear the flag.
    if (partial_.size() > kLongestSimLine) {
        partial_.clear();
        partial_.shrink_to_fit();
        overlong_ = true;
    }
}

// Hands over a last line that has no newline. After a final newline nothing is pending, so no
// extra line is counted.
void SimLineReader::Finish(std::vector<SimLine>* out) {
    if (partial_.empty() && !overlong_) return;
    Line(std::move(partial_), out);
    partial_.clear();
}

} // namespace qx::card
