#include "mfc/dialog.h"

#include "mfc/ddx.h"
#include "mfc/exceptions.h"
#include "mfc/gdiobj.h"
#include "mfc/module_state.h"
#include "mfc/thread.h"
#include "mfc/winapp.h"
#include "mfc/wnd_state.h"
#include "ui/dlg_internal.h"

#include <optional>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) {
    // WM_INITDIALOG and everything else go through the window's map first;
    // the dialog manager's defaults do the rest.
    return FALSE;
}

CDialog::CDialog()
    : m_lpszTemplateName(nullptr), m_lpDialogTemplate(nullptr), m_lpDialogInit(nullptr),
      m_pParentWnd(nullptr), m_hWndTop(nullptr), m_nIDHelp(0), m_nModalResult(-1) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = (UINT)(ULONG_PTR)lpszTemplateName;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog() {
    m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
    m_pParentWnd = pParentWnd;
    m_nIDHelp = nIDTemplate;
}

CDialog::~CDialog() {
    // A modeless dialog still open goes with its object.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(LPCTSTR lpszTemplateName, LPCDLGTEMPLATE lpTemplate, CWnd* pParentWnd,
                                 bool modal) {
    if (m_hWnd) return FALSE;
    m_nModalResult = -1;
    m_bContinueModal = true;
    HWND hWnd;
    bool hooked;
    {
        qx::WindowCreateScope scope(this);
        std::optional<qx::ui::ModalPlacementScope> placement;
        if (modal) placement.emplace();
        HWND parent = qx::SafeHwnd(pParentWnd);
        if (lpTemplate) {
            hWnd = ::CreateDialogIndirectParamW(AfxGetResourceHandle(), lpTemplate, parent, AfxDlgProc, 0);
        } else {
            HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
            hWnd = ::CreateDialogParamW(hInst, lpszTemplateName, parent, AfxDlgProc, 0);
        }
        hooked = scope.Hooked();
    }
    if (!hooked) PostNcDestroy();
    // A modal dialog ended in OnInitDialog does not run.
    if (hWnd && modal && !m_bContinueModal) {
        ::DestroyWindow(hWnd);
        hWnd = nullptr;
    }
    return hWnd != nullptr;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = (UINT)(ULONG_PTR)lpszTemplateName;
    if (!pParentWnd) pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(lpszTemplateName, nullptr, pParentWnd, false);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
    if (!lpDialogTemplate) return FALSE;
    if (!pParentWnd) pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    m_lpDialogInit = lpDialogInit;
    return CreateFromTemplate(nullptr, lpDialogTemplate, pParentWnd, false);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    m_lpDialogInit = lpDialogInit;
    return lpDialogTemplate != nullptr;
}

INT_PTR CDialog::DoModal() {
    if (!m_lpszTemplateName && !m_lpDialogTemplate) return -1;
    // The owner: the parent's top-level window (or the main window), or the
    // modal window in front of it, which is disabled while the dialog runs,
    // with the windows that own it.
    HWND hWndParent = qx::SafeHwnd(CWnd::GetSafeOwner(m_pParentWnd, &m_hWndTop));
    if (hWndParent) hWndParent = qx::ui::ModalWindowInFrontOf(hWndParent);
    // Any way out of the loop (an exception that is no CException too)
    // enables the owners again.
    qx::ui::OwnerLock ownerLock(hWndParent);
    try {
        if (CreateFromTemplate(m_lpszTemplateName, m_lpDialogTemplate, CWnd::FromHandle(hWndParent), true)) {
            if (m_bContinueModal) {
                DWORD flags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG) flags |= MLF_NOIDLEMSG;
                RunModalLoop(flags);
            }
            // Hidden before the owner comes back, so that it gets activated.
            if (m_hWnd)
                SetWindowPos(nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (CException* e) {
        e->Delete();
        m_nModalResult = -1;
    }
    ownerLock.Release();
    if (hWndParent && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
    if (m_hWnd) DestroyWindow();
    return m_nModalResult;
}

int CDialog::RunModalLoop(DWORD dwFlags) {
    qx::ui::ModalLoopScope loopScope(m_hWnd, qx::ui::ModalKind::Dialog);
    bool bIdle = true;
    LONG lIdleCount = 0;
    bool bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_bInModalLoop = true;
    CWinThread* pThread = AfxGetThread();
    MSG local{};
    MSG* pMsg = pThread ? &pThread->m_msgCur : &local;
    for (;;) {
        if (!ContinueModal()) break;
        // Idle work while nothing waits: show the dialog, tell the owner.
        while (bIdle && !::PeekMessageW(pMsg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = false;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
                ::SendMessageW(hWndParent, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, (LPARAM)m_hWnd);
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, 0, lIdleCount++)) bIdle = false;
            if (!ContinueModal()) break;
        }
        if (!ContinueModal()) break;
        // Handle what is queued; the window and its parents may translate it.
        do {
            BOOL ok;
            if (pThread) {
                ok = pThread->PumpMessage();
            } else {
                ok = ::GetMessageW(pMsg, nullptr, 0, 0);
                if (ok && !CWnd::WalkPreTranslateTree(m_hWnd, pMsg)) {
                    ::TranslateMessage(pMsg);
                    ::DispatchMessageW(pMsg);
                }
            }
            if (!ok) {
                // WM_QUIT: passed on to the loop that waits for it.
                ::PostQuitMessage((int)pMsg->wParam);
                m_bInModalLoop = false;
                return -1;
            }
            if (bShowIdle && (pMsg->message == 0x0118 || pMsg->message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = false;
            }
            if (!ContinueModal()) break;
            if (pMsg->message != WM_PAINT && pMsg->message != 0x0118 && pMsg->message != WM_MOUSEMOVE) {
                bIdle = true;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(pMsg, nullptr, 0, 0, PM_NOREMOVE));
    }
    m_bInModalLoop = false;
    return m_nModalResult;
}

BOOL CDialog::ContinueModal() {
    if (!m_bContinueModal || !m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
    // Ended by the dialog manager directly (::EndDialog on the window).
    auto state = qx::ui::DialogStateOf(m_hWnd);
    if (state && state->ended) {
        m_nModalResult = (int)state->result;
        m_bContinueModal = false;
        return FALSE;
    }
    return TRUE;
}

void CDialog::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_bContinueModal) {
        m_bContinueModal = false;
        if (m_hWnd) PostMessage(WM_NULL);
    }
}

void CDialog::EndDialog(int nResult) {
    EndModalLoop(nResult);
    if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

void CDialog::PreInitDialog() {}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    PreInitDialog();
    CRect before;
    GetWindowRect(&before);
    bool wasVisible = (GetStyle() & WS_VISIBLE) != 0;
    LRESULT result = OnInitDialog();
    // A popup dialog that OnInitDialog neither moved nor showed, and whose
    // template leaves the place open (0, 0), is centred over its owner.
    if (m_hWnd && !wasVisible && !(GetStyle() & WS_VISIBLE)) {
        CRect after;
        GetWindowRect(&after);
        if (after == before && CheckAutoCenter()) CenterWindow();
    }
    return result;
}

BOOL CDialog::CheckAutoCenter() {
    if (GetStyle() & (WS_CHILD | DS_CENTER | DS_ABSALIGN)) return FALSE;
    const qx::DialogTemplate* t = m_lpDialogTemplate;
    if (!t && m_lpszTemplateName)
        t = static_cast<const qx::DialogTemplate*>(qx::FindResourceData(
            AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG), RT_DIALOG, m_lpszTemplateName));
    return t && t->x == 0 && t->y == 0;
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
    OnSetFont(CFont::FromHandle((HFONT)wParam));
    return Default();
}

void CDialog::OnSetFont(CFont*) {}

BOOL CDialog::OnInitDialog() {
    // The members into the controls; a failure ends the dialog.
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::NextDlgCtrl() const {
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}
void CDialog::PrevDlgCtrl() const {
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl && pWndCtrl->m_hWnd) ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->m_hWnd, 1);
}
void CDialog::SetDefID(UINT nID) {
    ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0);
}
DWORD CDialog::GetDefID() const {
    return (DWORD)::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0);
}
void CDialog::MapDialogRect(LPRECT lpRect) const {
    ::MapDialogRect(m_hWnd, lpRect);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // A dialog inside a frame (a page of a view) leaves the frames'
    // accelerators to them.
    if ((GetStyle() & WS_CHILD) && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        qx::TranslateInParentFrames(this, pMsg))
        return TRUE;
    // Esc in a multi-line edit (which keeps Esc to itself) still cancels.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
        (::GetWindowLongW(pMsg->hwnd, GWL_STYLE) & 0x0004 /* ES_MULTILINE */)) {
        WCHAR cls[16] = {};
        ::GetClassNameW(pMsg->hwnd, cls, 16);
        if (CString(cls).CompareNoCase(u"Edit") == 0) {
            HWND hItem = ::GetDlgItem(m_hWnd, IDCANCEL);
            if (!hItem || ::IsWindowEnabled(hItem)) {
                SendMessage(WM_COMMAND, IDCANCEL, 0);
                return TRUE;
            }
        }
    }
    return PreTranslateInput(pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Commands (not control notifications) go on to the owner and the thread.
    if ((nCode != CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) || !IS_COMMAND_ID(nID) || nID >= 0xF000)
        return FALSE;
    CWnd* pOwner = GetParent();
    if (pOwner && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinThread* pThread = AfxGetThread();
    if (pThread && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return FALSE;
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_MESSAGE(WM_SETFONT, HandleSetFont)
END_MESSAGE_MAP()
