// The byte counter text of the statistics pages: "5120 Byte",
// "5.00 KB (5121 Byte)", "4.00 GB (4294967291 Byte)", the sentinels as their
// texts. The IP test family's interface statistics share its steps.
//
// CStatistics is also the traffic statistics page (types 51 and 62): the
// counters of the WAN, LAN, PPP and ATM interfaces in four grids.
#pragma once

#include "afx.h"
#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

// The steps after the sentinels: above the T divisor (when withTera) "%.2f
// T<suffix>", above 0x3FFFFFFF G, above 0xFFFFF M, above 5120 K, each scaled
// in single precision; else "<value> Byte".
CString FormatByteSteps(ULONGLONG value, const CString& suffix, bool withTera);

class CStatistics : public CMDlgView {
public:
    explicit CStatistics(CWnd* pParent);
    // suffixFormat holds one "%lu" for the value ("B (%lu Byte)").
    static CString FormatByteCount(DWORD value, const CString& suffixFormat);
    // TRUE when the older protocol's first type-51 slot is set.
    BOOL HasData(CMeasureProtocol* pProtocol) override;
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CString m_strWanLabel;
    CSpreadSheet m_gridWan;
    CSpreadSheet m_gridLan;
    CSpreadSheet m_gridPpp;
    CSpreadSheet m_gridAtm;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    // The blocks of one type (51 or 62) into the grids.
    void FillBlocks(const struct StatSlots& slots, BYTE type);
};

#pragma GCC visibility pop
