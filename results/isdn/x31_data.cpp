/*
 * Reads the 49-byte X.31 body: a status, an entry count, a number with its length, and up to four
 * TEI entries of five bytes. The page's grid and the CSV share EntryColumns and X31TeiCount, so
 * both take their rows from the same decoding. An older protocol's header part is first rebuilt as
 * such a body, with a flag that tells the grid which columns it cannot fill.
 */
#include "x31_data.h"

#include "bertblocks.h"
#include "measprot.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kX31FirstEntry = 29;
constexpr size_t kX31EntrySize = 5;
constexpr size_t kX31NumberField = 25;
constexpr COLORREF kTeiGrey = RGB(220, 220, 220);

// The columns of entry i: TEI, L2, L3, cause, diagnostic.
std::vector<CString> EntryColumns(IsdnBytes body, int index, bool oldHeader) {
    const IsdnBytes entry = body.Sub(kX31FirstEntry + kX31EntrySize * size_t(index), kX31EntrySize);
    std::vector<CString> columns(5);
    columns[0].Format(u"%d", entry.ByteOr(0, 0));
    columns[1] = u"+";
    if (oldHeader) {
        // The older header part holds TEIs only; without this branch its zeroed bytes would read
        // as "-" and 0, as if they had been measured.
        columns[2] = columns[3] = columns[4] = u"?";
    } else {
        columns[2] = entry.ByteOr(1, 0) ? u"+" : u"-";
        // The cause is big-endian as the tester sends it.
        columns[3].Format(u"%u", unsigned(entry.ByteOr(2, 0)) * 256 + entry.ByteOr(3, 0));
        columns[4].Format(u"%d", entry.ByteOr(4, 0));
    }
    return columns;
}

// Status 0 alone is not enough: with no entry held, the test counts as not available.
bool Available(IsdnBytes body) {
    return body.Byte(1) == 0 && X31TeiCount(body) > 0;
}

CString AvailableText(IsdnBytes body) {
    CString count;
    count.Format(u" %d", X31TeiCount(body));
    return IsdnText(7194) + count;
}

} // namespace

int X31TeiCount(IsdnBytes body) {
    // Only whole entries count: a 40-byte body holds (40 - 29) / 5 = 2, even if its count byte
    // says 4.
    const int held = body.size > kX31FirstEntry ? int((body.size - kX31FirstEntry) / kX31EntrySize) : 0;
    return std::min({std::max(body.Byte(2), 0), kX31Entries, held});
}

CString X31StatusText(IsdnBytes body) {
    if (body.Byte(1) == 1) return IsdnText(7198);
    if (!Available(body)) return IsdnText(7195);
    return AvailableText(body);
}

CString X31NumberText(IsdnBytes body) {
    const int length = body.Byte(3);
    if (length <= 0) return CString();
    CString number;
    SetCountedText(number, body.Sub(4, kX31NumberField), length);
    return IsdnText(7173) + number;
}

IsdnGrid X31TeiGrid(IsdnBytes body, bool oldHeader) {
    IsdnGrid grid;
    grid.columns = 5;
    grid.fixedColumns = 1;
    auto& header = grid.AddRow();
    const char16_t* const kHeads[] = {u"TEI", u"L2", u"L3", u"Cause", u"Diag"};
    for (size_t c = 0; c < 5; ++c)
        header[c].text = kHeads[c];
    for (int i = 0, n = X31TeiCount(body); i < n; ++i) {
        const std::vector<CString> columns = EntryColumns(body, i, oldHeader);
        auto& row = grid.AddRow();
        for (size_t c = 0; c < 5; ++c) {
            row[c].text = columns[c];
            // The TEI column is the grid's fixed one and keeps its default look.
            if (c == 0) continue;
            row[c].centred = true;
            row[c].bkColor = kTeiGrey;
        }
    }
    return grid;
}

IsdnBytes X31BodyFromProtocol(const CMeasureProtocol& protocol, BYTE* buffer, bool& oldHeader) {
    oldHeader = IsdnOldFixedHeader(&protocol);
    if (!oldHeader) return IsdnOldTypeData(&protocol, MP_X_31_TEST_TYPE);
    const BYTE* part = protocol.m_pX31Test;
    if (!part) return {};
    // Clearing the buffer also leaves the number's length at zero, so X31NumberText returns an
    // empty text for this body.
    std::memset(buffer, 0, kX31BodySize);
    buffer[0] = BYTE(MP_X_31_TEST_TYPE);
    buffer[1] = part[0];
    buffer[2] = part[1];
    // The header part holds the TEIs one byte apart; the body wants them five bytes apart.
    for (size_t i = 0; i < size_t(kX31Entries); ++i)
        buffer[kX31FirstEntry + kX31EntrySize * i] = part[2 + i];
    return {buffer, kX31BodySize};
}

void SwapX31Record(CMpByteSwapper& body) {
    const size_t held =
        body.GetSize() > kX31FirstEntry ? (body.GetSize() - kX31FirstEntry) / kX31EntrySize : 0;
    // Bounded like X31TeiCount, so that a large count byte cannot send the swap past the entries
    // held.
    const size_t count =
        body.GetSize() > 2 ? std::min<size_t>({body.GetBody()[2], size_t(kX31Entries), held}) : 0;
    for (size_t i = 0; i < count; ++i)
        SwapWordAt2(body, kX31FirstEntry + kX31EntrySize * i);
}

BOOL ExportX31Csv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteIsdnCsvTitle(file, 7028)) return FALSE;
    if (!record) return TRUE;
    const IsdnBytes body = IsdnRecordBody(record, version);
    // A status of 0 without entries ends here too and gets text 7195; only status 1 gets 7198.
    if (!Available(body))
        return WriteIsdnCsvRow(file, {IsdnText(808), IsdnText(body.Byte(1) == 1 ? 7198 : 7195)});
    if (!WriteIsdnCsvRow(file, {AvailableText(body)})) return FALSE;
    const CString number = X31NumberText(body);
    if (!number.IsEmpty() && !WriteIsdnCsvRow(file, {number})) return FALSE;
    if (!WriteIsdnCsvRow(file, {u"TEI", u"L2", u"L3", u"Cause", u"Diag"})) return FALSE;
    // A record carries all five columns, so the "?" form is not used here.
    for (int i = 0, n = X31TeiCount(body); i < n; ++i)
        if (!WriteIsdnCsvRow(file, EntryColumns(body, i, false))) return FALSE;
    return TRUE;
}
