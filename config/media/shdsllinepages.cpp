// SHDSL line settings with several rows or their own rule: the TDM channel
// selection, the ATM data rate and the power back-off. The channel and
// data-rate bytes have a wildcard value shown and taken as exactly "*".
#include "shdslpages.h"

#include "rubricpagecreator.h"

#define SHDSL_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "shdslpagelist.inc"
#undef SHDSL_PAGE

namespace {

const HcfgStarEntry kWildcard37{37};
const HcfgStarEntry kWildcard90{90};

constexpr HcfgRow StarRow(const char16_t* label, int offset, const HcfgStarEntry* star) {
    return {.kind = HcfgRowKind::Number, .pszLabel = label, .nOffset = offset, .pStar = star};
}
constexpr HcfgLimit ExactRowLimit(int row, long long min, long long max, const char16_t* unit = u"") {
    return {HcfgLimitMatch::Row, row, nullptr, min, max, unit, HcfgStar::KeepExact};
}

const HcfgRow kChanSelRows[] = {StarRow(u"B channels:", 4, &kWildcard37),
                                StarRow(u"Z channels:", 5, &kWildcard37)};
const HcfgLimit kChanSelLimits[] = {ExactRowLimit(1, 3, 36), ExactRowLimit(2, 0, 7)};
const HcfgRow kChanSelBisRows[] = {StarRow(u"B channels:", 7, &kWildcard90),
                                   StarRow(u"Z channels:", 8, &kWildcard90)};
const HcfgLimit kChanSelBisLimits[] = {ExactRowLimit(1, 3, 89), ExactRowLimit(2, 0, 7)};

const HcfgRow kBackoffRows[] = {HcfgRowAt(HcfgRowKind::Number, u"Power back off:", 4, 1, u"%d db")};
const HcfgLimit kBackoffLimits[] = {{.nRow = 1, .nMin = 0, .nMax = 30, .pszUnit = u" db"}};

constexpr int kDataRateStep = 64; // kbit/s per step of the stored byte
constexpr int kDataRateOffset = 7;
const HcfgLimit kDatarateLimits[] = {ExactRowLimit(1, 192, 2304, u" kBit/s")};
const HcfgLimit kDatarateBisLimits[] = {ExactRowLimit(1, 192, 5696, u" kBit/s")};

} // namespace

CShdslFormPage::CShdslFormPage(CWnd* pParent, std::span<const HcfgRow> mainRows,
                               std::span<const HcfgLimit> limits)
    : CHcfgRowTablePage(pParent, {}, limits), m_MainRows(mainRows) {}

// Every fill and save looks at the record again: the form decides where
// the fields lie.
void CShdslFormPage::TakeForm() {
    const int shift = HcfgFormOffset(HcfgBlockBytes(m_pBlock)) - 4;
    m_FormRows.assign(m_MainRows.begin(), m_MainRows.end());
    for (HcfgRow& row : m_FormRows)
        row.nOffset += shift;
    m_Rows = m_FormRows;
}

void CShdslFormPage::FillGrid() {
    TakeForm();
    CHcfgRowTablePage::FillGrid();
}

void CShdslFormPage::SaveGrid() {
    TakeForm();
    CHcfgRowTablePage::SaveGrid();
}

CShdslChanSel::CShdslChanSel(CWnd* pParent) : CShdslFormPage(pParent, kChanSelRows, kChanSelLimits) {}

CShdslPowerBackoff::CShdslPowerBackoff(CWnd* pParent)
    : CShdslFormPage(pParent, kBackoffRows, kBackoffLimits) {}

CShdslChanSelBis::CShdslChanSelBis(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kChanSelBisRows, kChanSelBisLimits) {}

CShdslDataRatePage::CShdslDataRatePage(CWnd* pParent, std::span<const HcfgLimit> limits, BYTE wildcard)
    : CHcfgRowTablePage(pParent, {}, limits), m_Wildcard(wildcard) {}

void CShdslDataRatePage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetRowCount(m_Grid, 2);
    HcfgSetLabel(m_Grid, 1, u"Data rate:");
    if (!bytes.Has(kDataRateOffset, 1)) return HcfgAbsentCell(m_Grid, 1);
    HcfgPlainCell(m_Grid, 1);
    const BYTE value = bytes.pData[kDataRateOffset];
    CString text = u"*";
    if (value != m_Wildcard) text.Format(u"%d kBit/s", value * kDataRateStep);
    HcfgSetCellText(m_Grid, 1, text);
}

// A rate that is no multiple of the step is rounded down.
void CShdslDataRatePage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const CString text = HcfgCellText(m_Grid, 1);
    const long long steps = text == u"*" ? m_Wildcard : HcfgReadInteger(text) / kDataRateStep;
    HcfgSetField(bytes, kDataRateOffset, 1, DWORD(steps));
}

CShdslDatarate::CShdslDatarate(CWnd* pParent) : CShdslDataRatePage(pParent, kDatarateLimits, 37) {}

CShdslDatarateBis::CShdslDatarateBis(CWnd* pParent) : CShdslDataRatePage(pParent, kDatarateBisLimits, 90) {}
