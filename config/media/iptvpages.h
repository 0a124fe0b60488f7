// The IPTV, video-on-demand and service-selection pages. Pages of one kind
// share one class that takes its layout; the classes the block tables name
// derive from it with the layout fixed.
#pragma once

#include "iptvchannellists.h"
#include "rowtable.h"

#include <optional>
#include <vector>

// The label of the profile name rows.
inline constexpr char16_t kIptvProfileNameLabel[] = u"Profile name:";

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
    int nShortNameBytes;       // bytes read of a 15-byte channel name (24-byte names are read whole)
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
    int NameBytes(const IptvChannelList& list) const;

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

// ---- fractions read in floating point ---------------------------------------------------------

// The leading number of a text (HcfgReadDouble, "," or "." as the decimal sign) times scale, in single or
// double precision, truncated toward zero; 0 for a text that is no finite number.
long long IptvTruncatedFraction(const CString& text, int scale, bool bSingle);
// A fraction row stored times nScale: a cell still showing what a fill
// shows keeps the field; another text stores IptvTruncatedFraction, held
// to nMin ... nMax.
struct IptvFractionRow {
    const char16_t* pszLabel;
    int nOffset;
    int nWidth;
    int nScale;
    const char16_t* pszFill; // the fill's format of the value divided by nScale
    bool bSingle;
    long long nMin = 0;
    long long nMax = 0xFFFFFFFFLL;
};
void IptvFillFractionRow(CGridCtrl& grid, int row, HcfgBytes bytes, const IptvFractionRow& desc);
void IptvSaveFractionRow(CGridCtrl& grid, int row, HcfgBytes bytes, const IptvFractionRow& desc);
// An edited fraction cell whose text is no decimal (HcfgIsDecimalText, with
// the row's unit) is refused naming the row's range in its own unit ("from
// 0.0 % to 6553.5 %"), and the cell shows the stored value. True when it
// refused.
bool IptvRefuseFraction(CGridCtrl& grid, int row, HcfgBytes bytes, const IptvFractionRow& desc);
// At the end of an edit: a value above the most is written back as the
// most with the format, one below the least as the least; others stay as
// typed. TRUE when it wrote.
bool IptvLimitFraction(CGridCtrl& grid, int row, const IptvFractionRow& desc, double dMin, double dMax,
                       const char16_t* pszFormat);

// The channel row of a table page (a NameList row without names): the
// names of the first list of ids, entries as the list's layout has them
// (a 0xfb list: nFbEntries, -1 for its count byte), or the number plus 1.
struct IptvChannelRow {
    std::span<const WORD> ids;
    int nFbEntries;
    bool bTrim; // trailing blanks removed
};
// The names the channel row offers; nullopt without a list.
std::optional<std::vector<CString>> IptvChannelChoices(const CHxcfgConfigWrap* pConfig,
                                                       const IptvChannelRow& row);

// A row table whose fraction rows (by label) are read in floating point
// (IptvSaveFractionRow) and whose channel row names a channel list entry.
class CIptvTablePage : public CHcfgRowTablePage {
public:
    CIptvTablePage(CWnd* pParent, std::span<const HcfgRow> rows, std::span<const HcfgLimit> limits,
                   std::span<const HcfgLength> lengths, std::span<const IptvFractionRow> fractions,
                   const IptvChannelRow* pChannel = nullptr);
    void FillGrid() override;
    void SaveGrid() override;

protected:
    // Fraction rows by their own reading, the other rows as the table's.
    bool RefuseEditedRow(int nRow) override;
    // The rows shown, in grid order from row 1.
    virtual std::vector<const HcfgRow*> ShownRows();
    // The fraction row with the label of grid row; null for none.
    const IptvFractionRow* FractionOf(int row);
    // The row showing the fraction; 0 when none.
    int FractionRow(const IptvFractionRow& desc);

    std::span<const IptvFractionRow> m_Fractions;
    const IptvChannelRow* m_pChannel;

private:
    void TransferRows(bool bSave);
};

// ---- video-on-demand and stream profiles --------------------------------------------------------

// Continuity-error rates in tenths kept within 0.0 to 100.0 %; a stream
// profile's multicast group forced into 224 to 239 when its row is edited.
class CIptvStreamPage : public CIptvTablePage {
public:
    CIptvStreamPage(CWnd* pParent, std::span<const HcfgRow> rows, std::span<const HcfgLimit> limits,
                    std::span<const HcfgLength> lengths, const IptvFractionRow& continuity, bool bGroupRow);
    void OnEndEditCell(int nRow, int nCol) override;

private:
    bool m_bGroupRow;
};

#define IPTV_STREAM_PAGE(cls)                                                                                \
    class cls : public CIptvStreamPage {                                                                     \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };
IPTV_STREAM_PAGE(CVodProfile4)
IPTV_STREAM_PAGE(CVodProfile5)
IPTV_STREAM_PAGE(CAdslIpTvProfile)
IPTV_STREAM_PAGE(CAdslIpTvProfile2)
IPTV_STREAM_PAGE(CAdslIpTvProfile3)
#undef IPTV_STREAM_PAGE

// ---- full profiles and access-profile IPTV blocks -------------------------------------------------

// Rows present by the block's masks, checked on the edited row only (by
// label): whole numbers within their range ("*" kept where it means not
// used), ratios held to 0.00 to 100.00.
class CIptvMaskedPage : public CIptvTablePage {
public:
    struct Layout {
        std::span<const HcfgRow> rows;
        std::span<const HcfgLimit> limits;
        std::span<const HcfgLength> lengths;
        std::span<const IptvFractionRow> fractions;
        const IptvChannelRow* pChannel;
        int nSectionOffset; // a section byte: rows from nSectionRow on need its bit nSectionBit; -1: none
        int nSectionBit;
        int nSectionFirst; // the first and last rows (0-based) gated by the section bit
        int nSectionLast;
        bool bEditedRowOnly;            // otherwise every row is checked after any edit
        bool bSingle;                   // ratios read in single precision
        bool bRatioOnlyAbove;           // a ratio is rewritten only when above 100.00, as "%.2f %%"
        const char16_t* pszJitterLabel; // a row rewritten only when outside 0 to 2000, as "%d ms"
    };
    CIptvMaskedPage(CWnd* pParent, const Layout& layout);
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    std::vector<const HcfgRow*> ShownRows() override;

private:
    void CheckRow(int row);
    const Layout& m_Layout;
};

#define IPTV_MASKED_PAGE(cls)                                                                                \
    class cls : public CIptvMaskedPage {                                                                     \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };
IPTV_MASKED_PAGE(CIpTvFullProfile1)
IPTV_MASKED_PAGE(CIpTvFullProfile2)
IPTV_MASKED_PAGE(CAdslIptvBasic)
IPTV_MASKED_PAGE(CAdslIptvConfig)
IPTV_MASKED_PAGE(CAdslIpTvBasic3)
#undef IPTV_MASKED_PAGE

// ---- access-profile profile selections ------------------------------------------------------------

// A profile kind a selection offers: its block id, its name and how its
// records take the three slots (in image order among the running kinds,
// or by their byte +4).
struct IptvProfileKind {
    WORD wId;
    int nNameAt;
    int nNameWidth;
    bool bRunning;
};

// One of three profiles by name ("[%d]" for an empty slot), or the number
// plus 1 while the configuration has no profile of the page's kinds.
class CIptvSelectionPage : public CHcfgFillSavePage {
public:
    CIptvSelectionPage(CWnd* pParent, const char16_t* pszLabel, std::span<const IptvProfileKind> kinds);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;

private:
    std::optional<std::vector<CString>> Options();

    const char16_t* m_pszLabel;
    std::span<const IptvProfileKind> m_Kinds;
};

#define IPTV_SELECTION_PAGE(cls)                                                                             \
    class cls : public CIptvSelectionPage {                                                                  \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };
IPTV_SELECTION_PAGE(CAdslIPTVFull)
IPTV_SELECTION_PAGE(CAdslIPTVScanSel)
IPTV_SELECTION_PAGE(CAdslIPTVSel)
#undef IPTV_SELECTION_PAGE

// ---- IPTV QoS, MDI analysis, multicast VCs ------------------------------------------------------

// Input type, ToS and DSCP bytes, VLAN priority; the edited DSCP row is
// kept to 0x3F.
class CIPTVQoS : public CHcfgRowTablePage {
public:
    explicit CIPTVQoS(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};
class CAdslMDIAnalysis : public CHcfgRowTablePage {
public:
    explicit CAdslMDIAnalysis(CWnd* pParent);
};
// The second layout adds the delay factor, media loss and packet loss
// thresholds; the packet loss (hundredths) is held to 0.00 to 100.00 when
// its row is edited.
class CAdslMDIAnalysis02 : public CIptvTablePage {
public:
    explicit CAdslMDIAnalysis02(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};
class CAdslMultipleVc : public CHcfgRowTablePage {
public:
    explicit CAdslMultipleVc(CWnd* pParent);
};

// ---- service selections -------------------------------------------------------------------------

// How a selection page fills its name slots from the profile name blocks
// (sub ids of one container, a short and a long name).
struct ServiceNameRules {
    WORD wContainer;
    WORD wShortId; // 15-byte names
    WORD wLongId;  // 24-byte names
    int nSlots;
    bool bLongByIndex;    // long names take the slot of their profile index, else the next one
    bool bCountShortOnly; // the next slot counts only short names (and every long name is taken)
    bool bFoundByAny;     // names count as found with any name block, else with one in slot 1
};

// A page's name slots: "[%d]" for a slot without a name block.
struct ServiceNames {
    std::vector<CString> names;
    bool bFound = false;
};
ServiceNames FindServiceNames(const CHxcfgConfigWrap* pConfig, const ServiceNameRules& rules);

// The virtual line of a service (or, with bIptv, the IGMP line and three
// multicast lines) among the virtual-line profiles by name, or
// "Not dedicated".
class CServiceSelectionPage : public CHcfgFillSavePage {
public:
    CServiceSelectionPage(CWnd* pParent, const ServiceNameRules& rules, int nProfiles, bool bIptv);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;

private:
    std::vector<CString> Options(const ServiceNames& names) const;
    // Row's text into the pair at offset; FALSE when it read "Not dedicated".
    bool SavePair(int row, int offset, const ServiceNames& names);

    const ServiceNameRules& m_Rules;
    int m_nProfiles;
    bool m_bIptv;
};

#define SERVICE_SELECTION_PAGE(cls)                                                                          \
    class cls : public CServiceSelectionPage {                                                               \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };
SERVICE_SELECTION_PAGE(CServiceData)
SERVICE_SELECTION_PAGE(CServiceVoIP)
SERVICE_SELECTION_PAGE(CServiceVoD)
SERVICE_SELECTION_PAGE(CServiceIPTV)
SERVICE_SELECTION_PAGE(CServiceData02)
SERVICE_SELECTION_PAGE(CServiceVoIP02)
SERVICE_SELECTION_PAGE(CServiceVoD02)
SERVICE_SELECTION_PAGE(CServiceIPTV02)
#undef SERVICE_SELECTION_PAGE

// The VoIP profile of an access among the VoIP profiles by name, or the
// number plus 1.
class CAdslVoIPSel : public CHcfgFillSavePage {
public:
    explicit CAdslVoIPSel(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;
};
