// Fraction rows of the IPTV pages: percentages and rates that the tester
// reads as a floating-point number times 10 or 100, truncated.
#include "iptvpages.h"

#include <algorithm>
#include <cmath>

// The precision can change the result. With scale 100, 0.29 gives 28.999... in double precision
// and is cut to 28, while in single precision the product rounds to 29 and stays 29.
long long IptvTruncatedFraction(const CString& text, int scale, bool bSingle) {
    const double read = HcfgReadDouble(text, true);
    const double scaled = bSingle ? double(float(read) * float(scale)) : read * scale;
    // Infinity and NaN have no integer value and count as 0.
    if (!std::isfinite(scaled)) return 0;
    constexpr double kMost = 1e15;
    // Clamped before the cast, because converting a double outside the range of long long is
    // undefined.
    return (long long)std::trunc(std::clamp(scaled, -kMost, kMost));
}

namespace {

// The text of the stored field, divided in single precision. Fill, refusal and save all build it
// here, so comparing a cell with it tells whether the cell still shows the stored value.
CString FillText(HcfgBytes bytes, const IptvFractionRow& desc) {
    CString text;
    text.Format(desc.pszFill,
                double(float(HcfgGetField(bytes, desc.nOffset, desc.nWidth)) / float(desc.nScale)));
    return text;
}

} // namespace

void IptvFillFractionRow(CGridCtrl& grid, int row, HcfgBytes bytes, const IptvFractionRow& desc) {
    HcfgSetLabel(grid, row, desc.pszLabel);
    if (!bytes.Has(desc.nOffset, desc.nWidth)) return HcfgAbsentCell(grid, row);
    HcfgPlainCell(grid, row);
    grid.SetItemText(row, 1, FillText(bytes, desc));
}

// Returns true when the text was refused and the stored value's text was handed over as the
// replacement. An unedited cell, an absent field or a readable decimal gives false.
bool IptvRefuseFraction(CGridCtrl& grid, int row, HcfgBytes bytes, const IptvFractionRow& desc) {
    if (!bytes.Has(desc.nOffset, desc.nWidth) || !HcfgCellEdited(grid, row)) return false;
    const CString text = HcfgCellText(grid, row), shown = FillText(bytes, desc);
    if (text == shown || HcfgIsDecimalText(text, HcfgShownUnit(shown))) return false;
    CString least, most;
    // The smallest and largest value in the row's own format, used to describe the expected form:
    // 0 to 10000 at scale 100 with "%.2f%%" gives "0.00%" and "100.00%".
    least.Format(desc.pszFill, double(desc.nMin) / desc.nScale);
    most.Format(desc.pszFill, double(desc.nMax) / desc.nScale);
    HcfgRefuseCell(grid, row, HcfgDecimalForm(least, most), shown);
    return true;
}

void IptvSaveFractionRow(CGridCtrl& grid, int row, HcfgBytes bytes, const IptvFractionRow& desc) {
    if (!bytes.Has(desc.nOffset, desc.nWidth)) return;
    const CString text = HcfgCellText(grid, row);
    // An unchanged text must not be read back, as truncation could lower the field: a stored 29 at
    // scale 100 shows as 0.29, which double precision would read as 28.
    if (text == FillText(bytes, desc) || IptvRefuseFraction(grid, row, bytes, desc)) return;
    // The bounds are in stored units, not in the shown ones, so they are applied after scaling.
    const long long value =
        std::clamp(IptvTruncatedFraction(text, desc.nScale, desc.bSingle), desc.nMin, desc.nMax);
    HcfgSetField(bytes, desc.nOffset, desc.nWidth, DWORD(value));
}

// Puts the violated bound into the cell and returns true, or leaves the cell alone. It changes the
// text only; the block is written by a later save.
bool IptvLimitFraction(CGridCtrl& grid, int row, const IptvFractionRow& desc, double dMin, double dMax,
                       const char16_t* pszFormat) {
    if (row < 1 || row >= grid.GetRowCount()) return false;
    // Compared as truncated stored units: with scale 100 and a maximum of 100, the text 100.004
    // gives 10000 and passes, while 100.01 is replaced.
    const long long value = IptvTruncatedFraction(HcfgCellText(grid, row), desc.nScale, desc.bSingle);
    double bound = 0;
    if (value > (long long)std::llround(dMax * desc.nScale))
        bound = dMax;
    else if (value < (long long)std::llround(dMin * desc.nScale))
        bound = dMin;
    else
        return false;
    CString text;
    text.Format(pszFormat, bound);
    HcfgSetCellText(grid, row, text);
    return true;
}

// No value means that no list was found, which differs from a list with zero entries.
std::optional<std::vector<CString>> IptvChannelChoices(const CHxcfgConfigWrap* pConfig,
                                                       const IptvChannelRow& row) {
    const IptvChannelList list = FindIptvChannelList(pConfig, row.ids);
    if (!list) return std::nullopt;
    // A fixed count from the row replaces the count byte of a 0xfb list. If it asks for more
    // entries than the record holds, the surplus ones get numbered texts.
    const int entries =
        list.pLayout->nEntries < 0 && row.nFbEntries >= 0 ? row.nFbEntries : list.DeclaredEntries();
    return list.Names(entries, list.pLayout->nNameWidth, row.bTrim);
}

CIptvTablePage::CIptvTablePage(CWnd* pParent, std::span<const HcfgRow> rows,
                               std::span<const HcfgLimit> limits, std::span<const HcfgLength> lengths,
                               std::span<const IptvFractionRow> fractions, const IptvChannelRow* pChannel)
    : CHcfgRowTablePage(pParent, rows, limits, lengths), m_Fractions(fractions), m_pChannel(pChannel) {}

// The pointers lead into m_Rows itself, not to copies. Position k in the result is grid row k + 1,
// which filling and saving both rely on.
std::vector<const HcfgRow*> CIptvTablePage::ShownRows() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    std::vector<const HcfgRow*> shown;
    for (const HcfgRow& desc : m_Rows)
        if (HcfgRowShown(bytes, desc)) shown.push_back(&desc);
    return shown;
}

// Fractions are tested first: they are also Number rows of the table, and the check for whole
// numbers would judge their text by the wrong form.
bool CIptvTablePage::RefuseEditedRow(int nRow) {
    if (const IptvFractionRow* fraction = FractionOf(nRow))
        return IptvRefuseFraction(m_Grid, nRow, HcfgBlockBytes(m_pBlock), *fraction);
    // The rows as shown (a page may hide a section of its table).
    std::vector<HcfgRow> shown;
    for (const HcfgRow* desc : ShownRows())
        shown.push_back(*desc);
    return HcfgRefuseEditedNumber(Context(), shown, nRow, m_Limits);
}

// Rows are recognised by label, as hidden rows shift the numbering. A label must therefore be
// unique on its page and identical in both tables.
const IptvFractionRow* CIptvTablePage::FractionOf(int row) {
    const CString label = m_Grid.GetItemText(row, 0);
    for (const IptvFractionRow& desc : m_Fractions)
        if (label == desc.pszLabel) return &desc;
    return nullptr;
}

// Gives 0, the header row, when the fraction is not shown.
int CIptvTablePage::FractionRow(const IptvFractionRow& desc) {
    for (int row = 1; row < m_Grid.GetRowCount(); ++row)
        if (m_Grid.GetItemText(row, 0) == desc.pszLabel) return row;
    return 0;
}

// Filling and saving share this one walk, so a row cannot be filled from one field and saved to
// another.
void CIptvTablePage::TransferRows(bool bSave) {
    const HcfgRowContext ctx = Context();
    const std::vector<const HcfgRow*> shown = ShownRows();
    // Only a fill resizes the grid; a save has to find the rows as they were filled.
    if (!bSave) HcfgSetRowCount(m_Grid, 1 + int(shown.size()));
    std::optional<std::vector<CString>> channels;
    if (m_pChannel) channels = IptvChannelChoices(m_pConfig, *m_pChannel);
    int row = 1;
    for (const HcfgRow* desc : shown) {
        if (!bSave) HcfgSetLabel(m_Grid, row, desc->pszLabel);
        // The fraction brings its own offset and width, which are used in place of those in the
        // row table, so the two tables must agree on them.
        const auto fraction =
            std::find_if(m_Fractions.begin(), m_Fractions.end(),
                         [&](const IptvFractionRow& f) { return CString(f.pszLabel) == desc->pszLabel; });
        // Null when the page has no channel row or the configuration has no matching list.
        const std::vector<CString>* names = channels ? &*channels : nullptr;
        if (desc->kind == HcfgRowKind::NameList && !desc->pNames) {
            // A cell still showing the stored channel keeps it; the first equal name wins.
            if (bSave)
                HcfgSaveListChoiceRow(m_Grid, row, ctx.bytes, desc->nOffset, 1, names, false, true);
            else
                HcfgFillListChoiceRow(m_Grid, row, ctx.bytes, desc->nOffset, 1, names);
        } else if (fraction != m_Fractions.end()) {
            (bSave ? IptvSaveFractionRow : IptvFillFractionRow)(m_Grid, row, ctx.bytes, *fraction);
        } else if (bSave) {
            HcfgSaveRow(ctx, row, *desc);
        } else {
            HcfgFillRow(ctx, row, *desc);
        }
        ++row;
    }
}

void CIptvTablePage::FillGrid() {
    TransferRows(false);
}

void CIptvTablePage::SaveGrid() {
    TransferRows(true);
}
