// The channel-list pages: each channel's address (and SSM source), port
// and name, the names shown with their filling blanks.
#include "iptvpages.h"

#include <algorithm>

namespace {

// The rows of one channel, offsets inside its entry.
const HcfgRow kRows21[] = {
    HcfgRowAt(HcfgRowKind::Ipv4, u"Multicast address:", 0),
    HcfgRowAt(HcfgRowKind::Number, u"Port:", 4, 2),
    HcfgTextAt(u"Name:", 6, 15, 15, HcfgText::BlankKept),
};
const HcfgRow kRows31[] = {
    HcfgRowAt(HcfgRowKind::Ipv4, u"Multicast address:", 0),
    HcfgRowAt(HcfgRowKind::Number, u"Port:", 4, 2),
    HcfgTextAt(u"Name:", 6, 24, 24, HcfgText::BlankKept),
};
const HcfgRow kRows35[] = {
    HcfgRowAt(HcfgRowKind::Ipv4, u"Multicast address:", 0),
    HcfgRowAt(HcfgRowKind::Ipv4, u"Source IP (SSM):", 4),
    HcfgRowAt(HcfgRowKind::Number, u"Port:", 8, 2),
    HcfgTextAt(u"Name:", 10, 24, 24, HcfgText::BlankKept),
};

// The source address decides first, because the layout with it also has 24-character names and
// would otherwise get the table without a source row.
std::span<const HcfgRow> ChannelRows(const IptvChannelLayout& layout) {
    if (layout.bSource) return kRows35;
    return layout.nNameWidth == 24 ? std::span<const HcfgRow>(kRows31) : std::span<const HcfgRow>(kRows21);
}

CString Prefix(int channel) {
    CString prefix;
    prefix.Format(u"Channel %d  -  ", channel);
    return prefix;
}

} // namespace

// The id must be in the layout table, since the result of the lookup is dereferenced to copy the
// layout. The five ids passed at the end of the file are.
CIptvChannelListPage::CIptvChannelListPage(CWnd* pParent, WORD id, bool bEditedPortOnly)
    : CHcfgFillSavePage(pParent), m_Layout(*IptvChannelLayoutOf(id)), m_bEditedPortOnly(bEditedPortOnly) {}

// A 0xfb block of 70 bytes has room for (70 - 5) / 21 = 3 entries, so a count byte of 10 still
// gives 3 channels. A block shorter than its header gives 0.
int CIptvChannelListPage::Channels() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    int count = m_Layout.nEntries;
    if (count < 0) count = bytes.Has(4, 1) ? bytes.pData[4] : 0;
    // Only the entries the record holds whole, whatever the count byte says.
    const int room = std::max(0, bytes.nLength - m_Layout.nFirstEntry) / m_Layout.nEntrySize;
    return std::min(count, room);
}

int CIptvChannelListPage::RowsPerChannel() const {
    return int(ChannelRows(m_Layout).size());
}

// The port is the last but one row in each of the three row tables: rows 2, 5, 8 with three rows
// per channel, rows 3, 7, 11 with four. A new row must keep that place or change this test.
bool CIptvChannelListPage::IsPortRow(int row) const {
    const int per = RowsPerChannel();
    return row >= 1 && (row - 1) % per == per - 2;
}

void CIptvChannelListPage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const int channels = Channels(), per = RowsPerChannel();
    HcfgSetRowCount(m_Grid, 1 + per * channels);
    int row = 1;
    for (int n = 0; n < channels; ++n) {
        // The bytes are viewed from the start of the entry, because the row tables count offsets
        // inside it. Channel 3 of a 0xbe block starts at 4 + 2 * 21 = 46.
        const HcfgRowContext ctx{m_Grid, bytes.From(m_Layout.nFirstEntry + n * m_Layout.nEntrySize),
                                 m_pConfig, Prefix(n + 1), m_pFlags};
        HcfgFillRows(ctx, ChannelRows(m_Layout), &row);
    }
    HcfgColourGroups(m_Grid, 1, per, channels);
}

// Recomputes the channel count from the block and walks it as the fill did, so row and entry stay
// paired as long as the count byte and block length have not changed in between.
void CIptvChannelListPage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const int channels = Channels();
    int row = 1;
    for (int n = 0; n < channels; ++n) {
        const HcfgRowContext ctx{m_Grid, bytes.From(m_Layout.nFirstEntry + n * m_Layout.nEntrySize),
                                 m_pConfig, CString(), m_pFlags};
        HcfgSaveRows(ctx, ChannelRows(m_Layout), &row);
    }
}

void CIptvChannelListPage::FixPort(int row) {
    // A port of 0 is 1; any other text goes to the row's save, which
    // refuses what the field cannot hold ("-1", "abc") and keeps the port.
    long long port = -1;
    // Starting from -1 keeps a text that yields no number from being taken for port 0.
    if (HcfgIsNumberText(HcfgCellText(m_Grid, row), CString(), &port) && port == 0)
        HcfgSetCellText(m_Grid, row, u"1");
}

// With m_bEditedPortOnly a port is corrected only in the edited row. Otherwise any edit sweeps all
// port rows, so a 0 shown for another channel turns into 1 as well.
void CIptvChannelListPage::OnEndEditCell(int nRow, int) {
    if (m_bEditedPortOnly) {
        if (IsPortRow(nRow) && nRow < m_Grid.GetRowCount()) FixPort(nRow);
    } else {
        for (int row = 1; row < m_Grid.GetRowCount(); ++row)
            if (IsPortRow(row)) FixPort(row);
    }
    // Follows the port correction, since the save reads the cells.
    SaveGrid();
}

CIPTVChannels::CIPTVChannels(CWnd* pParent) : CIptvChannelListPage(pParent, 0xfb, true) {}
CIpTvScanChannels::CIpTvScanChannels(CWnd* pParent) : CIptvChannelListPage(pParent, 0xbe, false) {}
CIptvChannels2::CIptvChannels2(CWnd* pParent) : CIptvChannelListPage(pParent, 0xd8, false) {}
CIptvChannels3::CIptvChannels3(CWnd* pParent) : CIptvChannelListPage(pParent, 0xdc, false) {}
CIptvChannels4::CIptvChannels4(CWnd* pParent) : CIptvChannelListPage(pParent, 0x137, false) {}
