// The tester device's own pages: its settings, its VNC and web servers.
// Each is a table of rows (CHcfgRowTablePage); some add their own rules.
#pragma once

#include "dialogpages.h"
#include "rowtable.h"

#define HCFG_DEVICE_TABLE_PAGE(cls)                                                                          \
    class cls : public CHcfgRowTablePage {                                                                   \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

HCFG_DEVICE_TABLE_PAGE(CHlxLanguage)
HCFG_DEVICE_TABLE_PAGE(CHlxLanguages)
HCFG_DEVICE_TABLE_PAGE(CHlxDispCont)
HCFG_DEVICE_TABLE_PAGE(CHlxDispBrightness)
HCFG_DEVICE_TABLE_PAGE(CHlxHandset)
HCFG_DEVICE_TABLE_PAGE(CHlxBaudrate)
HCFG_DEVICE_TABLE_PAGE(CHlxAlarmBell)
HCFG_DEVICE_TABLE_PAGE(CHlxBattery)
HCFG_DEVICE_TABLE_PAGE(CHlxPower)
HCFG_DEVICE_TABLE_PAGE(CHlxVoice)
HCFG_DEVICE_TABLE_PAGE(CHlxBkgndCharging)
HCFG_DEVICE_TABLE_PAGE(CHlxPowerManag)
HCFG_DEVICE_TABLE_PAGE(CHlxJingleMode)
HCFG_DEVICE_TABLE_PAGE(CVncConfig)
HCFG_DEVICE_TABLE_PAGE(CVncConfig02)
HCFG_DEVICE_TABLE_PAGE(CVncConfig03)
HCFG_DEVICE_TABLE_PAGE(CVncConfig04)
HCFG_DEVICE_TABLE_PAGE(CWebServer01)

#undef HCFG_DEVICE_TABLE_PAGE

// A stored 0 becomes "Once on" (2) in the block itself before the row is
// filled, so a page only looked at saves it.
class CHlxTraceRem : public CHcfgRowTablePage {
public:
    explicit CHlxTraceRem(CWnd* pParent);
    void FillGrid() override;
};

// Only digits are kept in an edited number.
class CHlxCallNo : public CHcfgRowTablePage {
public:
    explicit CHlxCallNo(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};

// The threshold typed is clamped to 0..255 and shown again with its unit.
class CHlxVdcThreshold : public CHcfgRowTablePage {
public:
    explicit CHlxVdcThreshold(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void SaveGrid() override;
};

// The start step never lies above the end step: the row not edited follows.
class CHlxRingVolume : public CHcfgRowTablePage {
public:
    explicit CHlxRingVolume(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};
