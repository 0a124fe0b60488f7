// The trace document's files: the temporary file of a recording and its
// "TmpFile" registration, automatic saving, and close and new.
#include "filenotwritten.h"
#include "mainfrm.h"
#include "pathtext.h"
#include "recordingfolders.h"
#include "resource.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "utilities.h"
#include "zodovmdi.h"

#include <afxdlgs.h>

#include "mfc/message_box_for.h"
#include "win/file_too_large.h"

#include "win/file_replace.h"
#include "win/paths.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CString WithTrailingBackslash(CString dir) {
    if (!dir.IsEmpty() && dir[dir.GetLength() - 1] != u'\\') dir += u'\\';
    return dir;
}

CString TempFolder() {
    WCHAR buffer[MAX_PATH] = {};
    if (!::GetTempPathW(MAX_PATH, buffer)) return u"C:\\";
    return WithTrailingBackslash(buffer);
}

CString AutoSaveFolder() {
    CZodovMDIApp* app = ZodovApp();
    return app ? app->m_strAutoSavePath : CString();
}

// A new temporary trace file ("qtf*.tmp") in folder, made for this user
// alone (it holds subscribers' numbers and signalling); its name, empty
// with the last error set when none could be made.
CString TempNameIn(const CString& folder) {
    uint16_t start = 0;
    if (::getrandom(&start, sizeof start, 0) != sizeof start) start = uint16_t(::getpid() ^ ::time(nullptr));
    for (uint32_t step = 0; step < 0x10000; ++step) {
        const UINT unique = (start + step) & 0xFFFF;
        if (unique == 0) continue;
        WCHAR name[MAX_PATH] = {};
        // Names only: a unique number given makes no file.
        if (!::GetTempFileNameW(folder, u"qtf", unique, name)) return CString();
        const std::string file = qx::LinuxPath(name);
        const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST) {
            qx::SetLastErrorForPath(file, errno);
            return CString();
        }
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return CString();
}

// A recording's file is made, or kept, readable by this user alone before
// the trace file takes it (which keeps a file's mode when it writes it
// anew). What cannot be made here is left to the trace file to tell.
void KeepForThisUser(const CString& path) {
    const int fd =
        ::open(qx::LinuxPath(path).c_str(), O_CREAT | O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077))
        ::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
}

// Makes the folder when it is missing, as the start makes it; the error
// when it is still missing.
DWORD MakeFolderIfMissing(const CString& folder) {
    if (::PathIsDirectoryW(folder) || ::CreateDirectoryW(folder, nullptr)) return ERROR_SUCCESS;
    const DWORD error = ::GetLastError();
    return ::PathIsDirectoryW(folder) ? ERROR_SUCCESS : error;
}

CTraceMDIDoc::PFN_AUTOSAVE_NAME g_autoSaveName = nullptr;

// The documents holding records their file did not take, and the
// user-interface thread's timer that offers those records to the file
// again (touched on that thread only).
constexpr UINT kHeldRetryMs = 500;
std::set<CTraceMDIDoc*> g_holding;
UINT_PTR g_heldTimer = 0;

void CALLBACK RetryHeldRecords(HWND, UINT, UINT_PTR, DWORD) {
    const std::set<CTraceMDIDoc*> docs = g_holding;
    CMainFrame* frame = CMainFrame::Instance();
    for (CTraceMDIDoc* doc : docs) {
        doc->NoteHeldInStore();
        if (!frame || !frame->IsInIntake(doc) || doc->WriteHeldRecords()) {
            g_holding.erase(doc);
            doc->NoteHeldInStore();
        }
    }
    if (g_holding.empty() && g_heldTimer) {
        ::KillTimer(nullptr, g_heldTimer);
        g_heldTimer = 0;
    }
}

void RetryLater(CTraceMDIDoc* doc) {
    g_holding.insert(doc);
    if (!g_heldTimer) g_heldTimer = ::SetTimer(nullptr, 0, kHeldRetryMs, RetryHeldRecords);
}

// The box's first lines for a file that failed to take records: the
// file-size limit is told as the limit, with the size, every other failure
// with its reason, in the language of the box.
CString FileFailure(DWORD code, const CString& path) {
    if (code == ERROR_FILE_TOO_LARGE) return FileSizeLimitText(path);
    CString format, text;
    format.LoadString(IDS_FILE_NOT_TAKEN);
    text.Format(format, ShownPath(path).GetString(), SystemErrorText(code).GetString());
    return text;
}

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

// This user's own folder in the system's temporary folder, by name.
CString FallbackFolderPath() {
    CString folder;
    folder.Format(u"%squorix-recordings-%u\\", TempFolder().GetString(), unsigned(::geteuid()));
    return folder;
}

// This user's own folder for recordings, made when asked for and missing;
// empty when it is a link, another user's, or cannot be had.
CString RecordingFallbackFolder(bool make) {
    const CString folder = FallbackFolderPath();
    const std::string path = qx::LinuxPath(folder.Left(folder.GetLength() - 1));
    if (!make && ::access(path.c_str(), F_OK) != 0) return CString();
    if (make && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        qx::SetLastErrorForPath(path, errno);
        return CString();
    }
    // Only a folder of this user's, not a link, entered by no one else.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    const bool own = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                     ((st.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    if (fd >= 0) ::close(fd);
    if (!own) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return CString();
    }
    return folder;
}

CString CTraceMDIDoc::FallbackTempName() {
    const CString folder = RecordingFallbackFolder(true);
    return folder.IsEmpty() ? CString() : TempNameIn(folder);
}

CTraceMDIDoc::FileRecipe CTraceMDIDoc::RecipeForFile() const {
    CZodovMDIApp* app = ZodovApp();
    FileRecipe recipe;
    recipe.devices = DeviceDescriptions();
    recipe.folder = AutoSaveFolder();
    recipe.expected = app ? (int)app->m_dwAutoSaveFrameNo : -1;
    recipe.flush = app ? (int)app->m_dwAutoSaveFrameFlush : -1;
    return recipe;
}

BOOL CTraceMDIDoc::OpenRecordingFile(CTraceFile& file, const CString& path, const FileRecipe& recipe) {
    KeepForThisUser(path);
    file.SetParams(recipe.expected, recipe.flush, -1);
    std::vector<_STraceDevice> descs = recipe.devices;
    std::vector<_STraceDevice*> ptrs = DevicePointers(descs);
    int n = (int)descs.size();
    return file.Open(path, ptrs.data(), &n, FALSE, TRUE, FALSE);
}

BOOL CTraceMDIDoc::OpenRecordingFile(const CString& path) {
    return OpenRecordingFile(m_file, path, RecipeForFile());
}

BOOL CTraceMDIDoc::CreateForDevices(CTraceFile& file, const CString& path, BOOL temporary) const {
    std::vector<_STraceDevice> descs = DeviceDescriptions();
    std::vector<_STraceDevice*> ptrs = DevicePointers(descs);
    int n = (int)descs.size();
    return file.Open(path, ptrs.data(), &n, FALSE, temporary, FALSE);
}

CString CTraceMDIDoc::MakeRecordingFile(std::vector<Refusal>* pRefused) {
    return MakeRecordingFile(m_file, RecipeForFile(), pRefused);
}

CString CTraceMDIDoc::MakeRecordingFile(CTraceFile& file, const FileRecipe& recipe, std::vector<Refusal>* pRefused) {
    // A failure that left no error is told as a write that failed.
    auto refused = [&](const CString& folder, DWORD error) {
        pRefused->push_back({folder, error ? error : DWORD(ERROR_WRITE_FAULT)});
    };
    const CString& folder = recipe.folder;
    if (!folder.IsEmpty()) {
        DWORD error = MakeFolderIfMissing(folder);
        if (error == ERROR_SUCCESS) {
            const CString name = TempNameIn(folder);
            if (name.IsEmpty()) {
                error = ::GetLastError();
            } else if (OpenRecordingFile(file, name, recipe)) {
                return name;
            } else {
                // A folder that gives a name but whose disk takes no file
                // (full, or the file-size limit) gives way like one that
                // gives no name.
                error = ::GetLastError();
                ::DeleteFileW(name);
            }
        }
        refused(folder, error);
    }
    const CString fallback = FallbackTempName();
    DWORD error = ::GetLastError();
    if (!fallback.IsEmpty()) {
        if (OpenRecordingFile(file, fallback, recipe)) return fallback;
        error = ::GetLastError();
        ::DeleteFileW(fallback);
    }
    refused(FallbackFolderPath(), error);
    return CString();
}

CString CTraceMDIDoc::RefusalLines(const std::vector<Refusal>& refused) {
    CString lines;
    for (const Refusal& r : refused) {
        CString line;
        line.Format(u"\n%s (%s)", ShownPath(r.folder).GetString(), SystemErrorText(r.error).GetString());
        lines += line;
    }
    return lines;
}

BOOL CTraceMDIDoc::CreateTempTraceFile() {
    std::vector<Refusal> refused;
    CSingleLock lock(&m_file.GetLock(), TRUE);
    const CString path = MakeRecordingFile(&refused);
    if (!path.IsEmpty()) {
        RegisterTmpFile(path);
    } else {
        // No folder takes a file: the trace records all the same, its
        // records kept in memory and shown until a folder takes one, and
        // written with the trace when it is saved. Told once, below.
        m_bFileToMake = true;
        m_dwMakeTried = ::GetTickCount();
        m_bHoldTold = true;
    }
    lock.Unlock();
    // Told once the recording runs, so that the box holds up no tester
    // while it waits for an answer: where the recording goes instead of the
    // automatic-save folder, or that it goes nowhere but to memory, with
    // each folder that refused and why.
    if (refused.empty()) return TRUE;
    PendingError told{{}, refused.front().error, refused.front().folder};
    if (!path.IsEmpty()) {
        told.movedTo = path;
        told.startedElsewhere = true;
    } else {
        told.refusals = RefusalLines(refused);
    }
    {
        CSingleLock errors(&m_errorLock, TRUE);
        m_pendingErrors.push_back(told);
    }
    if (CMainFrame* frame = CMainFrame::Instance()) frame->PostAutoSaveErrors(this);
    return TRUE;
}

void CTraceMDIDoc::RegisterTmpFile(const CString& path) {
    // The folder is kept outside the store too: a recording a crash leaves
    // there is still found after the store was lost. The store's value is
    // the recording's own record, and its failure is told; this is the
    // second way to it.
    recording_folders::RememberFolderOf(path.GetString());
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
    if (HeldRecordCount()) RetryLater(this);
    for (const PendingError& error : errors) {
        if (!error.refusals.IsEmpty()) {
            CString format, text;
            format.LoadString(IDS_NEW_TRACE_NO_FOLDER);
            text.Format(format, error.refusals.GetString());
            qx::MessageBoxFor(FirstTableView(), text, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (error.startedElsewhere) {
            CString format, text;
            // A folder that is not there (and could not be made again) is
            // told as missing, with the reason it could not be made.
            format.LoadString(::PathIsDirectoryW(error.path) ? IDS_RECORDING_ELSEWHERE
                                                             : IDS_AUTOSAVE_FOLDER_MISSING);
            text.Format(format, ShownPath(error.path).GetString(), SystemErrorText(error.code).GetString(),
                        ShownPath(error.movedTo).GetString());
            qx::MessageBoxFor(FirstTableView(), text, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (error.lost) {
            // The recording's file cannot be reached by its name any more.
            CString format, text;
            format.LoadString(IDS_RECORDING_UNREACHABLE);
            text.Format(format, ShownPath(error.path).GetString(), SystemErrorText(error.code).GetString());
            CString more;
            if (error.movedTo.IsEmpty()) {
                more.LoadString(IDS_RECORDING_GOES_ON_OPEN);
            } else {
                // Found again at the next start, whatever became of the first.
                UnregisterTmpFile(error.path);
                RegisterTmpFile(error.movedTo);
                format.LoadString(IDS_RECORDING_MOVED_TO);
                more.Format(format, ShownPath(error.movedTo).GetString());
            }
            qx::MessageBoxFor(FirstTableView(), text + more, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (error.droppedFrom != DWORD(-1)) {
            CString text = FileFailure(error.code, error.path), format, more;
            format.LoadString(IDS_HELD_DROPPED_TAIL);
            more.Format(format, HeldLimitText().GetString(), error.droppedFrom + 1);
            qx::MessageBoxFor(FirstTableView(), text + more, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (error.heldFrom == DWORD(-1)) {
            ShowLastError(error.context, error.code, error.path);
            continue;
        }
        CString text = FileFailure(error.code, error.path), more;
        if (error.code == ERROR_FILE_TOO_LARGE) {
            // No file of the program takes more: nothing is promised of a
            // save elsewhere.
            CString format;
            format.LoadString(IDS_SIZE_LIMIT_HELD_TAIL);
            more.Format(format, error.heldFrom + 1);
        } else {
            CString format;
            format.LoadString(IDS_HELD_KEPT_TAIL);
            more.Format(format, error.heldFrom + 1); // as the table numbers its rows
        }
        qx::MessageBoxFor(FirstTableView(), text + more, MB_OK | MB_ICONEXCLAMATION);
    }
}

// ---- records the file did not take ------------------------------------------------------------

BOOL CTraceMDIDoc::WriteHeldRecords() {
    CSingleLock intake(&RecordIntakeLock(), TRUE);
    CSingleLock lock(&m_file.GetLock(), TRUE);
    return AppendHeldRecords();
}

DWORD CTraceMDIDoc::HeldRecordCount() {
    CSingleLock lock(&m_file.GetLock(), TRUE);
    return DWORD(m_held.size());
}

void CTraceMDIDoc::DropHeldRecords() {
    CSingleLock lock(&m_file.GetLock(), TRUE);
    // A file never made again holds nothing to recover.
    if (!m_strReopen.IsEmpty()) UnregisterTmpFile(m_strReopen);
    m_strReopen.Empty();
    m_bFileToMake = false;
    m_make.reset(); // a file made meanwhile goes with its job
    m_held.clear();
    m_heldBytes = 0;
    m_dwDropped = 0;
    m_bHoldTold = m_bDropTold = false;
    g_holding.erase(this);
}

BOOL CTraceMDIDoc::SaveCopyWithHeld(const CString& path, CopyLoss* pLoss) {
    *pLoss = CopyLoss{};
    CSingleLock intake(&RecordIntakeLock(), TRUE);
    CSingleLock lock(&m_file.GetLock(), TRUE);
    if (AppendHeldRecords()) {
        // The usual case: the file copies itself, without holding up the
        // intake for the copy's length.
        lock.Unlock();
        intake.Unlock();
        if (m_file.SaveCopy(path)) return TRUE;
        // A file cut or written over by another program: the copy below
        // takes what stands whole.
        if (::GetLastError() != ERROR_FILE_INVALID) return FALSE;
        intake.Lock();
        lock.Lock();
    }
    // A file only read (a recording recovered after a crash) takes no
    // record meanwhile, and its held ones change only on this thread: it is
    // walked without holding up the intake of the traces that record.
    if (m_file.IsReadOnly()) {
        lock.Unlock();
        intake.Unlock();
    }
    // The file as it stands and the held records behind it, completed in a
    // new file beside the target that then takes the target's place.
    const int slash = path.ReverseFind(u'\\');
    WCHAR part[MAX_PATH] = {};
    if (!::GetTempFileNameW(slash >= 0 ? path.Left(slash + 1) : CString(u"."), u"qtf", 0, part)) return FALSE;
    BOOL ok;
    DWORD error = 0, unread = 0;
    {
        // A file only read (a recording recovered after a crash, its last
        // line held) is copied record by record: a copy of its bytes would
        // be only read too.
        std::unique_ptr<CTraceFile> copy =
            m_file.IsReadOnly() ? std::make_unique<CTraceFile>() : std::make_unique<CTraceFile>(m_file, part);
        ok = copy->IsOpen();
        if (!ok) {
            // The file itself cannot be copied (never made again, cut or
            // written over by another program): a new file takes the
            // records that still stand whole in it, then the held ones;
            // those that do not are counted. Nothing read from a damaged
            // place stands in for a record.
            ok = CreateForDevices(*copy, part, FALSE);
            if (ok && m_file.IsOpen())
                ok =
                    m_file.ForEachWholeRecord([&](_STRACE* rec) { return copy->AppendRecord(rec); }, &unread);
        }
        for (auto& held : m_held) {
            if (!ok) break;
            std::vector<BYTE> rec = held;
            ok = copy->AppendRecord(reinterpret_cast<_STRACE*>(rec.data()));
        }
        ok = ok && copy->Close();
        if (!ok) error = ::GetLastError();
    }
    ok = ok && ::MoveFileExW(part, path, MOVEFILE_REPLACE_EXISTING);
    if (!ok) {
        if (!error) error = ::GetLastError();
        ::DeleteFileW(part);
        ::SetLastError(error);
        return FALSE;
    }
    pLoss->unread = unread;
    pLoss->file = m_file.GetPath();
    pLoss->copy = path;
    return TRUE;
}

void CTraceMDIDoc::TellCopyLoss(const CopyLoss& loss) {
    if (!loss.unread) return;
    CString format, text;
    format.LoadString(IDS_COPY_MISSED_RECORDS);
    text.Format(format, ShownPath(loss.file).GetString(), loss.unread, ShownPath(loss.copy).GetString());
    // A recovered recording's file stays for the records the copy lacks.
    if (!m_bLive && m_file.IsTemporary()) {
        CString kept;
        kept.LoadString(IDS_COPY_MISSED_KEPT);
        text += kept;
    }
    qx::MessageBoxFor(FirstTableView(), text, MB_OK | MB_ICONEXCLAMATION);
}

void CTraceMDIDoc::SetAutoSaveNameSource(PFN_AUTOSAVE_NAME pfn) {
    g_autoSaveName = pfn;
}

BOOL CTraceMDIDoc::AutoSave() {
    // While the file cannot take the records held for it, it is not cut:
    // the automatic save waits for them.
    if (!WriteHeldRecords()) return FALSE;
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
    dir = WithTrailingBackslash(dir);
    CString name = g_autoSaveName ? g_autoSaveName() : CTraceFile::MakeAutoSaveName();
    const int dot = name.ReverseFind(u'.');
    const CString stem = dot >= 0 ? name.Left(dot) : name, ext = dot >= 0 ? name.Mid(dot) : CString();
    CString target = dir + name;
    BOOL moved = FALSE;
    // The counter goes before the extension, so that the name stays a trace
    // file's name.
    for (int attempt = 0, counter = 0; attempt < 10 && !moved; ++attempt) {
        if (::MoveFileW(temp, target)) {
            // A saved trace is the user's document: it takes the mode any
            // new file takes, not the recording's own.
            ::chmod(qx::LinuxPath(target).c_str(), qx::NewFileMode());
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
        if (!ok) {
            // Made again as soon as the disk takes it; the records wait.
            m_dwReopenError = ::GetLastError();
            m_strReopen = temp;
        }
    } else {
        // The closed recording stays where it is, still registered, for the
        // next start to offer; recording goes on in a new temporary file.
        // Without any folder to take it, the records wait in memory for one.
        m_strTmpValue.Empty();
        std::vector<Refusal> refused;
        const CString fresh = MakeRecordingFile(&refused);
        ok = !fresh.IsEmpty();
        if (ok) {
            RegisterTmpFile(fresh);
        } else {
            m_bFileToMake = true;
            m_dwMakeTried = ::GetTickCount();
            m_dwReopenError = refused.empty() ? DWORD(ERROR_WRITE_FAULT) : refused.back().error;
        }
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
    CString question;
    question.LoadString(IDS_SAVE_CHANGES);
    const int answer =
        AfxMessageBox(WithHeldWarning(question), MB_YESNOCANCEL | MB_ICONQUESTION, IDS_SAVE_CHANGES);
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
    // A copy that could not be written is told, after the locks, with its
    // path and the reason: a trace not saved goes on recording as it was.
    CString failedPath;
    LONG failure = 0;
    CopyLoss loss;
    // The new trace's file that could not be made, and why; the folders
    // that refused one in its place.
    CString notMade;
    DWORD notMadeError = 0;
    std::vector<Refusal> refused;
    {
        CSingleLock intake(&RecordIntakeLock(), TRUE);
        CSingleLock lock(&m_file.GetLock(), TRUE);
        const CString path = !m_strReopen.IsEmpty() ? m_strReopen : m_file.GetPath();
        if (!target.IsEmpty() && !SaveCopyWithHeld(target, &loss)) {
            failure = LONG(::GetLastError());
            failedPath = target;
        } else if (m_file.IsOpen() && !m_file.Close()) {
            failure = LONG(::GetLastError());
            failedPath = path;
        } else {
            // Records held for the old trace went with its copy, or were
            // not wanted; its file, if it was never made again, is made now.
            m_strReopen.Empty();
            DropHeldRecords();
            // A trace that had no file makes its new one where a new trace does.
            if (path.IsEmpty()) {
                StartNewTraceElsewhere(path, 0, &refused);
            } else if (!OpenRecordingFile(path)) {
                notMadeError = ::GetLastError();
                notMade = path;
                StartNewTraceElsewhere(path, notMadeError, &refused);
            }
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
    TellCopyLoss(loss);
    if (!notMade.IsEmpty()) {
        CString format, text;
        const CString now = m_file.IsOpen() ? m_file.GetPath() : CString();
        format.LoadString(now.IsEmpty() ? IDS_NEW_TRACE_IN_MEMORY : IDS_NEW_TRACE_ELSEWHERE);
        text.Format(format, ShownPath(notMade).GetString(), SystemErrorText(notMadeError).GetString(),
                    ShownPath(now).GetString());
        qx::MessageBoxFor(FirstTableView(), text, MB_OK | MB_ICONEXCLAMATION);
    } else if (!m_file.IsOpen() && !refused.empty()) {
        CString format, text;
        format.LoadString(IDS_NEW_TRACE_NO_FOLDER);
        text.Format(format, RefusalLines(refused).GetString());
        qx::MessageBoxFor(FirstTableView(), text, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CTraceMDIDoc::StartNewTraceElsewhere(const CString& path, DWORD error, std::vector<Refusal>* pRefused) {
    // The old trace, saved or not wanted, goes in every case.
    if (!path.IsEmpty()) ::DeleteFileW(path);
    const CString fresh = MakeRecordingFile(pRefused);
    if (!fresh.IsEmpty()) {
        if (!path.IsEmpty()) UnregisterTmpFile(path);
        RegisterTmpFile(fresh);
        return;
    }
    // No file at all: the new trace's records are held and shown, and go
    // into its file, still registered (without one: a new file in any of
    // its folders), as soon as it can be made; the first hold is told with
    // the new trace.
    m_bHoldTold = true;
    m_dwReopenError = error;
    if (path.IsEmpty()) {
        m_bFileToMake = true;
        m_dwMakeTried = ::GetTickCount();
    } else {
        m_strReopen = path;
    }
}
