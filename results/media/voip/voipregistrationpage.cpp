/*
 * Shows a registration record as a result grid, a service grid and a SIP log with an attention
 * text, and exports the same parts as CSV. DecodeVoipRegistration serves both paths and is told by
 * IpOut which form to produce; its log flag decides whether the SIP log is read at all. Page and
 * export share one log reference, which is reset whenever a page is constructed.
 */
#include "voipregistrationpage.h"

#include "../../isdn/isdnpage.h"
#include "../mediapage.h"
#include "../mediaresource.h"
#include "../mediarows.h"
#include "mpstrings.h"
#include "mptypes.h"
#include "siplog_data.h"
#include "sipregistration_data.h"

namespace {

// The static is created on the first call and handed out by reference, so the page and the CSV
// export work on the same object.
SipLogReference& RegistrationLogReference() {
    static SipLogReference reference;
    return reference;
}

// Offset of the log in the record, shared by the row, ring and CSV calls so that they read the
// same place.
constexpr size_t kLogAt = 1;

} // namespace

CVoipLineResult2::CVoipLineResult2(CWnd* pParent) : CMDlgView(IDD_VOIP_REGISTRATION, pParent) {
    // Starts each page with a fresh reference instead of the one left by an earlier page.
    RegistrationLogReference() = SipLogReference();
}

CVoipLineResult2::~CVoipLineResult2() = default;

void CVoipLineResult2::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VOIP_REGISTRATION_RESULT, m_gridResult);
    DDX_Control(pDX, IDC_VOIP_REGISTRATION_LOG, m_gridLog);
    DDX_Control(pDX, IDC_VOIP_REGISTRATION_SERVICE, m_gridService);
    DDX_Control(pDX, IDC_VOIP_REGISTRATION_ATTENTION, m_staticAttention);
    DDX_Text(pDX, IDC_VOIP_REGISTRATION_ATTENTION, m_strAttention);
}

BOOL CVoipLineResult2::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // Without a container or a record the decoder gets type 0 and an empty body, and m_pRecord is
    // not read for them.
    const bool present = m_pContainer && m_pRecord;
    const BYTE version = present ? m_pContainer->GetVersion() : 5;
    const IpBytes body = present ? IpRecordBody(m_pRecord, version) : IpBytes();
    const VoipRegistrationResult result =
        DecodeVoipRegistration(present ? IsdnWholeType(m_pRecord) : WORD(0), body, IpOut::Grid);
    FillIsdnGrid(m_gridResult, MediaGrid({MpLoadString(59466), MpLoadString(59467)}));
    IsdnGrid service;
    // This grid has no header row, so its column count is set by hand.
    service.fixedRows = 0;
    service.columns = 2;
    FillIsdnGrid(m_gridService, service);
    IsdnGrid log = MediaGrid({MpLoadString(733), MpLoadString(60313), MpLoadString(60314)});
    // The attention text stays visible when there is no log.
    bool attentionShown = true;
    if (result.log) {
        const CMpRecordReader record(reinterpret_cast<const BYTE*>(m_pRecord), version);
        AddSipLogRows(log, record, kLogAt, RegistrationLogReference(), 2, m_strAttention);
        const SipLogRing ring = ReadSipLogRing(record, kLogAt, 12, 7);
        // Hidden only when the ring holds entries and has not wrapped; a wrapped ring or any other
        // state keeps it visible.
        attentionShown = ring.state != SipLogRing::Entries || ring.wrapped;
    }
    FillIsdnGrid(m_gridLog, log);
    FillIpGrid(&m_gridResult, result.result);
    FillIpGrid(&m_gridService, result.service);
    SizeMediaGrid(m_gridResult, {190, 362});
    SizeMediaGrid(m_gridService, {190, 362});
    SizeMediaGrid(m_gridLog, {125, 70, 357});
    // Passes m_strAttention to its control, so it has to follow the log step that is given that
    // string.
    UpdateData(FALSE);
    m_staticAttention.ShowWindow(attentionShown ? SW_SHOW : SW_HIDE);
    return TRUE;
}

BOOL ExportVoipRegistrationCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const VoipRegistrationResult result =
        DecodeVoipRegistration(IsdnWholeType(record), IpRecordBody(record, version), IpOut::Csv);
    // The service rows come before the result rows, and the first failed write ends the export.
    if (!WriteIpCsv(file, result.service) || !WriteIpCsv(file, result.result)) return FALSE;
    if (!result.log) return TRUE;
    return WriteCsvSipLog(file, CMpRecordReader(reinterpret_cast<const BYTE*>(record), version), kLogAt,
                          RegistrationLogReference());
}

MP_PAGE_CLASS(CVoipLineResult2, MpCreatePage<CVoipLineResult2>, MpPlainFilter,
              IsdnCsvExport<ExportVoipRegistrationCsv>);
