// The frame configuration table pages of the RFC 2544 profile (container
// 0x10d): one table of seven columns, the frame size and the test data
// rate and threshold of throughput, latency and frame loss; rows 1 to 4
// hold the settings for all frames, rows 5 to 12 one frame size each in
// the order the block's list gives, and the newer layouts a 13th row with
// latency's rate taken from throughput. The sizes are kept unique and
// sorted after every change.
#pragma once

#include "fillsavepage.h"
#include "gridrows.h"

#include <span>

struct RfcFrameTableLayout {
    int nEntrySize;      // 22 or 26 bytes
    int anEntryField[7]; // per column, the u16 size (0) or u32 (1 to 6) in a frame entry; -1: none
    int anSource[7];     // per column, the rate or threshold source byte of row 1; -1: grey
    int anValueType[7];  // row 2; -1: grey
    int anRelative[7];   // row 3, u16 hundredths of a percent; -1: grey
    int anAbsolute[7];   // row 4, u32
    int nFromThroughput; // row 13's u16 hundredths of a percent; -1: no row 13
};

class CRfcFrameTablePage : public CHcfgFillSavePage {
public:
    void InitGrid() override;
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    CRfcFrameTablePage(CWnd* pParent, const RfcFrameTableLayout& layout);

private:
    int Rows() const;
    int MaxFrameSize() const;
    // The frame entry list position k shows (its index byte); -1 when the
    // list entry lies outside the block, or its index is above 7 or named
    // by an earlier position.
    int EntryOf(HcfgBytes bytes, int position) const;
    int EntrySize(HcfgBytes bytes, int entry) const;
    // The seven-pass exchange of the list by the sizes of its entries.
    void SortFrameOrder(HcfgBytes bytes) const;
    // The value an edited size takes: limited, and the size the row showed
    // when another frame row already shows it.
    long long LimitFrameSize(int row);

    const RfcFrameTableLayout& m_Layout;
};

#define RFC_FRAME_TABLE_PAGE_CLASS(cls)                                                                      \
    class cls : public CRfcFrameTablePage {                                                                  \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

RFC_FRAME_TABLE_PAGE_CLASS(CRfcFrameCnfgTbl)
RFC_FRAME_TABLE_PAGE_CLASS(CRfcFrameCnfgTbl02)
RFC_FRAME_TABLE_PAGE_CLASS(CRfcFrameCnfgTbl03)

#undef RFC_FRAME_TABLE_PAGE_CLASS
