/*
 * Builds the results grid in two passes over the record's lines. The first pass collects the
 * wire-pair ids that become columns, by a rule that depends on the record type, and notes which
 * pairs carry a rating. The second adds the rows and finds each item's column through its pair id.
 * Remark, minimum and maximum columns are appended when a row first needs them, which widens the
 * rows already made. A record without a layout ends with the heading alone.
 */
#include "kelresults_data.h"

#include "kellabels.h"
#include "kelsymmetry_data.h"

#include <algorithm>

namespace {

constexpr size_t kRatingAfterPair = 12; // the rating flag, counted from the pair id
constexpr BYTE kReversed = 5;           // ids 5 to 9 are ids 0 to 4 the other way round

bool Has(const std::vector<BYTE>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Types 212 on: an id of either direction is taken once, as its forward id.
void AddEitherDirection(std::vector<BYTE>& ids, BYTE id) {
    // Id 7 is dropped when 7 or 2 is already listed, and is otherwise stored as 2.
    if (Has(ids, id) || (id >= kReversed && Has(ids, id - kReversed))) return;
    ids.push_back(BYTE(id >= kReversed ? id - kReversed : id));
}

// Keeps the ids in order of first appearance, without duplicates. Ids 1 then 7 give columns 1 and
// 7 up to type 207, only 1 for 208 to 211, and 1 and 2 from 212 on.
void AddByTypeRule(WORD type, std::vector<BYTE>& ids, BYTE id) {
    if (type <= 207) {
        if (!Has(ids, id)) ids.push_back(id);
    } else if (type <= 209) {
        if (id < kReversed && !Has(ids, id)) ids.push_back(id);
    } else if (type <= 211) {
        if (id < kReversed) {
            if (!Has(ids, id)) ids.push_back(id);
        } else if (ids.empty()) {
            // A reversed id counts only while the list is empty: 7 then 1 gives 2 and 1, but 1
            // then 7 leaves just 1.
            ids.push_back(BYTE(id - kReversed));
        }
    } else {
        AddEitherDirection(ids, id);
    }
}

} // namespace

// The largest pair count must be known before ids are collected, because each line is then read up
// to that count, even if it has fewer pairs itself. The presence byte is not consulted here, so an
// absent item's id can still open a column.
KelResultColumns KelResultColumnsOf(const KelAutoTest2Record& rec) {
    KelResultColumns columns;
    if (!rec.layout) return columns;
    for (const KelLine& line : rec.lines)
        columns.maxSlots = std::max(columns.maxSlots, line.Pairs());
    const bool rated = rec.layout->type >= 213;
    for (const KelLine& line : rec.lines)
        for (size_t j = 0; j < columns.maxSlots; ++j)
            for (size_t k = 0; k < (rec.layout->twoRows ? 2u : 1u); ++k) {
                const BYTE* pair = line.Item(j, k) + 1;
                AddByTypeRule(rec.layout->type, columns.pairIds, *pair);
                // One rated item is enough to give its pair a rating column for the whole grid.
                if (rated && pair[kRatingAfterPair]) AddEitherDirection(columns.ratedPairIds, *pair);
            }
    return columns;
}

// KelResultsGrid numbers its columns by the same order, a pair and then its rating, so the two
// must change together. Pairs 1 and 2 with only 2 rated give column 1 for pair 1, 2 for pair 2 and
// 3 for the rating.
std::vector<CString> KelResultHeading(const KelResultColumns& columns) {
    std::vector<CString> heading(1);
    for (BYTE id : columns.pairIds) {
        heading.push_back(KelPairNames[id]);
        if (Has(columns.ratedPairIds, id)) heading.push_back(CopperText(6921));
    }
    return heading;
}

KelItemText KelPageItemText(const KelRecordLayout& layout) {
    if (layout.type <= 207) return {layout.valueForm, 9, kKelAnyQualifier, true, false};
    return layout.valueForm == KelValueForm::V206   ? kKelResultText208
           : layout.valueForm == KelValueForm::V212 ? kKelResultText212
                                                    : kKelResultText217;
}

namespace {

// The same byte as kRatingAfterPair, counted from the item's start: the pair id is at offset 1,
// and 1 + 12 = 13.
constexpr size_t kRatingAt = 13;

// The grid with its lazily added columns.
class ResultsGrid {
public:
    explicit ResultsGrid(const std::vector<CString>& heading) {
        m_grid.columns = int(heading.size());
        auto& row = m_grid.AddRow();
        for (size_t c = 0; c < heading.size(); ++c)
            row[c].text = heading[c];
    }
    size_t AddRow() {
        m_grid.AddRow();
        return m_grid.rows.size() - 1;
    }
    // The reference holds only until a row or column is added. In Cell(row, Remark()) the argument
    // is evaluated first, so the new column exists before the cell is looked up.
    IsdnCell& Cell(size_t row, size_t column) { return m_grid.rows[row][column]; }
    // Column 0 always exists, so an index of 0 can stand for "not added yet".
    size_t Remark() {
        if (!m_remark) m_remark = AddColumn(CopperText(6519));
        return m_remark;
    }
    // Both columns are added together, so testing m_min covers m_max as well. Min() and Max() are
    // 0 until this has run.
    void AddMinMax() {
        if (m_min) return;
        m_min = AddColumn(CopperText(6521));
        m_max = AddColumn(CopperText(6522));
    }
    size_t Min() const { return m_min; }
    size_t Max() const { return m_max; }
    IsdnGrid Take() { return std::move(m_grid); }

private:
    // Existing rows are widened here, heading included; later rows take their width from
    // m_grid.columns.
    size_t AddColumn(const CString& title) {
        const size_t c = size_t(m_grid.columns++);
        for (auto& row : m_grid.rows)
            row.resize(size_t(m_grid.columns));
        m_grid.rows[0][c].text = title;
        return c;
    }
    IsdnGrid m_grid;
    size_t m_remark = 0, m_min = 0, m_max = 0;
};

// The ids are not in numeric order: rating 4 gives 6925 and rating 5 gives 6924. A rating of 0 or
// above 5 gives an empty text.
CString ResultRatingText(BYTE rating) {
    static const UINT kRatings[] = {6926, 6922, 6923, 6925, 6924};
    return rating >= 1 && rating <= 5 ? CopperText(kRatings[rating - 1]) : CString();
}

void PutItem(IsdnCell& cell, const KelRecordLayout& layout, const BYTE* item, const CString& text) {
    cell.text = text;
    if (item[layout.item.markerAt] == 1) {
        cell.bkColor = layout.type >= 213 ? kKelStateRed213 : kKelStateRed;
        cell.textColor = kIsdnWhite;
    }
}

// Ratings 1 and 2 keep the default colours, 3 and 4 change only the background, and 5 also turns
// the text white.
void PutRating(IsdnCell& cell, BYTE rating) {
    cell.text = ResultRatingText(rating);
    if (rating == 5) {
        cell.bkColor = kKelStateRed213;
        cell.textColor = kIsdnWhite;
    }
    if (rating == 3) cell.bkColor = kKelRatingGreen;
    if (rating == 4) cell.bkColor = kKelRatingYellow;
}

// The step's byte of a setting of types 208 and 209, or of the settings
// block from 210 on (voltage 8, input resistance 10).
BYTE SettingOf(const KelRecordLayout& layout, const KelLine& line, KelSetting setting, size_t blockAt) {
    if (!layout.settingCount) return line.Data()[blockAt];
    for (size_t s = 0; s < layout.settingCount; ++s)
        if (layout.settings[s].setting == setting) return line.Data()[layout.settings[s].at];
    // Reached when the layout lists settings but not this one. As a voltage code, 0xFB is 251,
    // past the table's six entries, so it shows the unknown-value text.
    return 0xFB;
}

} // namespace

IsdnGrid KelResultsGrid(const KelAutoTest2Record& rec) {
    const KelResultColumns columns = KelResultColumnsOf(rec);
    ResultsGrid grid(KelResultHeading(columns));
    if (!rec.layout) return grid.Take();
    const KelRecordLayout& layout = *rec.layout;
    const KelItemText itemText = KelPageItemText(layout);
    // Grid column of each pair id and of its rating.
    int pairColumn[256], ratingColumn[256];
    // With 256 entries, any pair byte is a valid index. The -1 of an id without a column has to be
    // tested before the cast to size_t.
    std::fill(std::begin(pairColumn), std::end(pairColumn), -1);
    std::fill(std::begin(ratingColumn), std::end(ratingColumn), -1);
    int c = 1;
    for (BYTE id : columns.pairIds) {
        pairColumn[id] = c++;
        if (std::find(columns.ratedPairIds.begin(), columns.ratedPairIds.end(), id) !=
            columns.ratedPairIds.end())
            ratingColumn[id] = c++;
    }

    for (const KelLine& line : rec.lines) {
        // Single-row layouts give each present item its own row, leave column 0 empty and look the
        // pair up under its unreduced id.
        if (!layout.twoRows) {
            for (size_t j = 0; j < columns.maxSlots; ++j) {
                const BYTE* item = line.Item(j, 0);
                if (!item[0] || pairColumn[item[1]] < 0) continue;
                const size_t row = grid.AddRow();
                PutItem(grid.Cell(row, size_t(pairColumn[item[1]])), layout, item,
                        FormatKelItem(item, layout.item, itemText) + KelFrequencyRemark(layout, line, item));
            }
            continue;
        }
        if (line.Kind() == kKelKindNoResults) continue;
        const BYTE polarity = SettingOf(layout, line, KelSetting::Voltage, 8);
        const bool loaded =
            layout.type >= 212 && SettingOf(layout, line, KelSetting::InputResistance, 10) == 1;
        // Row 0 is the heading, so 0 means that this line has added no row.
        size_t lastRow = 0;
        for (size_t p = 0; p < 2; ++p) {
            const BYTE* first = nullptr;
            for (size_t j = 0; j < columns.maxSlots && !first; ++j)
                if (line.Item(j, p)[0]) first = line.Item(j, p);
            // A pass without present items adds no row, nor its minimum and
            // maximum.
            if (!first) continue;
            const size_t row = lastRow = grid.AddRow();
            // The unit of the pass's first present item names a voltage line, so the two passes of
            // one line can be named differently.
            grid.Cell(row, 0).text =
                line.Kind() == kKelKindVoltage
                    ? CopperText(first[layout.item.valueAt] == kKelUnitDcVoltage ? 5564 : 5565)
                    : KelLineKindNames[line.Kind()];
            for (size_t j = 0; j < columns.maxSlots; ++j) {
                const BYTE* item = line.Item(j, p);
                if (!item[0]) continue;
                const BYTE id = item[1];
                const bool reduce = layout.type >= 213 || line.Kind() == kKelKindIso;
                // A reversed id shares its forward pair's column where reduction applies: 7 goes
                // to the column of 2. Elsewhere it is looked up as it stands.
                const BYTE column = BYTE(reduce && id >= 5 ? id - 5 : id);
                const bool hasColumn = pairColumn[column] >= 0;
                // Before type 213 a remark needs only that some pair column exists, so it can be
                // written for an item that is itself left out below.
                if (layout.type >= 213 ? hasColumn : !columns.pairIds.empty()) {
                    if (line.Kind() == kKelKindIso) {
                        // Tests the item's own id, because the reduced column no longer tells the
                        // direction.
                        const bool inverse = id < 5;
                        CString remark;
                        remark.Format(u"%s %s [%s%s]", CopperText(6520).GetString(),
                                      CopperText(inverse ? 6200 : 6199).GetString(), inverse ? u"+" : u"-",
                                      KelVoltageNames[polarity].GetString());
                        grid.Cell(row, grid.Remark()).text = remark;
                    }
                    const BYTE unit = item[layout.item.valueAt];
                    if (loaded && unit >= 11 && unit <= 13)
                        grid.Cell(row, grid.Remark()).text = u"Ri = " + CopperText(6412);
                }
                // An item whose pair has no column is left out.
                if (!hasColumn) continue;
                PutItem(grid.Cell(row, size_t(pairColumn[column])), layout, item,
                        FormatKelItem(item, layout.item, itemText));
                if (layout.type >= 213 && item[kRatingAt] && ratingColumn[column] >= 0)
                    PutRating(grid.Cell(row, size_t(ratingColumn[column])), item[kRatingAt]);
            }
            if (layout.minMaxAt && line.MinMax(p)[0]) {
                grid.AddMinMax();
                // The block is a presence byte followed by two whole items, the minimum and then
                // the maximum.
                const BYTE* block = line.MinMax(p);
                grid.Cell(row, grid.Min()).text = FormatKelItem(block + 1, layout.item, itemText);
                grid.Cell(row, grid.Max()).text =
                    FormatKelItem(block + 1 + layout.item.size, layout.item, itemText);
            }
        }
        // The length comes from the first pair's item of the first pass and goes on the last row
        // the line added, replacing any remark there. Without the lastRow test, a line with no
        // rows would write into the heading.
        const BYTE* lead = line.Item(0, 0);
        const BYTE unit = lead[layout.item.valueAt];
        const DWORD length = MpGetDword(lead + layout.item.lengthAt);
        if ((unit == kKelUnitCapacitance || unit == kKelUnitResistance) && (line.Flags() & kKelFlagLength) &&
            length != kKelNoLength && lastRow)
            grid.Cell(lastRow, grid.Remark()).text = CopperText(6065) + u" " + KelLengthText(length);
    }
    return grid.Take();
}
