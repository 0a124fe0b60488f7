/*
 * Turns the byte records of a network scan into label and value rows or small tables, and writes
 * the same content as CSV. The decoders check lengths before they read, so a short record gives
 * fewer rows or none. The DHCP decoder compares the record type itself; for the other records the
 * CSV writers here do it before they decode. No state is kept between calls.
 */
#include "netscan_data.h"

#include <algorithm>

namespace {

// The progress block follows the nine settings bytes and is six bytes long, which puts the test
// error at 9 + 6 = 15.
constexpr size_t kProgress = 9, kTestError = 15;
// The ports start at byte 79 of a client entry and take two bytes each, so 62 of them fill it
// exactly: 79 + 2 * 62 = 203. A higher limit would run past the entry.
constexpr size_t kClientEntry = 203, kMaxClients = 50, kMaxPorts = 62;
// The same holds for a service entry: 3 + 4 * 25 = 103.
constexpr size_t kServiceEntry = 103, kNetscanServiceCount = 5, kMaxAddresses = 25;

// Without the trailing commas and blanks of a joined list.
CString NetscanTrimmed(CString text) {
    // TrimRight takes a set of characters, not a suffix, so the number of blanks after the last
    // comma does not matter: "80, 443, " becomes "80, 443".
    text.TrimRight(u", ");
    return text;
}

// The section titles are the tab titles.
constexpr UINT kInfoTitle = 6603, kDhcpTitle = 6604, kClientsTitle = 6605, kServicesTitle = 6606;

} // namespace

const char16_t* const kNetscanSteps[3] = {u"DHCP discovery:", u"Clients:", u"Services:"};

CString NetscanStepText(bool ok) {
    return CString(ok ? u"Ok" : u"Not Ok");
}

void DecodeNetscanSettings(IpBytes b, IpItems& items) {
    if (!b.Has(0, 9)) return;
    items.Add(u"Mode:", IpCodeText(b.data[0], {u"Manual", u"Auto"}));
    items.Add(u"Net address:", IpDottedAddress(b, 1));
    items.Add(u"Net mask:", IpDottedAddress(b, 5));
}

NetscanProgress DecodeNetscanProgress(IpBytes b) {
    NetscanProgress progress;
    // The length tests must stay first: || stops at the first true part, so a short record is
    // never read at bytes 9 and 15. A zero in either byte hides the whole block.
    if (!b.Has(kProgress, 6) || !b.Has(kTestError) || b.data[kProgress] == 0 || b.data[kTestError] == 0)
        return progress;
    progress.shown = true;
    // The byte counts the steps done, so 2 gives Ok, Ok, Not Ok.
    for (int s = 0; s < 3; ++s)
        progress.ok[s] = b.data[kProgress + 1] >= s + 1;
    // The parts are stored smallest first: 9, 5 and the word 1 at bytes 11, 12 and 13 give
    // "1:05:09".
    progress.time.Format(u"%d:%.2d:%.2d", int(b.Word(kProgress + 4)), int(b.data[kProgress + 3]),
                         int(b.data[kProgress + 2]));
    return progress;
}

void AddNetscanTestError(IpBytes b, IpItems& items) {
    items.AddTestError(b, kTestError, 0);
}

void DecodeNetscanDhcp(IpBytes b, WORD wholeType, IpItems& items) {
    if (wholeType != MP_NETSCAN_DHCP_TYPE || !b.Has(0, 18)) return;
    items.Add(u"IP gateway:", IpDottedAddress(b, 0));
    items.Add(u"IP DHCP server:", IpDottedAddress(b, 4));
    items.Add(u"IP DNS server:", IpDottedAddress(b, 8));
    items.Add(u"Net mask:", IpDottedAddress(b, 12));
    items.Add(u"Number of hosts:", IpUnsigned(b.Word(16)));
}

std::vector<NetscanClient> DecodeNetscanClients(IpBytes b) {
    std::vector<NetscanClient> clients;
    const size_t count = std::min<size_t>(b.ByteOr(0, 0), kMaxClients);
    // Entries start after the count and the more-devices flag. The loop also ends at the first
    // entry the record does not hold in full, so a cut-off one is dropped.
    for (size_t i = 0; i < count && b.Has(2 + kClientEntry * i, kClientEntry); ++i) {
        const IpBytes e = b.Sub(2 + kClientEntry * i, kClientEntry);
        CString ports;
        const size_t n = std::min<size_t>(e.data[78], kMaxPorts);
        for (size_t p = 0; p < n; ++p)
            ports.AppendFormat(u"%d, ", int(e.Word(79 + 2 * p)));
        clients.push_back(
            {IpDottedAddress(e, 6), IpFixedText(e, 10, 51), IpFixedText(e, 61, 17), NetscanTrimmed(ports)});
    }
    return clients;
}

bool NetscanMoreDevices(IpBytes b) {
    return b.ByteOr(1, 0) != 0;
}

std::vector<NetscanServiceRow> DecodeNetscanServices(IpBytes b) {
    std::vector<NetscanServiceRow> rows;
    // There is no stored entry count: up to five places are read, including those without
    // addresses.
    for (size_t i = 0; i < kNetscanServiceCount && b.Has(kServiceEntry * i, kServiceEntry); ++i) {
        const IpBytes e = b.Sub(kServiceEntry * i, kServiceEntry);
        NetscanServiceRow row{IpCodeText(e.data[0], {u"Email", u"Web", u"Printer", u"File", u"Database"}),
                              IpUnsigned(e.data[1]), CString()};
        const size_t count = std::min<size_t>(e.data[1], kMaxAddresses);
        for (size_t a = 0; a < count; ++a) {
            // Four addresses a row; the row is closed before the fifth.
            if (a > 0 && a % 4 == 0) {
                // Six addresses give two rows: four with type and count, then two with both cells
                // empty. Exactly four give a single row.
                rows.push_back(row);
                row = {CString(), CString(), CString()};
            }
            row[2] += IpDottedAddress(e, 3 + 4 * a) + u",   ";
        }
        row[2] = NetscanTrimmed(row[2]);
        // Outside the address loop, so an entry with no addresses still gets its row.
        rows.push_back(row);
    }
    return rows;
}

BOOL WriteNetscanInfoCsv(HANDLE file, IpBytes b, WORD wholeType) {
    // The title comes before the type check, so a record of another type leaves a title without
    // rows.
    BOOL ok = WriteIpCsvTitle(file, kInfoTitle);
    if (wholeType != MP_NETSCAN_INFO_TYPE) return ok;
    IpItems items(IpOut::Csv);
    DecodeNetscanSettings(b, items);
    const NetscanProgress progress = DecodeNetscanProgress(b);
    if (progress.shown) {
        for (int s = 0; s < 3; ++s)
            items.Add(kNetscanSteps[s], NetscanStepText(progress.ok[s]));
        items.Add(u"Time:", progress.time);
    }
    AddNetscanTestError(b, items);
    // WriteIpCsv stands left of && so that the rows are still written after a failed title.
    return WriteIpCsv(file, items) && ok;
}

BOOL WriteNetscanDhcpCsv(HANDLE file, IpBytes b, WORD wholeType) {
    IpItems items(IpOut::Csv);
    DecodeNetscanDhcp(b, wholeType, items);
    // Here a failed title does skip the rows.
    return WriteIpCsvTitle(file, kDhcpTitle) && WriteIpCsv(file, items);
}

BOOL WriteNetscanClientsCsv(HANDLE file, IpBytes b, WORD wholeType) {
    BOOL ok = WriteIpCsvTitle(file, kClientsTitle);
    if (wholeType != MP_NETSCAN_CLIENTS_TYPE) return ok;
    ok = WriteIpCsvColumns(file, {u"IP address", u"Name", u"NetBios name", u"Ports"}) && ok;
    for (const NetscanClient& c : DecodeNetscanClients(b))
        ok = WriteIpCsvColumns(file, {c[0], c[1], c[2], c[3]}) && ok;
    if (NetscanMoreDevices(b))
        ok = WriteIpCsvColumns(file, {u"More devices are active. They are not displayed!"}) && ok;
    return ok;
}

BOOL WriteNetscanServicesCsv(HANDLE file, IpBytes b, WORD wholeType) {
    BOOL ok = WriteIpCsvTitle(file, kServicesTitle);
    if (wholeType != MP_NETSCAN_SERVICES_TYPE) return ok;
    ok = WriteIpCsvColumns(file, {u"Server type", u"Count", u"IP addresses"}) && ok;
    // Kept across the loop, since continuation rows bring neither value.
    CString type, count;
    for (const NetscanServiceRow& row : DecodeNetscanServices(b)) {
        // Every line of an entry repeats its type and count.
        if (!row[0].IsEmpty() || !row[1].IsEmpty()) type = row[0], count = row[1];
        ok = WriteIpCsvColumns(file, {type, count, row[2]}) && ok;
    }
    return ok;
}
