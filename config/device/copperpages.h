// The copper test unit's line test pages. Each is a table of rows
// (CHcfgRowTablePage).
#pragma once

#include "rowtable.h"
#include "wiretypenames.h"

#define HCFG_COPPER_TABLE_PAGE(cls)                                                                          \
    class cls : public CHcfgRowTablePage {                                                                   \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

HCFG_COPPER_TABLE_PAGE(CEthLedBlinking)
HCFG_COPPER_TABLE_PAGE(CPoeTestClass)

#undef HCFG_COPPER_TABLE_PAGE

// Line qualifying: one band plan per bandwidth, at +5 + bandwidth, offered
// by the bandwidth chosen. Every edit saves and fills the page again, so a
// new bandwidth at once shows its own band plans and stored choice.
class CLQConfig : public CHcfgFillSavePage {
public:
    explicit CLQConfig(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;
};

// The Ethernet cable test: the modes offered by the bits at +4, the wire
// type at +6.
class CEthCableTest : public CHcfgFillSavePage {
public:
    explicit CEthCableTest(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int, int) override { SaveGrid(); }

private:
    CWireTypeChoice m_WireTypes;
};

// TDR: the wire type at +4.
class CTDRConfig : public CHcfgFillSavePage {
public:
    explicit CTDRConfig(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int, int) override { SaveGrid(); }

private:
    CWireTypeChoice m_WireTypes;
};
