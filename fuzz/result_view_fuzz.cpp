// Arbitrary bytes as a result document, headless: opened as a protocol file
// and received as the frames of a transfer; every tab is then shown once,
// every box of an overview diagram clicked (the view rebuilds its tabs after
// each) and the header filled. The framework's own pages (overview, warning,
// notes, group containers) are the real ones; every other row of the
// record-type table is bound to a page that reads its record, so that all
// tab kinds are built.
#include "hmp5.h"
#include "measprotdoc.h"
#include "measprotview.h"
#include "mdlgview.h"
#include "mpentry.h"
#include "mptypes.h"
#include "pages/mpdiagramdlg.h"
#include "pages/parcontainers.h"
#include "temporary_wrappers.h"

#include <afxwin.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

enum : UINT { IDD_FUZZ_PAGE = 7990 };

const qx::DialogTemplate kPage{.style = DS_SETFONT | WS_CHILD, .cx = 100, .cy = 40};
QX_DIALOG(IDD_FUZZ_PAGE, kPage);

// Reads every byte of its record's body, as a page does when it fills.
class CFuzzPage : public CMDlgView {
public:
    explicit CFuzzPage(CWnd* parent) : CMDlgView(IDD_FUZZ_PAGE, parent) {}
    BOOL OnInitDialog() override {
        CMDlgView::OnInitDialog();
        unsigned sum = 0;
        if (m_pRecord && m_pContainer) {
            const BYTE* body = GetRecordBody();
            const size_t offset = MpBodyOffset(m_pContainer->GetVersion());
            for (size_t i = 0; body && m_pRecord->wLength > offset && i < m_pRecord->wLength - offset; ++i)
                sum += body[i];
        }
        if (auto* slot = static_cast<MpGroupPages*>(m_pGroupSlot))
            for (const tagMpDlgArray& entry : *slot)
                sum += entry.pRecord ? entry.pRecord->wLength : 0;
        SetWindowTextW(sum ? u"x" : u"");
        return TRUE;
    }
};

// The combined graph page of a line result reads the bits and SNR record
// of its container, which is not a result record.
class CFuzzGraphPage : public CFuzzPage {
public:
    using CFuzzPage::CFuzzPage;
    BOOL OnInitDialog() override {
        CMDlgView::OnInitDialog();
        unsigned sum = 0;
        const auto* bytes = reinterpret_cast<const BYTE*>(m_pRecord);
        for (size_t i = 0; bytes && i < sizeof(tagBitsSnrRecord); ++i)
            sum += bytes[i];
        SetWindowTextW(sum ? u"x" : u"");
        return TRUE;
    }
};

// Messages of the framework (an unsupported protocol version) are answered
// at once.
int AnswerOk(HWND, LPCWSTR, LPCWSTR, UINT) {
    return IDOK;
}

class CFuzzApp : public CWinApp {
public:
    CFuzzApp() : CWinApp(u"ResultViewFuzz") {}
};

struct Host {
    CFuzzApp app;
    CMDIFrameWnd* frame = nullptr;
    CDocTemplate* pTemplate = nullptr;
    std::filesystem::path dir;

    Host() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rvfuzz-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        setenv("QX_REGISTRY_DIR", (dir / "registry").string().c_str(), 1);
        setenv("QX_DISPLAY", "headless", 1);
        app.InitApplication();
        qx::SetMessageBoxHandler(AnswerOk);
        Announcement(&pTemplate, 0);
        SetMPSWOptions(1);
        frame = new CMDIFrameWnd;
        frame->Create(nullptr, u"fuzz");
        app.m_pMainWnd = frame;
        std::set<std::string> classes;
        for (UINT i = 0; i < MP_TYPE_TABLE_ROWS; ++i)
            if (!MpTypeTable()[i].pfnCreate) classes.insert(MpTypeTable()[i].pszClass);
        for (UINT g = 0; g < MP_GROUP_COUNT; ++g)
            if (!MpGroupTable()[g].pfnCreate) classes.insert(MpGroupTable()[g].pszClass);
        for (const std::string& cls : classes) {
            static std::set<std::string> names; // the registry keeps the pointer
            const char* name = names.insert(cls).first->c_str();
            MpRegisterPageClass(name, MpCreatePage<CFuzzPage>, MpPlainFilter, nullptr);
        }
        // The ADSL family's companion, table and graph pages of the line results.
        for (const char* name : {"CADSLRes", "CAdslVodovoRes", "CAdslCommonRes", "CBitsTab", "CSnmTab"})
            if (!MpFindClassCreator(name)) MpRegisterNamedCreator(name, MpCreatePage<CFuzzPage>);
        if (!MpFindClassCreator("CGraphs")) MpRegisterNamedCreator("CGraphs", MpCreatePage<CFuzzGraphPage>);
    }
    ~Host() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Host& TheHost() {
    static Host* host = new Host; // lives as long as the process
    return *host;
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Clicks box i of the overview page the view shows (if it has one), then
// lets the view rebuild its tabs.
bool ClickDiagramBox(CMeasProtView* view, INT_PTR i) {
    auto* page = dynamic_cast<CMPDiagramDlg*>(view->m_pPage);
    if (!page || i >= page->m_wndDiagram.Elements().GetSize()) return false;
    CRect place;
    page->m_wndDiagram.GetWindowRect(&place);
    page->ScreenToClient(&place);
    const CPoint at = page->m_wndDiagram.Elements()[i]->CenterPoint() + place.TopLeft();
    page->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    page->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    PumpMessages();
    return true;
}

void ShowEveryTab(CDocument* doc) {
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    auto* view = pos ? dynamic_cast<CMeasProtView*>(doc->GetNextView(pos)) : nullptr;
    if (!view) return;
    const int count = view->m_wndTabs.GetItemCount();
    for (int i = 0; i < count; ++i) {
        view->NextPage();
        if (auto* lineResult = dynamic_cast<CParLineResult*>(view->m_pPage)) {
            lineResult->StepCursorLeft();
            lineResult->GetCurrentRecordType();
        }
    }
    // The overview is the first tab, where the loop ends (it starts on it);
    // after each click the view shows it anew.
    if (count > 0 && view->m_wndTabs.GetCurSel() != 0) {
        view->m_wndTabs.SetCurSel(0);
        view->ShowPage(0);
    }
    for (INT_PTR box = 0; ClickDiagramBox(view, box); ++box) {
    }
    CString title;
    int counter = 0;
    for (const tagMpDlgArray& tab : view->m_aTabs)
        view->GetPartTitle(title, tab.nTitle, &counter, tab.pRecord, tab.nGroup, 0);
}

// A frame of the device link around data: kind at 16, length at 18.
std::vector<BYTE> Frame(BYTE kind, const uint8_t* data, size_t size) {
    std::vector<BYTE> f(20, 0);
    f[16] = kind;
    const WORD length = static_cast<WORD>(size > 0xFFFF ? 0xFFFF : size);
    f[18] = BYTE(length);
    f[19] = BYTE(length >> 8);
    f.insert(f.end(), data, data + length);
    return f;
}

// The bytes as a transfer: a start frame with the first half, then the
// rest as a continuation (mode 0 shows the protocol when complete). True
// when the transfer completed.
bool ReceiveHalves(CMeasProtDoc* doc, const uint8_t* data, size_t size) {
    CSetDocument* base = doc;
    const size_t half = size / 2;
    const int first = base->ReceiveBlock(1, Frame(0xFD, data, half).data(), 0);
    const int second = base->ReceiveBlock(1, Frame(0xFE, data + half, size - half).data(), 0);
    return first == 2 || second == 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Host& host = TheHost();
    if (!host.pTemplate) return 0;
    const std::filesystem::path file = host.dir / "input.hmp";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    if (CDocument* doc = host.pTemplate->OpenDocumentFile(CString(file.u16string().c_str()))) {
        ShowEveryTab(doc);
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
    }
    // The same bytes as a transfer. A document without a frame receives
    // them first; only a transfer that completes has something to show, and
    // is received again by a document opened as the program opens one for a
    // transfer, with its frame and view (the frame of a transfer that never
    // completes would be the same for every input).
    bool completes = false;
    if (auto* probe = dynamic_cast<CMeasProtDoc*>(host.pTemplate->CreateNewDocument())) {
        if (probe->OnNewDocument()) completes = ReceiveHalves(probe, data, size);
        probe->SetModifiedFlag(FALSE);
        probe->OnCloseDocument();
    }
    if (auto* doc =
            completes ? dynamic_cast<CMeasProtDoc*>(host.pTemplate->OpenDocumentFile(nullptr)) : nullptr) {
        ReceiveHalves(doc, data, size);
        ShowEveryTab(doc);
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
    }
    DeleteTemporaryWrappers();
    return 0;
}
