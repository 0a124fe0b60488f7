// The application's traces of the testers: a new recording trace of the
// chosen devices, the configuration-management commands and the automatic
// connection of serial testers.
#include "mainfrm.h"
#include "pathtext.h"
#include "resource.h"
#include "tracemdidoc.h"
#include "zodovmdi.h"

#include <cstring>

std::vector<CTraceMDIDoc*> CZodovMDIApp::TraceDocuments() const {
    std::vector<CTraceMDIDoc*> docs;
    for (POSITION pos = m_pTraceTemplate ? m_pTraceTemplate->GetFirstDocPosition() : nullptr; pos;)
        if (auto* doc = dynamic_cast<CTraceMDIDoc*>(m_pTraceTemplate->GetNextDoc(pos))) docs.push_back(doc);
    return docs;
}

CTraceMDIDoc* CZodovMDIApp::NewTraceDocument(const DEVICE_ENTRY* list, int count) {
    if (!m_pTraceTemplate) return nullptr;
    auto* doc = dynamic_cast<CTraceMDIDoc*>(m_pTraceTemplate->OpenDocumentFile(nullptr, TRUE));
    if (!doc) return nullptr;
    if (!doc->SetDevices(list, count) || !doc->CreateTempTraceFile()) return nullptr;
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) frame->JoinIntake(doc);
    return doc;
}

void CZodovMDIApp::NewTrace() {
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!frame) return;
    DEVICE_ENTRY list[TRACEFILE_MAX_DEVICES] = {};
    const UINT count = frame->ChooseDevices(list, TRACEFILE_MAX_DEVICES);
    if (!count) return;
    if (CTraceMDIDoc* doc = NewTraceDocument(list, (int)count)) frame->StartRecording(doc, TRUE);
}

void CZodovMDIApp::OnFileNewTrace() {
    NewTrace();
}

void CZodovMDIApp::OnUpdateFileNewTrace(CCmdUI* pCmdUI) {
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    pCmdUI->Enable(frame && frame->HasDeviceDLLs());
}

void CZodovMDIApp::OnConfigManagement() {
    m_options.dwSerialPreselect = 1;
    NewTrace();
}

void CZodovMDIApp::AutoConnect() {
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    CDeviceDLL* serial = frame ? frame->SerialDLL() : nullptr;
    if (!serial || !serial->m_pfnGetDevices || !serial->m_pfnGetDevName) return;
    const int index = frame->SerialDLLIndex();
    DEVICE_ENTRY found[64] = {};
    const DWORD count = std::min<DWORD>(serial->m_pfnGetDevices(found, 64), 64);
    // With the same number of ports nothing changed, unless a tester that
    // went away is listed again (back on its number before this scan): that
    // one is taken.
    const bool sameCount = count == m_nAutoConnectCount;
    if (sameCount && !frame->AnyDeviceLost()) return;
    DEVICE_ENTRY kept[64] = {};
    int nKept = 0;
    for (DWORD i = 0; i < count; ++i) {
        found[i].dwDevId = SetDeviceDllIndex(found[i].dwDevId, (BYTE)index);
        if (sameCount && !frame->IsDeviceLost(found[i].dwDevId)) continue;
        WCHAR name[256] = {};
        serial->m_pfnGetDevName(found[i].dwDevId, name, 256);
        name[255] = 0;
        CStringA ansi(CW2A(name, CP_THREAD_ACP));
        const CStringA head = ansi.Left(28);
        if (head.Find("Zodov") >= 0 || head.Find("ZODOV") >= 0) kept[nKept++] = found[i];
    }
    m_nAutoConnectCount = count;
    memcpy(m_autoConnectList, found, sizeof found);
    if (!nKept) return;
    // A tester back from a loss goes to a trace that waits for it (one that
    // could not open it, or one still recording that lost it), else back to
    // the open trace it left, which records again; only a tester whose
    // traces were all closed opens a new one. A tester open in a trace is
    // reconnected there; a trace that waits for it does not take it from
    // that one.
    for (int i = 0; i < nKept; ++i) {
        const DEVICE_ID id = kept[i].dwDevId;
        if (frame->IsDeviceLost(id)) {
            CTraceMDIDoc* into = frame->TraceWaitingFor(id);
            if (!into) into = frame->TraceLeftBy(id);
            if (into) {
                frame->ReconnectDevice(id, into);
                return;
            }
            continue;
        }
        for (CTraceMDIDoc* doc : TraceDocuments())
            if (doc->Devices().FindDevice(id)) {
                frame->ReconnectDevice(id);
                return;
            }
    }
    if (CTraceMDIDoc* doc = NewTraceDocument(kept, nKept)) frame->StartRecording(doc, TRUE);
}
