/*
 * Hosts a trace table and a decode pane in one splitter and turns window messages and menu
 * commands into calls on them. Creation loads the decoder before the panes are built; activation
 * then restores the layout of the current window set, and becoming the active child hands this
 * trace's protocol, graph source and menu to the main frame. Saving and loading a layout share
 * m_reg: a numbered Window key is opened on it, and its address is sent to the panes. Selections
 * in the followed table drive the decode pane, while a protocol change refreshes the tables first
 * and the pane after them.
 */
#include "childfrm.h"

#include "framemessages.h"
#include "mainfrm.h"
#include "resource.h"
#include "traceviewids.h"
#include "decodetext.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "tracericheditview.h"
#include "zodovmdi.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
ON_MESSAGE(WM_SAVE_CHILD_LAYOUT, OnSaveChildLayout)
ON_MESSAGE(WM_LOAD_CHILD_LAYOUT, OnLoadChildLayout)
ON_COMMAND(ID_CONNECT_BUTTON, OnConnect)
ON_COMMAND(ID_CONNECT, OnConnect)
ON_UPDATE_COMMAND_UI(ID_CONNECT, OnUpdateConnect)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_ENLARGE_DECODE, OnEnlargeDecode)
ON_UPDATE_COMMAND_UI(ID_ENLARGE_DECODE, OnUpdateCanResize)
ON_COMMAND(ID_ENLARGE_TRACE, OnEnlargeTrace)
ON_COMMAND(ID_TRACE_AND_DECODE, OnTraceAndDecode)
ON_UPDATE_COMMAND_UI(ID_TRACE_AND_DECODE, OnUpdateCanResize)
ON_COMMAND(ID_SWITCH_PANE, OnSwitchPane)
ON_UPDATE_COMMAND_UI(ID_SWITCH_PANE, OnUpdateCanResize)
ON_COMMAND(ID_SPLIT_TABLE, OnSplitTable)
ON_UPDATE_COMMAND_UI(ID_SPLIT_TABLE, OnUpdateSplitTable)
ON_COMMAND(ID_SEGMENTED_MESSAGES, OnSegmentedMessages)
ON_UPDATE_COMMAND_UI(ID_SEGMENTED_MESSAGES, OnUpdateSegmentedMessages)
ON_UPDATE_COMMAND_UI(ID_FILTER_ON_OFF, OnUpdateCanResize)
ON_UPDATE_COMMAND_UI(ID_FILTER_SETTINGS, OnUpdateCanResize)
ON_COMMAND(ID_CHANGE_DIRECTION, OnChangeDirection)
ON_COMMAND(ID_EXPORT_TRACE_DATA, OnExportTraceData)
ON_UPDATE_COMMAND_UI(ID_EXPORT_TRACE_DATA, OnUpdateCanResize)
END_MESSAGE_MAP()

namespace {

// The table's commands, which reach the trace table from the decode pane too.
constexpr UINT kTableCommands[] = {ID_FILTER_SETTINGS, ID_FILTER_ON_OFF,    ID_EDIT_FIND,
                                   ID_EDIT_REPEAT,     ID_TERMINAL_LOG,     ID_DECODE_WINDOW,
                                   ID_ALL_ROWS_DEFAULT, ID_ROWS_FIT_TEXT};

} // namespace

CChildFrame::CChildFrame() = default;

// The frame owns the decoder; if OnCreateClient never ran or the load failed, the pointer is still
// null and delete does nothing.
CChildFrame::~CChildFrame() {
    delete m_pDecoder;
}

// Returning FALSE makes MFC abandon the creation of the frame, so a trace window never opens
// without a decoder.
BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    m_reg.Open(FALSE);
    auto* decoder = new CDecodeDLL;
    if (!decoder->Load()) {
        delete decoder;
        return FALSE;
    }
    // The member is set only after a successful load, so a non-null m_pDecoder means a loaded
    // library.
    m_pDecoder = decoder;
    CWnd* pMain = AfxGetMainWnd();
    if (m_pDecoder->m_pfnInit) m_pDecoder->m_pfnInit((UINT_PTR)qx::SafeHwnd(pMain));
    CZodovMDIApp* app = ZodovApp();
    const BOOL created = app && app->m_dwDecHori ? m_wndSplit.CreateStacked(pContext, this)
                                                 : m_wndSplit.CreateSideBySide(pContext, this);
    // The main frame's protocol is only the starting value; from here on the trace keeps its own
    // in m_byProtocol. With another kind of main window it stays 0.
    if (auto* pFrame = dynamic_cast<CMainFrame*>(pMain)) m_byProtocol = pFrame->GetDecodeProtocol();
    (void)lpcs;
    return created;
}

void CChildFrame::ActivateFrame(int nCmdShow) {
    // The base call comes first because it shows the window: LoadLayout returns at once while the
    // frame is hidden.
    CMDIChildWnd::ActivateFrame(nCmdShow);
    CZodovMDIApp* app = ZodovApp();
    LoadLayout(app ? (int)app->m_dwSetNo : 0);
}

void CChildFrame::OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt) {
    CMDIChildWnd::OnUpdateFrameMenu(bActive, pActivateWnd, hMenuAlt);
    auto* pFrame = dynamic_cast<CMainFrame*>(GetMDIFrame());
    if (!pFrame) return;
    // When another child takes over, nothing is done here, because that child's own activation
    // sets up the main frame.
    if (!bActive) {
        // The last child went: the frame shows its own menu, no view names a tool bar.
        if (!pActivateWnd) pFrame->UpdateDecoderToolbar(FALSE);
        return;
    }
    pFrame->SelectDecodeProtocol(m_byProtocol);
    if (CTraceMDIView* table = m_wndSplit.TableView())
        if (CTraceMDIDoc* doc = table->GetDocument())
            pFrame->GraphDialog().SetActiveTrace(doc, table, m_wndSplit.DecodeView());
    CView* view = GetActiveView();
    if (!view || !view->m_hWnd) return;
    // The view answers with a menu handle in the LRESULT, which is passed on to the main frame; an
    // answer of 0 leaves the menu as it is.
    if (LRESULT menu = view->SendMessage(WM_VIEW_MENU, 0)) pFrame->SendMessage(WM_VIEW_MENU, (WPARAM)menu);
}

// Runs before the message reaches the focused pane, so Shift+Tab and Ctrl with a navigation key
// act the same whichever pane has the focus.
BOOL CChildFrame::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        // GetKeyState sets the high bit of its result while a key is down, which makes the value
        // negative.
        const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
        const bool shift = ::GetKeyState(VK_SHIFT) < 0;
        if (pMsg->wParam == VK_TAB && shift && !ctrl) {
            SendMessage(WM_COMMAND, ID_SWITCH_PANE);
            return TRUE;
        }
        switch (pMsg->wParam) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (ctrl) {
                // With a split table both halves get the key, so they move together. Returning
                // TRUE keeps the message from being dispatched as well, which would move a focused
                // table twice.
                BroadcastToViews(*pMsg, RUNTIME_CLASS(CTraceMDIView));
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    return CMDIChildWnd::PreTranslateMessage(pMsg);
}

void CChildFrame::BroadcastToViews(const MSG& msg, CRuntimeClass* pClass) {
    CDocument* doc = GetActiveDocument();
    if (!doc) return;
    // The views are gathered first: a handler may add or remove views.
    std::vector<HWND> targets;
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        CView* view = doc->GetNextView(pos);
        // A document can have views in several frames; the parent test keeps the message inside
        // this one.
        if (view && view->m_hWnd && view->GetParentFrame() == this && (!pClass || view->IsKindOf(pClass)))
            targets.push_back(view->m_hWnd);
    }
    // Window handles are kept rather than CView pointers: if a handler destroys a later view,
    // sending to its handle just fails, while a pointer would dangle.
    for (HWND target : targets)
        ::SendMessageW(target, msg.message, msg.wParam, msg.lParam);
}

// ---- layouts ----------------------------------------------------------------------------------

LRESULT CChildFrame::OnSaveChildLayout(WPARAM wParam, LPARAM) {
    SaveLayout((int)wParam);
    return TRUE;
}

LRESULT CChildFrame::OnLoadChildLayout(WPARAM wParam, LPARAM) {
    LoadLayout((int)wParam);
    return TRUE;
}

// TRUE means only that the frame was visible; it is also returned when the set's key cannot be
// opened and nothing was restored.
BOOL CChildFrame::LoadLayout(int nSet) {
    if (!IsWindowVisible()) return FALSE;
    if (!m_reg.OpenNumberedSubKey(u"Window", nSet)) return TRUE;
    WINDOWPLACEMENT current{};
    current.length = sizeof(current);
    WINDOWPLACEMENT stored{};
    // The stored value counts only if exactly kPlacementSize bytes were read; a missing or shorter
    // one leaves the window's size alone.
    if (GetWindowPlacement(&current) &&
        m_reg.ReadBinary(u"TCFstate", &stored, kPlacementSize) == kPlacementSize) {
        // The child keeps its corner and takes the stored size.
        const LONG width = std::clamp<LONG>(stored.rcNormalPosition.right - stored.rcNormalPosition.left, 0,
                                            ::GetSystemMetrics(SM_CXSCREEN));
        const LONG height = std::clamp<LONG>(stored.rcNormalPosition.bottom - stored.rcNormalPosition.top, 0,
                                             ::GetSystemMetrics(SM_CYSCREEN));
        // Starting from the current placement keeps the fields not overwritten below, such as the
        // corner and the minimized and maximized positions.
        WINDOWPLACEMENT next = current;
        next.flags = stored.flags;
        next.showCmd = stored.showCmd;
        next.rcNormalPosition.right = current.rcNormalPosition.left + width;
        next.rcNormalPosition.bottom = current.rcNormalPosition.top + height;
        SetWindowPlacement(&next);
    }
    m_wndSplit.SendToPanes(WM_LOAD_CHILD_LAYOUT, (WPARAM)&m_reg, (LPARAM)nSet);
    CRect rc;
    // Measured after SetWindowPlacement, so the splitter gets the restored size and not the old
    // one.
    GetWindowRect(&rc);
    // The key is opened again because the panes were given m_reg itself and may have moved it to
    // another key.
    if (m_reg.OpenNumberedSubKey(u"Window", nSet)) m_wndSplit.RestorePositions(m_reg, rc);
    PaneMenuFollowsLayout();
    return TRUE;
}

BOOL CChildFrame::SaveLayout(int nSet) {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // Only the active child writes, so several open traces do not overwrite each other's layout in
    // the same set.
    if (!pFrame || pFrame->MDIGetActive() != this) return FALSE;
    if (!m_reg.OpenNumberedSubKey(u"Window", nSet)) return TRUE;
    CRect rc;
    GetWindowRect(&rc);
    // While the panes cannot be resized, the positions already stored stay untouched, and
    // OnTraceAndDecode can still go back to them.
    if (m_wndSplit.CanResizePanes()) m_wndSplit.SavePositions(m_reg, rc);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    if (GetWindowPlacement(&wp)) m_reg.WriteBinary(u"TCFstate", &wp, kPlacementSize);
    m_wndSplit.SendToPanes(WM_SAVE_CHILD_LAYOUT, (WPARAM)&m_reg, (LPARAM)nSet);
    return TRUE;
}

// ---- selection and directions -----------------------------------------------------------------

void CChildFrame::AddToSelection(DWORD dwRecord) {
    // A linear walk to the first larger number: adding 7 to 2, 5, 9 passes 2 and 5 and inserts
    // before 9, while adding 5 returns without a change.
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following element, so the position of the one being compared
        // has to be kept for InsertBefore.
        POSITION at = pos;
        const DWORD here = m_selection.GetNext(pos);
        if (here == dwRecord) return;
        if (here > dwRecord) {
            m_selection.InsertBefore(at, dwRecord);
            return;
        }
    }
    // Reached when the list is empty or the new number is larger than all in it.
    m_selection.AddTail(dwRecord);
}

std::vector<DWORD> CChildFrame::Selection() const {
    std::vector<DWORD> out;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;)
        out.push_back(m_selection.GetNext(pos));
    return out;
}

void CChildFrame::FillDirectionTable(const std::vector<TraceDirSource>& devices) {
    // Flags set earlier are lost too, and the entries past the last device keep kEmptyId, which
    // marks them as empty.
    m_directions.fill(TraceDirEntry{});
    // The table has a fixed size: of 70 devices the first 64 are taken and the rest ignored.
    const size_t count = std::min(devices.size(), m_directions.size());
    for (size_t k = 0; k < count; ++k) {
        TraceDirEntry& entry = m_directions[k];
        entry.dwDeviceId = devices[k].dwDeviceId;
        // A null name counts as empty text, so the separator is there in any case.
        CString text(CA2W(devices[k].pszDevice ? devices[k].pszDevice : "", CP_THREAD_ACP));
        text += u" \\ ";
        text += CString(CA2W(devices[k].pszLine ? devices[k].pszLine : "", CP_THREAD_ACP));
        // Copies at most 127 characters and always ends the text with a null, so longer names are
        // cut.
        lstrcpynW(entry.szName, text, (int)std::size(entry.szName));
    }
}

BOOL CChildFrame::IsGraphCursorDate(int nYear, int nMonth, int nDay) {
    // Both year bounds are included: 1970 and 2999 pass, 1969 and 3000 do not. An all-zero time
    // stamp already fails at the year.
    return nYear >= 1970 && nYear <= 2999 && nMonth >= 1 && nMonth <= 12 && nDay != 0;
}

BOOL CChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // MFC's usual routing goes first: active view, document, frame, application. Only what none of
    // them handled goes on to the table. Menu updates take this same path, so both the state and
    // the action of an item can come from the table.
    if (CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // The active pane did not take a table command: the trace table does.
    if (std::find(std::begin(kTableCommands), std::end(kTableCommands), nID) == std::end(kTableCommands))
        return FALSE;
    CTraceMDIView* table = m_wndSplit.TableView();
    // If the table is the active view, the base call has already asked it, and a second try would
    // gain nothing.
    if (!table || !table->m_hWnd || table == GetActiveView()) return FALSE;
    return table->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CChildFrame::OnExportTraceData() {
    if (!m_wndSplit.CanResizePanes()) return;
    auto* table = static_cast<CTraceMDIView*>(ActiveTableView());
    if (!table) return;
    // The rows join whatever the selection already holds; AddToSelection sorts them and drops
    // duplicates, so the export runs in ascending order.
    for (int row : table->SelectedVisibleRows())
        AddToSelection(DWORD(row));
    ExportRecords(Selection());
    // The selection is emptied even if the export was cancelled, so the next one starts afresh.
    ClearSelection();
}

BOOL CChildFrame::ExportRecords(const std::vector<DWORD>& records) {
    CTraceRichEditView* pane = m_wndSplit.DecodeView();
    return pane && pane->m_hWnd && pane->ExportText(&records);
}

DWORD CChildFrame::DirectionFlags(DEVICE_ID id) const {
    return DirectionFlagsFor(m_directions.data(), m_directions.size(), id, false);
}

// ---- panes ------------------------------------------------------------------------------------

CView* CChildFrame::ActiveTableView() {
    CView* view = GetActiveView();
    // The class test is what makes the callers' static_cast to CTraceMDIView valid, although the
    // result is a plain CView.
    return view && view->m_hWnd && view->IsKindOf(RUNTIME_CLASS(CTraceMDIView)) ? view : nullptr;
}

BOOL CChildFrame::OnSelectRecord(CView* pView, int, int nRecord, BOOL) {
    CDocument* doc = GetActiveDocument();
    if (!doc || !CMainFrame::Instance()) return FALSE;
    CView* followed = ActiveTableView();
    if (!followed) {
        for (POSITION pos = doc->GetFirstViewPosition(); pos && !followed;) {
            CView* view = doc->GetNextView(pos);
            if (view && view->GetParentFrame() == this && view->IsKindOf(RUNTIME_CLASS(CTraceMDIView)))
                followed = view;
        }
    }
    // A change in a table that is not followed still counts as handled, so the other half of a
    // split table does not disturb the decode pane.
    if (pView != followed) return TRUE;
    CTraceRichEditView* pane = m_wndSplit.DecodeView();
    // Records count from 1 here and from 0 in the pane: record 5 is shown as 4. Values of 0 or -1
    // leave the pane alone, and a record already shown is not decoded again.
    if (pane && nRecord > 0 && pane->CurrentRecord() != DWORD(nRecord - 1))
        pane->ShowRecord(DWORD(nRecord - 1));
    return TRUE;
}

void CChildFrame::SetProtocol(BYTE proto) {
    m_byProtocol = proto;
    CTraceRichEditView* pane = m_wndSplit.DecodeView();
    // Read before the tables change, so the pane can return to this record even if their refresh
    // moves it.
    const DWORD shown = pane ? pane->CurrentRecord() : CTraceRichEditView::kNoRecord;
    // Every table of this window takes the protocol's columns and texts.
    if (CDocument* doc = GetActiveDocument())
        for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
            auto* table = dynamic_cast<CTraceMDIView*>(doc->GetNextView(pos));
            if (table && table->m_hWnd && table->GetParentFrame() == this) {
                table->TakeProtocol();
                table->UpdateWindow();
            }
        }
    // The pane decodes the record it showed again, with the new protocol.
    if (pane && pane->m_hWnd) {
        // ShowRecord is called directly because OnSelectRecord would skip a record that is already
        // the current one.
        if (shown != CTraceRichEditView::kNoRecord) pane->ShowRecord(shown);
        pane->UpdateWindow();
    }
}

void CChildFrame::OnUpdateCanResize(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_wndSplit.CanResizePanes());
}

void CChildFrame::OnConnect() {
    auto* doc = dynamic_cast<CTraceMDIDoc*>(GetActiveDocument());
    if (!doc) return;
    // Its devices that are not open (a tester that went away and came back)
    // are opened anew before it records; it records only with one open.
    CMainFrame* frame = CMainFrame::Instance();
    // One command toggles both ways: a recording trace stops, any other starts through the main
    // frame. Without a main frame the document is connected directly.
    if (doc->IsRecording())
        doc->SetConnect(FALSE);
    else if (frame)
        frame->StartRecording(doc, FALSE);
    else
        doc->SetConnect(TRUE);
}

void CChildFrame::OnUpdateConnect(CCmdUI* pCmdUI) {
    auto* doc = dynamic_cast<CTraceMDIDoc*>(GetActiveDocument());
    pCmdUI->Enable(doc && doc->IsLive());
    pCmdUI->SetCheck(doc && doc->IsRecording());
}

void CChildFrame::OnEditCopy() {
    // Does nothing while the decode pane is active, since ActiveTableView is null then.
    if (CView* view = ActiveTableView()) view->SendMessage(WM_COMMAND, ID_EDIT_COPY, (LPARAM)m_hWnd);
}

void CChildFrame::OnUpdateEditCopy(CCmdUI* pCmdUI) {
    auto* view = static_cast<CTraceMDIView*>(ActiveTableView());
    pCmdUI->Enable(view && view->HasSelection());
}

void CChildFrame::PaneMenuFollowsLayout() {
    if (CTraceRichEditView* pane = m_wndSplit.DecodeView()) pane->ShowLayoutCommands(m_wndSplit.IsDecodeOnly());
}

void CChildFrame::OnEnlargeDecode() {
    // If the splitter refuses, the menu and the active view stay as they were.
    if (!m_wndSplit.ShowDecodeOnly()) return;
    PaneMenuFollowsLayout();
    // The table is no longer on show, so the active view moves to the pane; otherwise commands
    // would still be routed to the table.
    if (CView* pane = m_wndSplit.DecodeView()) SetActiveView(pane);
}

void CChildFrame::OnEnlargeTrace() {
    CRect rc;
    GetWindowRect(&rc);
    if (!m_wndSplit.ShowTableOnly(rc)) return;
    PaneMenuFollowsLayout();
    // With the table active, ActiveTableView finds it, and copy, export and split work at once.
    if (CView* table = m_wndSplit.TableView()) SetActiveView(table);
}

void CChildFrame::OnTraceAndDecode() {
    CZodovMDIApp* app = ZodovApp();
    CRect rc;
    GetWindowRect(&rc);
    // The positions come from the registry, so the panes return to those last stored for the
    // current set, not to those in force just before one pane was enlarged.
    if (m_reg.OpenNumberedSubKey(u"Window", app ? (int)app->m_dwSetNo : 0))
        m_wndSplit.RestorePositions(m_reg, rc);
    PaneMenuFollowsLayout();
}

void CChildFrame::OnSwitchPane() {
    // When the splitter has no next pane to go to, the table becomes the active view.
    if (m_wndSplit.NextPane()) return;
    if (CView* table = m_wndSplit.TableView()) SetActiveView(table);
}

void CChildFrame::OnSplitTable() {
    CView* table = ActiveTableView();
    if (!table) return;
    CWnd* lower = nullptr;
    // lower starts as null, so a toggle that yields no lower view sends no layout message.
    if (m_wndSplit.ToggleTableSplit(table, &lower) && lower && lower->m_hWnd)
        lower->SendMessage(WM_LOAD_CHILD_LAYOUT, (WPARAM)&m_reg, 0);
}

void CChildFrame::OnUpdateSplitTable(CCmdUI* pCmdUI) {
    pCmdUI->Enable(ActiveTableView() != nullptr);
    pCmdUI->SetCheck(m_wndSplit.IsTableSplit());
}

void CChildFrame::OnSegmentedMessages() {
    CTraceRichEditView* pane = m_wndSplit.DecodeView();
    if (!pane) return;
    // The mode lives in the pane, not in this frame; Refresh must follow the change so that the
    // text shown matches it.
    pane->SetSegmented(!pane->IsSegmented());
    pane->Refresh();
}

void CChildFrame::OnUpdateSegmentedMessages(CCmdUI* pCmdUI) {
    CTraceRichEditView* pane = m_wndSplit.DecodeView();
    pCmdUI->Enable(pane != nullptr);
    pCmdUI->SetCheck(pane && pane->IsSegmented());
}
