/*
 * Moves dialog values between controls and variables in either direction and checks them on the
 * way back. CWnd::UpdateData builds a CDataExchange on the stack and passes it to DoDataExchange,
 * where DDX_ calls transfer one control each and DDV_ calls check a value. The two are linked by
 * m_idLastControl and m_bEditLastControl, so a DDV_ call must directly follow the DDX_ call for
 * its control. On a bad value a prompt is shown, Fail moves the focus and throws, and UpdateData
 * turns the exception into FALSE. The throw skips the remaining exchanges, and variables already
 * written keep their new values.
 */
#include "mfc/ddx.h"

#include "mfc/exceptions.h"
#include "mfc/module_state.h"
#include "mfc/winapp.h"
#include "mfc/wnd_state.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(0),
      m_bEditLastControl(FALSE) {}

// The control is recorded only once it has been found, so a failed lookup leaves the previous one
// in place. The exception thrown here is not a CUserException, so UpdateData reports it.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hWndCtrl = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!hWndCtrl) {
        TRACE("Error: no data exchange control with ID 0x%04X.\n", nIDC);
        AfxThrowNotSupportedException();
    }
    m_idLastControl = nIDC;
    // Cleared for each control, so that a text flag left by an earlier edit control does not carry
    // over. Callers that want the flag must set it after this call.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail() {
    // An id of 0 means that no control has been prepared yet. When loading, the focus stays where
    // it is and only the exception is thrown.
    if (m_bSaveAndValidate && m_idLastControl != 0 && m_pDlgWnd) {
        // Back to the control that failed, its text selected.
        HWND hWndLastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
        if (hWndLastControl) {
            ::SetFocus(hWndLastControl);
            // The range 0 to -1 selects the whole text, so that typing replaces the rejected
            // entry.
            if (m_bEditLastControl) ::SendMessageW(hWndLastControl, EM_SETSEL, 0, -1);
        }
    }
    // Shows no message: callers must have prompted before, because UpdateData swallows this
    // exception silently.
    AfxThrowUserException();
}

// ---- helpers ------------------------------------------------------------------------------------

namespace {

CString WindowText(HWND hWnd) {
    int len = ::GetWindowTextLengthW(hWnd);
    // One extra element for the terminator that GetWindowTextW writes. The result is cut to the
    // count actually copied, and a count of 0 gives an empty string.
    std::u16string buf((size_t)len + 1, u'\0');
    int got = ::GetWindowTextW(hWnd, buf.data(), len + 1);
    return CString(buf.data(), got > 0 ? got : 0);
}

bool IsBlank(WCHAR c) {
    return c == u' ' || c == u'\t';
}

// A whole decimal integer with optional blanks around it; unsigned rejects
// a sign.
bool ParseInteger(const CString& text, bool isSigned, long long& out) {
    // Works by position: blanks, an optional sign, at least one digit, blanks, end of text. So "
    // 42 " gives 42, while "", "-" and "1.5" fail. A plus is accepted in both modes; only a minus
    // depends on isSigned. out is written on success only.
    const WCHAR* p = text.GetString();
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == u'-' || *p == u'+') {
        if (*p == u'-') {
            if (!isSigned) return false;
            negative = true;
        }
        ++p;
    }
    if (*p < u'0' || *p > u'9') return false;
    unsigned long long value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + (unsigned)(*p - u'0');
        // Stops long digit strings before the 64-bit value can wrap: value is at most 40 bits wide
        // before each multiplication by 10. The limit is far above the 32-bit ranges the callers
        // pass, so their own range test decides the rest.
        if (value > 0xFFFFFFFFFFull) return false;
    }
    while (IsBlank(*p))
        ++p;
    // Anything left over, such as the x in "12x", rejects the whole text instead of using the
    // leading number.
    if (*p) return false;
    out = negative ? -(long long)value : (long long)value;
    return true;
}

bool ParseReal(const CString& text, double& out) {
    std::string s = qx::ToUtf8(text.GetString());
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    // Blank text is a failure, not zero.
    if (!*p) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    double v = std::strtod(p, &end);
    // end equal to p means that no number was found. ERANGE covers values too large for a double.
    if (end == p || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end) return false;
    out = v;
    return true;
}

[[noreturn]] void FailPrompt(CDataExchange* pDX, UINT nIDPrompt) {
    AfxMessageBox(nIDPrompt);
    pDX->Fail();
}

// Reads the control's text as an integer in [lo, hi], or tells the user.
template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, bool isSigned,
                 UINT nIDPrompt, const WCHAR* format) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    // The number is parsed into a wide integer and range-checked before the cast to T, so
    // narrowing cannot change it. For a BYTE, "300" parses as 300, exceeds hi = 255 and prompts;
    // value keeps its old contents because FailPrompt does not return.
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(WindowText(hWndCtrl), isSigned, v) || v < lo || v > hi) FailPrompt(pDX, nIDPrompt);
        value = (T)v;
    } else {
        CString text;
        // The casts match the 64-bit argument that the callers' %I64d and %I64u formats read,
        // whatever the size of T.
        if (isSigned)
            text.Format(format, (long long)value);
        else
            text.Format(format, (unsigned long long)value);
        AfxSetWindowText(hWndCtrl, text);
    }
}

template <class T> void TextReal(CDataExchange* pDX, int nIDC, T& value, const WCHAR* format) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseReal(WindowText(hWndCtrl), v)) FailPrompt(pDX, AFX_IDP_PARSE_REAL);
        value = (T)v;
    } else {
        CString text;
        text.Format(format, (double)value);
        AfxSetWindowText(hWndCtrl, text);
    }
}

// "Please enter ... between %1 and %2." with the limits, then Fail.
[[noreturn]] void FailMinMax(CDataExchange* pDX, const CString& minText, const CString& maxText,
                             UINT nIDPrompt) {
    CString prompt;
    AfxFormatString2(prompt, nIDPrompt, minText, maxText);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

// Does nothing when loading, so an out-of-range member can still be shown. Both limits are
// inclusive: with 1 to 10, both 1 and 10 pass and 11 prompts. The value was already stored by the
// DDX_ call and is not restored on failure.
void CheckSignedRange(CDataExchange* pDX, long long value, long long lo, long long hi) {
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
    CString a, b;
    a.Format(u"%I64d", lo);
    b.Format(u"%I64d", hi);
    FailMinMax(pDX, a, b, AFX_IDP_PARSE_INT_RANGE);
}

void CheckUnsignedRange(CDataExchange* pDX, unsigned long long value, unsigned long long lo,
                        unsigned long long hi) {
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
    CString a, b;
    a.Format(u"%I64u", lo);
    b.Format(u"%I64u", hi);
    FailMinMax(pDX, a, b, AFX_IDP_PARSE_INT_RANGE);
}

void CheckRealRange(CDataExchange* pDX, double value, double lo, double hi, int digits) {
    // Written as "inside the range" so that a NaN, which fails both comparisons, counts as out of
    // range.
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
    CString a, b;
    // digits is the number of significant digits in the prompt: 6 for float and 15 for double, the
    // same precision DDX_Text uses to display them.
    a.Format(u"%.*g", digits, lo);
    b.Format(u"%.*g", digits, hi);
    FailMinMax(pDX, a, b, AFX_IDP_PARSE_REAL_RANGE);
}

} // namespace

// ---- DDX ----------------------------------------------------------------------------------------

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Attaches once: later UpdateData calls, in either direction, find the window handle set and
    // return. The last control is then not updated either.
    if (rControl.m_hWnd != nullptr) return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl)) AfxThrowNotSupportedException();
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWndCtrl);
    else
        AfxSetWindowText(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    // Text that does not fit is cut without a prompt; nMaxLen counts the terminator, so at most
    // nMaxLen - 1 characters arrive.
    if (pDX->m_bSaveAndValidate)
        ::GetWindowTextW(hWndCtrl, value, nMaxLen);
    else
        AfxSetWindowText(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    TextInteger(pDX, nIDC, value, INT_MIN, INT_MAX, true, AFX_IDP_PARSE_INT, u"%I64d");
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    TextInteger(pDX, nIDC, value, 0, UINT_MAX, false, AFX_IDP_PARSE_UINT, u"%I64u");
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    // The limits are those of int, so text outside 32 bits is refused even where long is wider.
    TextInteger(pDX, nIDC, value, INT_MIN, INT_MAX, true, AFX_IDP_PARSE_INT, u"%I64d");
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
    TextInteger(pDX, nIDC, value, 0, 255, false, AFX_IDP_PARSE_BYTE, u"%I64u");
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
    TextInteger(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, true, AFX_IDP_PARSE_INT, u"%I64d");
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
    TextReal(pDX, nIDC, value, u"%.6g");
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    TextReal(pDX, nIDC, value, u"%.15g");
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = (int)::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0);
    } else {
        // The correction is written back to the caller's variable, not only to the control: a
        // member of 7 becomes 0 (unchecked).
        if (value < 0 || value > 2) value = 0; // not a check state
        ::SendMessageW(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
    }
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Preset to "none checked"; the loop overwrites it only when it meets a checked button.
    if (pDX->m_bSaveAndValidate) value = -1;
    int iButton = 0;
    do {
        // Other controls inside the group are skipped without using up an index. With radio,
        // static, radio, the second radio has index 1.
        if (::SendMessageW(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0) != 0) value = iButton;
            } else {
                ::SendMessageW(hWndCtrl, BM_SETCHECK, iButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++iButton;
        }
        // Moves on before testing WS_GROUP, because the first button normally carries that style
        // itself and would end the loop at once. The walk follows the z-order, which in a dialog
        // is the tab order.
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl && !(::GetWindowLongW(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

namespace {
CString ItemText(HWND hWndCtrl, UINT lenMsg, UINT textMsg, int index) {
    LRESULT len = ::SendMessageW(hWndCtrl, lenMsg, (WPARAM)index, 0);
    // A negative length is the list's error reply, for instance for an index that does not exist;
    // it must not reach the buffer size.
    if (len < 0) return CString();
    std::u16string buf((size_t)len + 1, u'\0');
    LRESULT got = ::SendMessageW(hWndCtrl, textMsg, (WPARAM)index, (LPARAM)buf.data());
    return got > 0 ? CString(buf.data(), (int)std::min<LRESULT>(got, len)) : CString();
}
} // namespace

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // LB_GETCURSEL gives -1 when nothing is selected, and the value is then emptied rather
        // than left alone.
        int nIndex = (int)::SendMessageW(hWndCtrl, LB_GETCURSEL, 0, 0);
        if (nIndex != -1)
            value = ItemText(hWndCtrl, LB_GETTEXTLEN, LB_GETTEXT, nIndex);
        else
            value.Empty();
    } else {
        // Selects the first item that starts with the value (none when no
        // item does).
        if (::SendMessageW(hWndCtrl, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)value.GetString()) == LB_ERR)
            ::SendMessageW(hWndCtrl, LB_SETCURSEL, (WPARAM)-1, 0);
    }
}

void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Reading back is the same in both variants; only loading differs, where "Re" selects
        // "Red" in DDX_LBString but nothing here.
        DDX_LBString(pDX, nIDC, value);
    } else {
        int i = (int)::SendMessageW(hWndCtrl, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)value.GetString());
        ::SendMessageW(hWndCtrl, LB_SETCURSEL, (WPARAM)(i < 0 ? -1 : i), 0);
    }
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Passes the index through unchecked both ways; -1 stands for no selection.
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageW(hWndCtrl, LB_GETCURSEL, 0, 0);
    else
        ::SendMessageW(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // The low two style bits hold the combo box type. All types except the drop-down list have an
    // edit field, and marking them lets DDV_MaxChars limit the typed text. Must come after
    // PrepareCtrl, which clears the flag.
    if ((::GetWindowLongW(hWndCtrl, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST) pDX->m_bEditLastControl = TRUE;
    if (pDX->m_bSaveAndValidate) {
        // The edit text, or the drop-down list's selection.
        value = WindowText(hWndCtrl);
    } else if (::SendMessageW(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)value.GetString()) == CB_ERR) {
        // No item starts with it: the edit text (a drop-down list ignores it).
        AfxSetWindowText(hWndCtrl, value);
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if ((::GetWindowLongW(hWndCtrl, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST) pDX->m_bEditLastControl = TRUE;
    if (pDX->m_bSaveAndValidate) {
        value = WindowText(hWndCtrl);
    } else {
        int i = (int)::SendMessageW(hWndCtrl, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)value.GetString());
        // Without an exact match the value goes into the edit field as typed text, so it need not
        // be in the list.
        if (i < 0)
            AfxSetWindowText(hWndCtrl, value);
        else
            ::SendMessageW(hWndCtrl, CB_SETCURSEL, (WPARAM)i, 0);
    }
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageW(hWndCtrl, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageW(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageW(hWndCtrl, TBM_GETPOS, 0, 0);
    else
        ::SendMessageW(hWndCtrl, TBM_SETPOS, TRUE, value);
}

void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        SYSTEMTIME st{};
        // "No date" (a check box cleared) leaves the member as it was.
        if (::SendMessageW(hWndCtrl, DTM_GETSYSTEMTIME, 0, (LPARAM)&st) == GDT_VALID) value = CTime(st);
    } else {
        SYSTEMTIME st{};
        // A time that cannot be converted is shown as "no date" instead of a made-up one.
        if (value.GetAsSystemTime(st))
            ::SendMessageW(hWndCtrl, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
        else
            ::SendMessageW(hWndCtrl, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    }
}

void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWndCtrl);
    else
        AfxSetWindowText(hWndCtrl, value);
}

// ---- DDV ----------------------------------------------------------------------------------------

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    CheckSignedRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    CheckSignedRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
    CheckSignedRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    CheckUnsignedRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
    CheckUnsignedRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
    CheckUnsignedRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
    CheckRealRange(pDX, value, minVal, maxVal, 6);
}
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
    CheckRealRange(pDX, value, minVal, maxVal, 15);
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
    if (pDX->m_bSaveAndValidate) {
        // A length equal to nChars still passes. Fail does not return, so the code below this
        // block runs only when loading.
        if (value.GetLength() <= nChars) return;
        CString count, prompt;
        count.Format(u"%d", nChars);
        AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, count);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    }
    // Needs the preceding DDX_ call to have prepared a text control; after a check box or list box
    // no limit is sent.
    if (pDX->m_idLastControl != 0 && pDX->m_bEditLastControl && pDX->m_pDlgWnd) {
        // Limits the control as well: an edit control takes the first, a
        // combo box the second.
        HWND hWndLastControl = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
        ::SendMessageW(hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
        ::SendMessageW(hWndLastControl, CB_LIMITTEXT, (WPARAM)nChars, 0);
    }
}

// ---- UpdateData ---------------------------------------------------------------------------------

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    // Notifications that the exchange itself causes (EN_CHANGE of a
    // SetWindowText) do not reach the handlers.
    auto& state = qx::ThreadState();
    // The old value is kept and put back afterwards, so that an UpdateData nested inside another
    // one does not end the outer lockout.
    HWND hWndOldLockout = state.lockoutNotifyWindow;
    state.lockoutNotifyWindow = m_hWnd;
    BOOL bOK = FALSE;
    try {
        DoDataExchange(&dx);
        bOK = TRUE;
    } catch (CUserException* e) {
        // The user was told already.
        e->Delete();
    } catch (CException* e) {
        // Other failures, such as a missing control from PrepareCtrl, have shown no prompt yet and
        // are reported here. This handler must follow the CUserException one, or the user would be
        // told twice about a bad entry.
        e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
        e->Delete();
    }
    state.lockoutNotifyWindow = hWndOldLockout;
    return bOK;
}
