// The port check profile page (main-table block 0x155): destination, port
// list, timeout, account and name. Each edit checks the edited row only,
// then the page saves and fills again.
#pragma once

#include "rowtable.h"

class CPortCheckProfile01 : public CHcfgRowTablePage {
public:
    explicit CPortCheckProfile01(CWnd* pParent);
    void FillGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

    // Items joined by ",", each a port or a range "low-high", every port
    // held to 1 ... 65535; refused (with a box) above 129 characters or 200
    // ports, refused silently when it starts with ",". TRUE when accepted.
    static BOOL NormalizePortList(CString& list);
    static void NormalizePortItem(CString& item, long long& count);
    static void ClampPort(long long& port);

private:
    CString m_PortList; // as last filled from the block
};
