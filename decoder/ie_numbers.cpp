// Party numbers (calling, called, connected, redirecting, redirection),
// subaddresses, transit network selection and network-specific facilities.
#include "ie_fields.h"
#include "strings_core.h"
#include "strings_ie.h"

namespace qxdec {
namespace {

// Decodes elements that carry a number, subaddress or network identification: a few header octets
// split into bit fields, then a run of characters or plain octets to the element's end. Each
// decoder returns at once on an empty element and renders the octet under the cursor. It steps on
// with QXD_IE_NEXT where another octet is required and moves past the last header octet before
// handing over to the run. That last step matters, because the shared loops start at the cursor
// and would otherwise show the header octet again.
const tCodeText kReasons[] = {
    {0, IDS_Q_REASON_UNKNOWN}, {1, IDS_Q_REASON_CFB}, {2, IDS_Q_REASON_CFNR}, {10, IDS_Q_REASON_CD},
    {15, IDS_Q_REASON_CFU},    {0, IDS_NONE},         {0, IDS_RESERVED},
};
// Types without an entry, such as 1, get the reserved text.
const tCodeText kSubaddressTypes[] = {
    {0, IDS_Q_NSAP}, {2, IDS_Q_USER_SPECIFIED}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kOddEvenUser[] = {{0, IDS_Q_EVEN}, {1, IDS_Q_ODD}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kAfis[] = {{80, IDS_Q_IA5_CHARACTERS}, {0, IDS_NONE}, {0, IDS_RESERVED}};

const tFieldDesc kReason = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_REASON, kReasons);
const tFieldDesc kSubaddressType = QXD_IE_FIELD(0x70, 4, "%-3u  ", IDS_QL_SUBADDRESS_TYPE, kSubaddressTypes);
// Has no list because the meaning of this bit depends on the subaddress type; DecodeSubaddressIe
// supplies the text.
const tFieldDesc kOddEven = QXD_IE_FIELD(0x08, 3, "%1u    ", IDS_QL_ODD_EVEN, nullptr);
const tValDesc kAfi = QXD_IE_OCTET(IDS_QL_AFI, kAfis);
const tValDesc kNetworkIdLength = QXD_IE_OCTET(IDS_QL_NETWORK_ID_LENGTH, nullptr);

constexpr BYTE kNsap = 0;
constexpr BYTE kUserSpecified = 2;
constexpr BYTE kAfiIa5 = 80;

// Octet 3a of a number: presentation, spare bits 5-3 and screening.
int PresentationOctet(DecodeContext& c, const tFieldDesc& extension, int indent) {
    // All four fields come from the same octet. With 0x83, bit 8 is 1, presentation is 0
    // (allowed), the spare bits are 0 and screening is 3 (network).
    QXD_TRY(DecodeField(c, extension, indent));
    QXD_TRY(DecodeField(c, kPresentation, indent));
    QXD_TRY(DecodeField(c, SpareField(0x1C), indent));
    return DecodeField(c, kScreening, indent);
}

// Extension, type of number and numbering plan of octet 3.
int NumberOctet3(DecodeContext& c, const tFieldDesc& extension, int indent) {
    // The caller picks the extension field, since the elements differ in whether octet 3 may, must
    // or must not be extended.
    QXD_TRY(DecodeField(c, extension, indent));
    QXD_TRY(DecodeField(c, kTypeOfNumber, indent));
    return DecodeField(c, kNumberingPlan, indent);
}

} // namespace

// Expects the cursor on the first digit, past the header octets. Bit 8 of each digit gets a spare
// line of its own.
int DecodeNumberDigits(DecodeContext& c, int indent) {
    return CharacterOctets(c, IDS_QL_NUMBER_DIGIT, true, 1, indent);
}

int DecodeCallingNumberIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    // Kept for the test below, which needs bit 8 of this octet.
    const BYTE o3 = c.Octet();
    QXD_TRY(NumberOctet3(c, kExtOptional, indent));
    // A clear bit 8 means that octet 3a follows. With 0x21 0x83 the digits start at the third
    // octet; with 0xA1 they start at the second.
    if (!(o3 & 0x80)) {
        QXD_IE_NEXT(c);
        QXD_TRY(PresentationOctet(c, kExtFinal, indent));
    }
    ++c.cur;
    return DecodeNumberDigits(c, indent);
}

int DecodeCalledNumberIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    // This element has no octet 3a: a clear bit 8 is shown as not allowed, and the next octet is
    // still read as a digit.
    QXD_TRY(NumberOctet3(c, kExtFinal, indent));
    ++c.cur;
    return DecodeNumberDigits(c, indent);
}

// Octet 3a carries presentation and screening as in the calling number.
int DecodeRedirectionNumberIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(NumberOctet3(c, kExtExtended, indent));
    // Octet 3a is read whatever bit 8 of octet 3 says; the extension text alone shows a mismatch.
    QXD_IE_NEXT(c);
    QXD_TRY(PresentationOctet(c, kExtFinal, indent));
    ++c.cur;
    return DecodeNumberDigits(c, indent);
}

// Octet 3a as in the redirection number; octet 3b, the reason for the
// diversion, follows when 3a is extended.
int DecodeRedirectingNumberIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(NumberOctet3(c, kExtExtended, indent));
    QXD_IE_NEXT(c);
    // Read after the step to octet 3a and before the step to 3b, because Octet() follows the
    // cursor.
    const BYTE o3a = c.Octet();
    QXD_TRY(PresentationOctet(c, kExtOptional, indent));
    if (!(o3a & 0x80)) {
        QXD_IE_NEXT(c);
        // An octet 3b of 0x8F shows a final octet, spare bits 0 and reason 15, call forwarding
        // unconditional.
        QXD_TRY(DecodeField(c, kExtFinal, indent));
        QXD_TRY(DecodeField(c, SpareField(0x70), indent));
        QXD_TRY(DecodeField(c, kReason, indent));
    }
    ++c.cur;
    return DecodeNumberDigits(c, indent);
}

int DecodeSubaddressIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    const BYTE type = (c.Octet() >> 4) & 0x07;
    const BYTE odd = (c.Octet() >> 3) & 0x01;
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, kSubaddressType, indent));
    // The odd/even list applies to user-specified subaddresses only; NSAP has a fixed text, and
    // other types show the meaning as unknown.
    const WORD oddText = type == kNsap            ? IDS_Q_ODD_EVEN_NSAP
                         : type == kUserSpecified ? LookupText(kOddEvenUser, odd)
                                                  : IDS_CODING_UNKNOWN;
    QXD_TRY(FieldText(c, kOddEven, indent, oddText));
    QXD_TRY(DecodeField(c, SpareField(0x07), indent));
    bool ia5 = false;
    // The AFI is optional here: an NSAP element that ends after octet 3 is not reported as too
    // short.
    if (type == kNsap && MoreInIe(c)) {
        ++c.cur;
        ia5 = c.Octet() == kAfiIa5;
        QXD_TRY(DecodeOctet(c, kAfi, indent));
    }
    ++c.cur;
    // An AFI of 80 selects the stricter quoting mode for characters; otherwise only octets below
    // 32 are replaced.
    return PlainOctets(c, IDS_QL_SUBADDRESS, nullptr, ia5 ? 1 : 0, indent);
}

int DecodeTransitNetworkIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, kNetworkIdType, indent));
    QXD_TRY(DecodeField(c, kNetworkIdPlan, indent));
    ++c.cur;
    return CharacterOctets(c, IDS_QL_NETWORK_ID, true, 1, indent);
}

// The length of the network identification, its type and plan, its
// characters, then the facility specification octets.
int DecodeNetworkFacilitiesIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    // Counts the type and plan octet as well as the characters: a length of 4 means one such octet
    // and three characters.
    const DWORD idLength = c.Octet();
    QXD_TRY(DecodeOctet(c, kNetworkIdLength, indent));
    if (idLength != 0) {
        const int inner = indent + 2;
        QXD_IE_NEXT(c);
        QXD_TRY(DecodeField(c, kExtFinal, inner));
        QXD_TRY(DecodeField(c, kNetworkIdType, inner));
        QXD_TRY(DecodeField(c, kNetworkIdPlan, inner));
        const tFieldDesc spare = SpareField(0x80);
        const tFieldDesc character = {
            0x7F, 0, {"%-3u  ", IDS_QL_NETWORK_ID, nullptr, RenderChar, 1, 20, 18, 20, 18}};
        // The cursor is still on the type and plan octet, so the characters start one further on.
        const DWORD from = c.cur + 1;
        // Starts at 1 because the type and plan octet is already counted. If the element ends
        // before idLength octets, QXD_IE_NEXT leaves the decoder, and no quoted text or facility
        // octets follow.
        for (DWORD i = 1; i < idLength; ++i) {
            QXD_IE_NEXT(c);
            QXD_TRY(DecodeField(c, spare, inner));
            QXD_TRY(DecodeField(c, character, inner));
        }
        // Steps past the last character. With a length of 1 the loop does not run and the cursor
        // lands on `from`, giving an empty range.
        ++c.cur;
        QXD_TRY(QuotedSince(c, from, 1, inner));
    } else {
        // A length of 0 leaves out type, plan and characters; the facility octets follow directly.
        ++c.cur;
    }
    return PlainOctets(c, IDS_QL_NETWORK_FACILITY, nullptr, 0, indent);
}

} // namespace qxdec
