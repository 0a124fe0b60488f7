// Menu objects: the handle table, building menus from a module's tables,
// and the calls that read and change items.
#include "ui/dlg_internal.h"
#include "ui/res_menu_internal.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace qx::ui {

namespace {

// One menu, bar or popup. Its items name submenus by handle, not by pointer, so each use of a
// submenu has to look it up again with Get.
struct MenuRecord {
    bool popup = false;
    std::vector<MenuItemData> items;
};

// All menus of the process. The lock covers the map and the records in it, and it is recursive so
// that a thread already holding it may take it again.
struct MenuTable {
    std::recursive_mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<MenuRecord>> menus;
    uintptr_t next = 0x7D000000;
};

// Never deleted, so menu calls made while static destructors run still find it.
MenuTable& Menus() {
    static auto* t = new MenuTable;
    return *t;
}

using Lock = std::lock_guard<std::recursive_mutex>;

// Under the table lock.
MenuRecord* Get(HMENU h) {
    // The pointer returned is good only while the lock is held, since another thread could destroy
    // the menu right after.
    auto& t = Menus();
    auto it = t.menus.find((uintptr_t)h);
    return it == t.menus.end() ? nullptr : it->second.get();
}

// Get with the last error set. Callers that go on to report a missing item check Get again first,
// so that this error is not overwritten.
MenuRecord* GetOrFail(HMENU h) {
    MenuRecord* m = Get(h);
    if (!m) SetLastError(ERROR_INVALID_MENU_HANDLE);
    return m;
}

HMENU NewMenu(bool popup) {
    auto& t = Menus();
    Lock l(t.lock);
    // Handles count up in steps of 4, 0x7D000000 then 0x7D000004, and a destroyed menu's number is
    // not given out again, so a stale handle does not come to name a newer menu.
    uintptr_t h = t.next;
    t.next += 4;
    auto m = std::make_shared<MenuRecord>();
    m->popup = popup;
    t.menus.emplace(h, std::move(m));
    return (HMENU)h;
}

// Removes a menu and the submenus below it. The caller holds the lock.
void DestroyTree(HMENU h) {
    auto& t = Menus();
    auto it = t.menus.find((uintptr_t)h);
    if (it == t.menus.end()) return;
    // This reference keeps the items alive for the loop after the map entry is gone. Erasing
    // before descending also ends the recursion if a submenu leads back to this menu.
    std::shared_ptr<MenuRecord> m = it->second;
    t.menus.erase(it);
    for (auto& item : m->items)
        if (item.sub) DestroyTree(item.sub);
}

// menu is the menu that really holds the item, which may be a submenu of the one searched. A null
// menu means not found.
struct FoundItem {
    MenuRecord* menu = nullptr;
    size_t index = 0;
};

// An item by command (searching submenus depth first) or by position.
FoundItem FindItem(MenuRecord* m, UINT item, UINT flags) {
    if (!m) return {};
    // Positions count only in the menu given; submenus are not entered.
    if (flags & MF_BYPOSITION) {
        if (item < m->items.size()) return {m, item};
        return {};
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        auto& it = m->items[i];
        // An item with a submenu is not matched by its own id, only searched. If its submenu was
        // destroyed, Get gives null and the search moves on to the next item.
        if (it.sub) {
            FoundItem f = FindItem(Get(it.sub), item, flags);
            if (f.menu) return f;
        } else if (it.id == item && !it.Separator()) {
            return {m, i};
        }
    }
    return {};
}

// An item from the MF_* flags of AppendMenu and the like.
bool ItemFromFlags(UINT flags, UINT_PTR idOrMenu, LPCWSTR content, MenuItemData& out) {
    MenuItemData d;
    // The first kind that matches decides how content is read: ignored for a separator, a bitmap
    // handle, the owner's data value, or a string. A null content leaves the text empty.
    if (flags & MF_SEPARATOR) {
        d.type = MFT_SEPARATOR;
    } else if (flags & MF_BITMAP) {
        d.type = MFT_BITMAP;
        d.bmpItem = (HBITMAP)content;
    } else if (flags & MF_OWNERDRAW) {
        d.type = MFT_OWNERDRAW;
        d.data = (ULONG_PTR)content;
    } else if (content) {
        d.text = content;
    }
    // The MF_ and MFT_ forms of these bits have equal values, so they can be copied across without
    // translation.
    d.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP);
    d.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    if (flags & MF_POPUP) {
        // With MF_POPUP the id argument is a menu handle and must name a live menu. On failure out
        // is left untouched.
        if (!Get((HMENU)idOrMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
        d.sub = (HMENU)idOrMenu;
        d.id = (UINT)idOrMenu;
    } else {
        d.id = (UINT)idOrMenu;
    }
    out = std::move(d);
    return true;
}

// Joins state and type into the single word GetMenuState reports; MF_POPUP is worked out from the
// submenu, not stored.
UINT StateFlags(const MenuItemData& d) {
    UINT f = d.state | (d.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW | MFT_MENUBARBREAK |
                                  MFT_MENUBREAK | MFT_RIGHTJUSTIFY | MFT_RADIOCHECK));
    if (d.sub) f |= MF_POPUP;
    return f;
}

// Reads the flat entry list recursively, with pos shared by all levels. For popup, item, end,
// item, the inner call starts at 1, reads the item and the end, and returns with pos at 3, where
// the outer level goes on with the last item.
HMENU Build(std::span<const MenuEntry> entries, size_t& pos, bool popup) {
    HMENU h = popup ? CreatePopupMenu() : CreateMenu();
    while (pos < entries.size()) {
        const MenuEntry& e = entries[pos++];
        // ItemFromFlags does not carry the radio bit over, so it is split off here and set on the
        // finished item below.
        UINT type = (e.flags & MFT_RADIOCHECK) ? MFT_RADIOCHECK : 0;
        UINT flags = e.flags & ~(UINT)MFT_RADIOCHECK;
        switch (e.kind) {
        case MenuEntry::kEndPopup:
            return h;
        case MenuEntry::kSeparator:
            AppendMenuW(h, MF_SEPARATOR, 0, nullptr);
            break;
        case MenuEntry::kPopup: {
            // The submenu is complete before it is attached, since AppendMenuW with MF_POPUP needs
            // a handle that already exists.
            HMENU sub = Build(entries, pos, true);
            AppendMenuW(h, flags | MF_POPUP | MF_STRING, (UINT_PTR)sub, e.text ? e.text : u"");
            break;
        }
        case MenuEntry::kItem:
            AppendMenuW(h, flags | MF_STRING, e.id, e.text ? e.text : u"");
            if (type) {
                Lock l(Menus().lock);
                // AppendMenuW adds at the end, so the new item is the last one.
                Get(h)->items.back().type |= type;
            }
            break;
        }
    }
    return h;
}

} // namespace

// Returns a copy, so callers can walk the items without the lock. An unknown handle gives an empty
// list, the same as a menu without items.
std::vector<MenuItemData> MenuItems(HMENU menu) {
    Lock l(Menus().lock);
    MenuRecord* m = Get(menu);
    return m ? m->items : std::vector<MenuItemData>{};
}

bool IsMenuHandle(HMENU menu) {
    Lock l(Menus().lock);
    return Get(menu) != nullptr;
}

void SplitMenuText(const std::u16string& text, std::u16string& label, std::u16string& accel) {
    size_t tab = text.find(u'\t');
    if (tab == std::u16string::npos) tab = text.find(u'\b'); // right-aligned part, old style
    // Without a separator tab is npos and substr takes the whole text. "Open\tCtrl+O" gives the
    // label "Open" and the accelerator "Ctrl+O".
    label = text.substr(0, tab);
    accel = tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

namespace {
WCHAR MnemonicUpper(WCHAR c) {
    // Covers ASCII and the Latin-1 letters, whose capitals lie 32 lower: 0xE4 becomes 0xC4. 0xF7
    // is the division sign and has no capital. Other characters come back unchanged.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return (WCHAR)(c - 32);
    return c;
}
} // namespace

WCHAR MenuMnemonic(const std::u16string& text) {
    // Comparing i + 1 with the size keeps the look-ahead in range for empty text and for a lone &
    // at the end.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        // A doubled & is a literal one, so both are skipped: "Cut && &Paste" gives P.
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return MnemonicUpper(text[i + 1]);
    }
    return 0;
}

int MnemonicItem(const std::vector<MenuItemData>& items, WCHAR ch) {
    const WCHAR up = MnemonicUpper(ch);
    // MenuMnemonic returns 0 for an item without a mnemonic, so a 0 let through here would match
    // the first such item. Control characters and the space are turned away too.
    if (up <= u' ') return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].Separator() && MenuMnemonic(items[i].text) == up) return (int)i;
    return -1;
}

} // namespace qx::ui

extern "C" {

HMENU WINAPI CreateMenu() {
    using namespace qx::ui;
    return NewMenu(false);
}
HMENU WINAPI CreatePopupMenu() {
    using namespace qx::ui;
    return NewMenu(true);
}

// The whole tree goes, submenus included. An item elsewhere that still holds one of these handles
// is not changed; searches through it then find nothing.
BOOL WINAPI DestroyMenu(HMENU hMenu) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    if (!GetOrFail(hMenu)) return FALSE;
    DestroyTree(hMenu);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU hMenu) {
    using namespace qx::ui;
    return IsMenuHandle(hMenu) ? TRUE : FALSE;
}

HMENU WINAPI LoadMenuIndirectW(const MENUTEMPLATEW* lpMenuTemplate) {
    using namespace qx::ui;
    if (!lpMenuTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    size_t pos = 0;
    // false makes the top level a menu from CreateMenu; the nested levels are popups.
    HMENU h = Build(lpMenuTemplate->entries, pos, false);
    // Popups left open by a table without its last ends are closed here;
    // an end too many leaves the rest out.
    return h;
}

HMENU WINAPI LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName) {
    auto* res = static_cast<const qx::MenuResource*>(
        qx::FindResourceData(hInstance ? hInstance : GetModuleHandleW(nullptr), RT_MENU, lpMenuName));
    if (!res) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return LoadMenuIndirectW(res);
}

BOOL WINAPI InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    MenuRecord* m = GetOrFail(hMenu);
    if (!m) return FALSE;
    MenuItemData d;
    // The item is made before the menu is touched, so a bad submenu handle leaves the menu as it
    // was.
    if (!ItemFromFlags(uFlags, uIDNewItem, lpNewItem, d)) return FALSE;
    if (uFlags & MF_BYPOSITION) {
        // A position past the end means append, which is how AppendMenuW's (UINT)-1 works.
        size_t at = uPosition >= m->items.size() ? m->items.size() : uPosition;
        m->items.insert(m->items.begin() + (ptrdiff_t)at, std::move(d));
        return TRUE;
    }
    FoundItem f = FindItem(m, uPosition, MF_BYCOMMAND);
    if (!f.menu) {
        // Windows appends when the command is not there.
        m->items.push_back(std::move(d));
        return TRUE;
    }
    // The item goes in front of the command found, in whichever submenu holds it, not necessarily
    // in hMenu.
    f.menu->items.insert(f.menu->items.begin() + (ptrdiff_t)f.index, std::move(d));
    return TRUE;
}

BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
    return InsertMenuW(hMenu, (UINT)-1, (uFlags & ~(UINT)MF_BYCOMMAND) | MF_BYPOSITION, uIDNewItem,
                       lpNewItem);
}

BOOL WINAPI ModifyMenuW(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    FoundItem f = FindItem(GetOrFail(hMnu), uPosition, uFlags & MF_BYPOSITION);
    if (!f.menu) {
        // Only a live menu gets the item error; for a bad handle GetOrFail has already set its
        // own.
        if (Get(hMnu)) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    MenuItemData d;
    // This has to succeed before the old submenu is destroyed, or a failed call would cost the
    // item its submenu.
    if (!ItemFromFlags(uFlags, uIDNewItem, lpNewItem, d)) return FALSE;
    MenuItemData& old = f.menu->items[f.index];
    // A replaced submenu goes with its item.
    if (old.sub && old.sub != d.sub) DestroyTree(old.sub);
    old = std::move(d);
    return TRUE;
}

// Takes the item out but leaves its submenu alive, for the caller to reuse or destroy. DeleteMenu
// destroys it as well.
BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    FoundItem f = FindItem(GetOrFail(hMenu), uPosition, uFlags & MF_BYPOSITION);
    if (!f.menu) {
        if (Get(hMenu)) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    f.menu->items.erase(f.menu->items.begin() + (ptrdiff_t)f.index);
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    FoundItem f = FindItem(GetOrFail(hMenu), uPosition, uFlags & MF_BYPOSITION);
    if (!f.menu) {
        if (Get(hMenu)) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // Read before the erase, which invalidates the item.
    HMENU sub = f.menu->items[f.index].sub;
    f.menu->items.erase(f.menu->items.begin() + (ptrdiff_t)f.index);
    if (sub) DestroyTree(sub);
    return TRUE;
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    MenuRecord* m = GetOrFail(hMenu);
    // Null also comes back for an item without a submenu, and a position out of range sets no
    // error.
    if (!m || nPos < 0 || (size_t)nPos >= m->items.size()) return nullptr;
    return m->items[(size_t)nPos].sub;
}

int WINAPI GetMenuItemCount(HMENU hMenu) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    MenuRecord* m = GetOrFail(hMenu);
    return m ? (int)m->items.size() : -1;
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    MenuRecord* m = GetOrFail(hMenu);
    if (!m || nPos < 0 || (size_t)nPos >= m->items.size()) return (UINT)-1;
    const auto& it = m->items[(size_t)nPos];
    // An item with a submenu reports -1, although ItemFromFlags stores the low 32 bits of the
    // submenu handle as its id.
    return it.sub ? (UINT)-1 : it.id;
}

int WINAPI GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    FoundItem f = FindItem(GetOrFail(hMenu), uIDItem, flags & MF_BYPOSITION);
    // The buffer is emptied first, so a caller that ignores the 0 result still has a valid string.
    if (lpString && cchMax > 0) lpString[0] = 0;
    if (!f.menu) return 0;
    const std::u16string& text = f.menu->items[f.index].text;
    // Without a usable buffer the answer is the full length, without the ending zero.
    if (!lpString || cchMax <= 0) return (int)text.size();
    // Room is kept for the ending zero: "Open" with cchMax 3 copies 2 characters, writes "Op" and
    // returns 2.
    size_t n = std::min(text.size(), (size_t)cchMax - 1);
    std::memcpy(lpString, text.data(), n * sizeof(WCHAR));
    lpString[n] = 0;
    return (int)n;
}

BOOL WINAPI GetMenuItemInfoW(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOW lpmii) {
    using namespace qx::ui;
    // The shorter struct without the last field, hbmpItem, is accepted too. With 8-byte pointers
    // the full struct has 80 bytes, so 72 passes.
    if (!lpmii || lpmii->cbSize < sizeof(MENUITEMINFOW) - sizeof(HBITMAP)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Lock l(Menus().lock);
    FoundItem f = FindItem(GetOrFail(hmenu), item, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!f.menu) {
        if (Get(hmenu)) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    const MenuItemData& d = f.menu->items[f.index];
    UINT mask = lpmii->fMask;
    if (mask & (MIIM_FTYPE | MIIM_TYPE)) lpmii->fType = d.type;
    if (mask & MIIM_STATE) lpmii->fState = d.state;
    if (mask & MIIM_ID) lpmii->wID = d.id;
    if (mask & MIIM_SUBMENU) lpmii->hSubMenu = d.sub;
    if (mask & MIIM_CHECKMARKS) {
        lpmii->hbmpChecked = d.bmpChecked;
        lpmii->hbmpUnchecked = d.bmpUnchecked;
    }
    if (mask & MIIM_DATA) lpmii->dwItemData = d.data;
    // A caller with the shorter struct has no room for hbmpItem, so it is not written.
    if ((mask & MIIM_BITMAP) && lpmii->cbSize >= sizeof(MENUITEMINFOW)) lpmii->hbmpItem = d.bmpItem;
    // MIIM_TYPE asks for type and text together, but the text only where the item is neither a
    // bitmap nor a separator.
    bool wantsText = (mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(d.type & (MFT_BITMAP | MFT_SEPARATOR)));
    if (wantsText) {
        if (lpmii->dwTypeData && lpmii->cch > 0) {
            size_t n = std::min(d.text.size(), (size_t)lpmii->cch - 1);
            std::memcpy(lpmii->dwTypeData, d.text.data(), n * sizeof(WCHAR));
            lpmii->dwTypeData[n] = 0;
            // cch goes in as the buffer size and comes out as the characters copied. Without a
            // buffer it returns the full length, so a caller can ask first and then allocate one
            // more for the zero.
            lpmii->cch = (UINT)n;
        } else {
            lpmii->cch = (UINT)d.text.size();
        }
    }
    return TRUE;
}

// Changes only the fields named in the mask. It can fail halfway, at the submenu check, so callers
// pass a copy or a new item and store it only on success. The lock must be held for Get.
static BOOL ApplyItemInfo(qx::ui::MenuItemData& d, LPCMENUITEMINFOW mi) {
    using namespace qx::ui;
    UINT mask = mi->fMask;
    if (mask & MIIM_TYPE) {
        d.type = mi->fType;
        // For the other types dwTypeData is not read as a string and the old text stays.
        if (!(mi->fType & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW)))
            d.text = mi->dwTypeData ? std::u16string(mi->dwTypeData) : std::u16string();
    }
    // Only the low 16 bits of the old type are replaced.
    if (mask & MIIM_FTYPE) d.type = (d.type & ~(UINT)0xFFFF) | mi->fType;
    if (mask & MIIM_STRING) d.text = mi->dwTypeData ? std::u16string(mi->dwTypeData) : std::u16string();
    if (mask & MIIM_STATE) d.state = mi->fState;
    if (mask & MIIM_ID) d.id = mi->wID;
    if (mask & MIIM_SUBMENU) {
        if (mi->hSubMenu && !Get(mi->hSubMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        d.sub = mi->hSubMenu;
    }
    if (mask & MIIM_CHECKMARKS) {
        d.bmpChecked = mi->hbmpChecked;
        d.bmpUnchecked = mi->hbmpUnchecked;
    }
    if (mask & MIIM_DATA) d.data = mi->dwItemData;
    if ((mask & MIIM_BITMAP) && mi->cbSize >= sizeof(MENUITEMINFOW)) d.bmpItem = mi->hbmpItem;
    return TRUE;
}

BOOL WINAPI SetMenuItemInfoW(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOW lpmii) {
    using namespace qx::ui;
    if (!lpmii || lpmii->cbSize < sizeof(MENUITEMINFOW) - sizeof(HBITMAP)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Lock l(Menus().lock);
    FoundItem f = FindItem(GetOrFail(hmenu), item, fByPositon ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!f.menu) {
        if (Get(hmenu)) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // Worked on as a copy, so a refused submenu handle leaves the stored item whole.
    MenuItemData d = f.menu->items[f.index];
    if (!ApplyItemInfo(d, lpmii)) return FALSE;
    f.menu->items[f.index] = std::move(d);
    return TRUE;
}

BOOL WINAPI InsertMenuItemW(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOW lpmi) {
    using namespace qx::ui;
    if (!lpmi || lpmi->cbSize < sizeof(MENUITEMINFOW) - sizeof(HBITMAP)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Lock l(Menus().lock);
    MenuRecord* m = GetOrFail(hmenu);
    if (!m) return FALSE;
    // Starts from defaults, so fields the mask leaves out keep the values of an empty item.
    MenuItemData d;
    if (!ApplyItemInfo(d, lpmi)) return FALSE;
    if (fByPosition) {
        size_t at = item >= m->items.size() ? m->items.size() : item;
        m->items.insert(m->items.begin() + (ptrdiff_t)at, std::move(d));
        return TRUE;
    }
    FoundItem f = FindItem(m, item, MF_BYCOMMAND);
    if (!f.menu)
        m->items.push_back(std::move(d));
    else
        f.menu->items.insert(f.menu->items.begin() + (ptrdiff_t)f.index, std::move(d));
    return TRUE;
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    FoundItem f = FindItem(GetOrFail(hMenu), uId, uFlags & MF_BYPOSITION);
    if (!f.menu) return (UINT)-1;
    const MenuItemData& d = f.menu->items[f.index];
    UINT flags = StateFlags(d);
    if (d.sub) {
        MenuRecord* sub = Get(d.sub);
        // The count is capped at 255 so that it fits in the byte above the flags. A checked item
        // whose submenu has 3 items gives 3 << 8 | 0x18, which is 0x318.
        UINT count = sub ? (UINT)std::min<size_t>(sub->items.size(), 0xFF) : 0;
        return (count << 8) | (flags & 0xFF);
    }
    return flags;
}

BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    FoundItem f = FindItem(GetOrFail(hMenu), uIDEnableItem, uEnable & MF_BYPOSITION);
    if (!f.menu) return -1;
    MenuItemData& d = f.menu->items[f.index];
    UINT old = d.state & (MF_GRAYED | MF_DISABLED);
    // Both bits are cleared before the new ones go in, so MF_ENABLED, which is 0, enables the
    // item.
    d.state = (d.state & ~(UINT)(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return (BOOL)old;
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    FoundItem f = FindItem(GetOrFail(hMenu), uIDCheckItem, uCheck & MF_BYPOSITION);
    if (!f.menu) return (DWORD)-1;
    MenuItemData& d = f.menu->items[f.index];
    DWORD old = d.state & MF_CHECKED;
    d.state = (d.state & ~(UINT)MF_CHECKED) | (uCheck & MF_CHECKED);
    return old;
}

BOOL WINAPI CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    FoundItem f = FindItem(GetOrFail(hmenu), check, flags & MF_BYPOSITION);
    if (!f.menu) return FALSE;
    // The range is taken in the menu that holds the item to check.
    MenuRecord* m = f.menu;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItemData& d = m->items[i];
        if (d.Separator() || d.sub) continue;
        // By position, first and last are compared with the index, otherwise with the id; both
        // ends belong to the range. For ids 100 to 102 with 101 to check, 101 gets the radio mark
        // and 100 and 102 lose their check.
        UINT key = (flags & MF_BYPOSITION) ? (UINT)i : d.id;
        if (key < first || key > last) continue;
        if (i == f.index) {
            d.type |= MFT_RADIOCHECK;
            d.state |= MF_CHECKED;
        } else {
            d.state &= ~(UINT)MF_CHECKED;
        }
    }
    return TRUE;
}

UINT WINAPI GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    MenuRecord* m = GetOrFail(hMenu);
    if (!m) return (UINT)-1;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemData& d = m->items[i];
        if (!(d.state & MFS_DEFAULT)) continue;
        // The search ends at the first default item: a disabled one gives -1 unless the caller
        // asked for disabled items too.
        if (!d.Enabled() && !(gmdiFlags & 1 /* GMDI_USEDISABLED */)) return (UINT)-1;
        return fByPos ? (UINT)i : d.id;
    }
    return (UINT)-1;
}

BOOL WINAPI SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos) {
    using namespace qx::ui;
    Lock l(Menus().lock);
    MenuRecord* m = GetOrFail(hMenu);
    if (!m) return FALSE;
    // -1 asks for no default item, so it counts as found and the call succeeds.
    bool found = uItem == (UINT)-1;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItemData& d = m->items[i];
        bool hit = fByPos ? i == uItem : (d.id == uItem && !d.sub);
        if (hit) found = true;
        // The loop visits all items, so the bit also comes off those that do not match.
        d.state = hit ? (d.state | MFS_DEFAULT) : (d.state & ~(UINT)MFS_DEFAULT);
    }
    if (!found) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return found ? TRUE : FALSE;
}

BOOL WINAPI DrawMenuBar(HWND hWnd) {
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The menu bar lies outside the client area, so RDW_FRAME is needed for it to be painted
    // again.
    return RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

} // extern "C"
