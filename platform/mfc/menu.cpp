/*
 * Wraps HMENU for MFC code and carries the menu side of command updates, the recent files list and
 * CWnd's menu calls. A CMenu either owns its handle, taken through Attach by the create and load
 * members and destroyed with the object, or is a temporary that FromHandle makes for a handle
 * owned elsewhere. Temporaries sit in a table per thread, which hands out the same object for a
 * handle until DeleteTempMap empties it. Command updates reach their item by its position, and
 * UpdateMenu moves that position on as it rewrites the list.
 */
#include "mfc/menu.h"

#include "mfc/cmdtarget.h"
#include "mfc/module_state.h"
#include "mfc/opaque_pointer.h"
#include "mfc/winapp.h"
#include "mfc/wnd.h"
#include "win/paths.h"

#include <unordered_map>

IMPLEMENT_DYNCREATE(CMenu, CObject)

struct CMenuTempAccess {
    static void MarkTemporary(CMenu* p) { p->m_bTemporary = true; }
};

namespace {

// Owns the temporary CMenu objects but not the menus behind them.
struct MenuTemps {
    std::unordered_map<HMENU, CMenu*> menus;
    ~MenuTemps() { Clear(); }
    void Clear() {
        // The table is emptied before the first delete, so nothing run by a destructor can find a
        // half-deleted entry. A moved-from map has no guaranteed content, hence the clear().
        auto old = std::move(menus);
        menus.clear();
        for (auto& [h, p] : old) {
            // With the handle gone, deleting the wrapper cannot destroy a menu that belongs to
            // someone else.
            p->m_hMenu = nullptr;
            delete p;
        }
    }
};
MenuTemps& TempMenus() {
    // Each thread has its own table, so no lock is needed; it is cleared when the thread ends.
    static thread_local MenuTemps temps;
    return temps;
}

} // namespace

CMenu::CMenu() : m_hMenu(nullptr) {}

CMenu::~CMenu() {
    if (!m_bTemporary) DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const {
    // May be called through a null pointer and then returns null. The test is made on the result
    // of qx::Opaque, as a compiler may assume that this itself is never null.
    const CMenu* self = qx::Opaque(this);
    return self ? self->m_hMenu : nullptr;
}

// Looks only among the temporaries. A CMenu that got its handle through Attach is not found, so
// the result can be a different object for the same menu: compare handles, not pointers. Do not
// delete the result.
CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) {
    if (!hMenu) return nullptr;
    auto& menus = TempMenus().menus;
    auto it = menus.find(hMenu);
    if (it != menus.end()) return it->second;
    auto* p = new CMenu;
    p->m_hMenu = hMenu;
    CMenuTempAccess::MarkTemporary(p);
    menus.emplace(hMenu, p);
    return p;
}

// Pointers that FromHandle returned on this thread dangle after this call.
void PASCAL CMenu::DeleteTempMap() {
    TempMenus().Clear();
}

BOOL CMenu::Attach(HMENU hMenu) {
    // Refusing null lets the create and load members pass on a failed call as FALSE. An object
    // that already holds a menu keeps it.
    if (!hMenu || m_hMenu) return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

// The caller takes over the menu; the destructor will no longer destroy it.
HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

namespace qx::afxmsg {
CMenu* MenuFromHandle(HMENU hMenu) {
    return CMenu::FromHandle(hMenu);
}
} // namespace qx::afxmsg

BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
    return Attach(::LoadMenuW(AfxFindResourceHandle(lpszResourceName, RT_MENU), lpszResourceName));
}
BOOL CMenu::LoadMenu(UINT nIDResource) {
    return LoadMenu(MAKEINTRESOURCEW(nIDResource));
}
BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // Detaching first leaves the object without a handle whatever the call returns.
    return ::DestroyMenu(Detach());
}

// Null when the item opens no submenu. The submenu still belongs to its parent, so the result is a
// temporary.
CMenu* CMenu::GetSubMenu(int nPos) const {
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}
UINT CMenu::GetMenuItemCount() const {
    // A failure, -1, comes out as 0xFFFFFFFF; check for it before using the count as a loop limit.
    return (UINT)::GetMenuItemCount(m_hMenu);
}
UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    return ::GetMenuState(m_hMenu, nID, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // The first call only measures. The length leaves out the terminator, so a text of 4
    // characters needs a buffer of 5.
    int len = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (len <= 0) {
        rString.Empty();
        return 0;
    }
    std::u16string buf((size_t)len + 1, u'\0');
    int got = ::GetMenuStringW(m_hMenu, nIDItem, buf.data(), len + 1, nFlags);
    rString = CString(buf.data(), got > 0 ? got : 0);
    return rString.GetLength();
}
BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
    return ::GetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}
BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
    return ::SetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

// With MF_POPUP, nIDNewItem is the handle of a submenu, which the menu then owns; a CMenu that
// holds it must Detach it.
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
// Takes a submenu off without destroying it, while DeleteMenu destroys it too.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return (UINT)::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return (UINT)::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) {
    return ::SetMenuDefaultItem(m_hMenu, uItem, (UINT)fByPos);
}

// With TPM_RETURNCMD in nFlags the result is the id of the chosen item and not a plain TRUE.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, qx::SafeHwnd(pWnd), lpRect);
}

// ---- the menu side of CCmdUI ----------------------------------------------------------------

void qx::CmdUIMenuEnable(CCmdUI* pCmdUI, BOOL bOn) {
    pCmdUI->m_pMenu->EnableMenuItem(pCmdUI->m_nIndex,
                                    MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void qx::CmdUIMenuCheck(CCmdUI* pCmdUI, int nCheck, bool radio) {
    // The range is this one item, so bullets on its neighbours stay until their own updates.
    // Clearing a radio item takes the ordinary path below.
    if (radio && nCheck) {
        // A bullet instead of a check mark.
        pCmdUI->m_pMenu->CheckMenuRadioItem(pCmdUI->m_nIndex, pCmdUI->m_nIndex, pCmdUI->m_nIndex,
                                            MF_BYPOSITION);
        return;
    }
    pCmdUI->m_pMenu->CheckMenuItem(pCmdUI->m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void qx::CmdUIMenuSetText(CCmdUI* pCmdUI, LPCTSTR lpszText) {
    // Keeps the item's id and its enabled and checked state.
    UINT state = pCmdUI->m_pMenu->GetMenuState(pCmdUI->m_nIndex, MF_BYPOSITION);
    // ModifyMenu replaces all the flags, so the state has to be carried over; the mask drops type
    // bits that would clash with MF_STRING.
    state &= (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    pCmdUI->m_pMenu->ModifyMenu(pCmdUI->m_nIndex, MF_BYPOSITION | MF_STRING | state, pCmdUI->m_nID, lpszText);
}

// ---- the recent files on the File menu --------------------------------------------------------

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    if (!pCmdUI) return;
    // The placeholder's text must be saved before the items are deleted below, as its id is then
    // reused for the first file.
    if (m_strOriginal.IsEmpty() && pCmdUI->m_pMenu)
        pCmdUI->m_pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (m_nSize == 0 || m_arrNames[0].IsEmpty()) {
        // No recent file: the placeholder item, disabled.
        if (!m_strOriginal.IsEmpty()) pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (!pCmdUI->m_pMenu) return;
    CMenu* pMenu = pCmdUI->m_pMenu;
    // Removes the entries of the previous update by id. Fewer may exist than m_nSize, and a
    // missing id just makes the call return FALSE.
    for (int i = 0; i < m_nSize; ++i)
        pMenu->DeleteMenu(pCmdUI->m_nID + (UINT)i, MF_BYCOMMAND);

    WCHAR cur[1024] = {};
    int nCurDir = (int)::GetCurrentDirectoryW(1024, cur);
    if (nCurDir > 0 && nCurDir < 1022 && cur[nCurDir - 1] != u'\\') {
        cur[nCurDir++] = u'\\';
        cur[nCurDir] = 0;
    }
    for (int i = 0; i < m_nSize; ++i) {
        CString name;
        if (!GetDisplayName(name, i, cur, nCurDir)) break;
        // Shown with the user's separator; '&' in a file name is shown, not
        // taken as a mnemonic.
        name.Replace(u'\\', u'/');
        name.Replace(u"&", u"&&");
        // &1 to &9, then 1&0, then plain numbers.
        int nItem = (int)((i + m_nStart) % 16) + 1;
        CString prefix;
        // With m_nStart = 0, i = 0 gives "&1 ", i = 9 gives "1&0 " and i = 10 gives "11 "; after
        // 16 the numbers start again at 1. The prefix is joined after the name's '&' was doubled,
        // so its own '&' still marks the mnemonic.
        if (nItem > 10)
            prefix.Format(u"%d ", nItem);
        else if (nItem == 10)
            prefix = u"1&0 ";
        else
            prefix.Format(u"&%d ", nItem);
        // Position and id advance together, which keeps the ids consecutive, as the deleting loop
        // above expects.
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, prefix + name);
    }
    // The update goes on after the last item added.
    pCmdUI->m_nIndex--;
    // The number of items has changed, so the limit of the running update must be read again.
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    // Enable is not called on this path, so the enabled state is marked as settled here.
    pCmdUI->m_bEnableChanged = TRUE;
}

// ---- CWnd's menu members -----------------------------------------------------------------------

CMenu* CWnd::GetMenu() const {
    // Null when the window has no menu; otherwise a temporary, not to be kept.
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}
// The menu replaced is not destroyed, and the new one is destroyed with the window, so its CMenu
// should give up the handle through Detach.
BOOL CWnd::SetMenu(CMenu* pMenu) {
    return ::SetMenu(m_hWnd, qx::SafeHmenu(pMenu));
}
void CWnd::DrawMenuBar() {
    ::DrawMenuBar(m_hWnd);
}
