// The traffic generator pages of the access profiles (container 0xa5): the
// rows in front of the two-VLAN record, the frame's VLAN rows, the rows
// behind them and, on the newest layouts, the BGP rows and the rows behind
// those. Up to layout 07 row 4 is the duration and row 5 the number of
// frames; later layouts find them by label.
#pragma once

#include "rowtable.h"

#include <span>

class CTrafficGenPage : public CHcfgFillSavePage {
public:
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    // The frame's VLAN rows over the two-VLAN record at vlanOffset.
    CTrafficGenPage(CWnd* pParent, std::span<const HcfgRow> front, int vlanOffset,
                    std::span<const HcfgRow> back, std::span<const HcfgLimit> limits);
    // The oldest layout: VLAN rows of its own, every limited edit saved and
    // no refill.
    CTrafficGenPage(CWnd* pParent, std::span<const HcfgRow> front, std::span<const HcfgRow> vlanRows,
                    std::span<const HcfgRow> back, std::span<const HcfgLimit> limits);
    // The newest layouts: the BGP rows (none: bgpOffset -1) and more rows
    // behind the VLAN rows; the rules of the end of an edit go by label.
    CTrafficGenPage(CWnd* pParent, std::span<const HcfgRow> front, int vlanOffset,
                    std::span<const HcfgRow> back, int bgpOffset, std::span<const HcfgRow> tail,
                    std::span<const HcfgLimit> limits);
    HcfgRowContext Context();

    bool m_bRulesByLabel = false;

private:
    std::span<const HcfgRow> m_Front;
    int m_nVlanOffset = -1;
    std::span<const HcfgRow> m_VlanRows;
    std::span<const HcfgRow> m_Back;
    int m_nBgpOffset = -1;
    std::span<const HcfgRow> m_Tail;
    std::span<const HcfgLimit> m_Limits;
};

// The oldest layouts: the bandwidth at offset 7 shown in whole thousands
// (Mbit/s of kbit/s, kbit/s of bit/s), 1 for less than a thousand.
class CWholeBandwidthPage : public CTrafficGenPage {
public:
    void FillGrid() override;
    void SaveGrid() override;

protected:
    CWholeBandwidthPage(CWnd* pParent, std::span<const HcfgRow> front, std::span<const HcfgRow> vlanRows,
                        std::span<const HcfgRow> back, std::span<const HcfgLimit> limits, int bandwidthRow,
                        const char16_t* pszFormat);

private:
    CString Shown(DWORD value) const;

    int m_nBandwidthRow;
    const char16_t* m_pszFormat;
};

// Layout 01: bit/s shown in kbit/s; its three limited rows are clamped at
// every edit.
class CAdslTrafficGen : public CWholeBandwidthPage {
public:
    explicit CAdslTrafficGen(CWnd* pParent);
};
class CAdslTrafficGen02 : public CWholeBandwidthPage {
public:
    explicit CAdslTrafficGen02(CWnd* pParent);
};

#define TRAFFIC_GEN_TABLE_PAGE(cls)                                                                          \
    class cls : public CTrafficGenPage {                                                                     \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

TRAFFIC_GEN_TABLE_PAGE(CAdslTrafficGen03)
TRAFFIC_GEN_TABLE_PAGE(CAdslTrafficGen04)
TRAFFIC_GEN_TABLE_PAGE(CAdslTrafficGen05)
TRAFFIC_GEN_TABLE_PAGE(CAdslTrafficGen06)
TRAFFIC_GEN_TABLE_PAGE(CAdslTrafficGen07)
TRAFFIC_GEN_TABLE_PAGE(CAdslTrafficGen08)
TRAFFIC_GEN_TABLE_PAGE(CAdslTrafficGen09)
TRAFFIC_GEN_TABLE_PAGE(CAdslTrafficGen10)

#undef TRAFFIC_GEN_TABLE_PAGE
