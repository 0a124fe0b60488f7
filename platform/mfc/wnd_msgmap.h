// The ON_WM_* message-map entries of CWnd and its derived classes. Each
// entry unpacks the message for a handler of the signature MFC gives it,
// e.g. ON_WM_SIZE() calls afx_msg void OnSize(UINT nType, int cx, int cy).
// Included by mfc/wnd.h.
#pragma once

namespace qx::afxmsg {

// Turns the window handle a message carries in wParam into the CWnd pointer that MFC handlers
// expect.
inline CWnd* W(WPARAM w) {
    return WndFromHandle((HWND)w);
}
// Same conversion for a handle in lParam. The unused int gives this overload its own argument
// count, so a call such as W(c.lParam, 0) shows at the call site which parameter holds the handle.
inline CWnd* W(LPARAM l, int) {
    return WndFromHandle((HWND)l);
}

// For handlers without arguments: wParam and lParam are dropped and the sender gets 0. With
// WM_NCPAINT, for example, the handler does not see the update region that wParam carries.
template <class T> LRESULT V(T* p, void (T::*f)(), AFX_MSGCALL&) {
    (p->*f)();
    return 0;
}
// The handler's int is the message result, so it decides whether the window lives: 0 lets creation
// go on, -1 makes the system destroy the window and CreateWindowEx return null.
template <class T> LRESULT Create(T* p, int (T::*f)(LPCREATESTRUCT), AFX_MSGCALL& c) {
    return (p->*f)((LPCREATESTRUCT)c.lParam);
}
// Unlike OnCreate, this result is a BOOL: FALSE ends the creation, so a handler that returns 0 for
// success would stop its own window from appearing.
template <class T> LRESULT NcCreate(T* p, BOOL (T::*f)(LPCREATESTRUCT), AFX_MSGCALL& c) {
    return (p->*f)((LPCREATESTRUCT)c.lParam);
}
// A nonzero result tells the system that the background is done; with FALSE it stays marked for
// erasing, which the next BeginPaint reports in fErase.
template <class T> LRESULT EraseBkgnd(T* p, BOOL (T::*f)(CDC*), AFX_MSGCALL& c) {
    return (p->*f)(DCFromHandle((HDC)c.wParam));
}
template <class T> LRESULT Size(T* p, void (T::*f)(UINT, int, int), AFX_MSGCALL& c) {
    (p->*f)((UINT)c.wParam, (short)LOWORD(c.lParam), (short)HIWORD(c.lParam));
    return 0;
}
// The short casts keep the sign of positions left of or above the origin: a low word of 0xFFF6
// becomes -10, where the bare LOWORD would give 65526.
template <class T> LRESULT Move(T* p, void (T::*f)(int, int), AFX_MSGCALL& c) {
    (p->*f)((short)LOWORD(c.lParam), (short)HIWORD(c.lParam));
    return 0;
}
// Serves WM_SIZING and WM_MOVING. The handler gets the system's own rectangle and changes the drag
// by writing to it; TRUE reports the message as processed.
template <class T> LRESULT SideRect(T* p, void (T::*f)(UINT, LPRECT), AFX_MSGCALL& c) {
    (p->*f)((UINT)c.wParam, (LPRECT)c.lParam);
    return TRUE;
}
// Two Timer overloads let ON_WM_TIMER accept either handler signature; the type of the member
// pointer picks one. This one keeps the full width of the timer ID.
template <class T> LRESULT Timer(T* p, void (T::*f)(UINT_PTR), AFX_MSGCALL& c) {
    (p->*f)((UINT_PTR)c.wParam);
    return 0;
}
// For handlers declared with UINT. The cast keeps the low 32 bits, so on a 64-bit target an ID
// above 0xFFFFFFFF, such as a pointer used as an ID, arrives cut.
template <class T> LRESULT Timer(T* p, void (T::*f)(UINT), AFX_MSGCALL& c) {
    (p->*f)((UINT)c.wParam);
    return 0;
}
// Shared by client and non-client mouse messages, whose arguments differ in meaning: client ones
// bring key flags and client coordinates, WM_NC* ones a hit-test code and screen coordinates.
template <class T> LRESULT Mouse(T* p, void (T::*f)(UINT, CPoint), AFX_MSGCALL& c) {
    (p->*f)((UINT)c.wParam, PointFromLParam(c.lParam));
    return 0;
}
// The high word is the signed wheel distance and the low word the key flags. A wParam of
// 0xFF880008 gives flags 8 (MK_CONTROL) and, through the short cast, -120, one notch towards the
// user. The point is in screen coordinates, unlike that of the button messages.
template <class T> LRESULT MouseWheel(T* p, BOOL (T::*f)(UINT, short, CPoint), AFX_MSGCALL& c) {
    return (p->*f)(LOWORD(c.wParam), (short)HIWORD(c.wParam), PointFromLParam(c.lParam));
}
// Unpacks like MouseWheel, but the handler returns void, so the result is fixed at 0.
template <class T> LRESULT MouseHWheel(T* p, void (T::*f)(UINT, short, CPoint), AFX_MSGCALL& c) {
    (p->*f)(LOWORD(c.wParam), (short)HIWORD(c.wParam), PointFromLParam(c.lParam));
    return 0;
}
// Splits lParam into repeat count and key flags. For 0xC01E0001 the handler gets a count of 1 and
// flags 0xC01E: scan code 0x1E in the low byte, and the two top bits set because the key was down
// and is now released.
template <class T> LRESULT Key(T* p, void (T::*f)(UINT, UINT, UINT), AFX_MSGCALL& c) {
    (p->*f)((UINT)c.wParam, LOWORD(c.lParam), HIWORD(c.lParam));
    return 0;
}
// For messages with the other window in wParam, as in the focus messages; WndL is the counterpart
// for lParam. Choosing the wrong one of the two still compiles.
template <class T> LRESULT WndW(T* p, void (T::*f)(CWnd*), AFX_MSGCALL& c) {
    (p->*f)(W(c.wParam));
    return 0;
}
template <class T> LRESULT WndL(T* p, void (T::*f)(CWnd*), AFX_MSGCALL& c) {
    (p->*f)(W(c.lParam, 0));
    return 0;
}
// The low word is the SB_* code and the high word the thumb position, so the position has just 16
// bits here. A handler for longer ranges has to ask the scroll bar itself, with GetScrollInfo and
// SIF_TRACKPOS. lParam is null for a window's own standard scroll bars.
template <class T> LRESULT Scroll(T* p, void (T::*f)(UINT, UINT, CScrollBar*), AFX_MSGCALL& c) {
    (p->*f)(LOWORD(c.wParam), HIWORD(c.wParam), reinterpret_cast<CScrollBar*>(W(c.lParam, 0)));
    return 0;
}
// A menu asked for by keyboard comes with an lParam of -1 instead of a position. The thunk sends
// it through the same conversion, so the handler has to recognise that case and pick a place
// itself.
template <class T> LRESULT ContextMenu(T* p, void (T::*f)(CWnd*, CPoint), AFX_MSGCALL& c) {
    (p->*f)(W(c.wParam), PointFromLParam(c.lParam));
    return 0;
}
// The drop handle is passed on as it is and not released here; DragFinish is left to the handler.
template <class T> LRESULT DropFiles(T* p, void (T::*f)(HDROP), AFX_MSGCALL& c) {
    (p->*f)((HDROP)c.wParam);
    return 0;
}
template <class T> LRESULT GetDlgCode(T* p, UINT (T::*f)(), AFX_MSGCALL&) {
    return (p->*f)();
}
// For handlers that return LRESULT, whose negative codes such as HTTRANSPARENT (-1) need no
// conversion.
template <class T> LRESULT NcHitTest(T* p, LRESULT (T::*f)(CPoint), AFX_MSGCALL& c) {
    return (p->*f)(PointFromLParam(c.lParam));
}
// For handlers that return UINT. The step through INT restores negative codes: HTTRANSPARENT comes
// back as 0xFFFFFFFF, INT makes it -1 and LRESULT keeps -1. A direct cast to a 64-bit LRESULT
// would give 4294967295, which is no hit-test code.
template <class T> LRESULT NcHitTest(T* p, UINT (T::*f)(CPoint), AFX_MSGCALL& c) {
    return (LRESULT)(INT)(p->*f)(PointFromLParam(c.lParam));
}
// Any WM_CTLCOLOR* message; nCtlColor is its CTLCOLOR_* kind.
template <class T> LRESULT CtlColor(T* p, HBRUSH (T::*f)(CDC*, CWnd*, UINT), AFX_MSGCALL& c) {
    // The WM_CTLCOLOR* numbers run in the order of the CTLCOLOR_* kinds, so the difference is the
    // kind: WM_CTLCOLORSTATIC 0x0138 - 0x0132 = 6, CTLCOLOR_STATIC. This needs the message
    // actually sent in c.message, not the WM_CTLCOLOR number of the map entry, which lies below
    // the range.
    return (LRESULT)(p->*f)(DCFromHandle((HDC)c.wParam), W(c.lParam, 0), c.message - WM_CTLCOLORMSGBOX);
}
template <class T> LRESULT CtlColorReflect(T* p, HBRUSH (T::*f)(CDC*, UINT), AFX_MSGCALL& c) {
    // The reflected form has its DC and kind in an AFX_CTLCOLOR behind lParam, so nothing is
    // derived from the message number. The control is the receiver itself, hence no CWnd argument.
    auto* ctl = (AFX_CTLCOLOR*)c.lParam;
    return (LRESULT)(p->*f)(DCFromHandle(ctl->hDC), ctl->nCtlType);
}
template <class T> LRESULT QueryDragIcon(T* p, HCURSOR (T::*f)(), AFX_MSGCALL&) {
    return (LRESULT)(p->*f)();
}
// wParam is passed unmasked. The system uses its low four bits itself, so a handler has to compare
// nID & 0xFFF0 with the SC_* codes.
template <class T> LRESULT SysCommand(T* p, void (T::*f)(UINT, LPARAM), AFX_MSGCALL& c) {
    (p->*f)((UINT)c.wParam, c.lParam);
    return 0;
}
// The argument order is not that of the message: state from the low word, then the other window
// from lParam, then the minimized flag from the high word. That flag is some nonzero value, not
// necessarily TRUE.
template <class T> LRESULT Activate(T* p, void (T::*f)(UINT, CWnd*, BOOL), AFX_MSGCALL& c) {
    (p->*f)(LOWORD(c.wParam), W(c.lParam, 0), HIWORD(c.wParam));
    return 0;
}
template <class T> LRESULT ActivateApp(T* p, void (T::*f)(BOOL, DWORD), AFX_MSGCALL& c) {
    (p->*f)((BOOL)c.wParam, (DWORD)c.lParam);
    return 0;
}
template <class T> LRESULT MouseActivate(T* p, int (T::*f)(CWnd*, UINT, UINT), AFX_MSGCALL& c) {
    return (p->*f)(W(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
}
// TRUE ends the search for a cursor; FALSE lets the system go on, so a handler that has set its
// own cursor returns TRUE.
template <class T> LRESULT SetCursor(T* p, BOOL (T::*f)(CWnd*, UINT, UINT), AFX_MSGCALL& c) {
    return (p->*f)(W(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
}
// The owner-draw thunks return TRUE for handlers that return void, as the system takes that for
// processed. The first argument is the control ID, 0 when the item belongs to a menu.
template <class T> LRESULT DrawItem(T* p, void (T::*f)(int, LPDRAWITEMSTRUCT), AFX_MSGCALL& c) {
    (p->*f)((int)c.wParam, (LPDRAWITEMSTRUCT)c.lParam);
    return TRUE;
}
template <class T> LRESULT MeasureItem(T* p, void (T::*f)(int, LPMEASUREITEMSTRUCT), AFX_MSGCALL& c) {
    (p->*f)((int)c.wParam, (LPMEASUREITEMSTRUCT)c.lParam);
    return TRUE;
}
template <class T> LRESULT DeleteItem(T* p, void (T::*f)(int, LPDELETEITEMSTRUCT), AFX_MSGCALL& c) {
    (p->*f)((int)c.wParam, (LPDELETEITEMSTRUCT)c.lParam);
    return TRUE;
}
// The handler's order is the result: negative, 0 or positive as item 1 sorts before, equal to or
// after item 2. A fixed TRUE as in the neighbouring thunks would break sorting.
template <class T> LRESULT CompareItem(T* p, int (T::*f)(int, LPCOMPAREITEMSTRUCT), AFX_MSGCALL& c) {
    return (p->*f)((int)c.wParam, (LPCOMPAREITEMSTRUCT)c.lParam);
}
// The R variants serve reflected messages. The control receives its own message, so the ID in
// wParam is left out and only the structure is passed.
template <class T> LRESULT DrawItemR(T* p, void (T::*f)(LPDRAWITEMSTRUCT), AFX_MSGCALL& c) {
    (p->*f)((LPDRAWITEMSTRUCT)c.lParam);
    return TRUE;
}
template <class T> LRESULT MeasureItemR(T* p, void (T::*f)(LPMEASUREITEMSTRUCT), AFX_MSGCALL& c) {
    (p->*f)((LPMEASUREITEMSTRUCT)c.lParam);
    return TRUE;
}
template <class T> LRESULT DeleteItemR(T* p, void (T::*f)(LPDELETEITEMSTRUCT), AFX_MSGCALL& c) {
    (p->*f)((LPDELETEITEMSTRUCT)c.lParam);
    return TRUE;
}
template <class T> LRESULT CompareItemReflect(T* p, int (T::*f)(LPCOMPAREITEMSTRUCT), AFX_MSGCALL& c) {
    return (p->*f)((LPCOMPAREITEMSTRUCT)c.lParam);
}
template <class T> LRESULT HelpInfo(T* p, BOOL (T::*f)(HELPINFO*), AFX_MSGCALL& c) {
    return (p->*f)((HELPINFO*)c.lParam);
}
template <class T> LRESULT ShowWindow(T* p, void (T::*f)(BOOL, UINT), AFX_MSGCALL& c) {
    (p->*f)((BOOL)c.wParam, (UINT)c.lParam);
    return 0;
}
// The handler edits the system's structure in place, so the limits it writes take effect when the
// message returns; the result carries nothing.
template <class T> LRESULT MinMax(T* p, void (T::*f)(MINMAXINFO*), AFX_MSGCALL& c) {
    (p->*f)((MINMAXINFO*)c.lParam);
    return 0;
}
// Shared by WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. Writing to the structure changes the
// coming move only in the first; by the second it has already happened.
template <class T> LRESULT WindowPos(T* p, void (T::*f)(WINDOWPOS*), AFX_MSGCALL& c) {
    (p->*f)((WINDOWPOS*)c.lParam);
    return 0;
}
// With a FALSE first argument lParam points to a single RECT, despite the parameter type, so the
// handler may then touch rgrc[0] and nothing after it. The result is fixed at 0, so WVR_* flags
// cannot be returned through this entry.
template <class T> LRESULT NcCalcSize(T* p, void (T::*f)(BOOL, NCCALCSIZE_PARAMS*), AFX_MSGCALL& c) {
    (p->*f)((BOOL)c.wParam, (NCCALCSIZE_PARAMS*)c.lParam);
    return 0;
}
template <class T> LRESULT Bool(T* p, void (T::*f)(BOOL), AFX_MSGCALL& c) {
    (p->*f)((BOOL)c.wParam);
    return 0;
}
template <class T> LRESULT BoolB(T* p, BOOL (T::*f)(BOOL), AFX_MSGCALL& c) {
    return (p->*f)((BOOL)c.wParam);
}
template <class T> LRESULT BoolV(T* p, BOOL (T::*f)(), AFX_MSGCALL&) {
    return (p->*f)();
}
// The section name in lParam may be null, so a handler has to test it before comparing.
template <class T> LRESULT SettingChange(T* p, void (T::*f)(UINT, LPCTSTR), AFX_MSGCALL& c) {
    (p->*f)((UINT)c.wParam, (LPCTSTR)c.lParam);
    return 0;
}
// The low word is the position of the popup in its parent menu, the high word is nonzero for the
// window menu.
template <class T> LRESULT InitMenuPopup(T* p, void (T::*f)(CMenu*, UINT, BOOL), AFX_MSGCALL& c) {
    (p->*f)(MenuFromHandle((HMENU)c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
    return 0;
}
template <class T> LRESULT InitMenu(T* p, void (T::*f)(CMenu*), AFX_MSGCALL& c) {
    (p->*f)(MenuFromHandle((HMENU)c.wParam));
    return 0;
}
// The menu stays a raw HMENU, unlike in the InitMenu thunks. When a menu closes, the message has a
// high word of 0xFFFF and a null menu, so the handler gets flags 0xFFFF and no menu to look into.
template <class T> LRESULT MenuSelect(T* p, void (T::*f)(UINT, UINT, HMENU), AFX_MSGCALL& c) {
    (p->*f)(LOWORD(c.wParam), HIWORD(c.wParam), (HMENU)c.lParam);
    return 0;
}
template <class T> LRESULT WL(T* p, void (T::*f)(UINT, LPARAM), AFX_MSGCALL& c) {
    (p->*f)((UINT)c.wParam, c.lParam);
    return 0;
}
template <class T> LRESULT UU(T* p, void (T::*f)(UINT, UINT), AFX_MSGCALL& c) {
    (p->*f)(LOWORD(c.wParam), HIWORD(c.wParam));
    return 0;
}
// The structure and the data it points to are valid only until the handler returns; what is needed
// later has to be copied.
template <class T> LRESULT CopyData(T* p, BOOL (T::*f)(CWnd*, COPYDATASTRUCT*), AFX_MSGCALL& c) {
    return (p->*f)(W(c.wParam), (COPYDATASTRUCT*)c.lParam);
}
// The int cast gives back the negative index: GWL_STYLE arrives as -16 and GWL_EXSTYLE as -20,
// which tells the handler which of the two styles changes.
template <class T> LRESULT StyleChange(T* p, void (T::*f)(int, LPSTYLESTRUCT), AFX_MSGCALL& c) {
    (p->*f)((int)c.wParam, (LPSTYLESTRUCT)c.lParam);
    return 0;
}
template <class T> LRESULT DeviceChange(T* p, BOOL (T::*f)(UINT, DWORD_PTR), AFX_MSGCALL& c) {
    return (p->*f)((UINT)c.wParam, (DWORD_PTR)c.lParam);
}
template <class T> LRESULT EnterIdle(T* p, void (T::*f)(UINT, CWnd*), AFX_MSGCALL& c) {
    (p->*f)((UINT)c.wParam, W(c.lParam, 0));
    return 0;
}

} // namespace qx::afxmsg

// Builds one map entry. The zeros fill the notification code and the ID range, which window
// messages do not use. AfxSig_msg is the same for all entries made here, because the cracker, not
// the signature code, knows how to unpack the arguments. ThisClass must be a name in scope where
// the entry stands, and a handler whose signature does not fit the cracker fails to compile.
#define QX_ON_WM(msg, cracker, memberFxn) {(UINT)(msg), 0, 0, 0, AfxSig_msg, nullptr, QX_MSG_THUNK_PMF(cracker, ThisClass::memberFxn)},

#define ON_MESSAGE_VOID(message, memberFxn) QX_ON_WM(message, V, memberFxn)

#define ON_WM_ACTIVATE() QX_ON_WM(WM_ACTIVATE, Activate, OnActivate)
#define ON_WM_ACTIVATEAPP() QX_ON_WM(WM_ACTIVATEAPP, ActivateApp, OnActivateApp)
#define ON_WM_CANCELMODE() QX_ON_WM(WM_CANCELMODE, V, OnCancelMode)
#define ON_WM_CAPTURECHANGED() QX_ON_WM(WM_CAPTURECHANGED, WndL, OnCaptureChanged)
#define ON_WM_CHAR() QX_ON_WM(WM_CHAR, Key, OnChar)
#define ON_WM_CHILDACTIVATE() QX_ON_WM(WM_CHILDACTIVATE, V, OnChildActivate)
#define ON_WM_CLOSE() QX_ON_WM(WM_CLOSE, V, OnClose)
#define ON_WM_COMPAREITEM() QX_ON_WM(WM_COMPAREITEM, CompareItem, OnCompareItem)
#define ON_WM_CONTEXTMENU() QX_ON_WM(WM_CONTEXTMENU, ContextMenu, OnContextMenu)
#define ON_WM_COPYDATA() QX_ON_WM(WM_COPYDATA, CopyData, OnCopyData)
#define ON_WM_CREATE() QX_ON_WM(WM_CREATE, Create, OnCreate)
#define ON_WM_CTLCOLOR() QX_ON_WM(WM_CTLCOLOR, CtlColor, OnCtlColor)
#define ON_WM_DEADCHAR() QX_ON_WM(WM_DEADCHAR, Key, OnDeadChar)
#define ON_WM_DELETEITEM() QX_ON_WM(WM_DELETEITEM, DeleteItem, OnDeleteItem)
#define ON_WM_DESTROY() QX_ON_WM(WM_DESTROY, V, OnDestroy)
#define ON_WM_DEVICECHANGE() QX_ON_WM(WM_DEVICECHANGE, DeviceChange, OnDeviceChange)
#define ON_WM_DRAWITEM() QX_ON_WM(WM_DRAWITEM, DrawItem, OnDrawItem)
#define ON_WM_DROPFILES() QX_ON_WM(WM_DROPFILES, DropFiles, OnDropFiles)
#define ON_WM_ENABLE() QX_ON_WM(WM_ENABLE, Bool, OnEnable)
#define ON_WM_ENDSESSION() QX_ON_WM(WM_ENDSESSION, Bool, OnEndSession)
#define ON_WM_ENTERIDLE() QX_ON_WM(WM_ENTERIDLE, EnterIdle, OnEnterIdle)
#define ON_WM_ERASEBKGND() QX_ON_WM(WM_ERASEBKGND, EraseBkgnd, OnEraseBkgnd)
#define ON_WM_GETDLGCODE() QX_ON_WM(WM_GETDLGCODE, GetDlgCode, OnGetDlgCode)
#define ON_WM_GETMINMAXINFO() QX_ON_WM(WM_GETMINMAXINFO, MinMax, OnGetMinMaxInfo)
// The message is WM_HELP; only the macro and the handler are called HelpInfo.
#define ON_WM_HELPINFO() QX_ON_WM(WM_HELP, HelpInfo, OnHelpInfo)
#define ON_WM_HSCROLL() QX_ON_WM(WM_HSCROLL, Scroll, OnHScroll)
#define ON_WM_INITMENU() QX_ON_WM(WM_INITMENU, InitMenu, OnInitMenu)
#define ON_WM_INITMENUPOPUP() QX_ON_WM(WM_INITMENUPOPUP, InitMenuPopup, OnInitMenuPopup)
#define ON_WM_KEYDOWN() QX_ON_WM(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() QX_ON_WM(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_KILLFOCUS() QX_ON_WM(WM_KILLFOCUS, WndW, OnKillFocus)
#define ON_WM_LBUTTONDBLCLK() QX_ON_WM(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_LBUTTONDOWN() QX_ON_WM(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() QX_ON_WM(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_MBUTTONDBLCLK() QX_ON_WM(WM_MBUTTONDBLCLK, Mouse, OnMButtonDblClk)
#define ON_WM_MBUTTONDOWN() QX_ON_WM(WM_MBUTTONDOWN, Mouse, OnMButtonDown)
#define ON_WM_MBUTTONUP() QX_ON_WM(WM_MBUTTONUP, Mouse, OnMButtonUp)
#define ON_WM_MEASUREITEM() QX_ON_WM(WM_MEASUREITEM, MeasureItem, OnMeasureItem)
#define ON_WM_MENUSELECT() QX_ON_WM(WM_MENUSELECT, MenuSelect, OnMenuSelect)
#define ON_WM_MOUSEACTIVATE() QX_ON_WM(WM_MOUSEACTIVATE, MouseActivate, OnMouseActivate)
#define ON_WM_MOUSEHOVER() QX_ON_WM(WM_MOUSEHOVER, Mouse, OnMouseHover)
#define ON_WM_MOUSEHWHEEL() QX_ON_WM(WM_MOUSEHWHEEL, MouseHWheel, OnMouseHWheel)
#define ON_WM_MOUSELEAVE() QX_ON_WM(WM_MOUSELEAVE, V, OnMouseLeave)
#define ON_WM_MOUSEMOVE() QX_ON_WM(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_MOUSEWHEEL() QX_ON_WM(WM_MOUSEWHEEL, MouseWheel, OnMouseWheel)
#define ON_WM_MOVE() QX_ON_WM(WM_MOVE, Move, OnMove)
#define ON_WM_MOVING() QX_ON_WM(WM_MOVING, SideRect, OnMoving)
#define ON_WM_NCACTIVATE() QX_ON_WM(WM_NCACTIVATE, BoolB, OnNcActivate)
#define ON_WM_NCCALCSIZE() QX_ON_WM(WM_NCCALCSIZE, NcCalcSize, OnNcCalcSize)
#define ON_WM_NCCREATE() QX_ON_WM(WM_NCCREATE, NcCreate, OnNcCreate)
#define ON_WM_NCDESTROY() QX_ON_WM(WM_NCDESTROY, V, OnNcDestroy)
#define ON_WM_NCHITTEST() QX_ON_WM(WM_NCHITTEST, NcHitTest, OnNcHitTest)
#define ON_WM_NCLBUTTONDBLCLK() QX_ON_WM(WM_NCLBUTTONDBLCLK, Mouse, OnNcLButtonDblClk)
#define ON_WM_NCLBUTTONDOWN() QX_ON_WM(WM_NCLBUTTONDOWN, Mouse, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() QX_ON_WM(WM_NCLBUTTONUP, Mouse, OnNcLButtonUp)
#define ON_WM_NCMOUSEMOVE() QX_ON_WM(WM_NCMOUSEMOVE, Mouse, OnNcMouseMove)
#define ON_WM_NCPAINT() QX_ON_WM(WM_NCPAINT, V, OnNcPaint)
#define ON_WM_NCRBUTTONDOWN() QX_ON_WM(WM_NCRBUTTONDOWN, Mouse, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() QX_ON_WM(WM_NCRBUTTONUP, Mouse, OnNcRButtonUp)
// The V cracker does nothing to the update region, so OnPaint has to validate it, normally through
// a CPaintDC; otherwise WM_PAINT keeps coming.
#define ON_WM_PAINT() QX_ON_WM(WM_PAINT, V, OnPaint)
#define ON_WM_PARENTNOTIFY() QX_ON_WM(WM_PARENTNOTIFY, WL, OnParentNotify)
#define ON_WM_QUERYDRAGICON() QX_ON_WM(WM_QUERYDRAGICON, QueryDragIcon, OnQueryDragIcon)
// The handler's BOOL is the answer to the system: FALSE objects to the end of the session. The
// reason in lParam is not passed on.
#define ON_WM_QUERYENDSESSION() QX_ON_WM(WM_QUERYENDSESSION, BoolV, OnQueryEndSession)
#define ON_WM_RBUTTONDBLCLK() QX_ON_WM(WM_RBUTTONDBLCLK, Mouse, OnRButtonDblClk)
#define ON_WM_RBUTTONDOWN() QX_ON_WM(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() QX_ON_WM(WM_RBUTTONUP, Mouse, OnRButtonUp)
#define ON_WM_SETCURSOR() QX_ON_WM(WM_SETCURSOR, SetCursor, OnSetCursor)
#define ON_WM_SETFOCUS() QX_ON_WM(WM_SETFOCUS, WndW, OnSetFocus)
#define ON_WM_SETTINGCHANGE() QX_ON_WM(WM_SETTINGCHANGE, SettingChange, OnSettingChange)
#define ON_WM_SHOWWINDOW() QX_ON_WM(WM_SHOWWINDOW, ShowWindow, OnShowWindow)
#define ON_WM_SIZE() QX_ON_WM(WM_SIZE, Size, OnSize)
#define ON_WM_SIZING() QX_ON_WM(WM_SIZING, SideRect, OnSizing)
#define ON_WM_STYLECHANGED() QX_ON_WM(WM_STYLECHANGED, StyleChange, OnStyleChanged)
#define ON_WM_STYLECHANGING() QX_ON_WM(WM_STYLECHANGING, StyleChange, OnStyleChanging)
#define ON_WM_SYSCHAR() QX_ON_WM(WM_SYSCHAR, Key, OnSysChar)
#define ON_WM_SYSCOLORCHANGE() QX_ON_WM(WM_SYSCOLORCHANGE, V, OnSysColorChange)
#define ON_WM_SYSCOMMAND() QX_ON_WM(WM_SYSCOMMAND, SysCommand, OnSysCommand)
#define ON_WM_SYSKEYDOWN() QX_ON_WM(WM_SYSKEYDOWN, Key, OnSysKeyDown)
#define ON_WM_SYSKEYUP() QX_ON_WM(WM_SYSKEYUP, Key, OnSysKeyUp)
#define ON_WM_TIMER() QX_ON_WM(WM_TIMER, Timer, OnTimer)
#define ON_WM_VSCROLL() QX_ON_WM(WM_VSCROLL, Scroll, OnVScroll)
#define ON_WM_WINDOWPOSCHANGED() QX_ON_WM(WM_WINDOWPOSCHANGED, WindowPos, OnWindowPosChanged)
#define ON_WM_WINDOWPOSCHANGING() QX_ON_WM(WM_WINDOWPOSCHANGING, WindowPos, OnWindowPosChanging)

// Messages a control handles itself when its parent reflects them.
#define ON_WM_CTLCOLOR_REFLECT() QX_ON_WM(WM_CTLCOLOR + WM_REFLECT_BASE, CtlColorReflect, CtlColor)
// Reflected entries add WM_REFLECT_BASE, so a control can map its own WM_DRAWITEM and the
// reflected one side by side. Their handlers are named without the On prefix.
#define ON_WM_DRAWITEM_REFLECT() QX_ON_WM(WM_DRAWITEM + WM_REFLECT_BASE, DrawItemR, DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() QX_ON_WM(WM_MEASUREITEM + WM_REFLECT_BASE, MeasureItemR, MeasureItem)
#define ON_WM_DELETEITEM_REFLECT() QX_ON_WM(WM_DELETEITEM + WM_REFLECT_BASE, DeleteItemR, DeleteItem)
#define ON_WM_COMPAREITEM_REFLECT() QX_ON_WM(WM_COMPAREITEM + WM_REFLECT_BASE, CompareItemReflect, CompareItem)
// UU passes only the code and the position; the scroll bar argument of OnHScroll is left out
// because the receiver is the control.
#define ON_WM_HSCROLL_REFLECT() QX_ON_WM(WM_HSCROLL + WM_REFLECT_BASE, UU, HScroll)
#define ON_WM_VSCROLL_REFLECT() QX_ON_WM(WM_VSCROLL + WM_REFLECT_BASE, UU, VScroll)
#define ON_WM_PARENTNOTIFY_REFLECT() QX_ON_WM(WM_PARENTNOTIFY + WM_REFLECT_BASE, WL, ParentNotify)
