/*
 * Reads a script line by line and drives the simulated tester with it. Execute splits a line and
 * handles the link, trace and raw-data commands; the rest goes to the protocol handler or to the
 * remote one, which passes what it does not know to the configuration handler. Each handler takes
 * a run flag, and with it off a line is only checked. Run makes such a pass over the whole text
 * first, so a mistyped last line is reported before anything is sent. A handler that fails leaves
 * a reason, to which Check and Run add the line number before they stop.
 */
#include "simscript.h"

#include "simdisplay.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace testersim {

namespace {

// Base 0 lets a script write 255, 0xFF or, with a leading zero, octal: 010 is 8. The whole token
// must be used up, and *out stays as it was when the token is refused.
bool ParseNumber(const std::string& s, unsigned long long max, unsigned long long* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoull reports overflow only through errno and never clears it, so an old error would
    // otherwise make a good number fail.
    errno = 0;
    unsigned long long v = strtoull(s.c_str(), &end, 0);
    // strtoull accepts a minus sign and wraps the value around, which is why the sign is refused
    // by hand.
    if (*end || errno || s[0] == '-' || v > max) return false;
    *out = v;
    return true;
}

// Appends to out, so several tokens build one byte string: "01 02ff" gives 01, 02, FF. Each token
// needs an even number of digits, and a bad pair leaves the pairs before it in out, so callers
// give up on false.
bool ParseHex(const std::string& tok, Bytes& out) {
    if (tok.size() % 2) return false;
    for (size_t i = 0; i < tok.size(); i += 2) {
        if (!isxdigit((unsigned char)tok[i]) || !isxdigit((unsigned char)tok[i + 1])) return false;
        out.push_back(uint8_t(std::stoul(tok.substr(i, 2), nullptr, 16)));
    }
    return true;
}

// A split line: the plain words in their order, with the command first, and the key=value words by
// key. A key given twice keeps its last value.
struct Args {
    std::vector<std::string> plain;
    std::map<std::string, std::string> opts;
};

Args Split(const std::string& line) {
    Args a;
    std::istringstream in(line);
    std::string tok;
    while (in >> tok) {
        size_t eq = tok.find('=');
        // The first '=' separates key and value, so "a=b=c" is key a with value "b=c". A token
        // that begins with '=' has no key and stays a plain word. Options may stand anywhere on
        // the line without shifting the positions of the plain words.
        if (eq != std::string::npos && eq > 0)
            a.opts[tok.substr(0, eq)] = tok.substr(eq + 1);
        else
            a.plain.push_back(tok);
    }
    return a;
}

// Names must match exactly, capitals included. FrameKind::Other comes back only together with *ok
// = false, so a script cannot wait for it by name.
FrameKind KindFromName(const std::string& name, bool* ok) {
    static const std::pair<const char*, FrameKind> kinds[] = {
        {"I", FrameKind::I},     {"RR", FrameKind::RR},       {"RNR", FrameKind::RNR},
        {"REJ", FrameKind::REJ}, {"SABME", FrameKind::SABME}, {"DISC", FrameKind::DISC},
        {"DM", FrameKind::DM},   {"UA", FrameKind::UA},       {"FRMR", FrameKind::FRMR},
    };
    for (const auto& k : kinds)
        if (name == k.first) {
            *ok = true;
            return k.second;
        }
    *ok = false;
    return FrameKind::Other;
}

bool ParseTime(const std::string& date, const std::string& time, SimTime* t) {
    int y, mo, d, h, mi, s, ms = 0;
    if (sscanf(date.c_str(), "%d-%d-%d", &y, &mo, &d) != 3) return false;
    // The fraction is optional: three fields are enough and ms then stays 0. It is read as a plain
    // count of milliseconds, so ".250" is 250 and ".5" is 5.
    int n = sscanf(time.c_str(), "%d:%d:%d.%d", &h, &mi, &s, &ms);
    if (n < 3) return false;
    *t = SimTime{y, mo, d, h, mi, s, ms};
    return true;
}

} // namespace

// With run off this must not touch the simulator, because Check calls it for the entire script
// beforehand. Each command therefore parses all its arguments first and tests run before it acts;
// a new command has to keep that order.
bool ScriptRunner::Execute(const std::string& rawLine, bool run, std::string* reason) {
    // Everything from the first '#' is dropped, even inside a word, so a file name or text in a
    // script cannot contain one. Without a '#' find returns npos and substr takes the whole line.
    std::string line = rawLine.substr(0, rawLine.find('#'));
    Args a = Split(line);
    // A blank or comment line does nothing and succeeds; a line with nothing but options is an
    // error.
    if (a.plain.empty()) return a.opts.empty() ? true : (*reason = "option without command", false);
    const std::string cmd = a.plain[0];
    std::vector<std::string> rest(a.plain.begin() + 1, a.plain.end());
    auto fail = [&](const std::string& why) {
        *reason = why;
        return false;
    };
    auto number = [&](const std::string& s, unsigned long long max, unsigned long long* v) {
        return ParseNumber(s, max, v);
    };
    auto option = [&](const char* key, unsigned long long max, unsigned long long def,
                      unsigned long long* v) {
        auto it = a.opts.find(key);
        if (it == a.opts.end()) {
            *v = def;
            return true;
        }
        return number(it->second, max, v);
    };
    // The names are checked against one list for all commands, so a misspelt option is caught
    // here, while a known option that the command does not use passes and has no effect. A new
    // option must be added to this list as well as to its command, or every line with it is
    // refused.
    for (const auto& kv : a.opts) {
        static const char* known[] = {"clock",         "flag",    "count",         "timeout",
                                      "first",         "version", "value",         "type",
                                      "struct",        "n",       "rect",          "block",
                                      "ack",           "pace",    "refuse-upload", "refuse-download",
                                      "stale",         "damage",  "stopped",       "accepted",
                                      "refused",       "number",  "silent",        "layout",
                                      "cut",           "namelen", "refuse-load",   "refuse-delete",
                                      "refuse-rename", "stream",  "nominal",       "kind",
                                      "target",        "drop",    "confirm"};
        bool ok = false;
        for (const char* k : known)
            ok = ok || kv.first == k;
        if (!ok) return fail("unknown option " + kv.first);
    }
    // TYPE then hex data.
    auto typeAndData = [&](uint8_t* type, Bytes* data) {
        unsigned long long v;
        if (rest.empty() || !number(rest[0], 0xFF, &v)) return false;
        *type = uint8_t(v);
        for (size_t i = 1; i < rest.size(); ++i)
            if (!ParseHex(rest[i], *data)) return false;
        // The hex words after TYPE are joined, and together they may hold at most 2048 bytes. No
        // hex at all is accepted and gives an empty record.
        return data->size() <= 2048;
    };
    auto waitMs = [&](size_t idx, unsigned long long def, unsigned long long* v) {
        if (rest.size() <= idx) {
            *v = def;
            return true;
        }
        return number(rest[idx], 3600000, v);
    };

    unsigned long long v = 0, clock = 0, flag = 0;
    uint8_t type = 0;
    Bytes data;
    if (cmd == "connect" || cmd == "disconnect" || cmd == "wait-link" || cmd == "wait-ack") {
        // connectWaitMs is clamped at 0 because a negative value would turn into a huge wait once
        // unsigned. The limit of one hour in waitMs applies to a time written in the script, not
        // to this default.
        const unsigned long long def = cmd == "connect" ? unsigned(std::max(connectWaitMs, 0)) : 3000;
        if (rest.size() > 1 || !waitMs(0, def, &v)) return fail("usage: " + cmd + " [MS]");
        if (!run) return true;
        const Clock::time_point started = Clock::now();
        bool ok = cmd == "connect"      ? sim_.OfferLink(int(v), stopped)
                  : cmd == "disconnect" ? sim_.Disconnect(int(v))
                  : cmd == "wait-link"  ? sim_.WaitLinkUp(int(v))
                                        : sim_.WaitAcknowledged(int(v));
        // Only a failed connect gets a text made from the time that really passed, which can be
        // shorter than the wait asked for when stopped ends it early.
        if (!ok && cmd == "connect") return fail(NoAnswerText(Clock::now() - started));
        return ok ? true : fail(cmd + " timed out");
    }
    if (cmd == "record" || cmd == "direct") {
        if (!typeAndData(&type, &data) || !option("clock", 0xFFFFFFFF, kNoClock, &clock) ||
            !option("flag", 0xFF, 0, &flag))
            return fail("usage: " + cmd + " TYPE [clock=N] [flag=N] [HEX...]");
        if (run && cmd == "record") sim_.SendRecord(type, data, uint32_t(clock), uint8_t(flag));
        if (run && cmd == "direct") sim_.SendDirectTrace(type, data, uint32_t(clock), uint8_t(flag));
        return true;
    }
    if (cmd == "measprot" || cmd == "block80" || cmd == "block82") {
        // These commands send no clock, so clock= is refused outright instead of being ignored
        // like other options that do not belong to a command.
        if (!typeAndData(&type, &data) || !option("flag", 0xFF, 0, &flag) || a.opts.count("clock"))
            return fail("usage: " + cmd + " TYPE [flag=N] [HEX...]");
        if (!run) return true;
        if (cmd == "measprot")
            sim_.SendMeasProt(type, data, uint8_t(flag));
        else
            sim_.SendDirectMeasProt(cmd == "block80" ? kBlockMeasProt : kBlockMeasProt2, type, data,
                                    uint8_t(flag));
        return true;
    }
    if (cmd == "timeref") {
        if (!option("clock", 0xFFFFFFFF, 0, &clock)) return fail("bad clock");
        // The form with "pc" takes just the clock from the script; the other form needs a date and
        // a time as two words, since Split cuts at blanks.
        if (rest.size() == 1 && rest[0] == "pc") {
            if (run) sim_.SendPcTimeRef(uint32_t(clock));
            return true;
        }
        SimTime t;
        if (rest.size() != 2 || !ParseTime(rest[0], rest[1], &t))
            return fail("usage: timeref YYYY-MM-DD HH:MM:SS[.mmm] [clock=N] | timeref pc [clock=N]");
        if (run) sim_.SendTimeRef(t, uint32_t(clock));
        return true;
    }
    if (cmd == "srcmap") {
        unsigned long long first;
        if (!option("first", 0xFF, 0, &first)) return fail("bad first byte");
        for (const std::string& s : rest) {
            if (!number(s, 0xFF, &v)) return fail("bad map value " + s);
            data.push_back(uint8_t(v));
        }
        // Each map value is one byte and the map holds at most 255 of them. An empty map is
        // allowed.
        if (data.size() > 255) return fail("map too long");
        if (run) sim_.SendSourceMap(data, uint8_t(first));
        return true;
    }
    if (cmd == "rate") {
        if (rest.size() != 1 || !number(rest[0], 0xFF, &v)) return fail("usage: rate ROW");
        if (run) sim_.RequestRate(uint8_t(v));
        return true;
    }
    if (cmd == "frame" || cmd == "raw") {
        for (const std::string& s : rest)
            if (!ParseHex(s, data)) return fail("bad hex " + s);
        if (data.empty()) return fail("usage: " + cmd + " HEX...");
        if (run && cmd == "frame") sim_.SendFrame(data);
        if (run && cmd == "raw") sim_.SendRaw(data);
        return true;
    }
    if (cmd == "garbage") {
        if (rest.size() != 1 || !number(rest[0], 1 << 20, &v)) return fail("usage: garbage N");
        if (!run) return true;
        // N is both the number of bytes and the seed, and mt19937 gives the same sequence on every
        // platform, so "garbage 100" sends the same bytes each time.
        std::mt19937 rng{uint32_t(v)};
        for (unsigned long long i = 0; i < v; ++i) {
            uint8_t b = uint8_t(rng());
            // The block start byte is replaced with 0, so nothing in the noise can look like the
            // beginning of a block.
            data.push_back(b == kBlockStart ? 0 : b);
        }
        sim_.SendRaw(data);
        return true;
    }
    if (cmd == "badblock") {
        if (!typeAndData(&type, &data)) return fail("usage: badblock TYPE HEX...");
        // The sequence number is fetched only on a real run, so the checking pass does not ask the
        // simulator for one.
        if (run) sim_.SendRaw(MakeBlock(type, sim_.NextBlockSeq(), data, true));
        return true;
    }
    if (cmd == "sleep") {
        if (rest.size() != 1 || !number(rest[0], 3600000, &v)) return fail("usage: sleep MS");
        if (run) std::this_thread::sleep_for(std::chrono::milliseconds(v));
        return true;
    }
    if (cmd == "expect") {
        unsigned long long count, timeout;
        if (rest.size() != 1 || !number(rest[0], 0xFF, &v) || !option("count", 1 << 20, 1, &count) ||
            !option("timeout", 3600000, 3000, &timeout))
            return fail("usage: expect TYPE [count=N] [timeout=MS]");
        if (!run) return true;
        auto until = Clock::now() + std::chrono::milliseconds(timeout);
        // Counts all records received so far, including those that came before this line, so a
        // second "expect" of the same type needs a higher count to wait for a new one. Counting
        // comes before the deadline test, so timeout=0 still looks once.
        for (;;) {
            size_t n = 0;
            for (const PcRecord& r : sim_.Records())
                n += r.type == v;
            if (n >= count) return true;
            if (Clock::now() >= until) return fail("expected record not received");
            // Wakes on the next record of any type or after 20 ms, whichever is first, so the
            // deadline is overrun by little even when the PC sends nothing.
            sim_.WaitRecords(sim_.Records().size() + 1, 20);
        }
    }
    if (cmd == "expect-frame") {
        unsigned long long count, timeout;
        bool ok = false;
        FrameKind kind = rest.size() == 1 ? KindFromName(rest[0], &ok) : FrameKind::Other;
        // ok is still false when the line has no kind or more than one, so this test covers both a
        // wrong word count and an unknown name.
        if (!ok || !option("count", 1 << 20, 1, &count) || !option("timeout", 3600000, 3000, &timeout))
            return fail("usage: expect-frame KIND [count=N] [timeout=MS]");
        if (run && !sim_.WaitFromPc(kind, int(count), int(timeout)))
            return fail("expected frame not received");
        return true;
    }
    if (cmd == "mute" || cmd == "ack") {
        if (rest.size() != 1 || (rest[0] != "on" && rest[0] != "off"))
            return fail("usage: " + cmd + " on|off");
        if (run && cmd == "mute") sim_.SetMute(rest[0] == "on");
        if (run && cmd == "ack") sim_.SetAck(rest[0] == "on");
        return true;
    }
    if (cmd == "drop") {
        if (rest.size() != 1 || !number(rest[0], 127, &v)) return fail("usage: drop N");
        if (run) sim_.DropNextIFrames(int(v));
        return true;
    }
    if (cmd == "replay") {
        if (rest.empty() || rest.size() > 2 || (rest.size() == 2 && rest[1] != "direct"))
            return fail("usage: replay FILE [direct]");
        // The checking pass ends here without opening the file, so a missing trace file shows up
        // only when the line is run.
        if (!run) return true;
        std::string why;
        if (!sim_.ReplayTraceFile(rest[0], rest.size() == 2, &why)) return fail(why);
        return true;
    }
    // Every name that starts with "mp-" goes to the protocol handler, which has no successor: an
    // unknown one is refused there and is never tried as a remote or configuration command.
    if (cmd.rfind("mp-", 0) == 0 || cmd == "expect-mp" || cmd == "upload")
        return ExecuteProtocols(cmd, rest, a.opts, run, reason);
    return ExecuteRemote(cmd, rest, a.opts, run, reason);
}

namespace {

bool Fail(std::string* reason, const std::string& why) {
    *reason = why;
    return false;
}

// The number of an option, or its default when the line does not give it.
bool NumberOption(const std::map<std::string, std::string>& opts, const char* key, unsigned long long max,
                  unsigned long long def, unsigned long long* v) {
    // The default is not held against max. Callers use this to tell "not given" from any value a
    // script can write: a default of 0x100 with a limit of 0xFF can only mean that the option is
    // absent.
    auto it = opts.find(key);
    if (it == opts.end()) {
        *v = def;
        return true;
    }
    return ParseNumber(it->second, max, v);
}

} // namespace

bool ScriptRunner::ExecuteRemote(const std::string& cmd, const std::vector<std::string>& rest,
                                 const std::map<std::string, std::string>& opts, bool run,
                                 std::string* reason) {
    auto fail = [&](const std::string& why) { return Fail(reason, why); };
    auto option = [&](const char* key, unsigned long long max, unsigned long long def,
                      unsigned long long* v) { return NumberOption(opts, key, max, def, v); };
    auto hexFrom = [&](size_t first, Bytes* data) {
        for (size_t i = first; i < rest.size(); ++i)
            if (!ParseHex(rest[i], *data)) return false;
        // The limit is lower than for plain records because bytes are added later: an
        // acknowledgement puts six in front, and a kind-5 protocol has four before and two after,
        // so 2040 becomes 2046 at most.
        return data->size() <= 2040;
    };
    unsigned long long a = 0, b = 0, c = 0;
    Bytes data;
    if (cmd == "remote") {
        if (rest.size() != 1 || (rest[0] != "on" && rest[0] != "off") || !option("version", 0xFF, 4, &a) ||
            !option("value", 0xFF, 0x100, &b))
            return fail("usage: remote on|off [version=N] [value=N]");
        if (!run) return true;
        remote_.version = uint8_t(a);
        // 0x100 is the mark for an absent value=, and it becomes -1, which makes the start answer
        // repeat the PC's mode byte.
        remote_.startValue = b > 0xFF ? -1 : int(b);
        remote_.AnswerOnItsOwn(rest[0] == "on");
        // The configuration side answers first and hands the rest on.
        if (config_.IsAnswering()) config_.AnswerOnItsOwn(true);
        return true;
    }
    if (cmd == "identity") {
        // The defaults are the current fields, so values given once stay: after "identity type=5",
        // a bare "identity" sends type 5 again.
        if (!rest.empty() || !option("type", 0xFFFF, remote_.identity.typeCode, &a) ||
            !option("struct", 0xFFFF, remote_.identity.structVersion, &b))
            return fail("usage: identity [type=N] [struct=N]");
        if (!run) return true;
        remote_.identity.typeCode = uint16_t(a);
        remote_.identity.structVersion = uint16_t(b);
        remote_.SendIdentity();
        return true;
    }
    if (cmd == "answer") {
        if (rest.empty() || !ParseNumber(rest[0], 0xFF, &a) || !hexFrom(1, &data))
            return fail("usage: answer CODE [HEX...]");
        if (run) remote_.SendAnswer(uint8_t(a), data);
        return true;
    }
    if (cmd == "remote-ack") {
        if (rest.size() < 3 || !ParseNumber(rest[0], 0xFF, &a) || !ParseNumber(rest[1], 0xFF, &b) ||
            !ParseNumber(rest[2], 0xFF, &c) || !hexFrom(3, &data))
            return fail("usage: remote-ack CODE SEQ STATUS [HEX...]");
        if (run) remote_.SendAck(uint8_t(a), uint8_t(b), uint8_t(c), data);
        return true;
    }
    if (cmd == "protocol-old") {
        if (rest.size() != 2 || !ParseNumber(rest[0], 0xFF, &a) || !ParseNumber(rest[1], 65536, &b))
            return fail("usage: protocol-old KIND N");
        if (!run) return true;
        // The filler runs 1, 8, 15 and so on modulo 256. As 7 is odd, each byte value comes once
        // in 256 places, so a lost or shifted stretch is easy to see in the received data.
        Bytes body(static_cast<size_t>(b));
        for (size_t i = 0; i < body.size(); ++i)
            body[i] = uint8_t(i * 7 + 1);
        remote_.SendRecords(SplitOldProtocol(uint8_t(a), body));
        return true;
    }
    if (cmd == "protocol-kind5") {
        if (!hexFrom(0, &data)) return fail("usage: protocol-kind5 [HEX...]");
        // The first block is as large as the whole stream, so this always sends a single record,
        // with nothing left for following blocks.
        if (run) remote_.SendRecords(SplitKind5Protocol(data, data.size()));
        return true;
    }
    if (cmd == "text") {
        if (rest.empty() || !ParseNumber(rest[0], 0xFF, &a)) return fail("usage: text LINE [WORDS...]");
        std::string text;
        // The words are joined with single blanks, so runs of blanks in the script shrink to one.
        // A word such as "a=b" never gets here, because Split takes it for an option.
        for (size_t i = 1; i < rest.size(); ++i)
            text += (i > 1 ? " " : "") + rest[i];
        if (run) sim_.Send(TextLinesRecord({{uint8_t(a), text}}));
        return true;
    }
    if (cmd == "led" || cmd == "cursor") {
        if (rest.size() != 2 || !ParseNumber(rest[0], 0xFF, &a) || !ParseNumber(rest[1], 0xFF, &b))
            return fail("usage: " + cmd + " N VALUE");
        if (run)
            sim_.Send(cmd == "led" ? LedRecord(uint8_t(a), uint8_t(b))
                                   : CursorRecord(uint8_t(a), uint8_t(b)));
        return true;
    }
    if (cmd == "picture") {
        if (rest.size() != 2 || !ParseNumber(rest[0], 2048, &a) || !ParseNumber(rest[1], 256, &b) || a < 2 ||
            b < 2 || !option("n", 0xFFFF, 0, &c))
            return fail("usage: picture WIDTH HEIGHT [n=N]");
        if (run) remote_.SendRecords(MonoPictureRecords(DemoMonoPicture(int(a), int(b), int(c))));
        return true;
    }
    if (cmd == "palette") {
        if (!rest.empty()) return fail("usage: palette");
        if (run) sim_.Send(PaletteRecord(DemoPalette()));
        return true;
    }
    if (cmd == "screen") {
        // A full screen, or with rect= a rectangle in blocks of block= bytes.
        unsigned long long n = 0, block = 0;
        // "last" can only follow a language, so it needs LANGUAGE written out even when that is 0.
        // The block size matters only together with rect=.
        if (rest.size() > 2 || (rest.size() >= 1 && !ParseNumber(rest[0], 0xFF, &a)) ||
            (rest.size() == 2 && rest[1] != "last") || !option("n", 0xFFFF, 0, &n) ||
            !option("block", 2000, 1024, &block) || block < 1)
            return fail("usage: screen [LANGUAGE [last]] [n=N] [rect=X0,Y0,X1,Y1] [block=N]");
        ScreenHeader header;
        header.language = uint8_t(rest.empty() ? 0 : a);
        header.last = rest.size() == 2;
        auto rect = opts.find("rect");
        if (rect != opts.end()) {
            unsigned v[4] = {};
            // The right and lower edges are exclusive: 0,0,320,240 is the full screen, and equal
            // edges are refused because the rectangle would be empty. This is tested in the
            // checking pass too.
            if (sscanf(rect->second.c_str(), "%u,%u,%u,%u", &v[0], &v[1], &v[2], &v[3]) != 4 || v[2] > 320 ||
                v[3] > 240 || v[0] >= v[2] || v[1] >= v[3])
                return fail("rect=X0,Y0,X1,Y1 within 320 x 240");
            header.x0 = uint16_t(v[0]);
            header.y0 = uint16_t(v[1]);
            header.x1 = uint16_t(v[2]);
            header.y1 = uint16_t(v[3]);
            if (run) remote_.SendRecords(RectangleRecords(DemoColorPicture(int(n)), header, size_t(block)));
            return true;
        }
        if (run) remote_.SendRecords(FullScreenRecords(DemoColorPicture(int(n)), header));
        return true;
    }
    if (cmd == "screens") {
        // A series of language screens 0 to N-1, the last one marked.
        if (rest.size() != 1 || !ParseNumber(rest[0], 16, &a) || a < 1) return fail("usage: screens N");
        if (!run) return true;
        // The index serves as picture number and as language, so the screens can be told apart.
        // With N = 3 the languages are 0, 1 and 2, and 2 is marked.
        for (unsigned long long i = 0; i < a; ++i)
            remote_.SendRecords(FullScreenRecords(DemoColorPicture(int(i)),
                                                  ScreenHeader{0, 0, 320, 240, uint8_t(i), i + 1 == a}));
        return true;
    }
    if (cmd == "expect-key") {
        if (rest.size() != 1 || !ParseNumber(rest[0], 0xFF, &a) || !option("timeout", 3600000, 3000, &b))
            return fail("usage: expect-key CODE [timeout=MS]");
        if (!run) return true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(b);
        // Keys are noted by the remote tester's Answer and are not removed by this test, so a
        // press from before this line counts as well. PC records must be reaching that tester, for
        // instance after "remote on", or the wait runs out.
        for (;;) {
            for (uint8_t key : remote_.Keys())
                if (key == a) return true;
            if (std::chrono::steady_clock::now() >= deadline) return fail("no key " + rest[0]);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return ExecuteConfig(cmd, rest, opts, run, reason);
}

// The dry pass: each line goes through Execute with run off, and the first bad one ends it. Blank
// and comment lines are counted too, so the number in the message, starting at 1, matches the
// text.
bool ScriptRunner::Check(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string why;
        if (!Execute(line, false, &why)) {
            if (error) *error = "line " + std::to_string(n) + ": " + why;
            return false;
        }
    }
    return true;
}

// Last in the chain from Execute through ExecuteRemote, so a name that is not known here is
// unknown altogether.
bool ScriptRunner::ExecuteConfig(const std::string& cmd, const std::vector<std::string>& rest,
                                 const std::map<std::string, std::string>& opts, bool run,
                                 std::string* reason) {
    auto fail = [&](const std::string& why) { return Fail(reason, why); };
    auto option = [&](const char* key, unsigned long long max, unsigned long long def,
                      unsigned long long* v) { return NumberOption(opts, key, max, def, v); };
    if (cmd == "config") {
        if (rest.size() != 1) return fail("usage: config FILE.hcn");
        if (!run) return true;
        std::vector<Bytes> records;
        std::string why;
        if (!LoadConfigFile(rest[0], &records, &why)) return fail(why);
        // The records are in place before answering is switched on, so the first request already
        // finds them. A second "config" replaces the earlier records.
        config_.Update([&](ConfigTester& c) { c.records = std::move(records); });
        config_.AnswerOnItsOwn(true);
        return true;
    }
    if (cmd == "config-set") {
        unsigned long long ack, pace, confirm, refuseUp, refuseDown, stale, damage;
        // Options left out go back to their defaults instead of keeping earlier settings:
        // "config-set stale=1" also sets ack to 136, turns pace and confirm on and clears the
        // other faults.
        if (!rest.empty() || !option("ack", 0xFF, 136, &ack) || (ack != 136 && ack != 138) ||
            !option("pace", 1, 1, &pace) || !option("confirm", 1, 1, &confirm) ||
            !option("refuse-upload", 1, 0, &refuseUp) || !option("refuse-download", 1, 0, &refuseDown) ||
            !option("stale", 1, 0, &stale) || !option("damage", 1, 0, &damage))
            return fail("usage: config-set [ack=136|138] [pace=0|1] [confirm=0|1] [refuse-upload=0|1] "
                        "[refuse-download=0|1] [stale=0|1] [damage=0|1]");
        if (run)
            config_.Update([&](ConfigTester& c) {
                c.ackCode = uint8_t(ack);
                c.pace = pace != 0;
                c.confirm = confirm != 0;
                c.refuseUpload = refuseUp != 0;
                c.refuseDownload = refuseDown != 0;
                c.staleAck = stale != 0;
                c.damagePiece = damage != 0;
            });
        return true;
    }
    if (cmd == "config-report") {
        unsigned long long stopped, accepted, refused, word;
        if (!option("stopped", 0xFF, 0, &stopped) || !option("accepted", 0xFFFF, 0, &accepted) ||
            !option("refused", 0xFFFF, 0, &refused) || rest.size() > 50)
            return fail(
                "usage: config-report [stopped=0|1] [accepted=N] [refused=N] [WORD...] (at most 50 words)");
        std::vector<uint16_t> words;
        for (const std::string& token : rest) {
            if (!ParseNumber(token, 0xFFFF, &word)) return fail("config-report: a word is not a 16-bit number");
            words.push_back(uint16_t(word));
        }
        // The report is built in the checking pass as well, and only its hand-over depends on run.
        // The writes below need RefusalReport to return at least 104 bytes.
        Bytes report = RefusalReport(words, size_t(accepted), size_t(refused));
        report[0] = 0; // shown whatever the counts say
        report[103] = uint8_t(stopped);
        if (run) config_.Update([&](ConfigTester& c) { c.refusalReport = report; });
        return true;
    }
    if (cmd == "expect-config") {
        unsigned long long op, count, timeout;
        if (rest.size() != 1 || !ParseNumber(rest[0], 0xFF, &op) || !option("count", 1 << 20, 1, &count) ||
            !option("timeout", 3600000, 3000, &timeout))
            return fail("usage: expect-config OP [count=N] [timeout=MS]");
        if (!run) return true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
        for (;;) {
            const std::vector<uint8_t> ops = config_.Operations();
            // Like "expect", this counts the operations since the start, not just those after this
            // line.
            if (static_cast<unsigned long long>(std::count(ops.begin(), ops.end(), uint8_t(op))) >= count)
                return true;
            if (std::chrono::steady_clock::now() >= until)
                return fail("expected configuration packet not received");
            sim_.WaitRecords(sim_.Records().size() + 1, 20);
        }
    }
    if (cmd == "config-save") {
        if (rest.size() != 1) return fail("usage: config-save FILE.hcn");
        if (!run) return true;
        // Joins everything downloaded so far and writes nothing when the pieces do not make whole
        // records, so a file already there is not replaced by half a configuration.
        const ConfigJoin join = JoinDownload(config_.Downloaded());
        if (join.damaged) return fail("the downloads do not join into whole records");
        if (!SaveConfigFile(rest[0], join.records)) return fail("cannot write " + rest[0]);
        return true;
    }
    return fail("unknown command " + cmd);
}

bool ScriptRunner::ExecuteProtocols(const std::string& cmd, const std::vector<std::string>& rest,
                                    const std::map<std::string, std::string>& opts, bool run,
                                    std::string* reason) {
    auto fail = [&](const std::string& why) { return Fail(reason, why); };
    auto option = [&](const char* key, unsigned long long max, unsigned long long def,
                      unsigned long long* v) { return NumberOption(opts, key, max, def, v); };
    unsigned long long v = 0;
    if (cmd == "mp-store") {
        unsigned long long number;
        if (rest.size() < 2 || !option("number", 0xFFFF, 0x10000, &number))
            return fail("usage: mp-store FILE.hmp NAME... [number=N]");
        if (!run) return true;
        Bytes image;
        if (!ReadFileBytes(rest[0], &image)) return fail("cannot read " + rest[0]);
        std::string name = rest[1];
        for (size_t i = 2; i < rest.size(); ++i)
            name += " " + rest[i];
        bool ok = true;
        store_.Update([&](ProtocolStore& s) {
            // Without number= the protocol gets one more than the highest number stored: with 3
            // and 7 in the store it is 8, and in an empty store 1. A stored 0xFFFF wraps to 0 in
            // the cast and so does not raise next.
            uint16_t next = 1;
            for (const StoredProtocol& p : s.protocols)
                next = std::max<uint16_t>(next, uint16_t(p.number + 1));
            StoredProtocol p;
            ok = StoredProtocol::FromHmp(image, name, number > 0xFFFF ? next : uint16_t(number), &p);
            if (ok) s.protocols.push_back(p);
        });
        // ok is set inside the change and read here, which relies on Update having run it before
        // returning. An image that is refused leaves the list as it was, and answering is not
        // switched on.
        if (!ok) return fail(rest[0] + " is no protocol file");
        store_.AnswerOnItsOwn(true);
        return true;
    }
    if (cmd == "mp-capacity") {
        if (rest.size() != 1 || !ParseNumber(rest[0], 0xFFFF, &v)) return fail("usage: mp-capacity N");
        if (run) store_.Update([&](ProtocolStore& s) { s.capacity = uint16_t(v); });
        return true;
    }
    if (cmd == "mp-fault") {
        unsigned long long silent, layout, count, cut, namelen, load, del, ren, stream;
        // One above the largest value that any of these options accepts, so it can stand for "not
        // given"; given() turns it into the -1 that ProtocolFaults uses for no fault.
        constexpr unsigned long long kOff = 0x10000;
        if (!rest.empty() || !option("silent", 1, 0, &silent) || !option("layout", 0xFF, 2, &layout) ||
            !option("count", 0xFFFF, kOff, &count) || !option("cut", 0xFFFF, 0, &cut) ||
            !option("namelen", 0xFF, kOff, &namelen) || !option("refuse-load", 0xFF, kOff, &load) ||
            !option("refuse-delete", 0xFF, kOff, &del) || !option("refuse-rename", 0xFF, kOff, &ren) ||
            !option("stream", 0xFFFF, kOff, &stream))
            return fail(
                "usage: mp-fault [silent=0|1] [layout=N] [count=N] [cut=N] [namelen=N] [refuse-load=R] "
                "[refuse-delete=R] [refuse-rename=R] [stream=NUMBER]");
        auto given = [](unsigned long long x) { return x == kOff ? -1 : int(x); };
        if (run)
            store_.Update([&](ProtocolStore& s) {
                // The values are matched to the fields by position, and most are plain ints, so a
                // swapped pair would compile unnoticed. Keep the order of ProtocolFaults. The
                // whole set is replaced each time, so a bare "mp-fault" clears all faults.
                s.faults =
                    ProtocolFaults{silent != 0, uint8_t(layout), given(count), size_t(cut),  given(namelen),
                                   given(load), given(del),      given(ren),   given(stream)};
            });
        return true;
    }
    if (cmd == "mp-send") {
        if (rest.size() != 1 || !ParseNumber(rest[0], 0xFFFF, &v)) return fail("usage: mp-send NUMBER");
        if (!run) return true;
        // Sends the protocol unasked, as if started at the tester, and works whether or not the
        // store is answering. An empty list means that the number is not stored.
        const std::vector<SimRecord> records = store_.Download(uint16_t(v));
        if (records.empty()) return fail("no stored protocol " + rest[0]);
        remote_.SendRecords(records);
        return true;
    }
    if (cmd == "expect-mp") {
        unsigned long long command, count, timeout;
        if (rest.size() != 1 || !ParseNumber(rest[0], 0xFF, &command) ||
            !option("count", 1 << 20, 1, &count) || !option("timeout", 3600000, 3000, &timeout))
            return fail("usage: expect-mp CMD [count=N] [timeout=MS]");
        if (!run) return true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
        for (;;) {
            const std::vector<Bytes> requests = store_.Requests();
            const auto seen = std::count_if(requests.begin(), requests.end(),
                                            [&](const Bytes& r) { return r.size() > 5 && r[5] == command; });
            if (static_cast<unsigned long long>(seen) >= count) return true;
            if (std::chrono::steady_clock::now() >= until)
                return fail("expected protocol-list request not received");
            store_.WaitRequests(requests.size() + 1, 20);
        }
    }
    if (cmd == "upload") {
        unsigned long long nominal, kind, target, drop, clock;
        // nominal is the data size of each segment, so 0 is refused: such segments could not carry
        // the file.
        if (rest.size() != 1 || !option("nominal", 0xFF, 255, &nominal) || nominal == 0 ||
            !option("kind", 0xFF, 0, &kind) || !option("target", 0xFF, 1, &target) ||
            !option("drop", 0xFFFFFFFF, 0x100000000ull, &drop) || !option("clock", 0xFFFFFFFF, 1000, &clock))
            return fail("usage: upload FILE [nominal=N] [kind=N] [target=N] [drop=INDEX] [clock=N]");
        if (!run) return true;
        Bytes file;
        if (!ReadFileBytes(rest[0], &file)) return fail("cannot read " + rest[0]);
        // The default for drop lies above its limit and ends up as -1, which leaves no segment
        // out; so does any index too large for an int. The fields are filled by position, in the
        // order of UploadCut.
        const UploadCut cut{uint8_t(nominal), uint8_t(kind), uint8_t(target),
                            drop > 0x7FFFFFFF ? -1 : int(drop)};
        // All segments carry the same clock, 1000 unless the script gives one.
        for (const SimRecord& r : UploadSegments(file, cut))
            sim_.SendRecord(r.type, r.data, uint32_t(clock));
        return true;
    }
    return fail("unknown command " + cmd);
}

bool ScriptRunner::Run(const std::string& text, std::string* error) {
    // Nothing is sent unless every line passes. Errors that depend on files or on the PC can still
    // come later, and what earlier lines have sent by then stays sent.
    if (!Check(text, error)) return false;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Only lines that hold a command are traced, and before they run, so the last traced line
        // is the one that waits or failed. '\r' counts as blank for files with Windows line ends.
        if (trace && line.find_first_not_of(" \t\r") != std::string::npos &&
            line[line.find_first_not_of(" \t\r")] != '#')
            trace(line);
        std::string why;
        if (!Execute(line, true, &why)) {
            if (error) *error = "line " + std::to_string(n) + ": " + why;
            return false;
        }
    }
    return true;
}

bool ScriptRunner::RunFile(const std::string& path, std::string* error) {
    std::ifstream f(path);
    if (!f) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    // An empty file sets the fail bit of ss, but str() still gives an empty text, which runs as a
    // script without commands and succeeds.
    ss << f.rdbuf();
    return Run(ss.str(), error);
}

} // namespace testersim
