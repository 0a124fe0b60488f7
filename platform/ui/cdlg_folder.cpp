// SHBrowseForFolder: our own folder dialog (instruction text, the current
// folder, a list of its subfolders with ".." to go up), and the item lists
// that name a folder by its path.
#include "ui/cdlg_internal.h"

#include "ui/dialogs.h"
#include "ui/window.h"
#include "win/paths.h"
#include "win/shown_path.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

// A header and its path in one heap block, so one free releases both. The path array runs on past
// its declared single element.
struct _ITEMIDLIST {
    uint32_t magic;
    char16_t path[1]; // NUL-terminated, as long as the allocation
};

namespace {

// Stored in each list made by ILCreateFromPathW and tested by SHGetPathFromIDListW before it reads
// the path.
constexpr uint32_t kMagic = 0x51584944; // "QXID"
constexpr int kIdText = 0x0440;         // stc1: the instruction
constexpr int kIdStatus = 0x0441;       // stc2: status text
constexpr const char16_t* kFolderDlgProp = u"QxFolderDlgState";

const qx::DialogItem kFolderDlgItems[] = {
    qx::LText(u"", kIdText, 8, 6, 200, 20),
    qx::LText(u"", kIdStatus, 8, 28, 200, 8),
    qx::EditText(edt1, 8, 40, 200, 12, ES_AUTOHSCROLL),
    qx::ListBox(lst1, 8, 56, 200, 100, LBS_NOTIFY | WS_VSCROLL),
    qx::DefPushButton(u"OK", IDOK, 104, 162, 50, 14),
    qx::PushButton(u"Cancel", IDCANCEL, 158, 162, 50, 14),
};

// Lives on the stack of SHBrowseForFolderW, which outlasts the modal dialog; the window keeps just
// a pointer to it. The folder follows navigation, while chosen is set only by OK.
struct FolderDlgState {
    BROWSEINFOW* bi = nullptr;
    std::u16string folder; // layer form
    std::u16string chosen;
};

std::u16string Normal(const std::u16string& p) { return qx::WinPath(qx::LinuxPath(p.c_str())); }

// The error_code overload makes a missing or unreadable path count as no folder instead of
// throwing.
bool IsFolder(const std::u16string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(qx::LinuxPath(p.c_str()), ec);
}

void Notify(HWND dlg, FolderDlgState& s, UINT msg, LPARAM lp) {
    if (s.bi->lpfn) s.bi->lpfn(dlg, msg, lp, s.bi->lParam);
}

// Rebuilds the edit and the list from s.folder, which must be set beforehand. The first fill
// passes false for notify, so that BFFM_INITIALIZED is the first message the callback gets.
void Fill(HWND dlg, FolderDlgState& s, bool notify) {
    SetDlgItemTextW(dlg, edt1, qx::ShownPath(s.folder).c_str());
    HWND list = GetDlgItem(dlg, lst1);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // Added before the sorted names so that it stays on top, and left out at the root, which has
    // no parent.
    if (s.folder != u"\\") SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)u"..");
    std::vector<std::u16string> names;
    std::error_code ec;
    // If the folder cannot be opened or a step fails, ec ends the loop and the names gathered so
    // far are still shown.
    for (auto it = std::filesystem::directory_iterator(qx::LinuxPath(s.folder.c_str()), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string n = it->path().filename().string();
        // A separate code, so that one entry that cannot be examined is skipped without ending the
        // loop through ec.
        std::error_code dec;
        if (n.empty() || n[0] == '.' || !it->is_directory(dec)) continue;
        names.push_back(qx::WinPath(n));
    }
    std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
            return std::towlower(x) < std::towlower(y);
        });
    });
    for (auto& n : names) SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)n.c_str());
    if (notify) {
        LPITEMIDLIST pidl = ILCreateFromPathW(s.folder.c_str());
        Notify(dlg, s, BFFM_SELCHANGED, (LPARAM)pidl);
        // The list belongs to this function and is gone after the callback returns, so a callback
        // that wants to keep the path must copy it.
        ILFree(pidl);
    }
}

// A target that is not a folder changes nothing: the dialog stays where it was and the callback is
// not told.
void Enter(HWND dlg, FolderDlgState& s, const std::u16string& folder) {
    std::u16string f = Normal(folder);
    if (!IsFolder(f)) return;
    s.folder = f;
    Fill(dlg, s, true);
}

INT_PTR CALLBACK FolderProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    // Null until WM_INITDIALOG stores the property, so handlers that use the state test it first.
    FolderDlgState* s = (FolderDlgState*)GetPropW(dlg, kFolderDlgProp);
    switch (msg) {
    case WM_INITDIALOG:
        s = (FolderDlgState*)lp;
        if (!s) return FALSE;
        SetPropW(dlg, kFolderDlgProp, (HANDLE)s);
        if (s->bi->lpszTitle) SetDlgItemTextW(dlg, kIdText, s->bi->lpszTitle);
        if (!(s->bi->ulFlags & BIF_STATUSTEXT)) ShowWindow(GetDlgItem(dlg, kIdStatus), SW_HIDE);
        Fill(dlg, *s, false);
        // Sent last, when the property and the list are ready, so the callback can answer at once
        // with BFFM_SETSELECTIONW.
        Notify(dlg, *s, BFFM_INITIALIZED, 0);
        return TRUE;
    case BFFM_SETSELECTIONW:
        if (s) {
            // A nonzero wp means that lp is a path string, zero that it is an item list.
            if (wp)
                Enter(dlg, *s, (LPCWSTR)lp);
            else if (lp) {
                WCHAR buf[MAX_PATH];
                if (SHGetPathFromIDListW((LPCITEMIDLIST)lp, buf)) Enter(dlg, *s, buf);
            }
        }
        return TRUE;
    case BFFM_SETSTATUSTEXTW:
        SetDlgItemTextW(dlg, kIdStatus, (LPCWSTR)lp);
        return TRUE;
    case BFFM_ENABLEOK:
        EnableWindow(GetDlgItem(dlg, IDOK), lp != 0);
        return TRUE;
    case WM_COMMAND:
        if (!s) return FALSE;
        if (LOWORD(wp) == lst1 && HIWORD(wp) == LBN_DBLCLK) {
            int i = (int)SendDlgItemMessageW(dlg, lst1, LB_GETCURSEL, 0, 0);
            if (i < 0) return TRUE;
            WCHAR name[MAX_PATH];
            // LB_GETTEXT takes no buffer size, so the length is checked first. It excludes the
            // NUL, hence the refusal at MAX_PATH itself.
            if (SendDlgItemMessageW(dlg, lst1, LB_GETTEXTLEN, i, 0) >= MAX_PATH) return TRUE;
            SendDlgItemMessageW(dlg, lst1, LB_GETTEXT, i, (LPARAM)name);
            Enter(dlg, *s,
                  std::u16string(name) == u".." ? qx::cdlg::ParentFolder(s->folder)
                                                : qx::cdlg::JoinPath(s->folder, name));
            return TRUE;
        }
        if (LOWORD(wp) == IDOK) {
            // A folder typed in the edit is taken when it exists.
            WCHAR buf[1024];
            UINT n = GetDlgItemTextW(dlg, edt1, buf, 1024);
            std::u16string typed = Normal(std::u16string(buf, n));
            // Otherwise the folder last entered stands. A row that is merely highlighted has no
            // effect, since only a double-click enters it.
            if (IsFolder(typed)) s->folder = typed;
            s->chosen = s->folder;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // Drops just the window's pointer; the state belongs to SHBrowseForFolderW, which still
        // reads chosen afterwards.
        RemovePropW(dlg, kFolderDlgProp);
        return FALSE;
    }
    return FALSE;
}

} // namespace

// Copies the path as given, without checking that it exists. The caller owns the block and
// releases it with ILFree or CoTaskMemFree.
extern "C" PIDLIST_ABSOLUTE WINAPI ILCreateFromPathW(LPCWSTR path) {
    if (!path) return nullptr;
    size_t n = std::char_traits<char16_t>::length(path);
    // The struct's own path element leaves room for the terminator, and calloc has already zeroed
    // it, so only the n characters are copied.
    auto* p = (LPITEMIDLIST)std::calloc(1, sizeof(_ITEMIDLIST) + n * sizeof(char16_t));
    if (!p) return nullptr;
    p->magic = kMagic;
    std::memcpy(p->path, path, n * sizeof(char16_t));
    return p;
}

extern "C" void WINAPI ILFree(LPITEMIDLIST pidl) { std::free(pidl); }

// Uses the same heap as ILFree, so callers may release an item list through either.
extern "C" void WINAPI CoTaskMemFree(LPVOID pv) { std::free(pv); }

// out must hold MAX_PATH characters. It is emptied before the other checks, so a failure leaves an
// empty string there.
extern "C" BOOL WINAPI SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR out) {
    if (!out) return FALSE;
    out[0] = 0;
    if (!pidl || pidl->magic != kMagic) return FALSE;
    size_t n = std::char_traits<char16_t>::length(pidl->path);
    if (n >= MAX_PATH) return FALSE;
    std::memcpy(out, pidl->path, (n + 1) * sizeof(char16_t));
    return TRUE;
}

// Runs the dialog modally and returns a new item list that the caller must free, or null if the
// user cancels or the dialog fails.
extern "C" PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderW(LPBROWSEINFOW bi) {
    if (!bi) return nullptr;
    FolderDlgState s;
    s.bi = bi;
    // The root the caller gives, else the current directory.
    WCHAR root[MAX_PATH];
    if (bi->pidlRoot && SHGetPathFromIDListW(bi->pidlRoot, root) && IsFolder(Normal(root)))
        s.folder = Normal(root);
    else {
        DWORD n = GetCurrentDirectoryW(MAX_PATH, root);
        // A result of 0 or one that does not fit leaves no usable path in root, so browsing starts
        // at "\".
        s.folder = n && n < MAX_PATH ? std::u16string(root, n) : u"\\";
    }
    qx::DialogTemplate t;
    t.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 216;
    t.cy = 182;
    t.caption = u"Browse For Folder";
    t.items = kFolderDlgItems;
    INT_PTR r = DialogBoxIndirectParamW(nullptr, &t, bi->hwndOwner, FolderProc, (LPARAM)&s);
    if (r != IDOK) return nullptr;
    if (bi->pszDisplayName) {
        size_t slash = s.chosen.find_last_of(u'\\');
        std::u16string name = slash == std::u16string::npos ? s.chosen : s.chosen.substr(slash + 1);
        // For the root "\" nothing follows the slash, so the whole path serves as the display
        // name.
        if (name.empty()) name = s.chosen;
        // Longer names are cut to leave space for the NUL in the caller's buffer, taken to be
        // MAX_PATH characters.
        size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
        name.copy(bi->pszDisplayName, n);
        bi->pszDisplayName[n] = 0;
    }
    return ILCreateFromPathW(s.chosen.c_str());
}
