// The text form of a registry hive.
//
//   QXREG 1
//   generation 12                         counts the writes of the file
//   next-id 9                             the next key identity to hand out
//   ; a complete file ends with the line "; end of hive"
//   ; HKEY_CURRENT_USER: ...              comment lines start with ';'
//
//   []  1                                 the root key, identity 1
//   @=sz:"default value"                  the unnamed value
//   [Software\Tarvo GmbH Vornel]  3       a key's path and identity
//   "DecHori"=dword:00000000
//   "Name"=sz:"C:\\Data\\x"               REG_SZ / REG_EXPAND_SZ ("expand:")
//   "List"=multi:"a","b"                  REG_MULTI_SZ
//   "Time"=qword:000000000001ec30         REG_QWORD
//   "Rect"=hex:01,00,00,00                REG_BINARY
//   "Odd"=hex(1):41,00                    any type with its bytes as stored
//   ; end of hive                         the end mark the header promised
//
// A file with the promise and without the end mark was cut short; so was
// one without the promise (an older writer's) that names no key.
// Text is UTF-8. In quoted names and strings \\ \" \n \r \t are escaped, and
// other control characters and unpaired surrogates are written \uXXXX. In a
// key path '%', '\', ']' and control characters are written %XX, unpaired
// surrogates %uXXXX. A typed form (dword, sz, multi, ...) is written only
// when it gives back exactly the stored bytes; anything else is hex(type).
#include "win/registry_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace qx::reg {

namespace {

constexpr DWORD kNone = 0, kSz = 1, kExpandSz = 2, kBinary = 3, kDword = 4, kMultiSz = 7, kQword = 11;

const char kMagic[] = "QXREG 1";
// A file written with this promise in its header is complete only when it
// holds the end mark, so a file cut short at a line's end is told from a
// whole one. Both are comments, which every reader of version 1 skips.
const char kEndPromise[] = "; a complete file ends with the line \"; end of hive\"";
const char kEndMark[] = "; end of hive";

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xF0 | (cp >> 18));
        out += (char)(0x80 | ((cp >> 12) & 0x3F));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

void AppendHex(std::string& out, unsigned v, int digits) {
    static const char kDigits[] = "0123456789abcdef";
    for (int i = digits - 1; i >= 0; --i)
        out += kDigits[(v >> (4 * i)) & 0xF];
}

// Walks UTF-16 text code point by code point; `plain` gets each code point
// that needs no escape, `escape` each unit that does (controls, unpaired
// surrogates) and the characters the caller names.
template <class NeedsEscape, class Escape>
void EncodeText(std::string& out, std::u16string_view s, NeedsEscape needs, Escape escape) {
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
            char32_t cp = 0x10000 + (((char32_t)c - 0xD800) << 10) + ((char32_t)s[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else if (c < 0x20 || c == 0x7F || IsHighSurrogate(c) || IsLowSurrogate(c) || needs(c)) {
            escape(out, c);
        } else {
            AppendUtf8(out, c);
        }
    }
}

void AppendQuoted(std::string& out, std::u16string_view s) {
    out += '"';
    EncodeText(
        out, s, [](char16_t c) { return c == '\\' || c == '"'; },
        [](std::string& o, char16_t c) {
            switch (c) {
            case '\\':
                o += "\\\\";
                break;
            case '"':
                o += "\\\"";
                break;
            case '\n':
                o += "\\n";
                break;
            case '\r':
                o += "\\r";
                break;
            case '\t':
                o += "\\t";
                break;
            default:
                o += "\\u";
                AppendHex(o, c, 4);
            }
        });
    out += '"';
}

void AppendPathComponent(std::string& out, std::u16string_view s) {
    EncodeText(
        out, s, [](char16_t c) { return c == '%' || c == '\\' || c == ']'; },
        [](std::string& o, char16_t c) {
            if (c < 0x100) {
                o += '%';
                AppendHex(o, c, 2);
            } else {
                o += "%u";
                AppendHex(o, c, 4);
            }
        });
}

std::u16string UnitsOf(const std::vector<BYTE>& d, size_t count) {
    std::u16string s(count, u'\0');
    for (size_t i = 0; i < count; ++i)
        s[i] = (char16_t)(d[2 * i] | (d[2 * i + 1] << 8));
    return s;
}

void AppendUnits(std::vector<BYTE>& d, std::u16string_view s) {
    for (char16_t c : s) {
        d.push_back((BYTE)(c & 0xFF));
        d.push_back((BYTE)(c >> 8));
    }
}

void AppendBytes(std::string& out, const std::vector<BYTE>& d) {
    for (size_t i = 0; i < d.size(); ++i) {
        if (i) out += ',';
        AppendHex(out, d[i], 2);
    }
}

void AppendData(std::string& out, DWORD type, const std::vector<BYTE>& d) {
    if (type == kDword && d.size() == 4) {
        uint32_t v = d[0] | (d[1] << 8) | (d[2] << 16) | ((uint32_t)d[3] << 24);
        out += "dword:";
        AppendHex(out, v, 8);
        return;
    }
    if (type == kQword && d.size() == 8) {
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | d[i];
        out += "qword:";
        AppendHex(out, (unsigned)(v >> 32), 8);
        AppendHex(out, (unsigned)v, 8);
        return;
    }
    bool unitsEndInNul = d.size() >= 2 && d.size() % 2 == 0 && d[d.size() - 1] == 0 && d[d.size() - 2] == 0;
    if ((type == kSz || type == kExpandSz) && unitsEndInNul) {
        out += type == kSz ? "sz:" : "expand:";
        AppendQuoted(out, UnitsOf(d, d.size() / 2 - 1));
        return;
    }
    if (type == kMultiSz && unitsEndInNul) {
        // Without the final NUL the text is empty (no strings) or ends in
        // the NUL of its last string.
        std::u16string body = UnitsOf(d, d.size() / 2 - 1);
        if (body.empty() || body.back() == 0) {
            out += "multi:";
            if (!body.empty()) {
                body.pop_back();
                size_t start = 0;
                for (;;) {
                    size_t end = body.find(u'\0', start);
                    AppendQuoted(out, std::u16string_view(body).substr(start, end - start));
                    if (end == std::u16string::npos) break;
                    out += ',';
                    start = end + 1;
                }
            }
            return;
        }
    }
    if (type == kBinary) {
        out += "hex:";
    } else {
        out += "hex(";
        char buf[16];
        snprintf(buf, sizeof buf, "%x", (unsigned)type);
        out += buf;
        out += "):";
    }
    AppendBytes(out, d);
}

void AppendKey(std::string& out, const Key& key, std::string& path) {
    out += '[';
    out += path;
    out += "] ";
    out += std::to_string(key.id);
    out += '\n';
    for (const Value& v : key.values) {
        if (v.name.empty())
            out += '@';
        else
            AppendQuoted(out, v.name);
        out += '=';
        AppendData(out, v.type, v.data);
        out += '\n';
    }
    for (const auto& [folded, sub] : key.subkeys) {
        size_t mark = path.size();
        if (!path.empty()) path += '\\';
        AppendPathComponent(path, sub->name);
        AppendKey(out, *sub, path);
        path.resize(mark);
    }
}

// ---- reading -----------------------------------------------------------------

class LineReader {
public:
    explicit LineReader(std::string_view line) : s_(line) {}
    bool AtEnd() const { return p_ >= s_.size(); }
    char Peek() const { return AtEnd() ? '\0' : s_[p_]; }
    bool Take(char c) {
        if (Peek() != c || AtEnd()) return false;
        ++p_;
        return true;
    }
    bool TakeWord(std::string_view w) {
        if (s_.substr(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }
    void SkipSpaces() {
        while (!AtEnd() && (s_[p_] == ' ' || s_[p_] == '\t'))
            ++p_;
    }
    // Hex number of 1..maxDigits digits.
    bool Hex(uint64_t& v, int maxDigits) {
        int n = 0;
        v = 0;
        while (!AtEnd() && n < maxDigits + 1) {
            int d = HexDigit(s_[p_]);
            if (d < 0) break;
            v = (v << 4) | (unsigned)d;
            ++p_;
            ++n;
        }
        return n >= 1 && n <= maxDigits;
    }
    // Exactly n hex digits.
    bool HexFixed(uint64_t& v, int n) {
        if (p_ + n > s_.size()) return false;
        v = 0;
        for (int i = 0; i < n; ++i) {
            int d = HexDigit(s_[p_ + i]);
            if (d < 0) return false;
            v = (v << 4) | (unsigned)d;
        }
        p_ += n;
        return true;
    }
    bool Decimal(uint64_t& v) {
        size_t start = p_;
        v = 0;
        while (!AtEnd() && s_[p_] >= '0' && s_[p_] <= '9' && p_ - start < 19)
            v = v * 10 + (s_[p_++] - '0');
        return p_ > start && (AtEnd() || s_[p_] < '0' || s_[p_] > '9');
    }
    // One UTF-8 code point appended to `out` as UTF-16.
    bool Utf8(std::u16string& out) {
        unsigned char b = (unsigned char)s_[p_];
        char32_t cp;
        int extra;
        if (b < 0x80) {
            cp = b, extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F, extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F, extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07, extra = 3;
        } else {
            return false;
        }
        if (p_ + extra >= s_.size()) return false;
        for (int i = 1; i <= extra; ++i) {
            unsigned char c = (unsigned char)s_[p_ + i];
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p_ += 1 + extra;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += (char16_t)(0xD800 + (cp >> 10));
            out += (char16_t)(0xDC00 + (cp & 0x3FF));
        } else {
            out += (char16_t)cp;
        }
        return true;
    }
    bool Quoted(std::u16string& out) {
        if (!Take('"')) return false;
        while (!AtEnd()) {
            char c = s_[p_];
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                ++p_;
                char e = Peek();
                ++p_;
                switch (e) {
                case '\\':
                    out += u'\\';
                    break;
                case '"':
                    out += u'"';
                    break;
                case 'n':
                    out += u'\n';
                    break;
                case 'r':
                    out += u'\r';
                    break;
                case 't':
                    out += u'\t';
                    break;
                case 'u': {
                    uint64_t v;
                    if (!HexFixed(v, 4)) return false;
                    out += (char16_t)v;
                    break;
                }
                default:
                    return false;
                }
                continue;
            }
            if ((unsigned char)c < 0x20) return false;
            if (!Utf8(out)) return false;
        }
        return false;
    }
    // A key path up to the closing ']'.
    bool Path(std::vector<std::u16string>& parts) {
        std::u16string cur;
        bool any = false;
        while (!AtEnd()) {
            char c = s_[p_];
            if (c == ']') {
                ++p_;
                if (any || !cur.empty()) {
                    if (cur.empty()) return false;
                    parts.push_back(std::move(cur));
                }
                return true;
            }
            if (c == '\\') {
                if (cur.empty()) return false;
                parts.push_back(std::move(cur));
                cur.clear();
                any = true;
                ++p_;
                continue;
            }
            if (c == '%') {
                ++p_;
                uint64_t v = 0;
                if (!(Take('u') ? HexFixed(v, 4) : HexFixed(v, 2))) return false;
                cur += (char16_t)v;
                continue;
            }
            if ((unsigned char)c < 0x20) return false;
            if (!Utf8(cur)) return false;
        }
        return false;
    }

private:
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    std::string_view s_;
    size_t p_ = 0;
};

bool ParseBytes(LineReader& r, std::vector<BYTE>& out) {
    if (r.AtEnd()) return true;
    for (;;) {
        uint64_t v;
        r.SkipSpaces();
        if (!r.Hex(v, 2)) return false;
        out.push_back((BYTE)v);
        r.SkipSpaces();
        if (r.AtEnd()) return true;
        if (!r.Take(',')) return false;
    }
}

bool ParseData(LineReader& r, DWORD& type, std::vector<BYTE>& data) {
    uint64_t v;
    if (r.TakeWord("dword:")) {
        if (!r.Hex(v, 8)) return false;
        type = kDword;
        for (int i = 0; i < 4; ++i)
            data.push_back((BYTE)(v >> (8 * i)));
    } else if (r.TakeWord("qword:")) {
        if (!r.Hex(v, 16)) return false;
        type = kQword;
        for (int i = 0; i < 8; ++i)
            data.push_back((BYTE)(v >> (8 * i)));
    } else if (bool sz = r.TakeWord("sz:"); sz || r.TakeWord("expand:")) {
        type = sz ? kSz : kExpandSz;
        std::u16string s;
        if (!r.Quoted(s)) return false;
        s += u'\0';
        AppendUnits(data, s);
    } else if (r.TakeWord("multi:")) {
        type = kMultiSz;
        std::u16string all;
        r.SkipSpaces();
        while (!r.AtEnd()) {
            std::u16string s;
            if (!r.Quoted(s)) return false;
            all += s;
            all += u'\0';
            r.SkipSpaces();
            if (r.AtEnd()) break;
            if (!r.Take(',')) return false;
            r.SkipSpaces();
            if (r.AtEnd()) return false;
        }
        all += u'\0';
        AppendUnits(data, all);
    } else if (r.TakeWord("hex:")) {
        type = kBinary;
        if (!ParseBytes(r, data)) return false;
    } else if (r.TakeWord("hex(")) {
        if (!r.Hex(v, 8) || !r.Take(')') || !r.Take(':')) return false;
        type = (DWORD)v;
        if (!ParseBytes(r, data)) return false;
    } else {
        return false;
    }
    r.SkipSpaces();
    return r.AtEnd();
}

bool Fail(std::string* error, size_t lineNo, const char* what) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
}

void AssignIds(Key& key, HiveData& hive, std::unordered_set<uint64_t>& seen) {
    for (auto& [folded, sub] : key.subkeys) {
        if (sub->id == 0 || sub->id == 1 || !seen.insert(sub->id).second) sub->id = hive.NewId();
        AssignIds(*sub, hive, seen);
    }
}

uint64_t MaxId(const Key& key) {
    uint64_t m = key.id;
    for (const auto& [folded, sub] : key.subkeys)
        m = std::max(m, MaxId(*sub));
    return m;
}

} // namespace

std::string FormatHive(const HiveData& hive, std::string_view title) {
    std::string out;
    out += kMagic;
    out += "\ngeneration " + std::to_string(hive.generation) + "\n";
    out += "next-id " + std::to_string(hive.nextId) + "\n";
    out += kEndPromise;
    out += "\n";
    out += "; ";
    out += title;
    out += ": registry hive of the suite, written by its programs. Edit only while none of them runs.\n\n";
    std::string path;
    AppendKey(out, hive.root, path);
    out += "\n";
    out += kEndMark;
    out += "\n";
    return out;
}

uint64_t PeekGeneration(std::string_view head) {
    size_t pos = head.find("\ngeneration ");
    if (pos == std::string_view::npos) return 0;
    size_t end = head.find('\n', pos + 1);
    if (end == std::string_view::npos) return 0; // cut off: not comparable
    LineReader r(head.substr(pos + 12, end - pos - 12));
    uint64_t v;
    return r.Decimal(v) ? v : 0;
}

namespace {

// The parser of both readings: strict, where the first bad line fails the
// whole text, and salvaging, where a bad line is skipped (the values after
// a key line that does not read with it) and a text cut short keeps what
// it holds.
bool ParseHiveLines(std::string_view text, HiveData& out, std::string* error, bool salvage) {
    out = HiveData();
    size_t pos = 0, lineNo = 0;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        ++lineNo;
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || line != kMagic) {
        if (!salvage) return Fail(error, 1, "not a registry hive of version 1");
        pos = lineNo = 0; // the first line may be a key or a value that still reads
    }

    Key* current = nullptr;
    bool inHeader = true;
    bool promised = false, ended = false;
    std::unordered_set<Key*> declared;
    // A bad line: the strict reading ends, the salvage skips the line and,
    // for a key line, the values under it.
    auto bad = [&](const char* what, bool keyLine) {
        if (keyLine) current = nullptr;
        return salvage || Fail(error, lineNo, what);
    };
    while (nextLine(line)) {
        if (inHeader && line == kEndPromise) promised = true;
        if (line == kEndMark) ended = true;
        LineReader r(line);
        r.SkipSpaces();
        if (r.AtEnd() || r.Peek() == ';') continue;
        if (r.Take('[')) {
            inHeader = false;
            std::vector<std::u16string> parts;
            if (!r.Path(parts)) {
                if (!bad("bad key path", true)) return false;
                continue;
            }
            r.SkipSpaces();
            uint64_t id = 0;
            if (!r.AtEnd() && !r.Decimal(id)) {
                if (!bad("bad key identity", true)) return false;
                continue;
            }
            r.SkipSpaces();
            if (!r.AtEnd()) {
                if (!bad("text after key", true)) return false;
                continue;
            }
            if (std::any_of(parts.begin(), parts.end(), [](const auto& p) { return p.size() > 255; })) {
                if (!bad("key name too long", true)) return false;
                continue;
            }
            Key* k = &out.root;
            for (const auto& part : parts) {
                Key* sub = k->FindSubkey(part);
                k = sub ? sub : k->AddSubkey(part, 0);
            }
            if (!declared.insert(k).second && !salvage) return Fail(error, lineNo, "key listed twice");
            if (k != &out.root) k->id = id;
            current = k;
            continue;
        }
        if (inHeader) {
            uint64_t v;
            const char* wrong = nullptr;
            if (r.TakeWord("generation ")) {
                if (r.Decimal(v))
                    out.generation = v;
                else
                    wrong = "bad generation";
            } else if (r.TakeWord("next-id ")) {
                if (r.Decimal(v))
                    out.nextId = v;
                else
                    wrong = "bad next-id";
            } else {
                wrong = "unknown header line";
            }
            r.SkipSpaces();
            if (!wrong && !r.AtEnd()) wrong = "text after header field";
            if (wrong && !bad(wrong, false)) return false;
            continue;
        }
        std::u16string name;
        if (!r.Take('@') && !r.Quoted(name)) {
            if (!bad("bad value name", false)) return false;
            continue;
        }
        r.SkipSpaces();
        if (!r.Take('=')) {
            if (!bad("'=' expected", false)) return false;
            continue;
        }
        r.SkipSpaces();
        DWORD type = kNone;
        std::vector<BYTE> data;
        if (!ParseData(r, type, data)) {
            if (!bad("bad value data", false)) return false;
            continue;
        }
        if (current) current->SetValue(name, type, std::move(data));
    }
    // A file cut short at a line's end still parses: the end mark that its
    // writer promised tells it from a whole one, and a file written without
    // the promise holds the root key at least.
    if (!salvage && promised && !ended) return Fail(error, lineNo, "cut short: the end mark is missing");
    if (!salvage && !promised && declared.empty()) return Fail(error, lineNo, "cut short: no key");
    // Hand-edited files may lack identities or repeat them: give such keys
    // fresh ones past every identity in the file.
    out.nextId = std::max(out.nextId, MaxId(out.root) + 1);
    std::unordered_set<uint64_t> seen;
    AssignIds(out.root, out, seen);
    return true;
}

} // namespace

bool ParseHive(std::string_view text, HiveData& out, std::string* error) {
    return ParseHiveLines(text, out, error, false);
}

void SalvageHive(std::string_view text, HiveData& out) {
    ParseHiveLines(text, out, nullptr, true);
}

} // namespace qx::reg
