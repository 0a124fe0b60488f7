/*
 * Routes commands, control notifications and window messages through chains of static message
 * maps, from the most derived class to the root map. OnCmdMsg splits the code into message and
 * notification code, finds the first matching entry, and either reports it or has DispatchCmdMsg
 * call its thunk. CCmdUI::DoUpdate sends itself through the same route, so that update handlers
 * can change a menu item or control. The two sides communicate through the flags
 * m_bContinueRouting and m_bEnableChanged.
 */
#include "mfc/cmdtarget.h"

#include "mfc/wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

// Even an empty map needs the AfxSig_end entry, because the search loops stop only there.
const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, AfxSig_end, nullptr, nullptr}};
const AFX_MSGMAP kRootMap = {nullptr, kNoEntries};

const AFX_MSGMAP* BaseOf(const AFX_MSGMAP* map) {
    return map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr;
}

bool IsCommandSig(UINT sig) {
    return sig == AfxSig_cmd || sig == AfxSig_cmdEx || sig == AfxSig_cmdUI || sig == AfxSig_notify ||
           sig == AfxSig_notifyEx;
}

// The first match in table order wins, and both ends of the id range are inclusive.
const AFX_MSGMAP_ENTRY* FindCommandEntry(const AFX_MSGMAP_ENTRY* e, UINT nMsg, UINT nCode, UINT nID) {
    for (; e->nSig != AfxSig_end; ++e)
        if (IsCommandSig(e->nSig) && e->nMessage == nMsg && e->nCode == nCode && nID >= e->nID &&
            nID <= e->nLastID)
            return e;
    return nullptr;
}

bool MessageMatches(const AFX_MSGMAP_ENTRY& e, UINT nMsg) {
    // The number is read through the pointer at each lookup; while the variable is still 0, the
    // entry matches nothing.
    if (e.pnRegistered) return *e.pnRegistered != 0 && *e.pnRegistered == nMsg;
    return e.nMessage == nMsg;
}

} // namespace

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
    return &kRootMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// Entries with other signatures, such as AfxSig_thread, are skipped even if their message number
// matches.
const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg) {
    for (; pMap; pMap = BaseOf(pMap))
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e)
            if (e->nSig == AfxSig_msg && MessageMatches(*e, nMsg)) return e;
    return nullptr;
}

BOOL PASCAL CCmdTarget::DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode,
                                       const AFX_MSGMAP_ENTRY* pEntry, void* pExtra) {
    AFX_MSGCALL call{pEntry->nMessage, 0, 0, nID, (UINT)nCode, pExtra};
    switch (pEntry->nSig) {
    case AfxSig_cmdEx:
    case AfxSig_notifyEx:
        return pEntry->pfn(pTarget, call) != 0;
    case AfxSig_cmdUI: {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        if (!pCmdUI) return FALSE;
        pEntry->pfn(pTarget, call);
        BOOL handled = !pCmdUI->m_bContinueRouting;
        // Cleared so that one handler's request to continue does not carry over to the next query
        // with the same object.
        pCmdUI->m_bContinueRouting = FALSE;
        return handled;
    }
    case AfxSig_notify:
        // The notify thunks read the AFX_NOTIFY behind pExtra.
        if (!pExtra) return FALSE;
        pEntry->pfn(pTarget, call);
        return TRUE;
    default:
        pEntry->pfn(pTarget, call);
        return TRUE;
    }
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The high word of the code names the message (WM_NOTIFY, reflected
    // messages); plain commands and control notifications are WM_COMMAND.
    UINT nMsg = 0;
    UINT code = (UINT)nCode;
    // CN_UPDATE_COMMAND_UI has all bits set, so splitting it would yield message 0xFFFF. Other
    // codes are split: 0x004EFFFE becomes WM_NOTIFY (0x004E) with code 0xFFFE, the 16-bit form the
    // map macros store.
    if (code != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(code);
        code = LOWORD(code);
    }
    if (nMsg == 0) nMsg = WM_COMMAND;
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = BaseOf(pMap)) {
        const AFX_MSGMAP_ENTRY* e = FindCommandEntry(pMap->lpEntries, nMsg, code, nID);
        if (!e) continue;
        if (pHandlerInfo) {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pEntry = e;
            return TRUE;
        }
        // The first entry found ends the search: if its handler returns FALSE, base class maps are
        // not tried.
        return DispatchCmdMsg(this, nID, (int)code, e, pExtra);
    }
    return FALSE;
}

// ---- CCmdUI ------------------------------------------------------------------------

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pParentMenu(nullptr), m_pOther(nullptr),
      m_bEnableChanged(FALSE), m_bContinueRouting(FALSE), m_nIndexMax(0) {}

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        if (!m_pSubMenu) qx::CmdUIMenuEnable(this, bOn);
    } else if (m_pOther) {
        // Focus must not stay on a control that is being disabled.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            if (HWND parent = ::GetParent(m_pOther->m_hWnd)) ::SendMessageW(parent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    // Set even when a popup item was left untouched, since it tells DoUpdate that the handler has
    // decided the state.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) {
        if (!m_pSubMenu) qx::CmdUIMenuCheck(this, nCheck, false);
    } else if (m_pOther) {
        // Only controls that report themselves as buttons get BM_SETCHECK; others ignore the call.
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, (WPARAM)nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    if (m_pMenu) {
        if (!m_pSubMenu) qx::CmdUIMenuCheck(this, bOn ? 1 : 0, true);
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText) {
    if (!lpszText) lpszText = u"";
    if (m_pMenu) {
        if (!m_pSubMenu) qx::CmdUIMenuSetText(this, lpszText);
    } else if (m_pOther) {
        AfxSetWindowText(m_pOther->m_hWnd, lpszText);
    }
}

// Makes DispatchCmdMsg report the query as not handled, so the caller of OnCmdMsg can try another
// target.
void CCmdUI::ContinueRouting() {
    m_bContinueRouting = TRUE;
}

void CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF || !pTarget) return;
    m_bEnableChanged = FALSE;
    BOOL bHandled = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    (void)bHandled;
    // Tests the flag rather than bHandled: a handler that only set the text or check mark still
    // leaves enabling to this default.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        // Passing info makes this a lookup only, so the command does not run.
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        // This also enables the item when a handler exists.
        Enable(bHandler);
    }
}

// Starts enabled, so a command whose update handler never calls Enable counts as available.
CTestCmdUI::CTestCmdUI() : m_bEnabled(TRUE) {}
void CTestCmdUI::Enable(BOOL bOn) {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
}
// The empty overrides keep a test query from altering a real menu or control.
void CTestCmdUI::SetCheck(int) {}
void CTestCmdUI::SetRadio(BOOL) {}
void CTestCmdUI::SetText(LPCTSTR) {}
