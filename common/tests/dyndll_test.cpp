// The run-time binder against real libraries loaded by name: one with the
// program's interface version, one newer, one without "Version".
#include "dyndll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Box {
    std::u16string text;
    UINT type = 0;
};
// The message box handler is a plain function without a context argument, so what it records has
// to be global; SetUp empties it for each test.
std::vector<Box> g_boxes;

// Stands in for the message box: it keeps text and type and answers OK at once, so no test waits
// for a user. A null text is stored as empty because a string cannot be built from null.
int RecordBox(HWND, LPCWSTR text, LPCWSTR, UINT type) {
    g_boxes.push_back({text ? text : u"", type});
    return IDOK;
}

class CTestLibDLL : public CDynDLL {
public:
    explicit CTestLibDLL(LPCWSTR name) : m_name(name) {}
    BOOL Load() override {
        if (!LoadLibrary(m_name)) return FALSE;
        // The version is checked before anything is bound, so m_pfnAnswer stays null when the
        // library is refused.
        if (!CheckVersion(QX_SUITE_VERSION)) return FALSE;
        return BindExport(m_pfnAnswer, "Answer");
    }
    typedef int(WINAPI* PFN_Answer)();
    PFN_Answer m_pfnAnswer = nullptr;

private:
    // Only the pointer is kept, so the name must outlive the binder; the tests pass string
    // literals.
    LPCWSTR m_name;
};

class DynDll : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        g_boxes.clear();
        // The earlier handler is kept for TearDown, which puts it back so that later tests do not
        // record here.
        previous_ = qx::SetMessageBoxHandler(RecordBox);
    }
    void TearDown() override {
        qx::SetMessageBoxHandler(previous_);
        unsetenv("QX_DLL_PATH");
    }
    qx::MessageBoxHandler previous_ = nullptr;
};

TEST_F(DynDll, BindsALibraryOfTheSameVersion) {
    CTestLibDLL dll(u"QxTestSuiteLib.dll");
    ASSERT_TRUE(dll.Load());
    ASSERT_NE(dll.m_pfnAnswer, nullptr);
    EXPECT_EQ(dll.m_pfnAnswer(), 42);
    HMODULE loaded = dll.GetModule();
    EXPECT_TRUE(dll.IsAvailable());
    EXPECT_EQ(dll.GetModule(), loaded) << "a loaded binder is not reloaded";
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_TRUE(dll.Unload());
    EXPECT_FALSE(dll.Unload()) << "nothing left to free";
}

TEST_F(DynDll, ANewerLibraryIsRefusedWithTheConflictMessage) {
    CTestLibDLL dll(u"QxTestNewerLib.dll");
    EXPECT_FALSE(dll.Load());
    EXPECT_EQ(dll.m_pfnAnswer, nullptr) << "nothing is bound after a conflict";
    ASSERT_NE(dll.GetModule(), nullptr) << "the library stays loaded until the binder goes";
    WCHAR path[MAX_PATH] = {};
    // The message names the module by its full path, not by the name given to the binder, so the
    // expected text is built from the loaded module.
    ASSERT_GT(::GetModuleFileNameW(dll.GetModule(), path, MAX_PATH), 0u);
    ASSERT_EQ(g_boxes.size(), 1u);
    // Both version numbers are written out: the application's must follow QX_SUITE_VERSION when
    // that changes, and the module's is one higher.
    EXPECT_EQ(g_boxes[0].text, u"Version conflict in module [" + std::u16string(path) +
                                   u"]!\nApplication version: 0x3002C\nModule version: 0x3002D");
    // The mask removes icon and modality flags, leaving the button set to compare.
    EXPECT_EQ(g_boxes[0].type & MB_TYPEMASK, (UINT)MB_OK);
}

TEST_F(DynDll, LibrariesWithoutVersionOrFileAreRefusedSilently) {
    for (LPCWSTR name : {u"QxTestNoVersionLib.dll", u"QxNoSuchLibrary.dll"}) {
        // Two binders per name keep the attempts apart: IsAvailable and Load each start from an
        // unused one.
        CTestLibDLL fresh(name);
        EXPECT_FALSE(fresh.IsAvailable()) << qx::ToUtf8(name);
        EXPECT_EQ(fresh.GetModule(), nullptr) << qx::ToUtf8(name);
        CTestLibDLL dll(name);
        EXPECT_FALSE(dll.Load()) << qx::ToUtf8(name);
    }
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DynDll, IsAvailableOnAnUnloadedBinderTriesAndLeavesItUnloaded) {
    CTestLibDLL dll(u"QxTestSuiteLib.dll");
    EXPECT_TRUE(dll.IsAvailable());
    EXPECT_EQ(dll.GetModule(), nullptr);
}

TEST_F(DynDll, TheLibraryStaysWhileAnyBinderHoldsIt) {
    // Holding the first binder by pointer lets the test destroy it while the second is still in
    // use.
    auto first = std::make_unique<CTestLibDLL>(u"QxTestSuiteLib.dll");
    CTestLibDLL second(u"QxTestSuiteLib.dll");
    ASSERT_TRUE(first->Load());
    ASSERT_TRUE(second.Load());
    EXPECT_EQ(first->GetModule(), second.GetModule());
    first.reset();
    // Still mapped: its file name is known and its export answers.
    WCHAR path[MAX_PATH] = {};
    EXPECT_GT(::GetModuleFileNameW(second.GetModule(), path, MAX_PATH), 0u);
    EXPECT_EQ(second.m_pfnAnswer(), 42);
}

} // namespace
