// The defaults of the filter settings record.
#include "filter_settings.h"
#include "filter_info.h"

#include <algorithm>
#include <cstring>

namespace {

// The record is packed: its arrays are written through the member itself,
// never through a reference or pointer that would claim 4-byte alignment
// (std::size would bind one), and counted with _countof (sizeof).
#define QX_SET_ALL(flags, value)                                                                             \
    for (size_t i_ = 0; i_ < _countof(flags); ++i_)                                                          \
    (flags)[i_] = (value)

// Clears the flags and sets those of the list's codes; codes beyond the
// array are left out.
#define QX_FLAGS_FROM(forEach, flags, list)                                                                  \
    do {                                                                                                     \
        QX_SET_ALL(flags, 0);                                                                                \
        forEach(list, [&](unsigned code_) {                                                                  \
            if (code_ < _countof(flags)) (flags)[code_] = 1;                                                 \
        });                                                                                                  \
    } while (0)

// A missing array gives a null list, the same result as a null entry in it, so callers handle one
// case only. The index is not checked, and the caller must use the list's real type.
const qx::filter::CodeText* ListAt(const void* const* info, int index) {
    return info ? static_cast<const qx::filter::CodeText*>(info[index]) : nullptr;
}

const qx::filter::ProtTables* TablesAt(const void* const* info, int index) {
    return info ? static_cast<const qx::filter::ProtTables*>(info[index]) : nullptr;
}

// T is itself a pointer type, which is why null can stand for a missing table. The codeset is not
// checked; the caller's loop keeps it within 0 to 7.
template <class T> T PerCodeset(T const* lists, int codeset) {
    return lists ? lists[codeset] : nullptr;
}

void ClearAddress(FILTER_ADDR_ENTRY& entry) {
    entry.on = 0;
    entry.value = 0; // the reserved word stays
}

// Fills the message and information-element blocks of the four ISDN protocols. A protocol without
// tables still has its words cleared and ends with all its pass flags at 0.
void ResetIsdnLayer3(FILTER_SETTINGS& s, const void* const* info) {
    using namespace qx::filter;
    // Must stay in the order of IsdnFilterProtocol, since p selects the table here and the block
    // in the record: p = 3 pairs kInfoCornet with messages[FILTER_PROT_CORNET].
    static constexpr int kTables[FILTER_ISDN_PROTOCOLS] = {kInfoQ931, kInfo1tr6N0, kInfo1tr6N1, kInfoCornet};
    for (int p = 0; p < FILTER_ISDN_PROTOCOLS; ++p) {
        const ProtTables* tables = TablesAt(info, kTables[p]);
        FILTER_MESSAGES& m = s.messages[p];
        m.active = m.mode = 0;
        m.standardExtraOn = m.standardExtraType = 0;
        m.nationalExtraOn = m.nationalExtraType = 0;
        QX_FLAGS_FROM(ForEachCode, m.standard, tables ? tables->messages : nullptr);
        QX_FLAGS_FROM(ForEachCode, m.national, tables ? tables->national : nullptr);

        FILTER_INFO_ELEMENTS& ie = s.infoElements[p];
        ie.active = 0;
        for (int cs = 0; cs < 8; ++cs) {
            FILTER_CODESET& c = ie.codeset[cs];
            c.singleOctetExtraOn = c.singleOctetExtraCode = 0;
            c.variableExtraOn = c.variableExtraCode = 0;
            // There are 128 flags per codeset, so a listed code of 127 sets the last one and 128
            // is dropped.
            QX_FLAGS_FROM(ForEachCode, c.singleOctet,
                          tables ? PerCodeset(tables->singleOctetNames, cs) : nullptr);
            // The variable-length elements come in another kind of list, hence ForEachIe in place
            // of ForEachCode; the limit of 128 is the same.
            QX_FLAGS_FROM(ForEachIe, c.variable, tables ? PerCodeset(tables->variable, cs) : nullptr);
        }
    }
}

// Takes no value lists: the V5 pass flags all start at 1, also for codes that no list names,
// whereas the ISDN flags start at 1 only for listed codes.
void ResetV5(FILTER_SETTINGS& s) {
    FILTER_EF_BLOCK& ef = s.ef;
    ef.active = ef.mode = 0;
    QX_SET_ALL(ef.pass, 1);
    for (FILTER_ADDR_ENTRY& a : ef.isdnAddr)
        ClearAddress(a);

    s.v5Layer3Active = 0;
    for (int p = 0; p < V5_PROTOCOLS; ++p) {
        FILTER_V5_PROTOCOL& b = s.v5[p];
        b.active = b.addrActive = b.msgActive = b.ieActive = 0;
        b.addrMode = b.msgMode = 0;
        // Stops at 3 because entries 3 to 5 are used by the Control block alone and are cleared
        // for it further down.
        for (int i = 0; i < 3; ++i)
            ClearAddress(b.addr[i]);
        b.standardExtraOn = b.standardExtraType = 0;
        b.singleOctetExtraOn = b.singleOctetExtraCode = 0;
        b.variableExtraOn = b.variableExtraCode = 0;
        QX_SET_ALL(b.standard, 1);
        QX_SET_ALL(b.singleOctet, 1);
        QX_SET_ALL(b.variable, 1);
    }
    // Only the Control block uses its port-kind words and its PSTN addresses;
    // the other blocks' words there are left as they are.
    FILTER_V5_PROTOCOL& control = s.v5[V5EF_CONTROL];
    control.isdnPorts = control.pstnPorts = control.commonControl = 1;
    for (int i = 3; i < 6; ++i)
        ClearAddress(control.addr[i]);
}

} // namespace

// Works from the trace's extent and record count already in the record, so the host must have
// written those before the call.
void ResetSettings(FILTER_SETTINGS* settings, const void* const* info) {
    using namespace qx::filter;
    if (!settings) return;
    FILTER_SETTINGS& s = *settings;

    // The window and the range cover the whole trace.
    s.timeFrom = s.traceFirst;
    s.timeTo = s.traceLast;
    // Records count from 1 and the last is included: a count of 500 gives 1 to 500, and a count of
    // 0 gives 1 to 0, a range that holds no record.
    s.firstRecord = 1;
    s.lastRecord = s.recordCount;

    s.filterActive = s.deviceActive = s.rangeActive = s.timeActive = s.frameNoActive = 0;
    s.dataActive = s.protocolActive = s.frameActive = 0;
    for (FILTER_SOURCE& src : s.sources)
        src.selected = 1;

    s.layer1Active = 0;
    // The pass flags are on although the level is off, so switching the level on does not by
    // itself exclude any of these records.
    s.layer1StatusPass = s.crcOkPass = s.crcErrorPass = 1;

    s.layer2Active = 0;
    s.sapiActive = s.sapiMode = 0;
    // The array has 64 flags, so a listed code above 63 is ignored. Without a list they all stay
    // 0, and no SAPI is marked as passing.
    QX_FLAGS_FROM(ForEachCode, s.sapiPass, ListAt(info, kInfoSapi));
    QX_SET_ALL(s.sapiExtraOn, 0);
    QX_SET_ALL(s.sapiExtraValue, 0);
    s.teiActive = s.teiMode = 0;
    // Unlike the SAPI flags, these have no value list behind them and start with no TEI selected.
    QX_SET_ALL(s.teiPass, 0);
    s.teiBroadcastCheck = 0;
    QX_SET_ALL(s.teiChecks, 0);
    s.typeActive = 0;
    // The three frame kinds have arrays of different sizes (2, 4 and 64), and each list is cut off
    // at the size of its own array.
    QX_FLAGS_FROM(ForEachCode, s.iPass, ListAt(info, kInfoIFrames));
    QX_FLAGS_FROM(ForEachCode, s.sPass, ListAt(info, kInfoSFrames));
    QX_FLAGS_FROM(ForEachCode, s.uPass, ListAt(info, kInfoUFrames));

    s.layer3Active = s.basicCallActive = 0;
    s.pdActive = s.pdMode = 0;
    QX_FLAGS_FROM(ForEachCode, s.pdPass, ListAt(info, kInfoPd));
    s.pdExtraOn = s.pdExtraValue = 0;
    s.crActive = s.crMode = s.crDummy = s.crGlobal = 0;
    for (FILTER_CR_ENTRY& e : s.crEntries) {
        e.on = 0;
        // Length 1 with value 1 lies within the range allowed for a one-octet reference, so an
        // entry that is merely switched on is already valid; a value of 0 would not be.
        e.length = 1;
        e.value = 1;
    }
    s.messagesActive = s.infoElementsActive = 0;
    ResetIsdnLayer3(s, info);

    ResetV5(s);

    s.textActive = 0;
    // Clears the whole array and not just the first character, because the record is written to a
    // filter file byte for byte and old text after the NUL would go with it.
    std::memset(s.text, 0, sizeof s.text);
    s.textMatchCase = s.textVisibleOnly = 0;

    s.otherActive = 0;
    // As with layer 1, these kinds pass by default, so turning on the switch above hides none of
    // them until a flag is cleared.
    s.userToNetPass = s.netToUserPass = s.testerPass = 1;
    s.sarnicStartPass = s.sarnicResultPass = s.sarnicStopPass = 1;
}

#undef QX_FLAGS_FROM
#undef QX_SET_ALL
