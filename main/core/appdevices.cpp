// The application's traces of the testers: a new recording trace of the
// chosen devices, the configuration-management commands, the automatic
// connection of serial testers, and the recovery of recordings that a crash
// left unfinished.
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

namespace {

// Connects every device of the list and switches the recording on; a device
// that does not connect stays in the document.
void StartRecording(CMainFrame* frame, CTraceMDIDoc* doc, const DEVICE_ENTRY* list, int count) {
    for (int i = 0; i < count; ++i)
        frame->ConnectDevice(list[i].dwDevId);
    doc->SetConnect(TRUE);
}

} // namespace

void CZodovMDIApp::NewTrace() {
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!frame) return;
    DEVICE_ENTRY list[TRACEFILE_MAX_DEVICES] = {};
    const UINT count = frame->ChooseDevices(list, TRACEFILE_MAX_DEVICES);
    if (!count) return;
    if (CTraceMDIDoc* doc = NewTraceDocument(list, (int)count)) StartRecording(frame, doc, list, (int)count);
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
    // A trace that stopped when its tester went away stays as it ended: a
    // tester back from there goes to a trace that still records it, else to
    // a new one.
    for (int i = 0; i < nKept; ++i) {
        const bool lost = frame->IsDeviceLost(kept[i].dwDevId);
        for (CTraceMDIDoc* doc : TraceDocuments()) {
            if ((!lost || doc->IsRecording()) && doc->Devices().FindDevice(kept[i].dwDevId)) {
                frame->ReconnectDevice(kept[i].dwDevId);
                return;
            }
        }
    }
    if (CTraceMDIDoc* doc = NewTraceDocument(kept, nKept)) StartRecording(frame, doc, kept, nKept);
}

// ---- recovery ---------------------------------------------------------------------------------

BOOL IsRecordingTempName(const CString& path);

void CZodovMDIApp::RecoverTmpFiles() {
    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"TmpFile")) return;
    for (int n = 1; n <= TMPFILE_VALUES; ++n) {
        CString name, path;
        name.Format(u"%s%d", u"TmpFile", n);
        if (!reg.ReadString(name, path, FALSE)) continue;
        // Only a recording's own temporary file is ever deleted; any other
        // value is dropped with its file left alone.
        if (!IsRecordingTempName(path)) {
            reg.m_key.DeleteValue(name);
            continue;
        }
        HANDLE h =
            ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_SHARING_VIOLATION) continue; // another instance records into it
            LPWSTR system = nullptr;
            ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, error, 0, (LPWSTR)&system, 0, nullptr);
            CString format, text;
            format.LoadString(IDS_TMPFILE_DAMAGED);
            text.Format(format, ShownPath(path).GetString(), (int)error, system ? system : u"");
            if (system) ::LocalFree(system);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            ::DeleteFileW(path);
            reg.OpenSubKey(u"TmpFile");
            reg.m_key.DeleteValue(name);
            continue;
        }
        ::CloseHandle(h);
        CString format, text;
        format.LoadString(IDS_TMPFILE_REOPEN);
        text.Format(format, ShownPath(path).GetString());
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            OpenDocumentFile(path);
        } else {
            ::DeleteFileW(path);
            reg.OpenSubKey(u"TmpFile");
            reg.m_key.DeleteValue(name);
        }
    }
}
