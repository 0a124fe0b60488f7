// Option tables and row makers shared by the remote service, management
// and WLAN pages.
#pragma once

#include "rowtable.h"

// The WLAN channels: 2.4 GHz 1 to 11, 5 GHz 52 to 64.
inline constexpr HcfgOption kHcfgWlanChannels[] = {
    {u"1", 1}, {u"2", 2},   {u"3", 3},   {u"4", 4},   {u"5", 5},   {u"6", 6},   {u"7", 7},   {u"8", 8},
    {u"9", 9}, {u"10", 10}, {u"11", 11}, {u"52", 52}, {u"56", 56}, {u"60", 60}, {u"64", 64},
};
// What the WLAN and management password cells show, whatever they hold.
inline constexpr char16_t kHcfgManagMask[] = u"********";
// The DHCP server's lease time, shown in whole hours.
inline constexpr int kHcfgSecondsPerHour = 3600;
inline constexpr char16_t kHcfgHoursFormat[] = u"%d Hours";

constexpr HcfgRow HcfgChoiceRow(const char16_t* label, int offset, std::span<const HcfgOption> options) {
    return {.kind = HcfgRowKind::Choice, .pszLabel = label, .nOffset = offset, .options = options};
}
// A profile's name: 24 characters over blanks, the field's 25th byte never written.
constexpr HcfgRow HcfgProfileNameRow(int offset) {
    return {.kind = HcfgRowKind::Text,
            .pszLabel = u"Profile name:",
            .nOffset = offset,
            .nWidth = 24,
            .text = HcfgText::BlankPadded,
            .nMaxChars = 24};
}
