// CInteropConfig: the interoperability switches of the modem firmware
// (type 151), shown while the viewer's option flag is set.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CInteropConfig : public CMDlgView {
public:
    explicit CInteropConfig(CWnd* pParent = nullptr);

    CSpreadSheet m_gridBits;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
