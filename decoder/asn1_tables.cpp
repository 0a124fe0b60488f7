// Tables of the BER component decoder that do not depend on the type tree:
// the nodes that decode unknown universal components, the universal tag of
// each node kind, the form each universal tag requires and the tag texts.
#include "asn1_nodes.h"
#include "strings_core.h"
#include "strings_rose.h"

namespace qxdec {

// Shared nodes for universal types that need no parameters of their own. AsnFallbackNode hands out
// their addresses, so they must keep static storage.
const AsnNode kAsnNullNode = Node(kAsnNull);
const AsnNode kAsnBooleanNode = Boolean();
const AsnNode kAsnEnumeratedNode = Enumerated();
const AsnNode kAsnIntegerNode = Integer();
const AsnNode kAsnObjectIdNode = Node(kAsnObjectId);
const AsnNode kAsnOctetString = String(4);
const AsnNode kAsnAnyNode = Node(kAsnAny);

namespace {

const AsnNode kNumericString = String(18);
const AsnNode kPrintableString = String(19);
const AsnNode kTeletexString = String(20);
const AsnNode kVideotexString = String(21);
const AsnNode kIa5String = String(22);
const AsnNode kGraphicString = String(25);
const AsnNode kVisibleString = String(26);
const AsnNode kGeneralString = String(27);

// Pairs a universal tag with the node that decodes it. The pointer refers to one of the constants
// above and owns nothing.
struct Fallback {
    BYTE tag;
    const AsnNode* node;
};

// Searched from the top by tag. The tags are distinct, so the order of the rows does not matter.
const Fallback kFallbacks[] = {
    {5, &kAsnNullNode},     {1, &kAsnBooleanNode},  {10, &kAsnEnumeratedNode}, {2, &kAsnIntegerNode},
    {6, &kAsnObjectIdNode}, {4, &kAsnOctetString},  {18, &kNumericString},     {19, &kPrintableString},
    {20, &kTeletexString},  {21, &kVideotexString}, {26, &kVisibleString},     {22, &kIa5String},
    {25, &kGraphicString},  {27, &kGeneralString},
};

// The IDS_NONE row ends the codes and must stay behind the last real one. The row after it holds
// the text for tags that are not listed. Both carry code 0, so the id marks the end, not the code.
const tCodeText kTagTexts[] = {
    {0, IDS_ASN_TAG_END_OF_CONTENTS},
    {1, IDS_ASN_TAG_BOOLEAN},
    {2, IDS_ASN_TAG_INTEGER},
    {3, IDS_ASN_TAG_BIT_STRING},
    {4, IDS_ASN_TAG_OCTET_STRING},
    {5, IDS_ASN_TAG_NULL},
    {6, IDS_ASN_TAG_OBJECT_IDENTIFIER},
    {7, IDS_ASN_TAG_OBJECT_DESCRIPTOR},
    {8, IDS_ASN_TAG_EXTERNAL},
    {9, IDS_ASN_TAG_REAL},
    {10, IDS_ASN_TAG_ENUMERATED},
    {16, IDS_ASN_TAG_SEQUENCE},
    {17, IDS_ASN_TAG_SET},
    {18, IDS_ASN_TAG_NUMERIC_STRING},
    {19, IDS_ASN_TAG_PRINTABLE_STRING},
    {20, IDS_ASN_TAG_TELETEX_STRING},
    {21, IDS_ASN_TAG_VIDEOTEX_STRING},
    {26, IDS_ASN_TAG_VISIBLE_STRING},
    {22, IDS_ASN_TAG_IA5_STRING},
    {25, IDS_ASN_TAG_GRAPHIC_STRING},
    {27, IDS_ASN_TAG_GENERAL_STRING},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};

} // namespace

// Returns nullptr for a tag without a row, such as 3 (BIT STRING) or 16 (SEQUENCE), so the caller
// has to test the result.
const AsnNode* AsnFallbackNode(BYTE universalTag) {
    for (const Fallback& f : kFallbacks)
        if (f.tag == universalTag) return f.node;
    return nullptr;
}

// String nodes share one kind and carry their tag themselves. SEQUENCE and SEQUENCE OF both give
// 16, as BER does not tell them apart. Kinds without a fixed tag, such as kAsnAny, give kUntagged.
BYTE AsnUniversalTag(const AsnNode& node) {
    switch (node.kind) {
    case kAsnNull:
        return 5;
    case kAsnBoolean:
        return 1;
    case kAsnEnumerated:
        return 10;
    case kAsnInteger:
        return 2;
    case kAsnObjectId:
        return 6;
    case kAsnString:
        return node.universalTag;
    case kAsnSequence:
    case kAsnSequenceOf:
        return 16;
    case kAsnSetOf:
        return 17;
    default:
        return kUntagged;
    }
}

// 0 means primitive, 1 constructed and -1 that either form is accepted. String tags such as 4 land
// in the default because BER lets a string be split into segments.
int AsnRequiredForm(BYTE universalTag) {
    switch (universalTag) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
    case 10:
        return 0;
    case 16:
    case 17:
        return 1;
    default:
        return -1;
    }
}

// Tags of 0x10000 and more get the unknown text without a lookup.
WORD AsnTagText(DWORD universalTag) {
    return universalTag > 0xFFFF ? IDS_CODING_UNKNOWN : LookupText(kTagTexts, universalTag);
}

} // namespace qxdec
