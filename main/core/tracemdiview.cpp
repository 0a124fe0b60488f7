#include "tracemdiview.h"

#include "tracemdidoc.h"
#include "zodovbinfile.h"

#include <memory>

IMPLEMENT_DYNCREATE(CTraceMDIView, CView)

BEGIN_MESSAGE_MAP(CTraceMDIView, CView)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_MESSAGE(WM_TRACE_BINROW, OnBinRow)
ON_MESSAGE(WM_TRACE_BINDATA, OnBinData)
ON_MESSAGE(WM_TRACE_RESET, OnReset)
END_MESSAGE_MAP()

namespace {
constexpr UINT kRepaintMs = 100;
}

void CTraceMDIView::OnDraw(CDC*) {}

CTraceMDIDoc* CTraceMDIView::GetTraceDoc() const {
    return dynamic_cast<CTraceMDIDoc*>(m_pDocument);
}

void CTraceMDIView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    if (CTraceMDIDoc* doc = GetTraceDoc(); doc && !m_bAttached) {
        doc->AttachTableView(this);
        m_bAttached = true;
        // An opened file's records are all there to read.
        m_nPending = doc->GetRecordCount();
    }
    SetTimer(kRepaintTimer, kRepaintMs, nullptr);
}

void CTraceMDIView::OnDestroy() {
    KillTimer(kRepaintTimer);
    DestroyUploadProgress();
    if (CTraceMDIDoc* doc = GetTraceDoc(); doc && m_bAttached) doc->DetachTableView(this);
    m_bAttached = false;
    CView::OnDestroy();
}

void CTraceMDIView::PostNcDestroy() {
    // Queued upload paths are owned by their messages.
    MSG msg;
    while (::PeekMessageW(&msg, m_hWnd, WM_TRACE_BINDATA, WM_TRACE_BINDATA, PM_REMOVE))
        delete reinterpret_cast<CString*>(msg.wParam);
    CView::PostNcDestroy();
}

void CTraceMDIView::OnNewRecord(const _STRACE*) {
    ++m_nPending;
}

void CTraceMDIView::ResetContents() {
    m_nRows = 0;
    m_bStopped = false;
    CTraceMDIDoc* doc = GetTraceDoc();
    m_nPending = doc ? doc->GetRecordCount() : 0;
}

DWORD CTraceMDIView::TakePending() {
    if (m_bStopped) return 0;
    const DWORD n = m_nPending.exchange(0);
    CTraceMDIDoc* doc = GetTraceDoc();
    if (!doc) return 0;
    auto buffer = std::make_unique<BYTE[]>(STRACE_BUFFER_SIZE);
    DWORD read = 0;
    // The file may have become shorter (an automatic save): what cannot be
    // read waits for the reset.
    for (; read < n; ++read) {
        if (!doc->ReadRecord(m_nRows, buffer.get(), STRACE_BUFFER_SIZE)) break;
        ++m_nRows;
    }
    return read;
}

void CTraceMDIView::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRepaintTimer) {
        TakePending();
        return;
    }
    CView::OnTimer(nIDEvent);
}

LRESULT CTraceMDIView::OnReset(WPARAM, LPARAM) {
    ResetContents();
    return 0;
}
