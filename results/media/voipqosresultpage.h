// The VoIP QoS result page (record type 379): sent and received VLAN
// priorities, DSCP and ToS of the RTP and SIP streams, mismatches marked.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CVoIPQoSRes : public CMDlgView {
public:
    explicit CVoIPQoSRes(CWnd* pParent);
    ~CVoIPQoSRes() override;

    CSpreadSheet m_wndGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
