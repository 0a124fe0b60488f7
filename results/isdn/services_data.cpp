/*
 * Turns service test results into a coloured grid and CSV lines. A body is a run of two-byte
 * entries, state then cause, from byte 2 on, and an entry's position picks its service name from
 * the list of the layout type. ServiceBodyFromProtocol finds body and layout in an older protocol,
 * ServiceGrid handles each layout, and ExportServicesCsv writes entries of type 32 alone. Grid and
 * CSV share the state table, the entry limit and the cause rule.
 */
#include "services_data.h"

#include "measprot.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kServicesFirstEntry = 2;
constexpr int kHiddenState = 5; // entries of state 5 and above are not shown
constexpr size_t kOldServices = 10;

struct StateLook {
    // Resource number of the text, resolved by IsdnText when a cell or CSV line is built.
    UINT text;
    COLORREF textColor, bkColor;
};
// One state byte describes both directions, so each state needs a pair of looks.
struct ServiceStateLooks {
    StateLook outgoing, incoming;
};
constexpr StateLook kYesLook{7034, kIsdnBlack, kIsdnGreen};
constexpr StateLook kNoLook{7035, kIsdnWhite, kIsdnRed};
constexpr StateLook kBlankLook{7075, kIsdnBlack, kIsdnLightGrey};
constexpr StateLook kUnknownLook{7036, kIsdnBlue, kIsdnLightGrey};
// Indexed by the state byte: state 1 gives kYesLook outgoing and kNoLook incoming. The table has
// kHiddenState rows, so the test for hidden states also keeps the index in range; raising the
// constant requires new rows.
const ServiceStateLooks kServiceStates[kHiddenState] = {
    {kYesLook, kYesLook},     {kYesLook, kNoLook},        {kNoLook, kBlankLook},
    {kYesLook, kUnknownLook}, {kUnknownLook, kBlankLook},
};

IsdnCell StateCell(const StateLook& look) {
    IsdnCell cell;
    cell.text = IsdnText(look.text);
    cell.textColor = look.textColor;
    cell.bkColor = look.bkColor;
    return cell;
}

// Entries of the layout that lie wholly in the body.
size_t HeldEntries(IsdnBytes body, int layoutType) {
    // An odd last byte is dropped: a 7-byte body holds (7 - 2) / 2 = 2 entries. The size test
    // avoids unsigned wrap-around.
    const size_t held = body.size > kServicesFirstEntry ? (body.size - kServicesFirstEntry) / 2 : 0;
    return std::min(held, ServiceListIds(layoutType).size());
}

CString ServiceCauseText(BYTE state, BYTE cause) {
    CString text;
    // State 0 has no cause to show; for other states even cause 0 is printed, as "0".
    if (state != 0) text.Format(u"%d", int(cause));
    return text;
}

} // namespace

IsdnGrid ServiceGrid(IsdnBytes body, int layoutType) {
    IsdnGrid grid;
    grid.columns = 4;
    grid.fixedColumns = 1;
    auto& header = grid.AddRow();
    for (size_t c = 0; c < 4; ++c)
        header[c].text = IsdnText(310 + UINT(c));
    const std::vector<UINT>& names = ServiceListIds(layoutType);
    for (size_t i = 0, n = HeldEntries(body, layoutType); i < n; ++i) {
        // HeldEntries limits i, so both bytes of the entry lie in the body.
        const BYTE state = body.data[kServicesFirstEntry + 2 * i];
        const BYTE cause = body.data[kServicesFirstEntry + 2 * i + 1];
        // Skips the row but not the position, so later entries keep their own names.
        if (state >= kHiddenState) continue;
        auto& row = grid.AddRow();
        row[0].text = i < names.size() ? IsdnText(names[i]) : CString(u"Undefined");
        row[1] = StateCell(kServiceStates[state].outgoing);
        row[2] = StateCell(kServiceStates[state].incoming);
        row[3].text = ServiceCauseText(state, cause);
        row[3].textColor = kIsdnRed;
        row[3].bkColor = kIsdnLightGrey;
    }
    return grid;
}

IsdnBytes ServiceBodyFromProtocol(const CMeasureProtocol& protocol, BYTE* buffer, int& layoutType) {
    layoutType = 0;
    if (IsdnOldFixedHeader(&protocol)) {
        // layoutType is still 0 here, which tells the caller that there is no result.
        if (!protocol.m_pServices) return {};
        // The header keeps a count and its entries; at most ten of them are
        // those of a type-6 record.
        const size_t entries = std::min<size_t>(protocol.m_pServices[0], kOldServices);
        // Clears all 22 bytes, since byte 1 and the unused entries are not written afterwards.
        std::memset(buffer, 0, kServicesFirstEntry + 2 * kOldServices);
        buffer[0] = MP_SERVICE_TEST_TYPE;
        std::memcpy(buffer + kServicesFirstEntry, protocol.m_pServices + 1, 2 * entries);
        layoutType = MP_SERVICE_TEST_TYPE;
        // The size covers just the copied entries: a count of 3 gives 8 bytes, from which
        // HeldEntries again gets 3. The result points into buffer, which must outlive it.
        return {buffer, kServicesFirstEntry + 2 * entries};
    }
    // The order is the priority: if several types are present, the first one found wins.
    for (int type :
         {MP_SERVICE_TEST_TYPE, MP_SERVICE_12_TEST_TYPE, MP_SERVICE_15_TEST_TYPE, MP_SERVICE_19_TEST_TYPE})
        if (IsdnBytes body = IsdnOldTypeData(&protocol, type); body.data) {
            layoutType = type;
            return body;
        }
    return {};
}

BOOL ExportServicesCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteIsdnCsvTitle(file, 7024)) return FALSE;
    if (IsdnWholeType(record) != MP_SERVICE_19_TEST_TYPE) return TRUE;
    if (!WriteIsdnCsvRow(file, {IsdnText(310), IsdnText(311), IsdnText(312), IsdnText(313)})) return FALSE;
    const IsdnBytes body = IsdnRecordBody(record, version);
    const std::vector<UINT>& names = ServiceListIds(MP_SERVICE_19_TEST_TYPE);
    for (size_t i = 0, n = HeldEntries(body, MP_SERVICE_19_TEST_TYPE); i < n; ++i) {
        const BYTE state = body.data[kServicesFirstEntry + 2 * i];
        if (state >= kHiddenState) continue;
        // names[i] needs no check, as HeldEntries never exceeds the length of the name list.
        if (!WriteIsdnCsvRow(file, {IsdnText(names[i]), IsdnText(kServiceStates[state].outgoing.text),
                                    IsdnText(kServiceStates[state].incoming.text),
                                    ServiceCauseText(state, body.data[kServicesFirstEntry + 2 * i + 1])}))
            return FALSE;
    }
    return TRUE;
}
