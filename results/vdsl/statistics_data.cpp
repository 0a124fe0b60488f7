/*
 * Turns traffic statistics blocks into labelled Tx and Rx rows for a grid and for CSV export.
 * StatSlotsOf gathers the blocks from a record container or an older protocol, and StatisticsRows
 * checks a block's type code and kind, its first two bytes, before a row table is chosen. Type 62
 * goes through Rows62 and Row62, which leave out rows marked as having no value; type 51 goes
 * through Rows51 and Row51, which keep every counter row. WriteStatisticsCsv runs these steps for
 * type 62 and writes the result line by line.
 */
#include "statistics_data.h"

#include "csvline.h"
#include "formatters.h"
#include "hmp5.h"
#include "measprot.h"
#include "statisticsbytes.h"

namespace {

constexpr size_t kStatBlockSize = 54;
constexpr WORD kType51 = 51, kType62 = 62;
// A type 62 row whose deciding counter holds this value is left out. It differs from the
// 0xFFFFFFFF that StatU32 returns for a field past the block's end, whose row stays.
constexpr DWORD kStatNoValue = 0xFFFFFFFB;
constexpr LPCWSTR kByteSuffix = u"B (%lu Byte)";

// A field the block does not hold reads as "not received".
DWORD StatU32(IsdnBytes b, size_t at) {
    return b.Has(at, 4) ? b.Dword(at) : 0xFFFFFFFF;
}

WORD StatU16(IsdnBytes b, size_t at) {
    return b.Has(at, 2) ? b.Word(at) : 0xFFFF;
}

CString Count62(DWORD value) {
    return FormatScaledU32(value, u"", 0, TRUE);
}

// Prints as signed, so the 0xFFFFFFFF of a field the block does not hold comes out as -1.
CString Count51(DWORD value) {
    CString text;
    text.Format(u"%d", int(value));
    return text;
}

CString PlainCount(DWORD value) {
    CString text;
    // The cast makes the argument match %lu where DWORD is not an unsigned long.
    text.Format(u"%lu", static_cast<unsigned long>(value));
    return text;
}

// A counter row: tx or rx at kNoField has an empty grid cell and a blank
// CSV cell.
constexpr size_t kNoField = 0;

struct StatCounterRow {
    LPCWSTR label;
    size_t tx, rx;
    bool bytes;
};

::StatRow Row62(IsdnBytes b, const StatCounterRow& r) {
    ::StatRow row;
    row.label = r.label;
    auto cell = [&](size_t at, CString* grid, CString* csv) {
        // kNoField is a marker and must not be read as an offset: the type code and kind are
        // stored at 0.
        if (at == kNoField) {
            *csv = u" ";
            return;
        }
        const DWORD v = StatU32(b, at);
        *grid = r.bytes ? CStatistics::FormatByteCount(v, kByteSuffix) : Count62(v);
        // A byte counter the block does not hold reads "not received" in
        // the CSV too, not as the number of its sentinel.
        *csv = r.bytes && b.Has(at, 4) ? PlainCount(v) : Count62(v);
    };
    cell(r.tx, &row.tx, &row.csvTx);
    cell(r.rx, &row.rx, &row.csvRx);
    return row;
}

::StatRow Row51(IsdnBytes b, const StatCounterRow& r) {
    ::StatRow row;
    row.label = r.label;
    // Grid and CSV share one text here, so a byte counter keeps its suffixed form in the CSV,
    // where Row62 writes the plain number.
    if (r.tx != kNoField)
        row.tx = row.csvTx =
            r.bytes ? CStatistics::FormatByteCount(StatU32(b, r.tx), kByteSuffix) : Count51(StatU32(b, r.tx));
    if (r.rx != kNoField)
        row.rx = row.csvRx =
            r.bytes ? CStatistics::FormatByteCount(StatU32(b, r.rx), kByteSuffix) : Count51(StatU32(b, r.rx));
    return row;
}

::StatRow ValueRow(LPCWSTR label, const CString& rx) {
    ::StatRow row;
    row.label = label;
    row.rx = row.csvRx = rx;
    row.csvTx = u" ";
    return row;
}

const StatCounterRow kAtm62[] = {
    {u"ATM cells:", 22, 2, false},
    {u"OAM cells:", 26, 6, false},
    {u"Bad CRC 10 cells:", kNoField, 18, false},
    {u"VCC user cells:", 30, 10, false},
    {u"Unmapped cells:", kNoField, 14, false},
    {u"AAL5 PDUs:", 50, 46, false},
    {u"Bad CRC32:", kNoField, 42, false},
};
// The kinds other than ATM reuse the same offsets for other counters: 26 is Tx frames here but Tx
// OAM cells in kAtm62. Tx bytes at 50 take bytes 50 to 53, the last of a 54-byte block.
const StatCounterRow kFramesRow{u"Frames:", 26, 2, false};
const StatCounterRow kPacketsRow{u"Packets:", 26, 2, false};
const StatCounterRow kBytesRow{u"Bytes:", 50, 22, true};
const StatCounterRow kErrorsRow{u"Errors:", 30, 6, false};
const StatCounterRow kDroppedRow{u"Dropped:", 34, 10, false};
const StatCounterRow kCollisionsRow{u"Collisions:", 46, kNoField, false};

const StatCounterRow kAtm51[] = {
    {u"ATM cells:", 22, 2, false},
    {u"OAM cells:", 26, 6, false},
    {u"AAL5 cells:", 30, 10, false},
    {u"Unmapped cells:", kNoField, 14, false},
    {u"Bad CRC 10 cells:", kNoField, 18, false},
};

void Rows62(IsdnBytes b, BYTE kind, std::vector<::StatRow>* rows) {
    // The deciding offset must be a real field, since kNoField would test the type and kind bytes.
    // ATM rows are therefore decided by Rx, as some have no Tx, and LAN rows by Tx, as collisions
    // have no Rx.
    auto add = [&](const StatCounterRow& r, size_t decisive) {
        if (StatU32(b, decisive) != kStatNoValue) rows->push_back(Row62(b, r));
    };
    switch (kind) {
    case 0: {
        for (const StatCounterRow& r : kAtm62)
            add(r, r.rx);
        // Each of the two is dropped on its own when it reads 0xFFFB; a field past the block's end
        // reads 0xFFFF and keeps its row.
        const WORD vpi = StatU16(b, 34), vci = StatU16(b, 36);
        if (vpi != 0xFFFB) rows->push_back(ValueRow(u"Last unmapped VPI:", FormatScaledU16(vpi, u"", 0)));
        if (vci != 0xFFFB) rows->push_back(ValueRow(u"Last unmapped VCI", FormatScaledU16(vci, u"", 0)));
        break;
    }
    case 1:
    case 4:
        add(kFramesRow, kFramesRow.tx);
        add(kBytesRow, kBytesRow.tx);
        break;
    case 2:
        add(kPacketsRow, kPacketsRow.rx);
        add(kBytesRow, kBytesRow.rx);
        break;
    case 3:
        for (const StatCounterRow* r : {&kFramesRow, &kErrorsRow, &kCollisionsRow, &kBytesRow})
            add(*r, r->tx);
        // The collisions have no Rx counter: a single blank.
        for (::StatRow& row : *rows)
            if (row.label == kCollisionsRow.label) row.rx = u" ";
        break;
    default:
        break;
    }
}

void Rows51(IsdnBytes b, BYTE kind, std::vector<::StatRow>* rows) {
    if (kind == 0) {
        for (const StatCounterRow& r : kAtm51)
            rows->push_back(Row51(b, r));
        const WORD vpi = StatU16(b, 34);
        // A block too short for the VPI also reads 0xFFFF, so it shows "None" and gets no VCI row.
        rows->push_back(ValueRow(u"Last unmapped VPI:", vpi == 0xFFFF ? CString(u"None") : Count51(vpi)));
        if (vpi != 0xFFFF) rows->push_back(ValueRow(u"Last unmapped VCI", Count51(StatU16(b, 36))));
        return;
    }
    for (const StatCounterRow* r : {&kPacketsRow, &kErrorsRow, &kDroppedRow, &kCollisionsRow, &kBytesRow})
        rows->push_back(Row51(b, *r));
}

struct StatKindTitle {
    StatGrid grid;
    LPCWSTR heading;
};
// Indexed by the block's kind byte, so the order matters: StatisticsRows sets wanIp for kind 2,
// the third entry.
const StatKindTitle kStatKinds[] = {{STAT_ATM, u"WAN ATM:"},
                                    {STAT_WAN, u"WAN ethernet:"},
                                    {STAT_WAN, u"WAN IP:"},
                                    {STAT_LAN, u"LAN ethernet:"},
                                    {STAT_PPP, u"PPP:"}};

} // namespace

StatSlots StatSlotsOf(const CHmp5& container) {
    StatSlots slots;
    const BYTE version = container.GetVersion();
    // Numbers the slots across both types: records of type 62, 51 and 62 fill blocks62[0],
    // blocks51[1] and blocks62[2], and the entries between stay empty.
    size_t taken = 0;
    BYTE* record = nullptr;
    for (int i = 0, n = container.GetRecordCount(); i < n && taken < kStatSlots; ++i) {
        record = container.NextRecord(record);
        if (!record) break;
        const WORD type = WORD(MpGetWord(record + 2) & MP_TYPE_MASK);
        if (type != kType51 && type != kType62) continue;
        (type == kType51 ? slots.blocks51 : slots.blocks62)[taken++] =
            IsdnRecordBody(reinterpret_cast<const tagMpRecord*>(record), version);
    }
    return slots;
}

StatSlots StatSlotsOf(const CMeasureProtocol& protocol) {
    StatSlots slots;
    for (size_t i = 0; i < kStatSlots; ++i) {
        // No length comes with the pointer, so it must lead to 54 readable bytes; a null one
        // leaves the slot empty.
        if (protocol.m_apStatistic[i]) slots.blocks51[i] = {protocol.m_apStatistic[i], kStatBlockSize};
        if (protocol.m_apStatistic02[i]) slots.blocks62[i] = {protocol.m_apStatistic02[i], kStatBlockSize};
    }
    return slots;
}

StatBlockRows StatisticsRows(IsdnBytes block, BYTE type) {
    StatBlockRows result;
    // The length test has to come first, as the other two read those bytes. The kind test keeps
    // the index into kStatKinds within 0 to 4. A refused block, such as an empty slot, returns
    // with grid STAT_NONE.
    if (!block.Has(0, 2) || block.data[0] != type || block.data[1] >= std::size(kStatKinds)) return result;
    const BYTE kind = block.data[1];
    result.grid = kStatKinds[kind].grid;
    result.wanIp = kind == 2;
    result.heading = kStatKinds[kind].heading;
    if (type == kType62)
        Rows62(block, kind, &result.rows);
    else
        Rows51(block, kind, &result.rows);
    return result;
}

BOOL WriteStatisticsCsv(HANDLE file, const tagMpRecord* record, CHmp5* container) {
    // Having nothing to write counts as success, which leaves FALSE for a failed write.
    if (!record || !container || IsdnWholeType(record) != kType62) return TRUE;
    const CString none;
    if (!WriteCsvLine(0, u"Statistics", none, none, none, none, file, TRUE)) return FALSE;
    for (const IsdnBytes& block : StatSlotsOf(*container).blocks62) {
        const StatBlockRows rows = StatisticsRows(block, kType62);
        if (rows.grid == STAT_NONE) continue;
        if (!WriteCsvLine(1, rows.heading, none, none, none, none, file, TRUE) ||
            !WriteCsvLine(2, u" ", u"Tx", none, u"Rx", none, file, TRUE))
            return FALSE;
        for (const ::StatRow& row : rows.rows)
            if (!WriteCsvLine(2, row.label, row.csvTx, none, row.csvRx, none, file, TRUE)) return FALSE;
    }
    return TRUE;
}
