// The base of the VoIP, IPTV and WLAN pages that show one grid filled from
// their record's decoder: the grid bound to its control, filled and sized
// once when the dialog initialises.
#pragma once

#include "../isdn/isdncommon.h"
#include "mdlgview.h"
#include "mprecord.h"
#include "spreadsheet.h"

#include <initializer_list>
#include <vector>

#pragma GCC visibility push(default)

class CMediaGridPage : public CMDlgView {
public:
    using Decoder = IsdnGrid (*)(const CMpRecordReader& record);

    CMediaGridPage(UINT templateId, int gridId, CWnd* pParent, Decoder decode,
                   std::initializer_list<int> widths);
    ~CMediaGridPage() override;

    CSpreadSheet m_wndGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    int m_nGridId;
    Decoder m_decode;
    std::vector<int> m_widths;
};

#pragma GCC visibility pop
