// The IPTV scan profiles: the channels to scan as a ranked list of the
// names of a channel list, chosen channels kept together at the top.
#include "iptvpages.h"

#include "blocklookups.h"

#include <algorithm>

namespace {

// Shows and edits a scan profile block as a grid: two numbers, one row per channel slot, then the
// profile name. Options() gives the channel names, taken either from a list record behind the
// block or from a list looked up by id, with numbered texts as the fallback. Its size sets the
// number of slot rows and so the place of the name row, which is why filling, editing and saving
// each ask for it afresh. An edit first corrects the cells and then saves the grid into the block.
const WORD kListIds3[] = {0xfb, 0xd8};
const WORD kListIds4[] = {0xfb, 0xd8, 0xdc, 0x137};
// Slots take two bytes each from offset 7, so the name offset follows from the slot count: 7 + 2 *
// 10 = 27 here, 207 for 100 slots and 507 for 250. A layout either gives the id of a following
// list or, with that id 0, the ids to look up.
const IptvScanLayout kScan1{10, 27, 15, 0xbe, {}, 15};
const IptvScanLayout kScan2{100, 207, 15, 0xfb, {}, 15};
const IptvScanLayout kScan3{250, 507, 15, 0, kListIds3, 24};
const IptvScanLayout kScan4{250, 507, 24, 0, kListIds4, 14};

constexpr int kFirstSlotRow = 3;
const char16_t kNone[] = u"-";
const HcfgLimit kScanProfileLimits[] = {{.nRow = 1, .nMin = 1, .nMax = 3},
                                        {.nRow = 2, .nMin = 1, .nMax = 25, .pszUnit = u" ms"}};

} // namespace

CIptvScanProfilePage::CIptvScanProfilePage(CWnd* pParent, const IptvScanLayout& layout)
    : CHcfgFillSavePage(pParent), m_Layout(layout) {}

// Walks the records until it meets this page's own block, recognised by its address, then copies
// the first later record with the wanted id. If the block is not met, or no such list comes behind
// it, the result stays empty and Options() falls back to numbered texts.
IptvChannelList CIptvScanProfilePage::FollowingList() {
    IptvChannelList found;
    bool behind = false;
    // Ends at a record of id 0 and at the end of the record list.
    HcfgForEachRecord(m_pConfig, [&](const BYTE* record, int length) {
        if (!behind) {
            behind = record == reinterpret_cast<const BYTE*>(m_pBlock);
            return true;
        }
        const WORD id = HcfgRecordId(record, length);
        if (id == 0) return false;
        if (id != m_Layout.wFollowingList) return true;
        found.record.assign(record, record + length);
        found.pLayout = IptvChannelLayoutOf(id);
        return false;
    });
    return found;
}

// Names 15 wide are read with the byte count of the profile's layout instead, which is 14, 15 or
// 24.
int CIptvScanProfilePage::NameBytes(const IptvChannelList& list) const {
    return list.pLayout->nNameWidth == 15 ? m_Layout.nShortNameBytes : list.pLayout->nNameWidth;
}

std::vector<CString> CIptvScanProfilePage::Options() {
    if (m_Layout.wFollowingList) {
        const IptvChannelList list = FollowingList();
        return list ? list.Names(m_Layout.nSlots, NameBytes(list), true)
                    : IptvNumberedChannels(m_Layout.nSlots);
    }
    const IptvChannelList list = FindIptvChannelList(m_pConfig, m_Layout.ids);
    // This holds for the layouts with 250 slots too: the grid then shows slots 1 to 100 in rows 3
    // to 102 and the profile name in row 103.
    if (!list) return IptvNumberedChannels(100);
    // A count byte above the profile's slots gives as many rows as it has slots.
    return list.Names(std::min(list.DeclaredEntries(), m_Layout.nSlots), NameBytes(list), true);
}

void CIptvScanProfilePage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // Header, two numbers, slots and name: 1 + 2 + 10 + 1 = 14, and likewise 104 and 254. A
    // shorter channel list leaves rows over, which the last loop blanks.
    HcfgSetRowCount(m_Grid, m_Layout.nSlots == 10 ? 14 : m_Layout.nSlots == 100 ? 104 : 254);
    const HcfgRowContext ctx{m_Grid, bytes, m_pConfig, CString(), m_pFlags};
    HcfgFillRow(ctx, 1, HcfgRowAt(HcfgRowKind::Number, u"IGMP version:", 5));
    HcfgFillRow(ctx, 2, HcfgRowAt(HcfgRowKind::Number, u"Max. zapping time:", 6, 1, u"%d ms"));
    std::vector<CString> options = Options();
    const int shown = int(options.size());
    // Added after shown is taken, so the index of "-" is shown itself, one past the last channel.
    options.push_back(kNone);
    int row = kFirstSlotRow;
    for (int k = 1; k <= shown && row < m_Grid.GetRowCount(); ++k, ++row) {
        CString label;
        label.Format(u"Channel selection %d:", k);
        HcfgSetLabel(m_Grid, row, label);
        // Slot 1 has its channel index at 7 and its used flag at 8, slot 10 at 25 and 26.
        const int at = 5 + 2 * k;
        if (!bytes.Has(at, 2)) {
            HcfgAbsentCell(m_Grid, row);
            continue;
        }
        const int index = bytes.pData[at];
        // With ten channels, a cleared flag gives 10 whatever the index says, a used index 4 gives
        // 4, and a used index 12 gives -1 instead of another channel's position.
        HcfgFillListCell(m_Grid, row, options, bytes.pData[at + 1] == 0 ? shown : index < shown ? index : -1);
    }
    if (row < m_Grid.GetRowCount())
        HcfgFillRow(ctx, row++,
                    HcfgTextAt(u"Profile name:", m_Layout.nNameAt, m_Layout.nNameWidth, m_Layout.nNameWidth,
                               HcfgText::BlankPadded));
    for (; row < m_Grid.GetRowCount(); ++row) {
        HcfgSetLabel(m_Grid, row, CString());
        HcfgPlainCell(m_Grid, row);
        m_Grid.SetItemText(row, 1, CString());
    }
}

void CIptvScanProfilePage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const HcfgRowContext ctx{m_Grid, bytes, m_pConfig, CString(), m_pFlags};
    HcfgSaveRow(ctx, 1, HcfgRowAt(HcfgRowKind::Number, u"IGMP version:", 5));
    HcfgSaveRow(ctx, 2, HcfgRowAt(HcfgRowKind::Number, u"Max. zapping time:", 6));
    const std::vector<CString> options = Options();
    const int shown = int(options.size());
    for (int k = 1; k <= shown; ++k) {
        const int row = kFirstSlotRow + k - 1, at = 5 + 2 * k;
        if (!bytes.Has(at, 2)) continue;
        const CString text = HcfgCellText(m_Grid, row);
        BYTE& index = bytes.pData[at];
        BYTE& used = bytes.pData[at + 1];
        if (text == kNone) {
            // The index byte keeps its last value; the flag alone marks the slot as empty.
            used = 0;
            continue;
        }
        // A cell still showing the slot's own channel keeps it; of equal
        // names the later one is stored.
        if (text.IsEmpty() || (used && index < shown && options[index] == text)) continue;
        const int found = HcfgFindCellText(m_Grid, row, options, true);
        if (found < 0) continue;
        index = BYTE(found);
        used = 1;
    }
    HcfgSaveRow(ctx, kFirstSlotRow + shown,
                HcfgTextAt(u"Profile name:", m_Layout.nNameAt, m_Layout.nNameWidth, m_Layout.nNameWidth,
                           HcfgText::BlankPadded));
}

void CIptvScanProfilePage::OnEndEditCell(int nRow, int) {
    HcfgApplyLimits(m_Grid, kScanProfileLimits);
    const int shown = int(Options().size());
    if (nRow >= kFirstSlotRow && nRow < kFirstSlotRow + shown) {
        // One changed slot can affect the others, so the whole slot range is ranked, and
        // SaveGrid() below then stores every slot row.
        HcfgApplyRankedList(
            m_Grid,
            {.nFirstRow = kFirstSlotRow, .nRows = shown, .pszNone = kNone, .nGapFrom = kFirstSlotRow});
        m_Grid.Invalidate();
    }
    if (kFirstSlotRow + shown < m_Grid.GetRowCount())
        KeepCellLength(kFirstSlotRow + shown, 1, 0, m_Layout.nNameWidth);
    SaveGrid();
}

CIpTvScanProfile::CIpTvScanProfile(CWnd* pParent) : CIptvScanProfilePage(pParent, kScan1) {}
CIpTvScanProfile2::CIpTvScanProfile2(CWnd* pParent) : CIptvScanProfilePage(pParent, kScan2) {}
CIpTvScanProfile3::CIpTvScanProfile3(CWnd* pParent) : CIptvScanProfilePage(pParent, kScan3) {}
CIpTvScanProfile4::CIpTvScanProfile4(CWnd* pParent) : CIptvScanProfilePage(pParent, kScan4) {}
