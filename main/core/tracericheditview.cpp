/*
 * Shows the decoding of one trace record in a read-only rich edit pane, and exports or prints
 * decodings. ShowRecord reads a record from the document, ShowDecoded has the decoder write it
 * into m_out, and StreamDecoded passes that text to the control. m_dwCurrent remembers the shown
 * record, so that a changed category or a loaded layout can decode it again. Decoding for display
 * needs the document, the trace window, which supplies protocol and direction flags, and the
 * decoder; if one is missing, nothing changes. The pane also supplies its own menu and stores its
 * settings with the window layout.
 */
#include "tracericheditview.h"

#include "childfrm.h"
#include "decodedisplay.h"
#include "decodeexport.h"
#include "decodeprint.h"
#include "manhexedit.h"
#include "prnpagesdlg.h"
#include "traceprintroute.h"
#include "framemessages.h"
#include "graphbarfeed.h"
#include "mainfrm.h"
#include "regstorage.h"
#include "traceviewids.h"
#include "tracemdidoc.h"
#include "zodovmdi.h"

#include <cstring>
#include <vector>

// The call in the constructor makes the linker take in the object file that defines this function.
void TraceViewResourcesLinked();

IMPLEMENT_DYNCREATE(CTraceRichEditView, CRichEditView)

BEGIN_MESSAGE_MAP(CTraceRichEditView, CRichEditView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_SAVE_CHILD_LAYOUT, OnSaveLayout)
ON_MESSAGE(WM_LOAD_CHILD_LAYOUT, OnLoadLayout)
ON_MESSAGE(WM_MP_GET_TOOLBAR, OnGetToolbar)
ON_MESSAGE(WM_VIEW_MENU, OnViewMenu)
ON_COMMAND(ID_DECODE_TITLE, OnToggleHeader)
ON_COMMAND(ID_DECODE_HEX, OnToggleHex)
ON_COMMAND_EX(ID_DECODE_L2_LEVEL1, OnLevel)
ON_COMMAND_EX(ID_DECODE_L2_LEVEL2, OnLevel)
ON_COMMAND_EX(ID_DECODE_L3_LEVEL1, OnLevel)
ON_COMMAND_EX(ID_DECODE_L3_LEVEL2, OnLevel)
ON_COMMAND_EX(ID_DECODE_L3_LEVEL3, OnLevel)
ON_COMMAND_EX(ID_DECODE_L3_LEVEL4, OnLevel)
ON_UPDATE_COMMAND_UI(ID_DECODE_TITLE, OnUpdateCategory)
ON_UPDATE_COMMAND_UI(ID_DECODE_HEX, OnUpdateCategory)
ON_UPDATE_COMMAND_UI(ID_DECODE_L2_LEVEL1, OnUpdateCategory)
ON_UPDATE_COMMAND_UI(ID_DECODE_L2_LEVEL2, OnUpdateCategory)
ON_UPDATE_COMMAND_UI(ID_DECODE_L3_LEVEL1, OnUpdateCategory)
ON_UPDATE_COMMAND_UI(ID_DECODE_L3_LEVEL2, OnUpdateCategory)
ON_UPDATE_COMMAND_UI(ID_DECODE_L3_LEVEL3, OnUpdateCategory)
ON_UPDATE_COMMAND_UI(ID_DECODE_L3_LEVEL4, OnUpdateCategory)
ON_COMMAND(ID_DECODE_MANUAL_INPUT, OnManualInput)
ON_COMMAND(ID_DECODE_WORD_WRAP, OnWordWrap)
ON_UPDATE_COMMAND_UI(ID_DECODE_WORD_WRAP, OnUpdateWordWrap)
ON_COMMAND(ID_EXPORT_TRACE_DATA, OnExportCurrent)
ON_COMMAND(ID_FILE_PRINT, OnPrintCurrent)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdatePrintCurrent)
ON_MESSAGE(WM_PRINT_ABORTED, OnPrintAborted)
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The category bit of each level or toggle command.
struct CategoryCommand {
    UINT nID;
    DWORD dwBit;
    DWORD dwGroup; // 0: a toggle
};
// OnLevel and OnUpdateCategory both look commands up here, so a new level needs a row in this
// table besides its two message map entries.
constexpr CategoryCommand kCategoryCommands[] = {
    {ID_DECODE_TITLE, DCAT_HEADER, 0},
    {ID_DECODE_HEX, DCAT_HEX, 0},
    {ID_DECODE_L2_LEVEL1, DCAT_L2, CTraceRichEditView::kL2Group},
    {ID_DECODE_L2_LEVEL2, DCAT_L2_BITS, CTraceRichEditView::kL2Group},
    {ID_DECODE_L3_LEVEL1, DCAT_L3, CTraceRichEditView::kL3Group},
    {ID_DECODE_L3_LEVEL2, DCAT_IE, CTraceRichEditView::kL3Group},
    {ID_DECODE_L3_LEVEL3, DCAT_IE_HEX, CTraceRichEditView::kL3Group},
    {ID_DECODE_L3_LEVEL4, DCAT_L3_BITS, CTraceRichEditView::kL3Group},
};

const CategoryCommand* FindCategory(UINT nID) {
    for (const CategoryCommand& c : kCategoryCommands)
        if (c.nID == nID) return &c;
    return nullptr;
}

// Reads record n of a document for the decoder's segment fetch.
int FetchDocumentRecord(UINT_PTR user, DWORD number, DWORD size, BYTE* buffer) {
    auto* doc = reinterpret_cast<CTraceMDIDoc*>(user);
    return doc && doc->ReadRecord(number, buffer, size) ? 1 : 0;
}

} // namespace

CTraceRichEditView::CTraceRichEditView() {
    TraceViewResourcesLinked();
    m_out.Reserve((int)m_dwOutSize);
}

CTraceRichEditView::~CTraceRichEditView() = default;

CTraceMDIDoc* CTraceRichEditView::GetDocument() const {
    return dynamic_cast<CTraceMDIDoc*>(m_pDocument);
}

CChildFrame* CTraceRichEditView::TraceWindow() const {
    // GetParentFrame needs a window, and the frame may be of another class, so callers must expect
    // null.
    return m_hWnd ? dynamic_cast<CChildFrame*>(GetParentFrame()) : nullptr;
}

int CTraceRichEditView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CRichEditView::OnCreate(lpcs) == -1) return -1;
    m_menu.LoadMenu(IDR_DECODE_MENU);
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof(cf);
    // dwEffects stays zero, so naming bold, italic, underline and strikeout in the mask switches
    // them off. The height is in twips: 8 * 20 is 8 points.
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    cf.yHeight = 8 * 20;
    cf.crTextColor = RGB(0, 0, 0);
    cf.bPitchAndFamily = kDecodePitchAndFamily;
    lstrcpynW(cf.szFaceName, kDecodeFaceName, LF_FACESIZE);
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
    m_nWordWrap = WrapNone;
    WrapChanged();
    GetRichEditCtrl().SetReadOnly(TRUE);
    return 0;
}

void CTraceRichEditView::OnDestroy() {
    ForgetGraphViews(GetDocument(), nullptr, this);
    CRichEditView::OnDestroy();
}

// ---- categories -----------------------------------------------------------------------------

DWORD CTraceRichEditView::EffectiveMask() const {
    return EffectiveDecodeMask(m_dwDecodeMask);
}

void CTraceRichEditView::SetLevel(DWORD dwLevel, DWORD dwGroup) {
    // Read before the group is cleared, because choosing the level that is already set switches it
    // off. With DCAT_L3 set, choosing DCAT_IE replaces it; choosing DCAT_IE again leaves the group
    // empty.
    const bool wasSet = (m_dwDecodeMask & dwLevel) != 0;
    m_dwDecodeMask &= ~dwGroup;
    if (!wasSet) m_dwDecodeMask |= dwLevel;
    Refresh();
}

void CTraceRichEditView::ToggleCategory(DWORD dwBit) {
    m_dwDecodeMask ^= dwBit;
    Refresh();
}

void CTraceRichEditView::OnToggleHeader() {
    ToggleCategory(DCAT_HEADER);
}

void CTraceRichEditView::OnToggleHex() {
    ToggleCategory(DCAT_HEX);
}

BOOL CTraceRichEditView::OnLevel(UINT nID) {
    const CategoryCommand* c = FindCategory(nID);
    // FALSE lets the framework route the command on to other handlers.
    if (!c) return FALSE;
    SetLevel(c->dwBit, c->dwGroup);
    return TRUE;
}

void CTraceRichEditView::OnUpdateCategory(CCmdUI* pCmdUI) {
    const CategoryCommand* c = FindCategory(pCmdUI->m_nID);
    pCmdUI->SetRadio(c && (m_dwDecodeMask & c->dwBit) != 0);
}

// ---- decoding -------------------------------------------------------------------------------

DWORD CTraceRichEditView::DirectionFlags(DEVICE_ID id) const {
    CChildFrame* frame = TraceWindow();
    return frame ? frame->DirectionFlags(id) : 0;
}

BOOL CTraceRichEditView::ShowRecord(DWORD nRecord) {
    CTraceMDIDoc* doc = GetDocument();
    // Record indexes start at 0 here, so the record count itself is already out of range.
    if (!doc || nRecord >= doc->GetRecordCount()) return FALSE;
    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
    if (!doc->ReadRecord(nRecord, buffer.data(), STRACE_BUFFER_SIZE)) return FALSE;
    return ShowDecoded(reinterpret_cast<const _STRACE*>(buffer.data()));
}

// The source device is the one passed in or, without one, the document's entry for the record's
// device id. A failed decode returns before m_dwCurrent and the control are touched, so the pane
// keeps its old text.
BOOL CTraceRichEditView::ShowDecoded(const _STRACE* pRecord, const _STraceDevice* pDevice) {
    CTraceMDIDoc* doc = GetDocument();
    CChildFrame* frame = TraceWindow();
    CZodovMDIApp* app = ZodovApp();
    CDecodeDLL* decoder = app ? app->GetDecoder() : nullptr;
    if (!pRecord || !doc || !frame || !decoder) return FALSE;
    const _STraceDevice* source = pDevice ? pDevice : doc->Devices().FindDeviceDesc(pRecord->dwDevId);
    if (!source) return FALSE;
    DWORD segment = 0;
    tDecodeSettings settings{frame->m_byProtocol, DirectionFlags(pRecord->dwDevId), &segment};
    int result = decoder->DecodeToBuffer(source, pRecord, EffectiveMask(), m_out, FetchDocumentRecord,
                                         (UINT_PTR)doc, FALSE, &settings);
    if (result == 1) return FALSE;
    // A result of 2 leads to a second decode, with the segment argument TRUE, only if the pane is
    // set to segmented and the caller gave no device. Otherwise the text of the first decode is
    // shown.
    if (result == 2 && !pDevice && m_bSegmented) {
        CWaitCursor wait;
        if (decoder->DecodeToBuffer(source, pRecord, EffectiveMask(), m_out, FetchDocumentRecord,
                                    (UINT_PTR)doc, TRUE, &settings) == 1)
            return FALSE;
    }
    m_dwCurrent = pRecord->dwNr;
    StreamDecoded();
    return TRUE;
}

void CTraceRichEditView::StreamDecoded() {
    if (m_hWnd) StreamDecodeRtf(m_hWnd, m_out.m_pData, m_out.m_dwUsed);
}

// Decodes for a search without touching m_out or m_dwCurrent, so the pane keeps its display. The
// text goes to the callback, and the mask is the caller's, not the pane's.
BOOL CTraceRichEditView::DecodeForSearch(const _STRACE* pRecord, PFN_DECODED_TEXT pfn, void* pContext,
                                         DWORD dwMask) {
    CTraceMDIDoc* doc = GetDocument();
    CChildFrame* frame = TraceWindow();
    CZodovMDIApp* app = ZodovApp();
    CDecodeDLL* decoder = app ? app->GetDecoder() : nullptr;
    if (!pRecord || !pfn || !doc || !frame || !decoder) return FALSE;
    const _STraceDevice* source = doc->Devices().FindDeviceDesc(pRecord->dwDevId);
    if (!source) return FALSE;
    const auto& table = frame->DirectionTable();
    const DWORD flags = DirectionFlagsFor(table.data(), table.size(), pRecord->dwDevId, true);
    return DecodeRecordText(decoder, pRecord, *source, frame->m_byProtocol, flags, dwMask, pfn, pContext);
}

void CTraceRichEditView::Refresh() {
    // A hidden pane does no decoding here; a mask changed meanwhile takes effect with the next
    // record shown.
    if (m_hWnd && IsWindowVisible() && m_dwCurrent != kNoRecord) ShowRecord(m_dwCurrent);
}

void CTraceRichEditView::ClearDecode() {
    m_dwCurrent = kNoRecord;
    // Only the length is reset; the allocated buffer stays for the next decoding.
    m_out.m_dwUsed = 0;
    StreamDecoded();
}

// ---- settings -------------------------------------------------------------------------------

void CTraceRichEditView::ExchangeSettings(CRegStorage& reg, BOOL bWrite) {
    // One table serves reading and writing, so the value names and limits are the same for both.
    // Each row ends with default, minimum and maximum; the buffer sizes use their default as the
    // minimum too.
    const REG_DWORD_ROW rows[] = {
        {&m_dwDecodeMask, u"TREV_DecodeMask", kDefaultMask, 0, 0xFFFFFFFF},
        {&m_dwOutSize, u"TREV_DCDOutSize", kDefaultBufferSize, kDefaultBufferSize, kMaxBufferSize},
        {&m_dwStrOutSize, u"TREV_DCDStrOutSize", kDefaultBufferSize, kDefaultBufferSize, kMaxBufferSize},
    };
    reg.ReadDwordTable(rows, (int)std::size(rows), bWrite);
}

LRESULT CTraceRichEditView::OnSaveLayout(WPARAM wParam, LPARAM lParam) {
    auto* reg = reinterpret_cast<CRegStorage*>(wParam);
    // wParam is a pointer to the caller's registry object and lParam the window number, so this
    // message must be sent, not posted.
    if (!reg || !reg->OpenNumberedSubKey(u"Window", (int)lParam)) return FALSE;
    ExchangeSettings(*reg, TRUE);
    return TRUE;
}

LRESULT CTraceRichEditView::OnLoadLayout(WPARAM wParam, LPARAM lParam) {
    auto* reg = reinterpret_cast<CRegStorage*>(wParam);
    if (!reg || !reg->OpenNumberedSubKey(u"Window", (int)lParam)) return FALSE;
    ExchangeSettings(*reg, FALSE);
    // The buffers take the loaded sizes; the current record is shown again.
    delete[] m_out.m_pData;
    // The old pointer and sizes are cleared before Reserve, so that it starts from an empty buffer
    // instead of the freed one.
    m_out.m_pData = nullptr;
    m_out.m_dwCapacity = m_out.m_dwUsed = 0;
    m_out.Reserve((int)m_dwOutSize);
    if (m_dwCurrent != kNoRecord) ShowRecord(m_dwCurrent);
    return TRUE;
}

LRESULT CTraceRichEditView::OnGetToolbar(WPARAM, LPARAM) {
    return IDR_DECODE_TOOLBAR;
}

namespace {
// The trace window's layout commands, in the order of its menu.
constexpr UINT kLayoutCommands[] = {ID_ENLARGE_DECODE, ID_ENLARGE_TRACE, ID_TRACE_AND_DECODE, ID_SWITCH_PANE};
} // namespace

void CTraceRichEditView::ShowLayoutCommands(BOOL bShow) {
    CMenu* popup = m_menu.GetSubMenu(0);
    // The flag records whether the items are in the menu; without this test a repeated call would
    // append them twice.
    if (!popup || bShow == m_bLayoutCommands) return;
    if (bShow) {
        // The items as the trace window's menu holds them.
        CMenu traceMenu;
        // A return here leaves the flag unchanged, so the next menu request tries again.
        if (!traceMenu.LoadMenu(IDR_TRACE_VIEW_MENU)) return;
        popup->AppendMenu(MF_SEPARATOR);
        for (UINT id : kLayoutCommands) {
            CString text;
            if (traceMenu.GetMenuString(id, text, MF_BYCOMMAND)) popup->AppendMenu(MF_STRING, id, text);
        }
    } else {
        for (UINT id : kLayoutCommands)
            popup->DeleteMenu(id, MF_BYCOMMAND);
        // With the commands gone, the separator added before them is the last item; its state is
        // checked so that an ordinary item is not removed.
        const int last = popup->GetMenuItemCount() - 1;
        if (last >= 0 && (popup->GetMenuState((UINT)last, MF_BYPOSITION) & MF_SEPARATOR))
            popup->DeleteMenu((UINT)last, MF_BYPOSITION);
    }
    m_bLayoutCommands = bShow;
}

LRESULT CTraceRichEditView::OnViewMenu(WPARAM, LPARAM) {
    // The menu is brought up to date on each request, so the layout commands are in it only while
    // the split view reports decode only. m_menu keeps ownership of the handle returned.
    if (CChildFrame* frame = TraceWindow()) ShowLayoutCommands(frame->SplitView().IsDecodeOnly());
    return (LRESULT)m_menu.GetSafeHmenu();
}

void CTraceRichEditView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CRichEditView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (!bActivate || pActivateView != this) return;
    // WM_VIEW_MENU has two uses: sent to this view it returns a menu handle, and sent to the main
    // frame it carries that handle in wParam.
    if (CMainFrame* frame = CMainFrame::Instance())
        if (LRESULT menu = SendMessage(WM_VIEW_MENU)) frame->SendMessage(WM_VIEW_MENU, (WPARAM)menu);
}

// ---- manual input, export, printing ---------------------------------------------------------

DecodeTextOptions CTraceRichEditView::PaneOptions() const {
    DecodeTextOptions options;
    options.mask = EffectiveMask();
    options.segmented = m_bSegmented;
    if (CChildFrame* frame = TraceWindow()) {
        options.protocol = frame->m_byProtocol;
        // The options keep a pointer into the frame's direction table, not a copy, so they must be
        // used before that table can change.
        options.directions = frame->DirectionTable().data();
        options.directionCount = frame->DirectionTable().size();
    }
    return options;
}

void CTraceRichEditView::OnWordWrap() {
    m_nWordWrap = m_nWordWrap == WrapNone ? WrapToWindow : WrapNone;
    WrapChanged();
}

void CTraceRichEditView::OnUpdateWordWrap(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_nWordWrap != WrapNone);
}

void CTraceRichEditView::OnManualInput() {
    CManHexEdit dlg(this);
    if (dlg.DoModal() != IDOK) return;
    alignas(4) BYTE raw[STRACE_BUFFER_SIZE];
    auto* rec = reinterpret_cast<_STRACE*>(raw);
    // Passing a device skips the document's device lookup and the segmented second decode, as this
    // record was typed in and not read from the trace.
    if (dlg.BuildRecord(rec)) ShowDecoded(rec, &ManualInputDevice());
}

BOOL CTraceRichEditView::ExportText(const std::vector<DWORD>* list) {
    CTraceMDIDoc* doc = GetDocument();
    CZodovMDIApp* app = ZodovApp();
    CDecodeDLL* decoder = app ? app->GetDecoder() : nullptr;
    if (!doc || !decoder) return FALSE;
    CDocRecordSource records(*doc);
    // The traces' folder, not whichever folder a file dialog used last.
    return RunDecodeExport(this, *decoder, records, PaneOptions(), list, app->m_strQtfDir.GetString());
}

void CTraceRichEditView::OnExportCurrent() {
    if (m_dwCurrent == kNoRecord) return;
    // Lists number records from 1 while m_dwCurrent counts from 0: the first record, 0, goes in as
    // 1.
    const std::vector<DWORD> list = {m_dwCurrent + 1};
    ExportText(&list);
}

BOOL CTraceRichEditView::PrintDecode(HDC hdc, const std::vector<DWORD>* list, BOOL bSegmented) {
    CTraceMDIDoc* doc = GetDocument();
    CZodovMDIApp* app = ZodovApp();
    CDecodeDLL* decoder = app ? app->GetDecoder() : nullptr;
    if (!doc || !decoder || !m_hWnd) return FALSE;
    // The decodings are formatted in a hidden control of their own, so that
    // the pane keeps showing its record.
    HWND text = ::CreateWindowExW(0, RICHEDIT_CLASSW, u"", WS_CHILD | ES_MULTILINE | ES_READONLY, 0, 0, 0, 0,
                                  m_hWnd, reinterpret_cast<HMENU>(INT_PTR(kPrintTextId)), nullptr, nullptr);
    if (!text) return FALSE;
    const BOOL saved = m_bSegmented;
    // PaneOptions reads m_bSegmented, so the member holds the caller's choice for the length of
    // the job and is put back afterwards.
    m_bSegmented = bSegmented;
    CDocRecordSource records(*doc);
    DecodePrintJob job;
    job.hdc = hdc;
    job.richEdit = text;
    // WM_PRINT_ABORTED is in this view's message map, where OnPrintAborted passes it to
    // AbortPrintJob.
    job.abortTarget = m_hWnd;
    job.list = list;
    const BOOL ok = PrintDecodedRecords(job, *decoder, records, PaneOptions());
    m_bSegmented = saved;
    ::DestroyWindow(text);
    return ok;
}

void CTraceRichEditView::OnPrintCurrent() {
    CChildFrame* frame = TraceWindow();
    if (!frame || m_dwCurrent == kNoRecord) return;
    PrintTraceWindow(*frame, {m_dwCurrent + 1}, TRUE);
}

void CTraceRichEditView::OnUpdatePrintCurrent(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_dwCurrent != kNoRecord);
}

LRESULT CTraceRichEditView::OnPrintAborted(WPARAM wParam, LPARAM lParam) {
    AbortPrintJob(reinterpret_cast<HDC>(wParam), int(lParam));
    return 0;
}

void CTraceRichEditView::OnRButtonDown(UINT nFlags, CPoint point) {
    if (CMainFrame* main = CMainFrame::Instance()) {
        // A copy is converted because WM_CONTEXTMENU carries screen coordinates, while the base
        // class call below still needs the client point.
        CPoint screen = point;
        ClientToScreen(&screen);
        main->SendMessage(WM_CONTEXTMENU, (WPARAM)m_hWnd, MAKELPARAM(screen.x, screen.y));
    }
    CRichEditView::OnRButtonDown(nFlags, point);
}
