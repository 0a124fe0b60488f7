// CHlxTermLogDlg: the modeless "Zodov Terminal Log" window of a trace
// table view. It collects the texts of the tester's information records
// into one growing log, shows it in a read-only edit control that can
// follow the end, and saves it as a UTF-16LE text file.
//
// Texts are appended on the thread that delivers the records; the log is
// guarded by a lock and the control is updated on the user-interface thread
// through one posted refresh, however many texts came meanwhile.
#pragma once

#include "advedit.h"

#include <afxwin.h>

#include <atomic>
#include <memory>
#include <mutex>

// Posted to the log window to bring the control up to date.
#define WM_TERMLOG_REFRESH (WM_USER + 34)

class CTraceFile;

class CHlxTermLogDlg : public CDialog {
public:
    CHlxTermLogDlg();
    ~CHlxTermLogDlg() override;

    // Creates the window, hidden.
    BOOL Create(CWnd* pParent);

    // Appends text (in the thread's ANSI code page; at most len bytes, up to
    // a NUL) to the log; with bRefresh a refresh is posted. Any thread.
    BOOL AppendText(const char* text, size_t len, BOOL bRefresh);
    BOOL AppendText(const char* text, BOOL bRefresh);
    // Empties the log and posts a refresh. Any thread.
    void Clear();
    // Puts the texts of the information records that the trace file holds
    // into the emptied log, in record order, with one refresh; the number of
    // texts. Reads with a reader of its own.
    int FillFromTrace(CTraceFile& file);
    // Posts one refresh unless one is already on its way. Any thread.
    void PostRefresh();
    // Shows the window when hidden, hides it when shown.
    BOOL ToggleVisible();
    BOOL IsShown() const { return m_bVisible; }
    // A copy of the whole log. Any thread.
    CString LogText() const;
    // Writes the log as UTF-16LE without byte-order mark (through a
    // temporary file renamed over the target); FALSE when it cannot be
    // written.
    BOOL SaveLog(LPCWSTR pszPath) const;

    CAdvEdit& Edit() { return m_edit; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnAutoScroll();
    afx_msg void OnSaveLog();
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Layout(int cx, int cy);

    mutable std::mutex m_lock;
    CString m_strLog;           // guarded by m_lock
    unsigned m_nGeneration = 0; // guarded; changes when the log is emptied
    std::atomic<HWND> m_hPostTarget{nullptr};
    std::atomic<bool> m_bRefreshPending{false};
    // What the control holds (user-interface thread only).
    int m_nShownLength = 0;
    unsigned m_nShownGeneration = 0;
    CAdvEdit m_edit;
    BOOL m_bVisible = FALSE;
};

// The terminal log window of a trace table view: created hidden with its
// owner (on the user-interface thread), destroyed with it, and filled from
// the trace the first time it is shown.
class CTermLogHolder {
public:
    CTermLogHolder();
    ~CTermLogHolder();
    CTermLogHolder(const CTermLogHolder&) = delete;
    CTermLogHolder& operator=(const CTermLogHolder&) = delete;

    CHlxTermLogDlg& Log() { return *m_pLog; }
    // Shows or hides the window; the first time it is shown the log is
    // filled from the information records the trace holds.
    void Toggle(CTraceFile* pTrace);

private:
    std::unique_ptr<CHlxTermLogDlg> m_pLog;
    bool m_bFilled = false;
};
