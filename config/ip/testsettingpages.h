// Small IP test setting pages: the mobile access point profile, the DOREV
// test's server profile, the tester's FTP server port, the text browser's
// URL (typed, or chosen from the URL table), the xDSL modem finder's
// running time, the netscan, the path MTU test and the port check.
#pragma once

#include "rowtable.h"

#include <vector>

#define IP_TEST_ROW_TABLE_PAGE(cls)                                                                          \
    class cls : public CHcfgRowTablePage {                                                                   \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

IP_TEST_ROW_TABLE_PAGE(CApnProfile01)
IP_TEST_ROW_TABLE_PAGE(CFtpServer)
IP_TEST_ROW_TABLE_PAGE(CWebBrowser)
IP_TEST_ROW_TABLE_PAGE(CWebBrowser02)
IP_TEST_ROW_TABLE_PAGE(CXdslModemFinder)
IP_TEST_ROW_TABLE_PAGE(CPathMtuTest01)
IP_TEST_ROW_TABLE_PAGE(CPortCheck01)

#undef IP_TEST_ROW_TABLE_PAGE

// Saves and fills again from the header after every edit.
class CNetscan : public CHcfgRowTablePage {
public:
    explicit CNetscan(CWnd* pParent);
    void FillGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;
};

// The server profile the DOREV test uses (byte 7): an entry of the first
// server-profile table block, or, without one (or with no profiles in it),
// one of fifteen single server profiles by number.
class CDorevProfile01 : public CHcfgFillSavePage {
public:
    explicit CDorevProfile01(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

    // The entries offered, looked up again at every fill and save.
    std::vector<CString> ServerProfiles() const;
};
