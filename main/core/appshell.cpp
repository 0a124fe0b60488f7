// The shell's file types of the program, registered for the current user.
#include "pathtext.h"
#include "zodovmdi.h"

#include <shlobj.h>

namespace {

const char16_t* const kOwnKeys[] = {u".qtf", u".hmp", u"ZodovLogProtocol.Document", u"ZodovMDI.Document",
                                    u"ZodovMessprotokoll.Document"};

} // namespace

void CZodovMDIApp::InstallShellFileTypes() {
    ::OutputDebugStringW(u"[i] CZodovMDIApp::InstallShellFileTypes executed.\n");
    // Everything below goes to the user's own registration.
    HKEY userClasses = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &userClasses, nullptr) != ERROR_SUCCESS)
        return;
    ::RegOverridePredefKey(HKEY_CLASSES_ROOT, userClasses);

    UnregisterShellFileTypes();
    RegisterShellFileTypes(TRUE);
    RefreshShellIcons();

    // The shell's New menu starts the program instead of making an empty file.
    CString program = ProgramPath();
    for (POSITION pos = GetFirstDocTemplatePosition(); pos && !program.IsEmpty();) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CString ext, id;
        if (!pTemplate || !pTemplate->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty() ||
            !pTemplate->GetDocString(id, CDocTemplate::regFileTypeId) || id.IsEmpty())
            continue;
        CRegKey extKey;
        if (extKey.Open(HKEY_CLASSES_ROOT, ext, KEY_ALL_ACCESS) != ERROR_SUCCESS) continue;
        WCHAR value[256] = {};
        ULONG chars = 256;
        CRegKey shellNew;
        if (extKey.QueryStringValue(nullptr, value, &chars) != ERROR_SUCCESS || id != value ||
            shellNew.Open(extKey, u"ShellNew", KEY_ALL_ACCESS) != ERROR_SUCCESS)
            continue;
        shellNew.DeleteValue(u"NullFile");
        shellNew.SetStringValue(u"Command", program);
    }

    ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    ::RegCloseKey(userClasses);
}

void CZodovMDIApp::UnregisterShellFileTypes() {
    CWinApp::UnregisterShellFileTypes();
    for (const char16_t* key : kOwnKeys) {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, key);
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    }
}

void CZodovMDIApp::RefreshShellIcons() {
    // There is no icon cache file here: the shell is only told that the
    // associations changed.
    if (!m_pDocManager || FAILED(::CoInitialize(nullptr))) return;
    if (SUCCEEDED(::OleInitialize(nullptr))) {
        ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
        ::OleUninitialize();
    }
    ::CoUninitialize();
}
