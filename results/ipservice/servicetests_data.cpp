/*
 * Turns the raw bodies of the path MTU, text browser and port check records into labelled rows,
 * and writes the same rows as CSV. A decoder first compares the whole type word and adds nothing
 * on a mismatch, then reads fixed offsets after checking the length. The result flag decides
 * between result rows and a test error, and IpItems tells the decoder whether it serves the screen
 * or the export, which differ in places. The port table is decoded apart from the two lists, so
 * page and CSV writer fetch it themselves.
 */
#include "servicetests_data.h"

#include "ipservicecommon.h"
#include "formatters.h"

#include <algorithm>

namespace {

constexpr UINT kPingTitle = 59564, kTextBrowserTitle = 6506, kPortCheckTitle = 7827;

CString ServiceNumber(DWORD value) {
    return IpUnsigned(value);
}

// ---- path MTU ----
constexpr size_t kMtuSize = 89, kMtuVersion = 91, kMtuDnsPresent = 92, kMtuDns = 93, kMtuResult = 198;

// ---- text browser ----
constexpr size_t kLineCount = 160, kLines = 161, kLineWidth = 37, kBrowserMaxLines = 50,
                 kBrowserResult = 2011;

// ---- port check ----
constexpr size_t kPortTimeout = 89, kPortList = 90, kPortUser = 290, kPortProfile = 391, kPortVersion = 431,
                 kPortDnsPresent = 432, kPortDns = 433, kPortCount = 538, kPorts = 539, kPortEntry = 6;

} // namespace

void DecodePathMtu(IpBytes b, WORD wholeType, IpItems& settings, IpItems& result) {
    if (wholeType != MP_PATH_MTU_TYPE) return;
    settings.AddIpAddress(b, 0);
    // The eight bytes from 81 hold all three values: delay at 81 to 84, timeout at 85 and 86,
    // number of pings at 87 and 88. They are shown together or not at all.
    if (b.Has(81, 8)) {
        const WORD pings = b.Word(87);
        settings.Add(u"Number of pings:", pings == 0 ? CString(u"Continuous") : ServiceNumber(pings));
        settings.Add(u"Delay:", ServiceNumber(b.Dword(81)), u"ms");
        settings.Add(u"Timeout:", ServiceNumber(b.Word(85)), u"s");
    }
    // A record too short to hold the flag counts as one without a result.
    const bool hasResult = b.ByteOr(kMtuResult, 0) != 0;
    if (hasResult && b.Has(kMtuSize, 2)) {
        // A sentinel stands alone on the screen; the export keeps the unit column.
        CString size;
        // SentinelTextU16 puts the text into size itself when the word is a sentinel; only an
        // ordinary number is formatted here.
        const bool sentinel = SentinelTextU16(size, b.Word(kMtuSize));
        if (!sentinel) size = ServiceNumber(b.Word(kMtuSize));
        result.Add(u"Packet size:", size, sentinel && result.IsGrid() ? CString() : CString(u"Byte"));
        AddIpsVersionAndLookup(result, b, kMtuVersion, kMtuDnsPresent, kMtuDns);
    }
    // The screen always tells the test error; the export only without a result.
    if (result.IsGrid() || !hasResult) result.AddTestError(b, kMtuResult, kIpsPppExitErrors);
}

void DecodeTextBrowser(IpBytes b, WORD wholeType, IpItems& settings, IpItems& result) {
    if (wholeType != MP_TEXT_BROWSER_TYPE) return;
    if (b.Has(0)) settings.Add(u"URL:", IpFixedText(b, 0, 80));
    // The flag lies behind the line block, so a record cut off before it gives the test error and
    // no lines.
    if (b.ByteOr(kBrowserResult, 0) == 0) {
        result.AddTestError(b, kBrowserResult, kIpsDownloadErrors);
        return;
    }
    result.Add(u"URL:", IpFixedText(b, 80, 80));
    // The stored count is capped at 50 because the lines end where the result flag starts: 161 +
    // 37 * 50 = 2011. A larger count would read the flag as text.
    const size_t count = std::min<size_t>(b.ByteOr(kLineCount, 0), kBrowserMaxLines);
    for (size_t i = 0; i < count; ++i) {
        CString label;
        label.Format(u"%d. Line:", int(i + 1));
        result.Add(label, IpFixedText(b, kLines + kLineWidth * i, kLineWidth));
    }
}

void DecodePortCheck(IpBytes b, WORD wholeType, IpItems& settings, IpItems& result) {
    if (wholeType != MP_PORT_CHECK_TYPE) return;
    // This record keeps its result flag in byte 0, ahead of the address at 8, while the other two
    // keep theirs at the end.
    settings.AddIpAddress(b, 8);
    if (b.Has(kPortTimeout)) {
        CString timeout;
        // The byte counts tenths of a second: 25 is shown as "2.5 s".
        timeout.Format(u"%.1f s", double(b.data[kPortTimeout]) / 10.0);
        settings.Add(u"Timeout:", timeout);
    }
    if (b.Has(kPortList)) settings.Add(u"Ports:", IpFixedText(b, kPortList, 200));
    if (b.Has(kPortUser)) {
        settings.Add(u"User Name:", IpFixedText(b, kPortUser, 101));
        // The mask is a fixed text; the stored password is not read, neither for the screen nor
        // for the export.
        settings.Add(u"Password:", CString(kIpPasswordMask));
    }
    if (b.Has(kPortProfile)) settings.Add(u"Profile name:", IpFixedText(b, kPortProfile, 40));
    // With a result the export writes the port lines where the test error
    // would stand (the caller puts them there).
    if (b.ByteOr(0, 0) == 0) result.AddTestError(b, 0, kIpsPppExitErrors);
    AddIpsVersionAndLookup(result, b, kPortVersion, kPortDnsPresent, kPortDns);
}

std::vector<PortCheckPort> PortCheckPorts(IpBytes b) {
    std::vector<PortCheckPort> ports;
    const size_t count = b.ByteOr(kPortCount, 0);
    // Stops at the first entry that does not fit completely, so a count larger than the record
    // yields fewer ports. Entry 1 starts at 539 + 6 = 545, with its states at 547 to 550.
    for (size_t i = 0; i < count && b.Has(kPorts + kPortEntry * i, kPortEntry); ++i) {
        const size_t at = kPorts + kPortEntry * i;
        ports.push_back({b.Word(at), {b.data[at + 2], b.data[at + 3], b.data[at + 4], b.data[at + 5]}});
    }
    return ports;
}

CString PortStateText(BYTE code) {
    static const char16_t* const kTexts[] = {u"", u"-", u"Ok", u"T", u"X"};
    return CString(code < std::size(kTexts) ? kTexts[code] : u"");
}

bool PortStateColour(BYTE code, COLORREF* colour) {
    static const COLORREF kColours[] = {0, RGB(203, 200, 196), RGB(61, 156, 76), RGB(242, 241, 0),
                                        RGB(201, 0, 49)};
    // Code 0 is refused before the lookup, so the first table entry only keeps the index equal to
    // the code. On false the caller's colour stays untouched.
    if (code == 0 || code >= std::size(kColours)) return false;
    *colour = kColours[code];
    return true;
}

namespace {

// A record of another type writes nothing and still reports success. The writes are chained, so
// the first failure ends the output.
BOOL WriteTwoLists(HANDLE file, UINT title, IpBytes body, WORD wholeType, WORD type,
                   void (*decode)(IpBytes, WORD, IpItems&, IpItems&)) {
    if (wholeType != type) return TRUE;
    IpItems settings(IpOut::Csv), result(IpOut::Csv);
    decode(body, wholeType, settings, result);
    return WriteIpCsvTitle(file, title) && WriteIpCsv(file, settings) && WriteIpCsv(file, result);
}

} // namespace

BOOL WritePathMtuCsv(HANDLE file, IpBytes body, WORD wholeType) {
    return WriteTwoLists(file, kPingTitle, body, wholeType, MP_PATH_MTU_TYPE, DecodePathMtu);
}

BOOL WriteTextBrowserCsv(HANDLE file, IpBytes body, WORD wholeType) {
    return WriteTwoLists(file, kTextBrowserTitle, body, wholeType, MP_TEXT_BROWSER_TYPE, DecodeTextBrowser);
}

BOOL WritePortCheckCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (wholeType != MP_PORT_CHECK_TYPE) return TRUE;
    IpItems settings(IpOut::Csv), result(IpOut::Csv);
    DecodePortCheck(body, wholeType, settings, result);
    // The order in the file is title, settings, port lines, then the result list with version and
    // lookup.
    BOOL ok = WriteIpCsvTitle(file, kPortCheckTitle) && WriteIpCsv(file, settings);
    // With a result the port lines stand where the test error would.
    if (body.ByteOr(0, 0) != 0)
        for (const PortCheckPort& p : PortCheckPorts(body)) {
            std::vector<CString> columns{IpUnsigned(p.port)};
            for (BYTE state : p.states)
                columns.push_back(PortStateText(state));
            // The write stands before "&& ok" so that it runs even after an earlier failure; the
            // failure still reaches the return value.
            ok = WriteIpCsvColumns(file, columns) && ok;
        }
    return WriteIpCsv(file, result) && ok;
}
