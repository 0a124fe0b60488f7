/*
 * Runs a modal splash that shows two pictures in turn and closes itself. The constructor loads
 * both bitmaps, Prepare must store the time and text before DoModal, and OnInitDialog starts the
 * first timer. That timer swaps the picture and starts the second one, which ends the dialog; a
 * key press ends it early. m_pictures owns the bitmap handles, while m_shown only borrows one of
 * them for painting.
 */
#include "splashdlg.h"

#include "resource.h"

namespace {

constexpr UINT_PTR kStartTimer = 1;
constexpr UINT_PTR kProductTimer = 2;

// The picture file of that name in the current directory, else the
// library's bitmap resource.
HBITMAP LoadPicture(LPCWSTR pszFile, UINT nId) {
    HANDLE h = ::LoadImageW(nullptr, pszFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    // A missing or unreadable file gives null, which leads on to the resource.
    if (h) return (HBITMAP)h;
    return ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nId));
}

} // namespace

BEGIN_MESSAGE_MAP(CSplashDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_CTLCOLOR()
ON_WM_PAINT()
END_MESSAGE_MAP()

CSplashDlg::CSplashDlg(CWnd* pParent) : CDialog(IDD_SPLASH, pParent) {
    m_pictures[0] = {IDB_START, LoadPicture(u"sp_start.bmp", IDB_START)};
    m_pictures[1] = {IDB_PRODUCT, LoadPicture(u"sp_qx.bmp", IDB_PRODUCT)};
}

CSplashDlg::~CSplashDlg() {
    // m_shown lets go of its handle first, or its own destructor would delete a bitmap the loop
    // has already deleted.
    m_shown.Detach();
    for (Picture& p : m_pictures)
        if (p.hBitmap) ::DeleteObject(p.hBitmap);
}

BOOL CSplashDlg::Prepare(DWORD dwTime, LPCWSTR pszText) {
    m_dwTime = dwTime;
    m_strText = pszText ? pszText : u"";
    m_background.Attach(::GetStockObject(NULL_BRUSH));
    return TRUE;
}

void CSplashDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPLASH_TEXT, m_text);
}

BOOL CSplashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_dwTime != 0) {
        // Each picture gets half the time: 2000 ms gives two timers of 1000 ms. Without a timer
        // nothing but a key would close the window, so a failed SetTimer ends it at once.
        m_nTimer = SetTimer(kStartTimer, m_dwTime / 2, nullptr);
        if (!m_nTimer) EndDialog(IDOK);
    }
    m_text.SetWindowText(m_strText);
    ShowBitmap(IDB_START);
    return TRUE;
}

BOOL CSplashDlg::ShowBitmap(UINT nId) {
    for (const Picture& p : m_pictures) {
        if (p.nId != nId) continue;
        // Detach, not DeleteObject: the old picture still belongs to m_pictures.
        m_shown.Detach();
        if (p.hBitmap) m_shown.Attach(p.hBitmap);
    }
    InvalidateRect(nullptr, FALSE);
    UpdateData(FALSE);
    return TRUE;
}

void CSplashDlg::OnTimer(UINT_PTR nIDEvent) {
    // Windows timers repeat, so each is stopped at its first tick.
    KillTimer(nIDEvent);
    if (nIDEvent == kStartTimer) {
        ShowBitmap(IDB_PRODUCT);
        if (m_dwTime != 0) {
            m_nTimer = SetTimer(kProductTimer, m_dwTime / 2, nullptr);
            if (!m_nTimer) EndDialog(IDOK);
        }
    } else {
        EndDialog(IDOK);
    }
    CDialog::OnTimer(nIDEvent);
}

BOOL CSplashDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return CDialog::PreTranslateMessage(pMsg);
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        EndDialog(IDOK);
        DropRestOfKey((UINT)pMsg->wParam);
    }
    // Other key messages, such as the release of a key pressed earlier, are swallowed without
    // ending the splash.
    return TRUE;
}

void CSplashDlg::DropRestOfKey(UINT vk) {
    // What the ending key still has queued (its character, repeats and
    // release) goes with it; the first message of another key stops it.
    MSG next;
    // Looks without removing, so that another key's message stays queued.
    while (::PeekMessageW(&next, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) {
        const bool sameKey = next.message == WM_CHAR || next.message == WM_SYSCHAR ||
                             next.message == WM_DEADCHAR || next.message == WM_SYSDEADCHAR ||
                             next.wParam == vk;
        if (!sameKey) break;
        ::PeekMessageW(&next, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
    }
}

BOOL CSplashDlg::OnEraseBkgnd(CDC*) {
    return TRUE; // the picture covers the client area
}

void CSplashDlg::OnPaint() {
    // Built even when there is no picture, because it validates the window; otherwise WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (!m_shown.GetSafeHandle()) return;
    BITMAP bm{};
    m_shown.GetBitmap(&bm);
    CDC mem;
    if (!mem.CreateCompatibleDC(&dc)) return;
    CBitmap* pOld = mem.SelectObject(&m_shown);
    dc.StretchBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    mem.SelectObject(pOld);
}

HBRUSH CSplashDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor != CTLCOLOR_STATIC) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetBkMode(TRANSPARENT);
    // The null brush paints nothing, so the picture shows behind the text.
    return (HBRUSH)m_background.GetSafeHandle();
}
