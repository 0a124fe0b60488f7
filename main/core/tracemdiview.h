// CTraceMDIView: the trace table view. The document announces new records
// to it from any thread (OnNewRecord only counts them); its repaint timer
// reads them back from the trace file on the user-interface thread.
#pragma once

#include "strace.h"

#include <afxwin.h>

#include <atomic>

// Posted to a view by the document: empty the table, the file was replaced.
#define WM_TRACE_RESET (WM_APP + 0x122)

class CTraceMDIDoc;
class CUploadProgress;
class CZodovBinFile;

class CTraceMDIView : public CView {
    DECLARE_DYNCREATE(CTraceMDIView)

public:
    static constexpr UINT_PTR kRepaintTimer = 1029;

    CTraceMDIView() = default;
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    CTraceMDIDoc* GetTraceDoc() const;

    // Counts one more record to read back (any thread).
    void OnNewRecord(const _STRACE* rec);
    // Stops reading back until the table is reset (any thread).
    void StopRepaintTimer() { m_bStopped = true; }
    // Empties the table: it refills from record 0 of the current file.
    void ResetContents();
    void InitFilterSettings() {}
    // Reads the pending records back; the number read.
    DWORD TakePending();

    DWORD PendingRecords() const { return m_nPending.load(); }
    DWORD RowCount() const { return m_nRows; }

protected:
    void PostNcDestroy() override;
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnBinRow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBinData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReset(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    std::atomic<DWORD> m_nPending{0};
    std::atomic<bool> m_bStopped{false};
    DWORD m_nRows = 0;
    bool m_bAttached = false;

    // Uploads
public:
    // The progress window of the running upload; none before the first.
    CUploadProgress* UploadProgress() const { return m_pUploadProgress; }

private:
    // Whether file is the capture file of a device of this view's document.
    BOOL IsOwnCaptureFile(const CZodovBinFile* file) const;
    void DestroyUploadProgress();
    CUploadProgress* m_pUploadProgress = nullptr;
};
