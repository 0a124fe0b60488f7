// The public speed-test pages: the stored server address profiles
// (main-table block 0x14b) and the three versions of the test settings of
// an access profile, naming the server by an IP table entry, by a server
// ID, or by one of the address profiles.
#pragma once

#include "rowtable.h"

// An address profile: a server ID or a domain name, and its name. Every
// edit checks all rows, saves and redraws the grid.
class COoklaAddresses01 : public CHcfgRowTablePage {
public:
    explicit COoklaAddresses01(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};

#define SPEEDTEST_ROW_TABLE_PAGE(cls)                                                                        \
    class cls : public CHcfgRowTablePage {                                                                   \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

SPEEDTEST_ROW_TABLE_PAGE(COoklaSpeedtest)
SPEEDTEST_ROW_TABLE_PAGE(COoklaSpeedtest02)
SPEEDTEST_ROW_TABLE_PAGE(COoklaSpeedtest03)

#undef SPEEDTEST_ROW_TABLE_PAGE
