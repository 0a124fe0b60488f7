// CCmdTarget, message maps and CCmdUI.
//
// A class that handles messages or commands declares a map in its class
// and defines it in one source file:
//
//   class CMyDlg : public CDialog {
//       ...
//   protected:
//       afx_msg void OnSize(UINT nType, int cx, int cy);
//       afx_msg void OnApply();
//       afx_msg void OnUpdateApply(CCmdUI* pCmdUI);
//       DECLARE_MESSAGE_MAP()
//   };
//
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_SIZE()
//       ON_BN_CLICKED(IDC_APPLY, OnApply)
//       ON_UPDATE_COMMAND_UI(IDC_APPLY, OnUpdateApply)
//   END_MESSAGE_MAP()
//
// Each entry holds a small function (a captureless lambda made by the
// macro) that unpacks wParam/lParam and calls the handler through a member
// pointer of exactly the signature the message has; a handler declared with
// another signature does not compile. Nothing is cast between unrelated
// member pointer types. The map of a class chains to its base class's map.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/object.h"
#include "mfc/cstring.h"
#include "ui/controls.h"
#include "ui/ui.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;
class CDC;
class CPoint;
class CScrollBar;
class CDataExchange;

#define afx_msg

// ---- the framework's own window messages -----------------------------------------
#define WM_QUERYAFXWNDPROC 0x0360
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_POPMESSAGESTRING 0x0375
#define WM_FORWARDMSG 0x037F
// Messages a parent reflects back to the child control they came from.
#define WM_REFLECT_BASE 0xBC00

// OnCmdMsg codes: a command, or the query of its user-interface state.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))
#define CN_OLECOMMAND ((UINT)(-3))
#define CN_OLE_UNREGISTER ((UINT)(-4))

// A menu, accelerator or control command id (not a system command).
#define IS_COMMAND_ID(nID) ((nID) & 0x8000)

// ---- the map ---------------------------------------------------------------------
// How the dispatcher treats an entry (the call itself is the entry's thunk).
enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_msg,       // a window message; the thunk's value is the message result
    AfxSig_cmd,       // a command or control notification; handled once called
    AfxSig_cmdEx,     // a command whose handler says whether it handled it
    AfxSig_cmdUI,     // CN_UPDATE_COMMAND_UI with the CCmdUI
    AfxSig_notify,    // WM_NOTIFY; handled once called
    AfxSig_notifyEx,  // WM_NOTIFY whose handler says whether it handled it
    AfxSig_thread,    // a thread message (ON_THREAD_MESSAGE)
};

// What a thunk receives: the message and, for commands and notifications,
// the id and code being dispatched and their extra data.
struct AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    UINT nCode;
    void* pExtra;
};

typedef LRESULT (*AFX_MSGTHUNK)(CCmdTarget* pTarget, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_*, WM_COMMAND, WM_NOTIFY, WM_REFLECT_BASE + ..., 0xC000 for registered ones
    UINT nCode;    // control or notification code
    UINT nID;      // first id (0 for window messages)
    UINT nLastID;  // last id of a range
    UINT nSig;     // AfxSig
    const UINT* pnRegistered; // ON_REGISTERED_MESSAGE: where the message number is
    AFX_MSGTHUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Passed with OnCmdMsg: only asks whether a handler exists, without calling it.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// The pExtra of a WM_NOTIFY dispatch.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// The lParam of a reflected WM_CTLCOLOR.
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();                                                     \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass)                                           \
    template <typename type_name>                                                                            \
    const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const {                                           \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    template <typename type_name>                                                                            \
    const AFX_MSGMAP* PASCAL theClass<type_name>::GetThisMessageMap() {                                      \
        using ThisClass [[maybe_unused]] = theClass<type_name>;                                              \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                                                 \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    {0, 0, 0, 0, AfxSig_end, nullptr, nullptr}                                                               \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

// The crackers the entries use: each calls the handler with the arguments
// unpacked from the message. Explicit T with a member pointer parameter, so
// that a handler of another signature is a compile error.
namespace qx::afxmsg {
CWnd* WndFromHandle(HWND hWnd);
CDC* DCFromHandle(HDC hDC);
CMenu* MenuFromHandle(HMENU hMenu);
CPoint PointFromLParam(LPARAM lParam);
CPoint PointFromScreenLParam(LPARAM lParam);
LRESULT SetCursorDefault(CCmdTarget* target);

template <class T> LRESULT Cmd(T* p, void (T::*f)(), AFX_MSGCALL&) {
    (p->*f)();
    return TRUE;
}
template <class T> LRESULT CmdEx(T* p, BOOL (T::*f)(UINT), AFX_MSGCALL& c) {
    return (p->*f)(c.nID);
}
template <class T> LRESULT CmdRange(T* p, void (T::*f)(UINT), AFX_MSGCALL& c) {
    (p->*f)(c.nID);
    return TRUE;
}
template <class T> LRESULT CmdUI(T* p, void (T::*f)(CCmdUI*), AFX_MSGCALL& c) {
    (p->*f)(static_cast<CCmdUI*>(c.pExtra));
    return TRUE;
}
template <class T> LRESULT CmdReflectEx(T* p, BOOL (T::*f)(), AFX_MSGCALL&) {
    return (p->*f)();
}
template <class T> LRESULT Notify(T* p, void (T::*f)(NMHDR*, LRESULT*), AFX_MSGCALL& c) {
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    (p->*f)(n->pNMHDR, n->pResult);
    return TRUE;
}
template <class T> LRESULT NotifyEx(T* p, BOOL (T::*f)(NMHDR*, LRESULT*), AFX_MSGCALL& c) {
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    return (p->*f)(n->pNMHDR, n->pResult);
}
template <class T> LRESULT NotifyRange(T* p, void (T::*f)(UINT, NMHDR*, LRESULT*), AFX_MSGCALL& c) {
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    (p->*f)(c.nID, n->pNMHDR, n->pResult);
    return TRUE;
}
template <class T> LRESULT NotifyRangeEx(T* p, BOOL (T::*f)(UINT, NMHDR*, LRESULT*), AFX_MSGCALL& c) {
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    return (p->*f)(c.nID, n->pNMHDR, n->pResult);
}
template <class T> LRESULT Message(T* p, LRESULT (T::*f)(WPARAM, LPARAM), AFX_MSGCALL& c) {
    return (p->*f)(c.wParam, c.lParam);
}
template <class T> LRESULT ThreadMessage(T* p, void (T::*f)(WPARAM, LPARAM), AFX_MSGCALL& c) {
    (p->*f)(c.wParam, c.lParam);
    return TRUE;
}
} // namespace qx::afxmsg

// Handlers may be named with their class (ON_COMMAND(ID_X, &CMyApp::OnX) or
// CMyApp::OnX): the thunk takes the member pointer from the given name.
#define QX_MSG_THUNK_PMF(cracker, memberFxn)                                                                 \
    [](CCmdTarget* qx_target, AFX_MSGCALL& qx_call) -> LRESULT {                                             \
        return qx::afxmsg::cracker<ThisClass>(static_cast<ThisClass*>(qx_target), qx::afxmsg::Pmf(&memberFxn), \
                                              qx_call);                                                      \
    }
namespace qx::afxmsg {
template <class P> constexpr P Pmf(P p) {
    return p;
}
} // namespace qx::afxmsg

// ---- commands and notifications ------------------------------------------------------
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_cmd, nullptr, QX_MSG_THUNK_PMF(Cmd, ThisClass::memberFxn)},
#define ON_COMMAND_EX(id, memberFxn) {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_cmdEx, nullptr, QX_MSG_THUNK_PMF(CmdEx, ThisClass::memberFxn)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSig_cmd, nullptr, QX_MSG_THUNK_PMF(CmdRange, ThisClass::memberFxn)},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSig_cmdEx, nullptr, QX_MSG_THUNK_PMF(CmdEx, ThisClass::memberFxn)},
#define ON_UPDATE_COMMAND_UI(id, memberFxn) {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), AfxSig_cmdUI, nullptr, QX_MSG_THUNK_PMF(CmdUI, ThisClass::memberFxn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), AfxSig_cmdUI, nullptr, QX_MSG_THUNK_PMF(CmdUI, ThisClass::memberFxn)},
#define ON_CONTROL(wNotifyCode, id, memberFxn) {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_cmd, nullptr, QX_MSG_THUNK_PMF(Cmd, ThisClass::memberFxn)},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_cmd, nullptr, QX_MSG_THUNK_PMF(CmdRange, ThisClass::memberFxn)},
#define ON_NOTIFY(wNotifyCode, id, memberFxn) {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_notify, nullptr, QX_MSG_THUNK_PMF(Notify, ThisClass::memberFxn)},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_notify, nullptr, QX_MSG_THUNK_PMF(NotifyRange, ThisClass::memberFxn)},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_notifyEx, nullptr, QX_MSG_THUNK_PMF(NotifyRangeEx, ThisClass::memberFxn)},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_notifyEx, nullptr, QX_MSG_THUNK_PMF(NotifyRangeEx, ThisClass::memberFxn)},
// Reflected to the control that sent them.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) {WM_COMMAND + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSig_cmd, nullptr, QX_MSG_THUNK_PMF(Cmd, ThisClass::memberFxn)},
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) {WM_COMMAND + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSig_cmdEx, nullptr, QX_MSG_THUNK_PMF(CmdReflectEx, ThisClass::memberFxn)},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSig_notify, nullptr, QX_MSG_THUNK_PMF(Notify, ThisClass::memberFxn)},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) {WM_NOTIFY + WM_REFLECT_BASE, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSig_notifyEx, nullptr, QX_MSG_THUNK_PMF(NotifyEx, ThisClass::memberFxn)},
#define ON_UPDATE_COMMAND_UI_REFLECT(memberFxn) {WM_COMMAND + WM_REFLECT_BASE, (UINT)(WORD)CN_UPDATE_COMMAND_UI, 0, 0, AfxSig_cmdUI, nullptr, QX_MSG_THUNK_PMF(CmdUI, ThisClass::memberFxn)},

// ---- user and registered messages -----------------------------------------------------
#define ON_MESSAGE(message, memberFxn) {(UINT)(message), 0, 0, 0, AfxSig_msg, nullptr, QX_MSG_THUNK_PMF(Message, ThisClass::memberFxn)},
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) {0xC000, 0, 0, 0, AfxSig_msg, &(nMessageVariable), QX_MSG_THUNK_PMF(Message, ThisClass::memberFxn)},
#define ON_THREAD_MESSAGE(message, memberFxn) {(UINT)(message), 0, 0, 0, AfxSig_thread, nullptr, QX_MSG_THUNK_PMF(ThreadMessage, ThisClass::memberFxn)},
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) {0xC000, 0, 0, 0, AfxSig_thread, &(nMessageVariable), QX_MSG_THUNK_PMF(ThreadMessage, ThisClass::memberFxn)},

// ---- control notification shorthands (the codes are the controls' own, ui/controls.h) ----
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_BN_PUSHED(id, memberFxn) ON_CONTROL(BN_PUSHED, id, memberFxn)
#define ON_BN_UNPUSHED(id, memberFxn) ON_CONTROL(BN_UNPUSHED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_ERRSPACE(id, memberFxn) ON_CONTROL(EN_ERRSPACE, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_ERRSPACE(id, memberFxn) ON_CONTROL(LBN_ERRSPACE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_CBN_ERRSPACE(id, memberFxn) ON_CONTROL(CBN_ERRSPACE, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_STN_ENABLE(id, memberFxn) ON_CONTROL(STN_ENABLE, id, memberFxn)
#define ON_STN_DISABLE(id, memberFxn) ON_CONTROL(STN_DISABLE, id, memberFxn)

// ---- CCmdTarget ----------------------------------------------------------------------
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Looks for a handler of command nID with code nCode in this object's
    // map chain and calls it (or, with pHandlerInfo, only reports it).
    // nCode's high word may carry the message (WM_NOTIFY, reflected ones);
    // 0 means WM_COMMAND.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The entry of a map chain for a window message (nID 0), or null.
    static const AFX_MSGMAP_ENTRY* PASCAL FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg);

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Calls the handler of an entry found for a command dispatch.
    static BOOL PASCAL DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* pEntry,
                                      void* pExtra);
    friend class CWnd;
    friend class CWinThread;
};

// ---- CCmdUI --------------------------------------------------------------------------
// The user-interface state of one command: a menu item, a control of a
// dialog or a bar button. Update handlers enable, check or rename it.
class CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI() = default;

    UINT m_nID;
    UINT m_nIndex;      // menu item or bar button position
    CMenu* m_pMenu;     // the menu (null when not a menu item)
    CMenu* m_pSubMenu;  // the popup of the item (null when none)
    CMenu* m_pParentMenu;
    CWnd* m_pOther;     // the control or bar (null for a menu item)
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
    UINT m_nIndexMax;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);

    // The handler passes the query on to the next target.
    void ContinueRouting();
    // Asks pTarget's update handler; without one, and with
    // bDisableIfNoHndler, disables the item when pTarget has no command
    // handler for it either.
    void DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Records what an update handler did without changing anything (used to
// ask whether a command is enabled before running it).
class CTestCmdUI : public CCmdUI {
public:
    CTestCmdUI();
    void Enable(BOOL bOn) override;
    void SetCheck(int nCheck) override;
    void SetRadio(BOOL bOn) override;
    void SetText(LPCTSTR lpszText) override;
    BOOL m_bEnabled;
};

void AFXAPI AfxDoWaitCursor(int nCode);

namespace qx {
// The menu side of CCmdUI (m_pMenu set): enable, check or bullet, rename
// item m_nIndex of the menu.
void CmdUIMenuEnable(CCmdUI* pCmdUI, BOOL bOn);
void CmdUIMenuCheck(CCmdUI* pCmdUI, int nCheck, bool radio);
void CmdUIMenuSetText(CCmdUI* pCmdUI, LPCTSTR lpszText);
} // namespace qx

#pragma GCC visibility pop
