#include "mfc/menu.h"

#include "mfc/cmdtarget.h"
#include "mfc/module_state.h"
#include "mfc/winapp.h"
#include "mfc/wnd.h"

#include <unordered_map>

IMPLEMENT_DYNCREATE(CMenu, CObject)

struct CMenuTempAccess {
    static void MarkTemporary(CMenu* p) { p->m_bTemporary = true; }
};

namespace {

template <class T> T* Opaque(T* p) {
    asm("" : "+r"(p));
    return p;
}

struct MenuTemps {
    std::unordered_map<HMENU, CMenu*> menus;
    ~MenuTemps() { Clear(); }
    void Clear() {
        auto old = std::move(menus);
        menus.clear();
        for (auto& [h, p] : old) {
            p->m_hMenu = nullptr;
            delete p;
        }
    }
};
MenuTemps& Temps() {
    static thread_local MenuTemps temps;
    return temps;
}

} // namespace

CMenu::CMenu() : m_hMenu(nullptr) {}

CMenu::~CMenu() {
    if (!m_bTemporary) DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const {
    const CMenu* self = Opaque(this);
    return self ? self->m_hMenu : nullptr;
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) {
    if (!hMenu) return nullptr;
    auto& menus = Temps().menus;
    auto it = menus.find(hMenu);
    if (it != menus.end()) return it->second;
    auto* p = new CMenu;
    p->m_hMenu = hMenu;
    CMenuTempAccess::MarkTemporary(p);
    menus.emplace(hMenu, p);
    return p;
}

void PASCAL CMenu::DeleteTempMap() {
    Temps().Clear();
}

BOOL CMenu::Attach(HMENU hMenu) {
    if (!hMenu || m_hMenu) return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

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

#if __has_include("ui/dialogs.h")
#error "menu calls: implement"
#else

BOOL CMenu::DestroyMenu() {
    m_hMenu = nullptr;
    return FALSE;
}

void qx::CmdUIMenuEnable(CCmdUI*, BOOL) {}
void qx::CmdUIMenuCheck(CCmdUI*, int, bool) {}
void qx::CmdUIMenuSetText(CCmdUI*, LPCTSTR) {}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    if (pCmdUI && m_arrNames[0].IsEmpty()) pCmdUI->Enable(FALSE);
}

CMenu* CWnd::GetMenu() const {
    return nullptr;
}
#endif
