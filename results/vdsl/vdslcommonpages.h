// The "Common" sub-pages of the VDSL tab container: CVdslCommon (types 131,
// 133, 144) and CVdslCommon09 (167 to 338), and the grid writers the
// two-pair common page shares with them.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"
#include "vdslcommon_data.h"

#pragma GCC visibility push(default)

class CVdslCommon : public CMDlgView {
public:
    explicit CVdslCommon(CWnd* pParent);

    CSpreadSheet m_gridParams;
    CSpreadSheet m_gridRefValues;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CVdslCommon09 : public CMDlgView {
public:
    explicit CVdslCommon09(CWnd* pParent);

    CSpreadSheet m_gridParams;
    CSpreadSheet m_gridRefValues;
    CSpreadSheet m_gridCarrierSets;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// Grid writers of the common pages; rows go to the end of the grids.
// The parameter grid (two columns) and the reference grid (five columns,
// two fixed rows) with their headers; the carrier-set grid empty.
void SetUpVdslCommonGrids(CSpreadSheet& params, CSpreadSheet& rated, CSpreadSheet* carrierSets);
void AddVdslParamRow(CSpreadSheet& params, const CString& label, const CString& value);
// The configuration head's rows (the carrier sets into their own grid).
void FillVdslConfigItems(CSpreadSheet& params, CSpreadSheet& carrierSets, const CMpRecordReader& r, size_t at,
                         VdslHead head);
void FillVdslConfig338(CSpreadSheet& params, CSpreadSheet& carrierSets, const CMpRecordReader& r, size_t at);
// "MAC address type:" and "MAC address:" of the 7-byte block at body offset at.
void FillVdslMacRows(CSpreadSheet& params, const CMpRecordReader& r, size_t at);
// Reference rows with their verdict cells coloured one by one.
void FillVdslRefRows(CSpreadSheet& rated, const std::vector<VdslRefRow>& rows);
// Rated net data rates, CRC and FEC counts with the tester's verdicts.
void FillVdslVerdictRows(CSpreadSheet& rated, const CMpRecordReader& r, size_t ratedAt, size_t verdictAt);
// Row heights 18 and the column widths of the later common pages.
void SizeVdslCommonGrids(CSpreadSheet& params, CSpreadSheet& rated, CSpreadSheet* carrierSets);

#pragma GCC visibility pop
