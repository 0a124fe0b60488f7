// Drop-down rows: fixed entries, and numbered choices of other blocks.
#include "gridrows.h"

#include "grid/GridCellCombo.h"
#include "offermarks.h"

// Fills and saves drop-down rows, where the cell shows a text and the block holds a number. For
// fixed entries that number is the option's own value; for numbered choices it is the place in the
// list, counted from 0. Filling with a list ends in HcfgFillListCell, and saving an edited cell
// turns its text back into the number, with HcfgFindCellText finding the place for numbered
// choices. A numbered choice without a list is a plain number cell.
void HcfgFillListCell(CGridCtrl& grid, int row, const std::vector<CString>& texts, int selected) {
    if (!grid.GetCell(row, 1)) return;
    HcfgTypedCell(grid, row, RUNTIME_CLASS(CHcfgListCell));
    const bool shown = selected >= 0 && size_t(selected) < texts.size();
    // The cell is fetched again because a change of type puts a new object in its place.
    auto* cell = dynamic_cast<CHcfgListCell*>(grid.GetCell(row, 1));
    if (cell) {
        CStringArray options;
        for (const CString& text : texts)
            options.Add(text);
        cell->SetOptions(options);
        cell->SetStyle(CBS_DROPDOWNLIST);
        cell->SetShown(shown ? selected : -1);
    }
    // A value without an entry shows nothing rather than another row's text.
    HcfgShowText(grid, row, shown ? texts[size_t(selected)] : CString());
}

// Returns the place of the cell's text in texts, or -1. Where the picked entry cannot settle it,
// bLast decides between the first and the last of equal texts.
int HcfgFindCellText(CGridCtrl& grid, int row, const std::vector<CString>& texts, bool bLast) {
    const CString text = HcfgCellText(grid, row);
    // Among equal texts the picked entry is the one meant (when the list
    // offers these texts).
    if (const auto* list = dynamic_cast<const CHcfgListCell*>(grid.GetCell(row, 1))) {
        const CStringArray& offered = list->GetOptions();
        // A picked place means something here only if the cell was filled with the same texts in
        // the same order.
        bool same = offered.GetSize() == INT_PTR(texts.size());
        for (size_t i = 0; same && i < texts.size(); ++i)
            same = offered[INT_PTR(i)] == texts[i];
        // With the texts "A", "B", "A" and the third one picked, this gives 2, where a search for
        // the first match would give 0.
        const int picked = list->Picked() >= 0 ? list->Picked() : list->Shown();
        if (same && picked >= 0 && size_t(picked) < texts.size() && texts[size_t(picked)] == text) return picked;
    }
    int found = -1;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] != text) continue;
        found = int(i);
        if (!bLast) break;
    }
    return found;
}

void HcfgFillChoiceRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                       std::span<const HcfgOption> options, DWORD offered, const HcfgOfferMarks* pMarks) {
    if (!bytes.Has(offset, width)) return HcfgAbsentCell(grid, row);
    const DWORD value = HcfgGetField(bytes, offset, width);
    std::vector<CString> texts;
    int selected = -1;
    for (size_t i = 0; i < options.size(); ++i) {
        const HcfgOption& option = options[i];
        if (!HcfgOffered(option, offered)) continue;
        if (pMarks && !pMarks->Offered(i)) continue;
        // The place is counted among the offered entries: with values 0, 1 and 2, and 1 not
        // offered, the value 2 selects place 1.
        if (option.dwValue == value) selected = int(texts.size());
        texts.emplace_back(option.pszText);
    }
    HcfgFillListCell(grid, row, texts, selected);
}

void HcfgSaveChoiceRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                       std::span<const HcfgOption> options) {
    if (!bytes.Has(offset, width) || !HcfgCellEdited(grid, row)) return;
    const CString text = HcfgCellText(grid, row);
    // A value without an entry shows as an empty cell, so an empty text must not change the field.
    if (text.IsEmpty()) return;
    // Compared in the field's width: a u8 holds the low byte of the value.
    const DWORD mask = width >= 4 ? ~DWORD(0) : (DWORD(1) << (8 * width)) - 1;
    const DWORD value = HcfgGetField(bytes, offset, width);
    // Several options may share a text. If one of them already stands for the stored value, the
    // field stays as it is; otherwise the last option with that text is stored.
    bool keep = false;
    for (const HcfgOption& option : options)
        keep = keep || (text == option.pszText && (option.dwValue & mask) == value);
    for (const HcfgOption& option : options)
        if (!keep && text == option.pszText) HcfgSetField(bytes, offset, width, option.dwValue);
    HcfgRememberCell(grid, row);
}

namespace {

// A numbered choice without its list: the field plus 1.
CString NumberShown(HcfgBytes bytes, int offset, int width) {
    CString text;
    // Adding in 64 bits shows a field of 0xFFFFFFFF as 4294967296 instead of 0.
    text.Format(u"%I64d", (long long)HcfgGetField(bytes, offset, width) + 1);
    return text;
}

} // namespace

void HcfgFillListChoiceRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                           const std::vector<CString>* pTexts) {
    if (!bytes.Has(offset, width)) return HcfgAbsentCell(grid, row);
    const DWORD value = HcfgGetField(bytes, offset, width);
    // A value past the end of the list selects nothing, so the cell is blank.
    if (pTexts) return HcfgFillListCell(grid, row, *pTexts, value < pTexts->size() ? int(value) : -1);
    HcfgPlainCell(grid, row);
    HcfgShowText(grid, row, NumberShown(bytes, offset, width));
}

void HcfgSaveListChoiceRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                           const std::vector<CString>* pTexts, bool bLastWins, bool bKeepShown) {
    if (!bytes.Has(offset, width) || !HcfgCellEdited(grid, row)) return;
    if (!pTexts) {
        // The number shown is the field plus 1: from 1 to what the field holds plus 1.
        const HcfgRange range = HcfgFieldRange(width);
        long long value = 0;
        // The range is tested before the cast to DWORD, which would turn a typed 0 into
        // 4294967295.
        if (!HcfgIsNumberText(HcfgCellText(grid, row), CString(), &value) || !range.Holds(value - 1)) {
            return HcfgRefuseCell(grid, row, HcfgNumberForm(range.nMin + 1, range.nMax + 1, CString()),
                                  NumberShown(bytes, offset, width));
        }
        HcfgSetField(bytes, offset, width, DWORD(value - 1));
        return HcfgRememberCell(grid, row);
    }
    // An empty cell never matches an empty name.
    const CString text = HcfgCellText(grid, row);
    if (bKeepShown && text.IsEmpty()) return;
    const int found = HcfgFindCellText(grid, row, *pTexts, bLastWins);
    // A text that is not in the list leaves the field unchanged.
    if (found >= 0) HcfgSetField(bytes, offset, width, DWORD(found));
    HcfgRememberCell(grid, row);
}
