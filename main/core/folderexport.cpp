/*
 * Exports the protocol files of a folder, or of its whole tree, to CSV files through the result
 * viewer. RunFolderCsvExport asks for the folders, walks once to count and to find CSV files
 * already in place, asks about those, walks again to export and reports the outcome. Both walks
 * run through Walk and the recursive WalkFolder, which share the set of visited folders and the
 * destination's identity. The walk knows nothing of the viewer: it calls
 * ExportProtocolThroughViewer as a callback.
 */
#include "folderexport.h"

#include "exporthmptocsvmain.h"
#include "exporthmptocsvprogress.h"
#include "mainfrm.h"
#include "mpcsvname.h"
#include "pathtext.h"
#include "setdocument.h"
#include "zodovmdi.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

CString Joined(const CString& folder, LPCTSTR name) {
    CString path;
    path.Format(u"%s\\%s", folder.GetString(), name);
    return path;
}

// The format must hold exactly one %s, which receives the path as UTF-8.
void ReportToStdErr(const char* format, const CString& path) {
    fprintf(stderr, format, CStringA(CW2A(path, CP_UTF8)).GetString());
}

BOOL IsFolder(const CString& path) {
    const DWORD attributes = ::GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so a missing path would
    // pass for a folder without the first test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Opens the protocol through the viewer without the viewer's message for a
// file it refuses: the walk lists what it skipped in its summary.
CSetDocument* OpenQuietly(CWinApp& app, const CString& protocol) {
    // Setting a handler returns the one it replaces. Until that is put back, each message box is
    // answered with IDOK and nobody has to click.
    const qx::MessageBoxHandler told =
        qx::SetMessageBoxHandler([](HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; });
    CSetDocument* doc = dynamic_cast<CSetDocument*>(app.OpenDocumentFile(protocol));
    qx::SetMessageBoxHandler(told);
    return doc;
}

} // namespace

BOOL CFolderCsvExport::IsProtocolName(const CString& name) {
    // The length test refuses a bare ".hmp"; a name such as "a.hmp", five characters long, is the
    // shortest that passes.
    return name.GetLength() > 4 && name.Right(4) == u".hmp";
}

// Identifies a folder by volume serial number and file index instead of its path, so that two
// paths to one folder, as through a link, compare equal. On failure *id is left as it was.
BOOL CFolderCsvExport::FolderIdentity(const CString& path, FolderId* id) {
    // Windows opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. Access 0 is enough to query it,
    // and a link is followed to its target.
    HANDLE h = ::CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!ok) return FALSE;
    *id = {info.dwVolumeSerialNumber, uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    return TRUE;
}

void CFolderCsvExport::Walk(const CString& source, const CString& destination, int* count, BOOL subfolders,
                            BOOL countOnly) {
    // The counting pass has entered the same folders, so without this the export pass would take
    // each subfolder for one already visited.
    m_visited.clear();
    // Each pass clears only the list it fills, so Existing still holds the counting pass's result
    // during and after the export.
    if (countOnly)
        m_existing.clear();
    else
        m_skipped.clear();
    // The flag is needed because the destination may not be there to identify; m_destination then
    // means nothing. The source folder itself is not compared with it, so exporting into the
    // source folder works.
    m_bHaveDestination = FolderIdentity(destination, &m_destination) != FALSE;
    FolderId root;
    if (FolderIdentity(source, &root)) m_visited.insert(root);
    WalkFolder(source, destination, count, subfolders, countOnly);
}

void CFolderCsvExport::WalkFolder(const CString& source, const CString& destination, int* count,
                                  BOOL subfolders, BOOL countOnly) {
    const CString pattern = Joined(source, u"*");
    WIN32_FIND_DATAW found{};
    HANDLE find = pattern.GetLength() < kPathBound ? ::FindFirstFileW(pattern, &found) : INVALID_HANDLE_VALUE;
    if (find == INVALID_HANDLE_VALUE) {
        ReportToStdErr("FindFirstFile failed on path = \"%s\"\n", pattern);
        return;
    }
    CString lastPath = pattern;
    do {
        const CString name = found.cFileName;
        // Leaves out "." and "..", and with them every other name that starts with a dot. In this
        // loop continue still runs the FindNextFileW condition, so the walk moves on.
        if (name.IsEmpty() || name[0] == u'.') continue;
        const CString from = Joined(source, name);
        const CString to = Joined(destination, name);
        const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder && subfolders) {
            lastPath = from;
            if (from.GetLength() >= kPathBound || to.GetLength() >= kPathBound) {
                ReportToStdErr("Path too long, folder skipped: \"%s\"\n", from);
                continue;
            }
            FolderId id;
            // A folder that cannot be identified is not entered, since a loop through it could not
            // be noticed.
            if (!FolderIdentity(from, &id)) continue;
            // The destination is never walked as a source, and a folder
            // reached again through a link is not walked twice.
            if (m_bHaveDestination && id == m_destination) continue;
            if (!m_visited.insert(id).second) continue;
            // Done in both passes. CreateDirectoryW makes one level only, which is enough because
            // the walk goes from parent to child; the top destination folder is not made here.
            if (!IsFolder(to)) ::CreateDirectoryW(to, nullptr);
            WalkFolder(from, to, count, subfolders, countOnly);
            continue;
        }
        if (!IsProtocolName(name)) continue;
        const CString csv = MpCsvPathOf(to);
        const bool exists = ::GetFileAttributesW(csv) != INVALID_FILE_ATTRIBUTES;
        if (countOnly) {
            if (exists) m_existing.push_back(csv);
            ++*count;
            continue;
        }
        // A kept file was counted for the progress range, so it must step as well. With 10
        // protocols and 3 CSV files kept, the bar takes 10 steps while *count reaches 7 at most.
        if (exists && m_bKeepExisting) {
            if (m_pProgress) m_pProgress->Step();
            continue;
        }
        // The CSV path is tested on its own, as a destination folder may be deeper than the
        // source. Too long a path, a missing callback and a failed export all end in the skipped
        // list.
        const BOOL fits = from.GetLength() < kPathBound && csv.GetLength() < kPathBound;
        if (fits && m_exportOne && m_exportOne(from, csv))
            ++*count;
        else
            m_skipped.push_back(from);
        if (m_pProgress) m_pProgress->Step();
    } while (::FindNextFileW(find, &found));
    // Read at once, before the calls below can change the thread's last error.
    const DWORD error = ::GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        ReportToStdErr("FindNextFile died for some reason; path = \"%s\"\n", lastPath);
    if (!::FindClose(find)) fprintf(stderr, "FindClose failed\n");
}

BOOL ExportProtocolThroughViewer(const CString& protocol, const CString& csv) {
    CZodovMDIApp* app = ZodovApp();
    CDocTemplate* results = app ? app->GetResultTemplate() : nullptr;
    if (!results) return FALSE;
    // A file that cannot be read is not handed to the viewer (which would
    // tell the user about it).
    HANDLE h = ::CreateFileW(protocol, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // Only reading is shared, so the open also fails while another program has the file open for
    // writing.
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    LARGE_INTEGER size{};
    const BOOL sized = ::GetFileSizeEx(h, &size);
    ::CloseHandle(h);
    if (!sized || size.QuadPart == 0) return FALSE;
    CSetDocument* open = nullptr;
    // Looks for a document already open under this path, ignoring case. If there is one, it is
    // exported as it stands in memory and not closed below.
    for (POSITION pos = results->GetFirstDocPosition(); pos && !open;) {
        CDocument* doc = results->GetNextDoc(pos);
        if (doc && doc->GetPathName().CompareNoCase(protocol) == 0) open = dynamic_cast<CSetDocument*>(doc);
    }
    // What the export writes is judged by itself, not by an older file.
    ::DeleteFileW(csv);
    CSetDocument* doc = open ? open : OpenQuietly(*app, protocol);
    if (!doc) return FALSE;
    doc->ExportCsv(3, csv);
    if (!open) doc->OnCloseDocument();
    // Success is judged by the file alone: it must exist and not be empty. Both size halves are
    // tested, because a file of exactly 4 GB has a low half of 0.
    WIN32_FILE_ATTRIBUTE_DATA written{};
    const BOOL ok = ::GetFileAttributesExW(csv, GetFileExInfoStandard, &written) &&
                    (written.nFileSizeHigh != 0 || written.nFileSizeLow != 0);
    if (!ok) ::DeleteFileW(csv);
    return ok;
}

namespace {

// Asks whether the CSV files already in the destination are replaced: Yes
// replaces them, No keeps them and exports the others, Cancel exports
// nothing. One file is asked about as the save dialogs ask.
int AskReplaceExisting(std::vector<CString> existing) {
    // Sorts a copy, so the walk's own list keeps its order.
    std::sort(existing.begin(), existing.end());
    if (existing.size() == 1)
        return AfxMessageBox(ShownPath(existing.front()) + u" already exists.\nDo you want to replace it?",
                             MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    constexpr size_t kListed = 10;
    CString text;
    for (size_t i = 0; i < existing.size() && i < kListed; ++i)
        text += ShownPath(existing[i]) + u"\n";
    // Keeps the box to a readable height: with 12 files, 10 are listed, followed by "(2 more)".
    if (existing.size() > kListed) {
        CString more;
        more.Format(u"(%d more)\n", int(existing.size() - kListed));
        text += more;
    }
    text += u"already exist.\nDo you want to replace them?";
    return AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
}

} // namespace

void RunFolderCsvExport(CWnd* pParent, const CString& hmpDir) {
    CString source = hmpDir, destination = hmpDir;
    int subfolders = 0;
    CExportHmpToCsvMain dialog(pParent);
    if (dialog.Run(source, destination, subfolders) != IDOK) return;
    CFolderCsvExport walk(ExportProtocolThroughViewer);
    int count = 0;
    // This pass already creates the destination's subfolders, so they remain even if the user
    // cancels at the next question.
    walk.Walk(source, destination, &count, subfolders, TRUE);
    if (!walk.Existing().empty()) {
        const int answer = AskReplaceExisting(walk.Existing());
        if (answer == IDCANCEL) return;
        walk.KeepExisting(answer == IDNO);
    }
    auto progress = std::make_unique<CExportHmpToCsvProgress>();
    // The export does not depend on the progress window; if it cannot be created, the walk runs
    // without one.
    if (progress->Create(pParent)) {
        progress->SetRange(count);
        progress->ShowWindow(SW_SHOW);
        walk.SetProgress(progress.get());
    }
    // Starts again from zero, so that the closing message gives the files exported and not the sum
    // of both passes.
    count = 0;
    walk.Walk(source, destination, &count, subfolders, FALSE);
    // The walk must let go of the pointer before the window is destroyed.
    walk.SetProgress(nullptr);
    if (progress->m_hWnd) progress->DestroyWindow();
    progress.reset();
    CString format, text;
    format.LoadString(IDS_EXPORT_HMP_DONE);
    text.Format(format, count);
    if (!walk.Skipped().empty()) text += u"\n";
    for (const CString& path : walk.Skipped())
        text += u"\n" + path;
    AfxMessageBox(text, MB_ICONINFORMATION);
}

void CMainFrame::OnExportProtocolFolder() {
    CZodovMDIApp* app = ZodovApp();
    RunFolderCsvExport(this, app ? app->m_strHmpDir : CString());
}
