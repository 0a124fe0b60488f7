/*
 * Turns the PID record into a table with a column per PID entry and a row per parameter. The body
 * starts with a DWORD mask and a count byte, and the entries follow from byte 5. A fixed table
 * links each mask bit to a label and a field within the entry; the decoder walks the selected rows
 * and formats that field for each entry in turn.
 */
#include "iptvpid_data.h"

#include "../../copper/coppercsv.h"
#include "../mediarows.h"
#include "iptvblocks.h"
#include "mpstrings.h"

#include <algorithm>

namespace {

enum class PidField : BYTE { Pid, YesNo, Category, Type, Value };

// The value's offset counts from the start of an entry. Pid, Category and Type rows leave it empty
// because CellText holds their offsets itself.
struct PidRow {
    int bit;
    UINT label;
    PidField field;
    IptvValue value; // offset within the entry
};

// The rows appear in the order of this table. Mask bits without an entry here, such as 10 to 15,
// add no row.
const PidRow kRows[] = {
    {0, 5404, PidField::Pid, {}},
    {1, 5405, PidField::YesNo, {IptvValueKind::Dash, 2}},
    {2, 5406, PidField::YesNo, {IptvValueKind::Dash, 3}},
    {3, 5407, PidField::Category, {}},
    {4, 5412, PidField::Type, {}},
    {5, 5413, PidField::Value, {IptvValueKind::U16, 9, u"/s"}},
    {6, 5414, PidField::Value, {IptvValueKind::U16, 11, u"/s"}},
    {7, 5415, PidField::Value, {IptvValueKind::U16, 13, u"/s"}},
    {8, 5416, PidField::Value, {IptvValueKind::U32, 15}},
    {9, 5417, PidField::Value, {IptvValueKind::U32, 19}},
    {16, 5418, PidField::Value, {IptvValueKind::BitRate, 23}},
    {17, 5419, PidField::Value, {IptvValueKind::BitRate, 27}},
    {18, 5420, PidField::Value, {IptvValueKind::BitRate, 31}},
    {19, 5421, PidField::Value, {IptvValueKind::ByteRate, 35}},
    {20, 5422, PidField::Value, {IptvValueKind::ByteRate, 39}},
    {21, 5423, PidField::Value, {IptvValueKind::ByteRate, 43}},
    {22, 5424, PidField::Value, {IptvValueKind::Bytes, 47}},
    {23, 5425, PidField::Value, {IptvValueKind::U16, 51, u"/s"}},
    {24, 5426, PidField::Value, {IptvValueKind::U16, 53, u"/s"}},
    {25, 5427, PidField::Value, {IptvValueKind::U16, 55, u"/s"}},
    {26, 5428, PidField::Value, {IptvValueKind::U32, 57}},
};

CString CellText(const CMpRecordReader& r, size_t entry, const PidRow& row) {
    switch (row.field) {
    case PidField::Pid: {
        CString s;
        s.Format(u"%d", int(r.GetWord(entry)));
        return s;
    }
    case PidField::YesNo:
        return IptvYesNo(r.GetByte(entry + row.value.offset));
    case PidField::Category: {
        const BYTE code = r.GetByte(entry + 4);
        // Codes 0 to 3 select the texts 5408 to 5411, all others 59490.
        return MpLoadString(code <= 3 ? 5408 + code : 59490);
    }
    case PidField::Type:
        return r.GetText(entry + 5, 4);
    case PidField::Value: {
        // A copy is moved to the entry, so the shared table stays relative. For the second entry,
        // at 5 + 61 = 66, the field at 9 is read at 75.
        IptvValue value = row.value;
        value.offset += entry;
        return IptvValueText(r, value);
    }
    }
    return CString();
}

} // namespace

IsdnGrid DecodeIptvPid(const CMpRecordReader& r, bool csv) {
    IsdnGrid grid = MediaGrid({MpLoadString(59466), CString()});
    if (!IsMediaRecord(r, 303, 5)) return grid;
    const DWORD mask = r.GetDword(0);
    // The count says how many entries there are; the record, how many it holds.
    const size_t count = std::min<size_t>(r.GetByte(4), (r.GetBodySize() - 5) / kIptvPidEntrySize);
    if (!mask || !count) return grid;
    // The grid must be widened before rows are added: the loop below writes cells up to index
    // count without a check. The header row is resized along with it.
    grid.columns = int(count + 1);
    for (auto& row : grid.rows)
        row.resize(count + 1);
    for (const PidRow& row : kRows) {
        if (!(mask & (1u << row.bit))) continue;
        auto& cells = grid.AddRow();
        cells[0].text = MpLoadString(row.label);
        const IptvRewrite rewrite =
            csv && row.bit >= 16 && row.bit <= 22 ? IptvRewrite::CommaToDot : IptvRewrite::None;
        for (size_t k = 0; k < count; ++k)
            cells[k + 1].text = IptvRewritten(CellText(r, 5 + k * kIptvPidEntrySize, row), rewrite);
    }
    return grid;
}

BOOL ExportIptvPidCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    return WriteCopperCsvTitle(file, 5403) && WriteMediaCsvRows(file, DecodeIptvPid(r, true));
}
