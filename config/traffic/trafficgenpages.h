// The traffic generator pages of the access profiles (container 0xa5) whose
// rows stand at fixed places: the rows in front of the two-VLAN record, the
// frame's VLAN rows, and the rows behind them. Row 4 is the duration and
// row 5 the number of frames on every layout.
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
    HcfgRowContext Context();

private:
    std::span<const HcfgRow> m_Front;
    int m_nVlanOffset = -1;
    std::span<const HcfgRow> m_VlanRows;
    std::span<const HcfgRow> m_Back;
    std::span<const HcfgLimit> m_Limits;
};

// Layout 02: the bandwidth in whole Mbit/s, 1 for less than 1000 kbit/s.
class CAdslTrafficGen02 : public CTrafficGenPage {
public:
    explicit CAdslTrafficGen02(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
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

#undef TRAFFIC_GEN_TABLE_PAGE
