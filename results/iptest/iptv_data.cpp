/*
 * Turns the raw bytes of IPTV and video-on-demand test records into labelled texts for the result
 * grids and the CSV export. For each family a type check guards a decoder, the decoder reads fixed
 * offsets into an IpItems list, and a CSV writer runs the same decoder with IpOut::Csv and writes
 * the list under a title. Decoders add nothing for a type they do not know or a block that is too
 * short. The Swap functions convert the u16 and u32 fields of a record at the very offsets the
 * decoders read, so a change of layout has to be made in both places.
 */
#include "iptv_data.h"

#include "csvline.h"
#include "formatters.h"
#include "iptesterrortables.h"
#include "iptvnumbers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr WORD kNoContinuity = 0xFFFF;
constexpr const char16_t* kIpTvTitle = u"IPTV";
constexpr UINT kIpTvBasicTitle = 714; // "IPTV Test"

// A continuity error in tenths of a percent: "2.7" with the unit; 0xFFFF
// "---" where the layout knows no value.
void AddContinuity(IpItems& items, const char16_t* label, WORD value, bool noneAtFfff) {
    // "---" stands alone on the screen; the export keeps the unit column.
    if (noneAtFfff && value == kNoContinuity) {
        items.Add(label, u"---", items.IsGrid() ? CString() : CString(u"%"));
        return;
    }
    // 27 becomes "2.7", which the export writes with a decimal comma. Callers that pass noneAtFfff
    // as false get 0xFFFF as a number too, 6553.5.
    CString text;
    text.Format(u"%.1f", double(value) / 10.0);
    items.Add(label, items.IsGrid() ? text : IpTvWithComma(text), u"%");
}

// The code is the index into the list. AddIpTvConfig and AddResultBlock compare the same codes as
// numbers, so the order of the texts must not change.
CString IpTvProtocolText(BYTE code) {
    return IpCodeText(code, {u"UDP unicast", u"UDP multicast", u"UDP SSM", u"RTSP", u"HTTP", u"FTP", u"MMS"});
}
// Video on demand counts its protocols from RTSP: code 0 is RTSP here but UDP unicast in
// IpTvProtocolText.
CString VodProtocolText(BYTE code) {
    return IpCodeText(code, {u"RTSP", u"HTTP", u"FTP", u"MMS"});
}
CString ContainerText(BYTE code) {
    return IpCodeText(code, {u"MPEG 2 TS", u"MPEG 2 PS", u"ASF", u"Non", u"Unknown", u"AVI", u"MP4"});
}
CString RtspTypeText(BYTE code) {
    return IpCodeText(code, {u"TCP", u"UDP"});
}
CString RtspServerText(BYTE code) {
    return IpCodeText(code, {u"Standard", u"Kasenna"});
}
CString PortText(WORD port) {
    return port == 0 ? CString(u"auto") : IpTvNumber(port);
}

// ---- configuration blocks ----

struct IpTvConfigLayout {
    bool addressText; // the multicast address as text (first layout) or a u32
    // Offsets count from the start of the configuration block, not of the record;
    // TestLayout::configAt gives the place of the block.
    size_t port, file, pcr, igmp, continuity, igmpVersion, rtspType, jitterBuffer;
    // 0 can stand for none because offset 0 holds the protocol in these layouts.
    size_t rtspServer; // 0: none
    size_t size;
};
// The address at 81 takes 80 bytes as text but 4 as a u32, so each later field of the second
// layout lies 76 bytes lower: the port moves from 161 to 85, the size from 233 to 157.
constexpr IpTvConfigLayout kIpTvConfig1{true, 161, 163, 223, 225, 227, 229, 230, 231, 0, 233};
constexpr IpTvConfigLayout kIpTvConfig2{false, 85, 87, 147, 149, 151, 153, 154, 155, 0, 157};
// Same as the second layout with one more byte, the RTSP server at 157, which makes the size 158.
constexpr IpTvConfigLayout kIpTvConfig3{false, 85, 87, 147, 149, 151, 153, 154, 155, 157, 158};
constexpr size_t kVodConfigSize = 151;

void AddIpTvConfig(IpItems& items, IpBytes c, const IpTvConfigLayout& l) {
    // The size is checked once for the whole block, so the reads below need no checks of their
    // own, and a cut-off block gives no lines instead of a few.
    if (!c.Has(0, l.size)) return;
    const BYTE protocol = c.data[0];
    items.Add(u"Protocol:", IpTvProtocolText(protocol));
    if (protocol != 0) items.Add(u"Server address:", IpFixedText(c, 1, 80));
    // Only codes 1 (UDP multicast) and 2 (UDP SSM) list a group address; code 0, UDP unicast,
    // shows neither this nor a server address.
    if (protocol == 1 || protocol == 2)
        items.Add(u"Multicast address:", l.addressText ? IpFixedText(c, 81, 80) : IpDottedAddress(c, 81));
    items.Add(u"Port:", PortText(c.Word(l.port)));
    items.Add(u"Filename:", IpFixedText(c, l.file, 60));
    items.Add(u"IGMP version:", IpTvNumber(c.data[l.igmpVersion]));
    items.Add(u"PCR jitter:", IpTvNumber(c.Word(l.pcr)), u"ms");
    items.Add(u"IGMP latency:", IpTvNumber(c.Word(l.igmp)), u"ms");
    AddContinuity(items, u"Continuity error:", c.Word(l.continuity), false);
    items.Add(u"RTSP type:", RtspTypeText(c.data[l.rtspType]));
    if (l.rtspServer) items.Add(u"RTSP server:", RtspServerText(c.data[l.rtspServer]));
    items.Add(u"Jitter buffer:", IpTvNumber(c.Word(l.jitterBuffer)), u"ms");
}

void AddVodConfig(IpItems& items, IpBytes c) {
    if (!c.Has(0, kVodConfigSize)) return;
    items.Add(u"Protocol:", VodProtocolText(c.data[0]));
    items.Add(u"Server address:", IpFixedText(c, 1, 80));
    items.Add(u"Port:", PortText(c.Word(81)));
    items.Add(u"Filename:", IpFixedText(c, 83, 60));
    items.Add(u"PCR jitter:", IpTvNumber(c.Word(143)), u"ms");
    AddContinuity(items, u"Continuity error:", c.Word(145), false);
    items.Add(u"RTSP type:", RtspTypeText(c.data[147]));
    items.Add(u"Jitter buffer:", IpTvNumber(c.Word(148)), u"ms");
    items.Add(u"RTSP server:", RtspServerText(c.data[150]));
}

// ---- results ----

// The totals of a result: the grid's data row, or lines behind the result
// in CSV.
void AddTotals(IpItems& items, IpTvTotals* totals, IpBytes stats, bool extended) {
    const std::vector<CString> cells = IpTvStreamTotals(stats, extended);
    if (cells.empty()) return;
    if (totals) {
        // The row is replaced, not extended, so decoding again leaves no old cells. With its label
        // it has 6 cells, or 7 when extended, as many as the headings set for that layout.
        totals->row = {CString(u"Total:")};
        totals->row.insert(totals->row.end(), cells.begin(), cells.end());
    }
    // The screen shows the totals in their own grid only.
    if (items.IsGrid()) return;
    const char16_t* const labels[] = {u"Packets",      u"Bytes",        u"Avg. bitrate",
                                      u"Min. bitrate", u"Max. bitrate", u"Cont. Error"};
    // The loop runs over the cells, not the labels: the short totals have five cells and never
    // reach "Cont. Error".
    for (size_t i = 0; i < cells.size(); ++i)
        items.Add(labels[i], cells[i]);
}

// A UDP result; the first layout has no IGMP latency and the short totals.
void AddUdpResult(IpItems& items, IpTvTotals* totals, IpBytes r, bool first) {
    // The totals start at 21, right behind the container type at byte 20. Offsets count from
    // behind the bytes that tell the protocol or kind of the result.
    const size_t statsSize = first ? kIpTvStreamStatsSize : kIpTvStreamStatsExSize;
    if (!r.Has(0, 21 + statsSize)) return;
    items.Add(u"PCR jitter avg.:", IpTvNumber(r.Word(0)), u"ms");
    items.Add(u"PCR jitter max.:", IpTvNumber(r.Word(2)), u"ms");
    if (!first) items.Add(u"IGMP latency:", IpTvNumber(r.Word(6)), u"ms");
    AddContinuity(items, u"Continuity error avg.:", r.Word(8), true);
    AddContinuity(items, u"Continuity error max.:", r.Word(10), true);
    items.Add(u"Seconds ok:", IpTvNumber(r.Dword(12)), u"Sec");
    items.Add(u"Seconds fail:", IpTvNumber(r.Dword(16)), u"Sec");
    items.Add(u"Container type:", ContainerText(r.data[20]));
    AddTotals(items, totals, r.Sub(21, statsSize), !first);
}

// An RTSP result. The first layout and the export list it in the same
// order; the newer layouts' screen starts with the seconds and formats the
// continuity errors with the scaled formatter.
void AddRtspResult(IpItems& items, IpTvTotals* totals, IpBytes r, bool first) {
    // Four u16 (0 to 7), two u32 (8 to 15), a 20-byte error text (16 to 35) and the container type
    // at 36 put the totals at 37.
    const size_t statsSize = first ? kIpTvStreamStatsSize : kIpTvStreamStatsExSize;
    if (!r.Has(0, 37 + statsSize)) return;
    const bool screenOrder = items.IsGrid() && !first;
    // The two lambdas let the same lines be added either before or after the jitter and continuity
    // values; screenOrder picks exactly one of the two places.
    auto seconds = [&] {
        items.Add(u"Seconds ok:", IpTvNumber(r.Dword(8)), u"Sec");
        items.Add(u"Seconds fail:", IpTvNumber(r.Dword(12)), u"Sec");
    };
    auto error = [&] { items.Add(u"Error:", IpFixedText(r, 16, 20)); };
    if (screenOrder) {
        seconds();
        error();
    }
    items.Add(u"PCR jitter avg.:", IpTvNumber(r.Word(0)), u"ms");
    items.Add(u"PCR jitter max.:", IpTvNumber(r.Word(2)), u"ms");
    for (size_t at : {4, 6}) {
        const char16_t* label = at == 4 ? u"Continuity error avg.:" : u"Continuity error max.:";
        if (first) {
            AddContinuity(items, label, r.Word(at), true);
        } else {
            // The formatter's text keeps its "%"; the export adds its unit column all the same.
            const CString text = FormatScaledU16(r.Word(at), u"%", 1);
            if (items.IsGrid())
                items.Add(label, text);
            else
                items.Add(label, IpTvWithComma(text), u"%");
        }
    }
    if (!screenOrder) {
        seconds();
        error();
    }
    items.Add(u"Container type:", ContainerText(r.data[36]));
    AddTotals(items, totals, r.Sub(37, statsSize), !first);
}

// The result block of 68, 82, 116 and 152: the exit block when the result
// is not valid; else the totals grid set up again and the result of the
// protocol.
void AddResultBlock(IpItems& items, IpTvTotals* totals, IpBytes b, bool first) {
    // Byte 0 is the protocol and byte 1 tells whether the result is valid. What starts at byte 2
    // is a result or an exit block, depending on byte 1.
    if (!b.Has(0, 2)) return;
    if (b.data[1] == 0) {
        AddExitStatusItems(items, b, 2);
        return;
    }
    if (totals) {
        totals->headings = {CString(),       u"Packets",      u"Bytes",
                            u"Avg. bitrate", u"Min. bitrate", u"Max. bitrate"};
        if (!first) totals->headings.push_back(u"Cont. Error");
    }
    const BYTE protocol = b.data[0];
    // Codes 0 to 2 are the UDP protocols and 3 to 6 the others, which share the RTSP layout. A
    // code above 6 adds no lines, though the headings are already set by then.
    if (protocol <= 2)
        AddUdpResult(items, totals, b.Sub(2), first);
    else if (protocol <= 6)
        AddRtspResult(items, totals, b.Sub(2), first);
}

struct TestLayout {
    WORD type;
    bool fromByte4, exported;
    const IpTvConfigLayout* config; // null: the VoD configuration
    // In each entry of the table below resultAt is configAt plus the size of the configuration: 1
    // + 233 = 234, 1 + 157 = 158, 1 + 158 = 159, 8 + 158 = 166 and, for video on demand, 8 + 151 =
    // 159.
    size_t configAt, resultAt;
};
const TestLayout kTestLayouts[] = {
    {68, true, false, &kIpTvConfig1, 1, 234},  {82, true, false, &kIpTvConfig1, 1, 234},
    {116, true, false, &kIpTvConfig2, 1, 158}, {152, false, true, &kIpTvConfig3, 1, 159},
    {260, false, true, &kIpTvConfig3, 8, 166}, {304, false, true, nullptr, 8, 159},
};
// Compares the word as given: a type with further bits set finds no layout unless the caller masks
// it with MP_TYPE_MASK first.
const TestLayout* TestLayoutOf(WORD type) {
    for (const TestLayout& l : kTestLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

// ---- basic IPTV test ----

constexpr size_t kBasicSize = 71;

void AddBasicResult(IpItems& items, IpBytes r) {
    // 71 bytes end with the channel name, 20 bytes from offset 51.
    if (!r.Has(0, kBasicSize)) return;
    items.Add(u"Multicast address:", IpDottedAddress(r, 0));
    items.Add(u"Port:", IpTvNumber(r.Word(4)));
    if (r.data[50] != 0) items.Add(u"Channel name:", IpFixedText(r, 51, 20));
    const DWORD seconds = r.Dword(6);
    items.Add(u"Seconds:", IpTvNumber(seconds));
    CString time;
    // The u16 at 32 comes first, then bytes 31 and 30, each padded to two digits: 1, 5 and 9 give
    // "01:05:09".
    time.Format(u"%.2d:%.2d:%.2d", int(r.Word(32)), int(r.data[31]), int(r.data[30]));
    items.Add(u"Test time:", time);
    items.Add(u"Packet count:", IpTvNumber(r.Dword(10)));
    items.Add(u"Packet loss:", IpTvNumber(r.Dword(14)));
    const DWORD events = r.Dword(18), minimum = r.Dword(22);
    auto count = [](DWORD v) { return FormatScaledU32(v, u"", 0, TRUE); };
    if (events != kIpTvNotGiven) items.Add(u"Continuity counter error events:", count(events));
    // The minimum decides for all three CC lines: if it is not given, the rate and the maximum are
    // left out as well.
    if (minimum != kIpTvNotGiven) {
        items.Add(u"CC error min:", count(minimum));
        // No rate without events, and none for a measurement of 0 seconds.
        const bool rate = events < kIpTvNotGiven && seconds != 0;
        // 30 events in 60 seconds hand 0.5 to FormatEngineering. The test of seconds keeps the
        // division from running with 0.
        items.Add(u"CC error rate:",
                  rate ? FormatEngineering(float(events) / float(seconds), u"/s", 0) : CString(u"---"));
        items.Add(u"CC error max:", count(r.Dword(26)));
    }
    items.Add(u"Gross bitrate min:", FormatBitRate(r.Dword(34)));
    // The average is stored behind the maximum, so the offsets run 34, 42, 38 for lines in the
    // order min, avg, max.
    items.Add(u"Gross bitrate avg:", FormatBitRate(r.Dword(42)));
    items.Add(u"Gross bitrate max:", FormatBitRate(r.Dword(38)));
    CString ratio;
    // The ratio is in hundredths of a percent: 125 becomes "1.25".
    ratio.Format(u"%.2f", double(r.Word(46)) / 100.0);
    items.Add(u"Packet loss ratio:", items.IsGrid() ? ratio : IpTvWithComma(ratio), u"%");
    items.Add(u"Packet jitter max:", IpTvNumber(r.Word(48)), u"ms");
}

} // namespace

std::vector<CString> IpTvStreamTotals(IpBytes s, bool extended) {
    // An empty vector means the block is too short; AddTotals then leaves out both the row and the
    // lines.
    if (!s.Has(0, extended ? kIpTvStreamStatsExSize : kIpTvStreamStatsSize)) return {};
    // Five u32 in a row: packets, bytes, then average, minimum and maximum bit rate. The extended
    // layout adds a sixth, the continuity errors; SwapIpTvStreamStats and SwapIpTvStreamStatsEx
    // convert 5 and 6 to match.
    std::vector<CString> cells{IpTvNumber(s.Dword(0)), FormatByteSize(s.Dword(4)), FormatBitRate(s.Dword(8)),
                               FormatBitRate(s.Dword(12)), FormatBitRate(s.Dword(16))};
    if (extended) cells.push_back(IpTvNumber(s.Dword(20)));
    return cells;
}

void SwapIpTvStreamStats(CMpByteSwapper& body, size_t at) {
    body.Dwords(at, 5);
}

void SwapIpTvStreamStatsEx(CMpByteSwapper& body, size_t at) {
    body.Dwords(at, 6);
}

IpBytes IpTvRecordData(const void* record, BYTE version) {
    // The type is masked here, so a record with further bits in its type word is still read from
    // the right place. Types outside the table are read as a plain record body.
    const TestLayout* l = TestLayoutOf(WORD(IpWholeType(record) & MP_TYPE_MASK));
    return l && l->fromByte4 ? IpRecordData4(record) : IpRecordBody(record, version);
}

bool IsIpTvTestType(WORD wholeType) {
    return TestLayoutOf(wholeType) != nullptr;
}

// totals may be null, as in the CSV export; headings and row are then skipped, and the items are
// filled as usual.
void DecodeIpTvTest(IpBytes b, WORD wholeType, IpItems& config, IpItems& result, IpTvTotals* totals) {
    const TestLayout* l = TestLayoutOf(wholeType);
    if (!l) return;
    if (l->config)
        AddIpTvConfig(config, b.Sub(l->configAt), *l->config);
    else
        AddVodConfig(config, b.Sub(l->configAt));
    // Only this type has the short totals without continuity errors; it also lists no IGMP
    // latency.
    const bool first = wholeType == MP_IPTV_TEST_TYPE;
    if (wholeType == 260 || wholeType == 304) {
        // In types 260 and 304 byte 0 tells whether there are results; missing data counts as
        // none.
        const bool results = b.ByteOr(0, 0) != 0;
        if (results && wholeType == 260 && b.Has(l->resultAt)) {
            if (totals)
                totals->headings = {CString(),       u"Packets",      u"Bytes",      u"Avg. bitrate",
                                    u"Min. bitrate", u"Max. bitrate", u"Cont. Error"};
            // For 260 the byte at 166 is a kind, not a protocol code: 0 means UDP, anything else
            // RTSP, and the result follows at 167. Type 304 has no such byte, so its RTSP result
            // starts right at 159.
            if (b.data[l->resultAt] == 0)
                AddUdpResult(result, totals, b.Sub(l->resultAt + 1), false);
            else
                AddRtspResult(result, totals, b.Sub(l->resultAt + 1), false);
        }
        // The VoD test keeps the set-up headings over its totals.
        if (results && wholeType == 304) AddRtspResult(result, totals, b.Sub(l->resultAt), false);
        // 260 tells its test error only without results; 304 always, after them.
        if (wholeType == 304 || !results) result.AddTestError(b, 0, kIpPppExitTable);
        return;
    }
    AddResultBlock(result, totals, b.Sub(l->resultAt), first);
}

BOOL WriteIpTvTestCsv(HANDLE file, IpBytes data, WORD wholeType) {
    const TestLayout* l = TestLayoutOf(WORD(wholeType & MP_TYPE_MASK));
    // A type that is unknown or not exported returns TRUE without writing, so that the caller does
    // not take it for a failed write.
    if (!l || !l->exported) return TRUE;
    BOOL ok = WriteIpCsvTitle(file, kIpTvTitle);
    // The check above used the masked type, this one uses the whole word: with further bits set,
    // the title is written and nothing else.
    if (!IsIpTvTestType(wholeType)) return ok;
    IpItems config(IpOut::Csv), result(IpOut::Csv);
    DecodeIpTvTest(data, wholeType, config, result, nullptr);
    // ok stands last so that the rows are still written after a failed title, while the failure is
    // still returned.
    return WriteIpCsv(file, config) && WriteIpCsv(file, result) && ok;
}

namespace {

// The converters of 68 and 82: the configuration's u16, then the result by
// its protocol (nothing more without a valid result).
void SwapIpTvRecord(CMpByteSwapper& data, bool extended) {
    // These are the u16 offsets of kIpTvConfig1 (port, PCR jitter, IGMP latency, continuity error,
    // jitter buffer), moved by 1 as configAt says.
    for (size_t at : {227, 225, 223, 161, 231})
        data.Word(1 + at);
    constexpr size_t kBlock = 234;
    // Both header bytes must be present before they are read. They are single bytes, so they can
    // be tested before anything in the block is converted.
    if (data.GetSize() < kBlock + 2) return;
    const BYTE* bytes = data.GetBody();
    if (bytes[kBlock + 1] == 0) return;
    const BYTE protocol = bytes[kBlock];
    const size_t r = kBlock + 2;
    auto stats = [&](size_t at) {
        if (extended)
            SwapIpTvStreamStatsEx(data, at);
        else
            SwapIpTvStreamStats(data, at);
    };
    // The same split by protocol as in AddResultBlock, and the same places for the totals, 21 and
    // 37. If they differed, the decoder would read unconverted numbers.
    if (protocol <= 2) {
        for (size_t at : {16, 12})
            data.Dword(r + at);
        for (size_t at : {8, 10, 4, 6, 0, 2})
            data.Word(r + at);
        stats(r + 21);
    } else if (protocol <= 6) {
        for (size_t at : {12, 8})
            data.Dword(r + at);
        for (size_t at : {4, 6, 0, 2})
            data.Word(r + at);
        stats(r + 37);
    }
}

} // namespace

void SwapIpTvRecord68(CMpByteSwapper& data) {
    SwapIpTvRecord(data, false);
}

void SwapIpTvRecord82(CMpByteSwapper& data) {
    SwapIpTvRecord(data, true);
}

bool IsIpTvBasicType(WORD wholeType) {
    return wholeType == 172 || wholeType == 262;
}

void DecodeIpTvBasic(IpBytes b, WORD wholeType, IpItems& items) {
    if (!IsIpTvBasicType(wholeType) || !b.Has(0)) return;
    // Byte 0 chooses between results and an error. In type 172 either one starts at byte 1; in 262
    // the results start at byte 8 and the test error is read from offset 0.
    const bool results = b.data[0] != 0;
    if (wholeType == 172) {
        if (results)
            AddBasicResult(items, b.Sub(1));
        else
            AddExitStatusItems(items, b, 1);
        return;
    }
    if (results)
        AddBasicResult(items, b.Sub(8));
    else
        items.AddTestError(b, 0, kIpPppExitTable);
}

BOOL WriteIpTvBasicCsv(HANDLE file, IpBytes body, WORD wholeType) {
    // The mask only decides whether a title is due. The decoder gets the whole word, so a type
    // with further bits gives the title over an empty list.
    if (!IsIpTvBasicType(WORD(wholeType & MP_TYPE_MASK))) return TRUE;
    IpItems items(IpOut::Csv);
    DecodeIpTvBasic(body, wholeType, items);
    return WriteIpCsvTitle(file, kIpTvBasicTitle) && WriteIpCsv(file, items);
}

namespace {

// Four entries of 32 bytes from offset 1 end at 129, where the statistics begin. An entry is 30
// bytes of codec text and a u16 PID: the third starts at 65 and has its PID at 95.
constexpr size_t kStreamEntries = 1, kStreamEntrySize = 32, kStreamStats = 129;
const char16_t* const kStreamLabels[] = {u"Audio:", u"Video:", u"Data:", u"Unknown:"};

bool IsStreamEx(WORD type) {
    return type == 81 || type == 310;
}

} // namespace

bool IsIpTvStreamType(WORD wholeType) {
    return wholeType == 69 || IsStreamEx(wholeType);
}

IpTvStreams DecodeIpTvStreams(IpBytes b, WORD wholeType) {
    IpTvStreams streams;
    if (!IsIpTvStreamType(wholeType)) return streams;
    const bool ex = IsStreamEx(wholeType);
    const size_t statsSize = ex ? kIpTvStreamStatsExSize : kIpTvStreamStatsSize;
    // The statistics lie behind the entries, so a body that holds all four blocks of them holds
    // the entries as well.
    if (!b.Has(kStreamStats, 4 * statsSize)) return streams;
    streams.continuityColumn = ex;
    for (size_t i = 0; i < 4; ++i) {
        const IpBytes entry = b.Sub(kStreamEntries + kStreamEntrySize * i, kStreamEntrySize);
        // The PID comes before the codec in the row, the other way round than in the record.
        std::vector<CString> row{kStreamLabels[i], IpTvNumber(entry.Word(30)), IpFixedText(entry, 0, 30)};
        const std::vector<CString> totals =
            IpTvStreamTotals(b.Sub(kStreamStats + statsSize * i, statsSize), ex);
        row.insert(row.end(), totals.begin(), totals.end());
        streams.rows.push_back(row);
    }
    return streams;
}

void DecodeIpTvStreamErrors(IpBytes b, WORD wholeType, IpItems& items) {
    if (!IsIpTvStreamType(wholeType)) return;
    const bool ex = IsStreamEx(wholeType);
    // The counters follow the four statistics blocks: 129 + 4 * 24 = 225 with six u32 each, 129 +
    // 4 * 20 = 209 with five. SwapStreamRecord uses the same two numbers.
    const size_t at = ex ? 225 : 209;
    // Nine bytes: a u32, a flag byte and another u32 at + 5.
    if (!b.Has(at, 9)) return;
    items.Add(u"Synchronous error:", IpTvNumber(b.Dword(at)));
    items.Add(u"Error indication:", b.data[at + 4] ? u"Yes" : u"None");
    // The older layout's label is kept as the tester writes it.
    items.Add(ex ? u"PSI continuity error:" : u"Continuity rrror:", IpTvNumber(b.Dword(at + 5)));
}

BOOL WriteIpTvStreamCsv(HANDLE file, IpBytes b, WORD wholeType) {
    BOOL ok = WriteIpCsvTitle(file, u"Stream");
    // Type 69 gets the title alone; the rows and the error lines are written for 81 and 310 only.
    if (!IsStreamEx(wholeType)) return ok;
    const IpTvStreams streams = DecodeIpTvStreams(b, wholeType);
    if (streams.rows.empty()) return ok;
    // The heading line leaves the label's column empty.
    const CString heading =
        u";;PID;Codec;Packets;Bytes;Avg. bitrate;Min. bitrate;Max. bitrate;Cont. Error;\n";
    ok = WriteUtf16Le(file, heading.GetString(), size_t(heading.GetLength())) && ok;
    // Each row is copied because its cells are changed below. Columns 0 to 3 are label, PID, codec
    // and packets, 4 to 7 the byte count and the three bit rates; column 8, the error count, is a
    // whole number and needs no comma.
    for (std::vector<CString> row : streams.rows) {
        // Byte and bit-rate texts get decimal commas.
        for (size_t c = 4; c <= 7 && c < row.size(); ++c)
            row[c] = IpTvWithComma(row[c]);
        ok = WriteIpCsvColumns(file, row) && ok;
    }
    IpItems errors(IpOut::Csv);
    DecodeIpTvStreamErrors(b, wholeType, errors);
    return WriteIpCsv(file, errors) && ok;
}

namespace {

void SwapStreamRecord(CMpByteSwapper& body, bool ex) {
    // The PIDs of the four entries: 1 + 30 = 31, then one every 32 bytes.
    for (size_t at : {31, 63, 95, 127})
        body.Word(at);
    const size_t counters = ex ? 225 : 209;
    body.Dword(counters + 5);
    body.Dword(counters);
    // Two u16 behind the nine bytes that DecodeIpTvStreamErrors reads; they are converted although
    // it does not list them.
    body.Word(counters + 11);
    body.Word(counters + 9);
    const size_t size = ex ? kIpTvStreamStatsExSize : kIpTvStreamStatsSize;
    for (size_t i = 0; i < 4; ++i) {
        if (ex)
            SwapIpTvStreamStatsEx(body, kStreamStats + size * i);
        else
            SwapIpTvStreamStats(body, kStreamStats + size * i);
    }
}

} // namespace

void SwapIpTvStreamRecord69(CMpByteSwapper& body) {
    SwapStreamRecord(body, false);
}

void SwapIpTvStreamRecord81(CMpByteSwapper& body) {
    SwapStreamRecord(body, true);
}

bool IsIpTvInfoType(WORD wholeType) {
    return wholeType == 70 || wholeType == 308;
}

bool IsIpTvPacketsType(WORD wholeType) {
    return wholeType == 71 || wholeType == 309;
}

void DecodeIpTvInfo(IpBytes b, WORD wholeType, IpItems& items) {
    // 199 is the end of the last text, 20 bytes from offset 179.
    if (!IsIpTvInfoType(wholeType) || !b.Has(0, 199)) return;
    items.Add(u"Audio codec:", IpFixedText(b, 11, 20));
    items.Add(u"Audio codec description:", IpFixedText(b, 31, 20));
    items.Add(u"Audio channels:", IpTvNumber(b.data[51]));
    // The sample rate in powers of two, in single precision.
    const DWORD rate = b.Dword(52);
    CString value, unit;
    if (rate <= 5120) {
        value = IpTvNumber(rate);
        unit = u"Hz";
    } else {
        // Rates above 5120 are divided by 1024, 1024² or 1024³: 44100 gives "43.07" kHz, and
        // exactly 1048576 gives "1.00" MHz. The unit below repeats the same limits, so change both
        // together.
        const float divisor = rate > 1073741823u ? 1073741824.0f : rate > 1048575u ? 1048576.0f : 1024.0f;
        value.Format(u"%.2f", double(float(rate) / divisor));
        unit = rate > 1073741823u ? u"GHz" : rate > 1048575u ? u"MHz" : u"kHz";
        if (!items.IsGrid()) value = IpTvWithComma(value);
    }
    items.Add(u"Audio sample rate:", value, unit);
    items.Add(u"Audio bits per sample:", IpTvNumber(b.data[56]));
    items.Add(u"Audio bitrate:", IpFixedText(b, 57, 20));
    items.Add(u"Video codec:", IpFixedText(b, 77, 20));
    items.Add(u"Video resolution:", IpFixedText(b, 97, 12));
    items.Add(u"General duration:", IpFixedText(b, 109, 10));
    items.Add(u"General author:", IpFixedText(b, 119, 20));
    items.Add(u"Meta title:", IpFixedText(b, 139, 20));
    items.Add(u"Meta author:", IpFixedText(b, 159, 20));
    items.Add(u"Meta copyright:", IpFixedText(b, 179, 20));
}

void DecodeIpTvPackets(IpBytes b, WORD wholeType, IpItems& items) {
    // 19 bytes end with the last of the three RTP counters, 7 + 3 * 4.
    if (!IsIpTvPacketsType(wholeType) || !b.Has(0, 19)) return;
    items.Add(u"Packets Rx:", IpTvNumber(b.Dword(1)));
    items.Add(u"Packet jitter max.:", IpTvNumber(b.Word(5)), u"ms");
    const char16_t* const labels[] = {u"RTP lost:", u"RTP drop:", u"RTP error:"};
    for (size_t i = 0; i < 3; ++i) {
        const DWORD v = b.Dword(7 + 4 * i);
        // 0xFFFFFFFF stands for no value here; 0 is a real count and is shown.
        items.Add(labels[i], v == 0xFFFFFFFFu ? CString(u"---") : IpTvNumber(v));
    }
}

BOOL WriteIpTvInfoCsv(HANDLE file, IpBytes b, WORD wholeType) {
    IpItems items(IpOut::Csv);
    // A wrong type or a short body leaves the list empty, and the title is written all the same.
    DecodeIpTvInfo(b, wholeType, items);
    return WriteIpCsvTitle(file, u"Info") && WriteIpCsv(file, items);
}

BOOL WriteIpTvPacketsCsv(HANDLE file, IpBytes b, WORD wholeType) {
    IpItems items(IpOut::Csv);
    DecodeIpTvPackets(b, wholeType, items);
    return WriteIpCsvTitle(file, u"Packets") && WriteIpCsv(file, items);
}

void SwapIpTvInfoRecord70(CMpByteSwapper& body) {
    // The sample rate is the only number in DecodeIpTvInfo wider than a byte; the rest are texts
    // and single bytes.
    body.Dword(52);
}

void SwapIpTvPacketsRecord71(CMpByteSwapper& body) {
    // The packet count at 1 and the RTP counters at 7, 11 and 15; the jitter between them at 5 is
    // a u16 and is converted separately.
    for (size_t at : {1, 15, 7, 11})
        body.Dword(at);
    body.Word(5);
}
