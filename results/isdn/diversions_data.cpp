/*
 * Turns a count record and a separate list record into the rows of the call diversion table, for
 * the page and for the CSV export. CfSources pairs the two: CfSourcesFromProtocol fills it from
 * the older protocol object, while CfListFromContainer supplies the list from a container.
 * DecodeDiversions then weighs the stated count against what the list may hold and does hold, and
 * CfRowColumns formats a single row for both outputs.
 */
#include "diversions_data.h"

#include "hmp5.h"
#include "measprot.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTenEntries = 10;
constexpr int kLongEntries = 75;
constexpr int kDivertedDigits = 16;
constexpr int kDivertedToDigits = 26;

CString KindText(int kind) {
    if (kind >= 0 && kind <= 2) return IsdnText(7071 + UINT(kind));
    CString text;
    if (kind > 2) text.Format(u"%d", kind);
    return text;
}

// The two code ranges share strings: 32 to 38 map to 7055 to 7061, the same texts as codes 5 to
// 11. Any other code gives an empty text.
CString DiversionServiceText(int code) {
    if (code >= 0 && code <= 11) return IsdnText(7050 + UINT(code));
    if (code >= 32 && code <= 38) return IsdnText(7055 + UINT(code - 32));
    return CString();
}

// The last record of the type (low 15 bits) as a body.
IsdnBytes LastBody(const CHmp5& container, WORD type) {
    const BYTE version = container.GetVersion();
    IsdnBytes last;
    BYTE* record = nullptr;
    for (int i = 0, n = container.GetRecordCount(); i < n; ++i) {
        record = container.NextRecord(record);
        if (!record) break;
        const auto* r = reinterpret_cast<const tagMpRecord*>(record);
        if ((IsdnWholeType(r) & MP_TYPE_MASK) == type) last = IsdnRecordBody(r, version);
    }
    return last;
}

} // namespace

// The size test comes first because the subtraction is unsigned. A type-14 record of 252 bytes
// gives (252 - 2) / 25 = 10 entries, one of 60 bytes only 2, as the incomplete third is dropped.
int CfList::HeldEntries() const {
    if (!Present() || record.size <= firstEntry) return 0;
    return std::min(limit, int((record.size - firstEntry) / kCfEntrySize));
}

IsdnBytes CfList::Entry(int index) const {
    return record.Sub(firstEntry + kCfEntrySize * size_t(index), kCfEntrySize);
}

CfList CfTenEntryList(IsdnBytes type14) {
    return type14.data ? CfList{type14, 2, kTenEntries} : CfList{};
}

CfList CfLongList(IsdnBytes type193) {
    return type193.data ? CfList{type193, 1, kLongEntries} : CfList{};
}

CfList CfListFromContainer(const CHmp5& container) {
    if (IsdnBytes ten = LastBody(container, CF_I_FILD_TYPE); ten.data) return CfTenEntryList(ten);
    return CfLongList(LastBody(container, MP_CF_I_FILD_02_TYPE));
}

// With a fixed header the result points into ownBuffer and listBuffer, so both must live as long
// as it is used.
CfSources CfSourcesFromProtocol(const CMeasureProtocol& protocol, BYTE* ownBuffer, BYTE* listBuffer) {
    CfSources sources;
    if (!IsdnOldFixedHeader(&protocol)) {
        sources.own = IsdnOldTypeData(&protocol, MP_CF_TEST_TYPE);
        sources.list = CfTenEntryList(IsdnOldTypeData(&protocol, CF_I_FILD_TYPE));
        return sources;
    }
    // The call-forwarding field: two diversion bytes, then the list part
    // when the field holds it; a version-2 file keeps the list part as its
    // second block.
    if (!protocol.m_pCfStates || protocol.m_nCfStatesLength < 2) return sources;
    ownBuffer[0] = BYTE(MP_CF_TEST_TYPE);
    ownBuffer[1] = protocol.m_pCfStates[0];
    ownBuffer[2] = protocol.m_pCfStates[1];
    sources.own = {ownBuffer, 3};
    const BYTE* part = nullptr;
    // The first field counts as holding the list part from 253 bytes on (2 + 251); the second
    // block must have exactly 251.
    if (protocol.m_nCfStatesLength >= int(2 + kCfOldListPart))
        part = protocol.m_pCfStates + 2;
    else if (protocol.m_pSecondBlock && protocol.m_nSecondBlockLength == int(kCfOldListPart))
        part = protocol.m_pSecondBlock;
    if (part) {
        // The list part lacks the type byte; putting one in front gives the 252-byte layout with
        // the first entry at byte 2.
        listBuffer[0] = BYTE(CF_I_FILD_TYPE);
        std::memcpy(listBuffer + 1, part, kCfOldListPart);
        sources.list = CfTenEntryList({listBuffer, kCfListRecordSize});
    }
    return sources;
}

std::vector<CString> CfRowColumns(const CfList& list, int row) {
    // An entry has 25 bytes: kind, service, 9 bytes for the diverted number and 14 for the target.
    // Row 3 of a ten-entry list starts at 2 + 2 * 25 = 52.
    const IsdnBytes entry = list.Entry(row - 1);
    CString number;
    number.Format(u"%d", row);
    return {number, KindText(entry.Byte(0)), DiversionServiceText(entry.Byte(1)),
            FormatPackedDigits(entry.Sub(2, 9), kDivertedDigits),
            FormatPackedDigits(entry.Sub(11, 14), kDivertedToDigits)};
}

CfView DecodeDiversions(const CfSources& sources) {
    CfView view;
    const int count = std::max(sources.own.Byte(2), 0);
    const int limit = sources.list.Present() ? sources.list.limit : 0;
    view.rows = std::min({count, limit, sources.list.HeldEntries()});
    // Compares with the list's limit, not with the rows held: a count of 12 against a limit of 10
    // sets it, a short record alone does not. With no list the limit is 0, so a positive count
    // sets it together with noDiversions.
    view.furtherActive = count > limit;
    view.noDiversions = !sources.list.Present() || count == 0;
    view.grid.columns = 5;
    view.grid.fixedColumns = 1;
    auto& header = view.grid.AddRow();
    for (size_t c = 0; c < 5; ++c)
        header[c].text = IsdnText(7066 + UINT(c));
    for (int i = 1; i <= view.rows; ++i) {
        const std::vector<CString> columns = CfRowColumns(sources.list, i);
        auto& row = view.grid.AddRow();
        for (size_t c = 0; c < 5; ++c) {
            row[c].text = columns[c];
            row[c].centred = true;
        }
    }
    return view;
}

BOOL ExportDiversionsCsv(HANDLE file, const tagMpRecord* record, const CHmp5* container) {
    if (!WriteIsdnCsvTitle(file, 7027)) return FALSE;
    // Another record type, or no container, leaves the title alone in the file and still counts as
    // success.
    if (IsdnWholeType(record) != MP_CF_TEST_TYPE || !container) return TRUE;
    std::vector<CString> header;
    for (UINT id = 7066; id <= 7070; ++id)
        header.push_back(IsdnText(id));
    if (!WriteIsdnCsvRow(file, header)) return FALSE;
    // The export runs no filter: the list is looked up here. Whatever the
    // list's limit, the CSV holds at most ten rows and then the note.
    CfSources sources{IsdnRecordBody(record, container->GetVersion()), CfListFromContainer(*container)};
    const CfView view = DecodeDiversions(sources);
    const int count = std::max(sources.own.Byte(2), 0);
    if (sources.list.Present()) {
        for (int i = 1; i <= std::min(view.rows, kTenEntries); ++i)
            if (!WriteIsdnCsvRow(file, CfRowColumns(sources.list, i))) return FALSE;
        if (count == 0 && !WriteIsdnCsvRow(file, {IsdnText(7174)})) return FALSE;
    }
    const bool further = count > kTenEntries;
    return !further || WriteIsdnCsvRow(file, {IsdnText(59167)});
}
