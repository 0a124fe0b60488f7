// The command line (CCommandLineInfo, ParseCommandLine,
// ProcessShellCommand), the shell's DDE commands a running program carries
// out, and the shell's file type registration. The hand-over of a later
// start's request to the running program is in cmdline_handover.cpp.
#include "mfc/cmdline.h"

#include "mfc/winapp.h"
#include "ui/dlg_modal.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/registry.h"

// ---- CCommandLineInfo -----------------------------------------------------------------------

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew) {}

CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast) {
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    // This runs after each argument but acts only on the last, once the fields are filled. An
    // override that does not pass its last argument on leaves a plain file name at FileNew. With
    // no arguments at all, the constructor's defaults stand.
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const TCHAR* pszParam) {
    // Whole flags are compared without regard to case. Each command flag overwrites the command,
    // so the last one given wins.
    CString flag(pszParam);
    if (flag.CompareNoCase(u"pt") == 0)
        m_nShellCommand = FilePrintTo;
    else if (flag.CompareNoCase(u"p") == 0)
        m_nShellCommand = FilePrint;
    else if (flag.CompareNoCase(u"Register") == 0 || flag.CompareNoCase(u"Regserver") == 0)
        m_nShellCommand = AppRegister;
    else if (flag.CompareNoCase(u"Unregister") == 0 || flag.CompareNoCase(u"Unregserver") == 0)
        m_nShellCommand = AppUnregister;
    else if (flag.CompareNoCase(u"dde") == 0)
        m_nShellCommand = FileDDE;
    else if (flag.CompareNoCase(u"Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (flag.CompareNoCase(u"Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const TCHAR* pszParam) {
    // Plain arguments are told apart by order alone. After the "pt" flag, the arguments a.txt, P,
    // D and L become file, printer, driver and port; without that flag before them, those after
    // the file name are ignored.
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast) {
    if (!bLast) return;
    // FileNew doubles as "no command chosen yet", so a file name alone means open, while "/p
    // a.txt" stays FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

namespace {
// An argument that starts with '/' is a switch of the program ("/p",
// "/WT:213", "/RC") unless it is a Linux path: one holding a second '/'
// ("/home/u/x.qtf") or naming something that exists ("/tmp").
bool IsSlashFlag(const CString& arg) {
    // The search starts at 1 to pass over the leading slash. A lone "/" is too short to be a
    // switch and goes on as a plain argument.
    if (arg.GetLength() < 2 || arg.Find(u'/', 1) >= 0) return false;
    return ::GetFileAttributesW(arg) == INVALID_FILE_ATTRIBUTES;
}
} // namespace

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    const CStringArray& args = qx::CommandLineArguments();
    for (INT_PTR i = 0; i < args.GetSize(); ++i) {
        const CString& arg = args[i];
        BOOL bFlag = FALSE;
        const WCHAR* param = arg.GetString();
        // An existing file whose name begins with '-' stays a file.
        if ((param[0] == u'-' && ::GetFileAttributesW(arg) == INVALID_FILE_ATTRIBUTES) ||
            (param[0] == u'/' && IsSlashFlag(arg))) {
            bFlag = TRUE;
            // Moves past the mark within the argument's own text, so "/pt" reaches ParseParam as
            // "pt".
            ++param;
        }
        rCmdInfo.ParseParam(param, bFlag, i + 1 == args.GetSize());
    }
}

namespace {

// The quoted arguments of a command "[verb("a","b")]"; false when the text
// is not of that form.
bool ParseDdeCommand(const CString& text, CString& verb, CStringArray& args) {
    CString s = text;
    s.Trim();
    if (s.GetLength() < 4 || s[0] != u'[' || s[s.GetLength() - 1] != u']') return false;
    s = s.Mid(1, s.GetLength() - 2);
    int open = s.Find(u'(');
    // Refuses a command without a parenthesis as well as one without a verb before it.
    if (open <= 0 || s[s.GetLength() - 1] != u')') return false;
    verb = s.Left(open);
    verb.Trim();
    // The first "(" and the final ")" delimit the arguments, so parentheses in a file name
    // survive: [open("a(1).txt")] gives the verb open and the inner text "a(1).txt" with its
    // quotes.
    CString inner = s.Mid(open + 1, s.GetLength() - open - 2);
    int i = 0;
    while (i < inner.GetLength()) {
        // Runs of blanks and commas count as one separator, so a,,b gives two arguments. An empty
        // argument has to be written as a pair of quotes.
        while (i < inner.GetLength() && (inner[i] == u' ' || inner[i] == u','))
            ++i;
        if (i >= inner.GetLength()) break;
        CString arg;
        if (inner[i] == u'"') {
            // Commas and blanks inside quotes belong to the argument. A quote that is never closed
            // fails the whole command, and OnDDECommand then ignores what args already holds.
            int end = inner.Find(u'"', i + 1);
            if (end < 0) return false;
            arg = inner.Mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            int end = inner.Find(u',', i);
            if (end < 0) end = inner.GetLength();
            arg = inner.Mid(i, end - i);
            arg.Trim();
            i = end;
        }
        args.Add(arg);
    }
    return true;
}

} // namespace

BOOL CWinApp::OnDDECommand(LPTSTR lpszCommand) {
    CString verb;
    CStringArray args;
    // The verbs below all use args[0], so a command without arguments is refused here.
    if (!lpszCommand || !ParseDdeCommand(lpszCommand, verb, args) || args.GetSize() < 1) return FALSE;
    if (verb.CompareNoCase(u"open") == 0) {
        // The request brings the program to the front as well, as the user
        // left it: a window the main window owns that was active (a search
        // window, a dialog) keeps the keys, above the main window.
        if (CWnd* pMain = m_pMainWnd) {
            if (pMain->IsIconic()) pMain->ShowWindow(SW_RESTORE);
            const HWND active = ::GetActiveWindow();
            if (active && active != pMain->GetSafeHwnd() && ::IsWindowVisible(active) &&
                qx::ui::IsOwnedBy(active, pMain->GetSafeHwnd()))
                ::SetForegroundWindow(active);
            else
                pMain->SetForegroundWindow();
        }
        return OpenDocumentFile(args[0]) != nullptr;
    }
    if (verb.CompareNoCase(u"print") == 0 || verb.CompareNoCase(u"printto") == 0) {
        if (OpenDocumentFile(args[0]) == nullptr) return FALSE;
        // SendMessage returns only after the command has been handled. The TRUE that follows says
        // that the document was opened, not that it was printed.
        if (m_pMainWnd) m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        return TRUE;
    }
    return FALSE;
}

// FALSE tells the caller to end the program. That covers success too: after printing, registering
// or handing the request over there is nothing left to run for.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    // A file request of a later start goes to the running program, and this
    // start ends.
    if (m_bForwardShellCommands && HandOverShellCommand(rCmdInfo)) return FALSE;
    BOOL bResult = TRUE;
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // Sent as a command so that the program's own handler for ID_FILE_NEW can run. Whether it
        // worked is judged by the main window being there afterwards.
        OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr);
        if (m_pMainWnd == nullptr) bResult = FALSE;
        break;
    case CCommandLineInfo::FileOpen:
        if (!OpenDocumentFile(rCmdInfo.m_strFileName)) bResult = FALSE;
        break;
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FilePrint:
        // Print without showing, then end.
        m_nCmdShow = SW_HIDE;
        if (!OpenDocumentFile(rCmdInfo.m_strFileName)) return FALSE;
        // As in MFC, the print code can read the printer's names through this pointer. It refers
        // to the caller's object, so it is set only around the SendMessage, which has to finish
        // before it is cleared; a posted message would come too late.
        m_pCmdInfo = &rCmdInfo;
        if (m_pMainWnd) m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        m_pCmdInfo = nullptr;
        bResult = FALSE;
        break;
    case CCommandLineInfo::FileDDE:
        // Started by the shell to receive a request: stay hidden until it
        // comes.
        m_nCmdShow = SW_HIDE;
        break;
    case CCommandLineInfo::AppRegister:
        RegisterShellFileTypes(TRUE);
        bResult = FALSE;
        break;
    case CCommandLineInfo::AppUnregister:
        UnregisterShellFileTypes();
        bResult = FALSE;
        break;
    case CCommandLineInfo::FileNothing:
        break;
    }
    return bResult;
}

// ---- the shell's file types -------------------------------------------------------------------

void CWinApp::AddShellFileType(LPCTSTR lpszFilterExt, LPCTSTR lpszFileTypeId, LPCTSTR lpszFileTypeName) {
    if (!lpszFilterExt || !*lpszFilterExt || !lpszFileTypeId || !*lpszFileTypeId) return;
    ShellType type{lpszFilterExt, lpszFileTypeId, lpszFileTypeName ? lpszFileTypeName : u""};
    // Extensions are kept with their dot, since they serve as registry key names: "txt" becomes
    // ".txt".
    if (type.ext[0] != u'.') type.ext = u"." + type.ext;
    m_shellTypes.push_back(type);
}

namespace {

bool SetDefaultValue(HKEY root, const CString& subKey, const CString& value) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return false;
    // The size is in bytes and includes the terminator: "abc" takes (3 + 1) * 2 = 8. The null name
    // selects the key's default value.
    bool ok = ::RegSetValueExW(key, nullptr, 0, REG_SZ, (const BYTE*)value.GetString(),
                               (DWORD)(value.GetLength() + 1) * sizeof(WCHAR)) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return ok;
}

CString DefaultValue(HKEY root, const CString& subKey) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return CString();
    WCHAR buf[512] = {};
    // One character less than the zeroed buffer is offered, so the text is terminated even if the
    // stored value is not. A value that does not fit gives an empty string, as a missing key or
    // another type does.
    DWORD size = sizeof(buf) - sizeof(WCHAR), type = 0;
    CString value;
    if (::RegQueryValueExW(key, nullptr, nullptr, &type, (LPBYTE)buf, &size) == ERROR_SUCCESS &&
        type == REG_SZ)
        value = buf;
    ::RegCloseKey(key);
    return value;
}

} // namespace

void CWinApp::RegisterShellFileTypes(BOOL bCompat) {
    WCHAR exe[1024] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, exe, 1024);
    CString program(exe, (int)n);
    // The quotes keep a program path with blanks together as one argument when the shell runs the
    // command.
    CString quoted = u"\"" + program + u"\"";
    for (const ShellType& t : m_shellTypes) {
        SetDefaultValue(HKEY_CLASSES_ROOT, t.id, t.name);
        SetDefaultValue(HKEY_CLASSES_ROOT, t.id + u"\\DefaultIcon", program + u",1");
        SetDefaultValue(HKEY_CLASSES_ROOT, t.id + u"\\shell\\open\\command", quoted + u" \"%1\"");
        // Written only if this program listens for requests or passes them on. The text has the
        // form that ParseDdeCommand takes apart.
        if (m_pShellServer || m_bForwardShellCommands)
            SetDefaultValue(HKEY_CLASSES_ROOT, t.id + u"\\shell\\open\\ddeexec", u"[open(\"%1\")]");
        // These command lines must match the parser: "/p" and "/pt" are flags of ParseParamFlag,
        // and the four values after "/pt" come in the order in which ParseParamNotFlag fills its
        // fields.
        if (bCompat) {
            SetDefaultValue(HKEY_CLASSES_ROOT, t.id + u"\\shell\\print\\command", quoted + u" /p \"%1\"");
            SetDefaultValue(HKEY_CLASSES_ROOT, t.id + u"\\shell\\printto\\command",
                            quoted + u" /pt \"%1\" \"%2\" \"%3\" \"%4\"");
        }
        // The extension points at the type unless another program owns it.
        CString current = DefaultValue(HKEY_CLASSES_ROOT, t.ext);
        if (current.IsEmpty() || current == t.id) SetDefaultValue(HKEY_CLASSES_ROOT, t.ext, t.id);
    }
}

void CWinApp::UnregisterShellFileTypes() {
    for (const ShellType& t : m_shellTypes) {
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, t.id);
        // The extension's key goes with everything below it, but only while it still names this
        // type; one that now points to another program's type is left alone.
        if (DefaultValue(HKEY_CLASSES_ROOT, t.ext) == t.id) ::RegDeleteTreeW(HKEY_CLASSES_ROOT, t.ext);
    }
}
