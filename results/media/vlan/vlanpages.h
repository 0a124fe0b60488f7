// The pages of the virtual-line group: configuration ("Config"), assigned
// IPv4 addresses ("Assigned IPv4") and connection result ("Result"), one
// grid each. The block writers other pages call (the xDSL configuration
// export) need no page object.
#pragma once

#include "../../iptest/iptestpage.h"

#pragma GCC visibility push(default)

class CVLConfig : public CIpOneGridPage {
public:
    explicit CVLConfig(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    // The 252-byte IPv4 settings block (plain form) and its 62-byte DHCP
    // server part, read from the pointer: lines at indent 1, rows appended
    // at *row (the grid grows as they come).
    static BOOL ExportIpSettings(const BYTE* block, HANDLE file);
    static BOOL ExportDhcpServer(const BYTE* block, HANDLE file);
    static void FillIpSettings(const BYTE* block, CGridCtrl* grid, int* row);
};

class CVLAssigned : public CIpOneGridPage {
public:
    explicit CVLAssigned(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    // The line ";PPTP Server IP:;a.b.c.d;" of the 4-byte address.
    static BOOL ExportPptpServer(const BYTE* address, HANDLE file);
};

class CVLResult : public CIpOneGridPage {
public:
    explicit CVLResult(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

#pragma GCC visibility pop
