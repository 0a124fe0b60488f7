// A small result page for the framework's own tests: the ping rows (43,
// 257, 296) bound to it for a test's scope, so that the tests do not depend
// on the IP test family's page:
//
//   MpScopedPageClass example("CPing02", MpCreatePage<CExamplePing>, MpPlainFilter, ExportExamplePingCsv);
#pragma once

#include "mdlgview.h"
#include "mptypes.h"

class CExamplePing : public CMDlgView {
public:
    enum { IDD = 7509 };
    explicit CExamplePing(CWnd* pParent = nullptr) : CMDlgView(IDD, pParent) {}

    // What the page shows: the packets sent and received, from its record.
    static CString SentText(const CMpRecordReader& record);
    static CString ReceivedText(const CMpRecordReader& record);

protected:
    BOOL OnInitDialog() override;
};

BOOL ExportExamplePingCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
