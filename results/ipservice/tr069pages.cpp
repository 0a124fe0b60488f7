/*
 * Shows TR-069 records in a configuration grid and a result grid and exports them as CSV. Both
 * grids are filled through one decode callback that the constructor hands to the two-grid base
 * page. The derived page adds a third grid and fills it itself once the base dialog is
 * initialised. The export runs from the record straight to the CSV writer and needs no page.
 */
#include "tr069pages.h"

#include "ipserviceresource.h"
#include "tr069_data.h"

namespace {

void DecodeTr069(IpBytes body, WORD wholeType, IpItems& config, IpItems& result) {
    DecodeTr069Config(body, wholeType, config);
    DecodeTr069Result(body, wholeType, result);
}

constexpr IpTwoGridSource kTr069Source{kIpNoOldType, IpRecordBody, DecodeTr069};
constexpr COLORREF kResponseHeading = RGB(203, 200, 196);

} // namespace

CTr069::CTr069(CWnd* pParent) : CTr069(IDD_TR069, pParent) {}

CTr069::CTr069(UINT nTemplateId, CWnd* pParent)
    : CIpTwoGridPage(nTemplateId, pParent, IDC_IPS_CONFIG_GRID, IDC_IPS_RESULT_GRID, 210, 342, kTr069Source) {}

BOOL CTr069::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteTr069Csv>>(target, record, container, toneCount);
}

CTr069_03::CTr069_03(CWnd* pParent) : CTr069(IDD_TR069_03, pParent) {}

void CTr069_03::DoDataExchange(CDataExchange* pDX) {
    CTr069::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TR069_JSON_GRID, m_gridJson);
}

BOOL CTr069_03::OnInitDialog() {
    CTr069::OnInitDialog();
    SetupIpGrid(m_gridJson, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    // Type 0 stands for a missing container. It is none of the later layouts, which keeps the
    // version call below away from a null pointer.
    const WORD type = m_pContainer ? IpWholeType(m_pRecord) : 0;
    if (IsTr069LaterType(type)) {
        const IpBytes body = IpRecordBody(m_pRecord, m_pContainer->GetVersion());
        IpItems check(IpOut::Grid);
        DecodeTr069JsonCheck(body, type, check);
        FillIpGrid(&m_gridJson, check);
        // A check without rows gets no response heading either. The old row count is the index of
        // the added row: a grid of 6 rows grows to 7 and the heading goes in row 6. It has to be
        // in place before the pairs are filled in below it.
        if (!check.Items().empty()) {
            int row = m_gridJson.GetRowCount();
            m_gridJson.SetRowCount(row + 1);
            m_gridJson.SetItemText(row, 0, CString(u"JSON Response data"));
            m_gridJson.SetItemBkColour(row, 0, kResponseHeading);
            m_gridJson.SetItemBkColour(row, 1, kResponseHeading);
            IpItems pairs(IpOut::Grid);
            for (const Tr069JsonPair& pair : ListTr069JsonResponse(Tr069JsonResponse(body, type)))
                pairs.Add(pair.key, pair.value);
            FillIpGrid(&m_gridJson, pairs);
        }
    }
    FinishIpGrid(m_gridJson, 210, 342);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CTr069_03::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return CTr069::ExportCsv(target, record, container, toneCount);
}

// The records are stored little-endian: nothing to convert.
MP_PAGE_CLASS(CTr069, MpCreatePage<CTr069>, MpPlainFilter, CTr069::ExportCsv);
MP_PAGE_CLASS(CTr069_03, MpCreatePage<CTr069_03>, MpPlainFilter, CTr069_03::ExportCsv);
