// PrintDlg: our own print and print setup dialogs. The printer list holds
// the CUPS printers and "PDF file"; the range, copies and collation follow
// PRINTDLG's flags; hooks see every message first.
#include "ui/cdlg_file.h"
#include "ui/cdlg_internal.h"
#include "ui/cdlg_print.h"

#include "ui/dialogs.h"
#include "ui/window.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/shown_path.h"
#include "win/system.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace qx::cdlg {

namespace {

constexpr int kIdFileLabel = 0x0444; // stc5
constexpr int kIdFile = 0x0483;      // edt4
constexpr int kIdCollate = 0x0411;   // chx2
constexpr int kIdFromLabel = 0x0445, kIdToLabel = 0x0446;
constexpr const char16_t* kPrintDlgProp = u"QxPrintDlgState";

const qx::DialogItem kPrintItems[] = {
    qx::LText(u"&Name:", IDC_STATIC, 8, 10, 40, 8),
    qx::ComboBox(cmb4, 50, 8, 180, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    qx::LText(u"&File name:", kIdFileLabel, 8, 28, 40, 8),
    qx::EditText(kIdFile, 50, 26, 180, 12, ES_AUTOHSCROLL),
    qx::GroupBox(u"Print range", grp1, 8, 44, 130, 64),
    qx::AutoRadioButton(u"&All", rad1, 16, 56, 60, 10, WS_GROUP),
    qx::AutoRadioButton(u"S&election", rad2, 16, 70, 60, 10),
    qx::AutoRadioButton(u"&Pages", rad3, 16, 84, 40, 10),
    qx::LText(u"&from:", kIdFromLabel, 16, 96, 20, 8),
    qx::EditText(edt1, 36, 94, 30, 12, ES_NUMBER | WS_GROUP),
    qx::LText(u"&to:", kIdToLabel, 72, 96, 14, 8),
    qx::EditText(edt2, 88, 94, 30, 12, ES_NUMBER),
    qx::GroupBox(u"Copies", grp2, 146, 44, 94, 64),
    qx::LText(u"Number of &copies:", IDC_STATIC, 152, 58, 60, 8),
    qx::EditText(edt3, 212, 56, 22, 12, ES_NUMBER),
    qx::AutoCheckBox(u"C&ollate", kIdCollate, 152, 76, 60, 10),
    qx::DefPushButton(u"OK", IDOK, 136, 116, 50, 14),
    qx::PushButton(u"Cancel", IDCANCEL, 190, 116, 50, 14),
};

const qx::DialogItem kSetupItems[] = {
    qx::LText(u"&Name:", IDC_STATIC, 8, 10, 40, 8),
    qx::ComboBox(cmb4, 50, 8, 180, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    qx::LText(u"&File name:", kIdFileLabel, 8, 28, 40, 8),
    qx::EditText(kIdFile, 50, 26, 180, 12, ES_AUTOHSCROLL),
    qx::GroupBox(u"Orientation", grp1, 8, 44, 100, 44),
    qx::AutoRadioButton(u"P&ortrait", rad1, 16, 56, 60, 10, WS_GROUP),
    qx::AutoRadioButton(u"&Landscape", rad2, 16, 70, 60, 10),
    qx::DefPushButton(u"OK", IDOK, 136, 96, 50, 14),
    qx::PushButton(u"Cancel", IDCANCEL, 190, 96, 50, 14),
};

struct PrintDlgState {
    PRINTDLGW* pd = nullptr;
    bool setup = false;
    std::vector<qx::PrinterInfo> printers; // the CUPS printers, then "PDF file"
    bool printersKnown = false;            // CUPS answered before the dialog opened
    PrintTarget target;
    LPPRINTHOOKPROC hook = nullptr;
};

// The title of the document the dialogs of this thread are shown for.
thread_local std::optional<std::u16string> tlsDocumentTitle;

// The folder a PDF was last printed into (layer form), empty before the first.
std::mutex lastFolderLock;
std::u16string lastFolder;

std::u16string FolderOf(const std::u16string& path) {
    size_t slash = path.find_last_of(u"\\/");
    if (slash == std::u16string::npos) return {};
    return slash == 0 ? std::u16string(u"\\") : path.substr(0, slash);
}

std::u16string PdfFolder() {
    std::lock_guard<std::mutex> g(lastFolderLock);
    return lastFolder.empty() ? qx::WinPath(qx::DocumentsFolder()) : lastFolder;
}

std::u16string InFolder(const std::u16string& folder, const std::u16string& name) {
    return folder == u"\\" ? u"\\" + name : folder + u"\\" + name;
}

std::u16string DefaultPdfPath() {
    return InFolder(qx::WinPath(qx::DocumentsFolder()), u"print.pdf");
}

// A PDF file's name: ".pdf" appended unless the name ends with it (in any case).
std::u16string WithPdfExtension(const std::u16string& name) {
    static constexpr std::u16string_view kExt = u".pdf";
    bool has = name.size() > kExt.size();
    for (size_t i = 0; has && i < kExt.size(); ++i) {
        char16_t c = name[name.size() - kExt.size() + i];
        has = (c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c) == kExt[i];
    }
    return has ? name : name + std::u16string(kExt);
}

// The PDF file proposed for a document: its title, made a file name, with ".pdf".
std::u16string PdfPathFor(const std::u16string& title) {
    std::u16string name = title.empty() ? std::u16string(u"print") : title;
    for (char16_t& c : name)
        if (c == u'\\' || c == u'/') c = u'_';
    return InFolder(PdfFolder(), WithPdfExtension(name));
}

void ShowFileField(HWND dlg, const PrintDlgState& s) {
    bool pdf = s.target.printer == qx::kPdfPrinterName;
    EnableWindow(GetDlgItem(dlg, kIdFile), pdf);
    EnableWindow(GetDlgItem(dlg, kIdFileLabel), pdf);
}

// The message a dialog opened before CUPS answered gets when it does.
UINT PrintersKnownMessage() {
    static const UINT message = RegisterWindowMessageW(u"QxPrintersKnown");
    return message;
}

// The printer list: CUPS's printers, then "PDF file"; the target's selected.
void FillPrinters(HWND dlg, const PrintDlgState& s) {
    HWND combo = GetDlgItem(dlg, cmb4);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    int sel = 0;
    for (size_t i = 0; i < s.printers.size(); ++i) {
        SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)s.printers[i].name.c_str());
        if (s.printers[i].name == s.target.printer) sel = (int)i;
    }
    SendMessageW(combo, CB_SETCURSEL, sel, 0);
}

// CUPS answered while the dialog is open: its printers join the list; the
// printer chosen stays chosen.
void PrintersKnown(HWND dlg, PrintDlgState& s) {
    const int sel = (int)SendDlgItemMessageW(dlg, cmb4, CB_GETCURSEL, 0, 0);
    if (sel >= 0 && sel < (int)s.printers.size()) s.target.printer = s.printers[sel].name;
    s.printers = LastKnownPrinters();
    s.printers.push_back({qx::kPdfPrinterName, false});
    s.printersKnown = true;
    FillPrinters(dlg, s);
}

void Init(HWND dlg, PrintDlgState& s) {
    PRINTDLGW& pd = *s.pd;
    FillPrinters(dlg, s);
    if (!s.printersKnown) {
        bool now = false;
        KnownPrinters(std::chrono::milliseconds(0), &now, dlg, PrintersKnownMessage());
    }
    SetDlgItemTextW(dlg, kIdFile, qx::ShownPath(s.target.output).c_str());
    ShowFileField(dlg, s);
    if (s.setup) {
        CheckRadioButton(dlg, rad1, rad2, s.target.landscape ? rad2 : rad1);
        return;
    }
    if (pd.Flags & PD_NOSELECTION) EnableWindow(GetDlgItem(dlg, rad2), FALSE);
    if (pd.Flags & PD_NOPAGENUMS)
        for (int id : {rad3, edt1, edt2, kIdFromLabel, kIdToLabel}) EnableWindow(GetDlgItem(dlg, id), FALSE);
    int range = (pd.Flags & PD_PAGENUMS) && !(pd.Flags & PD_NOPAGENUMS) ? rad3
                : (pd.Flags & PD_SELECTION) && !(pd.Flags & PD_NOSELECTION) ? rad2
                                                                             : rad1;
    CheckRadioButton(dlg, rad1, rad3, range);
    if (!(pd.Flags & PD_NOPAGENUMS)) {
        if (pd.nFromPage != 0xFFFF) SetDlgItemInt(dlg, edt1, pd.nFromPage, FALSE);
        if (pd.nToPage != 0xFFFF) SetDlgItemInt(dlg, edt2, pd.nToPage, FALSE);
    }
    int copies = (pd.Flags & PD_USEDEVMODECOPIES) ? s.target.copies : pd.nCopies;
    SetDlgItemInt(dlg, edt3, copies > 0 ? copies : 1, FALSE);
    CheckDlgButton(dlg, kIdCollate, (pd.Flags & PD_COLLATE) || s.target.collate ? BST_CHECKED : BST_UNCHECKED);
}

void Error(HWND dlg, const std::u16string& text) { MessageBoxW(dlg, text.c_str(), u"Print", MB_OK | MB_ICONEXCLAMATION); }

// Reads the controls into the record; false (with a message) when a value is out of range.
bool Accept(HWND dlg, PrintDlgState& s) {
    PRINTDLGW& pd = *s.pd;
    HWND combo = GetDlgItem(dlg, cmb4);
    int sel = (int)SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (sel < 0 || sel >= (int)s.printers.size()) sel = (int)s.printers.size() - 1;
    s.target.printer = s.printers[sel].name;
    if (s.target.printer == qx::kPdfPrinterName) {
        const std::u16string typed = DlgItemString(dlg, kIdFile);
        if (typed.empty()) {
            Error(dlg, u"Enter the name of the PDF file.");
            return false;
        }
        // A name without a folder goes into the folder the field showed.
        std::u16string folder = FolderOf(s.target.output);
        if (folder.empty()) folder = PdfFolder();
        // A name typed without ".pdf" gets it, as a save dialog adds its type's.
        const std::u16string path = WithPdfExtension(ResolveName(folder, typed));
        // Printing replaces a file only when the user says so; No leaves
        // the dialog open for another name, typed over the one declined.
        const DWORD a = GetFileAttributesW(path.c_str());
        if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) &&
            MessageBoxW(dlg, CheckMessage(OkCheck::AskOverwrite, path).c_str(), u"Print",
                        MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) {
            HWND field = GetDlgItem(dlg, kIdFile);
            SetFocus(field);
            SendMessageW(field, EM_SETSEL, 0, -1);
            return false;
        }
        s.target.output = path;
    }
    if (s.setup) {
        s.target.landscape = IsDlgButtonChecked(dlg, rad2) == BST_CHECKED;
    } else {
        BOOL ok = FALSE;
        UINT copies = GetDlgItemInt(dlg, edt3, &ok, FALSE);
        if (!ok || copies < 1 || copies > 9999) {
            Error(dlg, u"The number of copies must be between 1 and 9999.");
            return false;
        }
        DWORD range = IsDlgButtonChecked(dlg, rad2) == BST_CHECKED   ? PD_SELECTION
                      : IsDlgButtonChecked(dlg, rad3) == BST_CHECKED ? PD_PAGENUMS
                                                                      : PD_ALLPAGES;
        if (range == PD_PAGENUMS) {
            BOOL okFrom = FALSE, okTo = FALSE;
            UINT from = GetDlgItemInt(dlg, edt1, &okFrom, FALSE);
            UINT to = GetDlgItemInt(dlg, edt2, &okTo, FALSE);
            if (!okTo) to = from;
            if (!okFrom || from < pd.nMinPage || to > pd.nMaxPage || from > to) {
                Error(dlg, u"This value is not within the page range.\nEnter a number between " +
                               qx::FromUtf8(std::to_string(pd.nMinPage)) + u" and " +
                               qx::FromUtf8(std::to_string(pd.nMaxPage)) + u".");
                return false;
            }
            pd.nFromPage = (WORD)from;
            pd.nToPage = (WORD)to;
        }
        pd.Flags = (pd.Flags & ~(PD_SELECTION | PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE)) | range;
        bool collate = IsDlgButtonChecked(dlg, kIdCollate) == BST_CHECKED;
        // With PD_USEDEVMODECOPIES the copies and collation travel in DEVMODE
        // (the job makes them); else the application prints each copy itself.
        if (pd.Flags & PD_USEDEVMODECOPIES) {
            s.target.copies = (short)copies;
            s.target.collate = collate;
            pd.nCopies = 1;
        } else {
            s.target.copies = 1;
            s.target.collate = false;
            pd.nCopies = (WORD)copies;
            if (collate) pd.Flags |= PD_COLLATE;
        }
    }
    return true;
}

INT_PTR CALLBACK PrintProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    PrintDlgState* s = (PrintDlgState*)GetPropW(dlg, kPrintDlgProp);
    if (msg == WM_INITDIALOG) {
        s = (PrintDlgState*)lp;
        if (!s) return FALSE;
        SetPropW(dlg, kPrintDlgProp, (HANDLE)s);
        Init(dlg, *s);
        // The hook runs after the dialog's own set-up and gets the record.
        if (s->hook) return (INT_PTR)s->hook(dlg, msg, wp, (LPARAM)s->pd);
        return TRUE;
    }
    if (!s) return FALSE;
    if (msg == PrintersKnownMessage()) {
        PrintersKnown(dlg, *s);
        return TRUE;
    }
    if (s->hook) {
        if (UINT_PTR r = s->hook(dlg, msg, wp, lp)) return (INT_PTR)r;
    }
    if (msg == WM_COMMAND) {
        int id = LOWORD(wp);
        if (id == cmb4 && HIWORD(wp) == CBN_SELCHANGE) {
            int sel = (int)SendDlgItemMessageW(dlg, cmb4, CB_GETCURSEL, 0, 0);
            if (sel >= 0 && sel < (int)s->printers.size()) s->target.printer = s->printers[sel].name;
            ShowFileField(dlg, *s);
            return TRUE;
        }
        if ((id == edt1 || id == edt2) && HIWORD(wp) == EN_CHANGE && !s->setup) {
            // Typing a page number chooses the page range.
            if (IsWindowEnabled(GetDlgItem(dlg, rad3)) && GetFocus() == GetDlgItem(dlg, id))
                CheckRadioButton(dlg, rad1, rad3, rad3);
            return TRUE;
        }
        if (id == IDOK) {
            if (Accept(dlg, *s)) EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
    }
    if (msg == WM_DESTROY) {
        ForgetPrinterWindow(dlg);
        RemovePropW(dlg, kPrintDlgProp);
    }
    return FALSE;
}

// Waits for CUPS's printers as printing without a dialog does: the owner's
// window is disabled as under a modal window, and the thread's messages are
// handled meanwhile, so that its windows paint and its timers run. The
// focus comes back where it was.
bool AwaitPrintersFor(HWND owner, std::vector<qx::PrinterInfo>* printers) {
    HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    const bool disable = root && IsWindowEnabled(root);
    HWND focus = GetFocus();
    if (disable) EnableWindow(root, FALSE);
    const bool answered = AwaitPrinters(kDirectPrintWait, [] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage((int)msg.wParam);
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }, printers);
    if (disable && IsWindow(root)) EnableWindow(root, TRUE);
    if (focus && IsWindow(focus) && GetFocus() != focus) SetFocus(focus);
    return answered;
}

// Fills the record's blocks and DC from the target; false with the extended
// error set.
bool Finish(PRINTDLGW& pd, const PrintTarget& t, bool isDefault) {
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    pd.hDevMode = MakeDevMode(t);
    pd.hDevNames = MakeDevNames(t, isDefault);
    if (!pd.hDevMode || !pd.hDevNames) {
        SetExtendedError(CDERR_MEMALLOCFAILURE);
        return false;
    }
    pd.hDC = nullptr;
    if (pd.Flags & (PD_RETURNDC | PD_RETURNIC)) {
        pd.hDC = CreateTargetDC(t);
        if (!pd.hDC) {
            SetExtendedError(PDERR_CREATEICFAILURE);
            return false;
        }
    }
    return true;
}

} // namespace

} // namespace qx::cdlg

extern "C" BOOL WINAPI PrintDlgW(LPPRINTDLGW pd) {
    using namespace qx::cdlg;
    SetExtendedError(0);
    if (!pd) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (pd->lStructSize != sizeof(PRINTDLGW)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (pd->Flags & PD_RETURNDEFAULT) {
        if (pd->hDevMode || pd->hDevNames) {
            SetExtendedError(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        // The default printer is the one the user's settings name, else
        // CUPS's: CUPS is waited for (the windows keep answering) and, when
        // it does not answer, there is no default.
        PrintTarget t;
        bool isDefault = true;
        t.printer = UserDefaultPrinter();
        if (t.printer.empty()) {
            std::vector<qx::PrinterInfo> printers;
            if (!AwaitPrintersFor(pd->hwndOwner, &printers)) {
                SetExtendedError(PDERR_NODEFAULTPRN);
                return FALSE;
            }
            t.printer = printers.empty() ? std::u16string(qx::kPdfPrinterName) : printers.front().name;
            isDefault = printers.empty();
            for (auto& p : printers)
                if (p.isDefault) t.printer = p.name, isDefault = true;
        }
        if (t.printer == qx::kPdfPrinterName) {
            // Without a printer, a PDF file that replaces none: the free
            // name is taken when the file is written, and told.
            t.output = tlsDocumentTitle ? PdfPathFor(*tlsDocumentTitle) : DefaultPdfPath();
            t.freeName = true;
        }
        return Finish(*pd, t, isDefault) ? TRUE : FALSE;
    }

    PrintDlgState s;
    s.pd = pd;
    s.setup = (pd->Flags & PD_PRINTSETUP) != 0;
    // A CUPS that does not answer holds the window no longer than about a
    // second: the dialog opens with the printers known, and takes the
    // others when they come.
    s.printers = KnownPrinters(kPrinterWait, &s.printersKnown);
    s.printers.push_back({qx::kPdfPrinterName, false});

    // The printer the record names, else the default, else the first (PDF file when CUPS has none).
    PrintTarget current;
    bool named = ReadDevBlocks(pd->hDevMode, pd->hDevNames, &current);
    bool known = false;
    for (auto& p : s.printers) known = known || (named && p.name == current.printer);
    if (!known) {
        // The user's default printer (their settings, else CUPS's), else the first.
        current = PrintTarget{};
        current.printer = s.printers.front().name;
        const std::u16string user = UserDefaultPrinter();
        for (auto& p : s.printers)
            if (user.empty() ? p.isDefault : p.name == user) current.printer = p.name;
    }
    // The field shows a file name for every printer, ready for "PDF file".
    if (tlsDocumentTitle)
        current.output = PdfPathFor(*tlsDocumentTitle);
    else if (current.output.empty())
        current.output = DefaultPdfPath();
    current.freeName = false;
    s.target = current;

    DWORD hookFlag = s.setup ? PD_ENABLESETUPHOOK : PD_ENABLEPRINTHOOK;
    if (pd->Flags & hookFlag) {
        s.hook = s.setup ? pd->lpfnSetupHook : pd->lpfnPrintHook;
        if (!s.hook) {
            SetExtendedError(CDERR_NOHOOK);
            return FALSE;
        }
    }

    INT_PTR r;
    DWORD tmplFlag = s.setup ? PD_ENABLESETUPTEMPLATE : PD_ENABLEPRINTTEMPLATE;
    DWORD handleFlag = s.setup ? PD_ENABLESETUPTEMPLATEHANDLE : PD_ENABLEPRINTTEMPLATEHANDLE;
    if (pd->Flags & handleFlag) {
        HGLOBAL h = s.setup ? pd->hSetupTemplate : pd->hPrintTemplate;
        auto* t = (LPCDLGTEMPLATEW)GlobalLock(h);
        if (!t) {
            SetExtendedError(CDERR_NOTEMPLATE);
            return FALSE;
        }
        r = DialogBoxIndirectParamW(pd->hInstance, t, pd->hwndOwner, PrintProc, (LPARAM)&s);
        GlobalUnlock(h);
    } else if (pd->Flags & tmplFlag) {
        LPCWSTR name = s.setup ? pd->lpSetupTemplateName : pd->lpPrintTemplateName;
        if (!name) {
            SetExtendedError(CDERR_NOTEMPLATE);
            return FALSE;
        }
        r = DialogBoxParamW(pd->hInstance, name, pd->hwndOwner, PrintProc, (LPARAM)&s);
    } else {
        qx::DialogTemplate t;
        t.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 248;
        t.cy = s.setup ? 118 : 138;
        t.caption = s.setup ? u"Print Setup" : u"Print";
        if (s.setup)
            t.items = kSetupItems;
        else
            t.items = kPrintItems;
        r = DialogBoxIndirectParamW(nullptr, (LPCDLGTEMPLATEW)&t, pd->hwndOwner, PrintProc, (LPARAM)&s);
    }
    if (r == -1) {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    if (r != IDOK) return FALSE;
    if (s.target.printer == qx::kPdfPrinterName) {
        std::lock_guard<std::mutex> g(lastFolderLock);
        lastFolder = FolderOf(s.target.output);
    }
    bool isDefault = false;
    for (auto& p : s.printers) isDefault = isDefault || (p.isDefault && p.name == s.target.printer);
    return Finish(*pd, s.target, isDefault) ? TRUE : FALSE;
}

qx::PrintDocumentScope::PrintDocumentScope(std::u16string_view title)
    : previous_(qx::cdlg::tlsDocumentTitle.value_or(u"")),
      hadPrevious_(qx::cdlg::tlsDocumentTitle.has_value()) {
    qx::cdlg::tlsDocumentTitle = std::u16string(title);
}

qx::PrintDocumentScope::~PrintDocumentScope() {
    if (hadPrevious_)
        qx::cdlg::tlsDocumentTitle = previous_;
    else
        qx::cdlg::tlsDocumentTitle.reset();
}
