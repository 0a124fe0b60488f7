// CEthernetPL: the Ethernet link page (types 267, 290, 315, 442, 466, 493,
// 551): configuration, link result and the wire pairs when the record
// carries them. Its MAC address rows serve the xDSL pages as well.
#pragma once

#include "ethlink_data.h"
#include "iptestpage.h"

#pragma GCC visibility push(default)

class CEthernetPL : public CMDlgView {
public:
    explicit CEthernetPL(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
    // Adds two rows to the grid at *row ("MAC address type:", "MAC
    // address:") and leaves *row two higher; callers keep *row at the grid's
    // row count.
    static void AddMacAddressRows(CGridCtrl* grid, const tagMacAddressBlock* block, int* row);

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;
    CSpreadSheet m_gridPairs;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
