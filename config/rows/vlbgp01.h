// The BGP settings record and its eight rows. CVLBgp01 is the virtual-line
// BGP page; its three row methods are static, so pages that embed the
// record in their own blocks call them on their own grid without a page.
#pragma once

#include "fillsavepage.h"
#include "gridrows.h"

#pragma pack(push, 1)
struct tagBGP_CFG_TYPE {
    BYTE bMode;          // 0 off, 1 on
    BYTE bIpType;        // 0 IPv4, 1 IPv6
    BYTE abIpv4[4];      // first number of the text at [3]
    WORD awIpv6[8];      // group 1 first
    DWORD dwOwnAs;       // 1 to 65534 after a limited edit
    DWORD dwNeighbourAs; // 1 to 65534 after a limited edit
    BYTE bTtl;           // 1 to 255 after a limited edit
    WORD wTimeout;       // seconds, 1 to 300 after a limited edit
};
#pragma pack(pop)
static_assert(sizeof(tagBGP_CFG_TYPE) == 33);

class CVLBgp01 : public CHcfgFillSavePage {
public:
    explicit CVLBgp01(CWnd* pParent);

    // The number of BGP rows.
    static constexpr int kRowCount = 8;

    // The eight rows from *pRow on, each label the prefix and its text; the
    // grid must have them. *pRow moves on by 8.
    static void FillBgpRows(const tagBGP_CFG_TYPE* pRecord, LPCWSTR pszPrefix, int* pRow, CGridCtrl* pGrid);
    static void ReadBgpRows(tagBGP_CFG_TYPE* pRecord, int* pRow, CGridCtrl* pGrid);
    // The same on a record that may lie partly outside its block: fields
    // outside the bytes show grey and are not written.
    static void FillBgpRows(HcfgBytes record, LPCWSTR pszPrefix, int* pRow, CGridCtrl* pGrid);
    static void ReadBgpRows(HcfgBytes record, int* pRow, CGridCtrl* pGrid);
    // The limits of the row whose label contains one of the limited texts
    // (the AS numbers 1 to 65534, TTL 1 to 255, connect timeout 1 to 300 s).
    static void LimitBgpRow(int* pRow, int* pCol, CGridCtrl* pGrid);

    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;
};
