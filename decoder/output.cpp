// The decode output engine: output entries {u16 code, NUL-terminated ANSI
// text} written one after the other into the caller's buffer, filtered by
// category against the caller's mask. When 512 bytes or fewer remain the
// overflow flag is raised and nothing more is written; the caller grows the
// buffer and calls again.
#include "context.h"
#include "strings_core.h"
#include "strings_l3.h"

#include "win/tstring.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace qxdec {
namespace {

// Builds the decoded text as a run of coded entries in the caller's buffer. The emit functions
// prepare a text, from the context's buffer, a string resource or raw octets, and pass it to
// WriteEntry, the one place that stores entries and moves the size. Once the overflow flag is set,
// later writes do nothing and return DECODE_FULL, so callers may ignore the result of one write
// and check the last. Line ends are entries too and reuse the code of the entry before them. The
// rest are helpers for sentinel tags, code lists, columns and moving through the frame.
constexpr DWORD kReserve = 512;
constexpr int kMaxIndent = 255;

// Sets the flag for this run and, when a parameter block is present, for the caller as well.
void RaiseOverflow(DecodeContext& c) {
    c.overflow = true;
    if (c.param) c.param->overflow = 1;
}

// Most number texts are integer conversions (%u, %d, %i, %X, %x with the
// flags '-' and '0' and a width, no size prefix) between plain characters;
// they are formatted here directly, as the layer's engine formats them (the
// value taken as 32 bits). Returns the length, or -1 for a format that needs
// the engine (another conversion, fewer values than conversions, or a text
// that does not fit).
int FormatIntegers(char* out, size_t size, const char* format, const DWORD* values, size_t count) {
    size_t n = 0;
    size_t next = 0;
    for (const char* f = format; *f; ++f) {
        if (*f != '%') {
            if (n + 1 >= size) return -1;
            out[n++] = *f;
            continue;
        }
        ++f;
        if (*f == '%') {
            if (n + 1 >= size) return -1;
            out[n++] = '%';
            continue;
        }
        if (next >= count) return -1;
        bool left = false, zero = false;
        // Flags may come in any order and may repeat. When both are given, '-' wins and the zeros
        // are not written.
        for (; *f == '-' || *f == '0'; ++f)
            (*f == '-' ? left : zero) = true;
        unsigned width = 0;
        for (; *f >= '0' && *f <= '9'; ++f)
            width = width * 10 + (*f - '0');
        // Wider fields go to the engine.
        if (width > 64) return -1;
        char digits[16];
        int d = 0;
        const char* hex = nullptr;
        bool negative = false;
        const DWORD value = values[next++];
        DWORD v = value;
        switch (*f) {
        case 'u':
            break;
        case 'd':
        case 'i':
            if (static_cast<int32_t>(value) < 0) {
                negative = true;
                // Unsigned negation also holds for the smallest value: 0x80000000 stays
                // 0x80000000, which prints as 2147483648 behind the sign.
                v = 0u - value;
            }
            break;
        case 'X':
            hex = "0123456789ABCDEF";
            break;
        case 'x':
            hex = "0123456789abcdef";
            break;
        default:
            // Also reached when the format ends right after '%', so the loop does not step past
            // the terminator.
            return -1;
        }
        if (hex) {
            // The digits are produced last first and written out in reverse below. The loop runs
            // at least once so that zero gives \"0\".
            do {
                digits[d++] = hex[v & 0xF];
                v >>= 4;
            } while (v);
        } else {
            do {
                digits[d++] = static_cast<char>('0' + v % 10);
                v /= 10;
            } while (v);
        }
        const unsigned length = d + (negative ? 1 : 0);
        const unsigned pad = width > length ? width - length : 0;
        // Checked once for the whole field, so the writes below need no checks. A field that would
        // fill the buffer exactly already goes to the engine.
        if (n + pad + length + 1 >= size) return -1;
        if (!left && !zero)
            for (unsigned i = 0; i < pad; ++i)
                out[n++] = ' ';
        // The sign goes before padding zeros but after padding blanks: -42 gives \"-0042\" with
        // %05d and \"  -42\" with %5d.
        if (negative) out[n++] = '-';
        if (!left && zero)
            for (unsigned i = 0; i < pad; ++i)
                out[n++] = '0';
        while (d)
            out[n++] = digits[--d];
        if (left)
            for (unsigned i = 0; i < pad; ++i)
                out[n++] = ' ';
    }
    if (n >= size) return -1;
    out[n] = 0;
    return static_cast<int>(n);
}

int FormatOneValue(char* out, size_t size, const char* format, DWORD value) {
    return FormatIntegers(out, size, format, &value, 1);
}

// Entries are short (a few spaces, a few characters): they are copied in
// words, the library's calls cost more than the copy at these sizes.
inline void FillSpaces(BYTE* p, size_t n) {
    static const char kSpaces[] = "                "; // 16
    while (n >= 16) {
        std::memcpy(p, kSpaces, 16);
        p += 16;
        n -= 16;
    }
    // Two copies that may overlap cover the rest without a loop: for n = 11 they write 0 to 7 and
    // 3 to 10. Neither goes beyond n.
    if (n >= 8) {
        std::memcpy(p, kSpaces, 8);
        std::memcpy(p + n - 8, kSpaces, 8);
    } else if (n >= 4) {
        std::memcpy(p, kSpaces, 4);
        std::memcpy(p + n - 4, kSpaces, 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            p[i] = ' ';
    }
}

inline void CopyBytes(BYTE* p, const char* s, size_t n) {
    if (n > 16) {
        std::memcpy(p, s, n);
    } else if (n >= 8) {
        // Same overlap as in FillSpaces: for n = 13 the words cover 0 to 7 and 5 to 12. Both are
        // loaded before either is stored.
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(p, &a, 8);
        std::memcpy(p + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(p, &a, 4);
        std::memcpy(p + n - 4, &b, 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            p[i] = static_cast<BYTE>(s[i]);
    }
}

} // namespace

// A filtered category counts as success and leaves the size and the current code as they were. The
// length excludes the terminator, which is added here.
int WriteEntry(DecodeContext& c, DWORD cat, WORD code, int indent, const char* text, size_t length) {
    if (c.overflow) return DECODE_FULL;
    if (!c.Has(cat)) return DECODE_OK;
    if (indent < 0) indent = 0;
    if (indent > kMaxIndent) indent = kMaxIndent;
    // Two octets of code, the indent, the text and the terminator: an indent of 4 and a text of 5
    // need 12.
    const size_t need = 2 + static_cast<size_t>(indent) + length + 1;
    // The size is compared with the capacity first, because the unsigned subtraction would wrap if
    // it were larger.
    if (!c.out || c.size > c.capacity || need > c.capacity - c.size) {
        // Does not fit at all: the caller must grow the buffer.
        RaiseOverflow(c);
        return DECODE_FULL;
    }
    BYTE* p = c.out + c.size;
    p[0] = static_cast<BYTE>(code);
    p[1] = static_cast<BYTE>(code >> 8);
    FillSpaces(p + 2, static_cast<size_t>(indent));
    CopyBytes(p + 2 + indent, text, length);
    p[2 + indent + length] = 0;
    c.size += static_cast<DWORD>(need);
    // Remembered for BeginLine and EndLine, which write under the code of the last stored entry.
    c.code = code;
    if (c.param) c.param->size = c.size;
    // The entry just written stays in the buffer and is counted, although DECODE_FULL is returned.
    // With a capacity of 4096 this happens once the size reaches 3584.
    if (c.capacity - c.size <= kReserve) {
        RaiseOverflow(c);
        return DECODE_FULL;
    }
    return DECODE_OK;
}

int BeginLine(DecodeContext& c, DWORD cat, int indent) {
    return WriteEntry(c, cat, c.code, indent, "", 0);
}

int EndLine(DecodeContext& c, DWORD cat) {
    return WriteEntry(c, cat, c.code, 0, "\n", 1);
}

namespace {

// The context's text of the given length as an entry.
int EmitTextOfLength(DecodeContext& c, DWORD cat, int indent, WORD code, size_t length) {
    // The limits are applied before the length test, since a negative indent would wrap in the
    // unsigned sum.
    if (indent < 0) indent = 0;
    if (indent > kMaxIndent) indent = kMaxIndent;
    // A text that does not fit an entry of 512 bytes is dropped.
    if (3 + indent + length >= 512) length = 0;
    return WriteEntry(c, cat, code, indent, c.text, length);
}

} // namespace

int EmitText(DecodeContext& c, DWORD cat, int indent, WORD code) {
    if (c.overflow) return DECODE_FULL;
    if (!c.Has(cat)) return DECODE_OK;
    return EmitTextOfLength(c, cat, indent, code, strnlen(c.text, sizeof(c.text) - 1));
}

// Unlike EmitText, which drops a text that is too long, this cuts it: at an indent of 4 to 507
// characters. An id without a text gives an entry with just the indent.
int EmitString(DecodeContext& c, DWORD cat, int indent, WORD code, UINT id) {
    if (c.overflow) return DECODE_FULL;
    if (!c.Has(cat)) return DECODE_OK;
    if (indent < 0) indent = 0;
    if (indent > kMaxIndent) indent = kMaxIndent;
    int stored = 0;
    const char* text = LoadDecoderString(id, &stored);
    size_t length = text ? static_cast<size_t>(stored) : 0;
    // Room for 512 - indent bytes with the terminator: the text is cut there.
    const size_t room = 512 - indent - 1;
    if (length > room) length = room;
    return WriteEntry(c, cat, code, indent, text ? text : "", length);
}

int FormatCut(char* out, size_t size, const char* format, const qx::FormatArg* args, size_t count) {
    // Integer arguments through the direct path first.
    constexpr size_t kMaxValues = 8;
    DWORD values[kMaxValues];
    size_t integers = 0;
    // Stops at the first argument that is not an integer, or after eight. Unless all arguments
    // were taken, the direct path is skipped.
    while (integers < count && integers < kMaxValues &&
           (args[integers].kind == qx::FormatArg::Int || args[integers].kind == qx::FormatArg::UInt)) {
        const qx::FormatArg& a = args[integers];
        // Keeps the low 32 bits, so -5 becomes 0xFFFFFFFB and %d reads it back as -5.
        values[integers] =
            static_cast<DWORD>(a.kind == qx::FormatArg::Int ? static_cast<uint64_t>(a.i) : a.u);
        ++integers;
    }
    if (integers == count && size > 0) {
        // A format with a size prefix such as %lu gives -1 here and is formatted by the engine
        // below.
        const int n = FormatIntegers(out, size, format, values, count);
        if (n >= 0) return n;
    }
    std::string text;
    qx::FormatAppend(text, format, args, count);
    return qx::CopyTruncated(out, size, text);
}

int EmitFormatted(DecodeContext& c, DWORD cat, int indent, WORD code, const char* format, DWORD value) {
    if (c.overflow) return DECODE_FULL;
    if (!c.Has(cat)) return DECODE_OK;
    // The direct path already knows the length, so the text need not be measured again. The
    // fallback formats into the same buffer from the start.
    const int n = FormatOneValue(c.text, sizeof(c.text), format, value);
    if (n >= 0) return EmitTextOfLength(c, cat, indent, code, static_cast<size_t>(n));
    FormatText(c, format, static_cast<unsigned>(value));
    return EmitText(c, cat, indent, code);
}

// Shows masked bits as 0 or 1 and the others as '-': mask 0xF0 over octet 0xA5 gives \"1010----\".
// A mask of 0 gives eight blanks rather than dashes.
int EmitBitPattern(DecodeContext& c, DWORD cat, int indent, WORD code, BYTE mask, BYTE octet) {
    if (c.overflow) return DECODE_FULL;
    if (!c.Has(cat)) return DECODE_OK;
    // Four columns at a time: the pattern of a mask nibble over an octet nibble.
    static constexpr auto kNibbles = [] {
        std::array<std::array<char, 4>, 256> t{};
        for (int m = 0; m < 16; ++m)
            for (int o = 0; o < 16; ++o)
                for (int i = 0; i < 4; ++i) {
                    const int bit = 8 >> i;
                    // Indexed by mask nibble times 16 plus octet nibble; bit 8 of the nibble comes
                    // first. The table is computed at compile time.
                    t[m * 16 + o][i] = !(m & bit) ? '-' : (o & bit) ? '1' : '0';
                }
        return t;
    }();
    char bits[8];
    if (mask == 0) {
        std::memcpy(bits, "        ", 8);
    } else {
        std::memcpy(bits, kNibbles[(mask >> 4) * 16 + (octet >> 4)].data(), 4);
        std::memcpy(bits + 4, kNibbles[(mask & 0xF) * 16 + (octet & 0xF)].data(), 4);
    }
    return WriteEntry(c, cat, code, indent, bits, 8);
}

int EmitBinary(DecodeContext& c, DWORD cat, int indent, WORD code, int n, DWORD value) {
    if (c.overflow) return DECODE_FULL;
    if (!c.Has(cat)) return DECODE_OK;
    if (n < 0) n = 0;
    // Keeps the shift below 32 and the text, at most 32 digits and the 'b', inside the array. Four
    // digits of 5 give \"0101b\".
    if (n > 32) n = 32;
    char bits[34];
    for (int i = 0; i < n; ++i)
        bits[i] = (value >> (n - 1 - i)) & 1 ? '1' : '0';
    bits[n] = 'b';
    return WriteEntry(c, cat, code, indent, bits, n + 1);
}

int EmitOffsetAndByte(DecodeContext& c, DWORD pos, int catBit) {
    const DWORD cat = Cat(catBit);
    if (c.overflow) return DECODE_FULL;
    if (!c.Has(cat)) return DECODE_OK;
    char buf[16];
    int n = 3;
    // Offsets below 1000 are written directly with leading zeros, 47 as \"047\"; larger ones take
    // as many digits as they need.
    if (pos < 1000) {
        buf[0] = static_cast<char>('0' + pos / 100);
        buf[1] = static_cast<char>('0' + pos / 10 % 10);
        buf[2] = static_cast<char>('0' + pos % 10);
    } else {
        n = FormatOneValue(buf, sizeof(buf), "%03u", pos);
    }
    // The result can be ignored: if this entry raises the overflow, the next WriteEntry returns
    // DECODE_FULL.
    WriteEntry(c, cat, 5, 2, buf, n);
    PutHexOctet(buf, c.OctetAt(pos));
    return WriteEntry(c, cat, 6, 1, buf, 2);
}

// Writes 16 octets to a line, three characters each including a trailing blank: 20 octets give one
// line of 48 characters and one of 12.
int EmitHexLines(DecodeContext& c, DWORD cat, int indent, WORD code, DWORD count, const BYTE* p, int extra) {
    if (c.overflow) return DECODE_FULL;
    if (!c.Has(cat) || !p) return DECODE_OK;
    char line[16 * 3];
    for (DWORD i = 0; i < count; i += 16) {
        const DWORD n = count - i < 16 ? count - i : 16;
        for (DWORD k = 0; k < n; ++k) {
            PutHexOctet(line + 3 * k, p[i + k]);
            line[3 * k + 2] = ' ';
        }
        WriteEntry(c, cat, code, indent + extra, line, 3 * n);
        if (EndLine(c, cat)) return DECODE_FULL;
    }
    return c.Status();
}

// Splits the text into lines of 48 octets with one pair of quotes around the whole. The last line
// is left open, so the caller has to end it.
int EmitQuotedText(DecodeContext& c, DWORD cat, const BYTE* p, DWORD count, int indent) {
    if (c.overflow) return DECODE_FULL;
    if (!c.Has(cat) || !p || count == 0) return DECODE_OK;
    constexpr DWORD kPerLine = 48;
    char line[kPerLine + 2];
    for (DWORD i = 0; i < count; i += kPerLine) {
        const DWORD n = count - i < kPerLine ? count - i : kPerLine;
        size_t len = 0;
        // Later lines start with a blank so that their text stands under the first character after
        // the quote.
        line[len++] = i == 0 ? '"' : ' ';
        for (DWORD k = 0; k < n; ++k) {
            const BYTE b = p[i + k];
            line[len++] = b < 32 ? '.' : static_cast<char>(b);
        }
        const bool last = i + n >= count;
        if (last) line[len++] = '"';
        WriteEntry(c, cat, 10, indent, line, len);
        if (!last && EndLine(c, cat)) return DECODE_FULL;
    }
    return c.Status();
}

int EmitQuotedRange(DecodeContext& c, int catBit, DWORD from, DWORD to, int mode, int extra) {
    const DWORD cat = Cat(catBit);
    if (c.overflow) return DECODE_FULL;
    if (!c.Has(cat)) return DECODE_OK;
    // The range is cut at the end of the frame. If nothing is left, no entry is written, not even
    // a line end.
    if (to > c.end) to = c.end;
    if (from >= to) return DECODE_OK;
    DWORD count = to - from;
    if (count > 255) count = 255; // the count is kept in 8 bits
    BYTE copy[520];
    for (DWORD i = 0; i < count; ++i) {
        const BYTE b = c.frame[from + i];
        // Mode 1 replaces everything outside 32 to 127 by 0x81, which EmitQuotedText passes on
        // unchanged. Other modes replace only the control octets below 32.
        if (mode == 1)
            copy[i] = (b < 32 || b >= 128) ? 0x81 : b;
        else
            copy[i] = b < 32 ? '.' : b;
    }
    EmitQuotedText(c, cat, copy, count, c.labelColumn + c.valueOffset + 7 + extra);
    return EndLine(c, cat);
}

// Writes up to two views of the same octets, one for each category that is switched on: a line per
// octet, and a title with hex lines below it. The position in the frame is not moved; that is left
// to the caller.
int EmitUndecoded(DecodeContext& c, UINT titleId, UINT octetTextId, WORD titleCode, int rawBit, int labelBit,
                  int extra, DWORD count) {
    if (c.overflow) return DECODE_FULL;
    const DWORD raw = Cat(rawBit);
    const DWORD label = Cat(labelBit);
    // Limits the count to what the frame still holds, since the octets are read directly from the
    // frame below.
    if (count > c.Remaining()) count = c.Remaining();
    if (c.Has(raw)) {
        // One line per octet: offset, hex value, bit pattern and the text.
        for (DWORD i = 0; i < count; ++i) {
            const DWORD pos = c.cur + i;
            BeginLine(c, raw, c.baseIndent);
            EmitOffsetAndByte(c, pos, rawBit);
            EmitBitPattern(c, raw, 1, 7, 0xFF, c.frame[pos]);
            if (octetTextId != IDS_NONE) EmitString(c, raw, c.valueOffset + 9 + extra, 10, octetTextId);
            if (EndLine(c, raw)) return DECODE_FULL;
        }
    }
    EmitString(c, label, c.labelColumn + extra, titleCode, titleId);
    EndLine(c, label);
    // The hex lines stand two columns to the right of the title.
    if (count) EmitHexLines(c, label, c.labelColumn, 2, count, c.frame + c.cur, extra + 2);
    return c.Status();
}

// Returns the state of the output, not a failure: callers that give up must return DECODE_CANNOT
// themselves.
int EmitError(DecodeContext& c, UINT id) {
    EmitString(c, DCAT_TEXT, 0, 0, id);
    return EndLine(c, DCAT_TEXT);
}

int EmitErrorIn(DecodeContext& c, int catBit, int indent, UINT id) {
    EmitString(c, Cat(catBit), indent, 0, id);
    return EndLine(c, Cat(catBit));
}

// When the text is not kept, the alternative overwrites the context's text buffer, so the earlier
// text is lost.
int EmitTextOr(DecodeContext& c, bool keep, const char* alternative) {
    if (!keep)
        CopyText(reinterpret_cast<const BYTE*>(alternative), std::strlen(alternative), c.text,
                 sizeof(c.text));
    return EmitText(c, DCAT_TEXT, 0, 8);
}

// Writes the tag over the end of the text and leaves what stands before it: a tag of 3 over a text
// of 12 replaces the last 3 characters. A caller that wants the digits gone must blank them first.
// A tag longer than the text replaces it entirely.
int EmitTextTagged(DecodeContext& c, const char* tag) {
    if (tag) {
        const size_t textLength = strnlen(c.text, sizeof(c.text) - 1);
        const size_t tagLength = std::strlen(tag);
        if (textLength >= tagLength)
            std::memcpy(c.text + textLength - tagLength, tag, tagLength);
        else
            CopyText(reinterpret_cast<const BYTE*>(tag), tagLength, c.text, sizeof(c.text));
    }
    return EmitText(c, DCAT_TEXT, 0, 8);
}

// Returns 0 for a value that is not a sentinel.
UINT SentinelTag(SentinelSet set, DWORD value) {
    static const UINT kTags[4] = {IDS_TAG_NR, IDS_TAG_NA, IDS_TAG_NU, IDS_TAG_OVER};
    DWORD first = 0;
    switch (set) {
    case kSentinel32:
        first = 0xFFFFFFFC;
        break;
    case kSentinel16:
        first = 0xFFFC;
        break;
    case kSentinelSigned16:
        first = 0x8000;
        break;
    case kSentinelTopBit32:
        first = 0x80000000;
        break;
    }
    if (set == kSentinel32 || set == kSentinel16) {
        // n/r is the all-ones value, then downwards.
        if (value >= first && value <= first + 3) return kTags[first + 3 - value];
        return 0;
    }
    // The signed sets count upwards: 0x8000 gives IDS_TAG_NR and 0x8003 gives IDS_TAG_OVER.
    if (value >= first && value <= first + 3) return kTags[value - first];
    return 0;
}

void SetLabelColumn(DecodeContext& c, int catBit) {
    if (c.Has(Cat(catBit))) {
        // A raw line with offset, hex octet and bit pattern takes 2+3+1+2+1+8 = 17 columns after
        // the base indent for offsets below 1000, so 19 leaves two free.
        c.labelColumn = c.baseIndent + 19;
        c.column2 = c.labelColumn;
    } else {
        c.labelColumn = c.baseIndent + 2;
        c.column2 = 11;
    }
}

// Succeeds only if an octet is left to read at the new position: from 10 with the end at 14, a
// step of 3 is fine, while a step of 4 stops at the end and reports the error.
int Advance(DecodeContext& c, DWORD n) {
    const DWORD left = c.cur < c.end ? c.end - c.cur : 0;
    // Comparing n with what is left, not the sum with the end, keeps a large n from wrapping.
    c.cur = n >= left ? c.end : c.cur + n;
    if (c.cur >= c.end) {
        EmitError(c, IDS_UNEXPECTED_END);
        return DECODE_CANNOT;
    }
    return DECODE_OK;
}

int AdvanceInIe(DecodeContext& c, DWORD n) {
    // The element may claim to reach beyond the frame, so the nearer of the two ends is the limit.
    const DWORD limit = c.ls.ieEnd < c.end ? c.ls.ieEnd : c.end;
    const DWORD left = c.cur < limit ? limit - c.cur : 0;
    c.cur = n >= left ? limit : c.cur + n;
    if (c.cur >= limit) {
        EmitError(c, IDS_IE_CONTENT_LONGER);
        return DECODE_CANNOT;
    }
    return DECODE_OK;
}

// Always terminates the copy when there is a buffer and cuts it to size - 1. The result is the
// length stored, and a null source gives an empty text.
size_t CopyText(const BYTE* from, size_t length, char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    size_t n = from ? length : 0;
    if (n > size - 1) n = size - 1;
    if (n) std::memcpy(buffer, from, n);
    buffer[n] = 0;
    return n;
}

WORD LookupText(const tCodeText* list, DWORD code) {
    if (!list) return IDS_EMPTY;
    for (const tCodeText* row = list;; ++row) {
        // Tested before the code, because the end row has a code of its own: with {0, IDS_NONE} an
        // unlisted 0 must get the default text of the next row. A list without the end row would
        // be read past its end.
        if (row->id == IDS_NONE) return row[1].id;
        if (row->code == code) return row->id;
    }
}

} // namespace qxdec
