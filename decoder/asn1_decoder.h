// The BER component decoder: walks a type tree over the components at the
// cursor, shows each one with its name path, header fields and value, and
// decodes components that the tree does not describe generically. One
// decoder lives on the stack of the element decoder that uses it.
//
// Output categories: DCAT_ASN_VALUE holds name paths, values and value texts;
// DCAT_ASN_HEADER puts values on lines of their own and the header and octet
// lines at the base indent; DCAT_ASN_OCTETS shows the header fields and the
// content octets with their raw columns.
#pragma once

#include "asn1_nodes.h"

namespace qxdec {

// The bit number of DCAT_ASN_OCTETS.
inline constexpr BYTE kAsnOctetsBit = 7;

class AsnDecoder {
public:
    AsnDecoder(DecodeContext& c, DWORD end, const AsnOidArc* oidTree);

    // The components to the end, each from root (null: unknown components).
    int Components(const AsnEntry* root, int indent);

private:
    // Kind of the construct that encloses a name link.
    enum LinkKind : BYTE { kLinkChoice = 0, kLinkDefinedBy = 1, kLinkPlain = 3 };

    // One level of the name path, on the stack of the level's decoding.
    struct Link {
        WORD name;
        BYTE kind;
        bool shown; // already part of a path that was written
        Link* outer;
    };

    // What the header of a component said.
    struct Header {
        DWORD start;
        BYTE tagClass;
        bool constructed;
        DWORD tag;
        bool indefinite;
        DWORD content;    // first content octet
        DWORD contentEnd; // just past the content (definite length)
    };

    // Expected tag of a header: class and number, or any.
    struct Expect {
        bool any;
        BYTE tagClass;
        DWORD tag;
        BYTE implicitOf; // universal tag implied by an IMPLICIT tag, or kUntagged
        bool isExplicit;
    };

    // ---- Structure (asn1_ber.cpp) ----
    int Component(const AsnEntry& e, Link* outer, BYTE linkKind, bool tryFlag, int indent);
    int ComponentOfNode(const AsnEntry& e, Link* me, bool choiceMarks, bool tryFlag, int indent);
    int ExplicitWrapper(const AsnEntry& e, Link* me, int indent);
    int ChoiceOf(const AsnEntry& e, Link* me, bool choiceMarks, int indent);
    int DecodeSequence(const AsnEntry& e, Link* me, int indent);
    int DecodeList(const AsnEntry& e, Link* me, int indent);
    bool Accepts(const AsnEntry& e, BYTE tagClass, DWORD tag) const;
    void EmptyNote(int indent);
    int DefinedBy(const AsnEntry& e, Link* me, bool tryFlag, int indent);
    int Unknown(WORD name, Link* outer, int indent);
    int NotInContext(WORD name, Link* outer, int indent);
    void ReportMissing(const AsnMember& m);
    bool MissingIsReported(const AsnMember& m) const;
    const AsnDefined* LookupDefined(const AsnNode& n) const;
    AsnEntry DefinedEntry(const AsnDefined& row) const;

    // ---- Header and layout (asn1_ber.cpp) ----
    bool PeekTag(DWORD pos, BYTE& tagClass, bool& constructed, DWORD& tag, DWORD& tagEnd) const;
    int ReadHeader(const Expect& x, Link* me, int indent, Header& h);
    int ReadLength(const Header& h0, int indent, Header& h);
    void ShowTagFields(const Expect& x, const Header& h, DWORD tagEnd, int rawIndent);
    bool MoreContent(const Header& h) const;
    int CheckContentEnd(const Header& h, Link* me, int indent);
    int SkipTooDeep(const Header& h);
    void WritePath(Link* me, DWORD pos, int indent);
    void StartLine(DWORD cat, int indent);
    void CloseLine();
    void Error(UINT id);
    int RawIndent(int indent) const;
    int Full() const;
    void ClearSaved() {
        saved_ = kNoSavedValue;
        savedName_ = IDS_NONE;
    }

    // ---- Values (asn1_values.cpp) ----
    int Primitive(const AsnNode& n, const Header& h, int indent);
    void OpenValue(DWORD from, DWORD to, int indent);
    void CloseValue();
    void OctetLines(DWORD from, DWORD to, int indent, bool valueLabel);
    void ShowUndecoded(DWORD from, DWORD to, int indent);
    void ShowHexLines(const BYTE* p, DWORD count, int indent);
    int NullValue(const Header& h, int indent);
    int BooleanValue(const AsnNode& n, const Header& h, int indent);
    int IntegerValue(const AsnNode& n, const Header& h, int indent);
    int ObjectIdValue(const AsnNode& n, const Header& h, int indent);
    int StringComponent(const AsnNode& n, const Header& h, int indent);
    int CollectSegments(const AsnNode& n, const Header& h, int indent, BYTE* buffer, DWORD& kept,
                        DWORD& total);
    void ShowStringValue(const AsnNode& n, const BYTE* p, DWORD count, int indent);

    DecodeContext& c_;
    DWORD end_; // end of the components (the element's end)
    const AsnOidArc* oidTree_;
    DWORD saved_ = kNoSavedValue; // the saved-value slot
    WORD savedName_ = IDS_NONE;   // the name of the saved value, if it has one
    bool lineOpen_ = false;       // a name path waits for its value on its line
    DWORD lineCat_ = DCAT_ASN_VALUE;
};

// Nesting levels across decoders of one thread, so that components inside an
// element list inside a component count with the outer ones.
class AsnLevel {
public:
    AsnLevel();
    ~AsnLevel();
    bool TooDeep() const { return tooDeep_; }

private:
    bool tooDeep_;
};

} // namespace qxdec
