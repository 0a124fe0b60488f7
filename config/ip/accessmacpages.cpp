// The pages of the tester's own MAC addresses.
#include "accesspages.h"

namespace {

// CMacAddresses, block 0xba: LAN and WAN groups of two addresses, entry 1
// the configurable one.
const AccessMacEntry kLan01[] = {{0, nullptr, 7}, {1, nullptr, 15}};
const AccessMacEntry kWan01[] = {{0, nullptr, 24}, {1, nullptr, 32}};
const AccessMacSide kMacAddresses[] = {
    {u"Selected LAN MAC address:", 4, kLan01, u"Configurable LAN MAC address:", 15},
    {u"Selected WAN MAC address:", 21, kWan01, u"Configurable WAN MAC address:", 32},
};

// CMacAddresses02, block 0xf0: groups of three, entry 2 the configurable
// one; the LAN side never offers its entry 1, the WAN side's entry 1 is a
// dynamic address.
const AccessMacEntry kLan02[] = {{0, nullptr, 7}, {2, nullptr, 23}};
const AccessMacEntry kWan02[] = {{0, nullptr, 32}, {1, u"Dynamic"}, {2, nullptr, 48}};
const AccessMacSide kMacAddresses02[] = {
    {u"Selected LAN MAC address:", 4, kLan02, u"Configurable LAN MAC address:", 23},
    {u"Selected WAN MAC address:", 29, kWan02, u"Configurable WAN MAC address:", 48},
};

// CWanMacAddress, block 0xf1: one group of three.
const AccessMacEntry kWanOnly[] = {{0, u"Standard"}, {1, u"Dynamic"}, {2, nullptr, 23}};
const AccessMacSide kWanMacAddress[] = {
    {u"Selected MAC address:", 4, kWanOnly, u"Configurable MAC address:", 23},
};

// CMacAddresses03, block 0xe7: one user-defined address.
const AccessMacSide kMacAddresses03[] = {{nullptr, -1, {}, u"User defined address:", 4}};

} // namespace

CAccessMacPage::CAccessMacPage(CWnd* pParent, std::span<const AccessMacSide> sides, bool bRefill)
    : CHcfgFillSavePage(pParent), m_Sides(sides), m_bRefill(bRefill) {}

// The choice's texts from the addresses stored now; an address outside
// the block gives an empty text.
std::vector<CString> CAccessMacPage::EntryTexts(const AccessMacSide& side) {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    std::vector<CString> texts;
    for (const AccessMacEntry& entry : side.entries)
        if (entry.pszText)
            texts.emplace_back(entry.pszText);
        else
            texts.push_back(bytes.Has(entry.nAddress, 6) ? HcfgFormatMac(bytes.pData + entry.nAddress)
                                                         : CString());
    return texts;
}

void CAccessMacPage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    int rows = 1;
    for (const AccessMacSide& side : m_Sides)
        rows += side.entries.empty() ? 1 : 2;
    HcfgSetRowCount(m_Grid, rows);
    int row = 1;
    for (const AccessMacSide& side : m_Sides) {
        if (!side.entries.empty()) {
            HcfgSetLabel(m_Grid, row, side.pszChoice);
            if (bytes.Has(side.nSelected, 1)) {
                int selected = -1;
                for (size_t i = 0; i < side.entries.size() && selected < 0; ++i)
                    if (side.entries[i].dwValue == bytes.pData[side.nSelected]) selected = int(i);
                HcfgFillListCell(m_Grid, row, EntryTexts(side), selected);
            } else {
                HcfgAbsentCell(m_Grid, row);
            }
            ++row;
        }
        HcfgSetLabel(m_Grid, row, side.pszAddress);
        HcfgFillMacRow(m_Grid, row, bytes, side.nAddress);
        ++row;
    }
}

// Each side's changed selection is matched against the addresses stored
// before its configurable address is written; among equal addresses the
// picked entry wins, no equal one keeps the byte.
void CAccessMacPage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    int row = 1;
    for (const AccessMacSide& side : m_Sides) {
        if (!side.entries.empty()) {
            if (HcfgCellEdited(m_Grid, row)) {
                const int found = HcfgCellText(m_Grid, row).IsEmpty()
                                      ? -1
                                      : HcfgFindCellText(m_Grid, row, EntryTexts(side));
                if (found >= 0 && bytes.Has(side.nSelected, 1))
                    bytes.pData[side.nSelected] = BYTE(side.entries[size_t(found)].dwValue);
                HcfgRememberCell(m_Grid, row);
            }
            ++row;
        }
        HcfgSaveMacRow(m_Grid, row, bytes, side.nAddress);
        ++row;
    }
}

void CAccessMacPage::OnEndEditCell(int, int) {
    SaveGrid();
    if (!m_bRefill) return;
    Refill();
    m_Grid.Invalidate(TRUE);
}

CMacAddresses::CMacAddresses(CWnd* pParent) : CAccessMacPage(pParent, kMacAddresses, false) {}
CMacAddresses02::CMacAddresses02(CWnd* pParent) : CAccessMacPage(pParent, kMacAddresses02, true) {}
CWanMacAddress::CWanMacAddress(CWnd* pParent) : CAccessMacPage(pParent, kWanMacAddress, true) {}
CMacAddresses03::CMacAddresses03(CWnd* pParent) : CAccessMacPage(pParent, kMacAddresses03, false) {}
