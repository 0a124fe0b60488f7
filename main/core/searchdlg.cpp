/*
 * Runs a modeless dialog that searches a trace table, either for a typed text or for rows that
 * pass a filter. SetTarget ties the dialog to one trace window and resets the shared search
 * position; the filter check box then decides whether the buttons start TextSearch or
 * FilterSearch. Both work from SharedSearchPosition and hold m_bSearching while they run, so that
 * a second search cannot start inside the first. A text search calls back into Yield, which
 * handles messages and ends the search once m_bStop is set.
 */
#include "searchdlg.h"

#include "decoderesource.h"
#include "regstorage.h"
#include "win/work_area.h"

#include <afxdlgs.h>

#include <algorithm>
#include <cstdio>

// Static, so a dialog created later in the same run takes over the state the previous one had. It
// is not written to the history storage.
BOOL CTraceSearch::s_bOptionsShown = FALSE;

BEGIN_MESSAGE_MAP(CTraceSearch, CDialog)
ON_BN_CLICKED(IDC_SEARCH_NEXT, OnNext)
ON_BN_CLICKED(IDC_SEARCH_PREVIOUS, OnPrevious)
ON_BN_CLICKED(IDC_SEARCH_CLOSE, OnClose)
ON_BN_CLICKED(IDC_SEARCH_FILTER, OnFilterMode)
ON_BN_CLICKED(IDC_SEARCH_ONE_COLUMN, OnOneColumn)
ON_BN_CLICKED(IDC_SEARCH_ROWS, OnRows)
ON_BN_CLICKED(IDC_SEARCH_TABLE, OnKeepChecked)
ON_BN_CLICKED(IDC_SEARCH_DECODED, OnKeepChecked)
ON_BN_CLICKED(IDC_SEARCH_OPTIONS, OnOptions)
ON_BN_CLICKED(IDC_SEARCH_FILTER_NEW, OnNewFilter)
ON_BN_CLICKED(IDC_SEARCH_FILTER_OPEN, OnOpenFilter)
END_MESSAGE_MAP()

CTraceSearch::CTraceSearch(CRegStorage* history) : CDialog(IDD_TRACE_SEARCH, nullptr), m_pHistory(history) {
    ZodovMDIDecodeResourcesLinked();
}

CTraceSearch::~CTraceSearch() {
    m_bStop = TRUE;
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CTraceSearch::Create(CWnd* pParent) {
    return CDialog::Create(IDD_TRACE_SEARCH, pParent);
}

BOOL CTraceSearch::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_SEARCH_TABLE, BST_CHECKED);
    CheckDlgButton(IDC_SEARCH_DECODED, BST_CHECKED);
    ReadHistory();
    // The panel starts as it was last left.
    s_bOptionsShown = !s_bOptionsShown;
    // OnOptions flips the flag a second time, so the two flips cancel out and the call just
    // applies the remembered state to the window.
    OnOptions();
    // These fields wait for their check boxes: OnOneColumn enables the column list, OnRows the two
    // row fields.
    Enable(IDC_SEARCH_COLUMN, FALSE);
    Enable(IDC_SEARCH_FROM, FALSE);
    Enable(IDC_SEARCH_TO, FALSE);
    // UDS_SETBUDDYINT makes the arrows write the number into the buddy field, and UDS_WRAP takes
    // them from the last row back to the first. An empty rectangle is enough, as UDS_ALIGNRIGHT
    // places the control at the edge of its buddy when SetBuddy is called.
    const DWORD spinStyle =
        WS_CHILD | WS_VISIBLE | UDS_WRAP | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
    m_spinFrom.Create(spinStyle, CRect(0, 0, 0, 0), this, IDC_SEARCH_FROM_SPIN);
    m_spinFrom.SetBuddy(GetDlgItem(IDC_SEARCH_FROM));
    m_spinTo.Create(spinStyle, CRect(0, 0, 0, 0), this, IDC_SEARCH_TO_SPIN);
    m_spinTo.SetBuddy(GetDlgItem(IDC_SEARCH_TO));
    return TRUE;
}

void CTraceSearch::Enable(int id, BOOL enable) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

BOOL CTraceSearch::IsEnabled(int id) const {
    const CWnd* w = GetDlgItem(id);
    return w && w->IsWindowEnabled();
}

// The result -1 stands for "no number": an empty field gives it, as does a text that does not
// begin with a number. Reading stops at the first character that does not fit, so "12abc" gives
// 12.
int CTraceSearch::ReadNumber(int id) const {
    CString text;
    GetDlgItemText(id, text);
    int value = -1;
    const std::string narrow = qx::ToAnsi((LPCWSTR)text);
    if (sscanf(narrow.c_str(), "%i", &value) != 1) return -1;
    return value;
}

// ---- history ----

LRESULT CTraceSearch::Combo(int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
}

void CTraceSearch::ReadHistory() {
    if (!m_pHistory || !m_pHistory->OpenSubKey(u"Search")) return;
    for (int i = 0; i < kHistory; ++i) {
        CString name, value;
        name.Format(u"SearchStr%d", i);
        // A missing value is skipped, so gaps in the stored numbering close up in the list.
        if (!m_pHistory->ReadString(name, value)) continue;
        Combo(IDC_SEARCH_TEXT, CB_ADDSTRING, 0, (LPARAM)(LPCWSTR)value);
        // The count is 1 just after the first readable entry was added, so that entry also fills
        // the edit field.
        if (Combo(IDC_SEARCH_TEXT, CB_GETCOUNT) == 1) SetDlgItemText(IDC_SEARCH_TEXT, value);
    }
}

// The list may grow past kHistory during a run, but no more than its first kHistory entries are
// stored. AddToHistory inserts at the top, so with ten entries the two at the bottom are dropped.
void CTraceSearch::WriteHistory() {
    if (!m_pHistory || !m_pHistory->OpenSubKey(u"Search")) return;
    const int count = int(Combo(IDC_SEARCH_TEXT, CB_GETCOUNT));
    for (int i = 0; i < kHistory && i < count; ++i) {
        const int length = int(Combo(IDC_SEARCH_TEXT, CB_GETLBTEXTLEN, i));
        if (length <= 0) continue;
        CString text, name;
        // CB_GETLBTEXT also copies the terminating NUL, for which GetBuffer reserves room beyond
        // the given length.
        Combo(IDC_SEARCH_TEXT, CB_GETLBTEXT, i, (LPARAM)text.GetBuffer(length));
        text.ReleaseBuffer(length);
        name.Format(u"SearchStr%d", i);
        m_pHistory->WriteString(name, text);
    }
}

// The list lookup ignores case, so "abc" is not added when "ABC" is there. A text already listed
// keeps its place instead of moving to the top.
void CTraceSearch::AddToHistory(const CString& text) {
    if (text.IsEmpty() || Combo(IDC_SEARCH_TEXT, CB_FINDSTRINGEXACT, WPARAM(-1), (LPARAM)(LPCWSTR)text) >= 0)
        return;
    Combo(IDC_SEARCH_TEXT, CB_INSERTSTRING, 0, (LPARAM)(LPCWSTR)text);
}

// ---- target ----

BOOL CTraceSearch::Open(CTraceSearchTarget* target) {
    if (!GetSafeHwnd()) return FALSE;
    if (Combo(IDC_SEARCH_TEXT, CB_GETCOUNT) > 0) Combo(IDC_SEARCH_TEXT, CB_SETCURSEL, 0);
    if (!SetTarget(target)) return FALSE;
    // A dialog that is already on screen is not moved when another target is opened.
    if (!IsWindowVisible()) PlaceBelowBars();
    ShowWindow(SW_SHOW);
    // The text is typed next: its field has the focus with the text selected.
    GotoDlgCtrl(GetDlgItem(IDC_SEARCH_TEXT));
    return TRUE;
}

// The dialog lies centred over the owner's work area, below its menu bar and
// tool bars; where the user moved it stays, unless that covers them.
void CTraceSearch::PlaceBelowBars() {
    CWnd* owner = GetOwner();
    if (!owner || !owner->GetSafeHwnd()) return;
    CRect frame, work;
    owner->GetWindowRect(&frame);
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(owner);
    // The top of the MDI client window lies below the docked bars, so it gives the work area of an
    // MDI frame. Another owner is measured by its client area, converted to screen coordinates
    // like the rest.
    if (mdi && ::IsWindow(mdi->m_hWndMDIClient)) {
        ::GetWindowRect(mdi->m_hWndMDIClient, &work);
    } else {
        owner->GetClientRect(&work);
        owner->ClientToScreen(&work);
    }
    CRect self;
    GetWindowRect(&self);
    // The band across the full frame width from its top edge down to the work area, which holds
    // the caption, menu and tool bars.
    const CRect bars(frame.left, frame.top, frame.right, work.top);
    CRect overlap;
    if (m_bPlaced && !overlap.IntersectRect(&self, &bars)) return;
    const int margin = 8;
    // With a work area from 100 to 700, a dialog 200 high is centred at 300. One 700 high would
    // land at 50, over the bars, so the maximum below puts it at 108 instead.
    const int centredTop = work.top + (work.Height() - self.Height()) / 2;
    const POINT at = qx::KeptInWorkArea(work.left + (work.Width() - self.Width()) / 2,
                                        std::max<int>(work.top + margin, centredTop), self.Width(), self.Height());
    SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bPlaced = TRUE;
}

// A null target, or one without a trace window, is refused and the previous target stays. Setting
// the same target again changes nothing, so the search position and the filter survive a reopening
// of the dialog.
BOOL CTraceSearch::SetTarget(CTraceSearchTarget* target) {
    if (!target || !target->HasTraceWindow()) return FALSE;
    if (target == m_pTarget) return TRUE;
    if (!target->IsTraceWindowActive()) {
        CheckDlgButton(IDC_SEARCH_DECODED, BST_UNCHECKED);
        Enable(IDC_SEARCH_DECODED, FALSE);
    }
    if (!::IsWindow(target->Window())) {
        m_pTarget = nullptr;
        return FALSE;
    }
    m_pTarget = target;
    // Kept because editing or loading a filter is followed by putting this word back, see
    // OnNewFilter and OnOpenFilter.
    m_dwFilterWord = target->FilterActiveWord();
    // Reads the row count from m_pTarget, so it has to follow the assignment above.
    ResetRowRanges();
    // A new target is searched from its start.
    SharedSearchPosition() = TraceSearchPosition{};
    // FilterSearch steps before it tests, so the position starts one row early: with one fixed row
    // it is 0 and the first forward search begins at row 1.
    SharedSearchPosition().filterRow = target->FixedRowCount() - 1;
    m_strFilterName.Empty();
    SetDlgItemText(IDC_SEARCH_FILTER_NAME, m_strFilterName);
    CheckDlgButton(IDC_SEARCH_FILTER, BST_UNCHECKED);
    UpdateFilterMode();
    Combo(IDC_SEARCH_COLUMN, CB_RESETCONTENT);
    // TextSearch uses the list index as the column number. Stopping at the first failed insertion
    // keeps the two in step, where skipping a heading would shift the later ones.
    for (int c = 0; c < target->ColumnCount(); ++c) {
        const CString heading = target->Heading(c);
        if (Combo(IDC_SEARCH_COLUMN, CB_ADDSTRING, 0, (LPARAM)(LPCWSTR)heading) < 0) break;
    }
    return TRUE;
}

void CTraceSearch::ResetRowRanges() {
    // Row 0 is left out: a table of 250 rows gives the range 1 to 249. An empty table or a missing
    // target still gives 1 to 1.
    const int last = m_pTarget ? std::max(1, m_pTarget->RowCount() - 1) : 1;
    if (m_spinFrom.GetSafeHwnd()) m_spinFrom.SetRange32(1, last);
    if (m_spinTo.GetSafeHwnd()) m_spinTo.SetRange32(1, last);
}

// ---- controls ----

void CTraceSearch::UpdateFilterMode() {
    const BOOL filter = Checked(IDC_SEARCH_FILTER);
    for (int id : {IDC_SEARCH_TEXT, IDC_SEARCH_TABLE, IDC_SEARCH_ONE_COLUMN, IDC_SEARCH_MATCH_CASE})
        Enable(id, !filter);
    if (filter) {
        m_bSavedOneColumn = Checked(IDC_SEARCH_ONE_COLUMN);
        m_bSavedDecoded = IsEnabled(IDC_SEARCH_DECODED);
        Enable(IDC_SEARCH_COLUMN, FALSE);
        Enable(IDC_SEARCH_DECODED, FALSE);
    } else {
        Enable(IDC_SEARCH_COLUMN, m_bSavedOneColumn);
        Enable(IDC_SEARCH_DECODED, m_bSavedDecoded);
    }
}

void CTraceSearch::OnFilterMode() {
    UpdateFilterMode();
}

void CTraceSearch::OnOneColumn() {
    // Saved here as well, so that a later UpdateFilterMode outside filter mode restores the
    // current choice.
    m_bSavedOneColumn = Checked(IDC_SEARCH_ONE_COLUMN);
    Enable(IDC_SEARCH_COLUMN, m_bSavedOneColumn);
}

void CTraceSearch::OnRows() {
    const BOOL rows = Checked(IDC_SEARCH_ROWS);
    Enable(IDC_SEARCH_FROM, rows);
    Enable(IDC_SEARCH_TO, rows);
    // The row count may have changed since the target was set, so the arrows get fresh limits.
    ResetRowRanges();
}

void CTraceSearch::OnKeepChecked() {
    // Both search targets stay checked.
    const MSG* msg = GetCurrentMessage();
    if (msg) CheckDlgButton(LOWORD(msg->wParam), BST_CHECKED);
}

void CTraceSearch::OnOptions() {
    s_bOptionsShown = !s_bOptionsShown;
    CWnd* group = GetDlgItem(IDC_SEARCH_OPTIONS_GROUP);
    if (!group) return;
    CRect box;
    group->GetWindowRect(&box);
    CRect outer;
    GetWindowRect(&outer);
    // The window changes by the height of the group box plus 7 pixels: a group of 100 gives 107.
    const int change = box.Height() + 7;
    SetWindowPos(nullptr, 0, 0, outer.Width(), outer.Height() + (s_bOptionsShown ? change : -change),
                 SWP_NOMOVE | SWP_NOZORDER);
    SetDlgItemText(IDC_SEARCH_OPTIONS, s_bOptionsShown ? u"<<" : u">>");
}

void CTraceSearch::OnNewFilter() {
    if (!m_pTarget || !m_pTarget->EditFilter()) return;
    m_pTarget->SetFilterActiveWord(m_dwFilterWord);
    // Any name that is not empty lets FilterSearch run; this one stands for a filter that has no
    // file.
    m_strFilterName = u"defined";
    SetDlgItemText(IDC_SEARCH_FILTER_NAME, m_strFilterName);
    CheckDlgButton(IDC_SEARCH_FILTER, BST_CHECKED);
    UpdateFilterMode();
}

void CTraceSearch::OnOpenFilter() {
    CFileDialog open(TRUE, u"flt", nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                     u"Filter Files (*.flt)|*.flt|All Files (*.*)|*.*||", this);
    open.m_ofn.lpstrInitialDir = m_strFilterFolder;
    if (open.DoModal() != IDOK) return;
    m_strFilterName = open.GetPathName();
    SetDlgItemText(IDC_SEARCH_FILTER_NAME, m_strFilterName);
    CheckDlgButton(IDC_SEARCH_FILTER, BST_CHECKED);
    UpdateFilterMode();
    if (m_pTarget) {
        m_pTarget->LoadFilter(m_strFilterName);
        m_pTarget->SetFilterActiveWord(m_dwFilterWord);
    }
}

void CTraceSearch::OnNext() {
    if (Checked(IDC_SEARCH_FILTER))
        FilterSearch(TRUE);
    else
        TextSearch(TRUE);
}

void CTraceSearch::OnPrevious() {
    if (Checked(IDC_SEARCH_FILTER))
        FilterSearch(FALSE);
    else
        TextSearch(FALSE);
}

void CTraceSearch::OnClose() {
    CloseSearch();
}

// Escape arrives here. The base class version would call EndDialog, which is meant for modal
// dialogs, so this one hides the window.
void CTraceSearch::OnCancel() {
    CloseSearch();
}

void CTraceSearch::CloseSearch() {
    // A running text search sees the flag at its next call of Yield. The window is hidden and not
    // destroyed, so its controls and target remain for the next Open.
    m_bStop = TRUE;
    WriteHistory();
    ShowWindow(SW_HIDE);
}

// ---- searches ----

bool CTraceSearch::Yield(int shownRow) {
    // A negative row leaves the displayed number as it is.
    if (shownRow >= 0) {
        CString text;
        text.Format(u"%d", shownRow);
        SetDlgItemText(IDC_SEARCH_ROW_SHOWN, text);
    }
    MSG msg;
    // Takes the messages of every window of the thread, so the close button and Escape work during
    // a search. Handlers run from here may set m_bStop, destroy the dialog or clear the target,
    // which is why all three are tested at the end.
    while (!m_bStop && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(int(msg.wParam));
            m_bStop = TRUE;
            break;
        }
        if (!::IsDialogMessageW(m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return !m_bStop && GetSafeHwnd() && m_pTarget;
}

void CTraceSearch::TextSearch(BOOL forward) {
    // Yield dispatches button clicks while a search runs; m_bSearching turns such a nested call
    // away.
    if (!m_pTarget || m_bSearching) return;
    TableSearchRequest req;
    req.forward = forward != FALSE;
    if (Checked(IDC_SEARCH_ROWS)) {
        CString from;
        GetDlgItemText(IDC_SEARCH_FROM, from);
        if (!from.IsEmpty()) {
            req.from = ReadNumber(IDC_SEARCH_FROM);
            req.to = ReadNumber(IDC_SEARCH_TO);
        }
    }
    if (Checked(IDC_SEARCH_ONE_COLUMN)) {
        req.column = int(Combo(IDC_SEARCH_COLUMN, CB_GETCURSEL));
    }
    CString text;
    GetDlgItemText(IDC_SEARCH_TEXT, text);
    // With both boxes checked no text is searched: the cell at that row and column is selected
    // directly, and a beep reports a failure.
    if (Checked(IDC_SEARCH_ROWS) && Checked(IDC_SEARCH_ONE_COLUMN)) {
        if (!m_pTarget->SelectRow(req.from, req.column)) ::MessageBeep(MB_OK);
        return;
    }
    CSearchPattern pattern;
    pattern.Set(text, Checked(IDC_SEARCH_MATCH_CASE));
    // The request holds a pointer to this local object, which has to live until FindTextInTable
    // returns.
    req.pattern = &pattern;
    req.fromCursor = Checked(IDC_SEARCH_FROM_CURSOR);
    req.cells = Checked(IDC_SEARCH_TABLE);
    req.decoded = Checked(IDC_SEARCH_DECODED) && IsEnabled(IDC_SEARCH_DECODED);
    m_bSearching = TRUE;
    // CloseSearch leaves the flag set. Without this reset the first call of Yield would end the
    // new search.
    m_bStop = FALSE;
    TableSearchResult result;
    {
        // The block ends the wait cursor before a message box can appear.
        CWaitCursor wait;
        result = FindTextInTable(*m_pTarget, req, SharedSearchPosition(),
                                 [this](int shown) { return Yield(shown); });
    }
    m_bSearching = FALSE;
    // The dialog may have been destroyed while Yield handled messages, and then its controls must
    // not be touched.
    if (!GetSafeHwnd()) return;
    if (result == TableSearchResult::Found) {
        AddToHistory(text);
    } else if (result == TableSearchResult::NotFound) {
        CString format, message;
        format.LoadString(IDS_SEARCH_NOT_FOUND);
        message.Format(format, (LPCWSTR)text);
        ::MessageBeep(MB_OK);
        AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
    }
}

void CTraceSearch::FilterSearch(BOOL forward) {
    if (!m_pTarget || m_bSearching) return;
    if (m_strFilterName.IsEmpty()) {
        AfxMessageBox(IDS_SEARCH_NO_FILTER, MB_OK | MB_ICONINFORMATION);
        return;
    }
    TraceSearchPosition& pos = SharedSearchPosition();
    int from = -1, to = -1;
    if (Checked(IDC_SEARCH_ROWS)) {
        from = ReadNumber(IDC_SEARCH_FROM);
        // Brings the position next to the range, since a step is added below. For rows 10 to 20,
        // position 0 becomes 9 and a forward search starts at 10; position 50 becomes 21 and a
        // backward one starts at 20.
        if (pos.filterRow < from) pos.filterRow = from - 1;
        to = ReadNumber(IDC_SEARCH_TO);
        if (to < pos.filterRow) pos.filterRow = to + 1;
    }
    int start = pos.filterRow;
    if (Checked(IDC_SEARCH_FROM_CURSOR)) {
        int focusRow = 0, focusColumn = 0;
        m_pTarget->FocusCell(focusRow, focusColumn);
        // A focused row outside the given range is ignored. For rows 10 to 20, a focus on 12
        // starts a forward search at 13, while a focus on 35 falls back to the stored position.
        start = (from > 0 && to > 0 && (focusRow < from || focusRow > to)) ? pos.filterRow : focusRow;
    }
    const int step = forward ? 1 : -1;
    pos.filterRow = start + step;
    const BOOL prepared = m_pTarget->PrepareTextSearch();
    m_bSearching = TRUE;
    BOOL found;
    {
        CWaitCursor wait;
        // The position goes in as the first row to test and comes back as the row found.
        found = m_pTarget->FindFilteredRow(&pos.filterRow, from, to, forward);
    }
    m_bSearching = FALSE;
    if (found) {
        m_pTarget->ShowFound(pos.filterRow);
    } else {
        // Undoes the step, so repeating a failed search does not move the position further each
        // time.
        pos.filterRow = start;
        AfxMessageBox(IDS_SEARCH_FILTER_NOT_FOUND, MB_OK | MB_ICONINFORMATION);
    }
    // Balances PrepareTextSearch, and just when that returned TRUE. It comes last, after ShowFound
    // has used the target.
    if (prepared) m_pTarget->ReleaseTextSearch();
}
