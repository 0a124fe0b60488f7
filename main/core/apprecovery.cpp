// What start-up finds damaged or unfinished: a settings store that could
// not be read whole (told, with the place it is kept), and the recordings
// that a crash left: each temporary file registered under "TmpFile" is
// offered again, deleted at the user's word, or told as damaged and deleted
// with its value.
#include "mainfrm.h"
#include "pathtext.h"
#include "resource.h"
#include "tracemdidoc.h"
#include "zodovmdi.h"

BOOL IsRecordingTempName(const CString& path);

namespace {

void ReportDamaged(const CString& path, DWORD error) {
    LPWSTR system = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, (LPWSTR)&system, 0, nullptr);
    CString format, text;
    format.LoadString(IDS_TMPFILE_DAMAGED);
    text.Format(format, ShownPath(path).GetString(), (int)error, system ? system : u"");
    if (system) ::LocalFree(system);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Deletes the file and its value; the storage is opened again, because the
// documents opened meanwhile use the settings too.
void Forget(CRegStorage& reg, const CString& name, const CString& path) {
    ::DeleteFileW(path);
    reg.OpenSubKey(u"TmpFile");
    reg.m_key.DeleteValue(name);
}

} // namespace

void CZodovMDIApp::ReportSetAsideSettings() {
    for (const qx::RegistrySetAside& store : qx::TakeRegistrySetAsides()) {
        CString format, text;
        const CString file = ShownPath(store.file.c_str()), why(store.reason.c_str());
        if (store.aside.empty()) {
            format.LoadString(IDS_SETTINGS_NOT_SET_ASIDE);
            text.Format(format, file.GetString(), why.GetString());
        } else {
            format.LoadString(IDS_SETTINGS_SET_ASIDE);
            text.Format(format, file.GetString(), why.GetString(),
                        ShownPath(store.aside.c_str()).GetString());
        }
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CZodovMDIApp::RecoverTmpFiles() {
    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"TmpFile")) return;
    int opened = 0;
    for (int n = 1; n <= TMPFILE_VALUES; ++n) {
        CString name, path;
        name.Format(u"%s%d", u"TmpFile", n);
        if (!reg.ReadString(name, path, FALSE)) continue;
        // Only a recording's own temporary file is ever deleted; any other
        // value is dropped with its file left alone.
        if (!IsRecordingTempName(path)) {
            reg.m_key.DeleteValue(name);
            continue;
        }
        HANDLE h =
            ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD error = ERROR_SUCCESS;
        if (h == INVALID_HANDLE_VALUE) {
            error = ::GetLastError();
        } else {
            ::CloseHandle(h);
            // A file that no longer reads as a trace is damaged too: it is
            // told now, not offered at every start.
            error = CTraceMDIDoc::ProbeRecording(path);
        }
        if (error == ERROR_SHARING_VIOLATION) continue; // another instance records into it
        if (error != ERROR_SUCCESS) {
            ReportDamaged(path, error);
            Forget(reg, name, path);
            continue;
        }
        CString format, text;
        format.LoadString(IDS_TMPFILE_REOPEN);
        text.Format(format, ShownPath(path).GetString());
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            Forget(reg, name, path);
        } else if (OpenDocumentFile(path)) {
            ++opened;
        } else {
            // The document told why it could not open the file.
            Forget(reg, name, path);
        }
    }
    // Recovered traces open where a new window would; several are fanned
    // out so that each can be seen.
    if (opened > 1)
        if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) frame->MDICascade();
}
