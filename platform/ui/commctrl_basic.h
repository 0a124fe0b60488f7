// The basic common controls: progress bar, up-down, trackbar (slider),
// date and time picker with its month calendar, and the tab control; with
// the notification codes and structures every common control shares. The
// classes register when the layer loads; InitCommonControls(Ex) only
// confirms it.
#pragma once
#pragma GCC visibility push(default)

#include "ui/messages.h"

// ---- shared by the common controls ------------------------------------------------------------
#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
// The union of the eight bits above it, 0x01 through 0x80, so a caller that asks for this set also
// asks for list view, tree view, bars, tabs, up-down, progress, hot key and animation. Date, rebar
// and the later classes start at 0x100 and have to be named separately.
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_USEREX_CLASSES 0x00000200
#define ICC_COOL_CLASSES 0x00000400
#define ICC_INTERNET_CLASSES 0x00000800
#define ICC_PAGESCROLLER_CLASS 0x00001000
#define ICC_NATIVEFNTCTL_CLASS 0x00002000
#define ICC_STANDARD_CLASSES 0x00004000
#define ICC_LINK_CLASS 0x00008000

// The caller puts sizeof(INITCOMMONCONTROLSEX) in dwSize and an OR of ICC_ bits in dwICC before
// the call.
typedef struct tagINITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

// Messages shared by several control classes sit at 0x2000, well above the WM_USER based numbers,
// so they cannot collide with a class's own messages. PBM_SETBKCOLOR below is an alias for one of
// them, 0x2001.
#define CCM_FIRST 0x2000
#define CCM_SETBKCOLOR (CCM_FIRST + 1)
#define CCM_SETUNICODEFORMAT (CCM_FIRST + 5)
#define CCM_GETUNICODEFORMAT (CCM_FIRST + 6)

// Notification codes count downwards from zero in unsigned arithmetic, which wraps: NM_CLICK is 0U
// - 2, or 0xFFFFFFFE. The U suffixes keep the values the same type as the UINT code in NMHDR, so
// comparisons and switch labels do not mix signs. commctrl_views.h repeats this block, and its
// wording must stay identical here, because this copy has no guard and C++ accepts a macro
// redefinition only when the text matches.
#define NM_FIRST (0U - 0U)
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

// ---- progress bar ------------------------------------------------------------------------------
#define PROGRESS_CLASSW u"msctls_progress32"
#define PROGRESS_CLASS PROGRESS_CLASSW

#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04

// Numbers from WM_USER upwards are private to a window class. WM_USER + 1 is PBM_SETRANGE here,
// TBM_GETRANGEMIN for a trackbar and TB_ENABLEBUTTON for a toolbar, so a message sent to the wrong
// kind of window is not rejected but read as something else.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
// Takes the two limits as full integers in wParam and lParam. PBM_SETRANGE packs both into the
// 16-bit halves of lParam, so a limit such as 100000 needs this form.
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR CCM_SETBKCOLOR
#define PBM_GETSTEP (WM_USER + 13)
#define PBM_GETBKCOLOR (WM_USER + 14)
#define PBM_GETBARCOLOR (WM_USER + 15)

typedef struct {
    int iLow;
    int iHigh;
} PBRANGE, *PPBRANGE;

// ---- up-down -------------------------------------------------------------------------------------
#define UPDOWN_CLASSW u"msctls_updown32"
#define UPDOWN_CLASS UPDOWN_CLASSW

// The limits are symmetric, -32767 to 32767, so that either one fits a signed 16-bit half when
// UDM_SETRANGE packs a pair into lParam. Wider ranges go through UDM_SETRANGE32 and UDM_SETPOS32.
#define UD_MAXVAL 0x7fff
#define UD_MINVAL (-UD_MAXVAL)

#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDS_HOTTRACK 0x0100

#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETACCEL (WM_USER + 107)
#define UDM_GETACCEL (WM_USER + 108)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)

// The range runs downwards, so UDN_FIRST is numerically larger than UDN_LAST. UDN_DELTAPOS works
// out as -722, which is 0xFFFFFD2E as a UINT.
#define UDN_FIRST (0U - 721U)
#define UDN_LAST (0U - 729U)
#define UDN_DELTAPOS (UDN_FIRST - 1)

// One step of an acceleration table: once the arrow has been held for nSec seconds, the position
// moves by nInc at a time. UDM_SETACCEL takes an array of these.
typedef struct _UDACCEL {
    UINT nSec;
    UINT nInc;
} UDACCEL, *LPUDACCEL;

// Sent with UDN_DELTAPOS before the position changes: iPos is still the old value and iDelta the
// proposed step. The NMHDR has to stay first, since a WM_NOTIFY handler receives an NMHDR pointer
// and casts it to this type once it has seen the code.
typedef struct _NM_UPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
} NMUPDOWN, *LPNMUPDOWN;

// ---- trackbar ------------------------------------------------------------------------------------
#define TRACKBAR_CLASSW u"msctls_trackbar32"
#define TRACKBAR_CLASS TRACKBAR_CLASSW

#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
// A zero value names a default and cannot be tested with &; a trackbar is horizontal when TBS_VERT
// is absent. TBS_TOP and TBS_LEFT share 0x0004 for the same reason that TBS_BOTTOM and TBS_RIGHT
// share zero: the orientation decides which of the two names applies.
#define TBS_HORZ 0x0000
#define TBS_TOP 0x0004
#define TBS_BOTTOM 0x0000
#define TBS_LEFT 0x0004
#define TBS_RIGHT 0x0000
#define TBS_BOTH 0x0008
#define TBS_NOTICKS 0x0010
#define TBS_ENABLESELRANGE 0x0020
#define TBS_FIXEDLENGTH 0x0040
#define TBS_NOTHUMB 0x0080
#define TBS_TOOLTIPS 0x0100
#define TBS_REVERSED 0x0200
#define TBS_DOWNISLEFT 0x0400

#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_GETTIC (WM_USER + 3)
#define TBM_SETTIC (WM_USER + 4)
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARTICS (WM_USER + 9)
#define TBM_SETSEL (WM_USER + 10)
#define TBM_SETSELSTART (WM_USER + 11)
#define TBM_SETSELEND (WM_USER + 12)
#define TBM_GETPTICS (WM_USER + 14)
#define TBM_GETTICPOS (WM_USER + 15)
#define TBM_GETNUMTICS (WM_USER + 16)
#define TBM_GETSELSTART (WM_USER + 17)
#define TBM_GETSELEND (WM_USER + 18)
#define TBM_CLEARSEL (WM_USER + 19)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)
#define TBM_GETCHANNELRECT (WM_USER + 26)
#define TBM_SETTHUMBLENGTH (WM_USER + 27)
#define TBM_GETTHUMBLENGTH (WM_USER + 28)
#define TBM_SETTOOLTIPS (WM_USER + 29)
#define TBM_GETTOOLTIPS (WM_USER + 30)
#define TBM_SETTIPSIDE (WM_USER + 31)
#define TBM_SETBUDDY (WM_USER + 32)
#define TBM_GETBUDDY (WM_USER + 33)

// Scroll codes of WM_HSCROLL / WM_VSCROLL from a trackbar.
#define TB_LINEUP 0
// Despite the TB_ prefix, which the toolbar messages in commctrl_views.h also use, these are no
// messages but small codes in the low word of wParam. They have the same values as the SB_ scroll
// bar codes, 0 to 8.
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// ---- date and time picker, month calendar ------------------------------------------------------------
#define DATETIMEPICK_CLASSW u"SysDateTimePick32"
#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSW
#define MONTHCAL_CLASSW u"SysMonthCal32"
#define MONTHCAL_CLASS MONTHCAL_CLASSW

#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004
// The format is a field, not a set of separate bits: 0x000C contains DTS_LONGDATEFORMAT (0x0004),
// so a plain & test for the long format also succeeds for this one. Compare the value of style &
// 0x000C instead.
#define DTS_SHORTDATECENTURYFORMAT 0x000C
// Contains DTS_UPDOWN (0x0001) as well as 0x0008, so a picker with the time format also tests true
// for the up-down style.
#define DTS_TIMEFORMAT 0x0009
#define DTS_APPCANPARSE 0x0010
#define DTS_RIGHTALIGN 0x0020

// The same base as MCM_FIRST below and LVM_FIRST in commctrl_views.h. 0x1001 is DTM_GETSYSTEMTIME
// to a picker and MCM_GETCURSEL to a month calendar, so the target window's class gives the number
// its meaning.
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_GETRANGE (DTM_FIRST + 3)
#define DTM_SETRANGE (DTM_FIRST + 4)
#define DTM_SETFORMATW (DTM_FIRST + 50)
#define DTM_SETFORMAT DTM_SETFORMATW
#define DTM_SETMCCOLOR (DTM_FIRST + 6)
#define DTM_GETMCCOLOR (DTM_FIRST + 7)
#define DTM_GETMONTHCAL (DTM_FIRST + 8)
#define DTM_SETMCFONT (DTM_FIRST + 9)
#define DTM_GETMCFONT (DTM_FIRST + 10)

// Success is zero, so the result of DTM_GETSYSTEMTIME must be compared with these names and not
// used as a truth value. GDT_NONE means the picker holds no date, which DTS_SHOWNONE makes
// possible.
#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1
// Tell which entries of a two-element SYSTEMTIME array count: MIN the first, MAX the second. With
// one bit missing, that end of the range is open.
#define GDTR_MIN 0x0001
#define GDTR_MAX 0x0002

#define DTN_DATETIMECHANGE (0U - 759U)
#define DTN_DROPDOWN (0U - 754U)
#define DTN_CLOSEUP (0U - 753U)
#define DTN_USERSTRINGW (0U - 745U)
#define DTN_WMKEYDOWNW (0U - 744U)
#define DTN_FORMATW (0U - 743U)
#define DTN_FORMATQUERYW (0U - 742U)

typedef struct tagNMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags; // GDT_VALID or GDT_NONE
    SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

#define MCS_DAYSTATE 0x0001
#define MCS_MULTISELECT 0x0002
#define MCS_WEEKNUMBERS 0x0004
#define MCS_NOTODAYCIRCLE 0x0008
#define MCS_NOTODAY 0x0010

#define MCM_FIRST 0x1000
#define MCM_GETCURSEL (MCM_FIRST + 1)
#define MCM_SETCURSEL (MCM_FIRST + 2)
#define MCM_GETMINREQRECT (MCM_FIRST + 9)
#define MCM_SETTODAY (MCM_FIRST + 12)
#define MCM_GETTODAY (MCM_FIRST + 13)
#define MCM_SETRANGE (MCM_FIRST + 18)
#define MCM_GETRANGE (MCM_FIRST + 17)

// Unlike the other bases here, the codes are added to this one, giving -749 and -746. Both fall
// between the DTN_ codes, which span -759 to -742, but meet none of them; check both lists before
// adding a code.
#define MCN_FIRST (0U - 750U)
#define MCN_SELCHANGE (MCN_FIRST + 1)
#define MCN_SELECT (MCN_FIRST + 4)

typedef struct tagNMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
} NMSELCHANGE, *LPNMSELCHANGE;
// The same structure serves MCN_SELECT, so the code in nmhdr is what tells a selection the user
// made from a mere change of selection.
typedef NMSELCHANGE NMSELECT, *LPNMSELECT;

// ---- tab control -------------------------------------------------------------------------------------
#define WC_TABCONTROLW u"SysTabControl32"
#define WC_TABCONTROL WC_TABCONTROLW

#define TCS_SCROLLOPPOSITE 0x0001
#define TCS_BOTTOM 0x0002
// Shares its bit with TCS_BOTTOM; the name for the right side applies when TCS_VERTICAL is set
// too.
#define TCS_RIGHT 0x0002
#define TCS_MULTISELECT 0x0004
#define TCS_FLATBUTTONS 0x0008
#define TCS_FORCEICONLEFT 0x0010
#define TCS_FORCELABELLEFT 0x0020
#define TCS_HOTTRACK 0x0040
#define TCS_VERTICAL 0x0080
#define TCS_TABS 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_SINGLELINE 0x0000
#define TCS_MULTILINE 0x0200
#define TCS_RIGHTJUSTIFY 0x0000
#define TCS_FIXEDWIDTH 0x0400
#define TCS_RAGGEDRIGHT 0x0800
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_OWNERDRAWFIXED 0x2000
#define TCS_TOOLTIPS 0x4000
#define TCS_FOCUSNEVER 0x8000

#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCM_GETITEM TCM_GETITEMW
#define TCM_SETITEM TCM_SETITEMW
#define TCM_INSERTITEM TCM_INSERTITEMW
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_SETITEMEXTRA (TCM_FIRST + 14)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_REMOVEIMAGE (TCM_FIRST + 42)
#define TCM_SETPADDING (TCM_FIRST + 43)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETTOOLTIPS (TCM_FIRST + 45)
#define TCM_SETTOOLTIPS (TCM_FIRST + 46)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_SETMINTABWIDTH (TCM_FIRST + 49)
#define TCM_DESELECTALL (TCM_FIRST + 50)
#define TCM_HIGHLIGHTITEM (TCM_FIRST + 51)
#define TCM_SETEXTENDEDSTYLE (TCM_FIRST + 52)
#define TCM_GETEXTENDEDSTYLE (TCM_FIRST + 53)

// Owner-drawn tabs (WM_DRAWITEM's CtlType).
#define ODT_TAB 101

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010

#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002

#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
// Equals 0x0006. A hit reports the part that was struck, so test flags & TCHT_ONITEM for non-zero;
// comparing for equality would miss a hit on the label alone, 0x0004.
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

// TCN_SELCHANGING (-552) comes before the switch and a handler can refuse it by returning TRUE;
// TCN_SELCHANGE (-551) comes after it. Code that saves the old page belongs to the first, code
// that shows the new page to the second.
#define TCN_FIRST (0U - 550U)
#define TCN_LAST (0U - 580U)
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

// Matches TCITEMW field by field up to iImage, with reserved words in place of the state pair, and
// ends where lParam would begin. It serves tabs whose owner stores data of its own size there, as
// set by TCM_SETITEMEXTRA.
typedef struct tagTCITEMHEADERW {
    UINT mask;
    UINT lpReserved1;
    UINT lpReserved2;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
} TCITEMHEADERW, *LPTCITEMHEADERW;
typedef TCITEMHEADERW TCITEMHEADER;

// mask holds the TCIF_ bits of the fields that count; the others are ignored on a set and left
// alone on a get. To read the text, pszText must point to a buffer and cchTextMax give its size in
// characters, not bytes.
typedef struct tagTCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} TCITEMW, *LPTCITEMW;
typedef TCITEMW TCITEM;
typedef LPTCITEMW LPTCITEM;
#define TC_ITEMW TCITEMW
#define TC_ITEM TCITEM

typedef struct tagTCHITTESTINFO {
    POINT pt;
    UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO;
#define TC_HITTESTINFO TCHITTESTINFO

#pragma pack(push, 1)
// Packed to one byte, so flags follows wVKey directly at sizeof(NMHDR) + 2, where normal alignment
// would insert two bytes of padding. Sender and handler must both see this packing, or flags is
// read from the wrong place.
typedef struct tagTCKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMTCKEYDOWN;
#pragma pack(pop)
#define TC_KEYDOWN NMTCKEYDOWN

extern "C" {
// C linkage together with the default visibility pushed at the top exports these names unmangled,
// even from a build that hides symbols by default.
void WINAPI InitCommonControls();
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
}

#pragma GCC visibility pop
