/*
 * Provides the host side of the viewer tests: the resources a main program would carry, a frame
 * that records what views send, builders for records, frames and files, and the fixture around
 * them. SetUp makes a private directory, points registry and library search at it through the
 * environment, writes the settings and then binds the library. StartHost creates the application
 * before the announcement and the main window after it. Test data goes from the record builders
 * through HmpFile and WriteFile into OpenDocument. TearDown undoes this in reverse, with the
 * library released after the application.
 */
#include "viewer_host.h"

#include "regstorage.h"
#include "testkit/testkit.h"
#include "win/module_exports.h"

#include <cstdlib>
#include <fstream>

namespace viewerhost {

namespace {

const qx::MenuEntry kMainMenu[] = {
    qx::Popup(u"&File"),
    qx::Item(u"&New", ID_FILE_NEW),
    qx::EndPopup(),
};
QX_MENU(IDR_HOST_MAIN, kMainMenu);

const qx::MenuEntry kTraceMenu[] = {
    qx::Popup(u"&Host File"), qx::Item(u"&Mark", ID_HOST_MARK),         qx::EndPopup(),
    qx::Popup(u"&Window"),    qx::Item(u"&Cascade", ID_WINDOW_CASCADE), qx::EndPopup(),
};
QX_MENU(IDR_HOST_TRACE, kTraceMenu);

// One entry by intention: the entry test counts the copied accelerators and expects exactly one.
const ACCEL kTraceAccel[] = {{FVIRTKEY | FCONTROL, 'M', ID_HOST_MARK}};
QX_ACCELERATORS(IDR_HOST_TRACE, kTraceAccel);

// LoadFrame uses the id IDR_HOST_MAIN for the menu above and for this title alike. The second
// string ends in a backslash so that the name of a version value can follow it.
const qx::StringTableEntry kStrings[] = {
    {IDR_HOST_MAIN, u"Viewer host"},
    {59342, u"\\StringFileInfo\\040704b0\\"},
};
QX_STRING_TABLE(kStrings);

const qx::DialogItem kPageItems[] = {
    qx::LText(u"", IDC_TEST_PAGE_TEXT, 4, 4, 200, 10),
};
const qx::DialogTemplate kPage{.style = DS_SETFONT | WS_CHILD, .cx = 220, .cy = 60, .items = kPageItems};
QX_DIALOG(IDD_TEST_PAGE, kPage);

} // namespace

} // namespace viewerhost

QX_VERSION_INFO({
    .fileVersion = {4, 5, 6, 7},
    .productVersion = {4, 5, 6, 7},
    .FileVersion = u"4.5.6.7",
    .ProductVersion = u"4.5.6.7",
    .OriginalFilename = u"ZodovMDI.exe",
});

namespace viewerhost {

IMPLEMENT_DYNCREATE(CHostFrame, CMDIFrameWnd)

LRESULT CHostFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded messages end here with 0 and do not reach CMDIFrameWnd, so tests see them without
    // any further effect.
    if (message == WM_VIEW_MENU) {
        menus.push_back(wParam);
        return 0;
    }
    if (message == WM_CONTEXTMENU) {
        contextPoints.push_back(lParam);
        return 0;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

bool BoundViewer::Load() {
    module = ::LoadLibraryW(u"QXMeasProt.dll");
    // A missing export also gives false, but then the module stays loaded; TearDown frees it in
    // either case.
    if (!module) return false;
    version = reinterpret_cast<decltype(version)>(::GetProcAddress(module, "Version"));
    announce = reinterpret_cast<decltype(announce)>(::GetProcAddress(module, "Announcement"));
    options = reinterpret_cast<decltype(options)>(::GetProcAddress(module, "SetMPSWOptions"));
    return version && announce && options;
}

int CTestPage::s_nAlive = 0;

BOOL CTestPage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    CString text;
    // A page without a record shows an empty text. The mask removes the flag bits, so the bare
    // type number is shown.
    if (m_pRecord)
        text.Format(u"type %d line %d", int(m_pRecord->wType & MP_TYPE_MASK), int(m_pRecord->wLine));
    SetDlgItemText(IDC_TEST_PAGE_TEXT, text);
    return TRUE;
}

CMDlgView* CTestPage::Create(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot slot) {
    // Counts up here because the destructor counts down; a page made without going through Create
    // would leave the count one too low.
    ++s_nAlive;
    return MpCreatePage<CTestPage>(parent, record, container, slot);
}

// Low byte first: 0x1234 is stored as 0x34, 0x12.
void PutW(Bytes& b, WORD v) {
    b.push_back(BYTE(v));
    b.push_back(BYTE(v >> 8));
}
void PutD(Bytes& b, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(BYTE(v >> (8 * i)));
}
Bytes RecV5(WORD type, const Bytes& body) {
    Bytes r;
    // The length counts its own two bytes and the type as well: a body of 1 byte gives 5.
    PutW(r, WORD(4 + body.size()));
    PutW(r, type);
    r.insert(r.end(), body.begin(), body.end());
    return r;
}
Bytes RecV6(WORD type, WORD line, const Bytes& body) {
    Bytes r;
    // The length includes the six bytes of length, type and line, so body byte 0 is byte 6 of the
    // record.
    PutW(r, WORD(6 + body.size()));
    PutW(r, type);
    PutW(r, line);
    r.insert(r.end(), body.begin(), body.end());
    return r;
}
Bytes Join(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
Bytes Frame(BYTE kind, const Bytes& data) {
    Bytes f(16, 0);
    f.push_back(kind);
    f.push_back(0);
    // Just the data is counted, not the 20 bytes in front of it.
    PutW(f, WORD(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
}
Bytes HmpFile(int version, const std::vector<Bytes>& records) {
    const char* name =
        version == 6 ? "*Tarvo GmbH Vorn.- Meas. Protocol V6" : "*Tarvo GmbH Vorn.- Meas. Protocol V5";
    Bytes f;
    PutW(f, 42);
    PutD(f, 0x00030000);
    Bytes type(36, 0);
    // The leading asterisk is skipped. Copying stops at 35 characters, so the last of the 36 bytes
    // stays zero and ends the text.
    for (size_t i = 0; name[i + 1] && i < 35; ++i)
        type[i] = BYTE(name[i + 1]);
    f.insert(f.end(), type.begin(), type.end());
    Bytes body(25, 0);
    body[9] = 25;
    // The record count follows the 25 leading bytes; without records the body is 27 bytes long.
    PutW(body, WORD(records.size()));
    for (const Bytes& r : records)
        body.insert(body.end(), r.begin(), r.end());
    PutD(f, DWORD(body.size()));
    f.insert(f.end(), body.begin(), body.end());
    return f;
}
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void ViewerHost::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mpview-XXXXXX").string();
    // mkdtemp writes the unique name into the pattern itself, which is why it needs a string it
    // can change.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    tmp = pattern;
    hmpDir = tmp / "Hmp";
    std::filesystem::create_directories(hmpDir);
    // Both variables must be set before the registry is opened and the library loaded below, or
    // these would use the surroundings of the test run.
    setenv("QX_REGISTRY_DIR", (tmp / "registry").string().c_str(), 1);
    setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
    {
        CRegStorage reg;
        ASSERT_TRUE(reg.Open(FALSE) && reg.OpenSubKey(u"Directory"));
        reg.WriteString(u"HmpDir", CString(hmpDir.u16string().c_str()));
    }
    qx::testkit::Reset();
    ASSERT_TRUE(viewer.Load());
}

void ViewerHost::TearDown() {
    if (app && app->m_pMainWnd) {
        for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
            CDocTemplate* pTemplate = app->GetNextDocTemplate(t);
            // A modified document would ask about saving when the main window closes.
            for (POSITION d = pTemplate->GetFirstDocPosition(); d;)
                pTemplate->GetNextDoc(d)->SetModifiedFlag(FALSE);
        }
        app->m_pMainWnd->SendMessage(WM_CLOSE);
    }
    qx::testkit::Pump();
    // The closed main window asked the loop to end; no loop runs here, and
    // the request left in the queue would stop every pump of the next test.
    MSG quit;
    while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // The application goes before the library is freed, because the template it holds came from
    // the library and is destroyed by code in there.
    app.reset();
    for (auto& problem : qx::testkit::TakeProblems())
        ADD_FAILURE() << problem;
    if (viewer.module) ::FreeLibrary(viewer.module);
    // With an error code, a directory that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
}

void ViewerHost::StartHost(BYTE options) {
    // A failed ASSERT in here leaves this helper, not the test that called it; the test continues
    // with what has been set up so far.
    app = std::make_unique<CHostApp>();
    app->InitApplication();
    ASSERT_TRUE(viewer.announce(&resultTemplate, IDR_HOST_TRACE));
    ASSERT_NE(resultTemplate, nullptr);
    ASSERT_TRUE(viewer.options(options));
    // The frame is a plain pointer because an MFC frame window deletes itself when it is
    // destroyed.
    frame = new CHostFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_HOST_MAIN));
    app->m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    // A fixed size keeps layout and drawing the same for each run.
    frame->MoveWindow(0, 0, 1100, 800);
}

CMeasProtDoc* ViewerHost::NewDocument() {
    CDocument* doc = resultTemplate ? resultTemplate->OpenDocumentFile(nullptr) : nullptr;
    qx::testkit::Pump();
    return dynamic_cast<CMeasProtDoc*>(doc);
}

CMeasProtDoc* ViewerHost::OpenDocument(const std::filesystem::path& path) {
    // StartHost must have run before: unlike NewDocument, this does not check the template for
    // null.
    CDocument* doc = resultTemplate->OpenDocumentFile(CString(path.u16string().c_str()));
    qx::testkit::Pump();
    return dynamic_cast<CMeasProtDoc*>(doc);
}

CMeasProtView* ViewerHost::ViewOf(CDocument* doc) {
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    return pos ? dynamic_cast<CMeasProtView*>(doc->GetNextView(pos)) : nullptr;
}

std::vector<std::u16string> ViewerHost::TabTexts(CMeasProtView* view) {
    std::vector<std::u16string> out;
    for (int i = 0; i < view->m_wndTabs.GetItemCount(); ++i) {
        // A fresh zeroed buffer for each tab keeps a failed read from repeating the text before
        // it; longer titles are cut at 127 characters.
        WCHAR text[128] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 128;
        view->m_wndTabs.GetItem(i, &item);
        out.emplace_back(text);
    }
    return out;
}

int ViewerHost::Receive(CMeasProtDoc* doc, DWORD devId, const Bytes& frame, int mode) {
    CSetDocument* base = doc;
    // The size of the frame is not passed on, so the length inside the frame has to match its
    // data.
    return base->ReceiveBlock(devId, frame.data(), mode);
}

} // namespace viewerhost
