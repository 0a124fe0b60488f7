// CFilterAll: the record filter chain of one trace table view. It decides,
// record by record, whether the view shows a trace record, and it is the
// view's door to the filter library (edit, load and reset of the filter
// settings). It binds copies of its own of the decoder and of the filter
// library, so each view edits and evaluates its filter on its own.
//
// The chain judges in this order and stops at the first test that fails:
// source, record range, record types, text, date and time window, then the
// decoder's Filter export (the protocol criteria).
//
// Two forms judge a record: Pass on the user-interface thread, reading the
// view's own trace window through its IFilterHost, and PassSnapshot on any
// thread, from a CFilterSnapshot taken on the user-interface thread. Both
// give the same verdict for the same settings and window state.
#pragma once

#include "binders.h"
#include "childfrm.h"
#include "searchpattern.h"

#include "../../filter/filter_settings.h"
#include "../../filter/filter_tree_state.h"

#include <afxwin.h>

#include <array>
#include <memory>
#include <vector>

class CTraceMDIDoc;

#define IDS_FILTER_MENU_UNAVAILABLE 40043

// What the filter chain reads of its view's own trace window. The view
// implements it; every call comes on the user-interface thread.
class IFilterHost {
public:
    virtual ~IFilterHost() = default;
    // The protocol byte of the view's trace window (0 ISDN D channel, 1 V5).
    virtual BYTE FilterProtocol() = 0;
    // The trace window's direction table; null (and *pCount 0) when the view
    // has no trace window.
    virtual const TraceDirEntry* FilterDirections(size_t* pCount) = 0;
    // The devices of the view's document, in list order.
    virtual std::vector<_STraceDevice> FilterDevices() = 0;
    // The trace window's decode pane: its stored category mask and the
    // decoder it decodes with. FALSE when the window has no decode pane.
    virtual BOOL FilterDecodePane(DWORD* pStoredMask, CDecodeDLL** ppDecoder) = 0;
};

// Everything a record's verdict depends on, copied on the user-interface
// thread, so that a worker can judge records while the view changes.
struct CFilterSnapshot {
    FILTER_SETTINGS settings{};
    BYTE protocol = 0;
    std::vector<TraceDirEntry> directions;
    std::vector<_STraceDevice> devices;
    // The text criterion: whether the window had a decode pane, the mask it
    // decodes with (already made effective) and the pane's decoder.
    BOOL bTextPane = FALSE;
    DWORD textMask = 0;
    CDecodeDLL* pTextDecoder = nullptr;
    // The chain's own decoder (protocol criteria); null when it did not load.
    CDecodeDLL* pDecoder = nullptr;
};

class CFilterAll : public CWnd {
public:
    static constexpr int kSourceEntries = kFilterTreeStates;

    CFilterAll();
    ~CFilterAll() override;
    CFilterAll(const CFilterAll&) = delete;
    CFilterAll& operator=(const CFilterAll&) = delete;

    // The view's own trace window; Pass, MatchText and EditFilter read it.
    void SetHost(IFilterHost* pHost) { m_pHost = pHost; }

    // TRUE when the record is shown in a window of the given protocol.
    BOOL Pass(const _STRACE* rec, BYTE protocol);
    // The text criterion for one record: decoded with the decode pane's own
    // (effective) mask when bPaneMask, else with kSearchDecodeMask, and
    // searched for the prepared pattern. FALSE with no pattern, no trace
    // window, no decode pane or no entry of the document for the record's
    // device.
    BOOL MatchText(const _STRACE* rec, BOOL bPaneMask);
    // Opens the filter editor; the editor's result (IDOK = 1), or -1 when it
    // cannot be opened (message 40043 shown).
    int EditFilter(CWnd* pParent);
    // Loads a filter file into the settings; FALSE (message 40043) without
    // the filter library.
    BOOL LoadFilter(const CString& path);
    // The filter library's defaults; the source table's marks are reset.
    void ResetFilter();
    // The text pattern from the settings, present until ReleaseTextSearch.
    BOOL PrepareTextSearch();
    void ReleaseTextSearch();

    // Builds the settings' defaults from a document: with bClear the record
    // is zeroed and reset first; then the editor record count, the trace's
    // first and last time, the range end and record count, and one selected
    // source slot per device of the document.
    BOOL InitSettingsFromDocument(CTraceMDIDoc& doc, BOOL bClear);

    // Copies what a verdict depends on, for PassSnapshot on another thread.
    void TakeSnapshot(BYTE protocol, CFilterSnapshot& out);
    // Exactly Pass's verdict, from a snapshot; any thread. pattern is the
    // calling thread's own text pattern (from MakeTextPattern); null makes
    // an active text criterion fail.
    static BOOL PassSnapshot(const CFilterSnapshot& snapshot, const _STRACE* rec, CSearchPattern* pattern);
    // A text pattern from a snapshot's settings; null when the text
    // criterion is off or its text cannot be set.
    static std::unique_ptr<CSearchPattern> MakeTextPattern(const FILTER_SETTINGS& settings);

    FILTER_SETTINGS& Settings() { return m_settings; }
    const FILTER_SETTINGS& Settings() const { return m_settings; }
    BOOL IsActive() const { return m_settings.filterActive != 0; }
    BOOL IsTextActive() const { return m_settings.textActive != 0; }
    DWORD GetEditorRecordCount() const { return m_dwEditorRecords; }
    void SetEditorRecordCount(DWORD n) { m_dwEditorRecords = n; }
    // The source table handed to the editor and to ResData.
    FILTER_TREE_STATE* SourceTable() { return m_sources.data(); }
    CDecodeDLL* Decoder() const { return m_pDecoder; }
    BOOL HasFilterLibrary() const { return m_pFilterDll && m_pFilterDll->GetModule(); }

private:
    void ResetSourceTable();

    DWORD m_dwEditorRecords = 0;
    FILTER_SETTINGS m_settings{};
    const void* const* m_ptFilterInfo = nullptr;
    std::array<FILTER_TREE_STATE, kSourceEntries> m_sources{};
    std::unique_ptr<CSearchPattern> m_pPattern;
    CFilterDLL* m_pFilterDll = nullptr;
    CDecodeDLL* m_pDecoder = nullptr;
    IFilterHost* m_pHost = nullptr;
};
