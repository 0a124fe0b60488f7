// The BER component decoder: identifier and length octets, the name path of
// each component, the constructed types (CHOICE, SEQUENCE, SEQUENCE OF, SET
// OF, REF, ANY DEFINED BY, explicit tags) and the generic decoding of
// components that the type tree does not describe. The primitive values are
// in asn1_values.cpp.
#include "asn1_decoder.h"
#include "strings_core.h"
#include "strings_rose.h"

namespace qxdec {
namespace {

// Nested levels of the decoders running on this thread.
thread_local int tLevels = 0;

// The codes are compared with the top two bits of the identifier octet, shifted down to 0 to 3.
const tCodeText kClassTexts[] = {
    {kClassUniversal, IDS_ASN_CLASS_UNIVERSAL},
    {kClassApplication, IDS_ASN_CLASS_APPLICATION},
    {kClassContext, IDS_ASN_CLASS_CONTEXT},
    {kClassPrivate, IDS_ASN_CLASS_PRIVATE},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
const tCodeText kFormTexts[] = {
    {0, IDS_ASN_FORM_PRIMITIVE},
    {1, IDS_ASN_FORM_CONSTRUCTED},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};

#define QXD_ASN_CATS kAsnOctetsBit, kAsnOctetsBit, kAsnOctetsBit, kAsnOctetsBit
// An identifier octet of 0xA1 splits into class 2 (0xC0, shifted by 6), form 1 (0x20, shifted by
// 5) and tag 1 (0x1F).
const tFieldDesc kClassField = {
    0xC0, 6, {"%1u    ", IDS_ASN_LBL_CLASS, kClassTexts, nullptr, 1, QXD_ASN_CATS}};
const tFieldDesc kFormField = {0x20, 5, {"%1u    ", IDS_ASN_LBL_FORM, kFormTexts, nullptr, 1, QXD_ASN_CATS}};
const tFieldDesc kTagUniversal = {0x1F, 0, {"%-3u  ", IDS_ASN_LBL_TAG, nullptr, nullptr, 0, QXD_ASN_CATS}};
// The same five bits as kTagUniversal, but in brackets, as ASN.1 writes a tag outside the
// universal class.
const tFieldDesc kTagOther = {0x1F, 0, {"[%u]", IDS_ASN_LBL_TAG, nullptr, nullptr, 0, QXD_ASN_CATS}};
// Bit 8 of the first length octet: 0 for the short form, 1 for the long and the indefinite form.
const tFieldDesc kAsnLengthForm = {
    0x80, 7, {"%1u    ", IDS_ASN_LBL_LEN_FORM, nullptr, nullptr, 0, QXD_ASN_CATS}};
const tFieldDesc kLengthShort = {0x7F, 0, {"%-4u", IDS_ASN_LBL_LENGTH, nullptr, nullptr, 1, QXD_ASN_CATS}};
// In the long form the low seven bits count the length octets that follow, where the short form
// has the length itself.
const tFieldDesc kAsnLengthOctets = {
    0x7F, 0, {"%-4u", IDS_ASN_LBL_LEN_LEN, nullptr, nullptr, 1, QXD_ASN_CATS}};
// A long length spans several octets, so it has no mask and DecodeNumber is told how many to read.
const tValDesc kLengthLong = {"%-5u", IDS_ASN_LBL_LENGTH, nullptr, nullptr, 1, QXD_ASN_CATS};
#undef QXD_ASN_CATS

// Lengths of 4096 or more are refused.
constexpr DWORD kMaxLength = 4096;

} // namespace

// The test sees the count before this level is added, so kAsnMaxDepth levels may be open and the
// next one is refused. A refused level is counted too, which keeps the destructor's decrement
// balanced. Decoders nested on one thread share the count.
AsnLevel::AsnLevel() : tooDeep_(tLevels >= kAsnMaxDepth) {
    ++tLevels;
}

AsnLevel::~AsnLevel() {
    --tLevels;
}

// The end is cut to the frame's own end, because the reads below are checked against end_ only.
AsnDecoder::AsnDecoder(DecodeContext& c, DWORD end, const AsnOidArc* oidTree)
    : c_(c), end_(end < c.end ? end : c.end), oidTree_(oidTree) {}

// Decodes components side by side until the end, an error or a full output. With a root each one
// is first tried against it; without a root, or after a mismatch, the generic decoding takes over.
int AsnDecoder::Components(const AsnEntry* root, int indent) {
    int st = kAsnOk;
    while (c_.cur < end_) {
        // A value saved in one component must not select the ANY DEFINED BY type in the next.
        ClearSaved();
        const DWORD before = c_.cur;
        if (root) {
            // With tryFlag set, a mismatch comes back before anything is written, so the error can
            // stand in front of the component shown by its own tag.
            st = Component(*root, nullptr, kLinkPlain, true, indent);
            if (st == kAsnNoMatch) st = NotInContext(IDS_ASN_UNKNOWN_COMPONENT, nullptr, indent);
        } else {
            st = Unknown(IDS_ASN_UNKNOWN_COMPONENT, nullptr, indent);
        }
        CloseLine();
        // The check for progress keeps a component that consumed nothing from being decoded
        // forever.
        if (st || c_.overflow || c_.cur <= before) break;
    }
    return c_.overflow ? kAsnFull : st;
}

// ---- Layout ----

int AsnDecoder::Full() const {
    // Turns a full output into a status, so that the callers' checks for nonzero unwind the
    // recursion.
    return c_.overflow ? kAsnFull : kAsnOk;
}

int AsnDecoder::RawIndent(int indent) const {
    return c_.Has(DCAT_ASN_HEADER) ? 0 : indent;
}

// The category is kept because EndLine needs it when the line is closed later, often by another
// method.
void AsnDecoder::StartLine(DWORD cat, int indent) {
    BeginLine(c_, cat, c_.labelColumn + indent);
    lineOpen_ = true;
    lineCat_ = cat;
}

// Does nothing without an open line, so it can be called before any new output.
void AsnDecoder::CloseLine() {
    if (!lineOpen_) return;
    EndLine(c_, lineCat_);
    lineOpen_ = false;
}

void AsnDecoder::Error(UINT id) {
    // A name may still be waiting for its value on the open line; the error must not be appended
    // to it.
    CloseLine();
    EmitError(c_, id);
}

// The names of the levels not shown yet, outermost first: a CHOICE
// alternative follows "CHOICE" on a line of its own after "->", the type
// selected by ANY DEFINED BY follows on the same line, any other level on a
// line of its own. The line stays open for a value.
void AsnDecoder::WritePath(Link* me, DWORD pos, int indent) {
    // The walk goes from the innermost level outwards, so with more than ten pending names the
    // outermost are dropped. All of them are marked as shown, even with the category off. A shown
    // level therefore has only shown levels outside it, and the walk can stop at the first one.
    constexpr int kMaxShown = 10;
    Link* chain[kMaxShown];
    int n = 0;
    for (Link* l = me; l && !l->shown; l = l->outer) {
        l->shown = true;
        if (n < kMaxShown) chain[n++] = l;
    }
    const DWORD cat = DCAT_ASN_VALUE;
    if (n == 0 || !c_.Has(cat)) return;
    int first = 0;
    if (c_.Has(DCAT_ASN_OCTETS)) {
        BeginLine(c_, cat, c_.baseIndent);
        EmitOffsetAndByte(c_, pos, kAsnOctetsBit);
        // The line starts at baseIndent with the offset and the octet; the lead brings the name to
        // labelColumn + indent, the column it has without octets.
        first = c_.labelColumn - c_.baseIndent - 8 + indent;
    } else {
        BeginLine(c_, cat, c_.labelColumn + indent);
    }
    lineOpen_ = true;
    lineCat_ = cat;
    for (int i = n - 1; i >= 0; --i) {
        const Link& l = *chain[i];
        const bool isFirst = i == n - 1;
        const int lead = isFirst ? first : 0;
        if (l.kind == kLinkChoice) {
            // Only an alternative whose enclosing name was just written can put "CHOICE" behind
            // it. If that name was shown earlier, the arrow opens the line.
            if (!isFirst) {
                EmitString(c_, cat, 1, 13, IDS_ASN_PATH_CHOICE);
                CloseLine();
                StartLine(cat, indent);
            }
            EmitString(c_, cat, lead, 13, IDS_ASN_PATH_ARROW);
            EmitString(c_, cat, 1, 13, l.name != IDS_NONE ? l.name : IDS_ASN_PATH_NO_NAME);
        } else if (l.kind == kLinkDefinedBy) {
            EmitString(c_, cat, isFirst ? lead : 1, 13, IDS_ASN_PATH_DEFINED_BY);
            EmitString(c_, cat, 1, 13, l.name);
        } else {
            if (!isFirst) {
                CloseLine();
                StartLine(cat, indent);
            }
            EmitString(c_, cat, lead, 13, l.name);
        }
    }
}

// ---- Header ----

bool AsnDecoder::PeekTag(DWORD pos, BYTE& tagClass, bool& constructed, DWORD& tag, DWORD& tagEnd) const {
    // Looks ahead without moving the cursor or writing anything. 0xA3 gives class 2, constructed,
    // tag 3; the octets BF 81 01 give tag (1 << 7) | 1 = 129 with tagEnd three octets on.
    if (pos >= end_) return false;
    const BYTE o = c_.frame[pos];
    tagClass = o >> 6;
    constructed = (o & 0x20) != 0;
    tag = o & 0x1F;
    tagEnd = pos + 1;
    if (tag != 0x1F) return true;
    // Long form: base-128 octets, bit 8 set on all but the last.
    DWORD value = 0;
    int used = 0;
    for (;;) {
        if (tagEnd >= end_) {
            // A number cut off by the end still counts as a tag, with an impossible value. As
            // tagEnd is then end_, ReadHeader reports the end if it accepts the tag.
            tag = 0xFFFFFFFF;
            return true;
        }
        const BYTE b = c_.frame[tagEnd++];
        ++used;
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) break;
    }
    // Four octets carry 28 bits and fit; a fifth could exceed 32 bits, so longer numbers become
    // the overflow marker, even with leading zeros.
    tag = used > 4 ? 0xFFFFFFFF : value;
    return true;
}

// Runs while the cursor is still on the identifier octet; ReadHeader moves it only afterwards.
void AsnDecoder::ShowTagFields(const Expect& x, const Header& h, DWORD tagEnd, int rawIndent) {
    const DWORD cat = DCAT_ASN_OCTETS;
    DecodeFieldEx(c_, kClassField, rawIndent, true);
    DecodeFieldEx(c_, kFormField, rawIndent, false);
    const bool universal = h.tagClass == kClassUniversal;
    // Taken from the octet itself, because h.tag already holds the decoded number and a small
    // number may also be coded in the long form.
    const bool longForm = (c_.frame[h.start] & 0x1F) == 0x1F;
    if (longForm) {
        DecodeFieldEx(c_, kTagUniversal, rawIndent, false);
        EndLine(c_, cat);
        for (DWORD pos = h.start + 1; pos < tagEnd; ++pos) {
            BeginLine(c_, cat, c_.baseIndent);
            EmitOffsetAndByte(c_, pos, kAsnOctetsBit);
            EmitBitPattern(c_, cat, 1, 7, 0xFF, c_.frame[pos]);
            // Only the last octet's line stays open, to take the finished tag number.
            if (pos + 1 < tagEnd) {
                EndLine(c_, cat);
                continue;
            }
            EmitString(c_, cat, rawIndent + 2, 8, IDS_ASN_LBL_TAG_NUMBER);
            if (h.tag == 0xFFFFFFFF) {
                EmitString(c_, cat, 1, 10, IDS_ASN_OVERFLOW);
                EndLine(c_, cat);
                return;
            }
            EmitFormatted(c_, cat, 1, 9, universal ? "%-3u  " : "[%u]", h.tag);
        }
    } else {
        DecodeFieldEx(c_, universal ? kTagUniversal : kTagOther, rawIndent, false);
    }
    if (universal) {
        // A universal tag names its type. An implicit tag hides it, so the type it replaces is
        // shown instead.
        EmitString(c_, cat, 1, 10, AsnTagText(h.tag));
    } else if (x.implicitOf != kUntagged) {
        EmitString(c_, cat, 1, 10, IDS_ASN_IMPLICIT);
        EmitString(c_, cat, 1, 10, AsnTagText(x.implicitOf));
    } else if (x.isExplicit) {
        EmitString(c_, cat, 1, 10, IDS_ASN_EXPLICIT);
    }
    EndLine(c_, cat);
}

// Identifier and length octets at the cursor. A tag other than the expected
// one returns kAsnNoMatch without output. On success the cursor is on the
// first content octet.
int AsnDecoder::ReadHeader(const Expect& x, Link* me, int indent, Header& h) {
    BYTE tagClass = 0;
    bool constructed = false;
    DWORD tag = 0, tagEnd = 0;
    const DWORD start = c_.cur;
    if (!PeekTag(start, tagClass, constructed, tag, tagEnd)) {
        Error(IDS_ASN_END_OF_COMPONENT);
        c_.cur = end_;
        return kAsnBeyondEnd;
    }
    // Has to come before WritePath, which marks the levels as shown. A CHOICE tries its
    // alternatives one after the other, and a failed one would otherwise use up the names of the
    // levels around it.
    if (!x.any && (tagClass != x.tagClass || tag != x.tag)) return kAsnNoMatch;
    h = Header{start, tagClass, constructed, tag, false, 0, 0};

    WritePath(me, start, indent);
    // With header or octet lines the value gets a line of its own; without them the name's line
    // stays open for it.
    if (c_.Has(DCAT_ASN_HEADER) || c_.Has(DCAT_ASN_OCTETS)) CloseLine();
    const int rawIndent = RawIndent(indent);
    if (c_.Has(DCAT_ASN_OCTETS)) ShowTagFields(x, h, tagEnd, rawIndent);

    // -1 means that no form is prescribed, as for an unknown component outside the universal
    // class. An implicit tag takes over the form of the type it replaces, and an explicit tag is
    // constructed because it wraps a whole component.
    int form = -1;
    UINT formError = IDS_ASN_UNIVERSAL_FORM;
    if (tagClass == kClassUniversal)
        form = AsnRequiredForm(tag < 32 ? static_cast<BYTE>(tag) : kUntagged);
    else if (x.implicitOf != kUntagged)
        form = AsnRequiredForm(x.implicitOf);
    else if (x.isExplicit) {
        form = 1;
        formError = IDS_ASN_EXPLICIT_FORM;
    }
    if (form >= 0 && form != (constructed ? 1 : 0)) {
        Error(formError);
        // The cursor is still on the identifier octet here.
        return kAsnWrongForm;
    }

    c_.cur = tagEnd;
    // A tag that ends the data has no length octet, and ReadLength reads that octet without a
    // check of its own.
    if (c_.cur >= end_) {
        Error(IDS_ASN_END_OF_COMPONENT);
        c_.cur = end_;
        return kAsnBeyondEnd;
    }
    return ReadLength(h, rawIndent, h);
}

int AsnDecoder::ReadLength(const Header& h0, int rawIndent, Header& h) {
    const DWORD cat = DCAT_ASN_OCTETS;
    const bool show = c_.Has(cat);
    const DWORD pos = c_.cur;
    const BYTE o = c_.frame[pos];
    // ReadHeader passes one object as both h0 and h; the copy then changes nothing.
    h = h0;
    if (o == 0x80) {
        if (show) {
            DecodeFieldEx(c_, kAsnLengthForm, rawIndent, true);
            EmitString(c_, cat, 1, 10, IDS_ASN_LEN_INDEFINITE);
            EndLine(c_, cat);
        }
        // Only constructed content can mark its end by a component of two zero octets; in
        // primitive content they could be data.
        if (!h.constructed) {
            Error(IDS_ASN_PRIMITIVE_INDEFINITE);
            return kAsnIndefinitePrimitive;
        }
        h.indefinite = true;
        c_.cur = pos + 1;
        h.content = c_.cur;
        // Just an upper bound: the real end is the 00 00 pair that MoreContent looks for.
        h.contentEnd = end_;
        return Full();
    }

    DWORD length = 0;
    if (!(o & 0x80)) {
        if (show) {
            DecodeFieldEx(c_, kAsnLengthForm, rawIndent, true);
            EmitString(c_, cat, 1, 10, IDS_ASN_LEN_SHORT);
            EndLine(c_, cat);
            DecodeFieldEx(c_, kLengthShort, rawIndent, false);
        }
        length = o & 0x7F;
        c_.cur = pos + 1;
    } else {
        // Octets 82 01 2C have n = 2 and give the length 0x012C = 300.
        const DWORD n = o & 0x7F;
        if (show) {
            DecodeFieldEx(c_, kAsnLengthForm, rawIndent, true);
            EmitString(c_, cat, 1, 10, IDS_ASN_LEN_LONG);
            EndLine(c_, cat);
            DecodeFieldEx(c_, kAsnLengthOctets, rawIndent, false);
        }
        // The length octets pos+1 .. pos+n must lie before the end.
        if (n >= end_ - pos) {
            // The remaining count includes the octet at pos: with pos 10 and end 13 two octets can
            // follow, so n = 3 is refused.
            Error(IDS_ASN_LENGTH_OCTETS_TOO_LONG);
            c_.cur = end_;
            return kAsnBeyondEnd;
        }
        for (DWORD i = 1; i <= n; ++i) {
            // Another shift by 8 would push bits out of 32, so the length goes to the maximum and
            // is refused below. Leading zero octets do no harm, since the value and not n is
            // tested.
            if (length > 0xFFFFFF) {
                length = 0xFFFFFFFF;
                break;
            }
            length = (length << 8) | c_.frame[pos + i];
        }
        // DecodeNumber starts at the cursor. Afterwards the cursor is set from n, so the position
        // doesn't depend on whether the octets are shown.
        c_.cur = pos + 1;
        if (show) DecodeNumber(c_, kLengthLong, rawIndent, static_cast<int>(n));
        c_.cur = pos + 1 + n;
    }
    h.content = c_.cur;
    // 4095 is the largest length accepted. Subtracting can't wrap, as the content starts at or
    // before end_. The test is against the decoder's end, not the enclosing component's; a
    // component that runs past its parent is found by the parent's CheckContentEnd.
    if (length >= kMaxLength || length > end_ - h.content) {
        Error(IDS_ASN_LENGTH_TOO_LONG);
        return kAsnBeyondEnd;
    }
    h.contentEnd = h.content + length;
    return Full();
}

bool AsnDecoder::MoreContent(const Header& h) const {
    if (!h.indefinite) return c_.cur < h.contentEnd;
    // Also stops when fewer than two octets are left; CheckContentEnd then finds no 00 00 and
    // reports the mismatch.
    return c_.cur + 1 < end_ && (c_.frame[c_.cur] != 0 || c_.frame[c_.cur + 1] != 0);
}

// To be called once MoreContent has turned false. A definite length must be met exactly, so
// content that ran past it is an error as well.
int AsnDecoder::CheckContentEnd(const Header& h, Link* me, int indent) {
    if (!h.indefinite) {
        if (c_.cur == h.contentEnd) return Full();
    } else if (c_.cur + 1 < end_ && c_.frame[c_.cur] == 0 && c_.frame[c_.cur + 1] == 0) {
        // The two zero octets read as a component with tag 0 and length 0, which shows them and
        // moves the cursor behind them.
        return Unknown(IDS_ASN_TAG_END_OF_CONTENTS, me, indent + 2);
    }
    Error(IDS_ASN_LENGTH_MISMATCH);
    return kAsnEndMismatch;
}

// The content of a constructed component one level too deep: reported and
// shown undecoded. A definite length lets the decoding go on after it.
int AsnDecoder::SkipTooDeep(const Header& h) {
    Error(IDS_ASN_TOO_DEEP);
    // With an indefinite length the end could only be found by decoding the nested levels, so the
    // rest up to end_ is shown and the status stops the decoding.
    const DWORD to = h.indefinite ? end_ : h.contentEnd;
    if (c_.cur < to) ShowHexLines(c_.frame + c_.cur, to - c_.cur, 0);
    c_.cur = to;
    if (h.indefinite) return c_.overflow ? kAsnFull : kAsnBeyondEnd;
    return Full();
}

// ---- Structure ----

const AsnDefined* AsnDecoder::LookupDefined(const AsnNode& n) const {
    // Selects the type by the value saved from an earlier component. A row with that very value
    // wins wherever it stands; the row for other values counts only if the saved value has a name.
    if (saved_ == kNoSavedValue || !n.defined) return nullptr;
    const AsnDefined* others = nullptr;
    for (const AsnDefined* row = n.defined; row->value != kAsnListEnd; ++row) {
        if (row->value == saved_) return row;
        if (row->value == kAsnOtherNamed) others = row;
    }
    return savedName_ != IDS_NONE ? others : nullptr;
}

AsnEntry AsnDecoder::DefinedEntry(const AsnDefined& row) const {
    // The row for other values may have no name of its own and then borrows that of the saved
    // value.
    const WORD name = row.value == kAsnOtherNamed && row.name == IDS_NONE ? savedName_ : row.name;
    return AsnEntry{name, kClassUniversal, kUntagged, 1, row.node};
}

// The common way into each type: it resolves references, adds the name level and leaves the
// decoding to ComponentOfNode. tryFlag tells what a mismatch does: set, it is returned for the
// caller to try something else; clear, the component is shown as unknown.
int AsnDecoder::Component(const AsnEntry& e, Link* outer, BYTE linkKind, bool tryFlag, int indent) {
    const AsnNode& n = *e.node;
    const bool tagged = e.tagNumber != kUntagged;
    // A reference gives its own name and tag to the referenced type unless
    // the referring entry has them.
    if (n.kind == kAsnRef && !(tagged && !e.implicit)) {
        // A reference with an explicit tag is not merged; it goes on to ExplicitWrapper, which
        // reads the outer tag first.
        AsnEntry merged = *n.entries;
        if (e.name != IDS_NONE) merged.name = e.name;
        if (tagged) {
            merged.tagClass = e.tagClass;
            merged.tagNumber = e.tagNumber;
            merged.implicit = 1;
        }
        // Calls itself so that a reference to a reference is resolved too.
        return Component(merged, outer, linkKind, tryFlag, indent);
    }
    if (n.kind == kAsnAny && !tagged)
        return Unknown(e.name != IDS_NONE ? e.name : IDS_ASN_ANY, outer, indent);

    // The link lives on the stack and is valid only during this call, which is enough because the
    // levels inside run within it.
    Link link = {e.name, linkKind, false, outer};
    const bool own = e.name != IDS_NONE || linkKind == kLinkChoice;
    // A level without a name adds nothing to the path, so inner levels hang directly on the outer
    // one. A CHOICE alternative keeps its link even without a name, to show its arrow.
    Link* me = own ? &link : outer;
    // The alternatives of a CHOICE are marked as such when the CHOICE has a
    // name to show them under.
    const bool choiceMarks = own || (outer && outer->kind == kLinkDefinedBy && !outer->shown);
    const int st = ComponentOfNode(e, me, choiceMarks, tryFlag, indent);
    if (st == kAsnNoMatch && !tryFlag) return Unknown(IDS_ASN_UNKNOWN_COMPONENT, outer, indent);
    return st;
}

int AsnDecoder::ComponentOfNode(const AsnEntry& e, Link* me, bool choiceMarks, bool tryFlag, int indent) {
    const AsnNode& n = *e.node;
    const bool tagged = e.tagNumber != kUntagged;
    const bool untaggedKind =
        n.kind == kAsnChoice || n.kind == kAsnAny || n.kind == kAsnAnyDefinedBy || n.kind == kAsnRef;
    // These kinds have no universal tag that an implicit tag could replace, so a tag on them wraps
    // the component whatever the entry says.
    if (tagged && (!e.implicit || untaggedKind)) return ExplicitWrapper(e, me, indent);

    switch (n.kind) {
    case kAsnChoice:
        return ChoiceOf(e, me, choiceMarks, indent);
    case kAsnAnyDefinedBy:
        return DefinedBy(e, me, tryFlag, indent);
    case kAsnSequence:
        return DecodeSequence(e, me, indent);
    case kAsnSequenceOf:
    case kAsnSetOf:
        return DecodeList(e, me, indent);
    case kAsnNull:
    case kAsnBoolean:
    case kAsnEnumerated:
    case kAsnInteger:
    case kAsnObjectId:
    case kAsnString:
        break;
    default:
        return Unknown(IDS_ASN_UNKNOWN_COMPONENT, me, indent);
    }

    const BYTE universal = AsnUniversalTag(n);
    Expect x = {false, kClassUniversal, universal, kUntagged, false};
    // The outer tag is expected in the data, while the universal one goes along for the check of
    // the form and for the display.
    if (tagged) x = Expect{false, e.tagClass, e.tagNumber, universal, false};
    Header h;
    int st = ReadHeader(x, me, indent, h);
    if (st) return st;
    if (n.kind == kAsnString) return StringComponent(n, h, indent);
    st = Primitive(n, h, indent);
    // Set from the header, whatever Primitive has read, so the next component starts at the right
    // octet.
    c_.cur = h.contentEnd;
    return st ? st : Full();
}

int AsnDecoder::ExplicitWrapper(const AsnEntry& e, Link* me, int indent) {
    const Expect x = {false, e.tagClass, e.tagNumber, kUntagged, true};
    Header h;
    int st = ReadHeader(x, me, indent, h);
    if (st) return st;
    CloseLine();
    // Counts as long as the object lives, so it must stay a local variable until the content is
    // decoded.
    AsnLevel level;
    if (level.TooDeep()) return SkipTooDeep(h);
    const AsnEntry inner = {IDS_NONE, kClassUniversal, kUntagged, 1, e.node};
    // Once the outer tag has matched, no alternative is left to try, so wrong content is shown as
    // unknown. CheckContentEnd then finds anything behind the one component inside.
    st = Component(inner, me, kLinkPlain, false, indent + 2);
    if (st) return st;
    return CheckContentEnd(h, me, indent);
}

int AsnDecoder::ChoiceOf(const AsnEntry& e, Link* me, bool choiceMarks, int indent) {
    const AsnNode& n = *e.node;
    for (WORD i = 0; i < n.count; ++i) {
        const int st = Component(n.entries[i], me, choiceMarks ? kLinkChoice : kLinkPlain, true, indent);
        // An error also ends the search: the alternative's tag had matched, and part of it may
        // already be written.
        if (st != kAsnNoMatch) return st;
    }
    return kAsnNoMatch;
}

int AsnDecoder::DefinedBy(const AsnEntry& e, Link* me, bool tryFlag, int indent) {
    const AsnDefined* row = LookupDefined(*e.node);
    // Without a saved value or a fitting row the type can't be known; the caller then shows the
    // component by its own tag.
    if (!row) return kAsnNoMatch;
    Link defined = {e.node->definingName, kLinkDefinedBy, false, me};
    return Component(DefinedEntry(*row), &defined, kLinkPlain, tryFlag, indent);
}

bool AsnDecoder::MissingIsReported(const AsnMember& m) const {
    if (m.optional) return false;
    // Absence counts as an error only if the saved value selects a type that may not be absent.
    // With no type selected nothing is reported.
    if (m.entry.node->kind == kAsnAnyDefinedBy) {
        const AsnDefined* row = LookupDefined(*m.entry.node);
        return row && !row->absentOk;
    }
    return true;
}

void AsnDecoder::ReportMissing(const AsnMember& m) {
    if (!MissingIsReported(m)) return;
    WORD name = m.entry.name;
    const AsnNode& n = *m.entry.node;
    // An unnamed member goes by the name of the type it refers to, and a general text stands in if
    // that has none either.
    if (name == IDS_NONE && n.kind == kAsnRef) name = n.entries->name;
    if (name == IDS_NONE) name = n.kind == kAsnAnyDefinedBy ? IDS_ASN_DEFINED_BY_COMPONENT : IDS_ASN_NO_NAME;
    CloseLine();
    EmitString(c_, DCAT_TEXT, 0, 0, IDS_ASN_MISSING);
    EmitString(c_, DCAT_TEXT, 0, 0, name);
    EndLine(c_, DCAT_TEXT);
}

// Whether a component with this tag can be the entry's component.
bool AsnDecoder::Accepts(const AsnEntry& e, BYTE tagClass, DWORD tag) const {
    const AsnNode& n = *e.node;
    // Has to agree with the tags Component expects; otherwise DecodeSequence would pick a member
    // that then refuses the component.
    if (e.tagNumber != kUntagged) return tagClass == e.tagClass && tag == e.tagNumber;
    switch (n.kind) {
    case kAsnRef:
        return Accepts(*n.entries, tagClass, tag);
    case kAsnChoice:
        for (WORD i = 0; i < n.count; ++i)
            if (Accepts(n.entries[i], tagClass, tag)) return true;
        return false;
    case kAsnAnyDefinedBy: {
        const AsnDefined* row = LookupDefined(n);
        return row && Accepts(DefinedEntry(*row), tagClass, tag);
    }
    default: {
        const BYTE universal = AsnUniversalTag(n);
        // A type without a universal tag takes whatever comes.
        return universal == kUntagged || (tagClass == kClassUniversal && tag == universal);
    }
    }
}

int AsnDecoder::DecodeSequence(const AsnEntry& e, Link* me, int indent) {
    const AsnNode& n = *e.node;
    Expect x = {false, kClassUniversal, 16, kUntagged, false};
    if (e.tagNumber != kUntagged) x = Expect{false, e.tagClass, e.tagNumber, 16, false};
    Header h;
    int st = ReadHeader(x, me, indent, h);
    if (st) return st;
    CloseLine();
    AsnLevel level;
    if (level.TooDeep()) return SkipTooDeep(h);
    if (!MoreContent(h)) EmptyNote(indent);
    // For members A, B and C with A and C received, next is 1 after A. C is found at k = 2, B is
    // checked as missing, and next becomes 3.
    WORD next = 0; // members before this one were received or passed over
    while (MoreContent(h)) {
        const DWORD before = c_.cur;
        BYTE tagClass = 0;
        bool constructed = false;
        DWORD tag = 0, tagEnd = 0;
        PeekTag(c_.cur, tagClass, constructed, tag, tagEnd);
        WORD k = next;
        // Searches forward only. A component out of order or repeated finds no member, is reported
        // as out of context and leaves next alone, so later members can still match.
        while (k < n.count && !Accepts(n.members[k].entry, tagClass, tag))
            ++k;
        st = kAsnNoMatch;
        if (k < n.count) {
            for (WORD j = next; j < k; ++j)
                ReportMissing(n.members[j]);
            next = k + 1;
            st = Component(n.members[k].entry, me, kLinkPlain, true, indent + 2);
        }
        // Reached without a fitting member or when the chosen one refused the tag; in both cases
        // the cursor is still on the component.
        if (st == kAsnNoMatch) st = NotInContext(IDS_ASN_UNKNOWN_COMPONENT, me, indent + 2);
        if (st) return st;
        if (c_.overflow) return kAsnFull;
        // Stops the loop if a component was accepted without using up any octets.
        if (c_.cur <= before) return kAsnEndMismatch;
    }
    // What the content ended without is checked here; the loop above only checks members in front
    // of one it found.
    for (WORD j = next; j < n.count; ++j)
        ReportMissing(n.members[j]);
    return CheckContentEnd(h, me, indent);
}

void AsnDecoder::EmptyNote(int indent) {
    StartLine(DCAT_ASN_VALUE, indent + 2);
    EmitString(c_, DCAT_ASN_VALUE, 0, 13, IDS_ASN_EMPTY_COMPONENT);
    CloseLine();
}

int AsnDecoder::DecodeList(const AsnEntry& e, Link* me, int indent) {
    const AsnNode& n = *e.node;
    // The universal tags of SET OF and SEQUENCE OF; an implicit tag replaces them in the data but
    // not in the check of the form.
    const BYTE universal = n.kind == kAsnSetOf ? 17 : 16;
    Expect x = {false, kClassUniversal, universal, kUntagged, false};
    if (e.tagNumber != kUntagged) x = Expect{false, e.tagClass, e.tagNumber, universal, false};
    Header h;
    int st = ReadHeader(x, me, indent, h);
    if (st) return st;
    CloseLine();
    AsnLevel level;
    if (level.TooDeep()) return SkipTooDeep(h);
    if (!MoreContent(h)) EmptyNote(indent);
    while (MoreContent(h)) {
        const DWORD before = c_.cur;
        // tryFlag is clear, so an element of another type is shown as unknown and the list goes on
        // behind it.
        st = Component(*n.entries, me, kLinkPlain, false, indent + 2);
        if (st) return st;
        if (c_.overflow) return kAsnFull;
        if (c_.cur <= before) return kAsnEndMismatch;
    }
    return CheckContentEnd(h, me, indent);
}

int AsnDecoder::NotInContext(WORD name, Link* outer, int indent) {
    Error(IDS_ASN_NOT_IN_CONTEXT);
    return Unknown(name, outer, indent);
}

// A component that the tree does not describe: a universal one of a known
// type by that type, any other with any tag; constructed content component
// by component, primitive content as undecoded octets.
int AsnDecoder::Unknown(WORD name, Link* outer, int indent) {
    BYTE tagClass = 0;
    bool constructed = false;
    DWORD tag = 0, tagEnd = 0;
    if (!PeekTag(c_.cur, tagClass, constructed, tag, tagEnd)) {
        Error(IDS_ASN_END_OF_COMPONENT);
        c_.cur = end_;
        return kAsnBeyondEnd;
    }
    if (tagClass == kClassUniversal && tag < 32) {
        // The fallback type must accept this very tag. Component would otherwise come back here
        // with the cursor unmoved, and the two would call each other without end.
        if (const AsnNode* fallback = AsnFallbackNode(static_cast<BYTE>(tag))) {
            const AsnEntry e = {name, kClassUniversal, kUntagged, 1, fallback};
            return Component(e, outer, kLinkPlain, false, indent);
        }
    }
    Link link = {name, kLinkPlain, false, outer};
    // Accepts any tag and prescribes no form; for a universal tag ReadHeader still applies the
    // form of its type.
    const Expect any = {true, 0, 0, kUntagged, false};
    Header h;
    int st = ReadHeader(any, &link, indent, h);
    if (st) return st;
    if (!h.constructed) {
        ShowUndecoded(h.content, h.contentEnd, indent);
        c_.cur = h.contentEnd;
        return Full();
    }
    CloseLine();
    AsnLevel level;
    // Each constructed level takes one AsnLevel, which bounds the recursion on deeply nested data.
    if (level.TooDeep()) return SkipTooDeep(h);
    while (MoreContent(h)) {
        const DWORD before = c_.cur;
        st = Unknown(IDS_ASN_UNKNOWN_COMPONENT, &link, indent + 2);
        if (st) return st;
        if (c_.overflow) return kAsnFull;
        if (c_.cur <= before) return kAsnEndMismatch;
    }
    return CheckContentEnd(h, &link, indent);
}

// Starts at the context's cursor and leaves it where the decoding stopped. Without a root all
// components are decoded by their tags alone. The result is kAsnOk, the first error or kAsnFull.
int DecodeAsnComponents(DecodeContext& c, DWORD end, const AsnEntry* root, const AsnOidArc* oidTree,
                        int indent) {
    AsnDecoder decoder(c, end, oidTree);
    return decoder.Components(root, indent);
}

} // namespace qxdec
