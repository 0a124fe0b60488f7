// SIP trunking pages: use and preferred identity header, the number range,
// the trunk's phone number and its extensions (digits only).
#include "mediapages.h"

namespace {

// Each label is paired with the number that stands for it in the one-byte range type at +7 of the
// block; a stored 1 therefore reads "Range".
const HcfgOption kRangeTypes[] = {{u"All", 0}, {u"Range", 1}, {u"Only DDI", 2}};

const HcfgRow kTrunkingRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Use trunking:", .nOffset = 7, .options = kHcfgNoYes}};
const HcfgRow kPrefIdRows[] = {{.kind = HcfgRowKind::Choice,
                                .pszLabel = u"P-Preferred identity header:",
                                .nOffset = 7,
                                .options = kHcfgNoYes}};

// Each number takes eight bytes but at most seven characters. Both calls use this layout, so the
// start fills +8 to +15 and the end +16 to +23, directly behind the type byte at +7.
constexpr HcfgRow RangeNumber(const char16_t* label, int offset) {
    return {.kind = HcfgRowKind::Text,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = 8,
            .text = HcfgText::ZeroFilled,
            .nMaxChars = 7};
}
const HcfgRow kRangeRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Trunking range type:", .nOffset = 7, .options = kRangeTypes},
    RangeNumber(u"Start number:", 8),
    RangeNumber(u"End number:", 16),
};
// The labels repeat those of kRangeRows and the limits repeat its nMaxChars, so a change in one
// table has to be made in the other too.
const HcfgLength kRangeLengths[] = {{u"Start number:", 7}, {u"End number:", 7}};

const HcfgRow kPhoneRows[] = {
    {.kind = HcfgRowKind::Text, .pszLabel = u"Phone no.:", .nOffset = 7, .nWidth = 16, .nMaxChars = 15}};
const HcfgLength kPhoneLength[] = {{u"Phone no.:", 15}};

// Four-character extensions sit in five-byte fields, which is why the offsets in both tables below
// advance by 5.
constexpr HcfgRow Extension(const char16_t* label, int offset) {
    return {.kind = HcfgRowKind::Text, .pszLabel = label, .nOffset = offset, .nWidth = 5, .nMaxChars = 4};
}
const HcfgRow kExtRows[] = {Extension(u"1. Phone ext.:", 7), Extension(u"2. Phone ext.:", 12),
                            Extension(u"3. Phone ext.:", 17), Extension(u"4. Phone ext.:", 22)};
// These offsets lie one byte behind those of kExtRows because +7 holds the index of the selected
// extension in this layout.
const HcfgRow kExt02Rows[] = {Extension(u"1. Phone ext.:", 8), Extension(u"2. Phone ext.:", 13),
                              Extension(u"3. Phone ext.:", 18), Extension(u"4. Phone ext.:", 23)};
const HcfgLength kExtLengths[] = {
    {u"1. Phone ext.:", 4}, {u"2. Phone ext.:", 4}, {u"3. Phone ext.:", 4}, {u"4. Phone ext.:", 4}};

} // namespace

CVoipSipTrunkingUse::CVoipSipTrunkingUse(CWnd* pParent) : CHcfgRowTablePage(pParent, kTrunkingRows) {}
CVoipSipTrunkPrefIdHeader::CVoipSipTrunkPrefIdHeader(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kPrefIdRows) {}

CVoipSipTrunkNumberRange::CVoipSipTrunkNumberRange(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kRangeRows, {}, kRangeLengths) {}

// Both arguments are ignored: whichever cell was edited, the two numbers are cut to length first,
// then compared, then saved. With a start of 500, an end of 300 is replaced by 500 before it
// reaches the block.
void CVoipSipTrunkNumberRange::OnEndEditCell(int, int) {
    ApplyLengths();
    // An end below the start becomes the start.
    const int start = HcfgReadInt(HcfgCellText(m_Grid, 2));
    // Row 2 is the start and row 3 the end. Equal numbers pass, so a range of a single number
    // keeps its end cell as typed.
    if (HcfgReadInt(HcfgCellText(m_Grid, 3)) < start) {
        CString text;
        text.Format(u"%d", start);
        HcfgSetCellText(m_Grid, 3, text);
    }
    SaveGrid();
}

CVoipSipTrunkPhoneNumber::CVoipSipTrunkPhoneNumber(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kPhoneRows, {}, kPhoneLength) {}

// The digit filter has to run before the base handler, so that the base works on the cleaned text
// and not on what was typed.
void CVoipSipTrunkPhoneNumber::OnEndEditCell(int nRow, int nCol) {
    MediaKeepDigits(m_Grid, nRow, true);
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
}

CVoipSipTrunkPhoneExt::CVoipSipTrunkPhoneExt(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kExtRows, {}, kExtLengths) {
    SetEditedRowOnly(true);
}

void CVoipSipTrunkPhoneExt::OnEndEditCell(int nRow, int nCol) {
    MediaKeepDigits(m_Grid, nRow, false);
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
}

// This page fills and saves its grid itself instead of using a plain row table, because the
// choices of its first row are built from the contents of the other four.
CVoipSipTrunkPhoneExt02::CVoipSipTrunkPhoneExt02(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

void CVoipSipTrunkPhoneExt02::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // Row 0 is the heading, row 1 the selection and rows 2 to 5 the extensions.
    HcfgSetRowCount(m_Grid, 6);
    // The selection offers the extensions as they stand now; edits show there after the next fill.
    std::vector<CString> extensions;
    // The offsets ascend, so a short block drops extensions from the end only and a position in
    // the list stays equal to the index stored at +7.
    for (const HcfgRow& row : kExt02Rows)
        if (bytes.Has(row.nOffset, row.nWidth))
            extensions.push_back(HcfgFromAnsi(bytes.pData + row.nOffset, 5));
    HcfgSetLabel(m_Grid, 1, u"Selected phone ext.:");
    if (!bytes.Has(7, 1))
        HcfgAbsentCell(m_Grid, 1);
    else
        HcfgFillListCell(m_Grid, 1, extensions, bytes.pData[7] < extensions.size() ? bytes.pData[7] : -1);
    int row = 2;
    HcfgFillRows({m_Grid, bytes, m_pConfig, CString(), m_pFlags}, kExt02Rows, &row);
}

void CVoipSipTrunkPhoneExt02::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    int row = 2;
    // The extensions are written first, since the list built below is read back from the block and
    // has to hold their new values.
    HcfgSaveRows({m_Grid, bytes, m_pConfig, CString(), m_pFlags}, kExt02Rows, &row);
    // An unedited or empty selection leaves the byte at +7 alone, so an index that matches no
    // extension survives a save of the other rows.
    if (!bytes.Has(7, 1) || !HcfgCellEdited(m_Grid, 1) || HcfgCellText(m_Grid, 1).IsEmpty()) return;
    // The picked extension (equal ones told apart by their place), else the last equal one.
    std::vector<CString> extensions;
    for (const HcfgRow& ext : kExt02Rows)
        if (bytes.Has(ext.nOffset, ext.nWidth))
            extensions.push_back(HcfgFromAnsi(bytes.pData + ext.nOffset, 5));
    const int found = HcfgFindCellText(m_Grid, 1, extensions, true);
    // The position counts from 0, just as FillGrid reads it. A text found nowhere gives no valid
    // position and the old index stays.
    if (found >= 0 && found < 4) bytes.pData[7] = BYTE(found);
    HcfgRememberCell(m_Grid, 1);
}

// Only rows 2 to 5 are typed numbers to be filtered and cut to four characters. Row 1 holds a pick
// from the list, which goes to SaveGrid as it is.
void CVoipSipTrunkPhoneExt02::OnEndEditCell(int nRow, int) {
    if (nRow > 1) {
        MediaKeepDigits(m_Grid, nRow, false);
        KeepCellLength(nRow, 1, 0, 4);
    }
    SaveGrid();
}
