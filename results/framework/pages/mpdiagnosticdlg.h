// CMPDiagnosticDlg: the "Warning" page. A protocol part that this program
// does not know (a record no factory row takes, or an older protocol's
// unrecognised structure) is named with its id and length and dumped in hex,
// with the advice to install a newer version.
#pragma once

#include "kits/hyperlink.h"
#include "mdlgview.h"

#pragma GCC visibility push(default)

class CMPDiagnosticDlg : public CMDlgView {
public:
    enum { IDD = 7500 };
    explicit CMPDiagnosticDlg(CWnd* pParent = nullptr);

    BOOL HasData(CMeasureProtocol* pProtocol) override;

    // The dump of count bytes: 16 a line ("%.2X " each, "- " after the 8th),
    // at most 4 lines, then "...\r\n" when bytes remain.
    static CString DumpBytes(const BYTE* bytes, int count);

    CHyperLink m_wndLink;
    CEdit m_wndDump;
    CString m_strDump;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void SizeLinkToText();

    CFont m_fontDump;
};

#pragma GCC visibility pop
