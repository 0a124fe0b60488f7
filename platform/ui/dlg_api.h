// Dialog boxes: creation from templates (modal and modeless), the dialog
// class and DefDlgProc, the dialog item helpers and keyboard navigation.
#pragma once
#pragma GCC visibility push(default)

#include "ui/res_tables.h"
#include "ui/window.h"

// ---- command ids ----------------------------------------------------------------------
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// The dialog class ("#32770").
#define WC_DIALOG (MAKEINTATOM(0x8002))

// ---- dialog messages --------------------------------------------------------------------
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// A DM_GETDEFID reply carries this in its high word when a default id exists, with the id in the
// low word: default IDOK reads as 0x534B0001.
#define DC_HASDEFID 0x534B

// The return value of a dialog procedure tells whether it handled the message. For WM_INITDIALOG a
// nonzero reply lets the dialog code put the focus on the first tab stop; zero means the procedure
// has dealt with the focus itself.
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// A template in memory is the C++ table itself.
typedef qx::DialogTemplate DLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
typedef LPCDLGTEMPLATEW LPCDLGTEMPLATE;
typedef DLGTEMPLATE* LPDLGTEMPLATE;
// Since these are C++ structures and not the packed byte layout, a template assembled byte by byte
// in memory cannot be cast to them.
typedef qx::DialogItem DLGITEMTEMPLATE;

extern "C" {
// creation
HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Uses the caller's table directly, without a resource lookup. A null template fails with
// ERROR_INVALID_PARAMETER.
HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Returns the value given to EndDialog, 0 for an invalid parent window and -1 when the template is
// missing or creation fails. A dialog that ends with 0 or -1 therefore looks the same as a failure
// to its caller.
INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Ends the modal loop but does not destroy the window itself; the loop does that on its way out.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult);
LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);

// items
LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax);
BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString);
// A result of 0 is ambiguous, so pass lpTranslated to tell a real zero from text that is not a
// number.
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton);
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

// navigation
HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// TRUE means the message has been dealt with and must not be translated or dispatched again. The
// modal loop makes this call itself; for a modeless dialog the program's own message loop has to.
BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg);

// units
BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect);
// Packs the horizontal unit in the low word and the vertical one in the high word. Templates
// without a typeface are scaled by these.
LONG WINAPI GetDialogBaseUnits();
}

#define CreateDialogParam CreateDialogParamW
#define CreateDialogIndirectParam CreateDialogIndirectParamW
#define DialogBoxParam DialogBoxParamW
#define DialogBoxIndirectParam DialogBoxIndirectParamW
// The short forms pass 0 as the init parameter, so WM_INITDIALOG arrives with lParam 0.
#define CreateDialogW(inst, name, parent, proc) CreateDialogParamW(inst, name, parent, proc, 0L)
#define CreateDialog CreateDialogW
#define CreateDialogIndirectW(inst, tmpl, parent, proc)                                                      \
    CreateDialogIndirectParamW(inst, tmpl, parent, proc, 0L)
#define CreateDialogIndirect CreateDialogIndirectW
#define DialogBoxW(inst, name, parent, proc) DialogBoxParamW(inst, name, parent, proc, 0L)
#define DialogBox DialogBoxW
#define DialogBoxIndirectW(inst, tmpl, parent, proc) DialogBoxIndirectParamW(inst, tmpl, parent, proc, 0L)
#define DialogBoxIndirect DialogBoxIndirectW
#define DefDlgProc DefDlgProcW
#define SendDlgItemMessage SendDlgItemMessageW
#define GetDlgItemText GetDlgItemTextW
#define SetDlgItemText SetDlgItemTextW
#define IsDialogMessage IsDialogMessageW

#pragma GCC visibility pop
