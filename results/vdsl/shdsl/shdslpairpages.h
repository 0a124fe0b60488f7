// The SHDSL line-pair container (types 88, 111, 130, 168, 288 in the "Line
// Result" group) and its two sub-pages: "Result" (CShdslExRes) and "EOC"
// (CShdslExEoc), both made from the container's record in its dialog
// initialisation. The print job makes the sub-pages directly by name.
#pragma once

#include "mptypes.h"
#include "pages/parcontainers.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CShdslEx : public CMpTabContainer {
    DECLARE_DYNAMIC(CShdslEx)

public:
    explicit CShdslEx(CWnd* pParent);
    CMDlgView* ShownPage() const { return m_pActivePage; }
    // The title line "SHDSL;", the result lines, the EOC lines.
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
    // Puts the running pair number into the title's "%d" ("Line Pair%d" and
    // 3 give "Line Pair3"), then counts on. Other text of the title is kept
    // as it is.
    static void FormatPairTitle(CString& title);
    // The filter of the line-pair types: takes the record from the work list
    // and sets the running pair number to its line number + 1.
    static void FilterPair(tagMpRecord* record, std::vector<tagMpRecord*>& work, CHmp5* container,
                           size_t index);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    void AddPage(CMDlgView* page, UINT title);

    static DWORD s_nPairNumber;
};

class CShdslExRes : public CMDlgView {
public:
    explicit CShdslExRes(CWnd* pParent);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridUnits;
    CSpreadSheet m_gridParams;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CShdslExEoc : public CMDlgView {
public:
    explicit CShdslExEoc(CWnd* pParent);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
