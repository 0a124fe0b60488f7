// The Facility and Extended facility elements: the service discriminator
// octet, then the components of the element, decoded as supplementary-service
// (ROSE) components for discriminator 17 and generically for any other. The
// Q.931 elements embedded in a component are decoded as an element list.
#include "asn1_decoder.h"
#include "decoders.h"
#include "rose_tree.h"
#include "strings_core.h"
#include "strings_rose.h"

namespace qxdec {
namespace {

constexpr BYTE kSupplementaryServices = 17;

const tCodeText kFinalOnly[] = {{1, IDS_FINAL_OCTET}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kSpareZero[] = {{0, IDS_CONSTANT}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kDiscriminators[] = {
    {kSupplementaryServices, IDS_ROSE_SUPPLEMENTARY}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};

const tFieldDesc kExtension = {
    0x80, 7, {"%1u    ", IDS_ROSE_LBL_EXTENSION, kFinalOnly, nullptr, 1, 20, 18, 20, 18}};
const tFieldDesc kSpare = {0x60, 5, {"%1u    ", IDS_ROSE_LBL_SPARE, kSpareZero, nullptr, 1, 20, 18, 20, 18}};
const tFieldDesc kDiscriminator = {
    0x1F, 0, {"%-2u   ", IDS_ROSE_LBL_DISCRIMINATOR, kDiscriminators, nullptr, 1, 20, 18, 20, 18}};

} // namespace

int DecodeFacilityIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (c.ls.ieLength == 0) return DECODE_OK;
    const DWORD ieEnd = c.ls.ieEnd < c.end ? c.ls.ieEnd : c.end;
    if (c.ParseOnly()) {
        c.cur = ieEnd;
        return DECODE_OK;
    }
    const BYTE discriminator = c.Octet() & 0x1F;
    QXD_TRY(DecodeField(c, kExtension, indent));
    QXD_TRY(DecodeFieldEx(c, kSpare, indent, false));
    QXD_TRY(DecodeFieldEx(c, kDiscriminator, indent, false));
    if (AdvanceInIe(c, 1)) return c.Status();

    // The component categories follow the element categories from here on.
    c.mask &= ~static_cast<DWORD>(DCAT_ASN_VALUE | DCAT_ASN_HEADER | DCAT_ASN_OCTETS);
    if (c.Has(DCAT_IE)) c.mask |= DCAT_ASN_VALUE;
    if (c.Has(DCAT_IE_HEX)) c.mask |= DCAT_ASN_HEADER;
    if (c.Has(DCAT_L3_BITS)) c.mask |= DCAT_ASN_OCTETS;
    SetLabelColumn(c, 7);

    const AsnEntry* root = discriminator == kSupplementaryServices ? &kRoseComponents : nullptr;
    if (DecodeAsnComponents(c, ieEnd, root, kRoseOidTree, indent) == kAsnFull) return DECODE_FULL;
    return c.Status();
}

namespace rose {

// The octets of a Q931InformationElement component decoded as an element
// list, with the frame set to them for the time.
int DecodeEmbeddedIeList(DecodeContext* cp, int indent, DWORD length, const BYTE* buffer) {
    DecodeContext& c = *cp;
    const DWORD cat = DCAT_ASN_VALUE;
    AsnLevel level;
    if (level.TooDeep()) {
        EmitError(c, IDS_ASN_TOO_DEEP);
        EmitHexLines(c, cat, c.labelColumn + indent + 2, 2, length, buffer, 0);
        return c.overflow ? kAsnFull : kAsnOk;
    }
    EmitString(c, cat, c.labelColumn + indent + 2, 13, IDS_ROSE_EMBEDDED_TITLE);
    EndLine(c, cat);
    EmitString(c, cat, c.labelColumn + indent + 2, 13, IDS_ROSE_EMBEDDED_LINE);
    EndLine(c, cat);
    if (length == 0) return c.overflow ? kAsnFull : kAsnOk;

    const BYTE* frame = c.frame;
    const DWORD cur = c.cur;
    const DWORD end = c.end;
    const LayerState state = c.ls;
    c.frame = buffer;
    c.cur = 0;
    c.end = length;
    DecodeIeList(c, indent + 2, false);
    c.frame = frame;
    c.cur = cur;
    c.end = end;
    c.ls = state;
    return c.overflow ? kAsnFull : kAsnOk;
}

} // namespace rose
} // namespace qxdec
