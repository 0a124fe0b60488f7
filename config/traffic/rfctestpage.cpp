// The RFC 2544 test pages' shared body: rows by condition and repetition,
// fills and saves through the shared row kinds, the limits of the end of an
// edit.
#include "rfctestpages.h"
#include "trafficrows.h"

#include <algorithm>

namespace {

// Equals 5400 seconds, so the longest duration an edit can leave is 90:00 and its minutes fit the
// one byte they are saved in.
constexpr int kMaxDurationSeconds = 90 * 60;

// A repeated row's label is a format that takes the repetition counted from 1: index 2 gives "Test
// data rate frame 3:". A single row's label is returned as it stands and never goes through
// Format. OnEndEditCell finds a row by this text, so no two rows shown together may share a label.
CString RowLabel(const RfcTestRow& row, int index) {
    if (row.nRepeat <= 1) return CString(row.pszLabel);
    CString label;
    label.Format(row.pszLabel, index + 1);
    return label;
}

// Fill, save and decimal limit take their format from here, which keeps the unit they write and
// read the same. Percent rows ignore pszFormat.
const char16_t* RowFormat(const RfcTestRow& row) {
    if (row.kind == RfcRowKind::Percent) return u"%d %%";
    return row.pszFormat ? row.pszFormat : u"%d";
}

// Minutes before the first ":" (none: 0), seconds from the two characters
// behind it (none: the text's first two).
struct Duration {
    int minutes;
    int seconds;
};
// "02:30" gives 2 and 30, "45" gives 0 and 45, and "130" without a colon gives 13 seconds. Seconds
// above 59 are passed on unchanged; OnEndEditCell carries them into the minutes.
Duration ReadDuration(const CString& text) {
    const int colon = text.Find(u':');
    return {colon < 0 ? 0 : HcfgReadInt(text.Left(colon)),
            HcfgReadInt(text.Mid(colon < 0 ? 0 : colon + 1, 2))};
}

} // namespace

// The spans own nothing. The tables of this family are constants at namespace scope, so they
// outlive the pages that refer to them.
CRfcTestPage::CRfcTestPage(CWnd* pParent, std::span<const RfcTestRow> rows, RfcAfterEdit after, bool bComma,
                           std::span<const char16_t* const> rewriteOnly)
    : CHcfgFillSavePage(pParent), m_Rows(rows), m_After(after), m_bComma(bComma), m_RewriteOnly(rewriteOnly) {
}

// Lists the rows in table order, so entry i belongs to grid row i + 1. A row with a condition
// appears only when the block's byte at nIfOffset equals nIfValue, and stays hidden when that byte
// lies outside the block. The entries point into m_Rows. Conditions are read from the block and
// not from the grid, so the list matches the grid only while those bytes are as the last fill
// found them.
std::vector<CRfcTestPage::Shown> CRfcTestPage::ShownRows(HcfgBytes bytes) const {
    std::vector<Shown> shown;
    for (const RfcTestRow& row : m_Rows) {
        if (row.nIfOffset >= 0 &&
            (!bytes.Has(row.nIfOffset, 1) || int(HcfgGetField(bytes, row.nIfOffset, 1)) != row.nIfValue))
            continue;
        // A table entry that leaves nRepeat at 0 still gives one row.
        for (int i = 0; i < std::max(1, row.nRepeat); ++i)
            shown.push_back({&row, i});
    }
    return shown;
}

void CRfcTestPage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const std::vector<Shown> shown = ShownRows(bytes);
    // Grid row 0 is the header, hence the extra row here and the i + 1 below.
    HcfgSetRowCount(m_Grid, 1 + int(shown.size()));
    for (size_t i = 0; i < shown.size(); ++i) {
        const int row = int(i) + 1;
        const RfcTestRow& desc = *shown[i].pDesc;
        // Repetitions lie 4 bytes apart: index 3 of a row at offset 57 is read at 69. A repeated
        // row must therefore be a 4-byte field.
        const int offset = desc.nOffset + 4 * shown[i].nIndex;
        HcfgSetLabel(m_Grid, row, RowLabel(desc, shown[i].nIndex));
        switch (desc.kind) {
        case RfcRowKind::Duration:
            if (!bytes.Has(offset, 2)) {
                HcfgAbsentCell(m_Grid, row);
            } else {
                HcfgPlainCell(m_Grid, row);
                CString text;
                // The block holds seconds first and minutes in the byte behind: the bytes 30, 2
                // show as "02:30".
                text.Format(u"%.02d:%.02d", int(bytes.pData[offset + 1]), int(bytes.pData[offset]));
                HcfgSetCellText(m_Grid, row, text);
            }
            break;
        case RfcRowKind::Repetitions:
            HcfgFillNumberRow(m_Grid, row, bytes, offset, 1);
            break;
        case RfcRowKind::Choice:
            HcfgFillChoiceRow(m_Grid, row, bytes, offset, 1, desc.options);
            break;
        case RfcRowKind::Percent:
            HcfgFillScaledRow(m_Grid, row, bytes, offset, 2, 100, RowFormat(desc));
            break;
        case RfcRowKind::Decimal:
            // Every value from the first marker up shows as "*", not just the one a save writes.
            // The length check comes first, so a field outside the block is left to
            // HcfgFillDecimalRow.
            if (desc.bStar && bytes.Has(offset, desc.nWidth) &&
                HcfgGetField(bytes, offset, desc.nWidth) >= kTrafficFirstUnusedMarker) {
                HcfgPlainCell(m_Grid, row);
                HcfgSetCellText(m_Grid, row, u"*");
            } else {
                HcfgFillDecimalRow(m_Grid, row, bytes, offset, desc.nWidth, desc.nScale, RowFormat(desc));
            }
            break;
        }
    }
}

// The rows are those the block's bytes chose before this save: a source or
// threshold type changed in the grid takes effect at the next fill.
void CRfcTestPage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const std::vector<Shown> shown = ShownRows(bytes);
    const int rows = std::min(int(shown.size()), m_Grid.GetRowCount() - 1);
    for (int i = 0; i < rows; ++i) {
        const int row = i + 1;
        const RfcTestRow& desc = *shown[size_t(i)].pDesc;
        const int offset = desc.nOffset + 4 * shown[size_t(i)].nIndex;
        // Unedited rows keep their stored bytes exactly. Without this, a value finer than its
        // display format, or another of the unused markers, could be changed by a save that did
        // not concern it.
        if (!HcfgCellEdited(m_Grid, row)) continue;
        switch (desc.kind) {
        case RfcRowKind::Duration:
            if (bytes.Has(offset, 2)) {
                // Once OnEndEditCell has rewritten the text, minutes are at most 90 and seconds at
                // most 59, so each fits its byte.
                const Duration duration = ReadDuration(HcfgCellText(m_Grid, row));
                HcfgSetField(bytes, offset, 1, DWORD(duration.seconds));
                HcfgSetField(bytes, offset + 1, 1, DWORD(duration.minutes));
                HcfgRememberCell(m_Grid, row);
            }
            break;
        case RfcRowKind::Repetitions:
            HcfgSaveNumberRow(m_Grid, row, bytes, offset, 1);
            break;
        case RfcRowKind::Choice:
            HcfgSaveChoiceRow(m_Grid, row, bytes, offset, 1, desc.options);
            break;
        case RfcRowKind::Percent:
            HcfgSaveScaledRow(m_Grid, row, bytes, offset, 2, 100, RowFormat(desc));
            break;
        case RfcRowKind::Decimal: {
            const CString text = HcfgCellText(m_Grid, row);
            // Only the first character counts, so a "*" followed by a unit also means unused. The
            // empty test must come before text[0].
            if (desc.bStar && !text.IsEmpty() && text[0] == u'*') {
                HcfgSetField(bytes, offset, desc.nWidth, kTrafficUnusedMarker);
                HcfgRememberCell(m_Grid, row);
            } else
                HcfgSaveDecimalRow(m_Grid, row, bytes, offset, desc.nWidth, desc.nScale, RowFormat(desc),
                                   m_bComma);
            break;
        }
        }
    }
}

// Brings the edited text into its limits, then saves and refills as m_After says. Duration and
// repetition rows return before that step: their text stays in the grid until the next SaveGrid,
// which takes every edited row and not just the one that called it.
void CRfcTestPage::OnEndEditCell(int nRow, int) {
    if (nRow < 1 || nRow >= m_Grid.GetRowCount() || !HcfgCellEdited(m_Grid, nRow)) return;
    // The row is matched by its label and not by its position. When no label matches, pDesc stays
    // null: no limit is applied, but the save below still runs.
    const CString label = m_Grid.GetItemText(nRow, 0);
    const RfcTestRow* pDesc = nullptr;
    for (const Shown& s : ShownRows(HcfgBlockBytes(m_pBlock)))
        if (RowLabel(*s.pDesc, s.nIndex) == label) {
            pDesc = s.pDesc;
            break;
        }
    if (pDesc && pDesc->kind == RfcRowKind::Duration) {
        const Duration duration = ReadDuration(HcfgCellText(m_Grid, nRow));
        // Typed minutes may be any number: the sum is taken in 64 bits before the clamp.
        const long long typed = 60LL * duration.minutes + duration.seconds;
        // "1:75" is 135 seconds and becomes "02:15", "0:00" becomes "00:01", and "120:00" becomes
        // "90:00".
        const int total = int(std::clamp<long long>(typed, 1, kMaxDurationSeconds));
        CString text;
        text.Format(u"%.02d:%.02d", total / 60, total % 60);
        HcfgSetCellText(m_Grid, nRow, text);
        return;
    }
    if (pDesc && pDesc->kind == RfcRowKind::Repetitions) {
        HcfgApplyLimit(m_Grid, nRow, HcfgLimit{.nMin = 1, .nMax = 50});
        return;
    }
    // A dMax of 0 means the row has no limit, as with the choice rows.
    if (pDesc && pDesc->limit.dMax > 0) {
        const RfcRowLimit& limit = pDesc->limit;
        if (limit.bInteger) {
            HcfgApplyLimit(m_Grid, nRow,
                           HcfgLimit{.nMin = (long long)limit.dMin,
                                     .nMax = (long long)limit.dMax,
                                     .pszUnit = u" %",
                                     .star = HcfgStar::ToMinimum});
        } else {
            // Limits are in the shown unit, not the stored one. Only a row with bStar may keep
            // "*", which SaveGrid then turns into the marker.
            HcfgApplyDecimalLimit(
                m_Grid, nRow,
                HcfgDecimalLimit{.dMin = limit.dMin,
                                 .dMax = limit.dMax,
                                 .pszFormat = limit.pszFormat ? limit.pszFormat : RowFormat(*pDesc),
                                 .star = pDesc->bStar ? HcfgStar::Keep : HcfgStar::ToMinimum,
                                 .bComma = m_bComma || limit.bComma});
        }
    }
    // Compares the texts, not the pointers. These rows are limited above but not saved at the end
    // of their own edit.
    const bool rewriteOnly = std::any_of(m_RewriteOnly.begin(), m_RewriteOnly.end(),
                                         [&](const char16_t* p) { return label == CString(p); });
    if (rewriteOnly || m_After == RfcAfterEdit::Nothing) return;
    // The save must come before the refill: a new source or threshold type has to be in the block
    // before ShownRows can choose the rows that go with it.
    SaveGrid();
    if (m_After == RfcAfterEdit::SaveAndRefill) Refill();
}
