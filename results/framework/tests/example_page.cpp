/*
 * Shows the sent and received counts of a ping record on a dialog page and writes the same counts
 * to a CSV file. Both ways go through SentText and ReceivedText, so page and export agree even for
 * a shortened record.
 */
#include "example_page.h"

#include "hmp5.h"
#include "csvline.h"
#include "resultblocks.h"

// Body: the test status header (8 bytes), then u16 packets sent and u16
// packets received.
namespace {
constexpr size_t kSent = 8;
constexpr size_t kReceived = 10;
constexpr BYTE kPingErrors = 1; // exit-status table of the ping tests

CString Count(const CMpRecordReader& record, size_t offset) {
    // A body of 10 bytes still holds the sent count but not the received one, which then gets this
    // text.
    if (!record.Has(offset, 2)) return u"Not received (n/r)";
    CString text;
    text.Format(u"%u", unsigned(record.GetWord(offset)));
    return text;
}
} // namespace

CString CExamplePing::SentText(const CMpRecordReader& record) {
    return Count(record, kSent);
}

CString CExamplePing::ReceivedText(const CMpRecordReader& record) {
    return Count(record, kReceived);
}

BOOL CExamplePing::OnInitDialog() {
    CMDlgView::OnInitDialog();
    if (!m_pContainer) return TRUE;
    CMpRecordReader record(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
    SetDlgItemText(1000, SentText(record));
    SetDlgItemText(1001, ReceivedText(record));
    return TRUE;
}

BOOL ExportExamplePingCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    if (!container) return TRUE;
    CMpRecordReader r(reinterpret_cast<const BYTE*>(record), container->GetVersion());
    const CString none;
    // The chain stops at the first line that fails and returns FALSE; a missing container above
    // counts as success with nothing written.
    return WriteCsvLine(0, u"Ping", none, none, none, none, target.file, TRUE) &&
           WriteCsvTestError(r, 0, target.file, kPingErrors) &&
           WriteCsvLine(1, u"Sent:", CExamplePing::SentText(r), none, none, none, target.file, TRUE) &&
           WriteCsvLine(1, u"Received:", CExamplePing::ReceivedText(r), none, none, none, target.file, TRUE);
}
