// A document type added by a separately built library (build/bin/
// DocviewTestLib.so): its template joins the host's manager, File New
// offers both types, the library's menu is merged while its document is
// active, commands reach the library's document, and files of its
// extension open with its template.
#include "docview_sample.h"
#include "mfc/bars_control.h"
#include "testkit/testkit.h"

#include <fstream>

using namespace mfctest;

namespace docview {
namespace {

typedef BOOL (*AnnounceFn)(CMultiDocTemplate**);
typedef int (*MarksFn)(CDocument*);

const std::string kLibPath = std::string(QX_TEST_BIN_DIR) + "/DocviewTestLib.so";

// Answers the "New" dialog with the entry named choice (empty: Cancel),
// recording the entries offered.
void ChooseNewType(const CString& choice, std::vector<CString>* offered) {
    qx::testkit::OnNextModal([choice, offered](HWND dlg) {
        HWND list = ::GetDlgItem(dlg, 100);
        int n = (int)::SendMessageW(list, LB_GETCOUNT, 0, 0);
        int pick = -1;
        for (int i = 0; i < n; ++i) {
            WCHAR buf[64] = {};
            ::SendMessageW(list, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
            offered->push_back(buf);
            if (choice == buf) pick = i;
        }
        if (pick < 0) {
            qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
            return;
        }
        ::SendMessageW(list, LB_SETCURSEL, (WPARAM)pick, 0);
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
}

class LibraryTemplate : public SampleFixture {
protected:
    void SetUp() override {
        lib = ::LoadLibraryW(qx::FromUtf8(kLibPath).c_str());
        ASSERT_NE(lib, nullptr);
        announce = (AnnounceFn)::GetProcAddress(lib, "DocviewAnnounce");
        marks = (MarksFn)::GetProcAddress(lib, "DocviewMarks");
        ASSERT_TRUE(announce && marks);
        SampleFixture::SetUp();
    }
    void TearDown() override {
        // The application (and with it the library's template) goes before
        // the library's code.
        SampleFixture::TearDown();
        ::FreeLibrary(lib);
    }
    HMODULE lib = nullptr;
    AnnounceFn announce = nullptr;
    MarksFn marks = nullptr;
};

TEST_F(LibraryTemplate, TheLibrarysTemplateServesTheHostsFileCommands) {
    CMultiDocTemplate* libTemplate = nullptr;
    ASSERT_TRUE(announce(&libTemplate));
    ASSERT_NE(libTemplate, nullptr);
    EXPECT_EQ(libTemplate->GetResourceInstance(), (HINSTANCE)lib); // its own resources
    POSITION pos = app->GetFirstDocTemplatePosition();
    EXPECT_EQ(app->GetNextDocTemplate(pos), tmpl);
    EXPECT_EQ(app->GetNextDocTemplate(pos), libTemplate);
    EXPECT_EQ(pos, nullptr);
    CString name;
    ASSERT_TRUE(libTemplate->GetDocString(name, CDocTemplate::docName));
    EXPECT_EQ(name, u"Result");

    // File New asks which type; cancelled, nothing is made.
    std::vector<CString> offered;
    ChooseNewType(CString(), &offered);
    Command(ID_FILE_NEW);
    EXPECT_EQ(offered, (std::vector<CString>{u"Trace", u"Result"}));
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);

    offered.clear();
    ChooseNewType(u"Result", &offered);
    Command(ID_FILE_NEW);
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Title(child), u"Result1");
    CDocument* doc = child->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDocTemplate(), libTemplate);
    EXPECT_EQ(marks(doc), 0); // the library's class

    // Its menu (from the library's resources) is the frame's now.
    HMENU bar = ::GetMenu(main->m_hWnd);
    EXPECT_EQ(bar, libTemplate->m_hMenuShared);
    WCHAR text[64] = {};
    ::GetMenuStringW(bar, 1, text, 64, MF_BYPOSITION);
    EXPECT_EQ(CString(text), u"&Result");
    Command(7001); // the library's "Mark"
    EXPECT_EQ(marks(doc), 1);

    // A file with the library's extension opens with its template, one
    // with the host's extension with the host's.
    std::ofstream(TempDir() + "/a.res").put('\0');
    CDocument* opened = app->OpenDocumentFile(TempPath("a.res"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetDocTemplate(), libTemplate);
    EXPECT_EQ(marks(opened), 0);
}

TEST_F(LibraryTemplate, AToolbarFromTheLibrarysResources) {
    auto module = (HMODULE(*)())::GetProcAddress(lib, "DocviewModule");
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(module(), lib);
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(main));
    EXPECT_FALSE(bar.LoadToolBar(7999)); // nobody's
    ASSERT_TRUE(bar.LoadToolBar((HINSTANCE)lib, 7000));
    EXPECT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetItemID(2), 7001u);
    EXPECT_EQ(bar.CommandToIndex(ID_FILE_NEW), 0);
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle()); // put back
}

TEST(DocviewLibrary, AnnouncingWithoutAnApplicationFails) {
    HMODULE lib = ::LoadLibraryW(qx::FromUtf8(kLibPath).c_str());
    ASSERT_NE(lib, nullptr);
    auto announce = (AnnounceFn)::GetProcAddress(lib, "DocviewAnnounce");
    ASSERT_NE(announce, nullptr);
    ASSERT_EQ(AfxGetApp(), nullptr);
    CMultiDocTemplate* t = nullptr;
    EXPECT_FALSE(announce(&t));
    EXPECT_EQ(t, nullptr);
    ::FreeLibrary(lib);
}

} // namespace
} // namespace docview
