// Video-on-demand and IPTV stream profiles: protocol or stream type,
// server, port, file, thresholds, jitter buffer and profile name.
#include "iptvpages.h"

#include <algorithm>

namespace {

// Describes the video-on-demand and stream profile blocks as tables of rows, limits and text
// lengths, and builds five pages from them that share one edit handler. That handler corrects what
// the tables do not cover, the error rate and the multicast group, and then passes the edit on to
// the row table page. Limits refer to rows by number and lengths by label, so a change to a row
// table may have to be carried into both.
const HcfgOption kVodProtocols[] = {{u"RTSP / VoD", 0}, {u"HTTP", 1}, {u"FTP", 2}, {u"MMS", 3}};
// The same names have other values than in the protocol list, since three UDP types come first:
// HTTP is 1 there and 4 here. The two tables cannot stand in for each other.
const HcfgOption kStreamTypes[] = {{u"UDP-Unicast", 0}, {u"UDP-Multicast", 1}, {u"UDP-SSM", 2},
                                   {u"RTSP / VoD", 3},  {u"HTTP", 4},          {u"FTP", 5},
                                   {u"MMS", 6}};
const HcfgOption kRtspTypes[] = {{u"TCP", 0}, {u"UDP", 1}};
const HcfgOption kRtspServers[] = {{u"Standard", 0}, {u"Kasenna", 1}};

const char16_t kServer[] = u"Server address:";
const char16_t kGroup[] = u"Multicast IP:";
const char16_t kFile[] = u"File name:";
const char16_t kPort[] = u"Port (0 = auto):";
const char16_t kJitterBuffer[] = u"Jitter buffer:";

// ---- video on demand ----

const char16_t kVodContinuity[] = u"Threshold - Continuity error rate:";
// Shares its label and offset 154 with the last entry of kVodRows; the two have to change
// together. The block holds tenths, so 1.5 % is stored as 15.
const IptvFractionRow kVodFraction{kVodContinuity, 154, 2, 10, u"%.1f%%", false, 0, 0xFFFF};
// The fields follow each other without gaps: server in bytes 6 to 85, port in 86 and 87, file name
// in 88 to 147. Server and file name accept one character fewer than their field is wide.
const HcfgRow kVodRows[] = {
    HcfgChoiceAt(u"Protocol:", 5, kVodProtocols),
    HcfgTextAt(kServer, 6, 80, 79),
    HcfgRowAt(HcfgRowKind::Number, kPort, 86, 2),
    HcfgTextAt(kFile, 88, 60, 59),
    HcfgChoiceAt(u"RTSP type:", 148, kRtspTypes),
    HcfgChoiceAt(u"RTSP server type:", 149, kRtspServers),
    HcfgRowAt(HcfgRowKind::Number, kJitterBuffer, 150, 2, u"%d ms"),
    HcfgRowAt(HcfgRowKind::Number, u"Threshold - PCR jitter (* = not used):", 152, 2, u"%d ms"),
    HcfgRowAt(HcfgRowKind::Number, kVodContinuity, 154, 2),
};
// The nine shared rows, copied by index, and a name at 156, right behind the error rate. A row
// added to kVodRows must be added here and in kVodRows5 too.
const HcfgRow kVodRows4[] = {
    kVodRows[0], kVodRows[1],
    kVodRows[2], kVodRows[3],
    kVodRows[4], kVodRows[5],
    kVodRows[6], kVodRows[7],
    kVodRows[8], HcfgTextAt(kIptvProfileNameLabel, 156, 15, 15, HcfgText::BlankPadded)};
const HcfgRow kVodRows5[] = {
    kVodRows[0], kVodRows[1],
    kVodRows[2], kVodRows[3],
    kVodRows[4], kVodRows[5],
    kVodRows[6], kVodRows[7],
    kVodRows[8], HcfgTextAt(kIptvProfileNameLabel, 156, 24, 24, HcfgText::BlankPadded)};
// Grid rows count from 1 below the header, so 7 is the jitter buffer and 8 the PCR jitter, the
// seventh and eighth entries of kVodRows.
const HcfgLimit kVodLimits[] = {{.nRow = 7, .nMin = 0, .nMax = 5000, .pszUnit = u" ms"},
                                {.nRow = 8, .nMin = 0, .nMax = 10000, .pszUnit = u" ms"}};
const HcfgLength kVodLengths4[] = {{kServer, 79}, {kFile, 59}, {kIptvProfileNameLabel, 15}};
const HcfgLength kVodLengths5[] = {{kServer, 79}, {kFile, 59}, {kIptvProfileNameLabel, 24}};

// ---- stream profiles ----

const char16_t kStreamContinuity[] = u"Threshold Continuity error:";
constexpr HcfgRow Ms(const char16_t* label, int offset) {
    return HcfgRowAt(HcfgRowKind::Number, label, offset, 2, u"%d ms");
}
const IptvFractionRow kStreamFraction1{kStreamContinuity, 232, 2, 10, u"%.1f %%", false, 0, 0xFFFF};
const IptvFractionRow kStreamFraction23{kStreamContinuity, 156, 2, 10, u"%.1f %%", false, 0, 0xFFFF};
const HcfgRow kStreamRows1[] = {
    HcfgChoiceAt(u"Type of stream:", 5, kStreamTypes),
    HcfgTextAt(kServer, 6, 80, 79),
    HcfgTextAt(kGroup, 86, 80, 79),
    HcfgRowAt(HcfgRowKind::Number, kPort, 166, 2),
    HcfgTextAt(kFile, 168, 60, 59),
    Ms(u"Threshold Jitter:", 228),
    Ms(u"Threshold Latency:", 230),
    HcfgRowAt(HcfgRowKind::Number, kStreamContinuity, 232, 2),
    HcfgRowAt(HcfgRowKind::Number, u"IGMP version:", 234),
    HcfgChoiceAt(u"RTSP type:", 235, kRtspTypes),
    Ms(kJitterBuffer, 236),
    HcfgTextAt(kIptvProfileNameLabel, 238, 15, 15, HcfgText::BlankPadded),
};
// The group is a four-byte address here instead of an 80-byte text, so the fields behind it lie 76
// bytes lower than in kStreamRows1: the port at 90 instead of 166, the name at 162 instead of 238.
const HcfgRow kStreamRows2[] = {
    HcfgChoiceAt(u"Type of stream:", 5, kStreamTypes),
    HcfgTextAt(kServer, 6, 80, 79),
    HcfgRowAt(HcfgRowKind::Ipv4, kGroup, 86),
    HcfgRowAt(HcfgRowKind::Number, kPort, 90, 2),
    HcfgTextAt(kFile, 92, 60, 59),
    Ms(u"Threshold Jitter:", 152),
    Ms(u"Threshold Latency:", 154),
    HcfgRowAt(HcfgRowKind::Number, kStreamContinuity, 156, 2),
    HcfgRowAt(HcfgRowKind::Number, u"IGMP version:", 158),
    HcfgChoiceAt(u"RTSP type:", 159, kRtspTypes),
    Ms(kJitterBuffer, 160),
    HcfgTextAt(kIptvProfileNameLabel, 162, 15, 15, HcfgText::BlankPadded),
};
// Takes over ten rows and puts the RTSP server type at 160, which moves the jitter buffer to 161
// and the name to 163.
const HcfgRow kStreamRows3[] = {
    kStreamRows2[0],
    kStreamRows2[1],
    kStreamRows2[2],
    kStreamRows2[3],
    kStreamRows2[4],
    kStreamRows2[5],
    kStreamRows2[6],
    kStreamRows2[7],
    kStreamRows2[8],
    kStreamRows2[9],
    HcfgChoiceAt(u"RTSP server type:", 160, kRtspServers),
    Ms(kJitterBuffer, 161),
    HcfgTextAt(kIptvProfileNameLabel, 163, 15, 15, HcfgText::BlankPadded),
};
// Serves the first two row tables, which have the same labels in the same order: both thresholds
// in rows 6 and 7, IGMP in 9, jitter buffer in 11.
const HcfgLimit kStreamLimits12[] = {{.nRow = 6, .nMin = 0, .nMax = 10000, .pszUnit = u" ms"},
                                     {.nRow = 7, .nMin = 0, .nMax = 10000, .pszUnit = u" ms"},
                                     {.nRow = 9, .nMin = 1, .nMax = 3},
                                     {.nRow = 11, .nMin = 0, .nMax = 5000, .pszUnit = u" ms"}};
// The added RTSP server type is row 11, so the jitter buffer's limit moves to row 12.
const HcfgLimit kStreamLimits3[] = {{.nRow = 6, .nMin = 0, .nMax = 10000, .pszUnit = u" ms"},
                                    {.nRow = 7, .nMin = 0, .nMax = 10000, .pszUnit = u" ms"},
                                    {.nRow = 9, .nMin = 1, .nMax = 3},
                                    {.nRow = 12, .nMin = 0, .nMax = 5000, .pszUnit = u" ms"}};
const HcfgLength kStreamLengths1[] = {{kServer, 79}, {kGroup, 79}, {kFile, 59}, {kIptvProfileNameLabel, 15}};
// The group has no entry because it is an address row in these tables, not a text of limited
// length.
const HcfgLength kStreamLengths23[] = {{kServer, 79}, {kFile, 59}, {kIptvProfileNameLabel, 15}};

// The row of kGroup in kStreamRows2 and kStreamRows3; it must follow when rows are put before it.
constexpr int kGroupRow = 3;

// The multicast group's first octet forced into 224 to 239; the rest of
// the text kept from its first dot on.
void ForceMulticastGroup(CGridCtrl& grid, int row) {
    const CString text = HcfgCellText(grid, row);
    const int dot = text.Find(u'.');
    const CString first = dot < 0 ? CString() : text.Left(dot);
    const CString rest = dot < 0 ? text : text.Mid(dot);
    CString out;
    out.Format(u"%d%s", std::clamp(HcfgReadInt(first), 224, 239), static_cast<LPCWSTR>(rest));
    HcfgSetCellText(grid, row, out);
}

} // namespace

// The span of one element refers to the caller's object and does not copy it; the constructors
// below pass constants that last as long as the program.
CIptvStreamPage::CIptvStreamPage(CWnd* pParent, std::span<const HcfgRow> rows,
                                 std::span<const HcfgLimit> limits, std::span<const HcfgLength> lengths,
                                 const IptvFractionRow& continuity, bool bGroupRow)
    : CIptvTablePage(pParent, rows, limits, lengths, std::span<const IptvFractionRow>(&continuity, 1)),
      m_bGroupRow(bGroupRow) {}

void CIptvStreamPage::OnEndEditCell(int nRow, int nCol) {
    // A text that is no number is refused before any limit reads it.
    RefuseEditedRow(nRow);
    // A negative rate is held at 0.0 as one above 100.0 is at 100.0.
    const IptvFractionRow& continuity = m_Fractions.front();
    const int row = FractionRow(continuity);
    if (HcfgCellEdited(m_Grid, row)) IptvLimitFraction(m_Grid, row, continuity, 0.0, 100.0, u"%.1f %%");
    // Set for the two pages with an address row. Row 3 is a free text on the first stream page and
    // the port on the video-on-demand pages, so it must not be forced there.
    if (m_bGroupRow && nRow == kGroupRow) ForceMulticastGroup(m_Grid, kGroupRow);
    // Comes last so that the base handler works on the corrected texts.
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
}

CVodProfile4::CVodProfile4(CWnd* pParent)
    : CIptvStreamPage(pParent, kVodRows4, kVodLimits, kVodLengths4, kVodFraction, false) {}
CVodProfile5::CVodProfile5(CWnd* pParent)
    : CIptvStreamPage(pParent, kVodRows5, kVodLimits, kVodLengths5, kVodFraction, false) {}
CAdslIpTvProfile::CAdslIpTvProfile(CWnd* pParent)
    : CIptvStreamPage(pParent, kStreamRows1, kStreamLimits12, kStreamLengths1, kStreamFraction1, false) {}
CAdslIpTvProfile2::CAdslIpTvProfile2(CWnd* pParent)
    : CIptvStreamPage(pParent, kStreamRows2, kStreamLimits12, kStreamLengths23, kStreamFraction23, true) {}
CAdslIpTvProfile3::CAdslIpTvProfile3(CWnd* pParent)
    : CIptvStreamPage(pParent, kStreamRows3, kStreamLimits3, kStreamLengths23, kStreamFraction23, true) {}
