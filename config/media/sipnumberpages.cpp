// One-number SIP pages (ports and expiry, a u16 at offset 7 limited after
// every edit) and the type-of-service page (a count byte and at most one
// byte behind it).
#include "mediapages.h"

namespace {

struct OneNumber {
    HcfgRow rows[1];
    HcfgLimit limits[1];
    constexpr OneNumber(const char16_t* label, const char16_t* format, int min, int max, const char16_t* unit)
        : rows{{.kind = HcfgRowKind::Number,
                .pszLabel = label,
                .nOffset = 7,
                .nWidth = 2,
                .pszFormat = format}},
          limits{{.nRow = 1, .nMin = min, .nMax = max, .pszUnit = unit}} {}
};

const OneNumber kListenPort(u"Port:", u"%d", 0, 65535, u"");
const OneNumber kRemotePort(u"Port:", u"%d", 0, 65535, u"");
const OneNumber kExpiry(u"Expiry:", u"%d s", 10, 6000, u" s");
const OneNumber kExpiry02(u"Expiry:", u"%d s", 10, 3600, u" s");

const HcfgRow kTosRows[] = {
    {.kind = HcfgRowKind::HexBytes, .pszLabel = u"Type of service:", .nOffset = 7, .nMaxChars = 1, .nAux = 8},
};

} // namespace

#define HCFG_ONE_NUMBER_PAGE(cls, table)                                                                     \
    cls::cls(CWnd* pParent) : CHcfgRowTablePage(pParent, table.rows, table.limits) {}
HCFG_ONE_NUMBER_PAGE(CVoipSipListenPort, kListenPort)
HCFG_ONE_NUMBER_PAGE(CVoipSipRemotePort, kRemotePort)
HCFG_ONE_NUMBER_PAGE(CVoipSipExpiry, kExpiry)
HCFG_ONE_NUMBER_PAGE(CVoipSipExpiry02, kExpiry02)
#undef HCFG_ONE_NUMBER_PAGE

CVoipSipTos::CVoipSipTos(CWnd* pParent) : CHcfgRowTablePage(pParent, kTosRows) {}
