/*
 * Decodes the SHDSL result and EOC data of types 88, 111, 130, 168 and 288 into table rows and
 * writes them as CSV. Both decoders first pick a ShdslPairLayout by type and open a reader with
 * ShdslPairReader; the block offsets then come from that layout. The CSV writers run the same
 * decoders and only turn rows into lines. The unit count sets how many values each per-unit row
 * has. The byte-order function for 88 and 111 uses the same layout constant, so an offset changed
 * there moves both reading and swapping.
 */
#include "shdslpair_data.h"

#include "../../iptest/transferblocks.h"
#include "csvline.h"
#include "formatters.h"
#include "shdslresource.h"
#include "shdsltexts.h"

#include <iterator>

namespace {

// In each layout the first three offsets lie 162 and 108 apart, which is 18 entries of stride 9
// and 18 of stride 6, the strides DecodeShdslResult passes for counters and alarms.
constexpr ShdslPairLayout k111{ShdslBodyKind::L111, 91, 253, 361, 373, 379, 391, 380, 458};
constexpr ShdslPairLayout k168{ShdslBodyKind::L168, 109, 271, 379, 391, 398, 410, 399, 477};
constexpr ShdslPairLayout k288{ShdslBodyKind::L288, 109, 271, 379, 391, 400, 412, 401, 479};

constexpr size_t kLineValues = 1;
// Each width has its own mark for an absent value; the signed one, 0x84, reads as -124.
constexpr BYTE kShdslAbsentU8 = 251;
constexpr WORD kShdslAbsentU16 = 0xFFFB;
constexpr DWORD kShdslAbsentU32 = 0xFFFFFFFB;
constexpr BYTE kShdslAbsentS8 = 0x84;

// ---- per-unit blocks ----------------------------------------------------------------------

enum class UnitFieldKind { S8, U8, U16, Snr01 };

// One shown value of a unit. csvUnit also decides the shape of the CSV line: null leaves the unit
// cell out, while u" " still writes a cell holding a blank.
struct UnitField {
    UINT label;
    size_t at; // offset inside the entry
    UnitFieldKind kind;
    const char16_t* pageUnit;
    const char16_t* csvUnit; // null: no unit cell
};

struct UnitBlock {
    bool flagged; // byte 0 is a present flag, the entries follow it
    size_t stride;
    const UnitField* fields;
    size_t count;
};

// The second row reads the same byte as the first, because this layout derives the value from the
// margin. kLineValues02 has a byte for it at offset 4, and its entries are 6 bytes long instead of
// 5.
const UnitField kLineValues01[] = {
    {60458, 0, UnitFieldKind::S8, u" dB", u"dB"}, {61677, 0, UnitFieldKind::Snr01, u"", u"dB"},
    {60459, 1, UnitFieldKind::S8, u" dB", u"dB"}, {61692, 2, UnitFieldKind::S8, u" dBm", u"dBm"},
    {60461, 3, UnitFieldKind::S8, u"", nullptr},
};
const UnitField kLineValues02[] = {
    {60458, 0, UnitFieldKind::S8, u" dB", u"dB"}, {61677, 4, UnitFieldKind::S8, u" dB", u"dB"},
    {60459, 1, UnitFieldKind::S8, u" dB", u"dB"}, {61692, 2, UnitFieldKind::S8, u" dBm", u"dBm"},
    {60461, 3, UnitFieldKind::S8, u"", nullptr},
};
// The order is that of the rows shown, not of the bytes. The 16-bit field takes bytes 3 and 4, the
// word SwapWordAt3 converts.
const UnitField kUnitCounters[] = {
    {60464, 3, UnitFieldKind::U16, u"", u" "}, {60465, 5, UnitFieldKind::U8, u"", u" "},
    {60462, 1, UnitFieldKind::U8, u"", u" "},  {60463, 2, UnitFieldKind::U8, u"", u" "},
    {60466, 6, UnitFieldKind::U8, u"", u" "},  {60467, 7, UnitFieldKind::U8, u"", u" "},
    {60468, 8, UnitFieldKind::U8, u"", u" "},
};
const UnitField kUnitAlarms[] = {
    {60469, 0, UnitFieldKind::U8, u"", u" "}, {60470, 1, UnitFieldKind::U8, u"", u" "},
    {60471, 2, UnitFieldKind::U8, u"", u" "}, {60472, 3, UnitFieldKind::U8, u"", u" "},
    {60473, 4, UnitFieldKind::U8, u"", u" "},
};

size_t UnitFieldWidth(UnitFieldKind kind) {
    return kind == UnitFieldKind::U16 ? 2 : 1;
}

bool IsAbsentUnitField(const CMpRecordReader& body, size_t at, UnitFieldKind kind) {
    if (kind == UnitFieldKind::U16) return body.GetWord(at) == kShdslAbsentU16;
    if (kind == UnitFieldKind::U8) return body.GetByte(at) == kShdslAbsentU8;
    return body.GetByte(at) == kShdslAbsentS8;
}

CString FieldText(const CMpRecordReader& body, size_t at, const UnitField& field, ShdslOutput output) {
    const CString unit = output == ShdslOutput::Page ? CString(field.pageUnit) : CString();
    switch (field.kind) {
    case UnitFieldKind::U16:
        return FormatScaledU16(body.GetWord(at), unit, 0);
    case UnitFieldKind::U8:
        return FormatScaledU8(body.GetByte(at), unit, 0);
    case UnitFieldKind::S8:
        return FormatScaledS8(static_cast<signed char>(body.GetByte(at)), unit, 0);
    case UnitFieldKind::Snr01: {
        // No field of its own: the margin's sentinel text, or margin + 23.
        const auto margin = static_cast<signed char>(body.GetByte(at));
        // Adding 23 to a sentinel would turn it into a plausible number, so it is caught first. A
        // margin of -3 gives "20 dB".
        if (MvIsSentinel(margin)) return FormatScaledS8(margin, CString(), 0);
        CString text;
        text.Format(u"%d dB", int(margin) + 23);
        return text;
    }
    }
    return CString();
}

// The rows of one block: a field has a row when the tester's entry holds a
// value and every shown entry lies in the record.
void AddUnitRows(const CMpRecordReader& body, size_t block, const UnitBlock& kind, int columns,
                 ShdslOutput output, std::vector<ShdslUnitRow>* rows) {
    if (kind.flagged && (!body.Has(block, 1) || body.GetByte(block) == 0)) return;
    const size_t first = block + (kind.flagged ? 1 : 0);
    for (size_t f = 0; f < kind.count; ++f) {
        const UnitField& field = kind.fields[f];
        const size_t width = UnitFieldWidth(field.kind);
        // Testing the last column's entry covers the ones before it. With 4 columns, stride 9 and
        // the word at offset 3, bytes 30 and 31 after first must exist. columns must be at least
        // 1, which ShdslValueColumns keeps.
        if (!body.Has(first + kind.stride * size_t(columns - 1) + field.at, width)) continue;
        if (IsAbsentUnitField(body, first + field.at, field.kind)) continue;
        ShdslUnitRow row;
        row.label = ShdslText(field.label);
        row.hasUnitCell = field.csvUnit != nullptr;
        if (field.csvUnit) row.unit = CString(field.csvUnit);
        for (int j = 0; j < columns; ++j) {
            const size_t at = first + kind.stride * size_t(j) + field.at;
            // A page leaves an absent cell empty, but CSV writes whatever the formatter gives for
            // the sentinel.
            row.values.push_back(output == ShdslOutput::Page && IsAbsentUnitField(body, at, field.kind)
                                     ? CString()
                                     : FieldText(body, at, field, output));
        }
        rows->push_back(row);
    }
}

// ---- parameter rows -----------------------------------------------------------------------

void AddParamRow(std::vector<ShdslParamRow>* rows, UINT label, const CString& value,
                 const CString& unit = CString()) {
    rows->push_back({ShdslText(label), value, unit});
}

CString DecimalText(int value) {
    CString text;
    text.Format(u"%d", value);
    return text;
}

// Each row is tested against the record's length separately, so a short record loses only the rows
// it cannot fill.
void AddState(const CMpRecordReader& body, const ShdslPairLayout& layout, bool flatBitRate,
              ShdslOutput output, std::vector<ShdslParamRow>* rows) {
    const size_t s = layout.state;
    const bool hasMain = body.Has(s + 1, 1);
    if (hasMain && body.GetByte(s + 1) != kShdslAbsentU8)
        AddParamRow(rows, 60474, ShdslMainStateText(body.GetByte(s + 1)));
    if (body.Has(s + 2, 1) && body.GetByte(s + 2) != kShdslAbsentU8)
        AddParamRow(rows, 60475, ShdslSubStateText(body.GetByte(s + 2)));
    if (hasMain && body.GetByte(s + 1) == 5 && body.Has(s + 3, 1))
        AddParamRow(rows, 60476, ShdslExceptionCauseText(body.GetByte(s + 3)));
    if (body.Has(s + 4, 2) && body.GetWord(s + 4) != kShdslAbsentU16) {
        const WORD rate = body.GetWord(s + 4);
        // The L111 kind keeps the unit inside the CSV value; the others put it in its own cell.
        if (output == ShdslOutput::Page || flatBitRate)
            AddParamRow(rows, 60477, FormatScaledU16(rate, u" kbit/s", 0));
        else
            AddParamRow(rows, 60477, FormatScaledU16(rate, CString(), 0), u"kbit/s");
    }
    // Only 288 has a mode byte at link + 1; in 168 the voltage starts there, so the kind must be
    // tested before the byte is read. Modes 2, 4 and 5 bring the two extra rows.
    if (layout.kind != ShdslBodyKind::L288 || !body.Has(layout.link + 1, 1)) return;
    const BYTE mode = body.GetByte(layout.link + 1);
    if ((mode == 2 || mode == 4 || mode == 5) && body.Has(s + 6, 2)) {
        AddParamRow(rows, 5097, DecimalText(body.GetByte(s + 6)));
        AddParamRow(rows, 5098, DecimalText(body.GetByte(s + 7)));
    }
}

// seconds addresses two bytes, seconds then minutes, and hours a word: 5, 7 and 12 give
// "12:07:05".
CString LinkTimeText(const CMpRecordReader& body, size_t seconds, size_t hours) {
    CString text;
    text.Format(u"%d:%.2d:%.2d", int(body.GetWord(hours)), int(body.GetByte(seconds + 1)),
                int(body.GetByte(seconds)));
    return text;
}

// The link block of 111, 130 (kind 1), 168 (2) and 288 (3).
void AddLinkInfo(const CMpRecordReader& body, const ShdslPairLayout& layout, ShdslOutput output,
                 std::vector<ShdslParamRow>* rows) {
    const size_t l = layout.link;
    const bool csv = output == ShdslOutput::Csv;
    // The voltage follows the mode byte directly in 168 and one byte later in 288, where the
    // transport mode sits between. The wire byte is two past the voltage in all three kinds.
    const size_t voltage = layout.kind == ShdslBodyKind::L111   ? l + 5
                           : layout.kind == ShdslBodyKind::L168 ? l + 1
                                                                : l + 2;
    const size_t wire = layout.kind == ShdslBodyKind::L111 ? l + 7 : voltage + 2;
    if (body.Has(voltage, 2) && body.GetWord(voltage) != kShdslAbsentU16) {
        if (csv)
            AddParamRow(rows, 60478, FormatScaledU16(body.GetWord(voltage), CString(), 1), u"V");
        else
            AddParamRow(rows, 60478, FormatScaledU16(body.GetWord(voltage), u" V", 1));
    }
    if (body.Has(l, 1) && body.GetByte(l) != kShdslAbsentU8)
        AddParamRow(rows, 60419, ShdslStuModeText(body.GetByte(l)));
    if (layout.kind == ShdslBodyKind::L288 && body.Has(l + 1, 1) && body.GetByte(l + 1) != kShdslAbsentU8)
        AddParamRow(rows, 5099, ShdslTransportModeText(body.GetByte(l + 1)));
    if (body.Has(wire, 1) && body.GetByte(wire) != kShdslAbsentU8) {
        const CString text = ShdslLineWireText(body.GetByte(wire));
        AddParamRow(rows, 498, csv ? u"'" + text + u"'" : text);
    }
    // Types 111 and 130 end here. In the other two kinds, open, data and resync are three 4-byte
    // fields in a row after the wire byte.
    if (layout.kind == ShdslBodyKind::L111) return;
    const size_t open = wire + 1, data = wire + 5, resync = wire + 9;
    if (body.Has(open, 4)) AddParamRow(rows, 889, LinkTimeText(body, open, open + 2));
    if (body.Has(data, 4)) AddParamRow(rows, 890, LinkTimeText(body, data, data + 2));
    if (body.Has(resync, 4) && body.GetDword(resync) != kShdslAbsentU32)
        AddParamRow(rows, 891, FormatScaledU32(body.GetDword(resync), CString(), 0, TRUE));
}

// Type 88: the voltage without sentinels, the short STU mode table.
void AddLinkInfo00(const CMpRecordReader& body, size_t l, std::vector<ShdslParamRow>* rows) {
    if (body.Has(l + 5, 2)) {
        const WORD voltage = body.GetWord(l + 5);
        CString text;
        // Here 0xFFFF means not determined; other values are tenths of a volt, so 2005 gives
        // "200.5 V".
        if (voltage == 0xFFFF)
            text = ShdslText(IDS_SHDSL_NOT_DETERMINED);
        else
            text.Format(u"%.1f V", voltage / 10.0);
        AddParamRow(rows, 60478, text);
    }
    if (body.Has(l, 1)) AddParamRow(rows, 60419, ShdslShortStuModeText(body.GetByte(l)));
}

// ---- EOC rows -----------------------------------------------------------------------------

const char16_t* const kStatusLabels[] = {
    u"Loopback timeout status:",
    u"Property main state:",
    u"Special loopback:",
    u"NTU loopback:",
    u"LTU loopback:",
    u"Local powered unit:",
    u"Customer tip ring revision:",
    u"Net tip ring revision:",
};

struct InventoryField {
    size_t at, width;
    const char16_t* label;
};
// The fields touch each other: 2 + 3 = 5, 5 + 2 = 7, up to 55 + 12 = 67, so a changed width shifts
// the offsets of those that follow.
const InventoryField kInventory[] = {
    {2, 3, u"Vendor list:"},     {5, 2, u"Vendor issue:"},   {7, 6, u"Vendor SW version:"},
    {13, 10, u"Unit ID code:"},  {23, 8, u"Vendor ID:"},     {31, 12, u"Vendor mode:"},
    {43, 12, u"Vendor serial:"}, {55, 12, u"Vendor other:"},
};

bool BlockPresent(const CMpRecordReader& body, size_t block) {
    return body.Has(block, 1) && body.GetByte(block) != 0;
}

void AddCount(const CMpRecordReader& body, size_t at, const char16_t* label,
              std::vector<ShdslParamRow>* rows) {
    if (body.Has(at, 1) && body.GetByte(at) != kShdslAbsentU8)
        rows->push_back({CString(label), FormatScaledU8(body.GetByte(at), CString(), 0), CString()});
}

// bytes must point to 8 readable bytes. Zeros become blanks in the quoted text only; the bracketed
// hex shows the bytes as stored. Eight times 0xFF gives just a dash.
CString VendorIdText(const BYTE* bytes) {
    bool allFf = true;
    BYTE copy[8];
    for (size_t i = 0; i < 8; ++i) {
        allFf = allFf && bytes[i] == 0xFF;
        copy[i] = bytes[i] ? bytes[i] : ' ';
    }
    if (allFf) return CString(u"-");
    return u"\"" + MpAnsiText(copy, 8) + u"\"  [" + FormatHexBytes(bytes, 8) + u"]";
}

} // namespace

// Matches the type exactly; null for any other value makes both decoders return false. 88, 111 and
// 130 share their offsets but not every rule: 88 is read from record byte 4 and has its own link
// rows.
const ShdslPairLayout* FindShdslPairLayout(WORD storedType) {
    switch (storedType) {
    case 88:
    case 111:
    case 130:
        return &k111;
    case 168:
        return &k168;
    case 288:
        return &k288;
    default:
        return nullptr;
    }
}

CMpRecordReader ShdslPairReader(const tagMpRecord* record, BYTE version) {
    // Passing version 5 puts the body at record byte 4, where 88 has it whatever the container's
    // version.
    const bool atByte4 = record && record->wType == 88;
    return CMpRecordReader(reinterpret_cast<const BYTE*>(record), atByte4 ? BYTE(5) : version);
}

namespace {

// 255 means no segments, which leaves the tester as the only column. Counts of 9 and above fall
// back to one; 3 stays 3.
int Segments(BYTE unitCount) {
    if (unitCount == 255) return 0;
    return unitCount >= 9 ? 1 : unitCount;
}

CString SideRole(int i, BYTE stuMode) {
    const bool even = i % 2 == 0;
    return ShdslText((stuMode == 0) == even ? IDS_SHDSL_STU_C : IDS_SHDSL_STU_R);
}

CString Repeater(int i) {
    CString text;
    text.Format(ShdslText(IDS_SHDSL_REPEATER), i / 2 + 1);
    return text;
}

} // namespace

std::vector<ShdslUnitColumn> ShdslUnitColumns(BYTE unitCount, BYTE stuMode) {
    const int n = Segments(unitCount);
    const bool r = stuMode == 0;
    std::vector<ShdslUnitColumn> columns{
        {ShdslText(IDS_SHDSL_TESTER), ShdslText(r ? IDS_SHDSL_STU_R : IDS_SHDSL_STU_C)}};
    // n segments have n - 1 repeaters with two sides each: n = 2 gives the tester, two sides and
    // the far end, 4 columns. For n of 0 or 1 the bound is negative and the loop does not run,
    // which needs n to be signed.
    for (int i = 0; i <= 2 * n - 3; ++i)
        columns.push_back({i % 2 == 0 ? Repeater(i) : CString(), SideRole(i, stuMode)});
    if (n >= 1)
        columns.push_back(
            {ShdslText(r ? IDS_SHDSL_CO : IDS_SHDSL_CPE), ShdslText(r ? IDS_SHDSL_STU_C : IDS_SHDSL_STU_R)});
    return columns;
}

// Must equal the size of ShdslUnitColumns for the same count, or values and headings drift apart:
// 0 gives 1, 3 gives 6.
int ShdslValueColumns(BYTE unitCount) {
    const int n = Segments(unitCount);
    return n == 0 ? 1 : 2 * n;
}

CString ShdslCsvUnitHeader(BYTE unitCount, BYTE stuMode) {
    const int n = Segments(unitCount);
    const bool r = stuMode == 0;
    CString line = u"; ;" + ShdslText(IDS_SHDSL_TESTER) + u" " +
                   ShdslText(r ? IDS_SHDSL_STU_R : IDS_SHDSL_STU_C) + u"; ;";
    for (int i = 0; i <= 2 * n - 3; ++i) {
        if (i % 2 == 0) line += Repeater(i) + u"; ;";
        line += SideRole(i, stuMode) + u"; ;";
    }
    if (n >= 1)
        line += ShdslText(r ? IDS_SHDSL_CO : IDS_SHDSL_CPE) + u" " +
                ShdslText(r ? IDS_SHDSL_STU_C : IDS_SHDSL_STU_R) + u";";
    return line + u"\n";
}

CString ShdslCsvUnitLine(const ShdslUnitRow& row) {
    CString line = u";" + row.label + u";";
    for (const CString& value : row.values) {
        line += value + u";";
        if (row.hasUnitCell) line += row.unit + u";";
    }
    return line + u"\n";
}

// result is written only after the type and the reader have been accepted, so a return of false
// leaves it as it was. The order of the Add calls is the order of the rows in result and thus in
// the CSV.
bool DecodeShdslResult(const tagMpRecord* record, BYTE version, ShdslOutput output, ShdslResult* result) {
    const ShdslPairLayout* layout = record ? FindShdslPairLayout(record->wType) : nullptr;
    if (!layout) return false;
    const CMpRecordReader body = ShdslPairReader(record, version);
    if (!body.IsValid()) return false;
    *result = ShdslResult{};
    // A missing count becomes 0 and so one column; a missing mode becomes 0, the STU-R tester.
    result->unitCount = body.Has(layout->unitCount, 1) ? body.GetByte(layout->unitCount) : 0;
    result->stuMode = body.Has(layout->link, 1) ? body.GetByte(layout->link) : 0;
    const int v = ShdslValueColumns(result->unitCount);
    const bool classic = layout->kind == ShdslBodyKind::L111;
    const UnitBlock lineValues = classic ? UnitBlock{true, 5, kLineValues01, std::size(kLineValues01)}
                                         : UnitBlock{true, 6, kLineValues02, std::size(kLineValues02)};
    AddUnitRows(body, kLineValues, lineValues, v, output, &result->units);
    AddUnitRows(body, layout->counters, UnitBlock{false, 9, kUnitCounters, std::size(kUnitCounters)}, v,
                output, &result->units);
    AddUnitRows(body, layout->alarms, UnitBlock{true, 6, kUnitAlarms, std::size(kUnitAlarms)}, v, output,
                &result->units);
    AddState(body, *layout, classic, output, &result->params);
    if (record->wType == 88)
        AddLinkInfo00(body, layout->link, &result->params);
    else
        AddLinkInfo(body, *layout, output, &result->params);
    return true;
}

bool DecodeShdslEoc(const tagMpRecord* record, BYTE version, std::vector<ShdslParamRow>* rows) {
    const ShdslPairLayout* layout = record ? FindShdslPairLayout(record->wType) : nullptr;
    if (!layout) return false;
    const CMpRecordReader body = ShdslPairReader(record, version);
    if (!body.IsValid()) return false;
    rows->clear();
    // Label i belongs to byte i + 1 of the block, so kStatusLabels must keep the record's order.
    if (BlockPresent(body, layout->eocStatus))
        for (size_t i = 0; i < std::size(kStatusLabels); ++i)
            AddCount(body, layout->eocStatus + 1 + i, kStatusLabels[i], rows);
    const size_t d = layout->discovery;
    if (BlockPresent(body, d)) {
        AddCount(body, d + 1, u"Hop count:", rows);
        if (const BYTE* id = body.GetBytes(d + 2, 8))
            rows->push_back({CString(u"Vendor ID:"), VendorIdText(id), CString()});
        AddCount(body, d + 10, u"Vendor EOC SW version:", rows);
        AddCount(body, d + 11, u"SDSL version:", rows);
    }
    // Only the first byte of a field is tested here, so a field cut by the record's end still gets
    // a row.
    if (BlockPresent(body, layout->inventory))
        for (const InventoryField& field : kInventory)
            if (body.Has(layout->inventory + field.at, 1))
                rows->push_back({CString(field.label),
                                 body.GetText(layout->inventory + field.at, field.width), CString()});
    return true;
}

namespace {

BOOL WriteText(HANDLE file, const CString& text) {
    return WriteUtf16Le(file, text.GetString(), size_t(text.GetLength()));
}

BOOL WriteParamLines(HANDLE file, const std::vector<ShdslParamRow>& rows) {
    for (const ShdslParamRow& row : rows)
        if (!WriteCsvLine(1, row.label, row.value, row.unit, CString(), CString(), file, TRUE)) return FALSE;
    return TRUE;
}

// Type 88 has no CSV. The writers then return TRUE, as they do for a record they cannot decode, so
// TRUE does not prove that lines were written.
bool ExportsCsv(const tagMpRecord* record) {
    return record && record->wType != 88;
}

} // namespace

BOOL WriteShdslResultCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    ShdslResult result;
    if (!ExportsCsv(record) || !DecodeShdslResult(record, version, ShdslOutput::Csv, &result)) return TRUE;
    if (!WriteText(file, ShdslCsvUnitHeader(result.unitCount, result.stuMode))) return FALSE;
    for (const ShdslUnitRow& row : result.units)
        if (!WriteText(file, ShdslCsvUnitLine(row))) return FALSE;
    return WriteParamLines(file, result.params);
}

BOOL WriteShdslEocCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    std::vector<ShdslParamRow> rows;
    if (!ExportsCsv(record) || !DecodeShdslEoc(record, version, &rows)) return TRUE;
    return WriteParamLines(file, rows);
}

void SwapWordAt3(CMpByteSwapper& body, size_t block) {
    body.Word(block + 3);
}

void SwapWordAt4(CMpByteSwapper& body, size_t block) {
    body.Word(block + 4);
}

// The 18 counter entries are converted whatever the unit count says, so no count has to be read
// first. The word at state + 4 is the bit rate that AddState shows.
void SwapShdslPairRecord(CMpByteSwapper& body) {
    for (size_t k = 0; k < 18; ++k)
        SwapWordAt3(body, k111.counters + 9 * k);
    SwapWordAt4(body, k111.state);
    SwapExitStatusBlock(body, k111.link);
}

// 88 is converted from record byte 4, the same start ShdslPairReader uses for it; the two must
// agree.
MP_BYTE_ORDER_FROM_BYTE4(88, SwapShdslPairRecord);
// 111 keeps its body where the version puts it, so its fields are swapped
// where the pages read them.
MP_BYTE_ORDER(111, SwapShdslPairRecord);
