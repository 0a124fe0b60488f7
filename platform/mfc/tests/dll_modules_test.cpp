// Libraries loaded by name from build/bin: an extension library's resources
// and classes join the program's search through CDynLinkLibrary and leave it
// when it unloads; a regular library's own application starts with it and
// ends before it unloads.
#include "afxwin.h"
#include "ui/res_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

enum { IDS_EXT_TEXT = 8100, IDD_EXT_FORM = 8101 };

// Another module that has the same ids and registered before the library:
// without the chain, the broad search finds it first.
char g_decoyAnchor = 0;
HMODULE Decoy() {
    return reinterpret_cast<HMODULE>(&g_decoyAnchor);
}
const WCHAR kDecoyText[] = u"From another module";
const qx::DialogTemplate kDecoyForm{.style = WS_CHILD, .cx = 10, .cy = 10};

template <class Fn> Fn Export(HMODULE lib, LPCSTR name) {
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(lib, name)));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

std::u16string LoadText(UINT id) {
    CString s;
    if (!s.LoadString(id)) return u"<none>";
    return s.GetString();
}

class DllModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        qx::RegisterResource(Decoy(), RT_STRING, IDS_EXT_TEXT, kDecoyText, 19);
        qx::RegisterResource(Decoy(), RT_DIALOG, IDD_EXT_FORM, &kDecoyForm);
    }
    void TearDown() override {
        qx::UnregisterResource(Decoy(), RT_STRING, IDS_EXT_TEXT, kDecoyText);
        qx::UnregisterResource(Decoy(), RT_DIALOG, IDD_EXT_FORM, &kDecoyForm);
        unsetenv("QX_DLL_PATH");
    }
};

TEST_F(DllModulesTest, ExtensionLibraryJoinsTheProgramsSearchUntilItUnloads) {
    ASSERT_EQ(LoadText(IDS_EXT_TEXT), u"From another module");
    ASSERT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_EXT_FORM), RT_DIALOG), Decoy());

    HMODULE lib = LoadLibraryW(u"ExtTestLib.dll");
    ASSERT_NE(lib, nullptr) << GetLastError();
    EXPECT_EQ(Export<HMODULE (*)()>(lib, "ExtTestModule")(), lib);
    EXPECT_EQ(qx::LinkedLibraries(nullptr), std::vector<HMODULE>{lib});

    // The library's string and template come before the other module's; the
    // program's own resource module still comes first.
    EXPECT_EQ(LoadText(IDS_EXT_TEXT), u"From the extension library");
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_EXT_FORM), RT_DIALOG), lib);
    // The framework's own messages are still its own, not the library's
    // string of the same number.
    EXPECT_EQ(LoadText(AFX_IDP_FAILED_TO_CREATE_DOC), u"Failed to create empty document.");

    // The template builds a window from the program.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AFX_WND, u"host", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    HINSTANCE where = AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_EXT_FORM), RT_DIALOG);
    HWND form = CreateDialogParamW(where, MAKEINTRESOURCEW(IDD_EXT_FORM), host.m_hWnd, nullptr, 0);
    ASSERT_NE(form, nullptr);
    WCHAR label[64] = {};
    GetDlgItemTextW(form, 1001, label, 64);
    EXPECT_EQ(std::u16string(label), u"Extension form");
    DestroyWindow(form);
    host.DestroyWindow();

    // Its classes are found by name and made from the program.
    CRuntimeClass* thing = CRuntimeClass::FromName("CExtTestThing");
    ASSERT_NE(thing, nullptr);
    CObject* made = thing->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(thing));
    delete made;

    // A second link (as an export may add) does not list it twice; unloading
    // takes every link away.
    Export<void (*)()>(lib, "ExtTestLinkAgain")();
    EXPECT_EQ(qx::LinkedLibraries(nullptr), std::vector<HMODULE>{lib});
    ASSERT_TRUE(FreeLibrary(lib));
    EXPECT_TRUE(qx::LinkedLibraries(nullptr).empty());
    EXPECT_EQ(LoadText(IDS_EXT_TEXT), u"From another module");
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_EXT_FORM), RT_DIALOG), Decoy());
}

TEST_F(DllModulesTest, TermWithoutUnloadLeavesTheSearchToo) {
    AFX_EXTENSION_MODULE state{};
    EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
    ASSERT_TRUE(AfxInitExtensionModule(state, Decoy()));
    EXPECT_TRUE(state.bInitialized);
    EXPECT_EQ(state.hResource, Decoy());
    new CDynLinkLibrary(state);
    EXPECT_EQ(qx::LinkedLibraries(nullptr), std::vector<HMODULE>{Decoy()});
    AfxTermExtensionModule(state);
    EXPECT_TRUE(qx::LinkedLibraries(nullptr).empty());
}

TEST_F(DllModulesTest, RegularLibrarysApplicationStartsWithItAndEndsBeforeItUnloads) {
    unsetenv("QX_APPLIB_EXIT");
    HMODULE lib = LoadLibraryW(u"AppTestLib.dll");
    ASSERT_NE(lib, nullptr) << GetLastError();
    EXPECT_EQ(Export<int (*)()>(lib, "AppTestInitCount")(), 1)
        << "started once, as the library's application";
    const WCHAR* name = Export<const WCHAR* (*)()>(lib, "AppTestAppName")();
    EXPECT_EQ(std::u16string(name ? name : u"<none>"), u"App Test Library");
    EXPECT_EQ(getenv("QX_APPLIB_EXIT"), nullptr);

    ASSERT_TRUE(FreeLibrary(lib));
    const char* seen = getenv("QX_APPLIB_EXIT");
    ASSERT_NE(seen, nullptr) << "ExitInstance did not run";
    EXPECT_STREQ(seen, "own app; library state; library still loaded");
    unsetenv("QX_APPLIB_EXIT");
}

} // namespace
