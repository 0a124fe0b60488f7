/*
 * Builds the steps grid in one of three shapes, chosen from the layout's fields and not from the
 * type number. A settings list without a wiring offset gives a column per setting. A settings list
 * with wiring gives a row per setting text, and a layout without a list gives each line a row that
 * its setting, remote unit and threshold texts continue below. A record without a layout gets the
 * three-column heading alone.
 */
#include "kelsteps_data.h"

#include "formatters.h"
#include "kellabels.h"
#include "kelvalue.h"

#include <algorithm>

namespace {

// Each threshold record holds the OK value at byte 0, its decimals at 4, the prefix at 5, the FAIL
// value at 6 and its decimals at 10.
constexpr size_t kThresholdSize = 12, kThresholdCount = 7;
constexpr LONG kThresholdAbsent = -5, kThresholdAny = -3;
constexpr DWORD kThresholdNoDelta = 0xF0000000;

CString Joined(const CString& label, const CString& value) {
    return label + u" " + value;
}

CString TimeInMilliseconds(WORD time) {
    CString text;
    text.Format(u"%d ms", int(time));
    return text;
}

// Types 204 and 206: a column per setting any line has.
IsdnGrid ColumnsPerSetting(const KelAutoTest2Record& rec) {
    const KelRecordLayout& layout = *rec.layout;
    std::vector<const KelSettingField*> columns;
    for (size_t s = 0; s < layout.settingCount; ++s) {
        const KelSettingField& f = layout.settings[s];
        // One line with the setting is enough for a column. Time is a word and has its own not-set
        // value, so it cannot share the byte test. The line kind is ignored here, so a column can
        // open for a code that the kind rules below show as "---".
        if (std::any_of(rec.lines.begin(), rec.lines.end(), [&](const KelLine& line) {
                return f.setting == KelSetting::Time ? MpGetWord(line.Data() + f.at) != kKelNotSetWord
                                                     : line.Data()[f.at] != kKelNotSet;
            }))
            columns.push_back(&f);
    }
    IsdnGrid grid;
    grid.columns = int(columns.size()) + 1;
    auto& heading = grid.AddRow();
    heading[0].text = CopperText(5559);
    for (size_t c = 0; c < columns.size(); ++c)
        heading[c + 1].text = CopperText(KelSettingTitle(columns[c]->setting));
    const CString none = u"---";
    for (const KelLine& line : rec.lines) {
        auto& row = grid.AddRow();
        row[0].text = KelLineKindNames[line.Kind()];
        for (size_t c = 0; c < columns.size(); ++c) {
            const KelSettingField& f = *columns[c];
            const BYTE code = line.Data()[f.at];
            CString& cell = row[c + 1].text;
            switch (f.setting) {
            case KelSetting::Time: {
                const WORD time = MpGetWord(line.Data() + f.at);
                cell = time == kKelNotSetWord ? none : TimeInMilliseconds(time);
                break;
            }
            case KelSetting::Frequency:
                // A frequency counts only on capacitance lines, and an isolation range only on
                // isolation lines; a code stored on another kind is hidden.
                cell = line.Kind() == kKelKindCapacitance ? KelSettingName(f.setting, code) : none;
                break;
            case KelSetting::IsoRange:
                cell = line.Kind() == kKelKindIso ? KelSettingName(f.setting, code) : none;
                break;
            default:
                cell = code == kKelNotSet ? none : KelSettingName(f.setting, code);
                break;
            }
        }
    }
    return grid;
}

// Types 207 to 209: the setting texts of a line.
std::vector<CString> SettingTexts207(const KelRecordLayout& layout, const KelLine& line) {
    std::vector<CString> texts;
    // The flags byte sits directly before the line's data. Layouts without it get 0, which also
    // suppresses the input resistance text below, since that needs bit 0.
    const BYTE flags = layout.flagsBeforeLine ? line.Data()[-1] : 0;
    for (size_t s = 0; s < layout.settingCount; ++s) {
        const KelSettingField& f = layout.settings[s];
        const CString title = CopperText(KelSettingTitle(f.setting));
        if (f.setting == KelSetting::Time) {
            const WORD time = MpGetWord(line.Data() + f.at);
            if (time != kKelNotSetWord) texts.push_back(Joined(title, TimeInMilliseconds(time)));
            continue;
        }
        const BYTE code = line.Data()[f.at];
        if (code == kKelNotSet) continue;
        if (f.setting == KelSetting::IsoRange && line.Kind() != kKelKindIso) continue;
        if (f.setting == KelSetting::InputResistance && !(flags & 0x01)) continue;
        texts.push_back(Joined(title, KelSettingName(f.setting, code)));
    }
    return texts;
}

CString RemoteKitText(BYTE code) {
    static const char16_t* const kUnits[] = {u"Remote units 1 and 2", u"Remote unit 1", u"Remote unit 2"};
    return Joined(u"Remote kit:", code < 3 ? CString(kUnits[code]) : CopperText(kCopperUnknownValue));
}

// The threshold items of a line kind: name and unit (the prefix goes in
// front of the unit).
struct ThresholdItem {
    CString heading;
    CString unit;
    bool percent;
};

// The position of an item is the index of its record in ThresholdTexts, so the order here is part
// of the record format. Kind 11 has seven items, matching kThresholdCount; kinds without
// thresholds return an empty list.
std::vector<ThresholdItem> ThresholdItems(BYTE kind) {
    std::vector<ThresholdItem> items;
    const CString threshold = u"Threshold:";
    const CString kindText = KelLineKindNames[kind];
    // Adds three items, one for each of wirings 0 to 2, all with the same name and unit.
    auto lines = [&](const CString& name, const CString& unit) {
        for (int wiring = 0; wiring < 3; ++wiring)
            items.push_back({Joined(Joined(threshold, name), KelWiringNames[wiring]), unit, false});
    };
    switch (kind) {
    case 2:
        lines(kindText, u"A");
        break;
    case 3:
    case 4:
        lines(kindText, u"Ohm");
        break;
    case 5:
        lines(kindText, u"F");
        break;
    case 6:
    case 7:
        items.push_back({Joined(Joined(threshold, kindText), KelWiringNames[3]), u"dB", false});
        break;
    case 11:
        for (const char16_t* name : {u"R sym Rs", u"R sym R a1/T1", u"R sym R b1/R1", u"R sym R GND",
                                     u"R sym delta R abs.", u"R sym delta R rel.", u"R sym WUmax."})
            items.push_back({Joined(threshold, name), u"Ohm", false});
        // Item 5 is the relative delta, shown in percent and without a prefix; the other items
        // keep their unit.
        items[5].percent = true;
        break;
    case 12:
        for (const char16_t* name : {u"C sym Cm", u"C sym C ab / TR", u"C sym C aE / TGND",
                                     u"C sym C bE / RGND", u"C sym delta C abs.", u"C sym delta C rel."})
            items.push_back({Joined(threshold, name), u"F", false});
        items[5].percent = true;
        break;
    case 15:
        // This kind covers two quantities, so its names come from fixed ids: records 0 to 2 belong
        // to text 5564 and records 3 to 5 to 5565.
        lines(CopperText(5564), u"V");
        lines(CopperText(5565), u"V");
        break;
    default:
        break;
    }
    return items;
}

// Each record in use yields two texts, OK and then FAIL. A skipped record still takes up its 12
// bytes, so item 2 is read at byte 24 whether or not item 1 was absent.
std::vector<CString> ThresholdTexts(BYTE kind, const BYTE* records) {
    std::vector<CString> texts;
    const std::vector<ThresholdItem> items = ThresholdItems(kind);
    for (size_t i = 0; i < items.size() && i < kThresholdCount; ++i) {
        const BYTE* r = records + i * kThresholdSize;
        const LONG ok = LONG(MpGetDword(r)), fail = LONG(MpGetDword(r + 6));
        // The OK value alone decides whether the record is absent; a FAIL value of -5 is not
        // tested.
        if (ok == kThresholdAbsent) continue;
        // The prefix byte serves both values, while each value has its own decimals.
        const CString unit = items[i].percent ? CString(u"%") : KelPrefixText(r[5]) + items[i].unit;
        const bool deltaAbsolute = kind == 11 && i == 4;
        // The markers must be caught before formatting, which takes the value as unsigned: -3
        // would otherwise print as 4294967293, scaled by its decimals. The "#" marker applies only
        // to the absolute resistance delta.
        auto value = [&](LONG x, BYTE decimals) {
            if (x == kThresholdAny) return CString(u"*");
            if (deltaAbsolute && DWORD(x) == kThresholdNoDelta) return CString(u"#");
            return FormatScaledU32(DWORD(x), unit, decimals, TRUE);
        };
        texts.push_back(Joined(Joined(items[i].heading, u"OK value:"), value(ok, r[4])));
        texts.push_back(Joined(Joined(items[i].heading, u"FAIL value:"), value(fail, r[10])));
    }
    return texts;
}

// Types 210 on: the setting, remote unit and threshold texts of a line.
std::vector<CString> SettingTexts210(const KelRecordLayout& layout, const KelLine& line) {
    std::vector<CString> texts = KelLineSettingTexts(line);
    const BYTE* s = line.Data();
    // An offset of 0 means the layout has no such block, so it is tested before the byte is read.
    if (layout.remoteAt && s[layout.remoteAt] != kKelNotSet)
        texts.push_back(RemoteKitText(s[layout.remoteAt]));
    // The byte at thresholdsAt is a presence flag; the records start one byte after it.
    if (layout.thresholdsAt && s[layout.thresholdsAt]) {
        const std::vector<CString> thresholds = ThresholdTexts(line.Kind(), s + layout.thresholdsAt + 1);
        texts.insert(texts.end(), thresholds.begin(), thresholds.end());
    }
    return texts;
}

} // namespace

IsdnGrid KelStepsGrid(const KelAutoTest2Record& rec) {
    if (rec.layout && rec.layout->settingCount && !rec.layout->wiringAt) return ColumnsPerSetting(rec);
    IsdnGrid grid;
    grid.columns = 3;
    auto& heading = grid.AddRow();
    heading[0].text = CopperText(5559);
    heading[1].text = CopperText(6243);
    heading[2].text = CopperText(6507);
    if (!rec.layout) return grid;
    const bool rowPerLine = rec.layout->settingCount == 0;
    for (const KelLine& line : rec.lines) {
        const std::vector<CString> texts =
            rowPerLine ? SettingTexts210(*rec.layout, line) : SettingTexts207(*rec.layout, line);
        // Types 207 to 209 show a line only with its settings; from 210 on
        // the line has its own row, which takes the first text.
        const size_t first = grid.rows.size();
        if (rowPerLine) grid.AddRow();
        for (size_t t = 0; t < texts.size(); ++t) {
            // With three texts both shapes end with three rows: the per-line shape reuses its own
            // row for the first text and adds two. With no texts it still has one row, and the
            // other shape has none.
            if (t > 0 || !rowPerLine) grid.AddRow();
            grid.rows.back()[2].text = texts[t];
        }
        // Without this test, a line that added no row would index past the end of the grid.
        if (grid.rows.size() > first) {
            grid.rows[first][0].text = KelLineKindNames[line.Kind()];
            grid.rows[first][1].text = KelWiringNames[line.Wiring()];
        }
    }
    return grid;
}
