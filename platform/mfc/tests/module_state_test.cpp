// Module states and the string lookup without a module, with the real test
// library (build/bin/QxTestLib.so), whose string 100 differs from this
// program's.
#include "mfc/module_state.h"
#include "win/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

// String 101 is left out here and 102 is found only here, so a lookup's result shows which module
// answered. Entry 104 covers reordered, repeated, doubled and unmatched placeholders.
const qx::StringTableEntry kProgramStrings[] = {
    {100, u"Program string 100"},
    {102, u"Only in the program"},
    {103, u"Zodov %1"},
    {104, u"%2 before %1, %1 again, 100%% %3"},
};
QX_STRING_TABLE(kProgramStrings);

// Turns a null result into visible text, so a failed lookup can be compared and printed like any
// other.
std::u16string Text(const WCHAR* s) {
    return s ? std::u16string(s) : u"<none>";
}

// Looks a string up and checks the reported length as well. Starting at -1 exposes a lookup that
// never writes it; a missing string must report 0.
std::u16string Find(HINSTANCE module, UINT id) {
    int length = -1;
    const WCHAR* text = qx::FindStringResource(module, id, &length);
    EXPECT_EQ(length, text ? int(std::char_traits<char16_t>::length(text)) : 0);
    return Text(text);
}

class ModuleStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The search path has to be in place before LoadLibraryW runs.
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        lib_ = LoadLibraryW(u"QxTestLib.dll");
        ASSERT_NE(lib_, nullptr) << GetLastError();
        libState_ = Call<AFX_MODULE_STATE* (*)()>("QxTestStaticModuleState")();
        ASSERT_NE(libState_, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the library may not have
        // loaded.
        if (lib_) FreeLibrary(lib_);
        unsetenv("QX_DLL_PATH");
    }
    // Only looks the export up and casts it; the caller makes the call. A missing name fails the
    // test and still returns null, and Fn must match the export's real signature.
    template <class Fn> Fn Call(LPCSTR name) {
        auto fn = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(lib_, name)));
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }

    HMODULE lib_ = nullptr;
    AFX_MODULE_STATE* libState_ = nullptr;
};

TEST_F(ModuleStateTest, EachModuleHasItsOwnStaticState) {
    HMODULE program = GetModuleHandleW(nullptr);
    AFX_MODULE_STATE* own = AfxGetStaticModuleState();
    EXPECT_EQ(own->m_hCurrentInstanceHandle, program);
    EXPECT_FALSE(own->m_bDLL);
    EXPECT_EQ(AfxGetModuleState(), own) << "a thread that never switched uses the program's state";

    EXPECT_NE(libState_, own);
    EXPECT_EQ(libState_->m_hCurrentInstanceHandle, lib_);
    EXPECT_EQ(libState_->m_hCurrentResourceHandle, lib_);
    EXPECT_TRUE(libState_->m_bDLL);
    EXPECT_EQ(qx::ModuleStateOf(lib_), libState_);
    // No module handle means the program itself.
    EXPECT_EQ(qx::ModuleStateOf(nullptr), own);
}

TEST_F(ModuleStateTest, AnExportFindsItsOwnStringsThroughManageState) {
    EXPECT_EQ(Find(nullptr, 100), u"Program string 100");
    HINSTANCE resourceInside = nullptr;
    auto findManaged = Call<const WCHAR* (*)(UINT, HINSTANCE*)>("QxTestFindStringManaged");
    EXPECT_EQ(Text(findManaged(100, &resourceInside)), u"Library string 100");
    // The handle reported from inside the export is the library's, although the caller runs under
    // the program's state.
    EXPECT_EQ(resourceInside, lib_);
    EXPECT_EQ(Text(findManaged(102, &resourceInside)), u"Only in the program")
        << "falls back to other modules";
    EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState()) << "the export did not restore the state";
    EXPECT_EQ(Find(nullptr, 100), u"Program string 100");

    // CString::LoadString goes through the same lookup.
    CString s;
    {
        // The macro declares a local object that restores the former state, so the surrounding
        // braces decide how long the switch lasts.
        AFX_MANAGE_STATE(libState_);
        ASSERT_TRUE(s.LoadString(100));
        EXPECT_EQ(std::u16string(s.GetString()), u"Library string 100");
    }
    ASSERT_TRUE(s.LoadString(100));
    EXPECT_EQ(std::u16string(s.GetString()), u"Program string 100");
    // With an explicit module there is no fallback: 101 exists in the library, and the same lookup
    // in the program fails.
    EXPECT_TRUE(s.LoadString(lib_, 101));
    EXPECT_FALSE(s.LoadString(GetModuleHandleW(nullptr), 101));
}

TEST_F(ModuleStateTest, ManageStateSwitchesPerThreadAndRestoresInOrder) {
    AFX_MODULE_STATE* own = AfxGetStaticModuleState();
    {
        AFX_MANAGE_STATE(libState_);
        EXPECT_EQ(AfxGetModuleState(), libState_);
        EXPECT_EQ(AfxGetResourceHandle(), lib_);
        EXPECT_EQ(AfxGetInstanceHandle(), lib_);
        EXPECT_EQ(Find(nullptr, 100), u"Library string 100");
        EXPECT_EQ(Find(nullptr, 102), u"Only in the program");

        AFX_MODULE_STATE* seenByOtherThread = nullptr;
        // A new thread starts with the program's state and does not inherit the switch its creator
        // made.
        std::thread([&] { seenByOtherThread = AfxGetModuleState(); }).join();
        EXPECT_EQ(seenByOtherThread, own);
        {
            AFX_MANAGE_STATE(own);
            EXPECT_EQ(Find(nullptr, 100), u"Program string 100");
        }
        // Leaving the inner scope returns to the state that was current before it, not to the
        // program's.
        EXPECT_EQ(AfxGetModuleState(), libState_);
    }
    EXPECT_EQ(AfxGetModuleState(), own);
}

TEST_F(ModuleStateTest, ResourceHandleChoosesWhereStringsAreLookedUpFirst) {
    HINSTANCE saved = AfxGetResourceHandle();
    // This changes the module's state itself, not a scoped copy. Only EXPECT checks stand between
    // here and the restoring call, so a failure cannot skip it and affect later tests.
    AfxSetResourceHandle(lib_);
    EXPECT_EQ(AfxGetStaticModuleState()->m_hCurrentResourceHandle, lib_);
    EXPECT_EQ(Find(nullptr, 100), u"Library string 100");
    EXPECT_EQ(Find(nullptr, 102), u"Only in the program") << "the state's own module comes next";
    AfxSetResourceHandle(saved);
    EXPECT_EQ(Find(nullptr, 100), u"Program string 100");

    // A module given looks only there.
    EXPECT_EQ(Find(lib_, 100), u"Library string 100");
    EXPECT_EQ(Find(lib_, 102), u"<none>");
    EXPECT_EQ(Find(GetModuleHandleW(nullptr), 101), u"<none>");
    // Compares the first 19 characters, the length of the expected text, and ignores whatever
    // follows them.
    EXPECT_EQ(Find(nullptr, 101).substr(0, 19), u"Only in the library");
    EXPECT_EQ(Find(nullptr, 4242), u"<none>");

    // The first handle is found by falling back to the library, the second in the program, which
    // is searched first. An id found nowhere gives the current resource handle rather than null.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(101), RT_STRING), lib_);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(100), RT_STRING), GetModuleHandleW(nullptr));
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(4242), RT_STRING), AfxGetResourceHandle());
}

TEST(ModuleState, AppNameIsKeptAsACopy) {
    AFX_MODULE_STATE* own = AfxGetStaticModuleState();
    EXPECT_EQ(AfxGetAppName(), nullptr);
    {
        std::u16string name = u"ZodovMDI";
        qx::SetModuleAppName(own, name.c_str());
        // Overwrites the caller's buffer, so a stored pointer would show the wrong name or dangle
        // after the scope.
        name = u"changed";
    }
    EXPECT_EQ(Text(AfxGetAppName()), u"ZodovMDI");
    // Null clears the name, which also leaves the shared state as this test found it.
    qx::SetModuleAppName(own, nullptr);
    EXPECT_EQ(AfxGetAppName(), nullptr);
}

TEST(FormatStrings, ReplacePlaceholdersOfALoadedString) {
    CString s;
    AfxFormatString1(s, 103, u"ZD 4000");
    EXPECT_EQ(std::u16string(s.GetString()), u"Zodov ZD 4000");
    // The placeholders are filled by number, not position, and %1 is used twice. %3 has no
    // argument and becomes a question mark, while the doubled percent sign is copied unchanged.
    AfxFormatString2(s, 104, u"one", u"two");
    EXPECT_EQ(std::u16string(s.GetString()), u"two before one, one again, 100%% ?");
    s = u"kept";
    AfxFormatString1(s, 4242, u"x");
    EXPECT_EQ(std::u16string(s.GetString()), u"kept") << "a missing string changes nothing";

    LPCTSTR ten[10] = {u"1", u"2", nullptr, u"4", u"5", u"6", u"7", u"8", u"9", u"ten"};
    // Letters continue after 9, so %A is the tenth argument and %B would be an eleventh, which
    // gives a question mark. The null third argument yields nothing, and %0 and the final lone
    // percent sign stay as written.
    AfxFormatStrings(s, u"%A|%9|%3|%0|%B|%", ten, 10);
    EXPECT_EQ(std::u16string(s.GetString()), u"ten|9||%0|?|%");
}

} // namespace
