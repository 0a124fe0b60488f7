// Dialog item helpers (text, numbers, buttons) and dialog units.
#include "ui/dlg_internal.h"

#include <climits>
#include <string>

namespace {

// Finds a control of a dialog by its id and reads or changes its text, number or check state
// through ordinary window calls and messages. The calls that take a single id share one lookup,
// which sets ERROR_CONTROL_ID_NOT_FOUND when the dialog exists but has no such control; for a bad
// dialog handle the error stays as GetDlgItem left it. Mapping dialog units needs no control and
// reads the base units from the dialog's stored state.
HWND Item(HWND dlg, int id) {
    HWND c = GetDlgItem(dlg, id);
    if (!c && IsWindow(dlg)) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return c;
}

std::u16string ItemText(HWND c) {
    int n = GetWindowTextLengthW(c);
    // One unit more than the length leaves room for the terminator that GetWindowTextW writes; the
    // resize below cuts the string to what was really copied.
    std::u16string s((size_t)(n > 0 ? n : 0) + 1, u'\0');
    int got = GetWindowTextW(c, s.data(), (int)s.size());
    s.resize((size_t)(got > 0 ? got : 0));
    return s;
}

} // namespace

extern "C" {

LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    HWND c = Item(hDlg, nIDDlgItem);
    return c ? SendMessageW(c, Msg, wParam, lParam) : 0;
}

UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
    // Emptied before the lookup, so a missing control leaves an empty string and not the buffer's
    // old content.
    if (lpString && cchMax > 0) lpString[0] = 0;
    HWND c = Item(hDlg, nIDDlgItem);
    if (!c || !lpString || cchMax <= 0) return 0;
    return (UINT)GetWindowTextW(c, lpString, cchMax);
}

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
    HWND c = Item(hDlg, nIDDlgItem);
    return c ? SetWindowTextW(c, lpString) : FALSE;
}

// The whole text must be a number: blanks, an optional sign, digits, blanks. Failure returns 0,
// which is also a valid value, so only lpTranslated tells the two apart.
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
    if (lpTranslated) *lpTranslated = FALSE;
    HWND c = Item(hDlg, nIDDlgItem);
    if (!c) return 0;
    std::u16string s = ItemText(c);
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    bool negative = false;
    if (bSigned && i < s.size() && s[i] == u'-') {
        negative = true;
        ++i;
    } else if (i < s.size() && s[i] == u'+') {
        ++i;
    }
    size_t digits = i;
    unsigned long long v = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        v = v * 10 + (unsigned)(s[i] - u'0');
        // Tested after each digit, so v is at most 0xFFFFFFFF before the next multiplication and
        // cannot overflow 64 bits.
        if (v > 0xFFFFFFFFull) return 0; // overflow
        ++i;
    }
    if (i == digits) return 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    if (i != s.size()) return 0;
    if (bSigned) {
        // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
        if (negative ? v > (unsigned long long)INT_MAX + 1 : v > (unsigned long long)INT_MAX) return 0;
        if (lpTranslated) *lpTranslated = TRUE;
        return negative ? (UINT)(-(long long)v) : (UINT)v;
    }
    if (lpTranslated) *lpTranslated = TRUE;
    return (UINT)v;
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
    // The same bits print differently: 0xFFFFFFFF gives "-1" when signed and "4294967295"
    // otherwise.
    std::string n = bSigned ? std::to_string((int)uValue) : std::to_string(uValue);
    std::u16string text(n.begin(), n.end());
    return SetDlgItemTextW(hDlg, nIDDlgItem, text.c_str());
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    HWND c = Item(hDlg, nIDButton);
    if (!c) return FALSE;
    SendMessageW(c, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    HWND c = Item(hDlg, nIDButton);
    return c ? (UINT)SendMessageW(c, BM_GETCHECK, 0, 0) : 0;
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Ids in the range without a control are skipped. A check id outside the range leaves the
    // whole range unchecked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (HWND c = GetDlgItem(hDlg, id))
            SendMessageW(c, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
    using namespace qx::ui;
    auto s = DialogStateOf(hDlg);
    if (!s || !lpRect) {
        SetLastError(s ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Horizontal units are quarters of the base width, vertical ones eighths of the base height.
    // With baseX 6, a left of 7 gives 42 / 4 = 10.5, rounded to 11.
    lpRect->left = MulDivRound(lpRect->left, s->baseX, 4);
    lpRect->right = MulDivRound(lpRect->right, s->baseX, 4);
    lpRect->top = MulDivRound(lpRect->top, s->baseY, 8);
    lpRect->bottom = MulDivRound(lpRect->bottom, s->baseY, 8);
    return TRUE;
}

// The base units of the system font, which dialogs without a font of their
// own use.
LONG WINAPI GetDialogBaseUnits() {
    return MAKELONG(8, 16);
}

} // extern "C"
