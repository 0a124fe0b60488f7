/*
 * Combo boxes that hold a history of entries, complete typed text from it, accept a dropped file
 * or folder and keep the list in the registry. ShownText converts a text to the form the list
 * displays, and StoredText converts it back before it goes to an owner or the registry. Strings
 * added by message pass through AddOrInsert, which rejects duplicates and limits the count, while
 * AddToHistory rebuilds the list with the newest entry first. CExDropComboBox sends a selection to
 * its owner window, which must be set beforehand, and CFileDropComboBox restricts the history to
 * existing paths.
 */
#include "historycombo.h"

#include "win/shell_link.h"
#include "win/shown_path.h"

#include <shellapi.h>

#include <vector>

namespace {

// The longest entry that ReadEntry accepts, without the terminator; its buffer has one character
// more.
constexpr int kMaxEntryChars = 259;

bool NameExists(const CString& path, DWORD* attributes = nullptr) {
    const DWORD a = ::GetFileAttributesW(path);
    // Also written on failure. INVALID_FILE_ATTRIBUTES has every bit set, the directory bit
    // included, so callers must check the result before they test a bit.
    if (attributes) *attributes = a;
    return a != INVALID_FILE_ATTRIBUTES;
}

// Joins without a separator: "Path" and "(selection)" give "Path(selection)". Entries use an
// underscore and index instead, as in "Path_0". Changing either form loses the histories already
// saved.
CString ValueName(LPCWSTR base, LPCWSTR suffix) {
    CString name;
    name.Format(u"%s%s", base, suffix);
    return name;
}

CString EntryName(LPCWSTR base, int index) {
    CString name;
    name.Format(u"%s_%d", base, index);
    return name;
}

// Succeeds only for a value that is a DWORD by both type and size, so callers must not use value
// after FALSE.
BOOL ReadDword(HKEY key, LPCWSTR name, DWORD& value) {
    DWORD type = 0, size = sizeof value;
    return ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
               ERROR_SUCCESS &&
           type == REG_DWORD && size == sizeof value;
}

BOOL ReadEntry(HKEY key, LPCWSTR name, CString& text) {
    WCHAR buffer[kMaxEntryChars + 1] = {};
    DWORD type = 0, size = sizeof buffer;
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return FALSE;
    // The text of an expandable string is taken as it is, with its variables unexpanded.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return FALSE;
    // A value that fills the buffer without its terminator is too long.
    const DWORD chars = size / sizeof(WCHAR);
    if (chars > kMaxEntryChars && buffer[kMaxEntryChars] != 0) return FALSE;
    // Registry strings may lack a terminator. "ab" stored without one has 4 bytes, so chars is 2
    // and buffer[2] ends it; stored with one, chars is 3 and the extra zero does no harm. The
    // minimum keeps the index inside the buffer when it is full.
    buffer[std::min<DWORD>(chars, kMaxEntryChars)] = 0;
    text = buffer;
    return TRUE;
}

} // namespace

// An empty path becomes a single backslash; a path that already ends in one stays unchanged.
void AppendBackslash(CString& path) {
    if (path.IsEmpty() || path[path.GetLength() - 1] != u'\\') path += u'\\';
}

// ---- CDropComboBox ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDropComboBox, CComboBox)
ON_WM_CREATE()
ON_WM_DROPFILES()
ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnEditUpdate)
ON_MESSAGE(CB_ADDSTRING, OnAddString)
ON_MESSAGE(CB_INSERTSTRING, OnInsertString)
END_MESSAGE_MAP()

int CDropComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    DragAcceptFiles(TRUE);
    return 0;
}

// Covers a control attached to an existing window, such as one from a dialog template, whose
// WM_CREATE has already passed.
void CDropComboBox::PreSubclassWindow() {
    CComboBox::PreSubclassWindow();
    DragAcceptFiles(TRUE);
}

// Moves the text to the top: A, B, C with B added becomes B, A, C. The entries are collected
// before ResetContent because that empties the list and the edit field, so callers select an entry
// afterwards.
void CDropComboBox::AddToHistory(const CString& text) {
    const CString shown = ShownText(text);
    std::vector<CString> entries{shown};
    for (int i = 0; i < GetCount(); ++i) {
        CString entry;
        GetLBText(i, entry);
        if (entry != shown) entries.push_back(entry);
    }
    ResetContent();
    // AddString arrives at AddOrInsert, which applies ShownText a second time; the conversion must
    // leave text that is already in shown form unchanged.
    for (size_t i = 0; i < entries.size() && (int)i < m_nMaxEntries; ++i)
        AddString(entries[i]);
}

// The list compares whole strings without regard to case; the result is CB_ERR when none matches.
int CDropComboBox::FindExact(const CString& text) const {
    return FindStringExact(-1, ShownText(text));
}

// A typed path has precedence when it is an existing folder; otherwise the selected entry counts,
// even while the edit field shows something else.
CString CFileDropComboBox::ShownFolder() const {
    CString shown;
    GetWindowText(shown);
    const CString folder = StoredText(shown);
    DWORD attributes = 0;
    if (!folder.IsEmpty() && NameExists(folder, &attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return folder;
    return GetSelectedText();
}

CString CDropComboBox::GetSelectedText() const {
    CString text;
    const int index = GetCurSel();
    if (index != CB_ERR) GetLBText(index, text);
    return StoredText(text);
}

void CDropComboBox::GetSelectedText(CString& text, int& index) const {
    index = GetCurSel();
    if (index == CB_ERR) {
        // The text stays as the caller set it and the index reads 0, so index 0 alone does not
        // prove that the first entry is selected.
        index = 0;
        return;
    }
    GetLBText(index, text);
    text = StoredText(text);
}

LRESULT CDropComboBox::OnAddString(WPARAM wParam, LPARAM lParam) {
    return AddOrInsert(CB_ADDSTRING, wParam, lParam);
}

LRESULT CDropComboBox::OnInsertString(WPARAM wParam, LPARAM lParam) {
    return AddOrInsert(CB_INSERTSTRING, wParam, lParam);
}

LRESULT CDropComboBox::AddOrInsert(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    CString shown;
    if (text) {
        shown = ShownText(text);
        const int existing = FindStringExact(-1, shown);
        // A duplicate is not added again; the caller gets the index of the existing entry as if it
        // had been added.
        if (existing != CB_ERR) return existing;
    }
    // Makes room before adding: with a limit of 5 and 5 entries, index 4 is deleted and the new
    // entry brings the count back to 5.
    if (m_nMaxEntries > 0 && GetCount() >= m_nMaxEntries) DeleteString(m_nMaxEntries - 1);
    // Goes straight to the control's own procedure; sending the message again would re-enter this
    // handler.
    const LRESULT result =
        DefWindowProc(message, wParam, text ? reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(shown)) : lParam);
    FitDroppedWidth();
    return result;
}

void CDropComboBox::FitDroppedWidth() {
    CClientDC dc(this);
    // A new device context has the system font, so the combo's font is selected for measuring and
    // the old one put back before the context is released.
    CFont* old = dc.SelectObject(GetFont());
    int widest = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CString entry;
        GetLBText(i, entry);
        widest = std::max(widest, (int)dc.GetTextExtent(entry).cx);
    }
    dc.SelectObject(old);
    SetDroppedWidth(widest + ::GetSystemMetrics(SM_CXVSCROLL));
}

// Completes from the list: after "C:\te" with the entry "C:\temp", the field shows the whole entry
// with "mp" selected, so the next key replaces the completion. With the caret inside the text, the
// selection is put back where it was.
void CDropComboBox::OnEditUpdate() {
    if (!m_bAutoComplete) return;
    CString typed;
    GetWindowText(typed);
    const DWORD sel = GetEditSel();
    const int start = LOWORD(sel), end = HIWORD(sel);
    // Either separator completes a path.
    if (SelectString(-1, ShownText(typed)) == CB_ERR) {
        // Without a match, the typed text and the caret are restored.
        SetWindowText(typed);
        SetEditSel(start, end);
        return;
    }
    if (end >= typed.GetLength())
        SetEditSel(typed.GetLength(), -1);
    else
        SetEditSel(start, end);
}

BOOL CDropComboBox::PreTranslateMessage(MSG* pMsg) {
    // Delete and Backspace switch completion off until another key is pressed; otherwise the
    // removed characters would come back at once.
    if (pMsg->message == WM_KEYDOWN) m_bAutoComplete = pMsg->wParam != VK_DELETE && pMsg->wParam != VK_BACK;
    return CComboBox::PreTranslateMessage(pMsg);
}

void CDropComboBox::OnDropFiles(HDROP hDropInfo) {
    CString name;
    // Only the first name of a drop is used. The length excludes the terminator, hence the extra
    // character below.
    const UINT length = ::DragQueryFileW(hDropInfo, 0, nullptr, 0);
    if (length) {
        std::vector<WCHAR> buffer(length + 1);
        ::DragQueryFileW(hDropInfo, 0, buffer.data(), length + 1);
        name = buffer.data();
    }
    ::DragFinish(hDropInfo);
    if (!name.IsEmpty()) DropName(name);
}

void CDropComboBox::DropName(CString name) {
    std::u16string target;
    // A dropped shortcut stands for its target, so the checks below apply to the target.
    if (qx::ResolveShellLink(name, target)) name = target.c_str();
    DWORD attributes = 0;
    if (!NameExists(name, &attributes)) return;
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A folder and a file each need their own flag; a name of the wrong kind is ignored.
    if (folder ? !m_bAcceptFolders : !m_bAcceptFiles) return;
    const CString shown = ShownText(name);
    SetWindowText(shown);
    SetEditSel(shown.GetLength(), shown.GetLength());
}

// ---- CExDropComboBox --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CExDropComboBox, CDropComboBox)
ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnDropDownReflect)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChangeReflect)
END_MESSAGE_MAP()

BOOL CExDropComboBox::OnDropDownReflect() {
    OnDropDown();
    // FALSE lets the parent window receive the notification as well.
    return FALSE;
}

BOOL CExDropComboBox::OnSelChangeReflect() {
    NotifyOwner();
    return FALSE;
}

void CExDropComboBox::NotifyOwner() {
    const int index = GetCurSel();
    // Without a living owner window or a selection there is nothing to send, and a beep is the
    // only sign.
    if (!m_pNotifyWnd || !m_pNotifyWnd->GetSafeHwnd() || index == CB_ERR) {
        ::MessageBeep((UINT)-1);
        return;
    }
    CString text;
    GetLBText(index, text);
    text = StoredText(text);
    CWaitCursor wait;
    // Sent and not posted, because the message carries a pointer to the local text; the receiver
    // must copy it before returning.
    m_pNotifyWnd->SendMessage(m_nNotifyMessage, reinterpret_cast<WPARAM>(static_cast<LPCWSTR>(text)),
                              (LPARAM)index);
}

BOOL CExDropComboBox::LoadHistory(LPCWSTR pszSubKey, LPCWSTR pszBaseName) {
    HKEY key = nullptr;
    // Write access is requested too, so a key that may only be read fails like a missing one. The
    // first entry already in the list, if there is one, is then selected.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, pszSubKey, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) {
        if (GetCount() > 0) SetCurSel(0);
        return FALSE;
    }
    DWORD count = 0;
    if (!ReadDword(key, ValueName(pszBaseName, u"(number entries)"), count)) {
        ::RegCloseKey(key);
        return FALSE;
    }
    for (DWORD i = 0; i < count; ++i) {
        CString entry;
        // Entries that are missing, too long or no longer valid are skipped, so the list can end
        // up shorter than count.
        if (ReadEntry(key, EntryName(pszBaseName, (int)i), entry) && IsValidEntry(entry)) AddString(entry);
    }
    DWORD selection = 0;
    // 0xFFFFFFFF is what SaveHistory writes when no entry is selected; the comparison with the
    // count covers lists shortened above.
    if (ReadDword(key, ValueName(pszBaseName, u"(selection)"), selection) && selection != 0xFFFFFFFFu &&
        selection < (DWORD)GetCount())
        SetCurSel((int)selection);
    ::RegCloseKey(key);
    return TRUE;
}

BOOL CExDropComboBox::SaveHistory(LPCWSTR pszSubKey, LPCWSTR pszBaseName) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, pszSubKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return FALSE;
    // GetCount returns -1 on failure, which must not turn into a huge unsigned count.
    const DWORD count = (DWORD)std::max(0, GetCount());
    if (::RegSetValueExW(key, ValueName(pszBaseName, u"(number entries)"), 0, REG_DWORD,
                         reinterpret_cast<const BYTE*>(&count), sizeof count) != ERROR_SUCCESS) {
        ::RegCloseKey(key);
        return FALSE;
    }
    // Entries left over from a longer list stay in the registry but are not read, since
    // LoadHistory stops at the count written above.
    for (DWORD i = 0; i < count; ++i) {
        CString entry;
        GetLBText((int)i, entry);
        entry = StoredText(entry);
        ::RegSetValueExW(key, EntryName(pszBaseName, (int)i), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(static_cast<LPCWSTR>(entry)),
                         (DWORD)((entry.GetLength() + 1) * sizeof(WCHAR)));
    }
    DWORD selection = (DWORD)GetCurSel();
    // A typed text has no selection, yet it may equal an entry; that entry's index is saved then,
    // otherwise 0xFFFFFFFF.
    if (GetCurSel() == CB_ERR) {
        CString text;
        GetWindowText(text);
        const int found = FindExact(text);
        selection = found == CB_ERR ? 0xFFFFFFFFu : (DWORD)found;
    }
    ::RegSetValueExW(key, ValueName(pszBaseName, u"(selection)"), 0, REG_DWORD,
                     reinterpret_cast<const BYTE*>(&selection), sizeof selection);
    ::RegCloseKey(key);
    return TRUE;
}

// ---- CFileDropComboBox ------------------------------------------------------------------

BOOL CFileDropComboBox::IsValidEntry(const CString& text) {
    return NameExists(text);
}

// Puts an existing typed path at the top of the list as it opens. The added backslash makes
// "C:\cfg" and "C:\cfg\" one entry.
BOOL CFileDropComboBox::OnDropDown() {
    CString text;
    GetWindowText(text);
    text = StoredText(text);
    if (IsValidEntry(text)) {
        AppendBackslash(text);
        AddToHistory(text);
        SetCurSel(FindExact(text));
    }
    return TRUE;
}

void CFileDropComboBox::SetHistoryPath(CString path) {
    AppendBackslash(path);
    if (!NameExists(path)) return;
    // The order matters: adding clears the selection, and NotifyOwner reports whatever is
    // selected. A path that does not exist has already returned without changing the list.
    AddToHistory(path);
    SetCurSel(FindExact(path));
    NotifyOwner();
}

CString CFileDropComboBox::ShownText(const CString& stored) const {
    return CString(qx::ShownPath(stored.GetString()).c_str());
}

CString CFileDropComboBox::StoredText(const CString& shown) const {
    return CString(qx::TypedPath(shown.GetString()).c_str());
}
