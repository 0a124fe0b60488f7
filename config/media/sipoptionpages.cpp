// SIP option pages: one choice at offset 7 each, and the CLIP page with
// its start number.
#include "mediapages.h"

namespace {

const HcfgOption kRetryAfter[] = {{u"Standard", 0}, {u"Ignore", 1}};
const HcfgOption kTransport[] = {{u"UDP", 0}, {u"TCP", 1}, {u"TCP fallback", 2}, {u"TCP TLS", 3}};
const HcfgOption kDns[] = {{u"SRV record", 0}, {u"A/AAAA record", 1}};
// Extends kDns by value 2 and keeps 0 and 1, so both tables read those two values alike. A page
// built on kDns has no entry for 2.
const HcfgOption kDns02[] = {{u"SRV record", 0}, {u"A/AAAA record", 1}, {u"NAPTR record", 2}};
const HcfgOption kVia[] = {{u"Received IP", 0}, {u"Own IP", 1}};

// The options come in as a span, which refers to the array and does not copy it, so pass a table
// with static lifetime such as those above, never a temporary.
struct OneChoice {
    HcfgRow rows[1];
    constexpr OneChoice(const char16_t* label, std::span<const HcfgOption> options)
        : rows{{.kind = HcfgRowKind::Choice, .pszLabel = label, .nOffset = 7, .options = options}} {}
};

const OneChoice kQualify(u"Qualify:", kHcfgNoYes);
const OneChoice kRemoveAll(u"Remove all bindings:", kHcfgNoYes);
const OneChoice kClir(u"Use CLIR:", kHcfgNoYes);
const OneChoice kTls(u"Use TLS:", kHcfgNoYes);
const OneChoice kTcpFallback(u"TCP fallback:", kHcfgNoYes);
const OneChoice kRetry(u"Retry after:", kRetryAfter);
const OneChoice kTransportProto(u"Transport protocol:", kTransport);
const OneChoice kDnsResolution(u"DNS resolution:", kDns);
const OneChoice kDnsResolution02(u"DNS resolution:", kDns02);
const OneChoice kViaHeader(u"Via header IP:", kVia);
const OneChoice kCallType(u"Accept from registrar only:", kHcfgNoYes);

// Two adjacent fields: the choice takes the byte at 7, the text the 50 bytes from 8 to 57. One of
// these is kept for the terminator, hence 49 characters. A wider flag would run into the number.
const HcfgRow kClipRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Use CLIP:", .nOffset = 7, .options = kHcfgNoYes},
    {.kind = HcfgRowKind::Text, .pszLabel = u"Start number:", .nOffset = 8, .nWidth = 50, .nMaxChars = 49},
};
// A length entry names its row by label and not by number, so this text must stay equal to the
// label of the second row above.
const HcfgLength kClipLength[] = {{u"Start number:", 49}};

} // namespace

#define HCFG_ONE_CHOICE_PAGE(cls, table)                                                                     \
    cls::cls(CWnd* pParent) : CHcfgRowTablePage(pParent, table.rows) {}
HCFG_ONE_CHOICE_PAGE(CVoipSipQualify, kQualify)
HCFG_ONE_CHOICE_PAGE(CVoipRemoveAllBindings, kRemoveAll)
HCFG_ONE_CHOICE_PAGE(CVoipSipClir, kClir)
HCFG_ONE_CHOICE_PAGE(CVoipSipTlsUse, kTls)
HCFG_ONE_CHOICE_PAGE(CVoipTcpFallback, kTcpFallback)
HCFG_ONE_CHOICE_PAGE(CVoipRetryAfter, kRetry)
HCFG_ONE_CHOICE_PAGE(CVoipTransportProto, kTransportProto)
HCFG_ONE_CHOICE_PAGE(CVoipDnsResolution, kDnsResolution)
HCFG_ONE_CHOICE_PAGE(CVoipSipDnsResolution02, kDnsResolution02)
HCFG_ONE_CHOICE_PAGE(CVoipSipViaHeader, kViaHeader)
HCFG_ONE_CHOICE_PAGE(CVoipSipCallType, kCallType)
#undef HCFG_ONE_CHOICE_PAGE

CVoipSipClipNoScreening::CVoipSipClipNoScreening(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kClipRows, {}, kClipLength) {}
