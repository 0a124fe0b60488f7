/*
 * Decodes two ATM ping record layouts into one set of parameter and result rows. Both types share
 * the inner order of their parameter and result blocks and differ in where these start and where
 * the completed flag and error lie, so AddParameters and AddResults take a start offset. The
 * IpItems passed in decides between grid and CSV form, which lets the page and WriteAtmPingCsv use
 * the same decoder.
 */
#include "atmping_data.h"

#include "errortexts.h"

namespace {

struct PingLayout {
    WORD type;
    size_t parameters, results;
};
// Type 50: completed flag at 12, error code at 13; type 270: the test
// error block at 0, its byte 0 the completed flag.
const PingLayout kLayout50{50, 1, 14}, kLayout270{270, 8, 19};

CString Unsigned(DWORD value) {
    return IpUnsigned(value);
}

// Microseconds as "%.3f" milliseconds: a point in the grid, a comma in CSV.
CString Milliseconds(DWORD microseconds, const IpItems& items) {
    CString text;
    // For example, 12345 becomes "12.345" in the grid and "12,345" in the CSV.
    text.Format(u"%.3f", double(microseconds) / 1000.0);
    if (!items.IsGrid()) text.Replace(u".", u",");
    return text;
}

void AddParameters(IpItems& items, IpBytes b, size_t at) {
    // The rows are not in storage order: the ping count lies at +6, behind VPI and VCI, but is
    // shown before them. The block takes 11 bytes, so for type 50 it fills bytes 1 to 11 and ends
    // just before the completed flag.
    if (b.Has(at, 2)) items.Add(u"Answer timeout:", Unsigned(b.Word(at)), u"ms");
    if (b.Has(at + 6, 4)) items.Add(u"Count of pings:", Unsigned(b.Dword(at + 6)));
    if (b.Has(at + 2, 2)) items.Add(u"VPI:", Unsigned(b.Word(at + 2)));
    if (b.Has(at + 4, 2)) items.Add(u"VCI:", Unsigned(b.Word(at + 4)));
    if (b.Has(at + 10))
        items.Add(u"OAM cell type:",
                  IpCodeText(b.data[at + 10], {u"F5 loopback segmented", u"F5 loopback end to end",
                                               u"F4 VCI segmented", u"F4 VCI end to end"}));
}

void AddResults(IpItems& items, IpBytes b, size_t at) {
    const struct {
        const char16_t* label;
        size_t offset;
        bool time;
    } rows[] = {{u"Sent:", 0, false},         {u"Received:", 4, false},     {u"Loss:", 8, false},
                {u"Minimum time:", 16, true}, {u"Average time:", 20, true}, {u"Maximum time:", 24, true}};
    for (const auto& r : rows) {
        // A missing counter skips its own row only. The four bytes at +12 have no row.
        if (!b.Has(at + r.offset, 4)) continue;
        const DWORD value = b.Dword(at + r.offset);
        if (r.time)
            items.Add(r.label, Milliseconds(value, items), u"ms");
        else
            items.Add(r.label, Unsigned(value));
    }
}

} // namespace

void DecodeAtmPing(IpBytes body, WORD wholeType, IpItems& parameters, IpItems& results) {
    if (wholeType == kLayout50.type) {
        AddParameters(parameters, body, kLayout50.parameters);
        // A body too short for the flag counts as a failed test; the error row then also needs
        // byte 13 to be present.
        if (body.ByteOr(12, 0) != 0)
            AddResults(results, body, kLayout50.results);
        else if (body.Has(13))
            results.Add(u"Error:", CErrors().GetIpTestErrorText(body.data[13]));
    } else if (wholeType == kLayout270.type) {
        AddParameters(parameters, body, kLayout270.parameters);
        if (body.ByteOr(0, 0) != 0)
            AddResults(results, body, kLayout270.results);
        else
            results.AddTestError(body, 0, 0);
    }
}

BOOL WriteAtmPingCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteIpCsvTitle(file, u"ATM OAM Ping")) return FALSE;
    IpItems parameters(IpOut::Csv), results(IpOut::Csv);
    DecodeAtmPing(IpRecordBody(record, version), IpWholeType(record), parameters, results);
    return WriteIpCsv(file, parameters) && WriteIpCsv(file, results);
}

void SwapAtmPing50(CMpByteSwapper& body) {
    // These calls follow the type-50 layout: words at 1, 3 and 5, the count at 7, and seven
    // results from 14 to 41, including the one that AddResults does not show.
    body.Words(kLayout50.parameters, 3);
    body.Dword(kLayout50.parameters + 6);
    body.Dwords(kLayout50.results, 7);
}

MP_BYTE_ORDER(50, SwapAtmPing50);
