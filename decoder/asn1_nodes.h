// Type nodes of the BER component decoder: constant tables that describe an
// ASN.1 type tree (CHOICE, SEQUENCE, SEQUENCE OF, ... down to the primitive
// types), the component entries that name and tag them, and the object
// identifier name tree. The supplementary-service tree is built from them in
// the rose_*.cpp files; the decoder walks it in asn1_*.cpp.
#pragma once

#include "context.h"
#include "strings_rose.h"

#include <cstddef>

namespace qxdec {

struct AsnNode;

// Node kinds.
enum AsnKind : BYTE {
    kAsnChoice = 0,
    kAsnSequence = 1,
    kAsnSequenceOf = 2,
    kAsnSetOf = 3,
    kAsnRef = 4,
    kAsnAny = 5,
    kAsnAnyDefinedBy = 6,
    kAsnNull = 7,
    kAsnBoolean = 8,
    kAsnEnumerated = 9,
    kAsnInteger = 10,
    kAsnObjectId = 11,
    kAsnString = 12,
    kAsnGeneric = 13,
};

// Tag classes (bits 8-7 of the identifier octet).
enum AsnClass : BYTE { kClassUniversal = 0, kClassApplication = 1, kClassContext = 2, kClassPrivate = 3 };

constexpr BYTE kUntagged = 255;
constexpr DWORD kNoSavedValue = 0xFFFFFFFF;

// Receives the collected octets of a string component in place of showing
// them: 0, or a nonzero status that ends the decoding.
typedef int (*AsnStringCallback)(DecodeContext* c, int indent, DWORD length, const BYTE* buffer);

// A component: its name (string id, IDS_NONE for none), its tag (class and
// number, kUntagged for the node's own tag), IMPLICIT (1) or EXPLICIT (0)
// tagging, and its type.
struct AsnEntry {
    WORD name;
    BYTE tagClass;
    BYTE tagNumber;
    BYTE implicit;
    const AsnNode* node;
};

// A member of a SEQUENCE.
struct AsnMember {
    AsnEntry entry;
    BYTE optional;
};

// A row of an ANY DEFINED BY list: the defining value and the type it
// selects, with the name the type is shown under (IDS_NONE: the node is shown
// without a name of its own). absentOk: a component that is missing is not
// reported (the type is optional for that value). A row with the value
// kAsnOtherNamed serves every other defining value that has a name (an
// INTEGER value listed in its texts, an OBJECT IDENTIFIER named in the tree):
// its type is shown under that name. A list ends with value kAsnListEnd.
struct AsnDefined {
    DWORD value;
    const AsnNode* node;
    WORD name;
    BYTE absentOk;
};
constexpr DWORD kAsnListEnd = 0xFFFFFFFF;
constexpr DWORD kAsnOtherNamed = 0xFFFFFFFE;

struct AsnNode {
    BYTE kind;
    BYTE defines;      // INTEGER, OBJECT IDENTIFIER: the value is stored in the saved-value slot
    BYTE universalTag; // STRING: 4 OCTET STRING, 18 NumericString, 22 IA5String, ...
    BYTE ranged;       // INTEGER: minimum and maximum apply
    LONG minimum;
    LONG maximum;
    WORD maxLength;          // STRING: 0xFFFF for none
    WORD definingName;       // ANY DEFINED BY: name of the defining component
    WORD count;              // CHOICE alternatives, SEQUENCE members
    const AsnEntry* entries; // CHOICE: alternatives; SEQUENCE OF, SET OF, REF: the one entry
    const AsnMember* members;
    const AsnDefined* defined;
    const tCodeText* values; // BOOLEAN, ENUMERATED, INTEGER: value texts
    AsnStringCallback onString;
};

// ---- Builders for the tables ----

constexpr AsnEntry Named(WORD name, const AsnNode& node) {
    return AsnEntry{name, kClassUniversal, kUntagged, 1, &node};
}
// [tag] IMPLICIT, context-specific.
constexpr AsnEntry Implicit(WORD name, BYTE tag, const AsnNode& node) {
    return AsnEntry{name, kClassContext, tag, 1, &node};
}
// [tag] EXPLICIT, context-specific.
constexpr AsnEntry Explicit(WORD name, BYTE tag, const AsnNode& node) {
    return AsnEntry{name, kClassContext, tag, 0, &node};
}
constexpr AsnMember Required(const AsnEntry& e) {
    return AsnMember{e, 0};
}
constexpr AsnMember Optional(const AsnEntry& e) {
    return AsnMember{e, 1};
}

constexpr AsnNode Node(BYTE kind) {
    return AsnNode{kind, 0, 0, 0, 0, 0, 0xFFFF, IDS_NONE, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
}
template <size_t N> constexpr AsnNode Choice(const AsnEntry (&alternatives)[N]) {
    AsnNode n = Node(kAsnChoice);
    n.count = N;
    n.entries = alternatives;
    return n;
}
template <size_t N> constexpr AsnNode Sequence(const AsnMember (&members)[N]) {
    AsnNode n = Node(kAsnSequence);
    n.count = N;
    n.members = members;
    return n;
}
constexpr AsnNode SequenceOf(const AsnEntry& element) {
    AsnNode n = Node(kAsnSequenceOf);
    n.entries = &element;
    return n;
}
constexpr AsnNode SetOf(const AsnEntry& element) {
    AsnNode n = Node(kAsnSetOf);
    n.entries = &element;
    return n;
}
constexpr AsnNode Ref(const AsnEntry& target) {
    AsnNode n = Node(kAsnRef);
    n.entries = &target;
    return n;
}
constexpr AsnNode AnyDefinedBy(WORD definingName, const AsnDefined* list) {
    AsnNode n = Node(kAsnAnyDefinedBy);
    n.definingName = definingName;
    n.defined = list;
    return n;
}
constexpr AsnNode Boolean(const tCodeText* values = nullptr) {
    AsnNode n = Node(kAsnBoolean);
    n.values = values;
    return n;
}
constexpr AsnNode Enumerated(const tCodeText* values = nullptr) {
    AsnNode n = Node(kAsnEnumerated);
    n.values = values;
    return n;
}
constexpr AsnNode Integer(const tCodeText* values = nullptr) {
    AsnNode n = Node(kAsnInteger);
    n.values = values;
    return n;
}
constexpr AsnNode IntegerRange(LONG minimum, LONG maximum, const tCodeText* values = nullptr) {
    AsnNode n = Integer(values);
    n.ranged = 1;
    n.minimum = minimum;
    n.maximum = maximum;
    return n;
}
constexpr AsnNode Defining(AsnNode n) {
    n.defines = 1;
    return n;
}
constexpr AsnNode String(BYTE universalTag, WORD maxLength = 0xFFFF, AsnStringCallback onString = nullptr) {
    AsnNode n = Node(kAsnString);
    n.universalTag = universalTag;
    n.maxLength = maxLength;
    n.onString = onString;
    return n;
}

// ---- Object identifier name tree ----

struct AsnOidNode;
// An arc: its number, name (IDS_NONE: none), the definition id of the value
// ending here (kNoSavedValue: none) and the arcs below it. A list of arcs ends
// with number kAsnListEnd.
struct AsnOidArc {
    DWORD number;
    WORD name;
    DWORD definition;
    const AsnOidArc* below;
};

// ---- Shared nodes and tables (asn1_tables.cpp) ----

extern const AsnNode kAsnNullNode;
extern const AsnNode kAsnBooleanNode;
extern const AsnNode kAsnEnumeratedNode;
extern const AsnNode kAsnIntegerNode;
extern const AsnNode kAsnObjectIdNode;
extern const AsnNode kAsnOctetString;
extern const AsnNode kAsnAnyNode;
// The node decoding an unknown universal component of this tag, or null.
const AsnNode* AsnFallbackNode(BYTE universalTag);
// Universal tag of a node kind (the tag a component of that node has when
// untagged), or kUntagged for CHOICE, ANY and the like.
BYTE AsnUniversalTag(const AsnNode& node);
// The form a universal tag requires: 0 primitive, 1 constructed, -1 any.
int AsnRequiredForm(BYTE universalTag);
// The text of a universal tag.
WORD AsnTagText(DWORD universalTag);

// ---- The decoder (asn1_ber.cpp) ----

// Status codes of the component decoder.
enum AsnStatus {
    kAsnOk = 0,
    kAsnIndefinitePrimitive = 1,
    kAsnWrongForm = 2,
    kAsnNoMatch = 3,
    kAsnBeyondEnd = 4,
    kAsnEndMismatch = 5,
    kAsnFull = 6,
};

// Components from the cursor to `end` (at most the frame end), each decoded
// from `root` (null: the generic decoding of unknown components), until the
// end or a nonzero status. The saved value is reset before each component.
// The object identifier tree names the arcs of OBJECT IDENTIFIER values.
// Returns the status of the last component.
int DecodeAsnComponents(DecodeContext& c, DWORD end, const AsnEntry* root, const AsnOidArc* oidTree,
                        int indent);

// Largest number of nested constructed components (and embedded element
// lists) decoded; deeper ones are reported and not decoded. The text
// IDS_ASN_TOO_DEEP names the number.
constexpr int kAsnMaxDepth = 20;

} // namespace qxdec
