// SIP registrar, proxy and STUN server pages. Layout A: a use flag and the
// server as one text (the proxy with a port). Layout B: the rows the
// tester's capability byte allows, checked on the edited row only.
#include "mediapages.h"

namespace {

// The third column: the capability bit that offers the address type.
const HcfgOption kAddressTypes[] = {{u"IPv4 number", 0, 0x02}, {u"IPv6 number", 1, 0x04}, {u"Name", 2, 0x08}};

constexpr HcfgRow UseRow(const char16_t* label) {
    return {.kind = HcfgRowKind::Choice, .pszLabel = label, .nOffset = 7, .options = kHcfgNoYes};
}
// The text takes bytes 8 to 57, directly behind the flag byte of UseRow, and holds up to 49
// characters and the terminator.
constexpr HcfgRow ServerRow(const char16_t* label) {
    return {.kind = HcfgRowKind::Text, .pszLabel = label, .nOffset = 8, .nWidth = 50, .nMaxChars = 49};
}

const HcfgRow kRegistrarRows[] = {UseRow(u"Use registrar:"), ServerRow(u"Registrar server type:")};
const HcfgRow kProxyRows[] = {UseRow(u"Use proxy:"), ServerRow(u"Proxy type:")};
// The port starts at 58, the first byte behind the server text (8 + 50), and takes two bytes.
// Changing the text width in ServerRow means moving this offset too.
const HcfgRow kProxyPortRows[] = {
    UseRow(u"Use proxy:"),
    ServerRow(u"Proxy type:"),
    {.kind = HcfgRowKind::Number, .pszLabel = u"Proxy port:", .nOffset = 58, .nWidth = 2},
};
const HcfgRow kStunRows[] = {UseRow(u"Use STUN server:"), ServerRow(u"STUN server:")};
// Shared by the layout A pages. Entries are told apart by label, and a page has just one of these
// three rows, so the other two entries find no match there. A changed row label needs the same
// change here.
const HcfgLength kServerLength[] = {
    {u"Registrar server type:", 49}, {u"Proxy type:", 49}, {u"STUN server:", 49}};
// Rows count from 1, so 3 is the port in kProxyPortRows. A row inserted before it would put the
// limit on the wrong row.
const HcfgLimit kProxyPortLimit[] = {{.nRow = 3, .nMin = 0, .nMax = 65535}};

// Ties a row to a bit of the capability byte at offset 7. With 0x0B (0x01 + 0x02 + 0x08) the use
// flag, IPv4 and host name rows are offered, IPv6 and port are not. The address type row has no
// such condition; it gates its options by the same byte, here to IPv4 number and Name.
constexpr HcfgShowIf Capable(BYTE bit) {
    return {.nOffset = 7, .bMask = bit};
}
// Layout B: use flag, address type, IPv4, IPv6, host name (and port).
#define HCFG_SERVER_B_ROWS(useLabel, typeLabel)                                                              \
    {.kind = HcfgRowKind::Choice,                                                                            \
     .pszLabel = useLabel,                                                                                   \
     .nOffset = 8,                                                                                           \
     .options = kHcfgNoYes,                                                                                  \
     .show = Capable(0x01)},                                                                                 \
        {.kind = HcfgRowKind::Choice,                                                                        \
         .pszLabel = typeLabel,                                                                              \
         .nOffset = 9,                                                                                       \
         .options = kAddressTypes,                                                                           \
         .nGateOffset = 7},                                                                                  \
        {.kind = HcfgRowKind::Ipv4, .pszLabel = u"IPv4 number", .nOffset = 10, .show = Capable(0x02)},       \
        {.kind = HcfgRowKind::Ipv6, .pszLabel = u"IPv6 number", .nOffset = 14, .show = Capable(0x04)}, {     \
        .kind = HcfgRowKind::Text, .pszLabel = u"IP name:", .nOffset = 30, .nWidth = 50, .nMaxChars = 49,    \
        .show = Capable(0x08)                                                                                \
    }

// Offsets do not depend on the capability byte: IPv4 takes 10 to 13, IPv6 14 to 29 and the name 30
// to 79, so a proxy port follows at 80.
const HcfgRow kRegistrarBRows[] = {HCFG_SERVER_B_ROWS(u"Use registrar:", u"Registrar server type:")};
const HcfgRow kProxyBRows[] = {
    HCFG_SERVER_B_ROWS(u"Use proxy:", u"Proxy type:"),
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"Proxy port:",
     .nOffset = 80,
     .nWidth = 2,
     .show = Capable(0x10)},
};
#undef HCFG_SERVER_B_ROWS
const HcfgLength kHostNameLength[] = {{u"IP name:", 49}};
// Matched by label, so unlike kProxyPortLimit it does not rest on the position of the port row.
const HcfgLimit kProxyBPortLimit[] = {
    {.match = HcfgLimitMatch::Label, .pszLabel = u"Proxy port:", .nMin = 0, .nMax = 65535}};

} // namespace

CVoipSipRegistrar::CVoipSipRegistrar(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kRegistrarRows, {}, kServerLength) {}
CVoipSipProxy::CVoipSipProxy(CWnd* pParent) : CHcfgRowTablePage(pParent, kProxyRows, {}, kServerLength) {}
CVoipSipProxy02::CVoipSipProxy02(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kProxyPortRows, kProxyPortLimit, kServerLength) {}
CVoipSipStunServer::CVoipSipStunServer(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kStunRows, {}, kServerLength) {}
CVoipSipRegistrar02::CVoipSipRegistrar02(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kRegistrarBRows, {}, kHostNameLength) {
    // Set during construction, so it holds before the first edit: changing the address type, for
    // example, does not bring a check of the host name.
    SetEditedRowOnly(true);
}
CVoipSipProxy03::CVoipSipProxy03(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kProxyBRows, kProxyBPortLimit, kHostNameLength) {
    SetEditedRowOnly(true);
}
