// RTF in and out for the rich edit control.
#include "ui/cc_richedit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string_view>

namespace qx::ui::rich {

namespace {

// Characters for bytes 0x80 to 0x9F, the only ones whose Unicode value can differ from the byte.
// The five slots that hold their own byte value (0x81, 0x8D, 0x8F, 0x90, 0x9D) let those bytes
// survive a trip through both conversions.
constexpr char16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// Every byte's character, for text read a byte at a time.
constexpr auto kFromCp1252 = [] {
    std::array<char16_t, 256> t{};
    // Byte 0x93 takes slot 0x13 of kHigh and gives U+201C; a byte outside that block, such as
    // 0xE9, is its own code point.
    for (int c = 0; c < 256; ++c)
        t[c] = (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : (char16_t)c;
    return t;
}();

// The bytes that end a run of plain text: group marks, control words and
// symbols, and line breaks (which RTF ignores).
constexpr auto kMarkup = [] {
    // Indexed by unsigned char, as a plain char above 0x7F may be negative.
    std::array<bool, 256> m{};
    for (unsigned char c : {'{', '}', '\\', '\r', '\n'})
        m[c] = true;
    return m;
}();

// A font table entry: the face and its family and pitch (\fnil ... \fprq).
struct FontEntry {
    std::u16string face;
    // Pitch in the low two bits, family in the high four; the reader and the writer mask them
    // apart.
    BYTE pitchFamily = 0;
    bool operator==(const FontEntry&) const = default;
};

// Order matters to the writer, which takes the first word whose family matches: FF_DONTCARE is
// written as fnil because that comes before ftech.
constexpr struct {
    const char* word;
    BYTE family;
} kFamilies[] = {{"fnil", FF_DONTCARE}, {"froman", FF_ROMAN},     {"fswiss", FF_SWISS}, {"fmodern", FF_MODERN},
                 {"fscript", FF_SCRIPT}, {"fdecor", FF_DECORATIVE}, {"ftech", FF_DONTCARE}};

// What a group scopes: '{' saves a copy and '}' brings it back, so a format change or a
// destination ends with its group. Nested groups start with the outer group's values, which is how
// a skipped group also skips the groups inside it.
struct State {
    CharFmt fmt;
    int uc = 1;
    enum Dest { Text, FontTable, ColorTable, Skip } dest = Text;
};

} // namespace

char16_t FromCp1252(unsigned char c) {
    return kFromCp1252[c];
}

// Characters equal to their byte return at once; the rest are searched for in kHigh. U+20AC gives
// 0x80, while U+0085 gives -1, since slot 0x85 holds U+2026.
int ToCp1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

// One pass over the bytes, with st as the current group's state. Characters reach the result
// through emit, or through the faster run copy for plain text; both add a format index for each
// character, so out.text and out.fmt stay the same length.
Formatted ReadRtf(const std::string& rtf, const CharFmt& base) {
    Formatted out;
    std::map<int, FontEntry> fonts;
    std::vector<COLORREF> colors; // -1 entries: auto
    // Parallel to colors: true where the entry named no component. Such an entry still takes a
    // place in colors, so that \cf numbers keep matching.
    std::vector<bool> colorAuto;
    int deff = 0;
    std::vector<State> stack;
    State st;
    st.fmt = base;
    // -1 until the table's first \f; a name that ends before that has no number and is dropped.
    int fontNo = -1;
    std::u16string fontName;
    BYTE fontPitch = 0;
    // -1 means the component was not given, which tells an empty entry from an explicit black.
    int r = -1, g = -1, b = -1;
    int skipChars = 0;
    // The index in out.fmts of st.fmt while it is known: looked up once after
    // a control word or a group's end changed st.fmt, not once per character.
    int fmtIdx = -1;
    // Only the face and pitch of base can show through here, and only when the font table has no
    // entry for deff. The height becomes 240 twips, which is 12 points.
    auto plain = [&]() {
        CharFmt f = base;
        f.effects = 0;
        f.autoColor = true;
        f.height = 240;
        auto it = fonts.find(deff);
        if (it != fonts.end()) f.face = it->second.face, f.pitchFamily = it->second.pitchFamily;
        return f;
    };
    // Called only when a character is about to be stored, so a format that is set and replaced
    // before any text never enters out.fmts.
    auto fmtIndex = [&]() -> uint16_t {
        // Runs of one format are the rule: the last character's comes first.
        if (fmtIdx < 0) fmtIdx = IndexOfFormat(out.fmts, st.fmt, out.fmt.empty() ? 0 : out.fmt.back());
        return (uint16_t)fmtIdx;
    };
    auto emit = [&](char16_t c) {
        if (skipChars > 0) {
            --skipChars;
            return;
        }
        if (st.dest == State::FontTable) {
            if (c == u';') {
                // Clearing the name afterwards also keeps the closing brace from storing the entry
                // a second time.
                if (fontNo >= 0) fonts[fontNo] = FontEntry{fontName, fontPitch};
                fontName.clear();
            } else {
                fontName += c;
            }
            return;
        }
        if (st.dest == State::ColorTable) {
            if (c == u';') {
                // A ';' with no components before it makes an automatic entry, as the usual
                // leading ';' does for index 0. After \red255 alone the missing parts count as 0,
                // giving pure red.
                colorAuto.push_back(r < 0 && g < 0 && b < 0);
                colors.push_back(RGB(std::max(r, 0), std::max(g, 0), std::max(b, 0)));
                r = g = b = -1;
            }
            return;
        }
        if (st.dest != State::Text) return;
        const uint16_t idx = fmtIndex();
        out.text += c;
        out.fmt.push_back(idx);
    };
    size_t i = 0, n = rtf.size();
    // True only directly after '{'. Destination words such as \fonttbl are obeyed only there; line
    // breaks in between do not clear it.
    bool firstInGroup = false;
    while (i < n) {
        char c = rtf[i];
        if (c == '{') {
            stack.push_back(st);
            firstInGroup = true;
            ++i;
            continue;
        }
        if (c == '}') {
            // Must come before the state is popped, as it depends on the destination of the group
            // being closed.
            if (st.dest == State::FontTable && fontNo >= 0 && !fontName.empty()) {
                // An entry closed without its ';'.
                while (!fontName.empty() && fontName.back() == u' ')
                    fontName.pop_back();
                fonts[fontNo] = FontEntry{fontName, fontPitch};
                fontName.clear();
            }
            if (!stack.empty()) {
                st = stack.back();
                stack.pop_back();
                // The restored format may differ from the one the index was looked up for.
                fmtIdx = -1;
            }
            firstInGroup = false;
            ++i;
            // A '}' with no open group also stops the reading here, while input without any braces
            // is read to its end.
            if (stack.empty()) break; // the document's group is closed: the rest is not read
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            firstInGroup = false;
            if (st.dest != State::Text || skipChars > 0) {
                emit(FromCp1252((unsigned char)c));
                ++i;
                continue;
            }
            // Text: the run of plain characters up to the next markup at once.
            size_t e = i + 1;
            // The byte at i is already known to be plain, so the run has at least one character
            // and the loop always advances.
            while (e < n && !kMarkup[(unsigned char)rtf[e]])
                ++e;
            // Fetched before the arrays grow, because the lookup tries the last stored character's
            // format first.
            const uint16_t idx = fmtIndex();
            const size_t at = out.text.size();
            out.text.resize(at + (e - i));
            for (size_t k = i; k < e; ++k)
                out.text[at + (k - i)] = FromCp1252((unsigned char)rtf[k]);
            out.fmt.resize(at + (e - i), idx);
            i = e;
            continue;
        }
        // A control symbol or word.
        ++i;
        if (i >= n) break;
        char s = rtf[i];
        if (!isalpha((unsigned char)s)) {
            ++i;
            switch (s) {
            case '\\':
            case '{':
            case '}':
                emit((char16_t)s);
                break;
            case '~':
                emit(0xA0);
                break;
            case '_':
                emit(0x2011);
                break;
            case '*':
                // Marks a destination that readers may ignore; this one skips the group whatever
                // word follows.
                st.dest = State::Skip;
                break;
            case '\'': {
                // Exactly two bytes are taken, so "\'e9" gives U+00E9. If they are not hexadecimal
                // they are consumed without output.
                if (i + 2 <= n) {
                    unsigned v = 0;
                    if (sscanf(rtf.substr(i, 2).c_str(), "%2x", &v) == 1) emit(FromCp1252((unsigned char)v));
                    i += 2;
                }
                break;
            }
            case '\r':
            case '\n':
                // A backslash before a line break means \par. With CR LF the CR is handled here
                // and the main loop ignores the LF, so only one mark results.
                emit(u'\r');
                break;
            default:
                break;
            }
            firstInGroup = false;
            continue;
        }
        size_t w0 = i;
        while (i < n && isalpha((unsigned char)rtf[i]))
            ++i;
        // A view into rtf, which does not change during the read, so no string is made for each
        // word.
        const std::string_view word(rtf.data() + w0, i - w0);
        bool hasArg = false;
        long arg = 0;
        size_t a0 = i;
        // A '-' without digits still counts as an argument, with the value 0.
        if (i < n && (rtf[i] == '-' || isdigit((unsigned char)rtf[i]))) {
            ++i;
            while (i < n && isdigit((unsigned char)rtf[i]))
                ++i;
            arg = strtol(rtf.substr(a0, i - a0).c_str(), nullptr, 10);
            hasArg = true;
        }
        // Only one space is dropped: "\b  x" yields a space and then x.
        if (i < n && rtf[i] == ' ') ++i; // the delimiter belongs to the word
        bool wasFirst = firstInGroup;
        firstInGroup = false;
        if (wasFirst && (word == "fonttbl")) {
            st.dest = State::FontTable;
            continue;
        }
        if (wasFirst && (word == "colortbl")) {
            st.dest = State::ColorTable;
            continue;
        }
        if (wasFirst && (word == "stylesheet" || word == "info" || word == "pict" || word == "header" ||
                         word == "footer" || word == "object" || word == "filetbl" || word == "listtable" ||
                         word == "generator")) {
            st.dest = State::Skip;
            continue;
        }
        if (st.dest == State::FontTable) {
            if (word == "f" && hasArg) {
                // A new entry starts clean, so it cannot inherit the previous one's name, family
                // or pitch.
                fontNo = (int)arg;
                fontName.clear();
                fontPitch = 0;
            } else if (word == "fprq" && hasArg) {
                // Replaces the pitch and keeps the family, as the family words do the reverse; the
                // two may come in either order. \fswiss (0x20) with \fprq2 gives 0x22.
                fontPitch = (BYTE)((fontPitch & 0xF0) | (arg >= 0 && arg <= 2 ? arg : 0));
            } else {
                for (const auto& fam : kFamilies)
                    if (word == fam.word) fontPitch = (BYTE)((fontPitch & 3) | fam.family);
            }
            continue;
        }
        if (st.dest == State::ColorTable) {
            // Clamped because RGB keeps only one byte per component.
            if (word == "red")
                r = (int)std::clamp(arg, 0L, 255L);
            else if (word == "green")
                g = (int)std::clamp(arg, 0L, 255L);
            else if (word == "blue")
                b = (int)std::clamp(arg, 0L, 255L);
            continue;
        }
        if (st.dest == State::Skip) continue;
        // The format to change: its index is looked up again at the next
        // character. Words that set what is already set (a stream may name
        // the colour again every few characters) change nothing.
        auto change = [&]() -> CharFmt& {
            fmtIdx = -1;
            return st.fmt;
        };
        auto setEffects = [&](DWORD effects) {
            if (effects != st.fmt.effects) change().effects = effects;
        };
        // \b and \b1 switch the effect on, \b0 switches it off.
        auto effect = [&](DWORD e) {
            setEffects((hasArg && arg == 0) ? st.fmt.effects & ~e : st.fmt.effects | e);
        };
        if (word == "par" || word == "line")
            emit(u'\r');
        else if (word == "tab")
            emit(u'\t');
        else if (word == "deff" && hasArg)
            deff = (int)arg;
        else if (word == "plain")
            change() = plain();
        else if (word == "f" && hasArg) {
            // A number the font table lacks leaves the current face as it is.
            auto it = fonts.find((int)arg);
            if (it != fonts.end()) {
                CharFmt& f = change();
                f.face = it->second.face;
                f.pitchFamily = it->second.pitchFamily;
            }
        } else if (word == "fs" && hasArg) {
            // \fs counts half points and the height is in twips, so \fs24 gives 240. Zero,
            // negative and larger values are ignored.
            if (arg > 0 && arg < 3278 && (int)arg * 10 != st.fmt.height) change().height = (int)arg * 10;
        } else if (word == "cf" && hasArg) {
            // An automatic colour keeps the last one set, as it was.
            const bool autoColor = !(arg >= 0 && arg < (long)colors.size() && !colorAuto[(size_t)arg]);
            const COLORREF color = autoColor ? st.fmt.color : colors[(size_t)arg];
            if (autoColor != st.fmt.autoColor || color != st.fmt.color) {
                CharFmt& f = change();
                f.autoColor = autoColor;
                f.color = color;
            }
        } else if (word == "b") {
            effect(CFE_BOLD);
        } else if (word == "i") {
            effect(CFE_ITALIC);
        } else if (word == "ul") {
            effect(CFE_UNDERLINE);
        } else if (word == "ulnone") {
            setEffects(st.fmt.effects & ~CFE_UNDERLINE);
        } else if (word == "strike") {
            effect(CFE_STRIKEOUT);
        } else if (word == "uc" && hasArg) {
            st.uc = (int)std::clamp(arg, 0L, 10L);
        } else if (word == "u" && hasArg) {
            // The argument is a signed 16-bit number: -10179 stands for 55357, the surrogate
            // 0xD83D. Characters beyond the BMP arrive as two such words.
            emit((char16_t)(arg < 0 ? arg + 65536 : arg));
            // Set after emit, which would otherwise drop the character itself.
            skipChars = st.uc;
        } else if (word == "emdash")
            emit(0x2014);
        else if (word == "endash")
            emit(0x2013);
        else if (word == "bullet")
            emit(0x2022);
        else if (word == "lquote")
            emit(0x2018);
        else if (word == "rquote")
            emit(0x2019);
        else if (word == "ldblquote")
            emit(0x201C);
        else if (word == "rdblquote")
            emit(0x201D);
        // Everything else (\rtf, \ansi, \pard, \deftab, \deflang, ...) changes nothing we keep.
    }
    return out;
}

// Two passes over the range: the first numbers the fonts and colours for the tables at the head,
// the second writes the text using those numbers.
std::string WriteRtf(const Doc& doc, int from, int to) {
    std::vector<FontEntry> faces;
    std::vector<COLORREF> colors;
    auto faceNo = [&](const CharFmt& f) {
        const FontEntry e{f.face, f.pitchFamily};
        for (size_t i = 0; i < faces.size(); ++i)
            if (faces[i] == e) return (int)i;
        faces.push_back(e);
        return (int)faces.size() - 1;
    };
    // Numbers start at 1, since entry 0 of the written table is the empty, automatic one.
    auto colorNo = [&](COLORREF c) {
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == c) return (int)i + 1;
        colors.push_back(c);
        return (int)colors.size();
    };
    // The default format's face goes first, so it is font 0, the one \deff0 names.
    faceNo(doc.def);
    // Must meet each format in the range before the tables are written. The calls in the text loop
    // then only find existing entries; a number added there would be missing from the tables.
    for (int i = from; i < to; ++i) {
        faceNo(doc.At((size_t)i));
        if (!doc.At((size_t)i).autoColor) colorNo(doc.At((size_t)i).color);
    }
    // Face names are written as code page bytes, with '?' for a character the code page lacks.
    auto narrow = [](const std::u16string& s) {
        std::string o;
        for (char16_t c : s)
            o += (char)(ToCp1252(c) >= 0 ? ToCp1252(c) : '?');
        return o;
    };
    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (size_t i = 0; i < faces.size(); ++i) {
        const char* family = "fnil";
        for (const auto& fam : kFamilies)
            if (fam.family == (faces[i].pitchFamily & 0xF0)) {
                family = fam.word;
                break;
            }
        out += "{\\f" + std::to_string(i) + "\\" + family;
        // A pitch of 0 is left out; the reader starts each entry at 0.
        if (faces[i].pitchFamily & 3) out += "\\fprq" + std::to_string(faces[i].pitchFamily & 3);
        out += " " + narrow(faces[i].face) + ";}";
    }
    // The lone ';' is entry 0, which \cf0 uses for the automatic colour.
    out += "}\r\n{\\colortbl ;";
    for (COLORREF c : colors)
        out += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
               std::to_string(GetBValue(c)) + ";";
    out += "}\r\n";
    // No index is negative, so the first character always writes its format.
    int last = -1;
    for (int i = from; i < to; ++i) {
        if (doc.fmt[(size_t)i] != last) {
            last = doc.fmt[(size_t)i];
            const CharFmt& f = doc.fmts[(size_t)last];
            // \plain clears the effects of the run before, so only those that are on need writing.
            // Face, size and colour follow it because it resets them too. A height of 200 becomes
            // \fs20.
            out += "\\plain\\f" + std::to_string(faceNo(f)) + "\\fs" + std::to_string(f.height / 10);
            out += "\\cf" + std::to_string(f.autoColor ? 0 : colorNo(f.color));
            if (f.effects & CFE_BOLD) out += "\\b";
            if (f.effects & CFE_ITALIC) out += "\\i";
            if (f.effects & CFE_UNDERLINE) out += "\\ul";
            if (f.effects & CFE_STRIKEOUT) out += "\\strike";
            // Ends the last control word, so that text beginning with a letter or digit is not
            // read as part of it; the reader drops this space.
            out += " ";
        }
        char16_t c = doc.text[(size_t)i];
        if (c == u'\r')
            out += "\\par\r\n";
        else if (c == u'\t')
            out += "\\tab ";
        else if (c == u'\\' || c == u'{' || c == u'}')
            out += std::string("\\") + (char)c;
        else if (c >= 0x20 && c < 0x80)
            out += (char)c;
        else if (ToCp1252(c) >= 0) {
            char buf[16];
            // Padded to two digits because the reader takes exactly two. Control characters other
            // than CR and tab also come this way, so 0x01 becomes \'01.
            snprintf(buf, sizeof buf, "\\'%02x", ToCp1252(c));
            out += buf;
        } else {
            // Written as signed 16 bits, which the reader undoes: 0xD83D becomes -10179. The '?'
            // is the single fallback character that the reader's starting count of 1 drops.
            out += "\\u" + std::to_string((int16_t)c) + "?";
        }
    }
    out += "}";
    return out;
}

} // namespace qx::ui::rich
