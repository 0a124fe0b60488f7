// The speed test pages: iPerf client, Truepace Formal (settings, result and
// direction grids), Truepace Direct and the Ookla speed test.
#pragma once

#include "../iptest/iptestpage.h"

#pragma GCC visibility push(default)

struct DirectionTable;

class CIPerf : public CIpTwoGridPage {
public:
    explicit CIPerf(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

protected:
    BOOL OnInitDialog() override;
};

class CTruepace : public CIpTwoGridPage {
public:
    explicit CTruepace(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridDirections;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CZodovTruepaceTest : public CIpTwoGridPage {
public:
    explicit CZodovTruepaceTest(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

class COoklaSpeedtest : public CIpTwoGridPage {
public:
    explicit COoklaSpeedtest(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

// Writes a direction table into a grid from its row 0: the headings after
// column 0, then the rows; the grid gets the columns the table needs.
void FillDirectionTable(CSpreadSheet& grid, const DirectionTable& table);

#pragma GCC visibility pop
