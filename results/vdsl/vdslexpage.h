// CVdslEx: the VDSL tab container of the types 131 to 338. Its record shows
// on two sub-pages: "Common" (CVdslCommon or CVdslCommon09) and "Result"
// (CVdsl02); its CSV export writes the common part, then the line-result
// part (types 167 to 338).
#pragma once

#include "mptypes.h"
#include "pages/parcontainers.h"

#pragma GCC visibility push(default)

class CVdslEx : public CMpTabContainer {
    DECLARE_DYNAMIC(CVdslEx)

public:
    explicit CVdslEx(CWnd* pParent);
    // Deletes the result page before the common page.
    ~CVdslEx() override;
    CMDlgView* ShownPage() const { return m_pActivePage; }
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CMDlgView* m_pCommonPage = nullptr; // owned through the page list
    CMDlgView* m_pResultPage = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    CMDlgView* AddPage(CMDlgView* page, LPCWSTR title);
};

#pragma GCC visibility pop
