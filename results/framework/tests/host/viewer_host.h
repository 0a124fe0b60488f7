// The test host of the result viewer: an MDI application with the host's
// menu and accelerators 1010, its version block and string 59342, and
// "HmpDir" in its settings. It binds QXMeasProt.dll by name as the main
// program does and drives documents through the template it gets.
#pragma once

#include "hmp5.h"
#include "measprotdoc.h"
#include "measprotview.h"
#include "mdlgview.h"
#include "mptypes.h"
#include "setdocument.h"

#include <afxwin.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Readable CString values in test messages.
inline void PrintTo(const CString& s, std::ostream* os) {
    *os << '"' << CStringA(s).GetString() << '"';
}

namespace viewerhost {

using Bytes = std::vector<BYTE>;

enum : UINT {
    IDR_HOST_MAIN = 128,
    IDR_HOST_TRACE = 1010,
    ID_HOST_MARK = 33001,
    IDD_TEST_PAGE = 7900,
    IDC_TEST_PAGE_TEXT = 7901,
};

// The main window: records what result views send it.
class CHostFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CHostFrame)

public:
    std::vector<WPARAM> menus;         // WM_VIEW_MENU
    std::vector<LPARAM> contextPoints; // WM_CONTEXTMENU from a view

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CHostApp : public CWinApp {
public:
    CHostApp() : CWinApp(u"ViewerHost") {}
};

// The library's exports, bound by name.
struct BoundViewer {
    HMODULE module = nullptr;
    DWORD(WINAPI* version)() = nullptr;
    BOOL(WINAPI* announce)(CDocTemplate**, UINT) = nullptr;
    BOOL(WINAPI* options)(BYTE) = nullptr;
    bool Load();
};

// A page of the tests: shows the type and line of its record.
class CTestPage : public CMDlgView {
public:
    explicit CTestPage(CWnd* parent) : CMDlgView(IDD_TEST_PAGE, parent) {}
    BOOL OnInitDialog() override;
    static int s_nAlive;
    CTestPage(const CTestPage&) = delete;
    CTestPage& operator=(const CTestPage&) = delete;
    ~CTestPage() override { --s_nAlive; }
    static CMDlgView* Create(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot slot);
};

// Frames and files.
void PutW(Bytes& b, WORD v);
void PutD(Bytes& b, DWORD v);
Bytes RecV5(WORD type, const Bytes& body);
Bytes RecV6(WORD type, WORD line, const Bytes& body);
Bytes Join(const std::vector<Bytes>& parts);
// A device-link frame: 16 header bytes, kind, flag, u16 length, data.
Bytes Frame(BYTE kind, const Bytes& data);
// A whole .hmp file of the version's file type.
Bytes HmpFile(int version, const std::vector<Bytes>& records);
void WriteFile(const std::filesystem::path& path, const Bytes& bytes);
Bytes ReadFile(const std::filesystem::path& path);

class ViewerHost : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The application with its main window, the template announced with
    // menu 1010 and the options set.
    void StartHost(BYTE options = 1);
    // A new document through the template, shown in its frame.
    CMeasProtDoc* NewDocument();
    CMeasProtDoc* OpenDocument(const std::filesystem::path& path);
    static CMeasProtView* ViewOf(CDocument* doc);
    static std::vector<std::u16string> TabTexts(CMeasProtView* view);
    int Receive(CMeasProtDoc* doc, DWORD devId, const Bytes& frame, int mode);

    std::filesystem::path tmp;
    std::filesystem::path hmpDir;
    BoundViewer viewer;
    std::unique_ptr<CHostApp> app;
    CHostFrame* frame = nullptr;
    CDocTemplate* resultTemplate = nullptr;
};

} // namespace viewerhost
