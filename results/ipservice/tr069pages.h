// The TR-069 pages of group "VL 1": the first layouts (configuration and
// result grids) and the later ones, which add the JSON check grid.
#pragma once

#include "../iptest/iptestpage.h"

#pragma GCC visibility push(default)

class CTr069 : public CIpTwoGridPage {
public:
    explicit CTr069(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

protected:
    CTr069(UINT nTemplateId, CWnd* pParent);
};

class CTr069_03 : public CTr069 {
public:
    explicit CTr069_03(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridJson;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
