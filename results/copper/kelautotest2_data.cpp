/*
 * Turns a stored auto test record into lines, cable parameters and setting texts, with the
 * differences between record types held in one table of byte offsets. ReadKelAutoTest2 picks the
 * layout by the record type and cuts the record into lines; the KelLine methods then find items
 * inside a line through that layout. The remaining functions turn settings and cable data into
 * text. Supporting another type starts with a new table row, whose offsets have to agree with each
 * other, since the line accessors do no checks of their own.
 */
#include "kelautotest2_data.h"

#include "kellabels.h"
#include "kelvalue.h"
#include "mpstrings.h"

#include <iterator>

namespace {

// Offsets here and in the tables below count from the start of a line, and their order is the
// column order of the settings table. This is the only table with a Frequency entry.
constexpr KelSettingField kSettings204[] = {
    {KelSetting::Time, 2}, {KelSetting::Frequency, 4}, {KelSetting::IsoRange, 5}, {KelSetting::Command, 6}};
constexpr KelSettingField kSettings206[] = {
    {KelSetting::Time, 2}, {KelSetting::IsoRange, 4}, {KelSetting::Command, 5}, {KelSetting::LineOpt, 6}};
// From type 207 on the wiring byte at offset 1 pushes the settings one byte back: the time moves
// from 2 to 3.
constexpr KelSettingField kSettings207[] = {{KelSetting::Time, 3},
                                            {KelSetting::IsoRange, 5},
                                            {KelSetting::Command, 6},
                                            {KelSetting::LineOpt, 7},
                                            {KelSetting::Voltage, 8}};
constexpr KelSettingField kSettings208[] = {{KelSetting::Time, 3},    {KelSetting::IsoRange, 5},
                                            {KelSetting::Command, 6}, {KelSetting::LineOpt, 7},
                                            {KelSetting::Voltage, 8}, {KelSetting::Susceptibility, 9}};
constexpr KelSettingField kSettings209[] = {{KelSetting::Time, 3},
                                            {KelSetting::IsoRange, 5},
                                            {KelSetting::Command, 6},
                                            {KelSetting::LineOpt, 7},
                                            {KelSetting::Voltage, 8},
                                            {KelSetting::Susceptibility, 9},
                                            {KelSetting::InputResistance, 10}};

// Fills in what types 204 to 209 share: the line count at byte 8, the cable data from byte 9 and
// the kind at the start of a line. Type 209 differs from the others by the newer cable block and a
// notice at 58. N is taken from the settings array, so the count cannot drift from the table.
template <size_t N>
constexpr KelRecordLayout OldKelLayout(WORD type, size_t firstLine, size_t lineSize, size_t wiring,
                                       size_t pairCount, size_t flags, size_t items, bool twoRows,
                                       const KelItemForm& item, size_t detail, size_t detailRows,
                                       KelValueForm form, const KelSettingField (&settings)[N]) {
    return KelRecordLayout{type,
                           8,
                           firstLine,
                           lineSize,
                           0,
                           wiring,
                           pairCount,
                           flags,
                           items,
                           twoRows,
                           item,
                           detail,
                           detailRows,
                           kKelNone,
                           kKelNone,
                           kKelNone,
                           9,
                           type != 209,
                           type == 209 ? 58u : kKelNone,
                           type == 209,
                           kKelNone,
                           kKelNone,
                           form,
                           settings,
                           N,
                           type == 206};
}

// Fills in what types 210 to 222 share: the count at byte 9, the cable block at 10, the notice at
// 59, and kind, wiring and pair count at 1, 2 and 3 of a line. There is no settings table, because
// KelLineSettingTexts reads these lines at fixed offsets.
constexpr KelRecordLayout NewKelLayout(WORD type, size_t firstLine, size_t lineSize, size_t flags,
                                       size_t items, const KelItemForm& item, size_t detail, size_t minMax,
                                       size_t error, size_t temperature, KelValueForm form) {
    return KelRecordLayout{type,
                           9,
                           firstLine,
                           lineSize,
                           1,
                           2,
                           3,
                           flags,
                           items,
                           true,
                           item,
                           detail,
                           7,
                           minMax,
                           error,
                           temperature,
                           10,
                           false,
                           59,
                           false,
                           type >= 212 ? 17u : kKelNone,
                           type >= 213 ? 18u : kKelNone,
                           form,
                           nullptr,
                           0,
                           false};
}

// The offsets can be checked against each other. In type 204 the cable data starts at 9 and its
// name at 17; 40 characters later comes the first line, at 57. In type 220 the notice runs from 59
// to 108, the temperature follows at 109, and the first line moves from 151 to 153. kKelNone has
// to be zero, since offsets such as wiringAt and noticeAt are tested as plain truth values.
const KelRecordLayout kKelLayouts[] = {
    OldKelLayout(204, 57, 187, kKelNone, 1, 7, 9, false, kKelItem204, 89, 6, KelValueForm::V204,
                 kSettings204),
    OldKelLayout(206, 57, 191, kKelNone, 1, 7, 9, false, kKelItem206, 84, 7, KelValueForm::V206,
                 kSettings206),
    OldKelLayout(207, 57, 193, 1, 2, 9, 11, false, kKelItem206, 86, 7, KelValueForm::V206, kSettings207),
    OldKelLayout(208, 57, 269, 1, 2, 10, 12, true, kKelItem206, 162, 7, KelValueForm::V206, kSettings208),
    OldKelLayout(209, 109, 271, 1, 2, 11, 13, true, kKelItem206, 163, 7, KelValueForm::V206, kSettings209),
    NewKelLayout(210, 109, 276, 17, 19, kKelItem206, 169, kKelNone, kKelNone, kKelNone, KelValueForm::V206),
    NewKelLayout(211, 109, 338, 17, 19, kKelItem206, 169, 276, kKelNone, kKelNone, KelValueForm::V206),
    NewKelLayout(212, 109, 339, 18, 20, kKelItem206, 170, 277, kKelNone, kKelNone, KelValueForm::V212),
    NewKelLayout(213, 151, 489, 103, 107, kKelItem213, 287, 415, kKelNone, kKelNone, KelValueForm::V212),
    NewKelLayout(217, 151, 531, 103, 107, kKelItem217, 307, 449, kKelNone, kKelNone, KelValueForm::V217),
    NewKelLayout(220, 153, 531, 103, 107, kKelItem217, 307, 449, kKelNone, 109, KelValueForm::V217),
    NewKelLayout(222, 153, 619, 103, 111, kKelItem222, 351, 521, 107, 109, KelValueForm::V217),
};

} // namespace

// Only an exact type matches: 205 or 221, for example, give null. The result points into the
// static table, so it stays valid and must not be freed.
const KelRecordLayout* KelLayoutOf(WORD storedType) {
    for (const KelRecordLayout& layout : kKelLayouts)
        if (layout.type == storedType) return &layout;
    return nullptr;
}

// The count comes from the record, so it is capped; loops up to Pairs() then stay within the item
// slots of a line.
size_t KelLine::Pairs() const {
    const size_t count = m_line[m_layout->pairCountAt];
    return count < kKelMaxPairs ? count : kKelMaxPairs;
}

// In two-row types both rows of a pair lie next to each other: pair 2, row 1 is the item at index
// 5. In one-row types k is ignored, so asking for row 1 would return row 0 again.
const BYTE* KelLine::Item(size_t j, size_t k) const {
    const size_t size = m_layout->item.size;
    return m_line + m_layout->itemsAt + (m_layout->twoRows ? (2 * j + k) * size : j * size);
}

// A row's block is a presence byte followed by the minimum and the maximum item. In type 211 the
// 62 bytes from 276 to the line's end at 338 make two blocks of 31, one byte and two items of 15.
// Call it only if the layout has a minMaxAt.
const BYTE* KelLine::MinMax(size_t k) const {
    return m_line + m_layout->minMaxAt + k * (1 + 2 * m_layout->item.size);
}

// Stops at the first thing that is missing and returns what it has by then: no layout for an
// invalid, big-endian or unknown record, no lines for a test that did not run. Callers tell these
// cases apart by layout and ran.
KelAutoTest2Record ReadKelAutoTest2(const CMpRecordReader& record) {
    KelAutoTest2Record rec;
    if (!record.IsValid() || record.IsBigEndian()) return rec;
    rec.layout = KelLayoutOf(record.GetType());
    if (!rec.layout || !record.Has(0, 1)) return rec;
    rec.ran = record.GetByte(0) != 0;
    if (!rec.ran || !record.Has(rec.layout->countAt, 1)) return rec;
    // Kept as stored, before the cap, so it can be larger than the number of lines.
    rec.storedCount = record.GetByte(rec.layout->countAt);
    const size_t count = rec.storedCount < kKelMaxLines ? rec.storedCount : kKelMaxLines;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* line =
            record.GetBytes(rec.layout->firstLineAt + i * rec.layout->lineSize, rec.layout->lineSize);
        // A record cut short keeps the lines before the cut; a partly held line is not added.
        if (!line) break;
        rec.lines.emplace_back(*rec.layout, line);
    }
    return rec;
}

namespace {

// As signed numbers these are -32764 and -32766, far outside real temperatures, so they cannot
// collide with a reading.
constexpr WORD kTemperatureNotGiven = 0x8004, kTemperatureNotUsed = 0x8002;
constexpr size_t kProfileLength = 40, kNoticeLength = 50;

CString KelDecimalText(const char16_t* format, float value) {
    CString text;
    text.Format(format, double(value));
    return text;
}

CString KelWholeText(const char16_t* format, int value) {
    CString text;
    text.Format(format, value);
    return text;
}

} // namespace

// Gives a row only for what the record marks as present: the low four bits of the first byte stand
// for velocity, resistance, capacity and name, in this order. The notice and the temperature have
// no bit; their layout offset and their content decide.
std::vector<KelCableRow> KelCableRows(const CMpRecordReader& record, const KelRecordLayout& layout) {
    std::vector<KelCableRow> rows;
    const size_t at = layout.cableAt;
    // The old form: bits, velocity kind, velocity, resistor, capacity, name;
    // the block: bits, velocity kind, velocity, resistance kind, resistance,
    // capacity, name.
    const size_t nameAt = at + (layout.oldCable ? 8 : 9);
    // The whole block including the name must be held, otherwise none of its rows is added. This
    // one test covers the reads below.
    if (record.Has(at, nameAt + kProfileLength - at)) {
        const BYTE bits = record.GetByte(at);
        if (bits & 0x01) {
            const BYTE kind = record.GetByte(at + 1);
            // The velocity is stored in hundredths: 6950 gives 69.5. The kind byte only picks the
            // unit and the label.
            const float velocity = float(record.GetWord(at + 2)) / 100.0f;
            if (kind == 1)
                rows.push_back({CopperText(6055), KelDecimalText(u"%.1f m/\u00B5s", velocity)});
            else if (kind == 0)
                rows.push_back({CopperText(6054), KelDecimalText(u"%.1f %%", velocity)});
            else
                rows.push_back({CopperText(6054), CopperText(kCopperUnknownValue)});
        }
        if (layout.oldCable) {
            if (bits & 0x02)
                rows.push_back({u"Specific resistor:", KelWholeText(u"%d Ohm/km", record.GetWord(at + 4))});
            if (bits & 0x04)
                rows.push_back({CopperText(6057), KelWholeText(u"%d nF/m", record.GetWord(at + 6))});
        } else {
            if (bits & 0x02) {
                const BYTE kind = record.GetByte(at + 4);
                // The value is in tenths: 1234 gives 123.4 for kind 0. Kind 1 doubles it and uses
                // whole numbers, so the same value gives 246, with the remainder dropped.
                const WORD resistance = record.GetWord(at + 5);
                if (kind == 0)
                    rows.push_back(
                        {CopperText(6409), KelDecimalText(u"%.1f Ohm/km", float(resistance) / 10.0f)});
                else if (kind == 1)
                    rows.push_back({CopperText(6410), KelWholeText(u"%d Ohm/km", int(resistance) * 2 / 10)});
                else
                    rows.push_back({CopperText(6409), u"Unknown resistance type!"});
            }
            if (bits & 0x04)
                rows.push_back(
                    {CopperText(6057), KelDecimalText(u"%.1f nF/km", float(record.GetWord(at + 7)) / 10.0f)});
        }
        if (bits & 0x08) rows.push_back({CopperText(6058), record.GetText(nameAt, kProfileLength)});
    }
    if (layout.noticeAt && record.Has(layout.noticeAt, kNoticeLength)) {
        const CString notice = record.GetText(layout.noticeAt, kNoticeLength);
        // Type 209 shows the row even for an empty notice; later types leave it out.
        if (!notice.IsEmpty() || layout.type == 209) rows.push_back({CopperText(6408), notice});
    }
    if (layout.temperatureAt && record.Has(layout.temperatureAt, 2)) {
        const WORD temperature = record.GetWord(layout.temperatureAt);
        if (temperature == kTemperatureNotUsed)
            rows.push_back({CopperText(7397), MpLoadString(IDS_MP_NOT_USED)});
        else if (temperature != kTemperatureNotGiven)
            rows.push_back({CopperText(7397), KelWholeText(u"%d \u00B0C", SHORT(temperature))});
    }
    return rows;
}

namespace {

// A range bound's prefix: the character as it stands; a control byte adds
// nothing.
CString RangePrefix(BYTE prefix) {
    // A space is handled here so that it stays in the text rather than being left to
    // KelPrefixText.
    return prefix == ' ' ? CString(u" ") : KelPrefixText(prefix);
}

// An unset lower bound means the automatic range, which starts with a text of its own and gets a
// closing bracket at the end. Otherwise 100 with prefix k gives "100 kOhm ", then the joining
// text, then the upper bound in the same form. An unset upper bound shows as dashes in both cases.
CString IsoRangeText(const BYTE* settings) {
    const WORD lower = MpGetWord(settings + 11), upper = MpGetWord(settings + 14);
    const bool automatic = lower == kKelNotSetWord;
    CString text;
    if (automatic)
        text = CopperText(6516);
    else
        text.Format(u"%d %sOhm ", int(lower), RangePrefix(settings[13]).GetString());
    text += CopperText(6980);
    CString bound = u"--- Ohm";
    if (upper != kKelNotSetWord) bound.Format(u"%d %sOhm", int(upper), RangePrefix(settings[16]).GetString());
    text += bound;
    if (automatic) text += u")";
    return text;
}

} // namespace

// For lines of types 210 to 222 only: the fixed offsets do not fit the older lines, which go
// through KelSettingField instead. The texts come in a fixed order, and a line with nothing set
// gives an empty vector.
std::vector<CString> KelLineSettingTexts(const KelLine& line) {
    const BYTE* s = line.Data();
    std::vector<CString> texts;
    const WORD time = MpGetWord(s + 4);
    if (time != kKelNotSetWord) texts.push_back(KelLabelled(5561, KelWholeText(u"%d ms", time)));
    // The range needs its bit in the first byte as well as an insulation line.
    if ((s[0] & 0x02) && s[1] == kKelKindIso) texts.push_back(KelLabelled(6508, IsoRangeText(s)));
    if (s[6] != kKelNotSet) texts.push_back(KelLabelled(5917, KelCommandNames[s[6]]));
    if (s[7] != kKelNotSet) texts.push_back(KelLabelled(6520, KelLineOptNames[s[7]]));
    if (s[8] != kKelNotSet) texts.push_back(KelLabelled(6228, KelVoltageNames[s[8]]));
    if (s[9] != kKelNotSet) texts.push_back(KelLabelled(6320, KelSusceptibilityNames[s[9]]));
    // This setting needs its bit too; a stored code alone is not enough.
    if ((s[0] & 0x01) && s[10] != kKelNotSet)
        texts.push_back(KelLabelled(6476, KelInputResistanceNames[s[10]]));
    return texts;
}

// Returns text ids for the column headings. The switch has no default, so a compiler warning can
// point to a new setting without a title; 0 means no title.
UINT KelSettingTitle(KelSetting setting) {
    switch (setting) {
    case KelSetting::Time:
        return 5561;
    case KelSetting::Frequency:
        return 5562;
    case KelSetting::IsoRange:
        return 5563;
    case KelSetting::Command:
        return 5917;
    case KelSetting::LineOpt:
        return 6198;
    case KelSetting::Voltage:
        return 6228;
    case KelSetting::Susceptibility:
        return 6320;
    case KelSetting::InputResistance:
        return 6476;
    }
    return 0;
}

// The time is a number and not a code, so it has no name here and gives an empty text; SettingCell
// formats it before it gets this far.
CString KelSettingName(KelSetting setting, BYTE code) {
    switch (setting) {
    case KelSetting::Time:
        break;
    case KelSetting::Frequency:
        return KelFrequencyNames[code];
    case KelSetting::IsoRange:
        return KelIsoRangeNames[code];
    case KelSetting::Command:
        return KelCommandNames[code];
    case KelSetting::LineOpt:
        return KelLineOptNames[code];
    case KelSetting::Voltage:
        return KelVoltageNames[code];
    case KelSetting::Susceptibility:
        return KelSusceptibilityNames[code];
    case KelSetting::InputResistance:
        return KelInputResistanceNames[code];
    }
    return {};
}

// Tells when a capacitance item was measured at another frequency than the one set for its line.
// It needs both a frequency code in the item and a Frequency setting in the layout, and only type
// 204 lists that setting, so the other types get an empty text.
CString KelFrequencyRemark(const KelRecordLayout& layout, const KelLine& line, const BYTE* item) {
    if (!layout.item.frequencyCodeAt || item[layout.item.valueAt] != kKelUnitCapacitance) return {};
    for (size_t s = 0; s < layout.settingCount; ++s)
        if (layout.settings[s].setting == KelSetting::Frequency) {
            const BYTE code = item[layout.item.frequencyCodeAt];
            // An equal frequency is already in the settings table, so nothing is added.
            if (code == line.Data()[layout.settings[s].at]) return {};
            return u" (@" + KelFrequencyNames[code] + u")";
        }
    return {};
}
