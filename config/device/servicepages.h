// The tester's network service pages: cloud server profiles, configuration
// import, firmware update, date and time, company address, result upload.
// Each is a table of rows (CHcfgRowTablePage); some add their own rules.
#pragma once

#include "rowtable.h"

#define HCFG_SERVICE_TABLE_PAGE(cls)                                                                         \
    class cls : public CHcfgRowTablePage {                                                                   \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

HCFG_SERVICE_TABLE_PAGE(CCloudServerProfile01)
HCFG_SERVICE_TABLE_PAGE(CCloudServerProfile02)
HCFG_SERVICE_TABLE_PAGE(CConfigUpdate01)
HCFG_SERVICE_TABLE_PAGE(CConfigUpdate02)
HCFG_SERVICE_TABLE_PAGE(CFirmwareUpdate)
HCFG_SERVICE_TABLE_PAGE(CFirmwareUpdate02)
HCFG_SERVICE_TABLE_PAGE(CTestResultUpload01)

#undef HCFG_SERVICE_TABLE_PAGE

// A too long address row is reported in a "Please note" box, the edited
// row only.
class CInstallCompany : public CHcfgRowTablePage {
public:
    explicit CInstallCompany(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};

// The UTC offset: its hour stays within 14 with a plus sign and 12 with a
// minus sign, and the minute is 0 at the limit.
class CDateTimeConfig : public CHcfgRowTablePage {
public:
    explicit CDateTimeConfig(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

private:
    void KeepOffset(int nRow);
    bool m_bPlus = true; // the sign of the offset, from the block or the prefix row
};

// The management interface: layouts 01 and 02 hold its addresses, layout
// 03 its host name and the choice of a management profile.
class CManagInterface : public CHcfgRowTablePage {
public:
    explicit CManagInterface(CWnd* pParent);
};
class CManagInterface02 : public CHcfgRowTablePage {
public:
    explicit CManagInterface02(CWnd* pParent);
};
class CManagInterface03 : public CHcfgRowTablePage {
public:
    explicit CManagInterface03(CWnd* pParent);
};

// A management profile. The rules of an edit apply to the edited row: the
// DHCP range, the lease time's limits, the lengths of its texts.
class CManagProfilePage : public CHcfgRowTablePage {
public:
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    using CHcfgRowTablePage::CHcfgRowTablePage;
};
class CManagProfile01 : public CManagProfilePage {
public:
    explicit CManagProfile01(CWnd* pParent);
};
class CManagProfile02 : public CManagProfilePage {
public:
    explicit CManagProfile02(CWnd* pParent);
};

// The tester's WLAN, four layouts of one body. Every edit checks the SSID
// and password lengths and the DHCP range; layout 03 limits its channel
// number when that row was edited.
class CWlanConfigPage : public CHcfgRowTablePage {
public:
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    CWlanConfigPage(CWnd* pParent, std::span<const HcfgRow> rows, int nPasswordMax, bool bChannelRow,
                    bool bClampChannel);

    int m_nPasswordMax;
    int m_nStartRow; // the DHCP range's first row
    bool m_bClampChannel;
};
class CWlanConfig : public CWlanConfigPage {
public:
    explicit CWlanConfig(CWnd* pParent);
};
class CWlanConfig02 : public CWlanConfigPage {
public:
    explicit CWlanConfig02(CWnd* pParent);
};
class CWlanConfig03 : public CWlanConfigPage {
public:
    explicit CWlanConfig03(CWnd* pParent);
};
class CWlanConfig04 : public CWlanConfigPage {
public:
    explicit CWlanConfig04(CWnd* pParent);
};
