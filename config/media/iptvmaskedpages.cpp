// IPTV full profiles and the access-profile IPTV blocks: a channel of a
// channel list, IGMP and IP header choices and alarm thresholds, each row
// present by a mask bit of the block.
#include "iptvpages.h"

#include <algorithm>
#include <cmath>

namespace {

const HcfgOption kIgmp[] = {{u"2", 2}, {u"3", 3}};
const char16_t kChannel[] = u"Channel:";

// "*" stands for a threshold that is not used.
const HcfgStarEntry kStarNotUsed16{0xFFFD};
// As a DWORD this is 0xFFFFFFFD, the four-byte counterpart of the value above.
const HcfgStarEntry kStarNotUsed32{DWORD(-3)};

constexpr HcfgShowIf Bit(int offset, int bit) {
    return {.nOffset = offset, .bMask = BYTE(1 << bit)};
}
// Leaves pNames unset, which is how TransferRows recognises a row that takes its names from the
// page's channel list.
constexpr HcfgRow ChannelRow(int offset, HcfgShowIf show = {}) {
    return {.kind = HcfgRowKind::NameList, .pszLabel = kChannel, .nOffset = offset, .show = show};
}
constexpr HcfgRow MaskedChoice(const char16_t* label, int offset, std::span<const HcfgOption> options,
                               HcfgShowIf show) {
    return {
        .kind = HcfgRowKind::Choice, .pszLabel = label, .nOffset = offset, .options = options, .show = show};
}
// A threshold of the full profiles: bit of the u16 mask at +6.
constexpr HcfgRow MaskedThresholdRow(const char16_t* label, int bit, int offset, int width,
                                     const char16_t* format, const HcfgStarEntry* star) {
    // Bit 9 of the mask, for example, is bit 1 of byte 7: the low byte comes first.
    return {.kind = HcfgRowKind::Number,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = width,
            .pszFormat = format,
            .show = Bit(6 + bit / 8, bit % 8),
            .pStar = star};
}

// ---- full profiles ----

const char16_t kIgmpLatency[] = u"Threshold - IGMP latency (* = not used):";
// These labels also serve as keys: limits and fractions find their row by this text, so each is
// written once and shared by the tables.
const char16_t kSync[] = u"Threshold - TS sync error (* = not used):";
const char16_t kPcr[] = u"Threshold - PCR jitter (* = not used):";
const char16_t kIndication[] = u"Threshold - Error indication (* = not used):";
const char16_t kCc[] = u"Threshold - Cc error (* = not used):";
const char16_t kContinuity[] = u"Threshold - Continuity error rate:";
const char16_t kAudio[] = u"Threshold - Audio bytes (* = not used):";
const char16_t kVideo[] = u"Threshold - Video bytes (* = not used):";
const char16_t kRtpJitter[] = u"Threshold - RTP jitter (* = not used):";
const char16_t kRtpSeq[] = u"Threshold - RTP seq. error (* = not used):";
const char16_t kRtpLoss[] = u"Threshold - RTP loss rate current:";
const char16_t kRtpLossAvg[] = u"Threshold - RTP loss rate avg.:";

// The order of the rows matters: the thresholds stand at table indexes 3 to 14, and the layouts
// name that range by number. Byte 5 holds the bits of the other rows, while bit 3 of it is left
// for the threshold section. The name comes last, so its width moves no other field.
#define IPTV_FULL_ROWS(nameWidth)                                                                            \
    ChannelRow(8, Bit(5, 0)), MaskedChoice(u"Use IP header:", 9, kHcfgNoYes, Bit(5, 1)),                     \
        MaskedChoice(u"IGMP version:", 10, kIgmp, Bit(5, 2)),                                                \
        MaskedThresholdRow(kIgmpLatency, 0, 11, 2, u"%d ms", &kStarNotUsed16),                               \
        MaskedThresholdRow(kSync, 1, 13, 2, u"%d", &kStarNotUsed16),                                         \
        MaskedThresholdRow(kPcr, 2, 15, 2, u"%d ms", &kStarNotUsed16),                                       \
        MaskedThresholdRow(kIndication, 3, 17, 2, u"%d", &kStarNotUsed16),                                   \
        MaskedThresholdRow(kCc, 4, 19, 4, u"%d", &kStarNotUsed32),                                           \
        MaskedThresholdRow(kContinuity, 5, 23, 4, u"%d", nullptr),                                           \
        MaskedThresholdRow(kAudio, 6, 27, 4, u"%d", &kStarNotUsed32),                                        \
        MaskedThresholdRow(kVideo, 7, 31, 4, u"%d", &kStarNotUsed32),                                        \
        MaskedThresholdRow(kRtpJitter, 8, 35, 2, u"%d", &kStarNotUsed16),                                    \
        MaskedThresholdRow(kRtpSeq, 9, 37, 2, u"%d", &kStarNotUsed16),                                       \
        MaskedThresholdRow(kRtpLoss, 10, 39, 4, u"%d", nullptr),                                             \
        MaskedThresholdRow(kRtpLossAvg, 11, 43, 4, u"%d", nullptr), {                                        \
        .kind = HcfgRowKind::Text, .pszLabel = kIptvProfileNameLabel, .nOffset = 47, .nWidth = nameWidth,    \
        .text = HcfgText::BlankPadded, .nMaxChars = nameWidth, .show = Bit(5, 4)                             \
    }
// The name takes bytes 47 to 61.
const HcfgRow kFullRows1[] = {IPTV_FULL_ROWS(15)};
// The name takes bytes 47 to 70; all other offsets equal those of the first table.
const HcfgRow kFullRows2[] = {IPTV_FULL_ROWS(24)};
#undef IPTV_FULL_ROWS

// Matches by label and not by row number, because a cleared mask bit removes a row and moves the
// following ones up.
constexpr HcfgLimit Limit(const char16_t* label, long long max, const char16_t* unit = u"") {
    return {HcfgLimitMatch::Label, 0, label, 0, max, unit, HcfgStar::KeepExact};
}
// The three rates are absent here: they are fractions, and CheckRow limits them instead.
const HcfgLimit kFullLimits[] = {
    Limit(kIgmpLatency, 25000, u" ms"),
    Limit(kSync, 10000),
    Limit(kPcr, 2000, u" ms"),
    Limit(kIndication, 10000),
    Limit(kCc, 10000),
    Limit(kAudio, 6553600),
    Limit(kVideo, 6553600),
    Limit(kRtpJitter, 2000, u" ms"),
    Limit(kRtpSeq, 10000),
};
const HcfgLength kFullLengths1[] = {{kIptvProfileNameLabel, 15}};
const HcfgLength kFullLengths2[] = {{kIptvProfileNameLabel, 24}};
// Stored in hundredths of a percent, so 0 to 10000 stands for 0.00% to 100.00%.
const IptvFractionRow kFullFractions[] = {
    {kContinuity, 23, 4, 100, u"%.2f%%", false, 0, 10000},
    {kRtpLoss, 39, 4, 100, u"%.2f%%", false, 0, 10000},
    {kRtpLossAvg, 43, 4, 100, u"%.2f%%", false, 0, 10000},
};
// The order of the ids has no effect, since the search takes the first matching record in
// configuration order.
const WORD kFullIds1[] = {0xbe, 0xfb, 0xd8};
const WORD kFullIds2[] = {0xbe, 0xfb, 0xd8, 0xdc, 0x137};
// The -1 leaves the number of entries of a 0xfb list to its own count byte, and the names are
// trimmed of trailing blanks.
const IptvChannelRow kFullChannels1{kFullIds1, -1, true};
const IptvChannelRow kFullChannels2{kFullIds2, -1, true};
// Thresholds (rows 3 to 14) need section bit 3 beside their own bit.
const CIptvMaskedPage::Layout kFull1{
    kFullRows1, kFullLimits, kFullLengths1, kFullFractions, &kFullChannels1, 5,      3,
    3,          14,          true,          false,          false,           nullptr};
// Differs from the first layout in the name width and in the two additional channel lists; section
// and flags are the same.
const CIptvMaskedPage::Layout kFull2{
    kFullRows2, kFullLimits, kFullLengths2, kFullFractions, &kFullChannels2, 5,      3,
    3,          14,          true,          false,          false,           nullptr};

// ---- access-profile blocks ----

const char16_t kOverallPacketLoss[] = u"Overall packet loss ratio:";
const char16_t kPacketJitter[] = u"Packet jitter:";
const char16_t kMpegLoss[] = u"Overall MPEG loss ratio:";
const char16_t kMpegJitter[] = u"MPEG jitter:";
const char16_t kDelay[] = u"Packet delay:";

const WORD kBasicIds[] = {0xbe, 0xfb};
// Offers 100 names for a 0xfb list whatever its count byte says. A 0xbe list keeps its fixed 10.
const IptvChannelRow kBasicChannels{kBasicIds, 100, false};
const HcfgRow kBasicRows[] = {ChannelRow(7), HcfgRowAt(HcfgRowKind::Number, kOverallPacketLoss, 8, 2),
                              HcfgRowAt(HcfgRowKind::Number, kPacketJitter, 10, 2, u"%d ms")};
// The upper bound is what the two-byte field can hold, 655.35 %. The limit of 100 % comes from
// CheckRow when the cell is edited.
const IptvFractionRow kBasicFractions[] = {{kOverallPacketLoss, 8, 2, 100, u"%.2f %%", true, 0, 0xFFFF}};
// Shared by two pages: the basic one has just the packet jitter row, the other has all three.
const HcfgLimit kMaskedJitterLimits[] = {{HcfgLimitMatch::Label, 0, kPacketJitter, 0, 2000, u" ms"},
                                         {HcfgLimitMatch::Label, 0, kMpegJitter, 0, 2000, u" ms"},
                                         {HcfgLimitMatch::Label, 0, kDelay, 0, 5000, u" ms"}};
// The -1 stands for no section, so the zeros behind it are never used as an offset or as row
// indexes.
const CIptvMaskedPage::Layout kBasic{
    kBasicRows, kMaskedJitterLimits, {}, kBasicFractions, &kBasicChannels, -1, 0, 0, 0, false, true, false,
    nullptr};

const WORD kConfigIds[] = {0xbe};
// The 100 has no effect here, because it replaces a count byte and the 0xbe layout has a fixed
// count.
const IptvChannelRow kConfigChannels{kConfigIds, 100, false};
// Each value has its own bit in byte 8, and a hidden row does not move the others: the packet
// delay is at 17 whether or not the jitter rows are shown. The channel row has no condition
// besides its field.
const HcfgRow kConfigRows[] = {
    ChannelRow(7),
    {.kind = HcfgRowKind::Number,
     .pszLabel = kOverallPacketLoss,
     .nOffset = 9,
     .nWidth = 2,
     .show = Bit(8, 0)},
    {.kind = HcfgRowKind::Number,
     .pszLabel = kPacketJitter,
     .nOffset = 11,
     .nWidth = 2,
     .pszFormat = u"%d ms",
     .show = Bit(8, 1)},
    {.kind = HcfgRowKind::Number, .pszLabel = kMpegLoss, .nOffset = 13, .nWidth = 2, .show = Bit(8, 2)},
    {.kind = HcfgRowKind::Number,
     .pszLabel = kMpegJitter,
     .nOffset = 15,
     .nWidth = 2,
     .pszFormat = u"%d ms",
     .show = Bit(8, 3)},
    {.kind = HcfgRowKind::Number,
     .pszLabel = kDelay,
     .nOffset = 17,
     .nWidth = 2,
     .pszFormat = u"%d ms",
     .show = Bit(8, 4)},
};
// Only the two loss ratios are fractions; the jitter and delay rows hold whole milliseconds and
// are limited by the table above.
const IptvFractionRow kConfigFractions[] = {{kOverallPacketLoss, 9, 2, 100, u"%.2f %%", true, 0, 0xFFFF},
                                            {kMpegLoss, 13, 2, 100, u"%.2f %%", true, 0, 0xFFFF}};
const CIptvMaskedPage::Layout kConfigLayout{
    kConfigRows, kMaskedJitterLimits, {}, kConfigFractions, &kConfigChannels, -1, 0, 0, 0, false, true, false,
    nullptr};

const WORD kBasic3Ids[] = {0xbe, 0xfb, 0xd8, 0xdc, 0x137};
const IptvChannelRow kBasic3Channels{kBasic3Ids, 100, false};
// Also passed to the layout, where OnEndEditCell uses it to find the row it holds to 0 to 2000.
const char16_t kBasic3Jitter[] = u"Threshold - RTP jitter (* = not used):";
// The mask bits follow neither the rows nor the offsets: IGMP version is the second row but has
// bit 4, and the IP header choice has bit 1.
const HcfgRow kBasic3Rows[] = {
    ChannelRow(8, Bit(7, 0)),
    MaskedChoice(u"IGMP version:", 9, kIgmp, Bit(7, 4)),
    MaskedChoice(u"Use IP header:", 10, kHcfgNoYes, Bit(7, 1)),
    {.kind = HcfgRowKind::Number, .pszLabel = kRtpLossAvg, .nOffset = 11, .nWidth = 4, .show = Bit(7, 2)},
    {.kind = HcfgRowKind::Number,
     .pszLabel = kBasic3Jitter,
     .nOffset = 15,
     .nWidth = 2,
     .pszFormat = u"%d",
     .show = Bit(7, 3)},
};
// The bound spans the whole four-byte field, so a save alone does not cut a value to 100 %.
const IptvFractionRow kBasic3Fractions[] = {{kRtpLossAvg, 11, 4, 100, u"%.2f%%", false, 0, 0xFFFFFFFF}};
// No limit table is given, so the jitter row is held by its label when it is edited.
const CIptvMaskedPage::Layout kBasic3{
    kBasic3Rows, {}, {}, kBasic3Fractions, &kBasic3Channels, -1, 0, 0, 0, true, false, true, kBasic3Jitter};

} // namespace

// The base class gets views of the layout's tables and not copies, so a layout must outlive its
// page; those used here are constants at file scope.
CIptvMaskedPage::CIptvMaskedPage(CWnd* pParent, const Layout& layout)
    : CIptvTablePage(pParent, layout.rows, layout.limits, layout.lengths, layout.fractions, layout.pChannel),
      m_Layout(layout) {
    SetEditedRowOnly(layout.bEditedRowOnly);
}

// A threshold needs two bits: the base class drops rows whose own bit is clear, then this step
// drops the rest of the section if the section bit is clear. Filling, saving and refusing all go
// through this list and so agree on the row numbers.
std::vector<const HcfgRow*> CIptvMaskedPage::ShownRows() {
    std::vector<const HcfgRow*> shown = CIptvTablePage::ShownRows();
    if (m_Layout.nSectionOffset < 0) return shown;
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // A block too short for the section byte counts as having the section switched off.
    const bool section = bytes.Has(m_Layout.nSectionOffset, 1) &&
                         (bytes.pData[m_Layout.nSectionOffset] & (1 << m_Layout.nSectionBit)) != 0;
    if (section) return shown;
    // The indexes refer to the full table. In the shortened list the same row may stand at a lower
    // position.
    const HcfgRow* first = &m_Layout.rows[size_t(m_Layout.nSectionFirst)];
    const HcfgRow* last = &m_Layout.rows[size_t(m_Layout.nSectionLast)];
    // Comparing addresses works because the shown rows are pointers into this same table.
    std::erase_if(shown, [&](const HcfgRow* row) { return row >= first && row <= last; });
    return shown;
}

void CIptvMaskedPage::CheckRow(int row) {
    const IptvFractionRow* ratio = FractionOf(row);
    // A ratio nobody edited keeps its text, even if the stored value is above 100 %, so an edit
    // elsewhere does not change it.
    if (!ratio || !HcfgCellEdited(m_Grid, row)) return;
    if (m_Layout.bRatioOnlyAbove) {
        // The lower bound of -1e9 is far out of reach, which leaves the upper bound of 100 as the
        // one that acts.
        IptvLimitFraction(m_Grid, row, *ratio, -1e9, 100.0, u"%.2f %%");
        return;
    }
    // Held to 0 to 10000 hundredths (single precision where the page reads so).
    const long long hundredths =
        std::clamp(IptvTruncatedFraction(HcfgCellText(m_Grid, row), 100, m_Layout.bSingle), 0LL, 10000LL);
    // The digits behind the second place are cut, not rounded: 12.345 gives 1234 and is shown as
    // 12.34.
    double shown = double(hundredths) / 100.0;
    // In single precision the number itself is clamped and then rounded by the format, so 12.346
    // is shown as 12.35 where the cut above would give 12.34.
    if (m_Layout.bSingle) {
        const double read = HcfgReadDouble(HcfgCellText(m_Grid, row), true);
        // A value that is not finite becomes 100 here, while in the other branch it ends as 0.
        shown = std::isfinite(read) ? double(std::clamp(float(read), 0.0f, 100.0f)) : 100.0;
    }
    CString text;
    text.Format(u"%.2f %%", shown);
    HcfgSetCellText(m_Grid, row, text);
}

// Corrects the cell texts first and leaves the rest to the base class, in an order that matters:
// refusal, limits, then the base handler.
void CIptvMaskedPage::OnEndEditCell(int nRow, int nCol) {
    // A text that is no number is refused before any limit reads it.
    RefuseEditedRow(nRow);
    if (m_Layout.bEditedRowOnly) {
        CheckRow(nRow);
        // The row is found by its label, since its number depends on how many rows before it are
        // shown. The range test keeps the header and rows beyond the grid out.
        if (m_Layout.pszJitterLabel && nRow >= 1 && nRow < m_Grid.GetRowCount() &&
            m_Grid.GetItemText(nRow, 0) == m_Layout.pszJitterLabel) {
            const long long value = HcfgReadInteger(HcfgCellText(m_Grid, nRow));
            // Values inside the range keep their text as typed: 2500 becomes 2000, -5 becomes 0,
            // and 1500 is left alone.
            if (value > 2000 || value < 0) HcfgSetCellText(m_Grid, nRow, value > 2000 ? u"2000" : u"0");
        }
    } else {
        // Whole numbers first, then the ratios, on every row present.
        HcfgApplyLimits(m_Grid, m_Limits);
        // Looks at all rows, but CheckRow passes over whatever is not an edited ratio.
        for (int row = 1; row < m_Grid.GetRowCount(); ++row)
            CheckRow(row);
    }
    // Called last, so that the base handler meets the corrected texts.
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
}

CIpTvFullProfile1::CIpTvFullProfile1(CWnd* pParent) : CIptvMaskedPage(pParent, kFull1) {}
CIpTvFullProfile2::CIpTvFullProfile2(CWnd* pParent) : CIptvMaskedPage(pParent, kFull2) {}
CAdslIptvBasic::CAdslIptvBasic(CWnd* pParent) : CIptvMaskedPage(pParent, kBasic) {}
CAdslIptvConfig::CAdslIptvConfig(CWnd* pParent) : CIptvMaskedPage(pParent, kConfigLayout) {}
// Can name its channel from any of the five list blocks, where the basic page knows two and the
// config page one.
CAdslIpTvBasic3::CAdslIpTvBasic3(CWnd* pParent) : CIptvMaskedPage(pParent, kBasic3) {}
