// The trace view's part in uploads: the progress window of a running upload
// (WM_TRACE_BINROW) and the saving of a complete one (WM_TRACE_BINDATA).
#include "traceview_uploads.h"

#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "uploadprogress.h"
#include "zodovbinfile.h"
#include "zodovmdi.h"

#include <afxdlgs.h>

#include <memory>

// The kind in the second byte takes precedence over the target in the lowest one: 0x0101 gives the
// file title, 0x0001 the LAN title. With 0x0003 the result is 0 and OnBinData leaves the dialog's
// own title.
UINT UploadSaveTitle(LPARAM kindAndTarget) {
    if ((kindAndTarget >> 8) & 0xFF) return IDS_UPLOAD_SAVE_FILE;
    switch (kindAndTarget & 0xFF) {
    case 0:
        return IDS_UPLOAD_SAVE_WAN;
    case 1:
        return IDS_UPLOAD_SAVE_LAN;
    case 2:
        return IDS_UPLOAD_SAVE_NO_NETWORK;
    default:
        return 0;
    }
}

BOOL MoveReceivedFile(const CString& received, const CString& target) {
    // MOVEFILE_COPY_ALLOWED lets the move cross volumes, but nothing here asks to replace an
    // existing file. A target that already exists therefore fails this call and is deleted before
    // the second.
    if (::MoveFileExW(received, target, MOVEFILE_COPY_ALLOWED)) return TRUE;
    ::DeleteFileW(target);
    return ::MoveFileExW(received, target, MOVEFILE_COPY_ALLOWED);
}

// Compares addresses and never dereferences file, so a pointer to an object already destroyed can
// be passed in. OnBinRow must call this before it uses the pointer.
BOOL CTraceMDIView::IsOwnCaptureFile(const CZodovBinFile* file) const {
    CTraceMDIDoc* doc = GetTraceDoc();
    if (!doc || !file) return FALSE;
    // The message was posted: the device may have gone since.
    CDevNameArray& devices = doc->Devices();
    for (INT_PTR i = 0; i < devices.GetSize(); ++i)
        if (CDeviceCtrl* ctrl = devices[i]; ctrl && &ctrl->CaptureFile() == file) return TRUE;
    return FALSE;
}

void CTraceMDIView::DestroyUploadProgress() {
    if (!m_pUploadProgress) return;
    // The window goes before its object, which still has to handle the messages of its
    // destruction. Resetting the pointer afterwards makes repeated calls harmless and lets
    // OnBinRow create a new window.
    if (m_pUploadProgress->m_hWnd) m_pUploadProgress->DestroyWindow();
    delete m_pUploadProgress;
    m_pUploadProgress = nullptr;
}

LRESULT CTraceMDIView::OnBinRow(WPARAM wParam, LPARAM lParam) {
    auto* file = reinterpret_cast<CZodovBinFile*>(lParam);
    if (!IsOwnCaptureFile(file)) return 0;
    // A nonzero wParam is the progress range and creates the window if none is open; an object
    // whose window has gone is replaced. With zero, an open window is just handed on again.
    if (wParam && !(m_pUploadProgress && m_pUploadProgress->m_hWnd)) {
        DestroyUploadProgress();
        auto progress = std::make_unique<CUploadProgress>(file);
        // Ownership passes to m_pUploadProgress only after Create succeeds; otherwise the
        // unique_ptr deletes the object and the handler returns 0.
        if (progress->Create(this)) {
            progress->SetRange((int)std::min<WPARAM>(wParam, INT_MAX));
            m_pUploadProgress = progress.release();
        }
    }
    if (!m_pUploadProgress || !m_pUploadProgress->m_hWnd) return 0;
    file->SetProgressWnd(m_pUploadProgress->m_hWnd);
    return (LRESULT)m_pUploadProgress;
}

LRESULT CTraceMDIView::OnBinData(WPARAM wParam, LPARAM lParam) {
    // The handler owns the posted string from here on, so each return below frees it.
    std::unique_ptr<CString> received(reinterpret_cast<CString*>(wParam));
    DestroyUploadProgress();
    if (!received || received->IsEmpty()) return 0;
    CFileDialog dialog(FALSE, u"pcap", nullptr,
                       OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN,
                       u"pcap Files (*.pcap)|*.pcap|All Files (*.*)|*.*||", this);
    CZodovMDIApp* app = ZodovApp();
    // m_ofn keeps bare pointers, so folder and title are locals that outlive DoModal.
    const CString folder = app ? app->m_strQtfDir : CString();
    if (!folder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = folder;
    CString title;
    if (const UINT id = UploadSaveTitle(lParam)) {
        title.LoadString(id);
        dialog.m_ofn.lpstrTitle = title;
    }
    if (dialog.DoModal() != IDOK) {
        ::DeleteFileW(*received);
        return 0;
    }
    // 1 reports a failed move; a cancelled dialog and an empty name return 0 like a success.
    return MoveReceivedFile(*received, dialog.GetPathName()) ? 0 : 1;
}
