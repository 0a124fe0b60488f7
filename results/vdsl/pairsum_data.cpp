/*
 * Turns a type 344 record into label and value rows by way of one layout table, which serves both
 * the grids and the CSV export. PairSumRows picks the table entries of a block and ReadPairSumRow
 * fetches, checks and formats their two values. WritePairSumCsv calls PairSumRows block by block
 * and puts a header line before the rows.
 */
#include "pairsum_data.h"

#include "csvline.h"
#include "formatters.h"

namespace {

constexpr WORD kPairSumType = 344;

enum class PairSumValue { Rate, Count, Voltage };

struct PairSumRowLayout {
    PairSumBlock block;
    LPCWSTR label;
    size_t first, second; // body offsets of the two values in grid order
    PairSumValue value;
};

// Entries of a block come out in table order, so FEC precedes CRC although its offsets are higher.
// For errors the first offset is the near end.
const PairSumRowLayout kPairSumRows[] = {
    {PAIR_SUM_RATES, u"Net Data Rate:", 0, 4, PairSumValue::Rate},
    {PAIR_SUM_RATES, u"Attainable Data Rate:", 8, 12, PairSumValue::Rate},
    {PAIR_SUM_ERRORS, u"FEC:", 24, 28, PairSumValue::Count},
    {PAIR_SUM_ERRORS, u"CRC:", 16, 20, PairSumValue::Count},
    {PAIR_SUM_VOLTAGE, u"Voltage:", 40, 42, PairSumValue::Voltage},
};

constexpr DWORD kPairSumNoU32 = 0xFFFFFFFB;
// Compared as an unsigned WORD: cast to SHORT it would be -32764 and would no longer equal this
// constant.
constexpr WORD kPairSumNoS16 = 0x8004;

CString CommaDecimal(CString text) {
    text.Replace(u".", u",");
    return text;
}

// On false *row may already carry its label, so the caller must drop it. A value pair that is cut
// off by the record's end loses the whole row, even if the first value is present.
bool ReadPairSumRow(const CMpRecordReader& record, const PairSumRowLayout& layout, PairSumRow* row) {
    const size_t width = layout.value == PairSumValue::Voltage ? 2 : 4;
    if (!record.Has(layout.first, width) || !record.Has(layout.second, width)) return false;
    row->label = layout.label;
    const size_t offsets[2] = {layout.first, layout.second};
    if (layout.value == PairSumValue::Voltage) {
        const WORD a = record.GetWord(layout.first), b = record.GetWord(layout.second);
        if (a == kPairSumNoS16 && b == kPairSumNoS16) return false;
        for (int i = 0; i < 2; ++i) {
            const SHORT v = SHORT(record.GetWord(offsets[i]));
            row->grid[i] = row->csv[i] = FormatScaledS16(v, u" V", 1);
        }
        return true;
    }
    const DWORD a = record.GetDword(layout.first), b = record.GetDword(layout.second);
    // Both values must hold the marker to drop the row; a single one goes on to the formatter.
    if (a == kPairSumNoU32 && b == kPairSumNoU32) return false;
    for (int i = 0; i < 2; ++i) {
        const DWORD v = record.GetDword(offsets[i]);
        if (layout.value == PairSumValue::Rate) {
            row->grid[i] = FormatScaledU32(v, u" kbit/s", 3, FALSE);
            // Formatted without a unit, so the replacement touches the number alone: "12345.678"
            // becomes "12345,678".
            row->csv[i] = CommaDecimal(FormatScaledU32(v, u"", 3, FALSE));
        } else {
            row->grid[i] = row->csv[i] = FormatScaledU32(v, u"", 0, TRUE);
        }
    }
    return true;
}

} // namespace

std::vector<PairSumRow> PairSumRows(const CMpRecordReader& record, PairSumBlock block) {
    std::vector<PairSumRow> rows;
    if (!record.IsValid() || record.IsBigEndian() || record.GetType() != kPairSumType) return rows;
    for (const PairSumRowLayout& layout : kPairSumRows) {
        PairSumRow row;
        if (layout.block == block && ReadPairSumRow(record, layout, &row)) rows.push_back(row);
    }
    return rows;
}

BOOL WritePairSumCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CString none;
    if (!WriteCsvLine(0, u"Total", none, none, none, none, file, TRUE)) return FALSE;
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record), version);
    // Another record type is no write failure: the "Total" line stands alone and the export goes
    // on.
    if (!reader.IsValid() || reader.IsBigEndian() || reader.GetType() != kPairSumType) return TRUE;
    // Rates: down and up with their unit; errors: far end before near end.
    if (!WriteCsvLine(1, u" ", u"Down", u" ", u"Up", none, file, TRUE)) return FALSE;
    for (const PairSumRow& row : PairSumRows(reader, PAIR_SUM_RATES))
        if (!WriteCsvLine(1, row.label, row.csv[0], u"kbit/s", row.csv[1], u"kbit/s", file, TRUE))
            return FALSE;
    if (!WriteCsvLine(1, u" ", u"Far", none, u"Near", none, file, TRUE)) return FALSE;
    // The rows hold near before far, so the indices are swapped to match the Far, Near header.
    for (const PairSumRow& row : PairSumRows(reader, PAIR_SUM_ERRORS))
        if (!WriteCsvLine(1, row.label, row.csv[1], none, row.csv[0], none, file, TRUE)) return FALSE;
    if (!WriteCsvLine(1, u" ", u"Line Pair1", none, u"Line Pair2", none, file, TRUE)) return FALSE;
    for (const PairSumRow& row : PairSumRows(reader, PAIR_SUM_VOLTAGE))
        if (!WriteCsvLine(1, row.label, row.csv[0], none, row.csv[1], none, file, TRUE)) return FALSE;
    return TRUE;
}
