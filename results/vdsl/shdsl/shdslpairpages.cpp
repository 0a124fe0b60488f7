/*
 * Shows one SHDSL line-pair record as a tab container with two grid pages and writes the same
 * record as CSV. The container hands its record to each page in AddPage, and the page decodes it
 * in its own OnInitDialog; a page whose record does not decode keeps just its initial set-up. The
 * CSV functions are static and decode the record again, so they need no open dialog. FilterPair
 * and FormatPairTitle share a static pair number, which the filter has to set before the title is
 * formatted.
 */
#include "shdslpairpages.h"

#include "csvline.h"
#include "hmp5.h"
#include "measprotview.h"
#include "shdslgrid.h"
#include "shdslpair_data.h"
#include "shdslresource.h"
#include "shdsltexts.h"

namespace {

// Without a container the version counts as 6, so FilterPair then expects the line field for types
// other than 88.
BYTE VersionOf(const CHmp5* container) {
    return container ? container->GetVersion() : 6;
}

// Row 0 is left to the heading: 5 entries make 6 grid rows, and entry 0 lands in row 1.
void FillParamGrid(CSpreadSheet& grid, const std::vector<ShdslParamRow>& rows) {
    grid.SetRowCount(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        grid.SetItemText(int(i) + 1, 0, rows[i].label);
        grid.SetItemText(int(i) + 1, 1, rows[i].value);
    }
}

} // namespace

// ---- container ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CShdslEx, CMpTabContainer)

BEGIN_MESSAGE_MAP(CShdslEx, CMpTabContainer)
ON_NOTIFY(TCN_SELCHANGE, IDC_SHDSL_PAIR_TABS, OnSelChangeTabs)
END_MESSAGE_MAP()

CShdslEx::CShdslEx(CWnd* pParent) : CMpTabContainer(IDD_SHDSL_PAIR, pParent) {}

void CShdslEx::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHDSL_PAIR_TABS, m_wndTabs);
}

// The record is set before CreatePage because creating the dialog runs the page's OnInitDialog,
// which decodes m_pRecord.
void CShdslEx::AddPage(CMDlgView* page, UINT title) {
    if (!page) return;
    page->m_pRecord = m_pRecord;
    page->m_pCreateContainer = m_pCreateContainer;
    page->m_pGroupSlot = nullptr;
    m_arrPages.Add(page);
    CreatePage(page);
    CMeasProtView::AddContainerTab(m_wndTabs, page, ShdslText(title));
}

BOOL CShdslEx::OnInitDialog() {
    CMDlgView::OnInitDialog();
    AddPage(new CShdslExRes(nullptr), IDS_SHDSL_RESULT);
    AddPage(new CShdslExEoc(nullptr), IDS_SHDSL_EOC);
    ShowSelectedTab();
    UpdateData(FALSE);
    return TRUE;
}

DWORD CShdslEx::s_nPairNumber = 0;

void CShdslEx::FormatPairTitle(CString& title) {
    // The number goes in by hand: the title is not used as a format string.
    const int at = title.Find(u"%d");
    if (at >= 0) {
        CString number;
        number.Format(u"%u", unsigned(s_nPairNumber));
        title = title.Left(at) + number + title.Mid(at + 2);
    }
    // Counts on even when the title held no "%d", so the next title still gets the following
    // number.
    ++s_nPairNumber;
}

void CShdslEx::FilterPair(tagMpRecord* record, std::vector<tagMpRecord*>& work, CHmp5* container,
                          size_t index) {
    // Version 6 keeps the line field at record bytes 4 and 5 (little-endian);
    // version 5 and type 88 have none, and their body starts there with the
    // pair index that the group's tab title shows.
    const BYTE* bytes = reinterpret_cast<const BYTE*>(record);
    // The null test comes before the type is read; a null record has no line field and ends up
    // with pair number 1.
    const bool lineField = VersionOf(container) != 5 && record && (record->wType & MP_TYPE_MASK) != 88;
    DWORD line = 0;
    if (record && record->wLength >= (lineField ? 6 : 5)) line = lineField ? MpGetWord(bytes + 4) : bytes[4];
    s_nPairNumber = line + 1;
    MpPlainFilter(record, work, container, index);
}

BOOL CShdslEx::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    // Nothing to write counts as success, so the caller does not take it for a failed write.
    if (!record || record->wType == 88) return TRUE;
    const CString title = ShdslText(IDS_SHDSL_TITLE) + u";\n";
    if (!WriteUtf16Le(target.file, title.GetString(), size_t(title.GetLength()))) return FALSE;
    if (!CShdslExRes::ExportCsv(target, record, container, toneCount)) return FALSE;
    return CShdslExEoc::ExportCsv(target, record, container, toneCount);
}

// ---- result page --------------------------------------------------------------------------

CShdslExRes::CShdslExRes(CWnd* pParent) : CMDlgView(IDD_SHDSL_RESULT, pParent) {}

void CShdslExRes::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHDSL_UNITS, m_gridUnits);
    DDX_Control(pDX, IDC_SHDSL_PARAMS, m_gridParams);
}

BOOL CShdslExRes::OnInitDialog() {
    CMDlgView::OnInitDialog();
    m_gridUnits.SetListMode(TRUE);
    m_gridUnits.SetFixedRowCount(1);
    m_gridUnits.SetColumnCount(1);
    m_gridUnits.SetColWidth(0, 150);
    m_gridUnits.SetItemText(0, 0, ShdslText(IDS_SHDSL_PARAMETER));
    SetUpShdslParamGrid(m_gridParams, 150, 393);
    ShdslResult result;
    // Without a container the record is not decoded at all, so the fallback in VersionOf is not
    // used here.
    if (m_pContainer && DecodeShdslResult(m_pRecord, VersionOf(m_pContainer), ShdslOutput::Page, &result)) {
        const std::vector<ShdslUnitColumn> columns = ShdslUnitColumns(result.unitCount, result.stuMode);
        // One more column for the row labels and, below, two heading rows for name and role: 2
        // unit columns and 5 rows make a grid of 3 columns and 7 rows.
        const int count = int(columns.size()) + 1;
        m_gridUnits.SetRowCount(2 + int(result.units.size()));
        m_gridUnits.SetFixedRowCount(2);
        m_gridUnits.SetColumnCount(count);
        for (size_t c = 0; c < columns.size(); ++c) {
            m_gridUnits.SetItemText(0, int(c) + 1, columns[c].name);
            m_gridUnits.SetItemText(1, int(c) + 1, columns[c].role);
        }
        SizeShdslUnitColumns(m_gridUnits, count, 16);
        for (size_t r = 0; r < result.units.size(); ++r) {
            const ShdslUnitRow& row = result.units[r];
            m_gridUnits.SetItemText(int(r) + 2, 0, row.label);
            // Values past the last heading column are dropped rather than written outside the
            // grid.
            for (size_t j = 0; j < row.values.size() && int(j) + 1 < count; ++j)
                m_gridUnits.SetItemText(int(r) + 2, int(j) + 1, row.values[j]);
        }
        FillParamGrid(m_gridParams, result.params);
    }
    m_gridUnits.SetRowHeights(18);
    m_gridParams.SetRowHeights(18);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CShdslExRes::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    return WriteShdslResultCsv(target.file, record, VersionOf(container));
}

// ---- EOC page -----------------------------------------------------------------------------

CShdslExEoc::CShdslExEoc(CWnd* pParent) : CMDlgView(IDD_SHDSL_EOC, pParent) {}

void CShdslExEoc::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHDSL_PARAMS, m_grid);
}

BOOL CShdslExEoc::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpShdslParamGrid(m_grid, 150, 393);
    std::vector<ShdslParamRow> rows;
    if (m_pContainer && DecodeShdslEoc(m_pRecord, VersionOf(m_pContainer), &rows))
        FillParamGrid(m_grid, rows);
    m_grid.SetRowHeights(18);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CShdslExEoc::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    return WriteShdslEocCsv(target.file, record, VersionOf(container));
}

// The container is registered with a filter; the sub-pages have just a creator and an export by
// name, as they take no records from the work list themselves.
MP_PAGE_CLASS(CShdslEx, MpCreatePage<CShdslEx>, CShdslEx::FilterPair, CShdslEx::ExportCsv);
MP_NAMED_CREATOR("CShdslEx", MpCreatePage<CShdslEx>);
MP_NAMED_CREATOR("CShdslExRes", MpCreatePage<CShdslExRes>);
MP_NAMED_CSV("CShdslExRes", CShdslExRes::ExportCsv);
MP_NAMED_CREATOR("CShdslExEoc", MpCreatePage<CShdslExEoc>);
MP_NAMED_CSV("CShdslExEoc", CShdslExEoc::ExportCsv);
