// The trace document's files: the temporary file of a recording and its
// "TmpFile" registration, automatic saving, and close and new.
#include "filenotwritten.h"
#include "mainfrm.h"
#include "resource.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "utilities.h"
#include "zodovmdi.h"

#include <afxdlgs.h>

#include <memory>

namespace {

CString WithBackslash(CString dir) {
    if (!dir.IsEmpty() && dir[dir.GetLength() - 1] != u'\\') dir += u'\\';
    return dir;
}

CString TempFolder() {
    WCHAR buffer[MAX_PATH] = {};
    if (!::GetTempPathW(MAX_PATH, buffer)) return u"C:\\";
    return WithBackslash(buffer);
}

CString AutoSaveFolder() {
    CZodovMDIApp* app = ZodovApp();
    return app ? app->m_strAutoSavePath : CString();
}

CTraceMDIDoc::PFN_AUTOSAVE_NAME g_autoSaveName = nullptr;

bool OnUiThread() {
    CWnd* main = AfxGetMainWnd();
    return main && main->m_hWnd &&
           ::GetWindowThreadProcessId(main->m_hWnd, nullptr) == ::GetCurrentThreadId();
}

} // namespace

BOOL IsRecordingTempName(const CString& path) {
    const int slash = path.ReverseFind(u'\\');
    const CString name = path.Mid(slash + 1);
    return name.GetLength() > 7 && name.Left(3).CompareNoCase(u"qtf") == 0 &&
           name.Right(4).CompareNoCase(u".tmp") == 0;
}

CString CTraceMDIDoc::MakeTempName() {
    WCHAR name[MAX_PATH] = {};
    // No folder set: the system's temporary folder, never the current one.
    const CString folder = AutoSaveFolder();
    if (!folder.IsEmpty() && ::GetTempFileNameW(folder, u"qtf", 0, name)) return name;
    if (::GetTempFileNameW(TempFolder(), u"qtf", 0, name)) return name;
    return CString();
}

BOOL CTraceMDIDoc::OpenRecordingFile(const CString& path) {
    CZodovMDIApp* app = ZodovApp();
    m_file.SetParams(app ? (int)app->m_dwAutoSaveFrameNo : -1, app ? (int)app->m_dwAutoSaveFrameFlush : -1,
                     -1);
    std::vector<_STraceDevice> descs = DeviceDescriptions();
    std::vector<_STraceDevice*> ptrs = DevicePointers(descs);
    int n = (int)descs.size();
    return m_file.Open(path, ptrs.data(), &n, FALSE, TRUE, FALSE);
}

BOOL CTraceMDIDoc::CreateTempTraceFile() {
    // A recording without its file is told, with the file or folder and
    // the reason.
    const CString path = MakeTempName();
    if (path.IsEmpty()) {
        const LONG error = LONG(::GetLastError());
        const CString folder = AutoSaveFolder();
        TellFileNotWritten(nullptr, error, folder.IsEmpty() ? TempFolder() : folder);
        return FALSE;
    }
    CSingleLock lock(&m_file.GetLock(), TRUE);
    if (!OpenRecordingFile(path)) {
        const LONG error = LONG(::GetLastError());
        ::DeleteFileW(path);
        lock.Unlock();
        TellFileNotWritten(nullptr, error, path);
        return FALSE;
    }
    RegisterTmpFile(path);
    return TRUE;
}

void CTraceMDIDoc::RegisterTmpFile(const CString& path) {
    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"TmpFile")) return;
    for (int n = 1; n <= TMPFILE_VALUES; ++n) {
        CString name, existing;
        name.Format(u"%s%d", u"TmpFile", n);
        if (reg.ReadString(name, existing, FALSE)) continue;
        if (reg.WriteString(name, path)) m_strTmpValue = name;
        return;
    }
}

void CTraceMDIDoc::UnregisterTmpFile(const CString& path) {
    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"TmpFile")) return;
    if (!m_strTmpValue.IsEmpty()) {
        reg.m_key.DeleteValue(m_strTmpValue);
        m_strTmpValue.Empty();
        return;
    }
    for (int n = 1; n <= TMPFILE_VALUES; ++n) {
        CString name, existing;
        name.Format(u"%s%d", u"TmpFile", n);
        if (reg.ReadString(name, existing, FALSE) && existing == path) {
            reg.m_key.DeleteValue(name);
            return;
        }
    }
}

// ---- automatic saving -------------------------------------------------------------------------

void CTraceMDIDoc::ReportError(LPCWSTR context, DWORD code, const CString& path) {
    CSingleLock lock(&m_errorLock, TRUE);
    m_pendingErrors.push_back({context, code, path});
}

void CTraceMDIDoc::ReportAutoSaveErrors() {
    std::vector<PendingError> errors;
    {
        CSingleLock lock(&m_errorLock, TRUE);
        errors.swap(m_pendingErrors);
    }
    for (const PendingError& error : errors)
        ShowLastError(error.context, error.code, error.path);
}

void CTraceMDIDoc::SetAutoSaveNameSource(PFN_AUTOSAVE_NAME pfn) {
    g_autoSaveName = pfn;
}

BOOL CTraceMDIDoc::AutoSave() {
    if (CTraceMDIView* view = FirstTableView()) view->StopRepaintTimer();
    CSingleLock intake(&RecordIntakeLock(), TRUE);
    CSingleLock lock(&m_file.GetLock(), TRUE);
    const CString temp = m_file.GetPath();
    if (!m_file.IsOpen() || !m_file.Close()) {
        lock.Unlock();
        intake.Unlock();
        ResetTableViews();
        return FALSE;
    }
    CString dir = AutoSaveFolder();
    if (dir.IsEmpty()) dir = TempFolder();
    dir = WithBackslash(dir);
    CString name = g_autoSaveName ? g_autoSaveName() : CTraceFile::MakeAutoSaveName();
    const int dot = name.ReverseFind(u'.');
    const CString stem = dot >= 0 ? name.Left(dot) : name, ext = dot >= 0 ? name.Mid(dot) : CString();
    CString target = dir + name;
    BOOL moved = FALSE;
    // The counter goes before the extension, so that the name stays a trace
    // file's name.
    for (int attempt = 0, counter = 0; attempt < 10 && !moved; ++attempt) {
        if (::MoveFileW(temp, target)) {
            moved = TRUE;
            break;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_PATH_NOT_FOUND) {
            if (!::CreateDirectoryW(dir, nullptr)) {
                ReportError(u"CTraceMDIDoc::AutoSave(){CreateDirectory()}", ::GetLastError(), dir);
                break;
            }
        } else if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            target.Format(u"%s%s(%d)%s", dir.GetString(), stem.GetString(), ++counter, ext.GetString());
        } else {
            ReportError(u"CTraceMDIDoc::AutoSave(){CopyFile()}", error, target);
        }
    }
    BOOL ok;
    if (moved) {
        ok = OpenRecordingFile(temp);
    } else {
        // The closed recording stays where it is, still registered, for the
        // next start to offer; recording goes on in a new temporary file.
        m_strTmpValue.Empty();
        const CString fresh = MakeTempName();
        ok = !fresh.IsEmpty() && OpenRecordingFile(fresh);
        if (ok) RegisterTmpFile(fresh);
    }
    lock.Unlock();
    intake.Unlock();
    ResetTableViews();
    if (OnUiThread())
        ReportAutoSaveErrors();
    else if (CMainFrame* frame = CMainFrame::Instance())
        frame->PostAutoSaveErrors(this);
    return ok;
}

// ---- close and new ----------------------------------------------------------------------------

std::vector<std::vector<BYTE>> CTraceMDIDoc::FetchSavedInfo() {
    std::vector<std::vector<BYTE>> saved;
    for (INT_PTR i = m_devices.GetSize() - 1; i >= 0; --i) {
        CDeviceDLL* dll = GetDeviceDLL(m_devices[i]->Id());
        if (!dll || !dll->m_pfnGetSavedSignal) continue;
        std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
        if (dll->m_pfnGetSavedSignal(m_devices[i]->Id(), STRACE_TRACE_INFO, buffer.data(),
                                     STRACE_BUFFER_SIZE))
            saved.push_back(std::move(buffer));
    }
    return saved;
}

void CTraceMDIDoc::OnCloseAndNew() {
    CloseAndNew();
}

void CTraceMDIDoc::OnUpdateCloseAndNew(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bLive);
}

void CTraceMDIDoc::CloseAndNew() {
    if (!m_bLive) return;
    const int answer = AfxMessageBox(IDS_SAVE_CHANGES, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    CString target;
    if (answer == IDYES) {
        CString title;
        title.LoadString(AFX_IDS_SAVEFILE);
        CFileDialog dlg(FALSE, u"qtf", nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                        u"Trace files (*.qtf)|*.qtf||", AfxGetMainWnd());
        if (!title.IsEmpty()) dlg.m_ofn.lpstrTitle = title.GetString();
        if (dlg.DoModal() != IDOK) return;
        target = dlg.GetPathName();
    }
    // The saved tester information is fetched before any lock is taken.
    const std::vector<std::vector<BYTE>> saved = FetchSavedInfo();
    // A file that could not be written is told, after the locks, with its
    // path and the reason: a trace not saved goes on recording as it was.
    CString failedPath;
    LONG failure = 0;
    {
        CSingleLock intake(&RecordIntakeLock(), TRUE);
        CSingleLock lock(&m_file.GetLock(), TRUE);
        const CString path = m_file.GetPath();
        if (!target.IsEmpty() && !m_file.SaveCopy(target)) {
            failure = LONG(::GetLastError());
            failedPath = target;
        } else if (!m_file.Close() || !OpenRecordingFile(path)) {
            failure = LONG(::GetLastError());
            failedPath = path;
        } else {
            SetModifiedFlag(FALSE);
            for (const auto& rec : saved)
                OnTraceSignal(reinterpret_cast<const _STRACE*>(rec.data()));
        }
    }
    if (!failedPath.IsEmpty()) {
        TellFileNotWritten(FirstTableView(), failure, failedPath);
        return;
    }
    ResetTableViews();
    ClearDecodeViews();
}
