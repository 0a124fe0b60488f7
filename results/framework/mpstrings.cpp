/*
 * Holds the framework's texts as a table of id and text pairs, registers that table, and looks a
 * text up by id in the module that contains the table, so a caller gets this library's wording
 * even while another module supplies the current resources.
 */
#include "mpstrings.h"

#include "win/modules.h"
#include "win/resources.h"

namespace {
// An id declared in mpstrings.h needs its text here. The array's address also tells MpLoadString
// which module to search, so the table must be linked into the same library as that function.
// Entries with "%s" or "%d" are format strings, to be filled in by the caller in that order.
const qx::StringTableEntry kFrameworkStrings[] = {
    {IDS_MP_NOT_RECEIVED, u"Not received (n/r)"},
    {IDS_MP_NOT_AVAILABLE, u"Not available (n/a)"},
    {IDS_MP_NOT_USED, u"Not used (n/u)"},
    {IDS_MP_OVERFLOW, u"Overflow (>>>)"},
    {IDS_MP_NO_VALUE, u"---"},
    {IDS_MP_PREFIX_NONE, u" "},
    {IDS_MP_PREFIX_KILO, u"K"},
    {IDS_MP_PREFIX_MEGA, u"M"},
    {IDS_MP_PREFIX_TERA, u"T"},
    {IDS_MP_PREFIX_PETA, u"P"},
    {IDS_MP_PREFIX_EXA, u"E"},
    {IDS_MP_PREFIX_ZETTA, u"Z"},
    {IDS_MP_PREFIX_GIGA, u"G"},
    {IDS_MP_OPT_BELOW_50, u"< -50 dBm"},
    {IDS_MP_OPT_BELOW_60, u"< -60 dBm"},
    {IDS_MP_OPT_BELOW_40, u"< -40 dBm"},
    {IDS_MP_OPT_ABOVE_5, u"> 5 dBm"},
    {IDS_MP_OPT_ABOVE_6, u"> 6 dBm"},
    {IDS_MP_OPT_ABOVE_10, u"> 10 dBm"},
    {IDS_MP_OPT_BELOW_30, u"< -30 dBm"},
    {IDS_MP_OPT_BELOW_35, u"< - 35 dBm"},
    {IDS_MP_FILE_EMPTY, u"%s\nThis file is empty: it holds no measurement protocol. It was not opened."},
    {IDS_MP_FILE_NOT_A_PROTOCOL, u"%s\nThis file is not a measurement protocol. It was not opened."},
    {IDS_MP_FILE_CUT, u"%s\nThis measurement protocol is cut short: the file ends before the data its header "
                      u"announces. It was not opened."},
    {IDS_MP_FILE_BAD_LAYOUT,
     u"%s\nThis measurement protocol is damaged: its header names a layout this program "
     u"does not read. It was not opened."},
    {IDS_MP_FILE_RECORD_PAST_END,
     u"%s\nThis measurement protocol is damaged: its record %d runs past the end of "
     u"the data. It was not opened."},
};
QX_STRING_TABLE(kFrameworkStrings);
} // namespace

CString MpLoadString(UINT id) {
    // This library's own table, whatever resource module is current.
    CString text;
    // This library does not move while loaded: find it once, not per string.
    static const HMODULE self = qx::ModuleFromAddress(kFrameworkStrings);
    text.LoadString(self, id);
    return text;
}
