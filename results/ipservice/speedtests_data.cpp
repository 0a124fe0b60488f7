/*
 * Decodes the speed test records and writes them as CSV. The iPerf, Truepace Formal and Truepace
 * Direct records exist in several layouts, so a table maps the whole type word to byte offsets and
 * an unknown type finds no row; Ookla uses fixed offsets for both its types. The pages and the CSV
 * writers share the decoders, with IpOut or IpItems::IsGrid choosing between screen and export
 * where order or content differ. Values per direction travel as a DirectionTable, apart from the
 * label and value lists. Lengths are tested before reading, so a short record loses rows.
 */
#include "speedtests_data.h"

#include "ipservicecommon.h"
#include "csvline.h"
#include "formatters.h"

#include <algorithm>

namespace {

// Found in the first byte of an authentication block, it means that the block is to be left out.
constexpr BYTE kAbsentBlock = 251;
constexpr BYTE kServerStatusErrors = 6;
constexpr UINT kIperfTitle = 7675, kTruepaceFormalTitle = 7726, kTruepaceDirectTitle = 7857,
               kOoklaTitle = 7625;

const char16_t* SpeedYesNo(bool yes) {
    return yes ? u"Yes" : u"No";
}

CString SpeedFormat(const char16_t* format, DWORD value) {
    CString text;
    // The cast makes the argument fit %lu whatever type DWORD is on the platform; a variadic call
    // would not convert it.
    text.Format(format, static_cast<unsigned long>(value));
    return text;
}

// The test error block: on the screen with the server status texts, in the
// export with the PPP exit texts.
void AddTestError(IpItems& items, IpBytes b, size_t at) {
    items.AddTestError(b, at, items.IsGrid() ? kServerStatusErrors : kIpsPppExitErrors);
}

// ---- iPerf ----

struct IperfLayout {
    // The whole type word, compared exactly. The other fields are offsets into the record body, in
    // the order the table rows below fill them.
    WORD type;
    size_t streams; // 0: none
    // The first of each pair is a byte that says whether or how the 16-bit value behind it
    // applies.
    size_t limitOn, limit, windowType, window;
    size_t auth; // 0: none
    // The results block is 88 bytes long and ends at ipVersion in each layout: 94 + 88 = 182 for
    // type 555.
    size_t results, ipVersion, dnsPresent;
    size_t serverVersion; // 0: none
    // testError doubles as the result flag, see IperfResultFlag. It follows the lookup block, 105
    // bytes after dns in each layout.
    size_t dns, testError;
};
// Types 597 and 611 share one layout. Their stream count at 88 moves each later offset up by one
// against type 577, for example results from 196 to 197.
const IperfLayout kIperfLayouts[] = {
    {555, 0, 88, 89, 91, 92, 0, 94, 182, 183, 0, 184, 289},
    {577, 0, 88, 89, 91, 92, 94, 196, 284, 285, 286, 291, 396},
    {597, 88, 89, 90, 92, 93, 95, 197, 285, 286, 287, 292, 397},
    {611, 88, 89, 90, 92, 93, 95, 197, 285, 286, 287, 292, 397},
};
// The returned pointer leads into the static table and stays valid; null means that the type is
// not an iPerf record.
const IperfLayout* IperfLayoutOf(WORD type) {
    for (const IperfLayout& l : kIperfLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

// Two directions of 43 bytes fill 0 to 85 of the results block, and bytes 86 and 87 tell which of
// them are present: 2 * 43 + 2 = 88.
constexpr size_t kDirectionSize = 43, kResultsSize = 88;

// One direction's values, in the table's row order for the protocol.
std::vector<CString> IperfDirectionValues(IpBytes d, BYTE protocol) {
    // The caller must pass a full 43-byte block, as nothing is checked here. Bandwidth and amount
    // each have a prefix byte directly before their 32-bit number: 20 before 21, and 15 before 16.
    std::vector<CString> values{FormatPrefixedValue(d.data[20], d.Dword(21), 1000, FALSE),
                                FormatPrefixedValue(d.data[15], d.Dword(16), 1000, TRUE),
                                FormatScaledU32(d.Dword(6), u"s", 3, TRUE)};
    // TCP gives five values, UDP four, another protocol three. DecodeIperfResults builds its
    // labels by the same cases and indexes this list with them, so both must change together.
    if (protocol == 0) {
        values.push_back(FormatScaledU32(d.Dword(27), u"", 0, TRUE));
        values.push_back(FormatScaledU32(d.Dword(38), u"ms", 3, TRUE));
    } else if (protocol == 1) {
        CString loss;
        // The loss is stored in hundredths of a percent: 125 becomes "1.25 %".
        loss.Format(u"%.2f %%", double(d.Word(36)) / 100.0);
        values.push_back(loss);
    }
    return values;
}

bool IperfResultFlag(IpBytes b, const IperfLayout& l) {
    return b.ByteOr(l.testError, 0) != 0;
}

// ---- Truepace Formal ----

struct FormalLayout {
    WORD type;
    size_t auth; // 0: none
    size_t result;
    // Form 1 stores the throughput number before its prefix byte, forms 2 and 3 after it. Form 3
    // also widens the buffer delay to 32 bits, which lengthens the result block.
    int form; // 1, 2, 3: direction and duration layouts
    size_t ipVersion, dnsPresent, dns;
    size_t serverVersion; // 0: none
    size_t testError;
};
// The blocks follow each other without gaps. For type 578: authentication 88 + 102 = 190, result
// 190 + 48 = 238; for type 629 the longer result ends at 190 + 52 = 242.
const FormalLayout kFormalLayouts[] = {
    {565, 0, 88, 1, 136, 137, 138, 0, 243},
    {578, 88, 190, 1, 238, 239, 240, 345, 350},
    {612, 88, 190, 2, 238, 239, 240, 345, 350},
    {629, 88, 190, 3, 242, 243, 244, 349, 354},
};
const FormalLayout* FormalLayoutOf(WORD type) {
    for (const FormalLayout& l : kFormalLayouts)
        if (l.type == type) return &l;
    return nullptr;
}
size_t FormalResultSize(int form) {
    // Six bytes for path MTU and round trip time, two directions, four bytes for the duration: 6 +
    // 2 * 19 + 4 = 48, or 6 + 2 * 21 + 4 = 52 for form 3.
    return form == 3 ? 52 : 48;
}

std::vector<CString> FormalDirectionValues(IpBytes d, int form) {
    const bool first = form == 1;
    // Form 1 has the number at 0 to 3 and the prefix at 4; the others have the prefix at 0 and the
    // number at 1 to 4. Both take five bytes, so the fields from 5 on agree. The order must match
    // the labels in DecodeTruepaceFormalDirections.
    return {FormatPrefixedValue(d.data[first ? 4 : 0], d.Dword(first ? 0 : 1), 1000, FALSE),
            FormatScaledU32(d.Dword(5), u"", 0, TRUE),
            FormatScaledU32(d.Dword(9), u"ms", 3, TRUE),
            FormatScaledU16(d.Word(13), u"", 2),
            FormatScaledU16(d.Word(15), u"%", 2),
            form == 3 ? FormatScaledU32(d.Dword(17), u"%", 2, TRUE) : FormatScaledU16(d.Word(17), u"%", 2)};
}

void AddFormalAddressAndAuth(IpItems& items, IpBytes b, const FormalLayout& l, bool grid) {
    // The 88 bytes reach to the end of the duration word at 86, the last fixed setting.
    if (!b.Has(0, 88)) return;
    items.AddIpAddress(b, 0);
    const CString version = IpCodeText(b.data[85], {u"2", u"3"});
    // The version stands before the ports on the screen and after them in the export, hence the
    // two opposite tests.
    if (grid) items.Add(u"Version:", version);
    items.Add(u"Port version 2:", SpeedFormat(u"%lu", b.Word(81)));
    items.Add(u"Port version 3:", SpeedFormat(u"%lu", b.Word(83)));
    if (!grid) items.Add(u"Version:", version);
    items.Add(grid ? u"Test duration:" : u"Duration:", SpeedFormat(u"%lu s", b.Word(86)));
    // Offset 0 means that the layout has no such block. A block that is cut off or marked absent
    // adds no rows, while the settings above remain.
    if (l.auth && b.Has(l.auth, 102) && b.data[l.auth] != kAbsentBlock)
        AddIperfAuthentication(items, b.Sub(l.auth, 102));
}

// The result's three rows: measured duration, round trip time, path MTU.
void AddFormalResultRows(IpItems& items, IpBytes r, int form) {
    // The duration takes the last four bytes of the block, behind both directions. It is stored
    // with the last printed part first: bytes 5, 2, 1, 0 give "01:02:05".
    const size_t duration = form == 3 ? 48 : 44;
    CString text;
    text.Format(u"%.2d:%.02d:%.02d", int(r.Word(duration + 2)), int(r.data[duration + 1]),
                int(r.data[duration]));
    items.Add(u"Duration:", text);
    items.Add(u"Round trip time:", FormatScaledU32(r.Dword(2), u"ms", 3, TRUE));
    items.Add(u"Path MTU:", SpeedFormat(u"%lu Byte", r.Word(0)));
}

// ---- Truepace Direct ----

struct DirectLayout {
    WORD type;
    // rateSize is the step from the download block to the upload block; the others are offsets
    // inside such a block. The loss fills its last four bytes: 21 + 4 = 25 and 23 + 4 = 27.
    size_t rateSize, value, prefix, loss;
};
// Type 604 has the prefix byte behind the number, at 6 after 2 to 5; the later rows have it in
// front, at 2 before 3 to 6. Type 630 is two bytes longer before the loss.
const DirectLayout kDirectLayouts[] = {
    {604, 25, 2, 6, 21},
    {613, 25, 3, 2, 21},
    {630, 27, 3, 2, 23},
};
const DirectLayout* DirectLayoutOf(WORD type) {
    for (const DirectLayout& l : kDirectLayouts)
        if (l.type == type) return &l;
    return nullptr;
}
// The settings block takes 223 bytes, so the result starts at 8 + 223 = 231.
constexpr size_t kDirectSettings = 8, kDirectResult = 231;

void AddLatency(IpItems& items, const char16_t* label, IpBytes b, size_t at) {
    // A value that is cut off and one marked as not given are treated alike: the row is left out.
    if (b.Has(at, 4) && b.Dword(at) != kIpsNotGiven)
        items.Add(label, FormatScaledU32(b.Dword(at), u"ms", 3, TRUE));
}

// ---- Ookla ----

constexpr size_t kOoklaConfig = 8, kOoklaResults = 100, kOoklaServer = 138, kOoklaResultId = 262;

// A 32-bit result, left out at 0xFFFFFFFB.
template <typename Format>
void AddOoklaResult(IpItems& items, const char16_t* label, IpBytes b, size_t at, Format format) {
    // The formatter runs only for a value that is there, so it need not know the marker.
    if (b.Has(at, 4) && b.Dword(at) != kIpsNotGiven) items.Add(label, format(b.Dword(at)));
}

void AddOoklaTransfer(IpItems& items, IpBytes b, size_t at, bool download) {
    // A transfer block is 13 bytes: bandwidth at 0, prefix at 4, size at 5, elapsed time at 9. The
    // download at 108 therefore ends where the upload starts, 121, and that ends at the packet
    // loss, 134.
    AddOoklaResult(items, download ? u"Download Bandwidth:" : u"Upload Bandwidth:", b, at, FormatBitRate);
    if (b.Has(at + 4, 5) && b.Dword(at + 5) != kIpsNotGiven)
        items.Add(download ? u"Download Size:" : u"Upload Size:",
                  FormatPrefixedValue(b.data[at + 4], b.Dword(at + 5), 1000, TRUE));
    AddOoklaResult(items, download ? u"Download Elapsed time:" : u"Upload Elapsed time:", b, at + 9,
                   [](DWORD v) { return FormatScaledU32(v, u"ms", 0, TRUE); });
}

} // namespace

BOOL WriteDirectionTableCsv(HANDLE file, const DirectionTable& table) {
    // The headings stand over the value columns: indent 2 skips the label's.
    std::vector<CString> heading(table.headings);
    // Fills up with empty cells because the line below reads exactly five; without it a table with
    // two headings would be read past its end.
    heading.resize(5);
    BOOL ok = WriteCsvLine(2, heading[0], heading[1], heading[2], heading[3], heading[4], file, TRUE);
    for (const std::vector<CString>& row : table.rows)
        ok = WriteIpCsvColumns(file, row) && ok;
    return ok;
}

void AddIperfAuthentication(IpItems& items, IpBytes block) {
    // The user name ends the block, 52 + 50 = 102. iPerf and Truepace Formal records share this
    // block, and too short a one adds nothing.
    if (!block.Has(0, 102)) return;
    items.Add(u"Use authentication:", SpeedYesNo(block.data[0] != 0));
    items.Add(u"User Name:", IpFixedText(block, 52, 50));
    items.Add(u"Password:", CString(kIpPasswordMask));
}

// Needs the five bytes that AddIperfServerVersion has checked. Bytes 1 to 3 are the number and
// byte 4 the kind: 3, 9, 1 and kind 3 give "3.9.1 Release". With 251 in byte 2 or 3 only the first
// number is shown.
CString IperfServerVersionText(IpBytes v) {
    CString text;
    if (v.data[2] == 251 || v.data[3] == 251)
        text.Format(u"%d", int(v.data[1]));
    else
        text.Format(u"%d.%d.%d", int(v.data[1]), int(v.data[2]), int(v.data[3]));
    // No kind (4) adds nothing; a kind past the table leaves the blank alone.
    static const char16_t* const kKinds[] = {u"Alpha", u"Beta", u"Release candidate", u"Release"};
    const BYTE kind = v.data[4];
    if (kind < std::size(kKinds)) text += CString(u" ") + kKinds[kind];
    if (kind > 4) text += u" ";
    return text;
}

void AddIperfServerVersion(IpItems& items, IpBytes block) {
    // Callers pass their block without testing it, so this check is what turns a cut-off record
    // into missing rows.
    if (!block.Has(0, 5)) return;
    items.Add(u"iPerf server version:", IperfServerVersionText(block));
    items.Add(u"Zodov\u00ae Truepace server:", SpeedYesNo(block.data[0] != 0));
}

// ---- iPerf ----

bool IsIperfType(WORD wholeType) {
    return IperfLayoutOf(wholeType) != nullptr;
}

void DecodeIperfSettings(IpBytes b, WORD wholeType, IpItems& items) {
    const IperfLayout* l = IperfLayoutOf(wholeType);
    // The window word is the last fixed setting, so this one test covers the reads up to it, the
    // stream count included. Authentication lies behind it and has its own test.
    if (!l || !b.Has(0, l->window + 2)) return;
    items.AddIpAddress(b, 0);
    items.Add(u"Mode:", IpCodeText(b.data[82], {u"Send", u"Receive", u"Send/Receive", u"Bidirectional"}));
    items.Add(u"Version:", IpCodeText(b.data[81], {u"2", u"3"}));
    items.Add(u"Port:", SpeedFormat(u"%lu", b.Word(83)));
    items.Add(u"Protocol:", IpCodeText(b.data[85], {u"TCP", u"UDP"}));
    items.Add(u"Duration:", SpeedFormat(u"%lu", b.Word(86)), u"s");
    if (l->streams) items.Add(u"Number of parallel streams:", SpeedFormat(u"%lu", b.data[l->streams]));
    // The label can appear twice: first with Yes or No, then with the rate when a limit is set.
    items.Add(u"Bandwidth limit:", SpeedYesNo(b.data[l->limitOn] != 0));
    if (b.data[l->limitOn] != 0)
        items.Add(u"Bandwidth limit:", SpeedFormat(u"%lu", b.Word(l->limit)), u"MBit/s");
    items.Add(u"Window size type:", IpCodeText(b.data[l->windowType], {u"Standard", u"Userdefined"}));
    if (b.data[l->windowType] == 1)
        items.Add(u"Window size:", SpeedFormat(u"%lu", b.Word(l->window)), u"kByte");
    if (l->auth && b.Has(l->auth, 102) && b.data[l->auth] != kAbsentBlock)
        AddIperfAuthentication(items, b.Sub(l->auth, 102));
}

DirectionTable DecodeIperfResults(IpBytes b, WORD wholeType, IpOut out) {
    DirectionTable table;
    const IperfLayout* l = IperfLayoutOf(wholeType);
    // Byte 85 is the protocol, which decides the rows. The results block is required whole, since
    // both directions and the presence flags are read from it.
    if (!l || !b.Has(l->results, kResultsSize) || !b.Has(85)) return table;
    // The first layout shows its results only with the result flag set.
    if (out == IpOut::Grid && !l->serverVersion && !IperfResultFlag(b, *l)) return table;
    const IpBytes r = b.Sub(l->results, kResultsSize);
    const bool a = r.data[86] != 0, bPresent = r.data[87] != 0;
    if (!a && !bPresent) return table;
    const BYTE protocol = b.data[85];
    std::vector<IpBytes> columns;
    // The export has both columns in stored order whichever is present, so its columns keep their
    // places. The screen shows only the present ones and names them by byte 42, where 1 means
    // Receive.
    if (out == IpOut::Csv) {
        table.headings = {CString(u"Send"), CString(u"Receive")};
        columns = {r.Sub(0, kDirectionSize), r.Sub(kDirectionSize, kDirectionSize)};
    } else {
        if (a) columns.push_back(r.Sub(0, kDirectionSize));
        if (bPresent) columns.push_back(r.Sub(kDirectionSize, kDirectionSize));
        for (const IpBytes& d : columns)
            table.headings.push_back(CString(d.data[42] == 1 ? u"Receive" : u"Send"));
    }
    std::vector<CString> labels{u"Bandwidth:", u"Total transfered:", u"Test duration:"};
    if (protocol == 0) labels.insert(labels.end(), {u"TCP retry:", u"RTT:"});
    if (protocol == 1) labels.push_back(u"Packet loss:");
    // One row per label with one cell per direction; the index is in range because labels and
    // values are chosen by the same protocol byte.
    for (size_t i = 0; i < labels.size(); ++i) {
        std::vector<CString> row{labels[i]};
        for (const IpBytes& d : columns)
            row.push_back(IperfDirectionValues(d, protocol)[i]);
        table.rows.push_back(row);
    }
    // The screen keeps an empty fourth row for a protocol it does not know.
    if (out == IpOut::Grid && protocol > 1) table.rows.push_back({CString()});
    return table;
}

void DecodeIperfAfterResults(IpBytes b, WORD wholeType, IpItems& items) {
    const IperfLayout* l = IperfLayoutOf(wholeType);
    if (!l) return;
    const bool result = IperfResultFlag(b, *l);
    // Without a server version block the test error comes first, whatever the result flag says.
    // With one, the server rows lead and the error follows at the end, only when there is no
    // result.
    if (!l->serverVersion) {
        AddTestError(items, b, l->testError);
    } else {
        AddIperfServerVersion(items, b.Sub(l->serverVersion, 5));
    }
    AddIpsVersionAndLookup(items, b, l->ipVersion, l->dnsPresent, l->dns);
    if (l->serverVersion && !result) AddTestError(items, b, l->testError);
}

BOOL WriteIperfCsv(HANDLE file, IpBytes b, WORD wholeType) {
    const IperfLayout* l = IperfLayoutOf(wholeType);
    if (!l) return TRUE;
    IpItems settings(IpOut::Csv), error(IpOut::Csv), after(IpOut::Csv);
    DecodeIperfSettings(b, wholeType, settings);
    BOOL ok = WriteIpCsvTitle(file, kIperfTitle) && WriteIpCsv(file, settings);
    // The flag selects the direction table or the error, not both. If the flag is set but neither
    // direction is present, the table is empty and nothing is written in its place.
    if (IperfResultFlag(b, *l)) {
        const DirectionTable table = DecodeIperfResults(b, wholeType, IpOut::Csv);
        if (!table.Empty()) ok = WriteDirectionTableCsv(file, table) && ok;
    } else {
        AddTestError(error, b, l->testError);
    }
    if (l->serverVersion) AddIperfServerVersion(after, b.Sub(l->serverVersion, 5));
    AddIpsVersionAndLookup(after, b, l->ipVersion, l->dnsPresent, l->dns);
    // These writes run even if the title, settings or table failed; ok brings that earlier failure
    // into the return value.
    return WriteIpCsv(file, error) && WriteIpCsv(file, after) && ok;
}

// ---- Truepace Formal ----

bool IsTruepaceFormalType(WORD wholeType) {
    return FormalLayoutOf(wholeType) != nullptr;
}

void DecodeTruepaceFormalSettings(IpBytes b, WORD wholeType, IpItems& items) {
    if (const FormalLayout* l = FormalLayoutOf(wholeType))
        AddFormalAddressAndAuth(items, b, *l, items.IsGrid());
}

void DecodeTruepaceFormalResult(IpBytes b, WORD wholeType, IpItems& items) {
    const FormalLayout* l = FormalLayoutOf(wholeType);
    if (!l) return;
    const bool result = b.ByteOr(l->testError, 0) != 0;
    // The length is tested on the cut block rather than the record. A set flag with a short block
    // gives no result rows, and version and lookup are still tried.
    const IpBytes r = b.Sub(l->result, FormalResultSize(l->form));
    if (result && r.Has(0, FormalResultSize(l->form))) AddFormalResultRows(items, r, l->form);
    // The screen tells the test error whatever the result flag; the export
    // only in place of the result.
    if (items.IsGrid() || !result) AddTestError(items, b, l->testError);
    if (l->serverVersion) AddIperfServerVersion(items, b.Sub(l->serverVersion, 5));
    AddIpsVersionAndLookup(items, b, l->ipVersion, l->dnsPresent, l->dns);
}

DirectionTable DecodeTruepaceFormalDirections(IpBytes b, WORD wholeType) {
    DirectionTable table;
    const FormalLayout* l = FormalLayoutOf(wholeType);
    // Page and export both rely on this test of the result flag: an empty table tells them to skip
    // the directions.
    if (!l || b.ByteOr(l->testError, 0) == 0) return table;
    const IpBytes r = b.Sub(l->result, FormalResultSize(l->form));
    if (!r.Has(0, FormalResultSize(l->form))) return table;
    // The difference is the last field: it starts at 17 and ends at 19 with 16 bits or at 21 with
    // 32. Receive thus begins at 6 + 19 = 25, or at 27 for form 3.
    const size_t directionSize = l->form == 3 ? 21 : 19;
    const std::vector<CString> send = FormalDirectionValues(r.Sub(6, directionSize), l->form);
    const std::vector<CString> receive =
        FormalDirectionValues(r.Sub(6 + directionSize, directionSize), l->form);
    table.headings = {CString(u"Send"), CString(u"Receive")};
    const char16_t* const labels[] = {u"TCP throughput:",          u"Retransmissions:", u"Actual RTT:",
                                      u"TCP transfer time ratio:", u"TCP efficiency:",  u"Buffer delay:"};
    for (size_t i = 0; i < std::size(labels); ++i)
        table.rows.push_back({CString(labels[i]), send[i], receive[i]});
    return table;
}

BOOL WriteTruepaceFormalCsv(HANDLE file, IpBytes b, WORD wholeType) {
    const FormalLayout* l = FormalLayoutOf(wholeType);
    if (!l) return TRUE;
    // Three lists, because the direction table goes between the result rows in head and the
    // server, version and lookup rows in tail.
    IpItems settings(IpOut::Csv), head(IpOut::Csv), tail(IpOut::Csv);
    DecodeTruepaceFormalSettings(b, wholeType, settings);
    const bool result = b.ByteOr(l->testError, 0) != 0;
    const IpBytes r = b.Sub(l->result, FormalResultSize(l->form));
    if (result && r.Has(0, FormalResultSize(l->form))) AddFormalResultRows(head, r, l->form);
    if (!result) AddTestError(head, b, l->testError);
    if (l->serverVersion) AddIperfServerVersion(tail, b.Sub(l->serverVersion, 5));
    AddIpsVersionAndLookup(tail, b, l->ipVersion, l->dnsPresent, l->dns);
    BOOL ok =
        WriteIpCsvTitle(file, kTruepaceFormalTitle) && WriteIpCsv(file, settings) && WriteIpCsv(file, head);
    const DirectionTable table = DecodeTruepaceFormalDirections(b, wholeType);
    // Written even after an earlier failure, as is the tail, while ok keeps the failure.
    if (!table.Empty()) ok = WriteDirectionTableCsv(file, table) && ok;
    return WriteIpCsv(file, tail) && ok;
}

// ---- Truepace Direct ----

bool IsTruepaceDirectType(WORD wholeType) {
    return DirectLayoutOf(wholeType) != nullptr;
}

void DecodeTruepaceDirect(IpBytes b, WORD wholeType, IpItems& settings, IpItems& result) {
    const DirectLayout* l = DirectLayoutOf(wholeType);
    // The profile name ends the settings, 183 + 40 = 223, so the reads from this block need no
    // further test.
    if (!l || !b.Has(kDirectSettings, 223)) return;
    const IpBytes s = b.Sub(kDirectSettings, 223);
    settings.AddIpAddress(s, 0);
    // Byte 81 tells whether a user is stored; at 0 both user name and password rows are left out.
    // The name takes 82 to 182, right up to the profile name.
    if (s.data[81] != 0) {
        settings.Add(u"User Name:", IpFixedText(s, 82, 101));
        settings.Add(u"Password:", CString(kIpPasswordMask));
    }
    settings.Add(u"Profile name:", IpFixedText(s, 183, 40));
    // Byte 0 of the record is the result flag. Without a result the error is the only row in the
    // result list.
    if (b.ByteOr(0, 0) == 0) {
        AddTestError(result, b, 0);
        return;
    }
    const IpBytes r = b.Sub(kDirectResult);
    AddLatency(result, u"Ping Latency:", r, 8);
    AddLatency(result, u"Ping Jitter:", r, 20);
    for (int upload = 0; upload < 2; ++upload) {
        // For 25-byte blocks the download starts at 24 and the upload at 49 of the result part. A
        // block that is not complete ends the loop, so a missing upload leaves the download rows
        // intact.
        const IpBytes rate = r.Sub(24 + l->rateSize * size_t(upload), l->rateSize);
        if (!rate.Has(0, l->rateSize)) break;
        const DWORD value = rate.Dword(l->value), loss = rate.Dword(l->loss);
        // Throughput and loss are tested one by one, so either can appear without the other.
        if (value != kIpsNotGiven)
            result.Add(upload ? u"Upload - TCP Throughput:" : u"Download - TCP Throughput:",
                       FormatPrefixedValue(rate.data[l->prefix], value, 1000, FALSE));
        if (loss != kIpsNotGiven)
            result.Add(upload ? u"Upload - Packet loss:" : u"Download - Packet loss:",
                       FormatScaledU32(loss, u"%", 3, TRUE));
    }
}

BOOL WriteTruepaceDirectCsv(HANDLE file, IpBytes b, WORD wholeType) {
    if (!IsTruepaceDirectType(wholeType)) return TRUE;
    IpItems settings(IpOut::Csv), result(IpOut::Csv);
    DecodeTruepaceDirect(b, wholeType, settings, result);
    return WriteIpCsvTitle(file, kTruepaceDirectTitle) && WriteIpCsv(file, settings) &&
           WriteIpCsv(file, result);
}

// ---- Ookla ----

bool IsOoklaType(WORD wholeType) {
    return wholeType == 553 || wholeType == 588;
}

void DecodeOokla(IpBytes b, WORD wholeType, IpItems& settings, IpItems& result) {
    // The configuration ends at 8 + 92 = 100, where the results start. This test also covers the
    // read of the result flag in byte 0 further down.
    if (!IsOoklaType(wholeType) || !b.Has(kOoklaConfig, 92)) return;
    const IpBytes c = b.Sub(kOoklaConfig, 92);
    settings.Add(u"Mode:", IpCodeText(c.data[0], {u"Automatic", u"Manual"}));
    if (c.data[0] == 1) {
        settings.Add(u"Server profile name:", IpFixedText(c, 52, 40));
        // Byte 1 tells how the bytes from 2 on are to be read: 0 as a 32-bit server ID, 1 as a
        // name of up to 50 characters, which ends where the profile name begins at 52.
        if (c.data[1] == 0)
            settings.Add(u"Server ID:", SpeedFormat(u"%lu", c.Dword(2)));
        else if (c.data[1] == 1)
            settings.Add(u"FQ Domain name:", IpFixedText(c, 2, 50));
        else
            settings.AddEmptyRow(); // the screen keeps the row; the export writes none
    }
    if (b.data[0] == 0) {
        result.AddTestError(b, 0, kIpsPppExitErrors);
        return;
    }
    const auto latency = [](DWORD v) { return FormatScaledU32(v, u"ms", 3, TRUE); };
    // The latency is stored behind the jitter, at 104 against 100, but shown before it.
    AddOoklaResult(result, u"Ping Latency:", b, kOoklaResults + 4, latency);
    AddOoklaResult(result, u"Ping Jitter:", b, kOoklaResults, latency);
    AddOoklaTransfer(result, b, 108, true);
    AddOoklaTransfer(result, b, 121, false);
    // The two types store the loss in different units, so the type picks the decimals: three for
    // 588, none for 553.
    const int lossDecimals = wholeType == 588 ? 3 : 0;
    AddOoklaResult(result, u"Packet loss:", b, 134,
                   [&](DWORD v) { return FormatScaledU32(v, u"%", lossDecimals, TRUE); });
    const IpBytes s = b.Sub(kOoklaServer, 124);
    // The server block must be complete, or its rows are dropped as a whole along with the Result
    // ID, which starts right behind it at 138 + 124 = 262.
    if (!s.Has(0, 124)) return;
    AddOoklaResult(result, u"Server ID:", s, 30, [](DWORD v) { return FormatScaledU32(v, u"", 0, TRUE); });
    result.Add(u"Host:", IpFixedText(s, 34, 30));
    result.Add(u"Location:", IpFixedText(s, 64, 30));
    result.Add(u"Country:", IpFixedText(s, 94, 30));
    // The Result ID runs to the record's end.
    result.Add(u"Result ID:",
               b.Has(kOoklaResultId) ? IpFixedText(b, kOoklaResultId, b.size - kOoklaResultId) : CString());
    // The provider name opens the server block but is shown last, so the rows do not follow the
    // stored order.
    result.Add(u"ISP:", IpFixedText(s, 0, 30));
}

BOOL WriteOoklaCsv(HANDLE file, IpBytes b, WORD wholeType) {
    // As in the other writers here, a record of a foreign type writes no title and counts as
    // success.
    if (!IsOoklaType(wholeType)) return TRUE;
    IpItems settings(IpOut::Csv), result(IpOut::Csv);
    DecodeOokla(b, wholeType, settings, result);
    return WriteIpCsvTitle(file, kOoklaTitle) && WriteIpCsv(file, settings) && WriteIpCsv(file, result);
}
