// CPathDialog: SHBrowseForFolder with the caption and starting folder set
// when the dialog reports it is ready.
#include "kits/path_dialog.h"

#include "mfc/wnd.h"
#include "ui/commdlg.h"

namespace {
// "\" stays the root; other folders lose a trailing separator.
void TrimSeparator(CString& s) {
    while (s.GetLength() > 1 && (s[s.GetLength() - 1] == u'\\' || s[s.GetLength() - 1] == u'/'))
        s.Delete(s.GetLength() - 1);
}
} // namespace

// Null and empty differ for caption and title, so the flags record whether a pointer was given;
// the strings alone would be empty in both cases.
CPathDialog::CPathDialog(LPCTSTR lpszCaption, LPCTSTR lpszTitle, LPCTSTR lpszInitialPath, CWnd* pParent)
    : m_strCaption(lpszCaption ? lpszCaption : u""), m_strTitle(lpszTitle ? lpszTitle : u""),
      m_strInitialPath(lpszInitialPath ? lpszInitialPath : u""), m_bCaption(lpszCaption != nullptr),
      m_bTitle(lpszTitle != nullptr), m_pParent(pParent) {}

CPathDialog::~CPathDialog() = default;

// lpData is the object that DoModal put in lParam, which lets this static function reach the
// strings.
int CALLBACK CPathDialog::BrowseCallback(HWND hwnd, UINT uMsg, LPARAM, LPARAM lpData) {
    auto* self = (CPathDialog*)lpData;
    if (uMsg == BFFM_INITIALIZED) {
        if (self->m_bCaption) ::SetWindowTextW(hwnd, self->m_strCaption);
        CString start = self->m_strInitialPath;
        TrimSeparator(start);
        // TRUE tells the dialog that the last argument is a path string and not an item list.
        // SendMessageW returns after the message is handled, so the local copy lives long enough.
        if (!start.IsEmpty()) ::SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, (LPARAM)start.GetString());
    }
    return 0;
}

INT_PTR CPathDialog::DoModal() {
    WCHAR display[MAX_PATH] = {};
    BROWSEINFOW bi{};
    bi.hwndOwner = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
    bi.pszDisplayName = display;
    bi.lpszTitle = m_bTitle ? m_strTitle.GetString() : nullptr;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    bi.lpfn = &CPathDialog::BrowseCallback;
    bi.lParam = (LPARAM)this;
    PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolderW(&bi);
    if (!pidl) return IDCANCEL;
    WCHAR path[MAX_PATH];
    // The item list is freed before ok is tested, so a selection without a file system path does
    // not leak it; m_strPath then keeps its earlier value.
    BOOL ok = ::SHGetPathFromIDListW(pidl, path);
    ::CoTaskMemFree(pidl);
    if (!ok) return IDCANCEL;
    m_strPath = path;
    TrimSeparator(m_strPath);
    return IDOK;
}
