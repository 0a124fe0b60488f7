// The "Result" page of the VoIP group (types 268, 330, 463, 484): the
// service state, the registration result with the outbound proxies, and the
// SIP message log with its attention line.
#pragma once

#include "mdlgview.h"
#include "mprecord.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CVoipLineResult2 : public CMDlgView {
public:
    // Zeroes the log reference of the class.
    explicit CVoipLineResult2(CWnd* pParent);
    ~CVoipLineResult2() override;

    CStatic m_staticAttention;
    CString m_strAttention;
    CSpreadSheet m_gridResult, m_gridLog, m_gridService;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// The CSV lines of one record: service state, registration and proxies,
// then the log.
BOOL ExportVoipRegistrationCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
