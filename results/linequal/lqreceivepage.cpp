/*
 * Turns one line-qualification receive record into the page's graphs, cursor readouts and CSV
 * lines. Decode keeps the decoded record in m_receive, and ShowToneValues takes its texts from
 * there, so it has nothing new to show until Decode has accepted a record. The CSV export is
 * static and decodes its record anew, so it needs no page.
 */
#include "lqreceivepage.h"

#include "hmp5.h"
#include "linequalresource.h"
#include "mptypes.h"
#include "pages/mpcursorsteps.h"

namespace {

// template, overview, zoom, (no single value readout), no
// x unit label, the page's own decoder, no legend labels.
const ToneGraphFrame kReceive{IDD_LQ_RECEIVE, IDC_LQ_RECEIVE_OVERVIEW, IDC_LQ_RECEIVE_ZOOM, 0, false, nullptr,
                              false};

} // namespace

IMPLEMENT_DYNCREATE(CLQReceive, CToneLinePage)

CLQReceive::CLQReceive(CWnd* parent) : CToneLinePage(kReceive, parent) {}

ToneGraphData CLQReceive::Decode(const CMpRecordReader& record, WORD storedType) {
    m_receive = DecodeLqReceive(record, storedType);
    if (m_receive.shown) m_strRate = LqReceiveRateText(m_receive.rate);
    return m_receive.graph;
}

void CLQReceive::ExchangeReadouts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_LQ_RECEIVE_X, m_strX);
    DDX_Text(pDX, IDC_LQ_RECEIVE_SNR, m_strSnrMargin);
    DDX_Text(pDX, IDC_LQ_RECEIVE_ATTENUATION, m_strAttenuation);
    DDX_Text(pDX, IDC_LQ_RECEIVE_RATE, m_strRate);
}

void CLQReceive::ShowToneValues(UINT n) {
    // The tone vectors are indexed unchecked below. A record that is not shown, or an n of 512 and
    // above, leaves the previous texts standing.
    if (!m_receive.shown || n >= kLqReceiveTones) return;
    m_strX = LqReceiveXText(m_receive.xAxis, n);
    m_strAttenuation = LqReceiveValueText(m_receive.attenuation[n]);
    m_strSnrMargin = LqReceiveValueText(m_receive.snrMargin[n]);
}

BOOL CLQReceive::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    if (!target.file || !record) return TRUE;
    // Without a container the record is read as version 5.
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record),
                                 container ? container->GetVersion() : 5);
    return WriteLqReceiveCsv(target.file,
                             DecodeLqReceive(reader, MpGetWord(reinterpret_cast<const BYTE*>(record) + 2)));
}

MP_PAGE_CLASS(CLQReceive, MpCreatePage<CLQReceive>, MpPlainFilter, CLQReceive::ExportCsv);
MP_PAGE_CURSOR_STEP(CLQReceive, StepToneGraphCursor);
