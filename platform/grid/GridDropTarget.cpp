// CGridDropTarget: the drop side of dragging cells between grids.
#include "grid/GridDropTarget.h"
#include "grid/GridCtrl.h"

#include <map>
#include <mutex>

// Keeps a process-wide map from grid window handles to drop targets, guarded by one mutex.
// Register adds an entry, FromWindow looks a target up by its window, and OnDrop passes the text
// to the grid that the target holds.
IMPLEMENT_DYNAMIC(CGridDropTarget, CObject)

namespace {
std::mutex g_targetsLock;
std::map<HWND, CGridDropTarget*>& Targets() {
    static std::map<HWND, CGridDropTarget*> targets;
    return targets;
}
} // namespace

CGridDropTarget::CGridDropTarget() = default;

CGridDropTarget::~CGridDropTarget() {
    Revoke();
}

BOOL CGridDropTarget::Register(CGridCtrl* pGridCtrl) {
    if (m_bRegistered || !pGridCtrl || !pGridCtrl->GetSafeHwnd()) return FALSE;
    std::lock_guard<std::mutex> lock(g_targetsLock);
    m_pGridCtrl = pGridCtrl;
    Targets()[pGridCtrl->GetSafeHwnd()] = this;
    m_bRegistered = TRUE;
    return TRUE;
}

void CGridDropTarget::Revoke() {
    if (!m_bRegistered) return;
    std::lock_guard<std::mutex> lock(g_targetsLock);
    // The search goes by value, not by handle, so it still works when the grid's window is already
    // gone, and it spares an entry that another target has since taken over for the same window.
    for (auto it = Targets().begin(); it != Targets().end();) {
        if (it->second == this) it = Targets().erase(it);
        else ++it;
    }
    m_bRegistered = FALSE;
    m_pGridCtrl = nullptr;
}

CGridDropTarget* CGridDropTarget::FromWindow(HWND hWnd) {
    std::lock_guard<std::mutex> lock(g_targetsLock);
    auto it = Targets().find(hWnd);
    return it == Targets().end() ? nullptr : it->second;
}

BOOL CGridDropTarget::OnDrop(CWnd*, const CString& text, CPoint point) {
    return m_pGridCtrl && m_pGridCtrl->OnDrop(text, point);
}
