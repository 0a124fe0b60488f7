/*
 * Holds the two ping pages and registers them with their byte-order converters. CPing02 leaves the
 * work to its base class, which gets the record locator and DecodePing02 through kPing02Source.
 * CPing, for type 38, decodes in OnInitDialog, copies the texts into its members and lets
 * DoDataExchange carry them to the controls. When the test gave no result, its result band is
 * hidden and the exit lines are shown instead.
 */
#include "pingpages.h"

#include "iptestresource.h"
#include "measprot.h"
#include "ping_data.h"

namespace {

// Hands the two-grid page the type, the function that finds the body and the decoder that fills
// both grids.
const IpTwoGridSource kPing02Source{MP_PING_02_DATA_TYPE, IpRecordBody, DecodePing02};

// The result band's labels and values, hidden when the test gave no result.
const int kResultControls[] = {
    IDC_PING_SENT_LABEL,     IDC_PING_SENT,     IDC_PING_RECEIVED_LABEL, IDC_PING_RECEIVED,
    IDC_PING_REPEATED_LABEL, IDC_PING_REPEATED, IDC_PING_CHECKSUM_LABEL, IDC_PING_CHECKSUM,
    IDC_PING_ERRORS_LABEL,   IDC_PING_ERRORS,   IDC_PING_MIN_LABEL,      IDC_PING_MIN,
    IDC_PING_AVG_LABEL,      IDC_PING_AVG,      IDC_PING_MAX_LABEL,      IDC_PING_MAX,
};

} // namespace

CPing02::CPing02(CWnd* pParent)
    : CIpTwoGridPage(IDD_IP_PING02, pParent, IDC_PING02_CONFIG_GRID, IDC_PING02_RESULT_GRID, 150, 397,
                     kPing02Source) {}

BOOL CPing02::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WritePing02Csv>>(target, record, container, toneCount);
}

CPing::CPing(CWnd* pParent) : CMDlgView(IDD_IP_PING, pParent) {}

// Tests for the presence of the block only; its length is checked later by DecodePing38.
BOOL CPing::HasData(CMeasureProtocol* pProtocol) {
    return pProtocol && pProtocol->GetBlock(MP_PING_DATA_TYPE) != nullptr;
}

void CPing::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PING_CONFIG_BOX, m_wndConfigBox);
    DDX_Text(pDX, IDC_PING_RECEIVED, m_strReceived);
    DDX_Text(pDX, IDC_PING_REPEATED, m_strRepeated);
    DDX_Text(pDX, IDC_PING_CHECKSUM, m_strChecksumErrors);
    DDX_Text(pDX, IDC_PING_SENT, m_strSent);
    DDX_Text(pDX, IDC_PING_AVG, m_strAverage);
    DDX_Text(pDX, IDC_PING_MAX, m_strMaximum);
    DDX_Text(pDX, IDC_PING_MIN, m_strMinimum);
    DDX_Text(pDX, IDC_PING_TEST_ERROR, m_strTestError);
    DDX_Text(pDX, IDC_PING_SCRIPT, m_strScriptExit);
    DDX_Text(pDX, IDC_PING_PPPD, m_strPppdExit);
    DDX_Control(pDX, IDC_PING_CONFIG_GRID, m_grid);
    DDX_Text(pDX, IDC_PING_ERRORS, m_strErrors);
}

BOOL CPing::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetupIpGrid(m_grid, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    IpBytes body;
    // The measurement protocol has precedence over the container record. With neither at hand the
    // body stays empty and the configuration grid gets no rows.
    if (s_pMeasureProtocol)
        body = IpOldBlock(s_pMeasureProtocol, MP_PING_DATA_TYPE);
    else if (m_pContainer && IpWholeType(m_pRecord) == MP_PING_DATA_TYPE)
        body = IpRecordBody(m_pRecord, m_pContainer->GetVersion());
    IpItems config(IpOut::Grid);
    const Ping38Texts t = DecodePing38(body, config);
    FillIpGrid(&m_grid, config);
    // When the body was too short to decode, the texts and the visibility of the controls stay
    // untouched.
    if (t.filled) {
        m_strSent = t.sent;
        m_strReceived = t.received;
        m_strRepeated = t.repeated;
        m_strChecksumErrors = t.checksumErrors;
        m_strErrors = t.errors;
        m_strMinimum = t.minimum;
        m_strAverage = t.average;
        m_strMaximum = t.maximum;
        m_strTestError = t.testError;
        m_strPppdExit = t.pppdExit;
        m_strScriptExit = t.scriptExit;
        if (!t.resultValid) {
            for (int id : kResultControls)
                if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
            // The test error line is shown whenever the result is missing, the other two only if
            // the exit status had such a row. Label and value are listed in pairs so that they
            // appear together.
            const std::pair<int, bool> exitLines[] = {
                {IDC_PING_TEST_ERROR_LABEL, true},         {IDC_PING_TEST_ERROR, true},
                {IDC_PING_PPPD_LABEL, t.showPppdExit},     {IDC_PING_PPPD, t.showPppdExit},
                {IDC_PING_SCRIPT_LABEL, t.showScriptExit}, {IDC_PING_SCRIPT, t.showScriptExit}};
            for (const auto& [id, shown] : exitLines)
                if (CWnd* control = GetDlgItem(id); control && shown) control->ShowWindow(SW_SHOW);
        }
    }
    FinishIpGrid(m_grid, 150, 397);
    // Must come after the members are set, since this call copies them into the controls.
    UpdateData(FALSE);
    return TRUE;
}

// Type 38 holds single bytes and text only: its bit 15 is just cleared.
MP_PAGE_CLASS(CPing, MpCreatePage<CPing>, MpPlainFilter, nullptr);
// A null converter is enough here, as no field of the body needs its bytes reordered.
MP_BYTE_ORDER(MP_PING_DATA_TYPE, nullptr);
MP_PAGE_CLASS(CPing02, MpCreatePage<CPing02>, MpPlainFilter, CPing02::ExportCsv);
MP_BYTE_ORDER(MP_PING_02_DATA_TYPE, SwapPingRecord43);
