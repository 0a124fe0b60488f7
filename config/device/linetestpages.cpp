// The copper test unit's line test settings: the blinking of an Ethernet
// port's LED and the PoE power class.
#include "copperpages.h"

namespace {

const HcfgOption kSeconds[] = {{u"1s", 1}, {u"2s", 2}, {u"3s", 3}, {u"4s", 4}, {u"5s", 5}};
const HcfgOption kPowerClass[] = {{u"Automatic", 0}, {u"Class 0", 1}, {u"Class 1", 2},
                                  {u"Class 2", 3},   {u"Class 3", 4}, {u"Class 4", 5}};

// A time stored as the absent-setting marker has no row; no option is the
// marker, so a setting that exists stays existing.
constexpr HcfgRow LedTime(const char16_t* label, int offset) {
    return {.kind = HcfgRowKind::Choice,
            .pszLabel = label,
            .nOffset = offset,
            .options = kSeconds,
            .show = {.nOffset = offset, .bNotMarker = true}};
}
const HcfgRow kLedRows[] = {LedTime(u"On time:", 4), LedTime(u"Off time:", 5)};
const HcfgRow kPoeRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Power class:", .nOffset = 4, .options = kPowerClass}};

} // namespace

CEthLedBlinking::CEthLedBlinking(CWnd* pParent) : CHcfgRowTablePage(pParent, kLedRows) {}
CPoeTestClass::CPoeTestClass(CWnd* pParent) : CHcfgRowTablePage(pParent, kPoeRows) {}
