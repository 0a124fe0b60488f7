// The xDSL configuration page (types 145, 162, 171) and its CSV lines that
// other result pages write too: the bridge VLAN lines of a 4-byte VLAN
// block and the router line of a NAT byte; and the rows behind them, for
// pages that show them in a grid.
#pragma once

#include "afx.h"
#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#include <utility>
#include <vector>

#pragma GCC visibility push(default)

using XdslRow = std::pair<CString, CString>; // label, value

// "Bridge VLAN ID:" and, unless the priority is 251, "Bridge VLAN
// priority:", when the block's enabled byte is set; none otherwise. The
// block holds 4 bytes: enabled, the little-endian id, the priority.
std::vector<XdslRow> XdslBridgeVlanRows(const BYTE* block);
// "Router:" with "NAT on" for a NAT byte of 0, "NAT off" otherwise.
XdslRow XdslRouterRow(BYTE nat);

class CXdslConfig : public CMDlgView {
public:
    explicit CXdslConfig(CWnd* pParent);
    static void ExportBridgeRows(const BYTE* block, HANDLE file);
    static void ExportRouterRow(const BYTE* nat, HANDLE file);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CStatic m_stcLanLabel;
    CSpreadSheet m_gridWanHeader;
    CSpreadSheet m_gridWan;
    CSpreadSheet m_gridLan;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
