// Values of primitive components: NULL, BOOLEAN, INTEGER, ENUMERATED,
// OBJECT IDENTIFIER (with the names of its arcs) and the string types, and
// the undecoded octets of unknown components.
#include "asn1_decoder.h"
#include "strings_rose.h"

#include <cstring>

namespace qxdec {
namespace {

// Arcs past this number are still counted and shown on octet lines, but they are not stored and
// end the name match.
constexpr int kMaxArcs = 20;
// Size of the stack buffer in StringComponent. Octets beyond it count towards the total length but
// are not copied.
constexpr DWORD kStringBuffer = 512;

// The text of a code that the list holds, or IDS_NONE.
WORD ListedText(const tCodeText* list, DWORD code) {
    if (!list) return IDS_NONE;
    // Stops at the IDS_NONE row, before the default row behind it. Unlike LookupText, a missing
    // code therefore gives IDS_NONE and not the default text.
    for (const tCodeText* row = list; row->id != IDS_NONE; ++row)
        if (row->code == code) return row->id;
    return IDS_NONE;
}

} // namespace

// ---- Where a value goes ----

// Content octets one per line with their raw columns; the last one keeps its
// line open after "Value        :" when a value follows.
void AsnDecoder::OctetLines(DWORD from, DWORD to, int rawIndent, bool valueLabel) {
    const DWORD cat = DCAT_ASN_OCTETS;
    for (DWORD pos = from; pos < to; ++pos) {
        BeginLine(c_, cat, c_.baseIndent);
        EmitOffsetAndByte(c_, pos, kAsnOctetsBit);
        EmitBitPattern(c_, cat, 1, 7, 0xFF, c_.frame[pos]);
        // The last line stays open so that the caller can append the value. lineOpen_ and lineCat_
        // record this for the code that continues or closes the line.
        if (pos + 1 == to && valueLabel) {
            EmitString(c_, cat, rawIndent + 2, 8, IDS_ASN_LBL_VALUE_OCTETS);
            lineOpen_ = true;
            lineCat_ = cat;
        } else {
            EndLine(c_, cat);
        }
    }
}

// Opens the line that the value of the content octets from..to goes on:
// the last octet line with the octet columns, else the name path's line
// after ":", else a "Value:" line of its own.
void AsnDecoder::OpenValue(DWORD from, DWORD to, int indent) {
    // An empty range has no octet line that could carry the label, so it falls through to the
    // other two forms. A line left open by the name path is closed first because the octet lines
    // start their own.
    if (c_.Has(DCAT_ASN_OCTETS) && from < to) {
        CloseLine();
        OctetLines(from, to, RawIndent(indent), true);
        return;
    }
    if (lineOpen_) {
        EmitString(c_, lineCat_, 0, 13, IDS_ASN_PATH_COLON);
        return;
    }
    // With header lines shown, the value is indented two columns further, below its header.
    StartLine(DCAT_ASN_VALUE, c_.Has(DCAT_ASN_HEADER) ? indent + 2 : indent);
    EmitString(c_, DCAT_ASN_VALUE, 0, 8, IDS_ASN_LBL_VALUE);
}

void AsnDecoder::CloseValue() {
    CloseLine();
}

void AsnDecoder::ShowHexLines(const BYTE* p, DWORD count, int indent) {
    EmitHexLines(c_, DCAT_ASN_VALUE, c_.labelColumn + indent + 2, 2, count, p, 0);
}

void AsnDecoder::ShowUndecoded(DWORD from, DWORD to, int indent) {
    // Nothing to show, but a line left open by the name path still has to be ended.
    if (from >= to) {
        CloseLine();
        return;
    }
    OpenValue(from, to, indent);
    EmitString(c_, DCAT_ASN_VALUE, 1, 10, IDS_ASN_UNDECODED);
    CloseValue();
    // With the octet columns on, OpenValue has already listed these octets, so the hex lines would
    // repeat them.
    if (!c_.Has(DCAT_ASN_OCTETS)) ShowHexLines(c_.frame + from, to - from, indent);
}

// ---- Values ----

int AsnDecoder::Primitive(const AsnNode& n, const Header& h, int indent) {
    // The value readers index the frame from h.content to h.contentEnd and do not set c_.cur,
    // unlike StringComponent. Kinds without a reader here are shown as undecoded octets.
    switch (n.kind) {
    case kAsnNull:
        return NullValue(h, indent);
    case kAsnBoolean:
        return BooleanValue(n, h, indent);
    case kAsnEnumerated:
    case kAsnInteger:
        return IntegerValue(n, h, indent);
    case kAsnObjectId:
        return ObjectIdValue(n, h, indent);
    default:
        ShowUndecoded(h.content, h.contentEnd, indent);
        return Full();
    }
}

// Empty content is the valid case: it prints no value and just ends the open line. Any content is
// reported and then shown undecoded.
int AsnDecoder::NullValue(const Header& h, int indent) {
    if (h.content == h.contentEnd) {
        CloseLine();
        return Full();
    }
    Error(IDS_ASN_NULL_LENGTH);
    ShowUndecoded(h.content, h.contentEnd, indent);
    return Full();
}

// Decodes the first octet and treats the rest as surplus. Content FF 00 shows the value of FF,
// then the length error, then 00 as undecoded.
int AsnDecoder::BooleanValue(const AsnNode& n, const Header& h, int indent) {
    if (h.content == h.contentEnd) {
        Error(IDS_ASN_BOOLEAN_LENGTH);
        return Full();
    }
    const BYTE value = c_.frame[h.content];
    OpenValue(h.content, h.content + 1, indent);
    EmitFormatted(c_, DCAT_ASN_OCTETS, 1, 9, "%u", value);
    // The node's own value list takes precedence. Without one, any non-zero octet counts as true,
    // so 01 and FF read the same.
    const WORD text = n.values ? LookupText(n.values, value) : value ? IDS_ASN_TRUE : IDS_ASN_FALSE;
    EmitString(c_, DCAT_ASN_VALUE, 1, 10, text);
    CloseValue();
    if (h.contentEnd - h.content > 1) {
        Error(IDS_ASN_BOOLEAN_LENGTH);
        ShowUndecoded(h.content + 1, h.contentEnd, indent);
    }
    return Full();
}

// INTEGER and ENUMERATED: up to 4 octets, big-endian and signed.
int AsnDecoder::IntegerValue(const AsnNode& n, const Header& h, int indent) {
    const bool isInteger = n.kind == kAsnInteger;
    const DWORD length = h.contentEnd - h.content;
    if (length == 0) {
        Error(isInteger ? IDS_ASN_INTEGER_EMPTY : IDS_ASN_ENUMERATED_EMPTY);
        // Drops the saved value, so that a later component does not get interpreted by one left
        // over from an earlier component.
        if (n.defines) ClearSaved();
        return Full();
    }
    OpenValue(h.content, h.contentEnd, indent);
    // The limit is on octets, not on magnitude: 00 00 00 00 05 is shown as an overflow too.
    if (length > 4) {
        EmitString(c_, DCAT_ASN_VALUE, 1, 10, IDS_ASN_OVERFLOW);
        CloseValue();
        if (n.defines) ClearSaved();
        return Full();
    }
    DWORD raw = 0;
    for (DWORD pos = h.content; pos < h.contentEnd; ++pos)
        raw = (raw << 8) | c_.frame[pos];
    DWORD extended = raw;
    // Extends the sign of a short value. The single octet 80 gives raw 0x80, ORed with 0xFFFFFF00
    // to 0xFFFFFF80, which is -128. The length test also keeps the shift below 32 bits, where it
    // would be undefined.
    if (length < 4 && (c_.frame[h.content] & 0x80)) extended |= 0xFFFFFFFFu << (8 * length);
    const LONG value = static_cast<LONG>(extended);

    // With a value list the meaning is the value text, so the number moves to the octet category.
    // Without a list the number itself is the value.
    const DWORD numberCat = n.values ? DCAT_ASN_OCTETS : DCAT_ASN_VALUE;
    if (c_.Has(numberCat)) {
        FormatText(c_, "%-3i", static_cast<int>(value));
        EmitText(c_, numberCat, 1, 9);
        if (isInteger) {
            // Prints the octets as received, before sign extension: content FF shows -1 and
            // (0xFF).
            FormatText(c_, "(0x%X)", static_cast<unsigned>(raw));
            EmitText(c_, numberCat, 1, 9);
        }
    }
    if (n.values) EmitString(c_, DCAT_ASN_VALUE, 1, 10, LookupText(n.values, extended));
    // The range check adds a remark and nothing more; the value is still shown and saved.
    if (n.ranged && (value < n.minimum || value > n.maximum))
        EmitString(c_, DCAT_ASN_VALUE, 1, 10, IDS_ASN_OUT_OF_CONTEXT_RANGE);
    CloseValue();
    if (n.defines) {
        saved_ = extended;
        // ListedText keeps the default text of the list from being saved as if it were the name of
        // this value.
        savedName_ = ListedText(n.values, extended);
    }
    return Full();
}

// Sub-identifiers in base 128; the first one holds the first two arcs.
// The arcs are named from the tree as far as it knows them.
int AsnDecoder::ObjectIdValue(const AsnNode& n, const Header& h, int indent) {
    if (h.content == h.contentEnd) {
        Error(IDS_ASN_OID_EMPTY);
        if (n.defines) ClearSaved();
        return Full();
    }
    const DWORD cat = DCAT_ASN_OCTETS;
    const bool octets = c_.Has(cat);
    const int rawIndent = RawIndent(indent);
    const char* subLabel = LoadDecoderString(IDS_ASN_LBL_SUBID);
    // The label serves as a format string below, so a failed load is replaced by empty text.
    if (!subLabel) subLabel = "";

    DWORD arcs[kMaxArcs];
    bool arcOverflow[kMaxArcs];
    // kept is the number of arcs stored, at most kMaxArcs. total counts them all and numbers the
    // octet lines.
    int kept = 0;
    int total = 0;
    // level is the list of arcs to search next, last the deepest arc found. matched stays true
    // while every arc so far was found, and once false it is not set again.
    const AsnOidArc* level = oidTree_;
    const AsnOidArc* last = nullptr;
    bool matched = true;

    // Keeps an arc and shows its line (with the octet columns when it is
    // the line of the octet that completed it).
    auto arc = [&](DWORD value, bool overflow, bool octetLine) {
        ++total;
        if (kept < kMaxArcs) {
            arcs[kept] = value;
            arcOverflow[kept] = overflow;
            ++kept;
        } else {
            matched = false;
        }
        WORD name = IDS_NONE;
        if (matched && !overflow) {
            const AsnOidArc* found = nullptr;
            // A leaf has a null list below it, so the loop must accept null. Any further arc then
            // ends the match.
            for (const AsnOidArc* a = level; a && a->number != kAsnListEnd; ++a)
                if (a->number == value) {
                    found = a;
                    break;
                }
            if (found) {
                name = found->name;
                last = found;
                level = found->below;
            } else {
                matched = false;
            }
        } else {
            matched = false;
        }
        if (!octets) return;
        // The second arc taken from the first sub-identifier has no octet of its own, so it needs
        // a new line without the octet columns.
        if (!octetLine) BeginLine(c_, cat, c_.labelColumn - 2);
        EmitFormatted(c_, cat, rawIndent + 2, 8, subLabel, static_cast<DWORD>(total));
        if (overflow) {
            EmitString(c_, cat, 1, 10, IDS_ASN_OVERFLOW);
        } else {
            FormatText(c_, "%-3i", static_cast<int>(value));
            EmitText(c_, cat, 1, 9);
            if (name != IDS_NONE) EmitString(c_, cat, 1, 10, name);
        }
        EndLine(c_, cat);
    };

    if (octets) CloseLine();
    DWORD value = 0;
    int used = 0;
    for (DWORD pos = h.content; pos < h.contentEnd; ++pos) {
        const BYTE b = c_.frame[pos];
        ++used;
        // Each octet adds seven bits, high part first. 86 F7 0D runs through 6 and 6*128+119 = 887
        // to 887*128+13 = 113549.
        value = (value << 7) | (b & 0x7F);
        if (octets) {
            BeginLine(c_, cat, c_.baseIndent);
            EmitOffsetAndByte(c_, pos, kAsnOctetsBit);
            EmitBitPattern(c_, cat, 1, 7, 0xFF, b);
        }
        // A set top bit means that the sub-identifier goes on, so this octet's line ends without
        // an arc.
        if (b & 0x80) {
            if (octets) EndLine(c_, cat);
            continue;
        }
        // Four octets carry 28 bits. A fifth would make 35, more than value can hold, so five or
        // more octets count as overflow.
        const bool overflow = used > 4;
        if (total == 0) {
            // The first sub-identifier is 40 * X + Y with X at most 2. 2A is 42 and gives 1 and 2;
            // 88 37 is 1079 and gives 2 and 999. An overflowed one is taken as X = 2, the only X
            // whose Y may exceed 39, with Y marked as overflowed.
            const DWORD x = overflow ? 2 : (value / 40 < 2 ? value / 40 : 2);
            arc(x, false, true);
            arc(overflow ? 0 : value - 40 * x, overflow, false);
        } else {
            arc(value, overflow, true);
        }
        value = 0;
        used = 0;
    }

    // used is non-zero here when the last octet still had its top bit set. The arcs found then
    // cover just a part of the identifier, so its name must not be used.
    const bool complete = used == 0;
    if (!complete) matched = false;
    if (!octets) {
        char* t = c_.text;
        const size_t room = sizeof(c_.text);
        size_t len = 0;
        // One arc takes at most a dot and ten digits, so twelve free bytes also leave room for the
        // terminator.
        for (int i = 0; i < kept && len + 12 < room; ++i) {
            if (i) t[len++] = '.';
            if (arcOverflow[i]) {
                std::memcpy(t + len, "???", 3);
                len += 3;
            } else {
                char digits[12];
                int d = 0;
                DWORD v = arcs[i];
                // Digits come out lowest first and are copied back in reverse. The do loop makes
                // arc 0 print as "0".
                do {
                    digits[d++] = static_cast<char>('0' + v % 10);
                    v /= 10;
                } while (v);
                while (d)
                    t[len++] = digits[--d];
            }
        }
        t[len] = 0;
        OpenValue(h.content, h.contentEnd, indent);
        EmitText(c_, DCAT_ASN_VALUE, 1, 9);
        WriteEntry(c_, DCAT_ASN_VALUE, 10, 1, "-", 1);
        // A name is used when the whole path matched. An arc may be in the tree without a name,
        // and then the undecoded text is shown.
        const bool named = matched && last && last->name != IDS_NONE;
        EmitString(c_, DCAT_ASN_VALUE, 1, 10, named ? last->name : IDS_ASN_UNDECODED);
        CloseValue();
    }
    if (!complete) Error(IDS_ASN_END_OF_COMPONENT);
    if (n.defines) {
        // What is saved is the definition attached to the final arc, not a number from the
        // identifier. Testing matched matters because last still points to the deepest arc found
        // after a later one failed.
        saved_ = matched && last ? last->definition : kNoSavedValue;
        savedName_ = matched && last ? last->name : IDS_NONE;
    }
    return Full();
}

// ---- Strings ----

// The text of a string value on the open value line: an octet string as
// hex lines that follow, any other as quoted text.
void AsnDecoder::ShowStringValue(const AsnNode& n, const BYTE* p, DWORD count, int indent) {
    const DWORD cat = DCAT_ASN_VALUE;
    if (n.universalTag == 4) {
        // Ends the value line with a note, because the hex lines that follow are complete lines of
        // their own.
        EmitString(c_, cat, 1, 10, count ? IDS_ASN_HEX_FOLLOWS : IDS_ASN_EMPTY_STRING);
        CloseValue();
        if (count) ShowHexLines(p, count, indent);
        return;
    }
    constexpr DWORD kOneLine = 48;
    if (count == 0) {
        WriteEntry(c_, cat, 10, 1, "\"\"", 2);
        CloseValue();
    } else if (count <= kOneLine) {
        EmitQuotedText(c_, cat, p, count, 1);
        CloseValue();
    } else {
        // Longer text starts on a line of its own at the value indent. The value line has to be
        // closed before it, and EndLine ends the text itself.
        CloseValue();
        EmitQuotedText(c_, cat, p, count, c_.labelColumn + indent + 2);
        EndLine(c_, cat);
    }
}

// A string: primitive, or constructed of segments of the same type. The
// octets are collected (up to 512) for the node's callback or shown.
int AsnDecoder::StringComponent(const AsnNode& n, const Header& h, int indent) {
    BYTE buffer[kStringBuffer];
    DWORD kept = 0;
    DWORD total = 0;
    const bool octets = c_.Has(DCAT_ASN_OCTETS);
    if (!h.constructed) {
        const DWORD length = h.contentEnd - h.content;
        kept = length < kStringBuffer ? length : kStringBuffer;
        std::memcpy(buffer, c_.frame + h.content, kept);
        total = length;
        if (octets && length) {
            // With a callback, just the raw octets are listed here and the callback below shows
            // the meaning.
            if (n.onString) {
                CloseLine();
                OctetLines(h.content, h.contentEnd, RawIndent(indent), false);
            } else {
                OpenValue(h.content, h.contentEnd, indent);
                // Reads from the frame and not from buffer, so a string longer than the buffer
                // appears in full.
                ShowStringValue(n, c_.frame + h.content, length, indent);
            }
        }
        c_.cur = h.contentEnd;
    } else {
        CloseLine();
        const int st = CollectSegments(n, h, indent, buffer, kept, total);
        if (st) return st;
    }
    if (n.onString) {
        CloseLine();
        // The callback gets the number of octets kept, which is smaller than the string length
        // when the buffer was too small. A non-zero status ends the decoding of this component.
        const int st = n.onString(&c_, indent, kept, buffer);
        if (st) return st;
    } else if (!octets || (!h.constructed && total == 0)) {
        // The empty range keeps OpenValue from writing octet lines.
        OpenValue(0, 0, indent);
        ShowStringValue(n, buffer, kept, indent);
    }
    // Uses total, not kept, so the check also holds for strings longer than the buffer.
    if (total > n.maxLength) Error(IDS_ASN_STRING_TOO_LONG);
    return Full();
}

int AsnDecoder::CollectSegments(const AsnNode& n, const Header& h, int indent, BYTE* buffer, DWORD& kept,
                                DWORD& total) {
    // Segments may themselves be constructed, and the input decides how deep. This level check
    // bounds the recursion.
    AsnLevel level;
    if (level.TooDeep()) return SkipTooDeep(h);
    const bool octets = c_.Has(DCAT_ASN_OCTETS);
    while (MoreContent(h)) {
        const DWORD before = c_.cur;
        // Segments must carry the universal tag of the string type itself, even if the outer
        // component was tagged otherwise.
        const Expect x = {false, kClassUniversal, n.universalTag, kUntagged, false};
        Header s;
        int st = ReadHeader(x, nullptr, indent + 2, s);
        if (st == kAsnNoMatch)
            st = NotInContext(IDS_ASN_UNKNOWN_COMPONENT, nullptr, indent + 2);
        else if (st == kAsnOk && !s.constructed) {
            const DWORD length = s.contentEnd - s.content;
            // kept does not exceed the buffer size, so this cannot wrap. With two segments of 300
            // octets, the second copies 212, leaving kept at 512 and total at 600.
            const DWORD room = kStringBuffer - kept;
            const DWORD copy = length < room ? length : room;
            std::memcpy(buffer + kept, c_.frame + s.content, copy);
            kept += copy;
            total += length;
            if (octets && length) {
                if (n.onString) {
                    OctetLines(s.content, s.contentEnd, RawIndent(indent + 2), false);
                } else {
                    OpenValue(s.content, s.contentEnd, indent + 2);
                    ShowStringValue(n, c_.frame + s.content, length, indent + 2);
                }
            }
            c_.cur = s.contentEnd;
        } else if (st == kAsnOk) {
            // buffer, kept and total are passed on, so nested segments append in the order of the
            // frame.
            st = CollectSegments(n, s, indent + 2, buffer, kept, total);
        }
        if (st) return st;
        if (c_.overflow) return kAsnFull;
        // A pass that did not move the cursor would repeat without end, so it stops with an error
        // status.
        if (c_.cur <= before) return kAsnEndMismatch;
    }
    return CheckContentEnd(h, nullptr, indent);
}

} // namespace qxdec
