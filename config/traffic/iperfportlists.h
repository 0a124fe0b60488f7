// The iPerf server port lists of the iPerf profile, the iPerf client and
// the Truepace pages.
//
// A block holds two lists (iPerf version 2, then version 3), each 20 u16
// port slots followed by 20 entries {u8 slot, u8 used}: entry k in use
// names the slot that holds the k-th port. The grid shows one row per
// entry in use and, while fewer than 20 are, a "-" row where the next port
// is typed; the version 3 rows follow the version 2 rows directly.
#pragma once

#include "iperfrows.h"

#include <vector>

// Where a port list lies in its block.
struct IPerfPortList {
    int nSlots;   // 20 u16 ports
    int nEntries; // 20 {slot, used}
};

// A row table page followed by the two port lists. An edit applies the
// edited row's limit and length, then the list rules; the page saves and
// fills again, since the rows follow the entries in use.
class CIPerfPortListPage : public CHcfgRowTablePage {
public:
    static constexpr int kListLength = 20;

    CIPerfPortListPage(CWnd* pParent, std::span<const HcfgRow> rows, std::span<const HcfgLimit> limits,
                       const IPerfPortList& v2, const IPerfPortList& v3);

    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

    // A port cell: empty becomes "1", "-" stays, any other text the number
    // held to 1 ... 65535.
    void NormalizePortCell(int row);
    // At the first "-" among the list's rows but its last, every later row
    // of the list becomes "-"; the page is redrawn in any case.
    void FillDashesAfterFirst(int firstRow, int count);

    // The first row of a list, and the rows it shows (as last filled).
    int ListFirstRow(int list) const;
    int ListRows(int list) const;

private:
    // The entries a list's rows stand for, as the last fill showed them; the
    // "-" row's entry (the first free one) last while the list has one.
    struct Shown {
        std::vector<int> entries;
        bool bDashRow = false;
    };
    void FillList(int list, int* pRow);
    void SaveList(int list, int* pRow);
    // Whether entry k is in use with a slot that exists.
    bool EntryUsed(const IPerfPortList& layout, int k) const;
    int EntrySlot(const IPerfPortList& layout, int k) const;

    IPerfPortList m_Lists[2];
    Shown m_Shown[2];
    int m_nFirstListRow = 1;
};
