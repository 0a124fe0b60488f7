// Virtual-line TR-069 and data log pages.
#include "vlpages.h"

namespace {

// Describes the TR-069 and data log pages as row tables for CHcfgRowTablePage, with the two TR-069
// pages sharing one table.
const HcfgRow kTr069Rows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Use TR-069:", .nOffset = 7, .options = kHcfgNoYes},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Encryption:", .nOffset = 8, .options = kHcfgOffOn},
    {.kind = HcfgRowKind::Text, .pszLabel = u"ACS:", .nOffset = 9, .nWidth = 50, .nMaxChars = 49},
    {.kind = HcfgRowKind::Text,
     .pszLabel = u"Internet access test URL:",
     .nOffset = 59,
     .nWidth = 80,
     .nMaxChars = 79},
};
// The shorter page ends after the ACS row, so new rows must go behind the first three.
const std::span<const HcfgRow> kTr069FirstRows{kTr069Rows, 3};
// Serves both TR-069 pages; the shorter one has no row for the URL entry.
const HcfgLength kTr069Lengths[] = {{u"ACS:", 49}, {u"Internet access test URL:", 79}};
const HcfgRow kDataLogRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Datalog:", .nOffset = 7, .options = kHcfgLogOffOn},
};

} // namespace

CVLTR069::CVLTR069(CWnd* pParent) : CHcfgRowTablePage(pParent, kTr069FirstRows, {}, kTr069Lengths) {}
CVLTR069_02::CVLTR069_02(CWnd* pParent) : CHcfgRowTablePage(pParent, kTr069Rows, {}, kTr069Lengths) {}
CVLDataLog::CVLDataLog(CWnd* pParent) : CHcfgRowTablePage(pParent, kDataLogRows) {}
