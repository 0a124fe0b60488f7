// The pages of group "Netscan": common settings and progress, DHCP
// discovery, clients and services.
#pragma once

#include "../iptest/iptestpage.h"

#pragma GCC visibility push(default)

class CNetscanInfo : public CMDlgView {
public:
    explicit CNetscanInfo(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CNetscanDhcp : public CIpOneGridPage {
public:
    explicit CNetscanDhcp(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

// The client and service pages: one table grid under a heading row.
class CNetscanTablePage : public CMDlgView {
public:
    CNetscanTablePage(UINT nTemplateId, CWnd* pParent, WORD type);

    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Fills the grid from the body of a record of the page's type.
    virtual void FillTable(IpBytes body) = 0;
    void SetTable(const std::vector<CString>& headings, const std::vector<std::vector<CString>>& rows,
                  std::initializer_list<int> widths);

private:
    WORD m_wType;
};

class CNetscanClients : public CNetscanTablePage {
public:
    explicit CNetscanClients(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CStatic m_wndMoreDevices;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void FillTable(IpBytes body) override;
};

class CNetscanServices : public CNetscanTablePage {
public:
    explicit CNetscanServices(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

protected:
    void FillTable(IpBytes body) override;
};

#pragma GCC visibility pop
