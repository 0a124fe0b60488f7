// The pages that only the printing lays out: the empty heading block of the
// "Attachment" section and the signature block at the end of a printout.
#pragma once

#include "mdlgview.h"

#pragma GCC visibility push(default)

class CAttachmentDlg : public CMDlgView {
public:
    enum { IDD = 7571 };
    explicit CAttachmentDlg(CWnd* pParent = nullptr) : CMDlgView(IDD, pParent) {}
};

class CSignDlg : public CMDlgView {
public:
    enum { IDD = 7169 };
    explicit CSignDlg(CWnd* pParent = nullptr) : CMDlgView(IDD, pParent) {}
    // Every protocol ends with the signature block.
    BOOL HasData(CMeasureProtocol*) override { return TRUE; }
};

#pragma GCC visibility pop
