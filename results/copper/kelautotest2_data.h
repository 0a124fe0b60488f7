// The Kelvane auto-test records of the second generation (types 204, 206 to
// 213, 217, 220 and 222): one layout per type, a bounded view of a record
// through it, and the CSV section. Page, CSV and fuzz target read every
// record through the same layout.
#pragma once

#include "afx.h"
#include "kelvalue2.h"
#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

constexpr size_t kKelMaxLines = 20;
constexpr size_t kKelMaxPairs = 5;
constexpr size_t kKelNone = 0; // an offset of a field the type lacks

// The settings of a line in the types before 210, each a column of the CSV
// settings table.
enum class KelSetting {
    Time,
    Frequency,
    IsoRange,
    Command,
    LineOpt,
    Voltage,
    Susceptibility,
    InputResistance
};
struct KelSettingField {
    KelSetting setting;
    size_t at; // line byte
};

struct KelRecordLayout {
    WORD type;
    size_t countAt;     // body byte of the line count
    size_t firstLineAt; // body byte of line 0
    size_t lineSize;
    // In the line.
    size_t kindAt;
    size_t wiringAt; // kKelNone: no wiring
    size_t pairCountAt;
    size_t flagsAt;
    size_t itemsAt;
    bool twoRows; // pairs of two items, one per row of the result table
    KelItemForm item;
    size_t detailAt;
    size_t detailRows;
    size_t minMaxAt;      // kKelNone: no minimum and maximum
    size_t errorAt;       // kKelNone: no internal measurement error code
    size_t temperatureAt; // body byte; kKelNone: no cable temperature
    // Cable parameters: the body byte of their presence bits, whether they
    // are the old form (204 to 208: whole units, no kinds of resistance),
    // and the body byte of the notice (kKelNone: none).
    size_t cableAt;
    bool oldCable;
    size_t noticeAt;
    // Type 209: the line's setting flags (bit 0: input resistance applies)
    // are the byte before it. Types 212 on: the remote unit code at line
    // byte 17; 213 on: the thresholds flag at 18, then seven thresholds.
    bool flagsBeforeLine;
    size_t remoteAt;
    size_t thresholdsAt;
    KelValueForm valueForm;
    // Types before 210: the settings fields of the line, in column order.
    const KelSettingField* settings;
    size_t settingCount;
    bool lineOptForCapacitanceOnly;
};

// The layout of a stored record type, or null.
const KelRecordLayout* KelLayoutOf(WORD storedType);

// Result flags of a line.
constexpr BYTE kKelFlagLength = 0x01, kKelFlagCapDetail = 0x02, kKelFlagResDetail = 0x04;
constexpr BYTE kKelUnitResistance = 3, kKelUnitCapacitance = 4;
// A setting the tester left unset, and a line length it did not measure.
inline constexpr BYTE kKelNotSet = 0xFB;
inline constexpr WORD kKelNotSetWord = 0xFFFB;
inline constexpr DWORD kKelNoLength = 0xFFFFFFFB;
// Measurement kinds of a test line, and the unit code of a DC voltage.
inline constexpr BYTE kKelKindIso = 4, kKelKindCapacitance = 5, kKelKindNoResults = 8, kKelKindVoltage = 15;
inline constexpr BYTE kKelUnitDcVoltage = 11;

// One test line the record wholly holds.
class KelLine {
public:
    KelLine(const KelRecordLayout& layout, const BYTE* line) : m_layout(&layout), m_line(line) {}
    const BYTE* Data() const { return m_line; }
    BYTE Kind() const { return m_line[m_layout->kindAt]; }
    BYTE Wiring() const { return m_line[m_layout->wiringAt]; }
    // The pair count, at most the five pairs the line has room for.
    size_t Pairs() const;
    BYTE Flags() const { return m_line[m_layout->flagsAt]; }
    // Item of pair j in row k (k is 0 for the types of one row).
    const BYTE* Item(size_t j, size_t k) const;
    const BYTE* Detail() const { return m_line + m_layout->detailAt; }
    const BYTE* DetailRow(size_t row) const { return Detail() + 2 + row * m_layout->item.size; }
    // Minimum and maximum block of row k: flag, minimum item, maximum item.
    const BYTE* MinMax(size_t k) const;
    DWORD ErrorCode() const { return m_layout->errorAt ? MpGetDword(m_line + m_layout->errorAt) : 0; }
    // The unit code of the first item, which chooses the detail variant.
    BYTE FirstUnit() const { return Item(0, 0)[m_layout->item.valueAt]; }

private:
    const KelRecordLayout* m_layout;
    const BYTE* m_line;
};

struct KelAutoTest2Record {
    const KelRecordLayout* layout = nullptr; // null: not such a record as stored
    bool ran = false;
    BYTE storedCount = 0;       // the line count as the record has it
    std::vector<KelLine> lines; // at most 20, only lines wholly held
};
KelAutoTest2Record ReadKelAutoTest2(const CMpRecordReader& record);

// The cable parameter rows of a record, label and value: velocity,
// resistance, capacity and profile name as the presence bits ask, the
// notice when it is not empty (type 209: always), the temperature unless
// it is not given. Fields the record does not hold give no row.
struct KelCableRow {
    CString label;
    CString value;
};
std::vector<KelCableRow> KelCableRows(const CMpRecordReader& record, const KelRecordLayout& layout);

// Title of a settings column and the label table of its codes (the time
// has none).
UINT KelSettingTitle(KelSetting setting);
CString KelSettingName(KelSetting setting, BYTE code);

// The settings of a line of types 210 on, each "label value": time, range
// (isolation lines), command, polarity, voltage, susceptibility, input
// resistance, as far as they are set.
std::vector<CString> KelLineSettingTexts(const KelLine& line);

// Type 204: a capacitance item measured at another frequency than the
// line's names its own, " (@<frequency>)"; other items give nothing.
CString KelFrequencyRemark(const KelRecordLayout& layout, const KelLine& line, const BYTE* item);

BOOL ExportKelAutoTest2Csv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
