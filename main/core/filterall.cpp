/*
 * Judges trace records against one view's filter settings and passes editing, loading and
 * resetting of those settings to the filter library. Pass and PassSnapshot both end in JudgeRecord
 * and differ in where their data comes from: the live host, or a copy made by TakeSnapshot. An
 * active text criterion also needs a pattern, from PrepareTextSearch for Pass or from
 * MakeTextPattern for PassSnapshot; without it the record fails. Snapshots hold plain pointers to
 * decoders, so those decoders must outlive every use of the snapshot.
 */
#include "filterall.h"

#include "decodetext.h"
#include "resource.h"
#include "tracemdidoc.h"
#include "zodovmdi.h"

#include "win/resources.h"

#include <cstring>
#include <string>

namespace {

const qx::StringTableEntry kFilterStrings[] = {
    {IDS_FILTER_MENU_UNAVAILABLE,
     u"The filter menu can not be constructed since the file \"qxfilter.dll\" was not loaded correctly. "
     u"Please "
     u"you guarantee, that the file is available in the current Quorix directory."},
};
QX_STRING_TABLE(kFilterStrings);

void ShowFilterMenuUnavailable() {
    CString text;
    text.LoadString(IDS_FILTER_MENU_UNAVAILABLE);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

// What the text criterion reads of a trace window.
struct TextWindow {
    // The pointers are borrowed and need to stay valid only while MatchTextIn runs. MatchText
    // fills them from the host, PassSnapshot from the snapshot.
    CDecodeDLL* decoder;
    BYTE protocol;
    const TraceDirEntry* directions;
    size_t nDirections;
    const _STraceDevice* devices;
    size_t nDevices;
    DWORD mask;
};

BOOL MatchLine(LPCWSTR text, void* context) {
    // The context must be the CSearchPattern that MatchTextIn hands to DecodeRecordText, because
    // the cast checks nothing.
    return static_cast<CSearchPattern*>(context)->Match(text);
}

// The text criterion: the record decoded as the window's decode pane would,
// searched for the pattern. FALSE without pattern or device entry.
BOOL MatchTextIn(const TextWindow& w, const _STRACE* rec, CSearchPattern* pattern) {
    if (!pattern) return FALSE;
    const _STraceDevice* source = nullptr;
    // The search ends at the first matching device, so a later entry for the same device has no
    // effect on the decoding.
    for (size_t i = 0; i < w.nDevices && !source; ++i)
        if (IsSameDevice(w.devices[i].dwDevId, rec->dwDevId)) source = &w.devices[i];
    if (!source) return FALSE;
    const DWORD swap = DirectionFlagsFor(w.directions, w.nDirections, rec->dwDevId, true);
    return DecodeRecordText(w.decoder, rec, *source, w.protocol, swap, w.mask, MatchLine, pattern);
}

// A time stamp as one number that orders like year, month, day, hour,
// minute, second; the milliseconds are left out.
UINT64 SecondsKey(const TRACE_TIME& t) {
    // The year sits in the lowest bits of the first word, so comparing the raw words would not
    // order by date. The fields are unpacked here and packed again with the year on top.
    const DWORD w0 = t.dw[0];
    const UINT64 year = w0 & 0xFFF, month = (w0 >> 12) & 0xF, day = (w0 >> 16) & 0x1F;
    const UINT64 hour = (w0 >> 21) & 0x1F, minute = (w0 >> 26) & 0x3F, second = t.dw[1] & 0x3F;
    // Each shift leaves room for the fields below it: 6 bits each for second and minute, 5 each
    // for hour and day, 4 for month. One minute and five seconds add 1 << 6 | 5 = 69. The year
    // reaches past bit 31, hence the 64-bit key.
    return year << 26 | month << 22 | day << 17 | hour << 12 | minute << 6 | second;
}

// A device that matches no slot passes, which matters for traces with more devices than the
// settings have slots.
bool SourcePasses(const FILTER_SETTINGS& s, DEVICE_ID id) {
    if (!s.deviceActive) return true;
    // A later slot of the same device may still reject what an earlier one
    // let through.
    for (const FILTER_SOURCE& slot : s.sources)
        if (IsSameDevice(slot.devId, id) && !slot.selected) return false;
    return true;
}

bool RangePasses(const FILTER_SETTINGS& s, DWORD n) {
    if (!s.frameNoActive) return true;
    // Record numbers count from 0 and the limits from 1, both inclusive: a range of 5 to 10 lets
    // through n = 4 to n = 9.
    return !(n < s.firstRecord - 1 || n > s.lastRecord - 1);
}

bool TypePasses(const FILTER_SETTINGS& s, const _STRACE* rec) {
    if (!s.otherActive) return true;
    switch (rec->bType) {
    case 0x50:
    case 0x52:
        return s.userToNetPass != 0;
    case 0x60:
    case 0x62:
        return s.netToUserPass != 0;
    case 0x51:
    case 0xF0:
    case 0xF2:
    case 0x66:
    case 0x67:
    case 0xFD:
    case 0xFE:
        return s.testerPass != 0;
    case STRACE_BERT:
        // The kind is data byte 2; a shorter record has none and passes.
        if (rec->wLen < 3) return true;
        switch (rec->abData[2]) {
        case 0:
            return s.sarnicStartPass != 0;
        case 1:
            return s.sarnicResultPass != 0;
        case 2:
            return s.sarnicStopPass != 0;
        default:
            return true;
        }
    // Types without a switch of their own pass, so the type criterion can hide only the kinds
    // listed above.
    default:
        return true;
    }
}

bool TimePasses(const FILTER_SETTINGS& s, const TRACE_TIME& t) {
    if (!s.timeActive) return true;
    const UINT64 key = SecondsKey(t);
    // Both ends are inclusive and compared in whole seconds: with an end of 10:15:30, a record at
    // 10:15:30.900 still passes. A start later than the end passes nothing.
    return key >= SecondsKey(s.timeFrom) && key <= SecondsKey(s.timeTo);
}

// The decoder's protocol criteria; passes when there is no decoder.
bool ProtocolPasses(const FILTER_SETTINGS& s, const _STRACE* rec, BYTE protocol, CDecodeDLL* decoder,
                    const TraceDirEntry* directions, size_t nDirections) {
    if (!decoder || !decoder->m_pfnFilter) return true;
    // Lives on the stack, as do settings and param, so the decoder's filter gets pointers that are
    // good only during the call.
    DWORD segment = 0;
    tDecodeSettings settings{protocol, DirectionFlagsFor(directions, nDirections, rec->dwDevId, false),
                             &segment};
    tDecodeParam param{};
    param.rec = rec;
    param.settings = &settings;
    return decoder->m_pfnFilter(&param, &s) != 0;
}

// The whole chain in its order; text is called only for records that pass
// the cheaper tests before it.
template <class TextTest>
BOOL JudgeRecord(const FILTER_SETTINGS& s, const _STRACE* rec, BYTE protocol, CDecodeDLL* decoder,
                 const TraceDirEntry* directions, size_t nDirections, TextTest&& text) {
    // The filterActive flag plays no part in the verdict; only the switches of the single criteria
    // do.
    if (!rec) return FALSE;
    if (!SourcePasses(s, rec->dwDevId) || !RangePasses(s, rec->dwNr) || !TypePasses(s, rec)) return FALSE;
    if (s.textActive && !text()) return FALSE;
    if (!TimePasses(s, rec->stTime)) return FALSE;
    return ProtocolPasses(s, rec, protocol, decoder, directions, nDirections);
}

// "device \ line" of a device description, from the ANSI code page.
CString SourceName(const _STraceDevice& d) {
    // The name fields may be filled to the last byte without a NUL, so the length is bounded by
    // the field and the string copy supplies the terminator that the conversion needs.
    const std::string device(d.szName, strnlen(d.szName, sizeof d.szName));
    const std::string line(d.szLine, strnlen(d.szLine, sizeof d.szLine));
    CString text(CA2W(device.c_str(), CP_ACP));
    text += u" \\ ";
    text += CString(CA2W(line.c_str(), CP_ACP));
    return text;
}

} // namespace

CFilterAll::CFilterAll() {
    m_pDecoder = new CDecodeDLL;
    // The filter info belongs to the decoder, so the destructor clears this pointer along with it.
    // A decoder that fails to load is still kept as an object, unlike the filter library below,
    // where a null pointer stands for a failed load.
    if (m_pDecoder->Load()) m_ptFilterInfo = m_pDecoder->m_ptFilterInfo;
    m_pFilterDll = new CFilterDLL;
    if (!m_pFilterDll->Load()) {
        delete m_pFilterDll;
        m_pFilterDll = nullptr;
        CZodovMDIApp::ReportMissingLibrary(u"QXFILTER.DLL");
    }
    for (FILTER_SOURCE& slot : m_settings.sources)
        slot.devId = 0;
    for (FILTER_TREE_STATE& entry : m_sources) {
        entry = FILTER_TREE_STATE{};
        entry.expanded = 1;
    }
}

CFilterAll::~CFilterAll() {
    m_pPattern.reset();
    delete m_pDecoder;
    m_pDecoder = nullptr;
    m_ptFilterInfo = nullptr;
    delete m_pFilterDll;
    m_pFilterDll = nullptr;
}

void CFilterAll::ResetSourceTable() {
    for (FILTER_TREE_STATE& entry : m_sources) {
        entry.checked = 0;
        entry.expanded = 1;
    }
}

BOOL CFilterAll::Pass(const _STRACE* rec, BYTE protocol) {
    size_t nDirections = 0;
    const TraceDirEntry* directions = m_pHost ? m_pHost->FilterDirections(&nDirections) : nullptr;
    // The text test is passed as a callable, so the costly decoding runs only when JudgeRecord
    // reaches it. MatchText then asks the host again for the current window state.
    return JudgeRecord(m_settings, rec, protocol, m_pDecoder, directions, nDirections,
                       [&] { return MatchText(rec, m_settings.textVisibleOnly); });
}

BOOL CFilterAll::MatchText(const _STRACE* rec, BOOL bPaneMask) {
    if (!rec || !m_pHost || !m_pPattern) return FALSE;
    size_t nDirections = 0;
    const TraceDirEntry* directions = m_pHost->FilterDirections(&nDirections);
    DWORD stored = 0;
    CDecodeDLL* decoder = nullptr;
    // A missing direction table means there is no trace window, and then the decode pane is not
    // asked for. TakeSnapshot keeps the same order, so both forms fail the text test in the same
    // cases.
    if (!directions || !m_pHost->FilterDecodePane(&stored, &decoder)) return FALSE;
    const std::vector<_STraceDevice> devices = m_pHost->FilterDevices();
    const TextWindow window{decoder,
                            m_pHost->FilterProtocol(),
                            directions,
                            nDirections,
                            devices.data(),
                            devices.size(),
                            bPaneMask ? EffectiveDecodeMask(stored) : kSearchDecodeMask};
    return MatchTextIn(window, rec, m_pPattern.get());
}

std::unique_ptr<CSearchPattern> CFilterAll::MakeTextPattern(const FILTER_SETTINGS& settings) {
    if (!settings.textActive) return nullptr;
    // The text field may come from a file without its NUL: it ends at the
    // field's end.
    WCHAR text[sizeof settings.text / sizeof(WCHAR) + 1] = {};
    std::memcpy(text, settings.text, sizeof settings.text);
    auto pattern = std::make_unique<CSearchPattern>();
    if (!pattern->Set(text, settings.textMatchCase)) return nullptr;
    return pattern;
}

BOOL CFilterAll::PrepareTextSearch() {
    // One element longer than the field and zeroed, so the copied text is terminated even when it
    // fills the field.
    WCHAR text[sizeof m_settings.text / sizeof(WCHAR) + 1] = {};
    std::memcpy(text, m_settings.text, sizeof m_settings.text);
    // Replaces any earlier pattern, so call this again after the text or its case setting changes.
    // It does not look at textActive, whereas MakeTextPattern returns null when that is off.
    m_pPattern = std::make_unique<CSearchPattern>();
    return m_pPattern->Set(text, m_settings.textMatchCase);
}

void CFilterAll::ReleaseTextSearch() {
    m_pPattern.reset();
}

int CFilterAll::EditFilter(CWnd* pParent) {
    const BYTE protocol = m_pHost ? m_pHost->FilterProtocol() : 0;
    if (!m_pFilterDll || !m_pDecoder || !m_pFilterDll->GetModule() || !m_pFilterDll->m_pfnEditQxFilter) {
        ShowFilterMenuUnavailable();
        return -1;
    }
    CZodovMDIApp* app = ZodovApp();
    const CString folder = app ? app->m_strFltDir : CString();
    // The library receives the addresses of the live settings and source table, not copies, along
    // with this view's own decoder.
    return m_pFilterDll->m_pfnEditQxFilter(m_pDecoder, &m_settings, m_ptFilterInfo, m_dwEditorRecords,
                                           pParent ? pParent->GetSafeHwnd() : nullptr, m_sources.data(),
                                           folder, protocol);
}

BOOL CFilterAll::LoadFilter(const CString& path) {
    if (!HasFilterLibrary() || !m_pFilterDll->m_pfnLoadFilt) {
        ShowFilterMenuUnavailable();
        return FALSE;
    }
    // TRUE tells that the loader was called, not that the file was read.
    m_pFilterDll->m_pfnLoadFilt(&m_settings, path);
    return TRUE;
}

void CFilterAll::ResetFilter() {
    // Without the library both the settings and the source table stay as they are, and no message
    // appears.
    if (!HasFilterLibrary() || !m_pFilterDll->m_pfnResData) return;
    m_pFilterDll->m_pfnResData(&m_settings, m_ptFilterInfo, nullptr);
    ResetSourceTable();
}

BOOL CFilterAll::InitSettingsFromDocument(CTraceMDIDoc& doc, BOOL bClear) {
    if (bClear) {
        // Zeroing comes before the reset, so the settings start from zero even when the library is
        // not there to fill in its defaults.
        std::memset(&m_settings, 0, sizeof m_settings);
        ResetFilter();
    }
    const DWORD n = doc.GetRecordCount();
    m_dwEditorRecords = n;
    // An empty trace has no first or last record, and n - 1 would wrap around. A failed read below
    // leaves the times it would have set unchanged.
    if (n > 0) {
        std::vector<BYTE> first(STRACE_BUFFER_SIZE), last(STRACE_BUFFER_SIZE);
        if (doc.ReadRecord(0, first.data(), STRACE_BUFFER_SIZE)) {
            const TRACE_TIME t = reinterpret_cast<const _STRACE*>(first.data())->stTime;
            m_settings.timeFrom = m_settings.traceFirst = t;
        }
        if (doc.ReadRecord(n - 1, last.data(), STRACE_BUFFER_SIZE)) {
            const TRACE_TIME t = reinterpret_cast<const _STRACE*>(last.data())->stTime;
            m_settings.timeTo = m_settings.traceLast = t;
        }
        m_settings.lastRecord = n;
        m_settings.recordCount = n;
    }
    // The slots are rebuilt even without bClear, so earlier source selections are lost. Slots past
    // the device count keep the unused mark.
    for (FILTER_SOURCE& slot : m_settings.sources) {
        slot = FILTER_SOURCE{};
        slot.devId = kFilterUnusedSource;
    }
    const std::vector<_STraceDevice> devices = doc.DeviceDescriptions();
    // Devices beyond the number of slots get none. With 3 devices the first 3 slots are filled;
    // surplus devices cannot be deselected and pass the source test.
    const size_t count = std::min(devices.size(), std::size(m_settings.sources));
    for (size_t k = 0; k < count; ++k) {
        FILTER_SOURCE& slot = m_settings.sources[k];
        slot.devId = devices[k].dwDevId;
        decltype(FILTER_SOURCE::name) name{}; // the slot's own may lie unaligned
        // Cuts a long name to the field and always terminates it.
        lstrcpynW(name, SourceName(devices[k]), int(std::size(name)));
        std::memcpy(slot.name, name, sizeof name);
        slot.selected = 1;
    }
    return TRUE;
}

void CFilterAll::TakeSnapshot(BYTE protocol, CFilterSnapshot& out) {
    out.settings = m_settings;
    out.protocol = protocol;
    out.pDecoder = m_pDecoder && m_pDecoder->m_pfnFilter ? m_pDecoder : nullptr;
    // Everything is emptied first, so a snapshot object used a second time keeps nothing of the
    // earlier window when the host, table or pane is gone.
    out.directions.clear();
    out.devices.clear();
    out.bTextPane = FALSE;
    out.textMask = 0;
    out.pTextDecoder = nullptr;
    if (!m_pHost) return;
    size_t nDirections = 0;
    if (const TraceDirEntry* directions = m_pHost->FilterDirections(&nDirections)) {
        out.directions.assign(directions, directions + nDirections);
        DWORD stored = 0;
        CDecodeDLL* decoder = nullptr;
        if (m_pHost->FilterDecodePane(&stored, &decoder)) {
            out.bTextPane = TRUE;
            out.pTextDecoder = decoder;
            // The choice between the pane's mask and the search mask is made now, so a later
            // change in the pane does not alter verdicts from this snapshot.
            out.textMask = m_settings.textVisibleOnly ? EffectiveDecodeMask(stored) : kSearchDecodeMask;
        }
    }
    if (out.bTextPane) out.devices = m_pHost->FilterDevices();
}

BOOL CFilterAll::PassSnapshot(const CFilterSnapshot& snap, const _STRACE* rec, CSearchPattern* pattern) {
    // An empty table goes in as null with count 0, just as Pass supplies it when there is no host.
    const TraceDirEntry* directions = snap.directions.empty() ? nullptr : snap.directions.data();
    return JudgeRecord(
        snap.settings, rec, snap.protocol, snap.pDecoder, directions, snap.directions.size(), [&] {
            // Without a decode pane at snapshot time an active text criterion rejects the record,
            // as MatchText does.
            if (!snap.bTextPane) return FALSE;
            const TextWindow window{snap.pTextDecoder,      snap.protocol,       directions,
                                    snap.directions.size(), snap.devices.data(), snap.devices.size(),
                                    snap.textMask};
            return MatchTextIn(window, rec, pattern);
        });
}
