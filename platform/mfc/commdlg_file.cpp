/*
 * Runs the system open and save dialogs and routes their notifications to a CFileDialog object.
 * DoModal leaves the object in a thread-local pointer, and HookProc picks it up at WM_INITDIALOG,
 * attaches it to the hook window and records the pair in a map. Later WM_NOTIFY messages find the
 * object through that map. After the dialog closes, the name methods read the result from m_ofn;
 * while it runs, they ask the dialog itself.
 */
#include "mfc/commdlg_file.h"

#include "ui/window.h"

#include <cstring>
#include <map>
#include <mutex>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// The dialog whose DoModal runs on this thread, until its hook window exists.
thread_local CFileDialog* tlsStarting = nullptr;
// Guards gByHook, which all threads share; tlsStarting needs no lock because each thread has its
// own.
std::mutex gLock;
std::map<HWND, CFileDialog*> gByHook;

// The lock is released on return, so the handlers called on the result run without it.
CFileDialog* Lookup(HWND h) {
    std::lock_guard<std::mutex> g(gLock);
    auto it = gByHook.find(h);
    return it == gByHook.end() ? nullptr : it->second;
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CDialog(), m_bOpenFileDialog(bOpenFileDialog) {
    std::memset(&m_ofn, 0, sizeof m_ofn);
    std::memset(m_szFileName, 0, sizeof m_szFileName);
    std::memset(m_szFileTitle, 0, sizeof m_szFileTitle);
    m_pParentWnd = pParentWnd;
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = (DWORD)std::size(m_szFileName);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = (DWORD)std::size(m_szFileTitle);
    // The hook and explorer flags are added whatever the caller passes, since attaching and the
    // CDN_* notifications depend on them.
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = HookProc;
    if (lpszDefExt) {
        // Kept as a member because m_ofn stores only a pointer, which must still be valid when
        // DoModal runs.
        m_defExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_defExt.c_str();
    }
    if (lpszFileName) {
        // Longer names are cut to 4095 characters, so the last element stays the zero set by
        // memset.
        size_t n = std::min(std::char_traits<char16_t>::length(lpszFileName), std::size(m_szFileName) - 1);
        std::memcpy(m_szFileName, lpszFileName, n * sizeof(WCHAR));
    }
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        // "a|b|c|d||" -> "a\0b\0c\0d\0\0"
        m_filterBuffer = lpszFilter;
        for (auto& c : m_filterBuffer)
            if (c == u'|') c = 0;
        // With the terminator of c_str this makes two closing NULs even when the filter lacks its
        // final bars: "a|b" becomes "a\0b\0\0".
        m_filterBuffer.push_back(0);
        m_ofn.lpstrFilter = m_filterBuffer.c_str();
    }
}

CFileDialog::~CFileDialog() {
    std::lock_guard<std::mutex> g(gLock);
    // Drops entries that still point at this object, so the hook cannot find it once it is
    // destroyed.
    for (auto it = gByHook.begin(); it != gByHook.end();)
        it = it->second == this ? gByHook.erase(it) : std::next(it);
}

INT_PTR CFileDialog::DoModal() {
    HWND top = nullptr;
    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd, &top);
    m_ofn.hwndOwner = qx::SafeHwnd(owner);
    CFileDialog* outer = tlsStarting;
    tlsStarting = this;
    BOOL ok = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
    // Also clears the pointer when the dialog failed before its hook ran, so a later dialog cannot
    // pick up this object.
    tlsStarting = outer;
    if (m_hWnd) {
        {
            std::lock_guard<std::mutex> g(gLock);
            // Must come before Detach, as m_hWnd is the key of the entry.
            gByHook.erase(m_hWnd);
        }
        Detach();
    }
    // Failure of the dialog call gives IDCANCEL too, the same as a cancel by the user.
    return ok ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        CFileDialog* p = tlsStarting;
        if (p && !p->m_hWnd) {
            // Cleared at once so that another dialog opened from a handler does not attach to this
            // object.
            tlsStarting = nullptr;
            p->Attach(hWnd);
            std::lock_guard<std::mutex> g(gLock);
            gByHook[hWnd] = p;
        }
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        CFileDialog* p = Lookup(hWnd);
        auto* n = (const OFNOTIFYW*)lParam;
        if (!p || !n) return 0;
        switch (n->hdr.code) {
        case CDN_INITDONE:
            p->OnInitDone();
            return TRUE;
        case CDN_SELCHANGE:
            p->OnFileNameChange();
            return TRUE;
        case CDN_FOLDERCHANGE:
            p->OnFolderChange();
            return TRUE;
        case CDN_TYPECHANGE:
            p->OnTypeChange();
            return TRUE;
        case CDN_FILEOK:
            // A dialog procedure passes its answer through DWLP_MSGRESULT; a nonzero value there
            // keeps the dialog open.
            SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, p->OnFileNameOK() ? 1 : 0);
            return TRUE;
        }
    }
    return 0;
}

BOOL CFileDialog::OnFileNameOK() {
    return FALSE;
}
void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
void CFileDialog::OnTypeChange() {}

namespace {

CString Ask(HWND hook, UINT msg) {
    // The hook window is a child of the real dialog, and the CDM_* messages must go to that
    // parent.
    HWND dlg = GetParent(hook);
    WCHAR buf[4096];
    LRESULT n = SendMessageW(dlg, msg, (WPARAM)std::size(buf), (LPARAM)buf);
    // The reply counts the terminator, is negative on failure and exceeds the buffer size when the
    // text does not fit; those cases give an empty string.
    return n > 0 && (size_t)n <= std::size(buf) ? CString(buf) : CString();
}

} // namespace

CString CFileDialog::GetPathName() const {
    if (m_hWnd) return Ask(m_hWnd, CDM_GETFILEPATH);
    // Multiple names are stored as "C:\dir\0a.txt\0b.txt\0\0" with nFileOffset 7, so element 6 is
    // NUL. For a single file that element is a backslash, and the buffer is one plain path.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && m_ofn.lpstrFile &&
        m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == 0) {
        // Several files: the first one's full path.
        POSITION pos = GetStartPosition();
        return GetNextPathName(pos);
    }
    return m_ofn.lpstrFile ? CString(m_ofn.lpstrFile) : CString();
}

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    int slash = path.ReverseFind(u'\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    // Only the last dot counts: "a.tar.gz" gives the title "a.tar", and GetFileExt gives "gz".
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
    return m_hWnd ? Ask(m_hWnd, CDM_GETFOLDERPATH) : CString();
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    auto* p = (const WCHAR*)pos;
    if (!p || !*p) {
        pos = nullptr;
        return CString();
    }
    const WCHAR* base = m_ofn.lpstrFile;
    bool multi =
        (m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && base[m_ofn.nFileOffset - 1] == 0;
    if (!multi) {
        pos = nullptr;
        return CString(base);
    }
    // The folder, then names: the first call starts at the folder.
    if (p == base) p = base + m_ofn.nFileOffset;
    CString name(p);
    // Steps over the name's NUL; a second NUL there ends the list and makes pos null.
    const WCHAR* next = p + std::char_traits<char16_t>::length(p) + 1;
    pos = *next ? (POSITION)next : nullptr;
    CString folder(base);
    // A root folder such as "C:\" already ends in a backslash and gets no second one.
    if (folder.GetLength() > 0 && folder[folder.GetLength() - 1] != u'\\') folder += u'\\';
    return folder + name;
}
