// One-text SIP pages: domain, realm, user agent, caller ID and
// authentication name, each a terminated text at offset 7 whose tail
// behind the terminator keeps its bytes.
#include "mediapages.h"

namespace {

// Builds a row and its length limit from one label and one width, so the label in both stays the
// same and the character limit cannot drift from the field size. The width counts the terminator:
// kDomain with width 20 takes bytes 7 to 26 and leaves room for 19 characters.
struct OneText {
    const char16_t* pszLabel;
    int nWidth;
    HcfgRow rows[1];
    HcfgLength lengths[1];
    constexpr OneText(const char16_t* label, int width)
        : pszLabel(label), nWidth(width), rows{{.kind = HcfgRowKind::Text,
                                                .pszLabel = label,
                                                .nOffset = 7,
                                                .nWidth = width,
                                                .nMaxChars = width - 1}},
          lengths{{label, width - 1}} {}
};

const OneText kDomain(u"SIP Domain:", 20);
const OneText kDomain02(u"SIP Domain:", 30);
const OneText kDomain03(u"SIP Domain:", 41);
const OneText kRealm(u"SIP Realm:", 41);
const OneText kUserAgent(u"User agent:", 20);
const OneText kCallerId(u"Caller ID:", 50);
const OneText kAuth(u"Authentification name:", 50);

} // namespace

// The empty braces stand for the numeric limits, which a text row does not need. The tables are
// namespace constants and outlive the pages that refer to them.
#define HCFG_ONE_TEXT_PAGE(cls, table)                                                                       \
    cls::cls(CWnd* pParent) : CHcfgRowTablePage(pParent, table.rows, {}, table.lengths) {}
HCFG_ONE_TEXT_PAGE(CVoipSipDomain, kDomain)
HCFG_ONE_TEXT_PAGE(CVoipSipDomain02, kDomain02)
HCFG_ONE_TEXT_PAGE(CVoipSipDomain03, kDomain03)
HCFG_ONE_TEXT_PAGE(CVoipSipRealm, kRealm)
HCFG_ONE_TEXT_PAGE(CVoipSipUserAgent, kUserAgent)
HCFG_ONE_TEXT_PAGE(CVoipCallerId, kCallerId)
HCFG_ONE_TEXT_PAGE(CVoipSipAuth, kAuth)
#undef HCFG_ONE_TEXT_PAGE
