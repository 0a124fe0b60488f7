// The VNC server and web server pages.
#include "devicepages.h"

namespace {

// The servers' passwords show eight stars, whatever they hold.
constexpr char16_t kServerMask[] = u"********";

// The stored value is one less than the factor shown.
const HcfgOption kZoom[] = {{u"Factor 1", 0}, {u"Factor 2", 1}, {u"Factor 3", 2}, {u"Factor 4", 3}};

// The fields follow each other without gaps: the start setting at 4, the addresses at 5 to 8 and 9
// to 12, the zoom at 13.
const HcfgRow kVncRows[] = {
    // Left out, and never written, while the block holds the absent-setting marker there.
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"Start VNC:",
     .nOffset = 4,
     .options = kHcfgOnOff,
     .show = {.nOffset = 4, .bNotMarker = true}},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"IP address:", .nOffset = 5},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Net mask:", .nOffset = 9},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Zoom factor:", .nOffset = 13, .options = kZoom},
};
const HcfgRow kVnc02Rows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Zoom factor:", .nOffset = 4, .options = kZoom},
};
// The start row takes kHcfgOffOn here but kHcfgOnOff in the first table, so the two rows can't be
// swapped for one another.
const HcfgRow kVnc04Rows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Start VNC:", .nOffset = 4, .options = kHcfgOffOn},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Zoom factor:", .nOffset = 5, .options = kZoom},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Password protection:", .nOffset = 6, .options = kHcfgOffOn},
    {.kind = HcfgRowKind::Scrambled,
     .pszLabel = u"Password:",
     .nOffset = 7,
     .nWidth = 9,
     .pszMask = kServerMask},
};
// Layout 03 is the first two rows of layout 04. A row inserted before or between them changes both
// pages.
const std::span<const HcfgRow> kVnc03Rows{kVnc04Rows, 2};
// One less than the field's 9 bytes, which leaves room for a terminating zero. The label repeats
// the row's text and has to be changed together with it.
const HcfgLength kVnc04Lengths[] = {{u"Password:", 8}};

// The user name fills offsets 6 to 55, so the password starts at 56.
const HcfgRow kWebRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Start webserver:", .nOffset = 4, .options = kHcfgOffOn},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Password protection:", .nOffset = 5, .options = kHcfgOffOn},
    {.kind = HcfgRowKind::Text, .pszLabel = u"User name:", .nOffset = 6, .nWidth = 50, .nMaxChars = 49},
    {.kind = HcfgRowKind::Scrambled,
     .pszLabel = u"Password:",
     .nOffset = 56,
     .nWidth = 41,
     .pszMask = kServerMask},
};
// Again one below the widths of 50 and 41 in the rows above.
const HcfgLength kWebLengths[] = {{u"User name:", 49}, {u"Password:", 40}};

} // namespace

// These pages add no behaviour of their own: the row table passed to the base describes the whole
// page. The tables have static storage and outlive every page.
CVncConfig::CVncConfig(CWnd* pParent) : CHcfgRowTablePage(pParent, kVncRows) {}
CVncConfig02::CVncConfig02(CWnd* pParent) : CHcfgRowTablePage(pParent, kVnc02Rows) {}
CVncConfig03::CVncConfig03(CWnd* pParent) : CHcfgRowTablePage(pParent, kVnc03Rows) {}
CVncConfig04::CVncConfig04(CWnd* pParent) : CHcfgRowTablePage(pParent, kVnc04Rows, {}, kVnc04Lengths) {}
CWebServer01::CWebServer01(CWnd* pParent) : CHcfgRowTablePage(pParent, kWebRows, {}, kWebLengths) {}
