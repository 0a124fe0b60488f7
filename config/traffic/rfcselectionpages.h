// The access profile's RFC 2544 selection pages (container 0xa5): the
// profile of the test, and the profile of each port in use. Profiles are
// offered by the names of the RFC 2544 profiles' name sub-blocks, looked up
// again at every fill and save.
#pragma once

#include "rowtable.h"

#include <optional>
#include <vector>

// The test's profile number at offset 7: a choice of 50 names, or a plain
// number while no name sub-block exists.
class CRfc2544Profiles : public CHcfgRowTablePage {
public:
    explicit CRfc2544Profiles(CWnd* pParent);
};

// One row per port in use: pairs {profile, in use} from offset 7.
class CRfcPortPage : public CHcfgFillSavePage {
public:
    void FillGrid() override;
    void SaveGrid() override;
    // Port 2 moved off the profile of port 1, then saved; no refill.
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    // byDiscovery: the 20 profiles are the first name sub-blocks in list
    // order, and a port stores the position of its name; otherwise 50
    // profiles by number.
    CRfcPortPage(CWnd* pParent, int ports, bool byDiscovery);

private:
    struct Profiles {
        std::vector<std::optional<CString>> names; // by profile (or position)
        std::vector<CString> texts;                // the names, or placeholders
        int nHeld = 0;                             // names found
    };
    Profiles FindProfiles() const;

    int m_nPorts;
    bool m_bInListOrder;
    std::vector<int> m_RowPorts; // the port of each row from 1, as the last fill showed them
};

class CRfc2544_2Port : public CRfcPortPage {
public:
    explicit CRfc2544_2Port(CWnd* pParent);
};
class CRfc2544_2Port02 : public CRfcPortPage {
public:
    explicit CRfc2544_2Port02(CWnd* pParent);
};
