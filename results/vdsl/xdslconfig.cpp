/*
 * Builds label and value rows from a bridge VLAN block or a NAT byte and writes such rows as CSV
 * lines. The row builders touch no file, so the exporters and pages with a grid share one
 * decoding.
 */
#include "xdslconfig.h"

#include "mprecord.h"
#include "mpstrings.h"
#include "csvline.h"
#include "win/resources.h"

namespace {

const qx::StringTableEntry kXdslConfigStrings[] = {
    {950, u"Bridge VLAN ID:"}, {951, u"Bridge VLAN priority:"}, {60160, u"Router:"}, {60161, u"NAT on"},
    {60162, u"NAT off"},
};
QX_STRING_TABLE(kXdslConfigStrings);

constexpr BYTE kPriorityNotGiven = 251;

void WriteXdslConfigRows(const std::vector<XdslRow>& rows, HANDLE file) {
    const CString none;
    for (const XdslRow& row : rows)
        WriteCsvLine(1, row.first, row.second, none, none, none, file, TRUE);
}

} // namespace

std::vector<XdslRow> XdslBridgeVlanRows(const BYTE* block) {
    std::vector<XdslRow> rows;
    if (!block || block[0] == 0) return rows;
    CString value;
    // The id is the word at bytes 1 and 2: a block of 01 64 00 03 (hex) gives id 100 and priority
    // 3.
    value.Format(u"%d", int(MpGetWord(block + 1)));
    rows.emplace_back(MpLoadString(950), value);
    if (block[3] != kPriorityNotGiven) {
        value.Format(u"%d", int(block[3]));
        rows.emplace_back(MpLoadString(951), value);
    }
    return rows;
}

XdslRow XdslRouterRow(BYTE nat) {
    return {MpLoadString(60160), MpLoadString(nat == 0 ? 60161 : 60162)};
}

void CXdslConfig::ExportBridgeRows(const BYTE* block, HANDLE file) {
    WriteXdslConfigRows(XdslBridgeVlanRows(block), file);
}

void CXdslConfig::ExportRouterRow(const BYTE* nat, HANDLE file) {
    // A null pointer writes no line, just as a null VLAN block does.
    if (nat) WriteXdslConfigRows({XdslRouterRow(*nat)}, file);
}
