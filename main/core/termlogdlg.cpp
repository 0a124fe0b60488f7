/*
 * Collects terminal text in m_strLog and mirrors it into an edit control. AppendText and
 * FillFromTrace add text under m_lock, PostRefresh queues a WM_TERMLOG_REFRESH, and OnRefresh
 * brings the control up to date on the window's own thread. OK, Cancel and the close box only hide
 * the window, so the log goes on collecting. CTermLogHolder owns the dialog and fills it from the
 * trace when it is first shown.
 */
#include "termlogdlg.h"

#include "filenotwritten.h"
#include "optiondlg_ids.h"
#include "sharedstrings.h"
#include "tracereader.h"

#include <afxdlgs.h>
#include <win/file_replace.h>

#include <vector>

namespace {

// clang-format off
const qx::DialogItem kTermLogItems[] = {
    qx::EditText(IDC_TERMLOG_EDIT, 4, 4, 292, 150,
                 ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL),
    qx::PushButton(u"Sauveg. Log", IDC_TERMLOG_SAVE, 60, 160, 50, 14),
    qx::DefPushButton(u"Fermer", IDOK, 120, 160, 50, 14),
    qx::AutoCheckBox(u"Scroll automatic", IDC_TERMLOG_AUTOSCROLL, 180, 162, 70, 10, WS_TABSTOP),
};
const qx::DialogTemplate kTermLogTemplate{
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .cx = 300, .cy = 180, .caption = u"Zodov Terminal Log", .items = kTermLogItems,
};
QX_DIALOG(IDD_TERMINAL_LOG, kTermLogTemplate);

// clang-format on

constexpr int kMargin = 5;
constexpr int kButtonGap = 10;

} // namespace

BEGIN_MESSAGE_MAP(CHlxTermLogDlg, CDialog)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_BN_CLICKED(IDC_TERMLOG_AUTOSCROLL, OnAutoScroll)
ON_BN_CLICKED(IDC_TERMLOG_SAVE, OnSaveLog)
ON_MESSAGE(WM_TERMLOG_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CHlxTermLogDlg::CHlxTermLogDlg() = default;

// The window is destroyed while the object is still complete. In the base destructor OnDestroy
// would no longer be reached and m_edit, which subclasses a child control, would already be gone.
CHlxTermLogDlg::~CHlxTermLogDlg() {
    if (m_hWnd) DestroyWindow();
}

BOOL CHlxTermLogDlg::Create(CWnd* pParent) {
    return CDialog::Create(IDD_TERMINAL_LOG, pParent);
}

BOOL CHlxTermLogDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_edit.SubclassDlgItem(IDC_TERMLOG_EDIT, this);
    // 0 asks for the control's largest text limit, since the log has no bound of its own.
    m_edit.SetLimitText(0);
    m_edit.SetFaceName(u"Courier New");
    m_bVisible = FALSE;
    CheckDlgButton(IDC_TERMLOG_AUTOSCROLL, BST_CHECKED);
    m_edit.SetFollowEnd(TRUE);
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
    // Set only when the edit control is ready. Texts appended earlier posted nothing, because
    // PostRefresh gives up without a target, so a refresh is posted now to show them.
    m_hPostTarget = m_hWnd;
    PostRefresh();
    return TRUE;
}

void CHlxTermLogDlg::OnDestroy() {
    // Cleared first, so that other threads stop posting to a window that is going away.
    m_hPostTarget = nullptr;
    CDialog::OnDestroy();
}

// ---- the log, from any thread ---------------------------------------------------------------

BOOL CHlxTermLogDlg::AppendText(const char* text, size_t len, BOOL bRefresh) {
    if (!text) return FALSE;
    size_t n = 0;
    while (n < len && text[n])
        ++n;
    if (n > 0) {
        // The first call measures, the second converts. Both get the length, so the text needs no
        // terminator, and both run before the lock is taken, which then covers only the append.
        int chars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, text, (int)n, nullptr, 0);
        std::vector<WCHAR> wide(chars > 0 ? chars : 0);
        if (chars > 0) ::MultiByteToWideChar(CP_THREAD_ACP, 0, text, (int)n, wide.data(), chars);
        std::lock_guard<std::mutex> guard(m_lock);
        m_strLog.Append(wide.data(), (int)wide.size());
    }
    if (bRefresh) PostRefresh();
    return TRUE;
}

BOOL CHlxTermLogDlg::AppendText(const char* text, BOOL bRefresh) {
    return AppendText(text, text ? strlen(text) : 0, bRefresh);
}

void CHlxTermLogDlg::Clear() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_strLog.Empty();
        // Length alone cannot show that the log was emptied: with 100 characters shown, a log
        // cleared and refilled to 150 would look like growth by 50. The changed generation makes
        // OnRefresh replace the whole text.
        ++m_nGeneration;
    }
    PostRefresh();
}

int CHlxTermLogDlg::FillFromTrace(CTraceFile& file) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_strLog.Empty();
        ++m_nGeneration;
    }
    int texts = 0;
    CTraceBlockReader reader;
    // The lock is not held while reading; AppendText takes it for each text. When the file cannot
    // be opened the log stays empty and 0 is returned.
    if (reader.Open(file, CTraceBlockReader::Forward)) {
        while (const _STRACE* rec = reader.Next()) {
            if (rec->bType != STRACE_INFO_TEXT) continue;
            AppendText(reinterpret_cast<const char*>(rec->abData), rec->wLen, FALSE);
            ++texts;
        }
    }
    PostRefresh();
    return texts;
}

void CHlxTermLogDlg::PostRefresh() {
    HWND target = m_hPostTarget;
    // The exchange lets one caller post until OnRefresh clears the flag. Without a target it is
    // not reached, and a failed post takes it back; a flag left set with no message on its way
    // would block all later refreshes.
    if (!target || m_bRefreshPending.exchange(true)) return;
    if (!::PostMessageW(target, WM_TERMLOG_REFRESH, 0, 0)) m_bRefreshPending = false;
}

CString CHlxTermLogDlg::LogText() const {
    std::lock_guard<std::mutex> guard(m_lock);
    // Built from pointer and length, so that the copy gets a buffer of its own instead of sharing
    // m_strLog's outside the lock.
    return CString(m_strLog.GetString(), m_strLog.GetLength());
}

// ---- the window -----------------------------------------------------------------------------

LRESULT CHlxTermLogDlg::OnRefresh(WPARAM, LPARAM) {
    // Refreshes still queued are covered by this one. Only then may texts
    // appended from here on post a new refresh: one they post must stay.
    MSG queued;
    while (::PeekMessageW(&queued, m_hWnd, WM_TERMLOG_REFRESH, WM_TERMLOG_REFRESH, PM_REMOVE)) {
    }
    m_bRefreshPending = false;
    CString added;
    bool grew = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // With 100 characters shown and 130 in the log, only the last 30 are appended. The control
        // is updated after the lock is released, so appending threads do not wait for it.
        grew = m_nGeneration == m_nShownGeneration && m_strLog.GetLength() >= m_nShownLength;
        // Only the new text when the log just grew; else the whole log.
        const int from = grew ? m_nShownLength : 0;
        added = CString(m_strLog.GetString() + from, m_strLog.GetLength() - from);
        m_nShownLength = m_strLog.GetLength();
        m_nShownGeneration = m_nGeneration;
    }
    if (grew)
        m_edit.AppendTextKeepScroll(added);
    else
        m_edit.SetTextKeepScroll(added);
    return 0;
}

BOOL CHlxTermLogDlg::ToggleVisible() {
    ShowWindow(m_bVisible ? SW_HIDE : SW_SHOW);
    m_bVisible = !m_bVisible;
    return TRUE;
}

// The base version calls EndDialog, which is meant for modal dialogs. Toggling keeps the window
// alive and m_bVisible in step with it.
void CHlxTermLogDlg::OnOK() {
    ToggleVisible();
}

void CHlxTermLogDlg::OnCancel() {
    ToggleVisible();
}

void CHlxTermLogDlg::OnClose() {
    ToggleVisible();
}

void CHlxTermLogDlg::OnAutoScroll() {
    m_edit.SetFollowEnd(IsDlgButtonChecked(IDC_TERMLOG_AUTOSCROLL) == BST_CHECKED);
}

void CHlxTermLogDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    Layout(cx, cy);
}

void CHlxTermLogDlg::Layout(int cx, int cy) {
    // WM_SIZE can arrive during creation, before the edit control is subclassed; OnInitDialog lays
    // out again later.
    if (!m_edit.m_hWnd) return;
    const int ids[] = {IDC_TERMLOG_SAVE, IDOK, IDC_TERMLOG_AUTOSCROLL};
    HWND buttons[3];
    CRect rects[3]; // empty for a button that is missing
    int total = kButtonGap * 2;
    for (int i = 0; i < 3; ++i) {
        buttons[i] = qx::SafeHwnd(GetDlgItem(ids[i]));
        ::GetWindowRect(buttons[i], &rects[i]);
        total += rects[i].Width();
    }
    const int top = cy - kMargin - rects[2].Height();
    // The row is centred as one block: widths 100, 100 and 140 with two gaps make 360, so in a
    // client width of 600 the controls start at 120, 230 and 340.
    int x = (cx - total) / 2;
    for (int i = 0; i < 3; ++i) {
        ::SetWindowPos(buttons[i], nullptr, x, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += rects[i].Width() + kButtonGap;
    }
    m_edit.SetWindowPos(nullptr, kMargin, kMargin, std::max(0, cx - 2 * kMargin),
                        std::max(0, top - 2 * kMargin), SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CHlxTermLogDlg::SaveLog(LPCWSTR pszPath) const {
    if (!pszPath || !*pszPath) return FALSE;
    const CString log = LogText();
    // The text's own units: UTF-16LE, no byte-order mark, no terminator.
    return qx::ReplaceFileContents(pszPath, log.GetString(), (size_t)log.GetLength() * sizeof(WCHAR));
}

void CHlxTermLogDlg::OnSaveLog() {
    CString filter = u"Zodov log file (*.txt) |*.txt|";
    CString all;
    if (all.LoadString(AFX_IDS_ALLFILTER)) filter += all + u"|*.*|";
    // Each text and pattern ends with a bar; the additional one closes the list, as CFileDialog
    // requires.
    filter += u"|";
    CFileDialog dlg(FALSE, u"txt", nullptr, OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter,
                    this);
    dlg.m_ofn.lpstrTitle = u"Save Log File";
    if (dlg.DoModal() != IDOK) return;
    const CString path = dlg.GetPathName();
    if (!SaveLog(path)) TellFileNotWritten(this, LONG(::GetLastError()), path);
}

// ---- the holder -----------------------------------------------------------------------------

CTermLogHolder::CTermLogHolder() : m_pLog(std::make_unique<CHlxTermLogDlg>()) {
    // A window belongs to the thread that creates it, so the holder must be constructed on a
    // thread that pumps messages, or posted refreshes are not handled.
    m_pLog->Create(AfxGetMainWnd());
}

CTermLogHolder::~CTermLogHolder() = default;

void CTermLogHolder::Toggle(CTraceFile* pTrace) {
    if (!m_pLog->m_hWnd) return;
    // Filling empties the log first, so it happens once and only before showing. Without a trace
    // m_bFilled stays false and a later call tries again.
    if (!m_bFilled && !m_pLog->IsShown() && pTrace) {
        m_pLog->FillFromTrace(*pTrace);
        m_bFilled = true;
    }
    m_pLog->ToggleVisible();
}
