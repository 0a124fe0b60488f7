// The wait cursor: BeginWaitCursor/EndWaitCursor (nested), CWaitCursor, and
// WM_SETCURSOR answered with it while any request is open.
#include "mfc/winapp.h"
#include "mfc/wnd_state.h"

#include <atomic>

namespace {
std::atomic<int> g_waitCount{0};
HCURSOR g_restoreCursor = nullptr;
} // namespace

int qx::WaitCursorCount() {
    return g_waitCount.load();
}

// nCode 1 begins, -1 ends, 0 shows the wait cursor again (after a dialog
// changed it) while a request is open.
void AFXAPI AfxDoWaitCursor(int nCode) {
    HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    if (nCode > 0) {
        if (g_waitCount.fetch_add(1) == 0)
            g_restoreCursor = ::SetCursor(wait);
        else
            ::SetCursor(wait);
    } else if (nCode < 0) {
        int before = g_waitCount.load();
        if (before <= 0) return;
        if (g_waitCount.fetch_sub(1) == 1)
            ::SetCursor(g_restoreCursor ? g_restoreCursor : ::LoadCursorW(nullptr, IDC_ARROW));
    } else if (g_waitCount.load() > 0) {
        ::SetCursor(wait);
    }
}

void CWinApp::DoWaitCursor(int nCode) {
    AfxDoWaitCursor(nCode);
    m_nWaitCursorCount = g_waitCount.load();
}

namespace {
void DoWait(int nCode) {
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(nCode);
    else
        AfxDoWaitCursor(nCode);
}
} // namespace

void CCmdTarget::BeginWaitCursor() {
    DoWait(1);
}
void CCmdTarget::EndWaitCursor() {
    DoWait(-1);
}
void CCmdTarget::RestoreWaitCursor() {
    DoWait(0);
}

CWaitCursor::CWaitCursor() {
    DoWait(1);
}
CWaitCursor::~CWaitCursor() {
    DoWait(-1);
}
void CWaitCursor::Restore() {
    DoWait(0);
}
