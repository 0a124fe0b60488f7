// CTraceMDIDoc: one trace, either a recording of one or more testers that
// runs now or a trace file opened from disk. It owns the trace file, the
// controls of its devices and a binder of the configuration-transfer
// library. A recording goes into a temporary file registered under the
// settings' "TmpFile" subkey, so that a crash leaves a file the next start
// offers to recover.
//
// Locks: the intake runs on a device link library's thread under the main
// frame's intake lock and takes the trace file's lock beneath it. The
// user-interface thread takes them in the same order and never holds either
// while it calls a link library or the Linkset, shows a message or runs a
// modal loop.
#pragma once

#include "binders.h"
#include "devicectrl.h"
#include "graphtrace.h"
#include "intakelist.h"
#include "tracefile.h"

#include <afxwin.h>

#include <atomic>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

class CTraceMDIView;

// One element of a device list between the main frame, the application and
// the trace document: the device id (byte 0 the library's index), a word
// passed through, and the configuration flag (open the device's
// configuration-transfer dialog).
typedef DEVICE_ENTRY TRACE_DEVICE_ENTRY;

#define IDS_SAVE_CHANGES 40050
#define IDS_NO_LINKSET 61455
#define TMPFILE_VALUES 254

class CTraceMDIDoc : public CDocument, public CGraphTraceSource {
    DECLARE_DYNCREATE(CTraceMDIDoc)

public:
    CTraceMDIDoc();
    ~CTraceMDIDoc() override;

    // ---- recording ----
    // The intake: one record of a device (valid during the call); TRUE when
    // it was taken (stored or consumed).
    BOOL OnTraceSignal(const _STRACE* rec);
    void SetConnect(BOOL bOn);
    BOOL SetDevices(const TRACE_DEVICE_ENTRY* list, int count);
    BOOL CreateTempTraceFile();
    // Saves the recording so far under an automatic name and records on into
    // a fresh file. Errors are shown at once on the user-interface thread
    // and collected on any other (ReportAutoSaveErrors shows them later).
    BOOL AutoSave();
    // Shows the errors an automatic save on a link thread collected, and
    // that the file stopped taking records.
    void ReportAutoSaveErrors();
    // Records the file could not take are held in memory, in order, and
    // count and read as the trace's own; they are written before any later
    // record, by the next record or by a timer, as soon as the file takes
    // them. TRUE when none is held (any held were written now).
    BOOL WriteHeldRecords();
    DWORD HeldRecordCount();
    // A trace that has no file notes in the settings how many records it
    // holds in memory, so that a start after a crash can tell they were
    // lost (the store is the program's own and takes the note when no
    // folder takes a file). Called on the user-interface thread; 0 held
    // removes the note.
    void NoteHeldInStore();
    // At start: the notes left by a program that ended while its records
    // were only in memory, told with their count and removed. A note of an
    // instance that still runs is left.
    static void TellRecordsLostInMemory();
    // Records are held up to this many bytes (256 MB unless replaced; 0
    // restores it); past it they are dropped, told once and counted, and
    // the count goes into the trace where they were dropped.
    static void SetHeldLimit(size_t bytes);
    static CString HeldLimitText();
    static constexpr size_t kHeldLimit = size_t(256) << 20;
    BOOL StopDevice(DEVICE_ID id);
    BOOL IsRecording() const { return m_lRecording.load() != 0; }
    // The device, opened anew, records into this trace again: the trace
    // takes it (and starts recording when it waited), and the link marks
    // the return as it marks a new connection ("COM n is Enabled").
    void TakeDevice(DEVICE_ID id);
    // Whether the trace holds the connection of any of its devices.
    BOOL HasAttachedDevice() const;
    // The trace was to record but none of its devices could be opened: it
    // takes them when they come back.
    BOOL IsWaitingForDevices() const { return m_bWaitingForDevices; }
    void SetWaitingForDevices(BOOL bWaiting) { m_bWaitingForDevices = bWaiting; }
    // How many recording documents keep the system awake.
    static int SystemRequiredUsers();
    // Where automatic saving takes its names (CTraceFile::MakeAutoSaveName
    // unless replaced; null restores it).
    typedef CString (*PFN_AUTOSAVE_NAME)();
    static void SetAutoSaveNameSource(PFN_AUTOSAVE_NAME pfn);
    BOOL IsLive() const { return m_bLive; }
    BOOL IsLive() override { return m_bLive; }
    BOOL IsClosing() const { return m_bClosing; }

    // ---- reading ----
    BOOL ReadRecord(DWORD nRecord, void* pBuffer, DWORD dwBufferSize);
    // The graphs read through CGraphTraceSource.
    BOOL ReadRecord(UINT nRecord, _STRACE* pRecord, UINT nBufferSize) override;
    DWORD GetRecordCount() override;
    using CDocument::GetTitle;
    CString GetTitle() override { return CDocument::GetTitle(); }
    CTraceFile* BulkFile() override { return &m_file; }
    CTraceFile& TraceFile() { return m_file; }

    // ---- devices ----
    CDevNameArray& Devices() { return m_devices; }
    int GetDeviceCount() const { return (int)m_devices.GetSize(); }
    BOOL GetDeviceName(DEVICE_ID id, LPSTR buffer, int length);
    CDeviceDLL* GetDeviceDLL(DEVICE_ID id);
    // The devices' descriptions in list order.
    std::vector<_STraceDevice> DeviceDescriptions() const;

    // ---- configuration-transfer dialogs ----
    BOOL OpenConfigurationDialog(CDeviceCtrl* pEntry, BYTE mode, DEVICE_ID id);
    void RefreshConfigurationDialog(DEVICE_ID id, BYTE mode);
    void DestroyConfigurationDialog(DEVICE_ID id);
    BOOL PreTranslateConfigurationDialogs(MSG* pMsg);
    void* GetFirstConfigurationDialog();
    CHxCtrlDLL* Linkset() const { return m_pHxCtrl; }

    // ---- trace table views (joined under the intake lock) ----
    void AttachTableView(CTraceMDIView* pView);
    void DetachTableView(CTraceMDIView* pView);
    CTraceMDIView* FirstTableView();
    void ClearDecodeViews() {}

    // ---- "TmpFile" bookkeeping ----
    CString TmpValueName() const { return m_strTmpValue; }
    int WindowSet() const { return m_nWindowSet; }

    // Opens path as a trace the way opening the document does, repair
    // first: ERROR_SUCCESS when it opens, ERROR_INVALID_DATA when its content
    // is damaged or of another form, else the system's error.
    static DWORD ProbeRecording(const CString& path);

    // ---- framework ----
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // Saving, with the save dialog when it asks for a name; the window that
    // had the keyboard focus has it again afterwards.
    // The trace's own temporary file is never written as a saved copy.
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
    // Save, the close prompt and the program's end: a recovered recording
    // asks for a new name.
    BOOL DoFileSave() override;
    void OnCloseDocument() override;
    // The close question says how many records exist only in memory.
    BOOL SaveModified() override;
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    // Records taken by the intake count as a change too.
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    // Close and new: offers to save, then starts the trace anew.
    void CloseAndNew();

protected:
    afx_msg void OnCloseAndNew();
    afx_msg void OnUpdateCloseAndNew(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFileSave(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The template's default title and no path, so that saving asks for a name.
    void ForgetPathName();
    void RegisterTmpFile(const CString& path);
    void UnregisterTmpFile(const CString& path);
    // A new "qtf*.tmp" in the system's temporary folder, where a recording
    // goes whose own folder takes no file; empty when none could be made.
    static CString FallbackTempName();
    BOOL OpenRecordingFile(const CString& path);
    // What a recording's new file is made of, taken on the user-interface
    // or intake thread for a thread that makes the file.
    struct FileRecipe {
        std::vector<_STraceDevice> devices;
        CString folder; // the automatic-save folder
        int expected = -1, flush = -1;
    };
    FileRecipe RecipeForFile() const;
    static BOOL OpenRecordingFile(CTraceFile& file, const CString& path, const FileRecipe& recipe);
    // A file the trace waits for (no folder took one, or an automatic save
    // could not make it again) is made on a thread of its own, so that the
    // intake never waits on the file system; the intake takes it over once
    // it is made. Under the file's lock.
    struct MakeJob;
    void StartMakingFile();
    bool TakeMadeFile();
    // Makes a new trace file at path for the trace's devices (temporary: a
    // recording's own file).
    BOOL CreateForDevices(CTraceFile& file, const CString& path, BOOL temporary) const;
    // The devices as the trace file takes them (pointers into descs).
    static std::vector<_STraceDevice*> DevicePointers(std::vector<_STraceDevice>& descs);
    // Opens path for reading into file (repair: a recording's temporary
    // file, repaired first); descs become the devices it records. FALSE,
    // with the last error set, when it does not open as a trace.
    static BOOL OpenForReading(CTraceFile& file, const CString& path, BOOL repair,
                               std::vector<_STraceDevice>& descs);
    // The saved tester information records of the devices, last first.
    std::vector<std::vector<BYTE>> FetchSavedInfo();
    void ResetTableViews();
    void ReportError(LPCWSTR context, DWORD code, const CString& path);
    // Under the file's lock: appends the held records in order; TRUE when
    // none is left.
    BOOL AppendHeldRecords();
    // Under the file's lock: keeps rec after the held ones, numbered on from
    // them; the first of a failure is told once.
    void HoldRecord(const _STRACE* rec, DWORD error);
    // What a copy could not take of the recording's file.
    struct CopyLoss {
        DWORD unread = 0; // records of the file cut or written over by another program
        CString file;     // that file
        CString copy;     // the copy
    };
    // A complete copy of the trace with its held records at path; a failed
    // copy leaves a file there as it was. When the file cannot be copied
    // whole, the copy takes the records that still stand whole in it and
    // the held records; *pLoss says how many it could not take.
    BOOL SaveCopyWithHeld(const CString& path, CopyLoss* pLoss);
    // Tells, on the user-interface thread and at once, the records a copy
    // could not take: the document may close right after.
    void TellCopyLoss(const CopyLoss& loss);
    void DropHeldRecords();
    // Under both locks: the count of records held and dropped, noted in the
    // file for a start after a crash (CTraceFile::SetHeldNote).
    void NoteHeldRecords();
    // Under both locks, every few records: a file whose name or disk went
    // away goes on in a new file in the fallback folder, told with both
    // paths; a file that cannot be moved is told once. The copy runs on a
    // thread of its own while records come in; a name that cannot be
    // checked for another reason is checked again later.
    void KeepFileReachable();
    // The move, on its own thread: the file copied to the fallback folder
    // outside the locks, switched under the file's lock, and told.
    void MoveRecording(DWORD why, CString lost);
    // Waits for a move under way (called without the locks).
    void WaitForMove();
    // Before a recording left by a crash opens: the records its file did
    // not take, as its note counts them (0: none). The line that says so
    // is appended to the file; when it cannot be, *pLine is the line and
    // *pLineError the reason, and the note stays for the next open.
    static DWORD MarkHeldLoss(const CString& path, std::vector<BYTE>* pLine, DWORD* pLineError);
    // Tells the records a recording left by a crash lost.
    void TellHeldLoss(const CString& path, DWORD lost, DWORD lineError);
    // Under both locks: the new trace of close and new could not be made
    // at path (error; empty: the trace had no file): it goes on in another
    // new file, or in memory until path (or, without one, a new file in
    // any of its folders) can be made. *pRefused: the folders that refused.
    struct Refusal {
        CString folder;
        DWORD error;
    };
    void StartNewTraceElsewhere(const CString& path, DWORD error, std::vector<Refusal>* pRefused);
    // Under the file's lock: a new recording file, made and opened in the
    // automatic-save folder, else in this user's fallback folder; each
    // folder that refused it is added to *pRefused. Empty when none took it.
    CString MakeRecordingFile(std::vector<Refusal>* pRefused);
    static CString MakeRecordingFile(CTraceFile& file, const FileRecipe& recipe, std::vector<Refusal>* pRefused);
    // The box's lines for the folders that refused a file: each with why.
    static CString RefusalLines(const std::vector<Refusal>& refused);
    // The question, with a sentence on records held only in memory.
    CString WithHeldWarning(const CString& question);

    CTraceFile m_file;
    CDevNameArray m_devices;
    CHxCtrlDLL* m_pHxCtrl = nullptr;
    std::atomic<LONG> m_lRecording{0};
    BOOL m_bLive = FALSE;
    BOOL m_bClosing = FALSE;
    BOOL m_bWaitingForDevices = FALSE;
    BOOL m_bSystemRequired = FALSE;
    int m_nWindowSet = 0;
    CString m_strTmpValue;
    CIntakeList<CTraceMDIView> m_tableViews;
    std::atomic<bool> m_bRecordedUnsaved{false};
    // The last save took every record the trace held (a recovered
    // recording's file may go when it closes).
    bool m_bSavedWhole = false;
    // The settings' note of records held without a file: its slot (0: none)
    // and the count it says.
    int m_nHeldNoteSlot = 0;
    DWORD m_dwHeldNoted = 0;
    CCriticalSection m_errorLock;
    struct PendingError {
        CString context;
        DWORD code;
        CString path;            // the file or folder concerned
        DWORD heldFrom = DWORD(-1); // the file stopped taking records at this one
        CString movedTo{};          // the file was lost and goes on there (empty: not moved)
        bool lost = false;          // the file's name or disk went away
        bool startedElsewhere = false; // the folder took no file; movedTo took the recording
        DWORD droppedFrom = DWORD(-1); // records are dropped from this one on
        CString refusals{};            // no folder took the new trace's file: each with why
    };
    // Records the file did not take, each 20 + wLen bytes (under the file's lock).
    std::deque<std::vector<BYTE>> m_held;
    bool m_bHoldTold = false;
    size_t m_heldBytes = 0;
    DWORD m_dwDropped = 0; // records not held for want of memory since the last was written
    bool m_bDropTold = false;
    bool m_bLossTold = false; // touched by the move's thread only
    std::thread m_mover;
    std::atomic<bool> m_bMoving{false};
    DWORD m_nSinceReachCheck = 0;
    DWORD m_dwReachChecked = 0;
    // The recording's file that an automatic save could not start anew
    // (the disk refused it), and why: made again before the held records.
    CString m_strReopen;
    DWORD m_dwReopenError = 0;
    // The trace has no file yet: no folder took one. The records wait in
    // memory; a new file is tried for now and then (m_dwMakeTried).
    bool m_bFileToMake = false;
    std::shared_ptr<MakeJob> m_make;
    DWORD m_dwMakeTried = 0;
    // A check of the file's name, made on a thread of its own so that a
    // name that does not answer holds up no record; read when it is done.
    struct ReachCheck {
        std::atomic<bool> done{false};
        DWORD result = ERROR_SUCCESS;
        CString path;
    };
    std::shared_ptr<ReachCheck> m_reach;
    std::vector<PendingError> m_pendingErrors;
};
