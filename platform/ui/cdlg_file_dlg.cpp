// GetOpenFileName / GetSaveFileName: our own dialog listing the folders and
// the files that match the chosen type. Explorer-style hooks and child
// templates: the child dialog sits below the standard controls (the dialog
// grows to hold it), its procedure is the hook, and it gets the CDN_*
// notifications and may send the CDM_* messages to the dialog.
#include "ui/cdlg_file.h"
#include "ui/cdlg_internal.h"

#include "ui/dialogs.h"
#include "ui/window.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/shown_path.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>

namespace qx::cdlg {

namespace {

// Window property through which FileProc finds its State: set in WM_INITDIALOG, removed in
// WM_DESTROY.
constexpr const char16_t* kProp = u"QxFileDlgState";
// The size without a hook's child dialog; PlaceChild enlarges the window for that.
constexpr int kDlgCx = 260, kDlgCy = 186; // dialog units

// kItemsMulti takes these over by position and replaces index 2, the list. An item added or moved
// here needs the same change there.
const qx::DialogItem kItems[] = {
    qx::LText(u"Look &in:", stc4, 8, 8, 40, 8),
    qx::ComboBox(cmb2, 50, 6, 202, 120, CBS_DROPDOWNLIST | WS_VSCROLL),
    qx::ListBox(lst1, 8, 24, 244, 100, LBS_NOTIFY | WS_VSCROLL),
    qx::LText(u"File &name:", stc3, 8, 132, 50, 8),
    qx::EditText(edt1, 60, 130, 136, 12, ES_AUTOHSCROLL),
    qx::LText(u"Files of &type:", stc2, 8, 148, 50, 8),
    qx::ComboBox(cmb1, 60, 146, 136, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    qx::AutoCheckBox(u"Open as &read-only", chx1, 60, 164, 100, 10),
    qx::DefPushButton(u"&Open", IDOK, 202, 129, 50, 14),
    qx::PushButton(u"Cancel", IDCANCEL, 202, 145, 50, 14),
};
// The same with a list that selects several files.
const qx::DialogItem kItemsMulti[] = {
    kItems[0], kItems[1], qx::ListBox(lst1, 8, 24, 244, 100, LBS_NOTIFY | WS_VSCROLL | LBS_EXTENDEDSEL),
    kItems[3], kItems[4], kItems[5],
    kItems[6], kItems[7], kItems[8],
    kItems[9],
};

// One row of the list box. The row number is also the index into State::entries, so the two must
// be filled in the same order. The name is kept without the brackets the list shows around
// folders.
struct Entry {
    std::u16string name;
    bool folder;
};

// What one run of the dialog knows. It lives on the stack of Run while the modal dialog is open;
// ofn points to the caller's structure, which OnOk writes the result into.
struct State {
    OPENFILENAMEW* ofn = nullptr;
    bool save = false;
    std::u16string folder;
    std::vector<FilterEntry> filters;
    int filter = 0;                           // index into filters
    // While set, it takes the place of the chosen filter; entering a folder or choosing a type
    // clears it.
    std::vector<std::u16string> typedPattern; // a wildcard typed in the name box
    std::vector<Entry> entries;               // as listed
    HWND child = nullptr;
    std::u16string defExt;
    bool hasDefExt = false;
    std::u16string chosenPath; // for CDM_GETFILEPATH while CDN_FILEOK runs
    // Carries WriteResult's error out to Run, which reports it once the dialog has ended with
    // IDABORT.
    DWORD error = 0;
};

// Compares character by character after lowering the case, so "a" and "B" sort as a reader
// expects, but there are no language rules. Names that differ in case alone count as equal.
bool LessNoCase(const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        return std::towlower(x) < std::towlower(y);
    });
}

// A typed wildcard goes first, then the chosen filter, then everything. The reference points into
// s or to the static list, so it holds until s changes.
const std::vector<std::u16string>& Patterns(const State& s) {
    static const std::vector<std::u16string> all = {u"*.*"};
    if (!s.typedPattern.empty()) return s.typedPattern;
    if (s.filter >= 0 && s.filter < (int)s.filters.size()) return s.filters[s.filter].patterns;
    return all;
}

// Tells the hook's child dialog, if there is one. The child's message result is cleared first, so
// a hook that sets nothing counts as having no objection when OnOk reads the result after
// CDN_FILEOK.
void SendNotify(HWND dlg, State& s, UINT code, LPWSTR file = nullptr) {
    if (!s.child) return;
    OFNOTIFYW n{};
    n.hdr.hwndFrom = dlg;
    n.hdr.idFrom = 0;
    n.hdr.code = code;
    n.lpOFN = s.ofn;
    n.pszFile = file;
    SetWindowLongPtrW(s.child, DWLP_MSGRESULT, 0);
    SendMessageW(s.child, WM_NOTIFY, 0, (LPARAM)&n);
}

void FillLookIn(HWND dlg, const State& s) {
    HWND combo = GetDlgItem(dlg, cmb2);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    // The folder and its ancestors, root first.
    std::vector<std::u16string> chain;
    // For "\home\docs" the steps are "\home\docs", "\home" and "\", each put in front of the one
    // before. Cutting at a slash in position 0 would leave an empty string, so that case becomes
    // the root itself, which ends the loop.
    for (std::u16string f = s.folder;;) {
        chain.insert(chain.begin(), f);
        size_t slash = f.find_last_of(u'\\');
        if (f == u"\\" || slash == std::u16string::npos) break;
        f = slash == 0 ? u"\\" : f.substr(0, slash);
    }
    for (auto& f : chain)
        SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)qx::ShownPath(f).c_str());
    // The current folder was put in first and has been pushed to the end by its ancestors.
    SendMessageW(combo, CB_SETCURSEL, chain.size() - 1, 0);
}

// Rebuilds the entries and the list box together, then the folder combo. It sends no notification;
// callers do that afterwards, when the hook can already see the new state.
void FillList(HWND dlg, State& s) {
    s.entries.clear();
    std::vector<std::u16string> folders, files;
    std::error_code ec;
    bool showHidden = (s.ofn->Flags & OFN_FORCESHOWHIDDEN) != 0;
    // The error_code forms make a folder that can't be read give an empty or shortened list
    // instead of an exception.
    for (auto it = std::filesystem::directory_iterator(qx::LinuxPath(s.folder.c_str()), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string n = it->path().filename().string();
        // Names that start with a dot are hidden unless the caller sets OFN_FORCESHOWHIDDEN.
        if (n.empty() || (n[0] == '.' && !showHidden)) continue;
        std::u16string name = qx::WinPath(n);
        std::error_code dec;
        // A link to a folder counts as a folder. When the type can't be found out the entry is
        // treated as a file and has to match the pattern; folders are listed whatever the pattern.
        if (it->is_directory(dec))
            folders.push_back(name);
        else if (MatchesAny(name, Patterns(s)))
            files.push_back(name);
    }
    std::sort(folders.begin(), folders.end(), LessNoCase);
    std::sort(files.begin(), files.end(), LessNoCase);
    // The root has no parent to go up to.
    if (s.folder != u"\\") s.entries.push_back({u"..", true});
    for (auto& f : folders)
        s.entries.push_back({f, true});
    for (auto& f : files)
        s.entries.push_back({f, false});
    HWND list = GetDlgItem(dlg, lst1);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (auto& e : s.entries) {
        std::u16string shown = e.folder ? u"[" + e.name + u"]" : e.name;
        SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)shown.c_str());
    }
    FillLookIn(dlg, s);
}

// Drops a typed wildcard, so the new folder is listed by the chosen file type again. The list is
// filled before the hook hears of the change.
void EnterFolder(HWND dlg, State& s, const std::u16string& folder) {
    s.folder = folder;
    s.typedPattern.clear();
    FillList(dlg, s);
    SendNotify(dlg, s, CDN_FOLDERCHANGE);
}

// Row numbers of the selected entries, for either kind of list. The extended list has to be asked
// for a count and then for the items, while the single one gives its one row or a negative number.
std::vector<int> SelectedItems(HWND dlg) {
    HWND list = GetDlgItem(dlg, lst1);
    std::vector<int> out;
    if (GetWindowLongW(list, GWL_STYLE) & LBS_EXTENDEDSEL) {
        int n = (int)SendMessageW(list, LB_GETSELCOUNT, 0, 0);
        if (n > 0) {
            out.resize((size_t)n);
            n = (int)SendMessageW(list, LB_GETSELITEMS, (WPARAM)n, (LPARAM)out.data());
            // Cut to the number really delivered; an error, which is negative, leaves nothing.
            out.resize((size_t)std::max(n, 0));
        }
    } else {
        int i = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
        if (i >= 0) out.push_back(i);
    }
    return out;
}

// The names in the name box: one name, or several in double quotes.
std::vector<std::u16string> TypedNames(const std::u16string& text) {
    std::vector<std::u16string> out;
    // Without quotes the whole text is one name, since a name may contain spaces; just the spaces
    // at its ends go.
    if (text.find(u'"') == std::u16string::npos) {
        std::u16string t = text;
        while (!t.empty() && t.back() == u' ')
            t.pop_back();
        while (!t.empty() && t.front() == u' ')
            t.erase(0, 1);
        if (!t.empty()) out.push_back(t);
        return out;
    }
    // For "a.txt" "b.txt" the first quotes are at 0 and 6, giving the five characters from 1, and
    // the search goes on at 7. Text outside the quotes is ignored, an empty pair gives no name,
    // and a missing closing quote takes the rest of the text.
    for (size_t i = 0; i < text.size();) {
        size_t open = text.find(u'"', i);
        if (open == std::u16string::npos) break;
        size_t close = text.find(u'"', open + 1);
        if (close == std::u16string::npos) close = text.size();
        if (close > open + 1) out.push_back(text.substr(open + 1, close - open - 1));
        i = close + 1;
    }
    return out;
}

// Copies the selected files into the name box, which is what OnOk reads. Folders are left out, and
// with no file selected the box keeps its text. The hook is told last, so CDM_GETSPEC gives it the
// new names.
void OnSelChange(HWND dlg, State& s) {
    std::vector<std::u16string> names;
    for (int i : SelectedItems(dlg))
        if (i < (int)s.entries.size() && !s.entries[i].folder) names.push_back(s.entries[i].name);
    if (names.size() == 1)
        SetDlgItemTextW(dlg, edt1, names[0].c_str());
    else if (names.size() > 1) {
        // Builds the quoted form that TypedNames takes apart again.
        std::u16string t;
        for (auto& n : names)
            t += (t.empty() ? u"\"" : u" \"") + n + u"\"";
        SetDlgItemTextW(dlg, edt1, t.c_str());
    }
    SendNotify(dlg, s, CDN_SELCHANGE);
}

// Serves as the window title and as the title of the message boxes.
std::u16string Caption(const State& s) {
    if (s.ofn->lpstrTitle && *s.ofn->lpstrTitle) return s.ofn->lpstrTitle;
    return s.save ? u"Save As" : u"Open";
}

// After a name is declined (a "No", a refusal, the hook's refusal): the name
// box has the focus again, its text selected, so that the next name typed
// replaces it.
void NameBoxAgain(HWND dlg) {
    HWND name = GetDlgItem(dlg, edt1);
    SetFocus(name);
    SendMessageW(name, EM_SETSEL, 0, -1);
}

// True means to go on in spite of the check, which takes a Yes to the overwrite question. The
// other checks just show their message and give false.
bool Complain(HWND dlg, const State& s, OkCheck check, const std::u16string& path) {
    // Return alone never replaces a file.
    UINT type = check == OkCheck::AskOverwrite ? MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2
                                               : MB_OK | MB_ICONEXCLAMATION;
    int r = MessageBoxW(dlg, CheckMessage(check, path).c_str(), Caption(s).c_str(), type);
    return check == OkCheck::AskOverwrite && r == IDYES;
}

// OK: a folder is entered, a wildcard becomes the pattern, names are
// checked and returned. True when the dialog ends.
bool OnOk(HWND dlg, State& s) {
    std::u16string text = DlgItemString(dlg, edt1);
    std::vector<std::u16string> names = TypedNames(text);
    // With nothing typed, OK opens the one selected folder; otherwise it does nothing and the
    // dialog stays.
    if (names.empty()) {
        auto sel = SelectedItems(dlg);
        if (sel.size() == 1 && sel[0] < (int)s.entries.size() && s.entries[sel[0]].folder) {
            const auto& e = s.entries[sel[0]];
            // The target path is a new string, which matters because FillList clears the entries
            // that e refers into.
            EnterFolder(dlg, s, e.name == u".." ? ParentFolder(s.folder) : JoinPath(s.folder, e.name));
        }
        return false;
    }
    if (names.size() == 1) {
        const std::u16string& n = names[0];
        // A wildcard together with a path separator is not taken as a pattern and goes through the
        // name checks below.
        if (n.find_first_of(u"*?") != std::u16string::npos &&
            n.find_first_of(u"\\/") == std::u16string::npos) {
            s.typedPattern = {n};
            FillList(dlg, s);
            return false;
        }
        // Folders are looked for before a default extension is added; otherwise a typed "docs"
        // would be checked as "docs.txt" and the folder could not be entered by name.
        std::u16string full = ResolveName(s.folder, n);
        DWORD a = GetFileAttributesW(full.c_str());
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) {
            EnterFolder(dlg, s, full);
            // Left in place, the folder's name would be looked up again inside the new folder on
            // the next OK.
            SetDlgItemTextW(dlg, edt1, u"");
            return false;
        }
    }
    bool multi = names.size() > 1 && (s.ofn->Flags & OFN_ALLOWMULTISELECT);
    // Without OFN_ALLOWMULTISELECT the names after the first are dropped.
    if (names.size() > 1 && !multi) names.resize(1);
    std::vector<std::u16string> paths;
    // The extension is added before the check, so that the check and the overwrite question
    // concern the path that is returned: "notes" under "*.txt" is checked as "notes.txt". One
    // declined name keeps the dialog open with nothing returned, and the next OK checks all names
    // from the start.
    for (auto& n : names) {
        std::u16string withExt =
            WithDefaultExtension(n, s.hasDefExt ? s.defExt.c_str() : nullptr, Patterns(s));
        std::u16string path = ResolveName(s.folder, withExt);
        OkCheck c = CheckChosenFile(s.ofn->Flags, s.save, path);
        if (c != OkCheck::Accept && !Complain(dlg, s, c, path)) {
            NameBoxAgain(dlg);
            return false;
        }
        paths.push_back(path);
    }
    // The hook may refuse the name.
    s.chosenPath = paths.front();
    SendNotify(dlg, s, CDN_FILEOK);
    // SendNotify cleared this result before sending, so a nonzero value is the hook's own refusal.
    if (s.child && GetWindowLongPtrW(s.child, DWLP_MSGRESULT)) {
        NameBoxAgain(dlg);
        return false;
    }

    // Several names are returned relative to one folder: the current one.
    std::vector<std::u16string> out;
    std::u16string folder = s.folder;
    if (multi) {
        for (auto& p : paths)
            out.push_back(p.substr(p.find_last_of(u'\\') + 1));
    } else {
        out.push_back(paths.front());
        folder = u"";
    }
    bool readOnly = IsDlgButtonChecked(dlg, chx1) == BST_CHECKED;
    if (!multi) {
        // Splits the full path for WriteResult: "\docs\a.txt" has its last slash at 5 and gives
        // "\docs" and "a.txt". For "\a.txt" the slash is at 0, and the folder must be "\" rather
        // than empty.
        size_t slash = paths.front().find_last_of(u'\\');
        folder = slash == 0 ? u"\\" : paths.front().substr(0, slash);
        out[0] = paths.front().substr(slash + 1);
    }
    // IDABORT keeps this failure apart from a cancel, so that Run knows to report s.error.
    if (!WriteResult(*s.ofn, folder, out, readOnly, &s.error)) {
        EndDialog(dlg, IDABORT);
        return true;
    }
    // The caller's filter index counts from 1, ours from 0.
    s.ofn->nFilterIndex = (DWORD)s.filter + 1;
    // Unless the caller forbids it, a successful choice also changes the current directory of the
    // process.
    if (!(s.ofn->Flags & OFN_NOCHANGEDIR)) SetCurrentDirectoryW(folder.c_str());
    EndDialog(dlg, IDOK);
    return true;
}

// Copies a string for a CDM_GET* message: the length with the terminator,
// or the size needed when the buffer is too small.
LRESULT GiveString(const std::u16string& s, WPARAM size, LPARAM buffer) {
    // size counts characters with the terminator: "a.txt" needs 6. With 5 nothing is written, and
    // the returned 6 tells the sender what to allocate.
    if (buffer && size > s.size()) {
        s.copy((LPWSTR)buffer, s.size());
        ((LPWSTR)buffer)[s.size()] = 0;
    }
    return (LRESULT)s.size() + 1;
}

void PlaceChild(HWND dlg, State& s) {
    // The client area is measured before anything moves: its old bottom edge becomes the top of
    // the child.
    RECT dr, cr;
    GetClientRect(dlg, &dr);
    GetWindowRect(s.child, &cr);
    int cw = cr.right - cr.left, ch = cr.bottom - cr.top;
    // The child goes below the standard controls; the dialog grows by its
    // height and widens when the child is wider.
    SetWindowPos(s.child, nullptr, 0, dr.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT wr;
    GetWindowRect(dlg, &wr);
    // A child 500 wide in a client area of 400 adds 100; a narrower one adds 0. The additions go
    // onto the full window size, so the frame and the caption keep their share.
    int extraW = std::max(0, cw - (dr.right - dr.left));
    SetWindowPos(dlg, nullptr, 0, 0, wr.right - wr.left + extraW, wr.bottom - wr.top + ch,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(s.child, SW_SHOW);
}

// The hook's child dialog when the caller gives only a hook: an empty panel.
const qx::DialogTemplate kEmptyChild = [] {
    qx::DialogTemplate t;
    t.style = DS_CONTROL | DS_SETFONT | WS_CHILD;
    return t;
}();

// With OFN_ENABLETEMPLATEHANDLE hInstance is the template itself, not a module, so that flag is
// tested first. The child receives the OPENFILENAME as its WM_INITDIALOG parameter. With neither a
// template nor a hook s.child stays null, and SendNotify does nothing.
void CreateChild(HWND dlg, State& s) {
    OPENFILENAMEW& o = *s.ofn;
    DLGPROC proc = (o.Flags & OFN_ENABLEHOOK) ? (DLGPROC)o.lpfnHook : nullptr;
    if (o.Flags & OFN_ENABLETEMPLATEHANDLE)
        s.child = CreateDialogIndirectParamW(nullptr, (LPCDLGTEMPLATEW)o.hInstance, dlg, proc, (LPARAM)&o);
    else if (o.Flags & OFN_ENABLETEMPLATE)
        s.child = CreateDialogParamW(o.hInstance, o.lpTemplateName, dlg, proc, (LPARAM)&o);
    else if (proc)
        s.child = CreateDialogIndirectParamW(nullptr, &kEmptyChild, dlg, proc, (LPARAM)&o);
    if (s.child) PlaceChild(dlg, s);
}

// Messages can arrive before WM_INITDIALOG has set the property, so s may be null and the cases
// that use it test for that. Answers to the CDM_GET* messages go through DWLP_MSGRESULT, with TRUE
// to say the message was handled.
INT_PTR CALLBACK FileProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    State* s = (State*)GetPropW(dlg, kProp);
    switch (msg) {
    case WM_INITDIALOG: {
        s = (State*)lp;
        if (!s) return FALSE;
        SetPropW(dlg, kProp, (HANDLE)s);
        OPENFILENAMEW& o = *s->ofn;
        SetWindowTextW(dlg, Caption(*s).c_str());
        if (s->save) SetDlgItemTextW(dlg, IDOK, u"&Save");
        if ((o.Flags & OFN_HIDEREADONLY) || s->save) ShowWindow(GetDlgItem(dlg, chx1), SW_HIDE);
        // The box is set even when hidden, because OnOk reads its state either way.
        CheckDlgButton(dlg, chx1, (o.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
        HWND types = GetDlgItem(dlg, cmb1);
        for (auto& f : s->filters)
            SendMessageW(types, CB_ADDSTRING, 0, (LPARAM)f.name.c_str());
        SendMessageW(types, CB_SETCURSEL, s->filter, 0);
        if (o.lpstrFile && o.nMaxFile && o.lpstrFile[0]) {
            std::u16string f(o.lpstrFile,
                             std::min<size_t>(std::char_traits<char16_t>::length(o.lpstrFile), o.nMaxFile));
            // Just the last part of the proposed path goes into the name box; the folder shown was
            // settled by InitialFolder in Run.
            size_t slash = f.find_last_of(u"\\/");
            SetDlgItemTextW(dlg, edt1, (slash == std::u16string::npos ? f : f.substr(slash + 1)).c_str());
        }
        // The list and the name box are ready before the hook's child is created. As no child
        // exists yet during this first filling, CDN_FOLDERCHANGE is sent by hand afterwards,
        // following CDN_INITDONE.
        FillList(dlg, *s);
        CreateChild(dlg, *s);
        SendNotify(dlg, *s, CDN_INITDONE);
        SendNotify(dlg, *s, CDN_FOLDERCHANGE);
        // The name proposed is selected: a name typed replaces it.
        NameBoxAgain(dlg);
        // FALSE keeps the focus that NameBoxAgain has set; TRUE would let the dialog manager move
        // it to the default control.
        return FALSE;
    }
    case CDM_GETFILEPATH:
        if (!s) return 0;
        // During CDN_FILEOK this is the checked path with its extension; while chosenPath is empty
        // it is the name box's text joined to the folder.
        SetWindowLongPtrW(dlg, DWLP_MSGRESULT,
                          GiveString(s->chosenPath.empty() ? ResolveName(s->folder, DlgItemString(dlg, edt1))
                                                           : s->chosenPath,
                                     wp, lp));
        return TRUE;
    case CDM_GETFOLDERPATH:
        if (!s) return 0;
        SetWindowLongPtrW(dlg, DWLP_MSGRESULT, GiveString(s->folder, wp, lp));
        return TRUE;
    case CDM_GETSPEC:
        SetWindowLongPtrW(dlg, DWLP_MSGRESULT, GiveString(DlgItemString(dlg, edt1), wp, lp));
        return TRUE;
    case CDM_SETCONTROLTEXT:
        SetDlgItemTextW(dlg, (int)wp, (LPCWSTR)lp);
        return TRUE;
    case CDM_HIDECONTROL:
        ShowWindow(GetDlgItem(dlg, (int)wp), SW_HIDE);
        return TRUE;
    case CDM_SETDEFEXT:
        if (s) {
            // Null switches the appending off. The string is copied, so the sender need not keep
            // it.
            s->hasDefExt = lp != 0;
            s->defExt = lp ? (LPCWSTR)lp : u"";
        }
        return TRUE;
    case WM_COMMAND: {
        if (!s) return FALSE;
        int id = LOWORD(wp), code = HIWORD(wp);
        if (id == lst1 && code == LBN_SELCHANGE) {
            OnSelChange(dlg, *s);
            return TRUE;
        }
        if (id == lst1 && code == LBN_DBLCLK) {
            auto sel = SelectedItems(dlg);
            if (sel.size() == 1 && sel[0] < (int)s->entries.size() && s->entries[sel[0]].folder) {
                // An empty name box leads OnOk to its branch that enters the selected folder. A
                // double-clicked file needs no such step, as LBN_SELCHANGE has already put its
                // name in the box.
                SetDlgItemTextW(dlg, edt1, u"");
                OnOk(dlg, *s);
            } else if (!sel.empty()) {
                OnOk(dlg, *s);
            }
            return TRUE;
        }
        if (id == cmb1 && code == CBN_SELCHANGE) {
            int i = (int)SendDlgItemMessageW(dlg, cmb1, CB_GETCURSEL, 0, 0);
            if (i >= 0 && i < (int)s->filters.size()) s->filter = i;
            // Choosing a type overrides a wildcard typed earlier, which would otherwise still win
            // in Patterns.
            s->typedPattern.clear();
            FillList(dlg, *s);
            SendNotify(dlg, *s, CDN_TYPECHANGE);
            return TRUE;
        }
        if (id == cmb2 && code == CBN_SELCHANGE) {
            int i = (int)SendDlgItemMessageW(dlg, cmb2, CB_GETCURSEL, 0, 0);
            int n = (int)SendDlgItemMessageW(dlg, cmb2, CB_GETLBTEXTLEN, i, 0);
            // With no selection, or on an error, the numbers are negative and the folder stays as
            // it is.
            if (i >= 0 && n > 0) {
                // Room for the terminator that CB_GETLBTEXT writes; the resize takes it off again.
                std::u16string f((size_t)n + 1, u'\0');
                SendDlgItemMessageW(dlg, cmb2, CB_GETLBTEXT, i, (LPARAM)f.data());
                f.resize((size_t)n);
                // The list shows the folders as the user reads them.
                EnterFolder(dlg, *s, qx::WinPath(qx::LinuxPath(f.c_str())));
            }
            return TRUE;
        }
        if (id == IDOK) {
            OnOk(dlg, *s);
            // Cleared once OnOk is done, so that a later CDM_GETFILEPATH follows the name box
            // again.
            s->chosenPath.clear();
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        RemovePropW(dlg, kProp);
        return FALSE;
    }
    return FALSE;
}

// Checks the caller's structure, runs the dialog and turns its end into the API's result. The
// thread's error is reset first: FALSE with error 0 then means the user cancelled, and FALSE with
// a code means a failure.
BOOL Run(LPOPENFILENAMEW ofn, bool save) {
    SetExtendedError(0);
    if (!ofn ||
        (ofn->lStructSize != sizeof(OPENFILENAMEW) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400W)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
        SetExtendedError(CDERR_NOHOOK);
        return FALSE;
    }
    if ((ofn->Flags & OFN_ENABLETEMPLATE) && !ofn->lpTemplateName) {
        SetExtendedError(CDERR_NOTEMPLATE);
        return FALSE;
    }
    // A buffer is needed even when no name is proposed, since the result is written there.
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        SetExtendedError(FNERR_INVALIDFILENAME);
        return FALSE;
    }
    State s;
    s.ofn = ofn;
    s.save = save;
    s.filters = ParseFilter(ofn->lpstrFilter);
    // Makes sure there is at least one filter, so that s.filter is a valid index from the start.
    if (s.filters.empty()) s.filters.push_back({u"", {u"*.*"}});
    // The caller counts from 1: 2 of 3 filters becomes index 1, while 0 or 4 falls back to the
    // first.
    s.filter =
        ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= s.filters.size() ? (int)ofn->nFilterIndex - 1 : 0;
    s.hasDefExt = ofn->lpstrDefExt != nullptr;
    if (ofn->lpstrDefExt) s.defExt = ofn->lpstrDefExt;
    s.folder = InitialFolder(*ofn);

    qx::DialogTemplate t;
    t.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = kDlgCx;
    t.cy = kDlgCy;
    if (ofn->Flags & OFN_ALLOWMULTISELECT)
        t.items = kItemsMulti;
    else
        t.items = kItems;
    // The call returns when the dialog has ended, so handing it a pointer to the local s is sound.
    // -1 means the dialog could not be made, and IDABORT that OnOk could not write the result.
    INT_PTR r = DialogBoxIndirectParamW(nullptr, &t, ofn->hwndOwner, FileProc, (LPARAM)&s);
    if (r == -1) {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    if (r == IDABORT) {
        SetExtendedError(s.error);
        return FALSE;
    }
    return r == IDOK;
}

} // namespace

} // namespace qx::cdlg

extern "C" BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW ofn) {
    return qx::cdlg::Run(ofn, false);
}
extern "C" BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW ofn) {
    return qx::cdlg::Run(ofn, true);
}
