// The copper test unit's line test pages. Each is a table of rows
// (CHcfgRowTablePage).
#pragma once

#include "rowtable.h"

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
