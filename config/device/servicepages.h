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
