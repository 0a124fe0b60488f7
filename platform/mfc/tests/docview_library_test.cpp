// A document type added by a separately built library (build/bin/
// DocviewTestLib.so): its template joins the host's manager, File New
// offers both types, the library's menu is merged while its document is
// active, commands reach the library's document, and files of its
// extension open with its template.
#include "docview_sample.h"

#include <fstream>

using namespace mfctest;

namespace docview {
namespace {

typedef BOOL (*AnnounceFn)(CMultiDocTemplate**);
typedef int (*MarksFn)(CDocument*);

const std::string kLibPath = std::string(QX_TEST_BIN_DIR) + "/DocviewTestLib.so";

CDocTemplate* g_choice = nullptr;
int g_chooserCalls = 0;
size_t g_offered = 0;

class LibraryTemplate : public SampleFixture {
protected:
    void SetUp() override {
        lib = ::LoadLibraryW(qx::FromUtf8(kLibPath).c_str());
        ASSERT_NE(lib, nullptr);
        announce = (AnnounceFn)::GetProcAddress(lib, "DocviewAnnounce");
        marks = (MarksFn)::GetProcAddress(lib, "DocviewMarks");
        ASSERT_TRUE(announce && marks);
        SampleFixture::SetUp();
        g_chooserCalls = 0;
        qx::SetTemplateChooser([](const CPtrList& templates) -> CDocTemplate* {
            ++g_chooserCalls;
            g_offered = (size_t)templates.GetCount();
            return g_choice;
        });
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
    g_choice = nullptr;
    Command(ID_FILE_NEW);
    EXPECT_EQ(g_chooserCalls, 1);
    EXPECT_EQ(g_offered, 2u);
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);

    g_choice = libTemplate;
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
