// The worked example of results/framework/README.md: a result page family
// with one class and one registration line. The framework tests use it as
// their family.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"

class CPing02 : public CMDlgView {
public:
    enum { IDD = 7509 };
    explicit CPing02(CWnd* pParent = nullptr) : CMDlgView(IDD, pParent) {}

    // What the page shows: the packets sent and received, from its record.
    static CString SentText(const CMpRecordReader& record);
    static CString ReceivedText(const CMpRecordReader& record);

protected:
    BOOL OnInitDialog() override;
};

BOOL ExportPing02Csv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
