// The view-like common controls: toolbar, status bar, tooltip, image lists,
// tree view, list view and rich edit. Their classes register when the layer
// loads.
#pragma once
#pragma GCC visibility push(default)

#include "ui/messages.h"
#include "win/types.h"

// ---- shared with the other common controls ----------------------------------------------
#ifndef NM_FIRST
#define NM_FIRST (0U - 0U)
// The guard looks at NM_FIRST alone, so this block is taken whole or skipped whole. If
// commctrl_basic.h is included later it defines the names again, which compiles because both texts
// are identical; a change here has to be made there as well.
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_CUSTOMDRAW (NM_FIRST - 12)
#define NM_HOVER (NM_FIRST - 13)
#define NM_NCHITTEST (NM_FIRST - 14)
#define NM_KEYDOWN (NM_FIRST - 15)
#define NM_RELEASEDCAPTURE (NM_FIRST - 16)
#define NM_SETCURSOR (NM_FIRST - 17)
#define NM_CHAR (NM_FIRST - 18)
#define NM_LAST (0U - 99U)
#endif

#ifndef LPSTR_TEXTCALLBACKW
// A marker, not a string: a pointer with every bit set, telling the control to ask its parent for
// the text when it needs it. It must be compared before a text pointer is dereferenced. The cast
// through intptr_t widens -1 to pointer size first.
#define LPSTR_TEXTCALLBACKW ((LPWSTR)(intptr_t)-1)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW
#endif
#ifndef I_IMAGECALLBACK
// Negative image numbers are markers: -1 has the control ask its parent for the image, -2 means
// there is none. Code that draws has to sort these out before using iImage as an index.
#define I_IMAGECALLBACK (-1)
#define I_IMAGENONE (-2)
#endif

#ifndef CCS_TOP
#define CCS_TOP 0x0001
#define CCS_NOMOVEY 0x0002
// Equals CCS_TOP | CCS_NOMOVEY, so the low two bits are one field. A test such as style & CCS_TOP
// is also true for a bar at the bottom; compare style & 0x0003 with the wanted value.
#define CCS_BOTTOM 0x0003
#define CCS_NORESIZE 0x0004
#define CCS_NOPARENTALIGN 0x0008
#define CCS_ADJUSTABLE 0x0020
#define CCS_NODIVIDER 0x0040
#endif

// Each family of controls has its own stretch of negative codes, so that one WM_NOTIFY handler can
// switch on the code: LVN_INSERTITEM is -102, TVN_KEYDOWN -412 and TTN_SHOW -521.
#define TTN_FIRST (0U - 520U)
#define TBN_FIRST (0U - 700U)
#define TVN_FIRST (0U - 400U)
#define LVN_FIRST (0U - 100U)

// ---- image lists ---------------------------------------------------------------------------
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
// The value is the number of bits per pixel: 0x04 is 4, 0x10 is 16, 0x18 is 24 and 0x20 is 32.
// They overlap as bits (24 is 16 + 8), so take the whole field with 0x00FE and compare it;
// ILC_MASK in bit 0 is separate.
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_MASK 0x0010
#define ILD_IMAGE 0x0020
#define ILD_BLEND25 0x0002
#define ILD_BLEND50 0x0004
#define ILD_SELECTED ILD_BLEND50
#define ILD_FOCUS ILD_BLEND25
#define ILD_OVERLAYMASK 0x0F00
// Moves an overlay number into bits 8 to 11 of the draw style: 1 gives 0x0100 and 15 gives 0x0F00,
// the largest that ILD_OVERLAYMASK holds. 16 would give 0x1000, outside the mask. Zero means no
// overlay.
#define INDEXTOOVERLAYMASK(i) ((i) << 8)

#ifdef __cplusplus
extern "C" {
#endif
// cx and cy are the size of one image and hold for the whole list; initial and grow are counts of
// images, not pixels. The handle is released with ImageList_Destroy.
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL WINAPI ImageList_Destroy(HIMAGELIST himl);
int WINAPI ImageList_GetImageCount(HIMAGELIST himl);
BOOL WINAPI ImageList_SetImageCount(HIMAGELIST himl, UINT count);
// The bitmap may be a strip: its width divided by the list's cx gives the number of images added,
// so 64 pixels at cx 16 adds four. Returns the index of the first new one, or -1 on failure.
int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask);
int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor);
// An index of -1 appends instead of replacing, which is what ImageList_AddIcon below relies on.
int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON icon);
BOOL WINAPI ImageList_Replace(HIMAGELIST himl, int i, HBITMAP image, HBITMAP mask);
// Images after the removed one move down by one, so indexes kept elsewhere go stale; when removing
// several, go from the highest index down. An index of -1 empties the list, as ImageList_RemoveAll
// does.
BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i);
BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC dc, int x, int y, UINT style);
BOOL WINAPI ImageList_DrawEx(HIMAGELIST himl, int i, HDC dc, int x, int y, int dx, int dy, COLORREF bk,
                             COLORREF fg, UINT style);
BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clr);
COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl);
HIMAGELIST WINAPI ImageList_LoadImageW(HINSTANCE hi, LPCWSTR name, int cx, int grow, COLORREF mask, UINT type,
                                       UINT flags);
#define ImageList_LoadImage ImageList_LoadImageW
// Fixes the type to IMAGE_BITMAP and the flags to 0. A macro is expanded where it is used, so
// IMAGE_BITMAP has to be defined at the call and not necessarily here.
#define ImageList_LoadBitmap(hi, name, cx, grow, mask)                                                       \
    ImageList_LoadImageW(hi, name, cx, grow, mask, IMAGE_BITMAP, 0)
#define ImageList_AddIcon(himl, icon) ImageList_ReplaceIcon(himl, -1, icon)
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
#ifdef __cplusplus
}
#endif

// ---- toolbar -------------------------------------------------------------------------------
#define TOOLBARCLASSNAMEW u"ToolbarWindow32"
#define TOOLBARCLASSNAME TOOLBARCLASSNAMEW

// Values up to 0x0020 describe one button and fit the BYTE fsStyle of TBBUTTON; those from 0x0100
// up are window styles of the whole bar. Put in fsStyle, TBSTYLE_FLAT (0x0800) would be cut to
// zero.
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_GROUP 0x0004
#define TBSTYLE_CHECKGROUP (TBSTYLE_GROUP | TBSTYLE_CHECK)
#define TBSTYLE_DROPDOWN 0x0008
#define TBSTYLE_AUTOSIZE 0x0010
#define TBSTYLE_NOPREFIX 0x0020
#define TBSTYLE_TOOLTIPS 0x0100
#define TBSTYLE_WRAPABLE 0x0200
#define TBSTYLE_ALTDRAG 0x0400
#define TBSTYLE_FLAT 0x0800
#define TBSTYLE_LIST 0x1000
#define TBSTYLE_CUSTOMERASE 0x2000
#define TBSTYLE_TRANSPARENT 0x8000
#define BTNS_BUTTON TBSTYLE_BUTTON
#define BTNS_SEP TBSTYLE_SEP
#define BTNS_CHECK TBSTYLE_CHECK
#define BTNS_GROUP TBSTYLE_GROUP
#define BTNS_CHECKGROUP TBSTYLE_CHECKGROUP
#define BTNS_DROPDOWN TBSTYLE_DROPDOWN
#define BTNS_AUTOSIZE TBSTYLE_AUTOSIZE

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
// Has to be set for a button to be usable: a TBBUTTON left zeroed in fsState describes a disabled
// button.
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
#define TBSTATE_WRAP 0x20

#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_INDETERMINATE (WM_USER + 5)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBITMAP (WM_USER + 19)
#define TB_ADDBUTTONSW (WM_USER + 68)
#define TB_INSERTBUTTONW (WM_USER + 67)
#define TB_ADDBUTTONS TB_ADDBUTTONSW
#define TB_INSERTBUTTON TB_INSERTBUTTONW
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_GETTOOLTIPS (WM_USER + 35)
#define TB_SETTOOLTIPS (WM_USER + 36)
// Tells the toolbar the sizeof(TBBUTTON) its caller was built with. Under the Win32 contract it
// goes out before the first button or bitmap is added, as the control uses it to step through the
// array.
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_GETITEMRECT (WM_USER + 29)
#define TB_SETIMAGELIST (WM_USER + 48)
#define TB_GETIMAGELIST (WM_USER + 49)
#define TB_GETRECT (WM_USER + 51)
#define TB_GETBUTTONSIZE (WM_USER + 58)
#define TB_SETBUTTONINFOW (WM_USER + 64)
#define TB_GETBUTTONINFOW (WM_USER + 63)
#define TB_SETBUTTONINFO TB_SETBUTTONINFOW
#define TB_GETBUTTONINFO TB_GETBUTTONINFOW
#define TB_HITTEST (WM_USER + 69)
#define TB_SETPARENT (WM_USER + 37)

typedef struct _TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    // Fills the gap after the two BYTE fields: 4 + 4 + 1 + 1 + 6 makes 16, so that on a 64-bit
    // build dwData starts on its natural 8-byte boundary.
    BYTE bReserved[6];
    DWORD_PTR dwData;
    // Either a string pointer or the index of a string the toolbar already holds, hence an integer
    // as wide as a pointer.
    INT_PTR iString;
} TBBUTTON, *PTBBUTTON, *LPTBBUTTON;
typedef const TBBUTTON* LPCTBBUTTON;

// With hInst null, nID carries a bitmap handle; otherwise it is the resource id of a bitmap in
// that module. This is why nID is as wide as a pointer.
typedef struct tagTBADDBITMAP {
    HINSTANCE hInst;
    UINT_PTR nID;
} TBADDBITMAP, *LPTBADDBITMAP;

#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040
// Names no field, unlike the other bits: it makes wParam of the button info messages a position in
// the bar instead of a command id.
#define TBIF_BYINDEX 0x80000000

typedef struct {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPWSTR pszText;
    int cchText;
} TBBUTTONINFOW, *LPTBBUTTONINFOW;
typedef TBBUTTONINFOW TBBUTTONINFO;

// ---- status bar ----------------------------------------------------------------------------
#define STATUSCLASSNAMEW u"msctls_statusbar32"
#define STATUSCLASSNAME STATUSCLASSNAMEW

#define SBARS_SIZEGRIP 0x0100
#define SBARS_TOOLTIPS 0x0800
#define SBT_TOOLTIPS 0x0800

#define SB_SETTEXTW (WM_USER + 11)
#define SB_GETTEXTW (WM_USER + 13)
#define SB_GETTEXTLENGTHW (WM_USER + 12)
#define SB_SETTEXT SB_SETTEXTW
#define SB_GETTEXT SB_GETTEXTW
#define SB_GETTEXTLENGTH SB_GETTEXTLENGTHW
// wParam is the number of parts and lParam an array with the right edge of each, not its width.
// {100, 250, -1} makes parts of 100 and 150 pixels and a last one that runs to the end of the bar.
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETICON (WM_USER + 15)
// The same number as CCM_SETBKCOLOR (0x2000 + 1), written out because this header does not define
// CCM_FIRST and may be included without the one that does.
#define SB_SETBKCOLOR 0x2001

// These drawing types are ORed onto the part number in wParam of SB_SETTEXTW. They start at 0x0100
// so that the low byte stays free for the part: part 2 with a raised border is 0x0202.
#define SBT_OWNERDRAW 0x1000
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBT_RTLREADING 0x0400

#ifdef __cplusplus
extern "C" {
#endif
HWND WINAPI CreateStatusWindowW(LONG style, LPCWSTR text, HWND parent, UINT id);
#define CreateStatusWindow CreateStatusWindowW
#ifdef __cplusplus
}
#endif

// ---- tooltip -------------------------------------------------------------------------------
#define TOOLTIPS_CLASSW u"tooltips_class32"
#define TOOLTIPS_CLASS TOOLTIPS_CLASSW

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40

// Makes uId of TOOLINFOW a window handle, so that the whole window is the tool, instead of an id
// that goes with rect.
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
// Lets the tooltip watch the tool window's mouse messages itself. Without it the owner has to pass
// them on with TTM_RELAYEVENT, or the tip does not appear on hovering.
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100
#define TTF_DI_SETITEM 0x8000

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_WINDOWFROMPOINT (WM_USER + 16)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_POP (WM_USER + 28)
#define TTM_UPDATE (WM_USER + 29)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)
#define TTM_NEWTOOLRECTW (WM_USER + 52)
#define TTM_GETTOOLINFOW (WM_USER + 53)
#define TTM_SETTOOLINFOW (WM_USER + 54)
#define TTM_HITTESTW (WM_USER + 55)
#define TTM_GETTEXTW (WM_USER + 56)
#define TTM_UPDATETIPTEXTW (WM_USER + 57)
#define TTM_ENUMTOOLSW (WM_USER + 58)
#define TTM_GETCURRENTTOOLW (WM_USER + 59)
#define TTM_ADDTOOL TTM_ADDTOOLW
#define TTM_DELTOOL TTM_DELTOOLW
#define TTM_NEWTOOLRECT TTM_NEWTOOLRECTW
#define TTM_GETTOOLINFO TTM_GETTOOLINFOW
#define TTM_SETTOOLINFO TTM_SETTOOLINFOW
#define TTM_HITTEST TTM_HITTESTW
#define TTM_GETTEXT TTM_GETTEXTW
#define TTM_UPDATETIPTEXT TTM_UPDATETIPTEXTW
#define TTM_ENUMTOOLS TTM_ENUMTOOLSW
#define TTM_GETCURRENTTOOL TTM_GETCURRENTTOOLW

#define TTN_GETDISPINFOA (TTN_FIRST - 0)
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
// The wide request is -530 and the ANSI one -520. The codes differ because the structures do, so a
// handler must cast to NMTTDISPINFOW for this code and to NMTTDISPINFOA for the other.
#define TTN_GETDISPINFOW (TTN_FIRST - 10)
#define TTN_NEEDTEXTW TTN_GETDISPINFOW
#define TTN_GETDISPINFO TTN_GETDISPINFOW
#define TTN_NEEDTEXT TTN_NEEDTEXTW
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)

// hwnd and uId together identify a tool, so later messages must pass the same pair to find it
// again. If lpszText is LPSTR_TEXTCALLBACKW, the text is asked for with TTN_GETDISPINFO each time
// instead of being given here.
typedef struct tagTOOLINFOW {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPWSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
} TTTOOLINFOW, *LPTTTOOLINFOW, TOOLINFOW, *LPTOOLINFOW;
typedef TOOLINFOW TOOLINFO;
typedef LPTOOLINFOW LPTOOLINFO;
typedef TTTOOLINFOW TTTOOLINFO;

// A handler answers by filling szText, which has room for 79 characters and the terminator, or by
// pointing lpszText at a longer text. Such a buffer must outlive the handler, so it cannot be a
// local variable.
typedef struct tagNMTTDISPINFOW {
    NMHDR hdr;
    LPWSTR lpszText;
    WCHAR szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
} NMTTDISPINFOW, *LPNMTTDISPINFOW, TOOLTIPTEXTW, *LPTOOLTIPTEXTW;
typedef NMTTDISPINFOW NMTTDISPINFO;
typedef NMTTDISPINFOW TOOLTIPTEXT;
typedef LPNMTTDISPINFOW LPNMTTDISPINFO;

// The ANSI form, sent to a tool window that answers WM_NOTIFYFORMAT with
// NFR_ANSI; its texts are in the ANSI code page.
typedef struct tagNMTTDISPINFOA {
    NMHDR hdr;
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
} NMTTDISPINFOA, *LPNMTTDISPINFOA, TOOLTIPTEXTA, *LPTOOLTIPTEXTA;

typedef struct _TT_HITTESTINFOW {
    HWND hwnd;
    POINT pt;
    TOOLINFOW ti;
} TTHITTESTINFOW, *LPTTHITTESTINFOW;
typedef TTHITTESTINFOW TTHITTESTINFO;

// ---- tree view -----------------------------------------------------------------------------
#define WC_TREEVIEWW u"SysTreeView32"
#define WC_TREEVIEW WC_TREEVIEWW

#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_RTLREADING 0x0040
#define TVS_NOTOOLTIPS 0x0080
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_INFOTIP 0x0800
#define TVS_FULLROWSELECT 0x1000
#define TVS_NOSCROLL 0x2000
#define TVS_NONEVENHEIGHT 0x4000
#define TVS_NOHSCROLL 0x8000

// A pointer to a structure that is only declared here, so callers can store and compare handles
// but not look inside, and the compiler rejects other handle types in its place.
typedef struct _TREEITEM* HTREEITEM;
// Four markers that are not real items, from -0x10000 to -0x0FFFD: the first stands for the parent
// of top-level items, the rest for a place among siblings. Code that takes an HTREEITEM has to
// compare against them before following the pointer.
#define TVI_ROOT ((HTREEITEM)(intptr_t)-0x10000)
#define TVI_FIRST ((HTREEITEM)(intptr_t)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(intptr_t)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(intptr_t)-0x0FFFD)

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
// state packs two numbers beside its flags: the overlay image in bits 8 to 11, made with
// INDEXTOOVERLAYMASK, and the state image in bits 12 to 15.
#define TVIS_OVERLAYMASK 0x0F00
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000
#ifndef INDEXTOSTATEIMAGEMASK
// Image 1 becomes 0x1000 and image 2 becomes 0x2000, which for check boxes are unchecked and
// checked. Zero means no state image. To read the number back, mask with 0xF000 and shift right by
// 12.
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)
#endif

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// An action number, not TVE_COLLAPSE and TVE_EXPAND combined, although 1 | 2 gives the same 3.
// Compare the low two bits for equality. TVE_COLLAPSERESET is a true flag that is added to
// TVE_COLLAPSE, giving 0x8001, and also drops the child items.
#define TVE_TOGGLE 0x0003
#define TVE_COLLAPSERESET 0x8000

#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A

#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
// Names TVHT_ONITEMSTATEICON before its definition, which works because a macro body is expanded
// where it is used. The result is 0x0046; indent, button and the space to the right of the label
// do not count as the item.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

// The list view messages run from 0x1000 to 0x1074, the tree view starts at 0x1100 and the tab
// control at 0x1300, so these three families do not overlap.
#define TV_FIRST 0x1100
#define TVM_INSERTITEMW (TV_FIRST + 50)
#define TVM_INSERTITEM TVM_INSERTITEMW
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
// The RECT is input as well as output: the item's handle is written over its first bytes before
// the call, and on a 64-bit build that covers left and top. wParam chooses between the label and
// the whole row.
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVM_SETITEMW (TV_FIRST + 63)
#define TVM_GETITEM TVM_GETITEMW
#define TVM_SETITEM TVM_SETITEMW
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMSTATE (TV_FIRST + 39)

// mask says which fields count, and stateMask in turn which bits of state do. To make an item bold
// without touching its selection, set both state and stateMask to TVIS_BOLD.
typedef struct tagTVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
} TVITEMW, *LPTVITEMW, TV_ITEMW;
typedef TVITEMW TVITEM;
typedef LPTVITEMW LPTVITEM;
typedef TVITEMW TV_ITEM;

typedef struct tagTVINSERTSTRUCTW {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEMW item;
} TVINSERTSTRUCTW, *LPTVINSERTSTRUCTW;
typedef TVINSERTSTRUCTW TVINSERTSTRUCT;
typedef TVINSERTSTRUCTW TV_INSERTSTRUCT;
typedef LPTVINSERTSTRUCTW LPTVINSERTSTRUCT;

typedef struct tagNMTREEVIEWW {
    NMHDR hdr;
    // Its meaning follows the code in hdr: a TVC_ cause for the selection notifications, a TVE_
    // action for the expanding ones.
    UINT action;
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
} NMTREEVIEWW, *LPNMTREEVIEWW;
typedef NMTREEVIEWW NMTREEVIEW;
typedef NMTREEVIEWW NM_TREEVIEW;
typedef LPNMTREEVIEWW LPNMTREEVIEW;

typedef struct tagTVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
} TVHITTESTINFO, *LPTVHITTESTINFO;

#pragma pack(push, 1)
typedef struct tagTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMTVKEYDOWN, *LPNMTVKEYDOWN, TV_KEYDOWN;
#pragma pack(pop)

// On TVN_GETDISPINFO the mask in item names the fields the control wants, so a handler fills those
// and leaves the rest.
typedef struct tagNMTVDISPINFOW {
    NMHDR hdr;
    TVITEMW item;
} NMTVDISPINFOW, *LPNMTVDISPINFOW;
typedef NMTVDISPINFOW NMTVDISPINFO;
typedef NMTVDISPINFOW TV_DISPINFO;

#define TVN_SELCHANGINGW (TVN_FIRST - 50)
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_GETDISPINFOW (TVN_FIRST - 52)
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54)
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55)
#define TVN_DELETEITEMW (TVN_FIRST - 58)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_SELCHANGING TVN_SELCHANGINGW
#define TVN_SELCHANGED TVN_SELCHANGEDW
#define TVN_GETDISPINFO TVN_GETDISPINFOW
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGW
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDW
#define TVN_DELETEITEM TVN_DELETEITEMW

// ---- list view -----------------------------------------------------------------------------
#define WC_LISTVIEWW u"SysListView32"
#define WC_LISTVIEW WC_LISTVIEWW

#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// The view is a number in the low two bits: LVS_LIST (3) contains the bits of both LVS_REPORT and
// LVS_SMALLICON. Mask the style with this and compare, as style & LVS_REPORT is also true for a
// list.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_NOLABELWRAP 0x0080
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

// Not window styles: they are set with LVM_SETEXTENDEDLISTVIEWSTYLE, whose wParam is a mask of the
// bits to change. Passed to CreateWindowEx they would be read as unrelated WS_EX_ bits.
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_FULLROWSELECT 0x00000020

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_STATEIMAGEMASK 0xF000

#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002

#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
// 0x0008 here, but 0x0040 in a tree view, where 0x0008 means the indent. Hit flags of the two
// controls cannot be exchanged.
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)

// The wanted part is passed in the left field of the RECT that LVM_GETITEMRECT then overwrites, so
// left has to be set again before every call.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

#define LVM_FIRST 0x1000
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
// The search begins after the item in wParam, so -1 starts at the top. Feeding each result back in
// with LVNI_SELECTED walks the selection until -1 comes back.
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
// For an LVS_OWNERDATA list this sets the number of rows itself; for an ordinary one it is a hint
// for reserving memory and adds no items.
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
#define LVM_GETITEM LVM_GETITEMW
#define LVM_SETITEM LVM_SETITEMW
#define LVM_INSERTITEM LVM_INSERTITEMW
#define LVM_GETCOLUMN LVM_GETCOLUMNW
#define LVM_SETCOLUMN LVM_SETCOLUMNW
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNW
#define LVM_GETITEMTEXT LVM_GETITEMTEXTW
#define LVM_SETITEMTEXT LVM_SETITEMTEXTW

// iSubItem 0 is the item itself and 1 upwards are the further columns of report view. As in the
// tree view, mask picks the fields and stateMask the bits of state that count.
typedef struct tagLVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
} LVITEMW, *LPLVITEMW, LV_ITEMW;
typedef LVITEMW LVITEM;
typedef LPLVITEMW LPLVITEM;
typedef LVITEMW LV_ITEM;

typedef struct tagLVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
} LVCOLUMNW, *LPLVCOLUMNW, LV_COLUMNW;
typedef LVCOLUMNW LVCOLUMN;
typedef LPLVCOLUMNW LPLVCOLUMN;
typedef LVCOLUMNW LV_COLUMN;

// A change of selection shows by comparing the two states: uOldState 0 and uNewState 0x0003 means
// the item gained focus and selection. Moving the selection reports the item that lost it
// separately, so a handler should check LVIS_SELECTED in uNewState.
typedef struct tagNMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW, NM_LISTVIEW;

typedef struct tagLVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;

#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINLABELEDITW (LVN_FIRST - 75)
#define LVN_ENDLABELEDITW (LVN_FIRST - 76)
#define LVN_BEGINLABELEDIT LVN_BEGINLABELEDITW
#define LVN_ENDLABELEDIT LVN_ENDLABELEDITW

typedef struct tagLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
} NMLVDISPINFOW, LV_DISPINFOW;
typedef NMLVDISPINFOW NMLVDISPINFO;
typedef NMLVDISPINFOW LV_DISPINFO;

// ---- rich edit -----------------------------------------------------------------------------
#define RICHEDIT_CLASSW u"RichEdit20W"
#define RICHEDIT_CLASS RICHEDIT_CLASSW
#define MSFTEDIT_CLASS u"RICHEDIT50W"

// Shared with the edit control; spelled as there so either header may come first.
#ifndef ES_MULTILINE
#define ES_MULTILINE 0x0004L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#endif
#ifndef EM_GETSEL
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_LIMITTEXT 0x00C5
#define EM_LINEFROMCHAR 0x00C9
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7
#endif
#ifndef EN_CHANGE
// These reach the parent in the high word of WM_COMMAND's wParam, not by WM_NOTIFY, which is why
// they are small positive numbers.
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501
#endif

// The EX forms carry positions as 32-bit values in a CHARRANGE or in lParam, where the older edit
// messages can be held to 16 bits.
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_FINDTEXTW (WM_USER + 123)
#define EM_FINDTEXTEXW (WM_USER + 124)
#define EM_FINDTEXT EM_FINDTEXTW
#define EM_FINDTEXTEX EM_FINDTEXTEXW
// Lays out one page and returns the position of the first character that did not fit. Printing
// puts that into chrg.cpMin for the next page until the end of the text, then sends the message
// with a null lParam to release what the control cached.
#define EM_FORMATRANGE (WM_USER + 57)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_GETTEXTLENGTHEX (WM_USER + 95)
#define EM_EXLINEFROMCHAR (WM_USER + 54)
#define EM_SETTARGETDEVICE (WM_USER + 72)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_SETOPTIONS (WM_USER + 77)
#define EM_GETOPTIONS (WM_USER + 78)

#define SF_TEXT 0x0001
#define SF_RTF 0x0002
#define SF_UNICODE 0x0010
#define SFF_SELECTION 0x8000

// SCF_DEFAULT is zero, so it is chosen by the absence of the others. SCF_WORD is used together
// with SCF_SELECTION, giving 0x0003.
#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004

// CFM_ bits go in dwMask and say what to change; CFE_ bits go in dwEffects and say to what.
// CFM_BOLD in the mask with no CFE_BOLD turns bold off, while leaving it out of the mask keeps
// bold as it is.
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_SIZE 0x80000000
#define CFM_COLOR 0x40000000
#define CFM_FACE 0x20000000
#define CFM_OFFSET 0x10000000
#define CFM_CHARSET 0x08000000
#define CFM_BACKCOLOR 0x04000000
#define CFE_BOLD 0x0001
#define CFE_ITALIC 0x0002
#define CFE_UNDERLINE 0x0004
#define CFE_STRIKEOUT 0x0008
#define CFE_PROTECTED 0x0010
// The same bit as CFM_COLOR, but placed in dwEffects. When both are set the text takes the system
// colour and crTextColor is ignored; to use crTextColor, set the mask bit and leave this one
// clear.
#define CFE_AUTOCOLOR 0x40000000
#define CFE_AUTOBACKCOLOR CFM_BACKCOLOR

#define FR_DOWN 0x00000001
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004

// A rich edit starts with this empty mask, so its parent gets no EN_CHANGE until ENM_CHANGE has
// been set with EM_SETEVENTMASK. The plain edit control sends it without being asked.
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SELCHANGE 0x00080000

#define GTL_DEFAULT 0
#define GTL_USECRLF 1
#define GTL_PRECISE 2
#define GTL_NUMCHARS 8
#define GT_DEFAULT 0

#define LF_FACESIZE_RE 32

// cbSize tells this form from the longer CHARFORMAT2W, so it must be set to the size of the
// structure really passed. A twip is a twentieth of a point: 12 point text has yHeight 240.
typedef struct _charformatw {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight; // twips
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    WCHAR szFaceName[LF_FACESIZE_RE];
} CHARFORMATW;
typedef CHARFORMATW CHARFORMAT;

// Begins with the fields of CHARFORMATW in the same order, so code that knows the short form can
// read the start of this one. The fields from wWeight on exist only when cbSize says so.
typedef struct _charformat2w {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    WCHAR szFaceName[LF_FACESIZE_RE];
    WORD wWeight;
    SHORT sSpacing;
    COLORREF crBackColor;
    LCID lcid;
    DWORD dwReserved;
    SHORT sStyle;
    WORD wKerning;
    BYTE bUnderlineType;
    BYTE bAnimation;
    BYTE bRevAuthor;
    BYTE bReserved1;
} CHARFORMAT2W;
typedef CHARFORMAT2W CHARFORMAT2;

// A half-open range: cpMax is one past the last character, so {3, 7} covers four characters and
// equal values mean a bare caret. {0, -1} stands for the whole text.
typedef struct _charrange {
    LONG cpMin;
    LONG cpMax;
} CHARRANGE;

// The buffer must hold cpMax - cpMin characters and a terminator; no size is passed along that
// could limit the copy.
typedef struct _textrangew {
    CHARRANGE chrg;
    LPWSTR lpstrText;
} TEXTRANGEW;
typedef TEXTRANGEW TEXTRANGE;

// Called repeatedly to move up to cb bytes, not characters, and stores the number moved in pcb. A
// return value of zero carries on and any other stops the transfer; while reading in, zero bytes
// moved marks the end.
typedef DWORD(CALLBACK* EDITSTREAMCALLBACK)(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb);
typedef struct _editstream {
    DWORD_PTR dwCookie;
    DWORD dwError;
    EDITSTREAMCALLBACK pfnCallback;
} EDITSTREAM;

// Text is measured for hdcTarget and drawn on hdc. A twip is 1/1440 inch, so the rectangles are
// independent of the printer's resolution: a page 8.5 inches wide is 12240.
typedef struct _formatrange {
    HDC hdc;
    HDC hdcTarget;
    RECT rc;     // twips
    RECT rcPage; // twips
    CHARRANGE chrg;
} FORMATRANGE;

typedef struct _findtextw {
    CHARRANGE chrg;
    LPCWSTR lpstrText;
} FINDTEXTW;
typedef FINDTEXTW FINDTEXT;

// chrg is the range to search and chrgText receives the match, so a search for the next one can
// start from chrgText.cpMax.
typedef struct _findtextexw {
    CHARRANGE chrg;
    LPCWSTR lpstrText;
    CHARRANGE chrgText;
} FINDTEXTEXW;
typedef FINDTEXTEXW FINDTEXTEX;

typedef struct _gettextlengthex {
    DWORD flags;
    UINT codepage;
} GETTEXTLENGTHEX;

#pragma GCC visibility pop
