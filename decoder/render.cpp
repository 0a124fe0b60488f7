// Value renderers: a field is taken out of the current octet(s) and shown as
// offset, hex value and bit pattern (raw columns), label, value and meaning,
// each in the category its descriptor names. In parse-only mode they only
// compute the value (left in ctx.value).
#include "context.h"

#include <cstring>

namespace qxdec {
namespace {

// The raw columns of one octet on a line of its own: offset and hex when the
// field starts the octet, then the bit pattern under the mask.
void RawColumns(DecodeContext& c, const tValDesc& d, DWORD pos, BYTE mask, bool startsOctet) {
    BeginLine(c, Cat(d.labelCategory), c.baseIndent);
    int patternIndent = 9;
    if (startsOctet) {
        EmitOffsetAndByte(c, pos, d.rawCategory);
        patternIndent = 1;
    }
    EmitBitPattern(c, Cat(d.rawCategory), patternIndent, 7, mask, c.OctetAt(pos));
}

// Reads count octets from c.cur and puts c.cur back on every path, so the caller does the
// advancing. If the frame ends early, the result is DECODE_CANNOT.
int DecodeMultiOctet(DecodeContext& c, const tValDesc& d, int indent, int count, bool bigEndian) {
    const DWORD start = c.cur;
    DWORD value = 0;
    bool saturated = false;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (!c.ParseOnly()) EndLine(c, Cat(d.rawCategory));
            if (Advance(c, 1)) {
                c.cur = start;
                return DECODE_CANNOT;
            }
        }
        const BYTE octet = c.Octet();
        if (!c.ParseOnly()) RawColumns(c, d, c.cur, 0xFF, true);
        if (bigEndian) {
            // A value above 0xFFFFFF has bits that the next shift would push out of 32 bits.
            // Leading zeros do no harm: 00 00 00 01 02 gives 0x102, while 01 00 00 00 00 saturates
            // at the fifth octet.
            if (value > 0xFFFFFF) {
                saturated = true;
                break;
            }
            value = (value << 8) | octet;
        } else if (i < 4) {
            value |= static_cast<DWORD>(octet) << (8 * i);
        } else if (octet != 0 || value > 0xFFFFFF) {
            saturated = true;
            break;
        }
    }
    c.cur = start;
    if (saturated) {
        // Too large for a DWORD: the octets stay in the raw columns, but label, value and meaning
        // are not written, so the line has to be ended here.
        c.value = 0xFFFFFFFF;
        if (!c.ParseOnly()) EndLine(c, Cat(d.rawCategory));
        return c.Status();
    }
    c.value = value;
    if (c.ParseOnly()) return DECODE_OK;
    return RenderValue(c, value, d, indent);
}

} // namespace

int RenderValue(DecodeContext& c, DWORD value, const tValDesc& d, int indent) {
    c.value = value;
    if (c.ParseOnly()) return DECODE_OK;
    if (c.overflow) return DECODE_FULL;
    const DWORD labelCat = Cat(d.labelCategory);
    EmitString(c, labelCat, indent + 2, 8, d.label);
    // An empty format switches the number off; if the label category is on, an empty entry is then
    // written in its place.
    if (c.Has(Cat(d.valueCategory)) && d.format[0])
        EmitFormatted(c, Cat(d.valueCategory), 1, 9, d.format, value);
    else if (c.Has(labelCat))
        WriteEntry(c, labelCat, 9, 6, "", 0);
    if (d.values && c.Has(Cat(d.meaningCategory)))
        EmitString(c, Cat(d.meaningCategory), 1, 10, LookupText(d.values, value));
    if (d.special) {
        const int r = d.special(&c, &d);
        if (r) return r;
    }
    if (d.lineEnd) return EndLine(c, labelCat);
    return c.Status();
}

int DecodeFieldEx(DecodeContext& c, const tFieldDesc& f, int indent, bool startsOctet) {
    const BYTE octet = c.Octet();
    // Mask first, then shift: octet 0xB5 with mask 0x70 and shift 4 gives 0x30 >> 4 = 3.
    const DWORD value = static_cast<DWORD>(octet & f.mask) >> f.shift;
    c.value = value;
    if (c.ParseOnly()) return DECODE_OK;
    RawColumns(c, f.val, c.cur, f.mask, startsOctet);
    return RenderValue(c, value, f.val, indent);
}

int DecodeField(DecodeContext& c, const tFieldDesc& f, int indent) {
    // The top bit in the mask marks the first field of an octet, so fields have to be decoded from
    // the top bit down for offset and hex to come first.
    return DecodeFieldEx(c, f, indent, (f.mask & 0x80) != 0);
}

int DecodeOctet(DecodeContext& c, const tValDesc& d, int indent) {
    const BYTE octet = c.Octet();
    c.value = octet;
    if (c.ParseOnly()) return DECODE_OK;
    RawColumns(c, d, c.cur, 0xFF, true);
    return RenderValue(c, octet, d, indent);
}

int DecodeField2(DecodeContext& c, const tField2Desc& f, int indent) {
    const DWORD start = c.cur;
    const BYTE first = c.Octet();
    const tValDesc& d = f.val;
    if (!c.ParseOnly()) {
        RawColumns(c, d, start, f.mask1, (f.mask1 & 0x80) && f.width == 0);
        EndLine(c, Cat(d.rawCategory));
    }
    if (Advance(c, 1)) {
        c.cur = start;
        return DECODE_CANNOT;
    }
    const BYTE second = c.Octet();
    if (!c.ParseOnly()) RawColumns(c, d, c.cur, f.mask2, true);
    // Step back before rendering, because a special renderer such as RenderChar reads the octet at
    // c.cur again.
    c.cur = start;
    // The first octet moves up by 8 less width. With shift 0 and masks that keep the bits, width 0
    // turns 0x02 and 0x10 into 0x210, and width 1 turns 0x02 and 0x05 into 0x105.
    const int up = f.width <= 8 ? 8 - f.width : 0;
    const DWORD value = ((((DWORD)(first & f.mask1) << up) + (second & f.mask2)) >> f.shift) & 0xFFFF;
    c.value = value;
    if (c.ParseOnly()) return DECODE_OK;
    return RenderValue(c, value, d, indent);
}

int DecodeWord(DecodeContext& c, const tValDesc& d, int indent) {
    return DecodeMultiOctet(c, d, indent, 2, true);
}

int DecodeNumber(DecodeContext& c, const tValDesc& d, int indent, int count) {
    return DecodeMultiOctet(c, d, indent, count, true);
}

// Least significant octet first: 01 02 gives 0x201, where DecodeNumber gives 0x102.
int DecodeNumberLE(DecodeContext& c, const tValDesc& d, int indent, int count) {
    return DecodeMultiOctet(c, d, indent, count, false);
}

int RenderChar(DecodeContext* c, const tValDesc* d) {
    const BYTE b = c->Octet();
    // Codes below 32 or above 127 are replaced by the one byte 0x81. The array has no terminating
    // NUL, so the length 3 must be passed along.
    const char text[3] = {'\'', static_cast<char>((b < 32 || b > 127) ? 0x81 : b), '\''};
    return WriteEntry(*c, Cat(d->meaningCategory), 10, 1, text, 3);
}

int RenderControlChar(DecodeContext* c, const tValDesc* d) {
    static const char* const kNames[32] = {
        "NUL",   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "BEL",   "BS",    "HT",   "LF",
        "VT",    "FF",    "CR",    "SO",    "SI",    nullptr, "DC1",   "DC2",   "DC3",   "DC4",  nullptr,
        nullptr, nullptr, "CAN",   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    const BYTE b = c->Octet();
    if (b >= 32) return RenderChar(c, d);
    const char* name = kNames[b] ? kNames[b] : ".";
    return WriteEntry(*c, Cat(d->meaningCategory), 10, 1, name, std::strlen(name));
}

void FormatDate(DecodeContext& c, const PreparedRecord& r) {
    // time0 packs the year in bits 0-11, the month in 12-15 and the day in 16-20; the hour and
    // minute above them belong to FormatTime.
    FormatText(c, "%02u.%02u.%04u", (r.time0 >> 16) & 0x1F, (r.time0 >> 12) & 0xF, r.time0 & 0xFFF);
}

void FormatTime(DecodeContext& c, const PreparedRecord& r) {
    // The minute needs no mask, as it is the top six bits of time0. In time1, 0x1F45 gives second
    // 5 and millisecond 125.
    FormatText(c, "%02u:%02u:%02u:%03u", (r.time0 >> 21) & 0x1F, r.time0 >> 26, r.time1 & 0x3F,
               (r.time1 >> 6) & 0x3FF);
}

} // namespace qxdec
