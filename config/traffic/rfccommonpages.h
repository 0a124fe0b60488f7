// The common settings pages of the RFC 2544 profile (container 0x10d): the
// frame sizes tested (fixed sizes switched on and off, or free sizes kept
// sorted), the rows in front of the VLAN rows, the VLAN rows, the rows
// behind them, the BGP rows and the rows behind those; one body over a
// layout table.
#pragma once

#include "rowtable.h"

#include <span>

enum class RfcFrameSizes {
    None,
    Fixed, // 64 ... 1518 bytes by index, each switched by its list entry's used byte
    Free,  // eight u16 sizes the list orders, ascending, zeros last
};

struct RfcCommonLayout {
    RfcFrameSizes frameSizes = RfcFrameSizes::None;
    int nListOffset = 0;  // the frame order list, 8 entries {index, used}
    int nSizesOffset = 0; // the free sizes
    std::span<const HcfgRow> front = {};
    int nVlanOffset = -1;                   // the two-VLAN record; none: vlanRows
    std::span<const HcfgRow> vlanRows = {}; // the oldest layout's own VLAN rows
    std::span<const HcfgRow> back = {};
    int nBgpOffset = -1;
    std::span<const HcfgRow> tail = {}; // behind the BGP rows
    std::span<const HcfgLimit> limits = {};
    // The absolute maximum data rate's format; none: the layout has no such row.
    const char16_t* pszAbsoluteFormat = nullptr;
    bool bAbsoluteComma = false;
    bool bRefill = true;       // the oldest layout saves without a refill
    bool bKeepOneTest = false; // an edit leaving every test off switches throughput on
};

class CRfcCommonPage : public CHcfgFillSavePage {
public:
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

    // The free frame sizes: the rows' values into the sizes, in row order,
    // and the list rebuilt from them (ascending, equal sizes by row, zeros
    // last; a freed entry keeps its index byte).
    static void SaveChangedFrameSizes(CGridCtrl& grid, int firstRow, HcfgBytes list, HcfgBytes sizes);

protected:
    CRfcCommonPage(CWnd* pParent, const RfcCommonLayout& layout);

private:
    HcfgRowContext Context();
    void FillFrameRows(int* pRow);
    void SaveFrameRows(int* pRow);
    // The value a free size row takes at the end of its edit.
    int LimitFreeSize(int row);

    const RfcCommonLayout& m_Layout;
};

#define RFC_COMMON_TABLE_PAGE(cls)                                                                           \
    class cls : public CRfcCommonPage {                                                                      \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

RFC_COMMON_TABLE_PAGE(CRfcCommonCfg)
RFC_COMMON_TABLE_PAGE(CRfcCommonCfg02)
RFC_COMMON_TABLE_PAGE(CRfcCommonCfg03)
RFC_COMMON_TABLE_PAGE(CRfcCommonCfg04)
RFC_COMMON_TABLE_PAGE(CRfcCommonCfg05)
RFC_COMMON_TABLE_PAGE(CRfcCommonCfg06)
RFC_COMMON_TABLE_PAGE(CRfcCommonCfg07)
RFC_COMMON_TABLE_PAGE(CRfcCommonCfg08)
RFC_COMMON_TABLE_PAGE(CRfcCommonCfg09)

#undef RFC_COMMON_TABLE_PAGE
