/*
 * Drives grid rows from descriptor tables: a fill walks the table and writes labels and values
 * from the block, and a save walks it again and writes edited cells back. Both walks skip
 * descriptors whose show condition fails, so a grid row number has a meaning only together with
 * the block's current contents. One switch pairs the fill and the save of each row kind. The page
 * class adds what happens when an edit ends: refusal of bad numbers, limits, ranked lists, length
 * rules and finally the save, in that order.
 */
#include "rowtable.h"

#include "configarray.h"

#include <algorithm>

// The conditions are tried in a fixed order and the first one set decides: nonzero, two-byte
// marker, equal value, one-byte marker, bit mask. Setting two of them does not combine them.
bool HcfgRowShown(HcfgBytes bytes, const HcfgRow& row) {
    const HcfgShowIf& show = row.show;
    if (show.nOffset < 0) return true;
    if (show.bNonZero)
        return bytes.Has(show.nOffset, show.nWidth) && HcfgGetField(bytes, show.nOffset, show.nWidth) != 0;
    // A u16 setting that is not offered holds 0xFFFB.
    if (show.bNotMarker && show.nWidth == 2)
        return bytes.Has(show.nOffset, 2) && HcfgGetField(bytes, show.nOffset, 2) != kHcfgAbsentSetting16;
    if (!bytes.Has(show.nOffset, 1)) return false;
    const BYTE value = bytes.pData[show.nOffset];
    if (show.nEquals >= 0) return value == show.nEquals;
    // With bMask 4, a byte of 6 shows the row and a byte of 3 hides it. An offset with no other
    // condition set hides the row, as the mask is then 0.
    return show.bNotMarker ? value != kHcfgAbsentSetting : (value & show.bMask) != 0;
}

int HcfgShownRows(HcfgBytes bytes, std::span<const HcfgRow> rows) {
    return int(
        std::count_if(rows.begin(), rows.end(), [&](const HcfgRow& r) { return HcfgRowShown(bytes, r); }));
}

namespace {

// Gives the mask of gate bits that the choice fill may offer. The first gate set wins, in the
// order tested here; a row without a gate offers everything.
DWORD Offered(const HcfgRowContext& ctx, const HcfgRow& desc) {
    // A single feature is all or nothing: it opens every gate bit or none, and missing flags count
    // as the feature being off.
    if (desc.nGateFeature >= 0)
        return ctx.pFlags && desc.nGateFeature < CONFIG_FEATURE_COUNT && (*ctx.pFlags)[desc.nGateFeature]
                   ? kHcfgAllOffered
                   : 0;
    if (desc.nGateOffset >= 0) return HcfgGetField(ctx.bytes, desc.nGateOffset, 1);
    if (desc.nGateFirstFeature >= 0) {
        DWORD offered = 0;
        // Gate bits are relative to the first feature: with nGateFirstFeature 10 and features 10
        // and 12 set, the mask is 5. The loop ends at 32 bits or at the last feature, whichever
        // comes first.
        for (int i = 0; i < 32 && ctx.pFlags && desc.nGateFirstFeature + i < CONFIG_FEATURE_COUNT; ++i)
            if ((*ctx.pFlags)[desc.nGateFirstFeature + i]) offered |= DWORD(1) << i;
        return offered;
    }
    if (desc.nGateValuesOffset >= 0) {
        DWORD offered = 0;
        for (int i = 0; i < desc.nGateValues; ++i)
            if (ctx.bytes.Has(desc.nGateValuesOffset + i, 1)) {
                const DWORD value = HcfgGetField(ctx.bytes, desc.nGateValuesOffset + i, 1);
                // Bytes holding 1 and 4 give the mask 0x12. Values from 32 on have no bit in a
                // DWORD, and shifting by them would be undefined.
                if (value < 32) offered |= DWORD(1) << value;
            }
        return offered;
    }
    return kHcfgAllOffered;
}

// Finds the texts of a list row. No result means that the list was not found, which the caller
// passes on as a null list and not as an empty one.
std::optional<std::vector<CString>> Lookup(const HcfgRowContext& ctx, const HcfgRow& desc) {
    if (desc.kind == HcfgRowKind::Profiles)
        return desc.pProfiles ? HcfgFindProfiles(ctx.pConfig, *desc.pProfiles) : std::nullopt;
    if (desc.kind == HcfgRowKind::NameList)
        return desc.pNames ? HcfgNameListChoices(ctx.pConfig, *desc.pNames) : std::nullopt;
    return HcfgFindIpTable(ctx.pConfig, desc.ipTables);
}

// Shared by the save and by the refusal at the end of an edit, so both judge a number by the same
// field range.
HcfgNumberField NumberField(const HcfgRowContext& ctx, const HcfgRow& desc) {
    return {ctx.bytes,      desc.nOffset,
            desc.nWidth,    HcfgFieldRange(desc.nWidth, desc.nStoredBits, desc.bSigned),
            desc.pszFormat, desc.pStar,
            desc.bSigned};
}

// A number row that reads only the last characters, or keeps fewer bits.
void SaveNumber(const HcfgRowContext& ctx, int row, const HcfgRow& desc) {
    // An unedited cell is not read back, so a stored value that the cell cannot show exactly
    // survives a save.
    if (!ctx.bytes.Has(desc.nOffset, desc.nWidth) || !HcfgCellEdited(ctx.grid, row)) return;
    const CString typed = HcfgCellText(ctx.grid, row);
    const CString text = desc.nReadLast > 0 ? typed.Right(desc.nReadLast) : typed;
    // The star is tested before the number check, which would otherwise see a text that is no
    // number.
    if (desc.pStar && HcfgIsStarText(text, *desc.pStar)) {
        HcfgRememberCell(ctx.grid, row);
        return HcfgSetField(ctx.bytes, desc.nOffset, desc.nWidth, desc.pStar->dwValue);
    }
    // The whole text must be a number; a row reading its last characters
    // stores what they say.
    long long value = 0;
    const HcfgNumberField field = NumberField(ctx, desc);
    // A refused text leaves the block as it was; otherwise the call has put the parsed number in
    // value.
    if (HcfgRefuseNumberText(ctx.grid, row, typed, text, field, &value)) return;
    HcfgSetField(ctx.bytes, desc.nOffset, desc.nWidth, DWORD(value));
    HcfgRememberCell(ctx.grid, row);
}

// Saves a choice whose use is recorded in a separate state byte. Only the unused text or the exact
// text of an option can change the block.
void SaveStateChoice(const HcfgRowContext& ctx, int row, const HcfgRow& desc) {
    if (!ctx.bytes.Has(desc.nOffset, desc.nWidth) || !ctx.bytes.Has(desc.nStateOffset, 1) ||
        !HcfgCellEdited(ctx.grid, row))
        return;
    const CString text = HcfgCellText(ctx.grid, row);
    BYTE& state = ctx.bytes.pData[desc.nStateOffset];
    // Only the state is cleared; the field keeps its last option value.
    if (desc.pszUnused && text == desc.pszUnused) {
        state = 0;
        return HcfgRememberCell(ctx.grid, row);
    }
    // Without pszUnused the fill shows state 0 as an empty cell, so an empty text must not switch
    // the entry on.
    if (text.IsEmpty()) return;
    bool matched = false;
    for (const HcfgOption& option : desc.options)
        matched = matched || text == option.pszText;
    if (!matched) return;
    // The old value has to be read before the save overwrites it, because the state depends on
    // whether the value changed. With state 2 and value 4, choosing the option for 4 again keeps
    // state 2, while choosing another option sets state 1; state 0 becomes 1 in both cases.
    const DWORD before = HcfgGetField(ctx.bytes, desc.nOffset, desc.nWidth);
    HcfgSaveChoiceRow(ctx.grid, row, ctx.bytes, desc.nOffset, desc.nWidth, desc.options);
    if (state == 0 || HcfgGetField(ctx.bytes, desc.nOffset, desc.nWidth) != before) state = 1;
}

} // namespace

namespace {

// One row filled into the grid or saved from it: each kind names its fill
// and its save side by side.
void TransferRow(const HcfgRowContext& ctx, int row, const HcfgRow& desc, bool save) {
    CGridCtrl& grid = ctx.grid;
    const HcfgBytes bytes = ctx.bytes;
    const int offset = desc.nOffset, width = desc.nWidth;
    // Labels are written on a fill only; a save leaves column 0 alone.
    if (!save) HcfgSetLabel(grid, row, ctx.prefix + desc.pszLabel);
    switch (desc.kind) {
    case HcfgRowKind::Choice:
        if (save && desc.nStateOffset >= 0) return SaveStateChoice(ctx, row, desc);
        if (save) return HcfgSaveChoiceRow(grid, row, bytes, offset, width, desc.options);
        HcfgFillChoiceRow(grid, row, bytes, offset, width, desc.options, Offered(ctx, desc), desc.pMarks);
        // This must follow the choice fill, which shows the option of the field even when the
        // state says that the entry is unused.
        if (desc.nStateOffset >= 0 && bytes.Has(offset, width) && bytes.Has(desc.nStateOffset, 1) &&
            bytes.pData[desc.nStateOffset] == 0)
            HcfgShowText(grid, row, desc.pszUnused ? desc.pszUnused : u"");
        return;
    case HcfgRowKind::Number:
        return save ? SaveNumber(ctx, row, desc)
                    : HcfgFillNumberRow(grid, row, bytes, offset, width, desc.pszFormat, desc.pStar,
                                        desc.bSigned);
    case HcfgRowKind::Scaled:
        // Where fill and save take the same arguments, the function is picked first and called
        // once; the other kinds spell out both calls.
        return (save ? HcfgSaveScaledRow : HcfgFillScaledRow)(grid, row, bytes, offset, width, desc.nScale,
                                                              desc.pszFormat);
    case HcfgRowKind::Decimal:
        return save ? HcfgSaveDecimalRow(grid, row, bytes, offset, width, desc.nScale, desc.pszFormat,
                                         desc.bComma)
                    : HcfgFillDecimalRow(grid, row, bytes, offset, width, desc.nScale, desc.pszFormat);
    case HcfgRowKind::Duration:
        return (save ? HcfgSaveDurationRow : HcfgFillDurationRow)(grid, row, bytes, offset, width, desc.nAux,
                                                                  desc.nAux2);
    case HcfgRowKind::Text:
        return save ? HcfgSaveTextRow(grid, row, bytes, offset, width, desc.text, desc.nMaxChars)
                    : HcfgFillTextRow(grid, row, bytes, offset, width, desc.text);
    case HcfgRowKind::Scrambled:
        return save
                   ? HcfgSaveScrambledRow(grid, row, bytes, offset, width, desc.pszMask, desc.nScrambledBytes)
                   : HcfgFillScrambledRow(grid, row, bytes, offset, width, desc.pszMask);
    case HcfgRowKind::Masked:
        return save ? HcfgSaveMaskedRow(grid, row, bytes, offset, width, desc.text, desc.nMaxChars)
                    : HcfgFillMaskedRow(grid, row, bytes, offset, width, desc.bPasswordCell);
    case HcfgRowKind::Ipv4:
        return (save ? HcfgSaveIpv4Row : HcfgFillIpv4Row)(grid, row, bytes, offset);
    case HcfgRowKind::Mac:
        return (save ? HcfgSaveMacRow : HcfgFillMacRow)(grid, row, bytes, offset);
    case HcfgRowKind::Ipv6:
        return (save ? HcfgSaveIpv6Row : HcfgFillIpv6Row)(grid, row, bytes, offset);
    case HcfgRowKind::HexByte:
        return save ? HcfgSaveHexByteRow(grid, row, bytes, offset, desc.bHexAfterX)
                    : HcfgFillHexByteRow(grid, row, bytes, offset, desc.bHexAfterX);
    case HcfgRowKind::HexBytes:
        return (save ? HcfgSaveHexBytesRow : HcfgFillHexBytesRow)(grid, row, bytes, offset, desc.nAux,
                                                                  desc.nMaxChars);
    case HcfgRowKind::Profiles:
    case HcfgRowKind::IpTable:
    case HcfgRowKind::NameList: {
        const auto texts = Lookup(ctx, desc);
        // The pointer refers into texts, so texts must stay alive until the fill or save returns.
        const std::vector<CString>* list = texts ? &*texts : nullptr;
        return save ? HcfgSaveListChoiceRow(grid, row, bytes, offset, width, list, desc.bLastWins,
                                            desc.kind == HcfgRowKind::NameList)
                    : HcfgFillListChoiceRow(grid, row, bytes, offset, width, list);
    }
    }
}

} // namespace

void HcfgFillRow(const HcfgRowContext& ctx, int row, const HcfgRow& desc) {
    TransferRow(ctx, row, desc, false);
    // The cell is made read-only after the fill has written its text.
    if (desc.bShowOnly) HcfgSetReadOnly(ctx.grid, row);
}

// Does not test the show condition; the caller supplies the grid row that belongs to desc.
void HcfgSaveRow(const HcfgRowContext& ctx, int row, const HcfgRow& desc) {
    if (desc.bShowOnly) return;
    TransferRow(ctx, row, desc, true);
}

void HcfgFillRows(const HcfgRowContext& ctx, std::span<const HcfgRow> rows, int* pRow) {
    // Hidden descriptors use up no grid row: if the second of three is hidden, the third lands
    // directly below the first.
    for (const HcfgRow& desc : rows) {
        if (!HcfgRowShown(ctx.bytes, desc)) continue;
        HcfgFillRow(ctx, (*pRow)++, desc);
    }
}

void HcfgSaveRows(const HcfgRowContext& ctx, std::span<const HcfgRow> rows, int* pRow) {
    for (const HcfgRow& desc : rows) {
        // The conditions are tested against the block as it stands during the save, so they must
        // give the same answers as at the fill, or cells would be stored in the wrong fields.
        if (!HcfgRowShown(ctx.bytes, desc)) continue;
        // The row number advances for show-only rows too, although nothing is saved for them; they
        // still occupy a grid row.
        HcfgSaveRow(ctx, (*pRow)++, desc);
    }
}

void HcfgFillGrid(const HcfgRowContext& ctx, std::span<const HcfgRow> rows) {
    // The rows must exist before they are filled; the added 1 is the header.
    HcfgSetRowCount(ctx.grid, 1 + HcfgShownRows(ctx.bytes, rows));
    int row = 1;
    HcfgFillRows(ctx, rows, &row);
}

// The spans refer to the caller's tables without copying them, so those tables must outlive the
// page.
CHcfgRowTablePage::CHcfgRowTablePage(CWnd* pParent, std::span<const HcfgRow> rows,
                                     std::span<const HcfgLimit> limits, std::span<const HcfgLength> lengths)
    : CHcfgFillSavePage(pParent), m_Rows(rows), m_Limits(limits), m_Lengths(lengths) {}

HcfgRowContext CHcfgRowTablePage::Context() {
    // Built anew for each call, so it follows the current block and flags. The prefix is empty,
    // which lets the length rules compare labels with the plain table text.
    return {m_Grid, HcfgBlockBytes(m_pBlock), m_pConfig, CString(), m_pFlags};
}

void CHcfgRowTablePage::FillGrid() {
    HcfgFillGrid(Context(), m_Rows);
}

void CHcfgRowTablePage::SaveGrid() {
    int row = 1;
    HcfgSaveRows(Context(), m_Rows, &row);
}

void CHcfgRowTablePage::ApplyLengths(int onlyRow) {
    for (const HcfgLength& length : m_Lengths)
        for (int row = 1; row < m_Grid.GetRowCount(); ++row) {
            // An onlyRow of 0 means all rows, which is unambiguous because row 0 is the header.
            // Several rows with the same label are all held to the rule.
            if ((onlyRow > 0 && row != onlyRow) || !HcfgCellEdited(m_Grid, row)) continue;
            if (m_Grid.GetItemText(row, 0) != length.pszLabel) continue;
            if (length.bNoted)
                HcfgKeepCellLengthNoted(m_Grid, row, length.nMax);
            else
                KeepCellLength(row, 1, 0, length.nMax);
        }
}

bool HcfgRefuseEditedNumber(const HcfgRowContext& ctx, std::span<const HcfgRow> rows, int nRow,
                            std::span<const HcfgLimit> limits) {
    CGridCtrl& grid = ctx.grid;
    int row = 1;
    const HcfgRow* pDesc = nullptr;
    for (const HcfgRow& desc : rows) {
        if (!HcfgRowShown(ctx.bytes, desc)) continue;
        // Repeats the counting of the fill to find the descriptor behind nRow. The header or a row
        // past the table finds none, and nothing is refused.
        if (row++ == nRow) pDesc = &desc;
    }
    if (!pDesc || pDesc->bShowOnly || !HcfgCellEdited(grid, nRow)) return false;
    const HcfgRow& desc = *pDesc;
    if (desc.kind != HcfgRowKind::Number || !ctx.bytes.Has(desc.nOffset, desc.nWidth)) return false;
    const CString text = HcfgCellText(grid, nRow);
    // A star is left to the limits and to the save, which know whether it is accepted.
    if (HcfgStartsWithStar(text)) return false;
    const CString unit = HcfgFormatUnit(desc.pszFormat);
    const HcfgLimit* pLimit = nullptr;
    for (const HcfgLimit& limit : limits)
        if (HcfgLimitApplies(grid, nRow, limit)) pLimit = &limit;
    const CString limitUnit = pLimit && pLimit->pszUnit ? CString(pLimit->pszUnit) : CString();
    // An emptied cell of a limited row shows the limit's minimum at once.
    if (pLimit && CString(text).Trim().IsEmpty()) return false;
    // The text passes with either unit, the row's own or the limit's.
    if (HcfgIsCellNumber(grid, nRow, 1, text, unit) || (pLimit && HcfgIsNumberText(text, limitUnit))) return false;
    const HcfgNumberField field = NumberField(ctx, desc);
    // The upper bound is raised to the lower one if it is smaller, so limits of 5 and 0 are named
    // as 5 to 5.
    const CString form = pLimit ? HcfgNumberForm(pLimit->nMin, std::max(pLimit->nMin, pLimit->nMax), unit)
                                : HcfgNumberForm(field.range.nMin, field.range.nMax, unit);
    // The replacement text comes from the block, which still holds the value from before this
    // edit.
    HcfgRefuseCell(
        grid, nRow, form,
        HcfgNumberShown(ctx.bytes, desc.nOffset, desc.nWidth, desc.pszFormat, desc.pStar, desc.bSigned));
    return true;
}

bool CHcfgRowTablePage::RefuseEditedRow(int nRow) {
    return HcfgRefuseEditedNumber(Context(), m_Rows, nRow, m_Limits);
}

void CHcfgRowTablePage::OnEndEditCell(int nRow, int) {
    // This runs first because the limits rewrite cells and could hide a text that should be
    // refused. A refusal does not end the sequence: the other rules and the save still run.
    RefuseEditedRow(nRow);
    const int onlyRow = m_bEditedRowOnly ? nRow : 0;
    HcfgApplyLimits(m_Grid, m_Limits, onlyRow);
    for (const HcfgRankedList& list : m_Ranked)
        if (!list.bOnlyWhenEdited || HcfgInRankedList(list, nRow)) HcfgApplyRankedList(m_Grid, list);
    ApplyLengths(onlyRow);
    // Saving comes last so that the block receives the texts left by all the rules.
    SaveGrid();
}
