// The capture file of one device: assembles the segments of a file that a
// tester uploads in STRACE_BINARY records into a file on disk, and reports
// progress to the upload's progress window.
#pragma once

#include "strace.h"

#include "mfc/cstring.h"
#include "mfc/sync.h"

#include <set>

// Window messages of the main program around an upload.
#define WM_TRACE_BINROW 1059     // to the first trace view: a new upload needs more segments
#define WM_PROGRESS_STEP 1060    // to the progress window: one more segment written
#define WM_PROGRESS_CLOSE 1061   // to the progress window: upload complete
#define WM_PROGRESS_MISSING 1062 // to the progress window: wParam segments are missing
#define WM_TRACE_BINDATA 1063    // to the first trace view: the upload is complete

// What OnRecord answers.
#define BINFILE_NOTHING 0  // nothing to announce
#define BINFILE_STARTED 1  // a first segment opened an upload that needs more
#define BINFILE_COMPLETE 2 // an upload is complete

typedef BOOL (*PFN_BINFILE_POST)(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

class CZodovBinFile {
public:
    CZodovBinFile();
    // Closes an open file; the written files stay on disk.
    ~CZodovBinFile();
    CZodovBinFile(const CZodovBinFile&) = delete;
    CZodovBinFile& operator=(const CZodovBinFile&) = delete;

    // Takes one STRACE_BINARY record (valid during the call). For a first
    // segment *pSegments becomes total size / nominal segment size. A
    // segment whose bytes do not fit in its record, or that lies outside
    // the upload's total size, is not written and counts as missing.
    int OnRecord(const _STRACE* pRecord, DWORD* pSegments);
    // Stops the upload: later segments are ignored until a first segment;
    // forgets the progress window, closes the file and deletes the files of
    // both slots.
    void CancelUpload();
    // Closes the file; TRUE when it was closed (or none was open).
    BOOL Close();

    // The folder for new capture files ("AutoSavePath"); the temporary
    // folder when it is empty or a file cannot be made there.
    void SetDirectory(LPCTSTR lpszFolder);
    // The upload's progress window; the steps and the end the running
    // upload reported before it was set are posted to it now.
    void SetProgressWnd(HWND hWnd);
    HWND GetProgressWnd();
    // The path of the slot that an upload target selects: 1 the first slot,
    // any other value the second.
    CString GetSlotPath(BYTE target);
    // The Win32 code of the write that made the last upload fail; 0 when
    // none failed. Such an upload is never announced as complete: its file
    // is deleted and the progress window gets WM_PROGRESS_MISSING.
    DWORD GetWriteError();

    // How the messages to the progress window are posted; null restores
    // the default, PostMessage.
    static void SetPostProc(PFN_BINFILE_POST pfn);

private:
    struct Segment;
    int StartUpload(const Segment& s);
    int ContinueUpload(const Segment& s);
    BOOL CreateSlotFile(BYTE target);
    BOOL WriteSegment(const Segment& s);
    int FailUpload();
    void MarkReceived(DWORD index);
    DWORD ReceivedUpTo(DWORD index) const;
    void Post(UINT msg, WPARAM wParam, LPARAM lParam);
    void CloseFile();

    CCriticalSection m_lock;
    HANDLE m_hFile;
    BOOL m_bStop = FALSE;
    DWORD m_dwTotal = 0;
    BYTE m_bNominal = 0;
    int m_nSlot = 0; // slot of the running upload
    HWND m_hProgress = nullptr;
    // Reported while no progress window was set: steps, and the end message.
    DWORD m_nUnpostedSteps = 0;
    UINT m_nPendingEnd = 0;
    WPARAM m_wPendingEnd = 0;
    LPARAM m_lPendingEnd = 0;
    CString m_strPath[2];
    CString m_strFolder;
    DWORD m_dwWriteError = 0;
    // Segments received: all below m_dwPrefix, and those of m_later above
    // it (segments may arrive out of order).
    DWORD m_dwPrefix = 0;
    std::set<DWORD> m_later;
};
