/*
 * Turns typed hex text and a chosen direction into a trace record. Each edit or direction click
 * updates its member and then runs Validate, which enables OK only when both are usable.
 * BuildRecord works from the same two members, through ParseOctets, which yields nothing for text
 * that IsValidText refuses.
 */
#include "manhexedit.h"

#include "decoderesource.h"

#include <cstring>

namespace {

int HexValue(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool IsSeparator(WCHAR c) {
    return c == u' ' || c == u',' || c == u';';
}

} // namespace

BEGIN_MESSAGE_MAP(CManHexEdit, CDialog)
ON_EN_CHANGE(IDC_MANUAL_TEXT, OnTextChanged)
ON_BN_CLICKED(IDC_MANUAL_NU, OnNetworkToUser)
ON_BN_CLICKED(IDC_MANUAL_UN, OnUserToNetwork)
END_MESSAGE_MAP()

CManHexEdit::CManHexEdit(CWnd* pParent) : CDialog(IDD_MANUAL_INPUT, pParent) {
    ZodovMDIDecodeResourcesLinked();
}

BOOL CManHexEdit::IsValidText(const CString& text) {
    const int n = text.GetLength();
    // A group takes three characters, the last one two or three, so rounding up counts them: "AB
    // CD" has 5 characters and (5 + 2) / 3 = 2 groups.
    if (n == 0 || size_t((n + 2) / 3) > kMaxOctets) return FALSE;
    for (int i = 0; i < n; i += 3) {
        // A lone last digit fails here: in "AB C" the second group starts at 3, and 3 + 1 reaches
        // n = 4.
        if (i + 1 >= n || HexValue(text[i]) < 0 || HexValue(text[i + 1]) < 0) return FALSE;
        if (i + 2 < n && !IsSeparator(text[i + 2])) return FALSE;
    }
    return TRUE;
}

std::vector<BYTE> CManHexEdit::ParseOctets(const CString& text) {
    std::vector<BYTE> octets;
    if (!IsValidText(text)) return octets;
    for (int i = 0; i + 1 < text.GetLength(); i += 3)
        octets.push_back(BYTE(HexValue(text[i]) * 16 + HexValue(text[i + 1])));
    return octets;
}

WORD CManHexEdit::BuildRecord(_STRACE* record) const {
    if (!record) return 0;
    const std::vector<BYTE> octets = ParseOctets(m_strText);
    // Only the header is cleared; data bytes past wLen keep what the buffer held.
    std::memset(record, 0, STRACE_HEADER_SIZE);
    record->dwDevId = 0;
    record->dwNr = 0xFFFFFFFF;
    record->bType = m_byDirection;
    record->bFlag = 0;
    // The length includes byte 0: "08 01" gives 3, an invalid text gives 1.
    record->wLen = WORD(octets.size() + 1);
    record->abData[0] = 0;
    if (!octets.empty()) std::memcpy(record->abData + 1, octets.data(), octets.size());
    return record->wLen;
}

BOOL CManHexEdit::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_MANUAL_TEXT, m_strText);
    Validate();
    if (CWnd* edit = GetDlgItem(IDC_MANUAL_TEXT)) edit->SetFocus();
    return FALSE; // the focus is set
}

void CManHexEdit::Validate() {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_byDirection != 0 && IsValidText(m_strText));
}

void CManHexEdit::OnTextChanged() {
    GetDlgItemText(IDC_MANUAL_TEXT, m_strText);
    Validate();
}

void CManHexEdit::OnNetworkToUser() {
    m_byDirection = STRACE_DCH_NT;
    Validate();
}

void CManHexEdit::OnUserToNetwork() {
    m_byDirection = STRACE_DCH_TN;
    Validate();
}
