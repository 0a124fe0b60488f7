// Resources of the page bases: the grid page template and the texts of the
// shared rows and messages.
#include "hcfgframeresource.h"
#include "hcfggridbasicdialog.h"

#include "ui/res_tables.h"

#include <windows.h>

namespace {

// The grid leaves a margin of 7 dialog units on every side of the page: 7 + 227 + 7 is the width
// of 241 and 7 + 167 + 7 the height of 181. Change the sizes together.
const qx::DialogItem kGridPageItems[] = {
    qx::Control(u"", IDC_HCFG_GRID, u"MFCGridCtrl", WS_TABSTOP, 7, 7, 227, 167),
};
// A child window without a frame or caption of its own; DS_CONTROL lets the parent dialog's
// keyboard navigation reach the controls inside it.
const qx::DialogTemplate kGridPage{
    .style = DS_CONTROL | WS_CHILD,
    .cx = 241,
    .cy = 181,
    .items = kGridPageItems,
};
QX_RESOURCE(RT_DIALOG, IDD_HCFG_GRID_PAGE, &kGridPage);

// Placeholders must match the arguments of the code that formats them in number, order and type:
// %I64d takes a 64-bit integer, %d an int. IDS_HCFG_VLAN_ID with 2 reads "L2 - VLAN2 ID:". The
// closing %s of IDS_HCFG_FORM_NUMBER follows the number directly, so its text must bring its own
// leading blank.
const qx::StringTableEntry kPageStrings[] = {
    {IDS_HCFG_VLAN_NONE, u"No VLAN"},
    {IDS_HCFG_VLAN_1, u"VLAN 1"},
    {IDS_HCFG_VLAN_1_2, u"VLAN 1 & 2"},
    {IDS_HCFG_VLAN_ID, u"L2 - VLAN%d ID:"},
    {IDS_HCFG_VLAN_PRIORITY, u"L2 - VLAN%d priority:"},
    {IDS_HCFG_VLAN_TPID, u"L2 - VLAN%d TPID:"},
    {IDS_HCFG_VLAN_MODE, u"L2 - VLAN mode:"},
    {IDS_HCFG_TPID_8100, u"8100"},
    {IDS_HCFG_TPID_88A8, u"88A8"},
    {IDS_HCFG_TOO_SHORT, u"String is too short! Please enter a minimum of %d characters."},
    {IDS_HCFG_GRID_NAME, u"Name"},
    {IDS_HCFG_GRID_VALUE, u"Value"},
    {IDS_HCFG_ONLY_FIRST, u"Only the first %d characters are used."},
    {IDS_HCFG_REFUSED, u"%s \"%s\" is refused.\n%s\nThe value stays: %s"},
    {IDS_HCFG_FORM_NUMBER, u"Enter a whole number from %I64d to %I64d%s"},
    {IDS_HCFG_FORM_IPV4, u"Enter an IPv4 address: up to four numbers from 0 to 255 separated by full stops "
                         u"(192.168.1.10; 10.1 stands for 0.0.10.1)"},
    {IDS_HCFG_FORM_IPV6, u"Enter an IPv6 address: eight groups of one to four hexadecimal digits separated "
                         u"by colons (2001:db8:0:0:0:0:0:1)"},
    {IDS_HCFG_FORM_DECIMAL, u"Enter a number from %s to %s"},
    {IDS_HCFG_FORM_DURATION, u"Enter a time as hours:minutes:seconds, hours from 0 to %I64d"},
    {IDS_HCFG_FORM_PAIR,
     u"Enter two whole numbers separated by a colon, from 0 to %I64d and from 0 to %I64d"},
};
QX_STRING_TABLE(kPageStrings);

} // namespace
