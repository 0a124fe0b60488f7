// CMenu: an object over a menu handle (HMENU) with the member forms of the
// menu calls.
#pragma once
#pragma GCC visibility push(default)

#include "windows.h"
#include "mfc/cstring.h"
#include "mfc/object.h"

class CWnd;

// Wraps one menu handle, held in m_hMenu; comparison and conversion work on the handle, not on the
// menu's items.
class CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)

public:
    CMenu();
    ~CMenu() override; // destroys the menu it owns

    HMENU m_hMenu;
    operator HMENU() const { return GetSafeHmenu(); }
    HMENU GetSafeHmenu() const;
    // Two objects are equal when they hold the same handle, so two objects whose handle is null
    // are equal as well.
    BOOL operator==(const CMenu& menu) const { return m_hMenu == menu.m_hMenu; }
    BOOL operator!=(const CMenu& menu) const { return m_hMenu != menu.m_hMenu; }

    static CMenu* PASCAL FromHandle(HMENU hMenu);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL DestroyMenu();
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL LoadMenu(UINT nIDResource);

    CMenu* GetSubMenu(int nPos) const;
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);

    // The item ID is pointer-sized because, as in Win32, it carries a submenu's handle when nFlags
    // has MF_POPUP.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    // As in Win32, RemoveMenu leaves an attached submenu alive, while DeleteMenu destroys it along
    // with the item.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);

    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);

    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

protected:
    friend struct CMenuTempAccess;
    // Starts false, so an object is temporary only once the class, a derived class or the friend
    // struct marks it.
    bool m_bTemporary = false;
};

namespace qx {
// The menu handle of a CMenu pointer that may be null (null for null); see
// qx::SafeHwnd.
inline HMENU SafeHmenu(const CMenu* pMenu) {
    // Tests the pointer before reading the field, because calling a member function through a null
    // pointer is undefined even if that function tests this.
    return pMenu ? pMenu->m_hMenu : nullptr;
}
} // namespace qx

#pragma GCC visibility pop
