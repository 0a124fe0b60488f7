// The IPTV, video-on-demand and service-selection pages. Pages of one kind
// share one class that takes its layout; the classes the block tables name
// derive from it with the layout fixed.
#pragma once

#include "iptvchannellists.h"
#include "rowtable.h"

#include <vector>

// ---- channel lists ----------------------------------------------------------------------------

// A channel list: three rows per channel (four with the SSM source), value
// cells in the alternating group colours. Ports of 0 become 1 at the end of
// an edit: on the edited row only, or on every port row of the list.
class CIptvChannelListPage : public CHcfgFillSavePage {
public:
    CIptvChannelListPage(CWnd* pParent, WORD id, bool bEditedPortOnly);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;

private:
    int Channels();
    int RowsPerChannel() const;
    bool IsPortRow(int row) const;
    void FixPort(int row);

    const IptvChannelLayout& m_Layout;
    bool m_bEditedPortOnly;
};

#define IPTV_CHANNEL_PAGE(cls)                                                                               \
    class cls : public CIptvChannelListPage {                                                                \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };
IPTV_CHANNEL_PAGE(CIPTVChannels)
IPTV_CHANNEL_PAGE(CIpTvScanChannels)
IPTV_CHANNEL_PAGE(CIptvChannels2)
IPTV_CHANNEL_PAGE(CIptvChannels3)
IPTV_CHANNEL_PAGE(CIptvChannels4)
#undef IPTV_CHANNEL_PAGE

// ---- scan profiles ----------------------------------------------------------------------------

// How a scan profile layout finds its channel list and shows its slots.
struct IptvScanLayout {
    int nSlots;                // selection slots of the block
    int nNameAt;               // the profile name
    int nNameWidth;            // 15 or 24 characters
    WORD wFollowingList;       // the list id looked for behind the profile's own record; 0: ids
    std::span<const WORD> ids; // the first list of these ids in the configuration
    int nNameBytes;            // name bytes of a channel offered (at most the layout's width)
};

// IGMP version, zapping time, one ranked row per selection slot offering
// the channel list's names and "-", the profile name.
class CIptvScanProfilePage : public CHcfgFillSavePage {
public:
    CIptvScanProfilePage(CWnd* pParent, const IptvScanLayout& layout);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;

private:
    // The channel options (without "-"); their number is the rows shown.
    std::vector<CString> Options();
    IptvChannelList FollowingList();

    const IptvScanLayout& m_Layout;
};

#define IPTV_SCAN_PAGE(cls)                                                                                  \
    class cls : public CIptvScanProfilePage {                                                                \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };
IPTV_SCAN_PAGE(CIpTvScanProfile)
IPTV_SCAN_PAGE(CIpTvScanProfile2)
IPTV_SCAN_PAGE(CIpTvScanProfile3)
IPTV_SCAN_PAGE(CIpTvScanProfile4)
#undef IPTV_SCAN_PAGE
