// Loading the real test library (build/bin/QxTestLib.so) by Windows names,
// binding its exports by name and ordinal, module handles and file names,
// and the per-module string tables.
#include "win/handles.h"
#include "win/modules.h"
#include "win/resource_list.h"
#include "win/system.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Id 100 is also in the library's table, and both texts are 18 characters long. A length of 18
// therefore does not tell which table answered; only comparing the text does.
const qx::StringTableEntry kProgramStrings[] = {
    {100, u"Program string 100"},
};
QX_STRING_TABLE(kProgramStrings);

// Only its address matters: it marks a place inside the program's own image for the address
// lookups.
int g_programStatic = 0;

// Turns each byte into one UTF-16 unit without decoding, which is right for ASCII only. The paths
// given to it have to be plain ASCII, or the comparisons would fail.
std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Resolves links, so that a path can be compared with the one the loader reports; a path that
// cannot be resolved comes back unchanged.
std::string RealPath(const std::string& p) {
    char buf[PATH_MAX];
    return realpath(p.c_str(), buf) ? buf : p;
}

const std::string kLibPath = RealPath(std::string(QX_TEST_BIN_DIR) + "/QxTestLib.so");

class ModulesTest : public ::testing::Test {
protected:
    // Bare library names are searched in the folder of QX_DLL_PATH. The tests share one process,
    // so a reference left by an earlier one would falsify every count here; the assertion stops
    // the test before that.
    void SetUp() override {
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        ASSERT_EQ(GetModuleHandleW(u"QxTestLib.dll"), nullptr) << "another test left the library loaded";
    }
    void TearDown() override { unsetenv("QX_DLL_PATH"); }

    // Through void (*)(), which GCC lets any function pointer type come from.
    template <class Fn> Fn Proc(HMODULE h, LPCSTR name) {
        // The name may also be an ordinal made with MAKEINTRESOURCEA. A failed lookup stays null
        // through both casts, so callers can compare the result with nullptr.
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(h, name)));
    }
};

TEST_F(ModulesTest, LoadsByNameInAnyCaseAndCountsReferences) {
    // The library leaves this variable in the environment when its DllMain is told to detach. The
    // environment outlives the library, so the variable can be read after the unload, but an
    // earlier test may have set it already.
    unsetenv("QX_TESTLIB_DETACHED");
    HMODULE first = LoadLibraryW(u"qxTESTlib.dll");
    ASSERT_NE(first, nullptr) << GetLastError();
    // The second load adds a reference and returns the same handle, while GetModuleHandleW adds
    // none. Two calls of FreeLibrary are therefore needed below.
    EXPECT_EQ(LoadLibraryW(u"QXTESTLIB.DLL"), first);
    EXPECT_EQ(GetModuleHandleW(u"qxtestlib.dll"), first);
    EXPECT_EQ(Proc<int (*)()>(first, "QxTestAttachCount")(), 1); // DllMain attached once

    ASSERT_TRUE(FreeLibrary(first));
    EXPECT_EQ(GetModuleHandleW(u"QxTestLib.dll"), first)
        << "unloaded after the first of two FreeLibrary calls";
    // Calling into the library shows that its code is still mapped, not just that its name is
    // still listed.
    EXPECT_EQ(Proc<int (*)(int, int)>(first, "QxTestAdd")(2, 3), 5);
    EXPECT_EQ(getenv("QX_TESTLIB_DETACHED"), nullptr);

    ASSERT_TRUE(FreeLibrary(first));
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleW(u"QxTestLib.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    ASSERT_NE(getenv("QX_TESTLIB_DETACHED"), nullptr) << "DllMain was not called with DLL_PROCESS_DETACH";

    // The handle is stale now. Both calls must recognise that from its value and fail, without
    // touching the unmapped image.
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(first, "QxTestAdd"), nullptr);
}

TEST_F(ModulesTest, ConcurrentLoadsAndFreesKeepTheCountRight) {
    HMODULE held = LoadLibraryW(u"QxTestLib.dll"); // keeps the handle value stable during the run
    ASSERT_NE(held, nullptr);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                HMODULE h = LoadLibraryW(u"qxtestlib.dll");
                auto add = Proc<int (*)(int, int)>(h, "QxTestAdd");
                // The checks run in this order and stop at the first failure. A failed round then
                // also skips its FreeLibrary, so it shows up as a leftover reference too.
                if (h != held || !add || add(i, 1) != i + 1 || !FreeLibrary(h)) ++failures;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(GetModuleHandleW(u"QxTestLib.dll"), held);
    // The 8 threads made 400 loads and 400 frees, so this one must be the last reference and
    // unload the library.
    EXPECT_TRUE(FreeLibrary(held));
    EXPECT_EQ(GetModuleHandleW(u"QxTestLib.dll"), nullptr) << "references left over";

    // Without a holder the library is unloaded and loaded again while other
    // threads use it; its strings must come back with every load.
    threads.clear();
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                HMODULE h = LoadLibraryW(u"qxtestlib.dll");
                WCHAR text[32];
                // The handle has to be tested first: LoadStringW with a null module reads the
                // program's table, whose string 100 is 18 characters long as well, and a failed
                // load would pass unnoticed.
                if (!h || LoadStringW(h, 100, text, 32) != 18 || !FreeLibrary(h)) ++failures;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(GetModuleHandleW(u"QxTestLib.dll"), nullptr) << "references left over";
}

namespace detach {
// The worker and the detach routine are plain function pointers without an argument, so what they
// report to the test has to live in globals.
std::atomic<int> g_ticks{0};
std::atomic<int> g_detaches{0};
// Set when the library's DllMain had already run its detach by the time the detach routine was
// called, which is the wrong order.
std::atomic<bool> g_dllMainFirst{false};
std::atomic<bool> g_loadReturnedEarly{false};
std::atomic<bool> g_loaded{false};
// Not atomic: the loader thread writes it, and the test may read it only after joining g_loader.
HMODULE g_loadedAgain = nullptr;
std::thread g_loader;

// The worker's tick calls into the layer, which it could not do if the
// routine that joins it ran under the layer's lock.
void Tick() {
    // A tick counts only when the lookup succeeds, so a call that fails or blocks shows as a count
    // that stands still.
    if (GetProcAddress(qx::PlatformModule(), "GetLastError")) ++g_ticks;
}

int TicksAfter(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return g_ticks.load();
}

// Whether the worker reaches count ticks within 5 seconds.
bool TicksReach(int count) {
    for (int i = 0; i < 500 && g_ticks < count; ++i)
        TicksAfter(10);
    // Read afresh, so that a tick made during the last wait still counts.
    return g_ticks >= count;
}

// At the first detach another thread loads the library while the routine
// runs: its LoadLibrary must wait for the routine to finish.
void OnDetach() {
    if (getenv("QX_TESTLIB_DETACHED")) g_dllMainFirst = true;
    // Only the first call goes on. The second comes when the loader's own reference is freed;
    // starting another load there would keep the library from going away.
    if (g_detaches++ != 0) return;
    g_loader = std::thread([] {
        g_loadedAgain = LoadLibraryW(u"QxTestLib.dll");
        g_loaded = true;
    });
    // Gives the loader time to return too early, if it can. Joining it here would deadlock, since
    // its LoadLibrary waits for this very routine to end.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (g_loaded) g_loadReturnedEarly = true;
}
} // namespace detach

// A library whose thread runs its code: at the last FreeLibrary its detach
// routine ends the thread before the library is unmapped, and not before.
TEST_F(ModulesTest, DetachRoutineEndsTheLibrarysThreadAtTheLastFree) {
    using namespace detach;
    unsetenv("QX_TESTLIB_DETACHED");
    HMODULE h = LoadLibraryW(u"QxTestLib.dll");
    ASSERT_NE(h, nullptr);
    // A second reference, so that the first FreeLibrary below is not the last one and must leave
    // the worker alone.
    ASSERT_EQ(LoadLibraryW(u"QxTestLib.dll"), h);
    // Hands the library the function its worker keeps calling and the routine to run at the last
    // free.
    Proc<void (*)(void (*)(), void (*)())>(h, "QxTestStartWorker")(Tick, OnDetach);
    ASSERT_TRUE(TicksReach(5));

    ASSERT_TRUE(FreeLibrary(h));
    EXPECT_EQ(g_detaches.load(), 0) << "a reference is left";
    // The target is fixed at the call: with 12 ticks so far the worker has to reach 17, which it
    // can do only if it still runs.
    EXPECT_TRUE(TicksReach(g_ticks + 5)) << "the worker stopped while a reference is left";

    // The last reference: the worker is joined before FreeLibrary returns;
    // a load during the routine waits for it and keeps the library.
    ASSERT_TRUE(FreeLibrary(h));
    // The worker has been joined by now, so the count must not move in the next 100 ms.
    const int before = g_ticks;
    EXPECT_EQ(TicksAfter(100), before) << "the worker still runs";
    // Has to come before g_loadedAgain is read, and before the end of the program, where
    // destroying a joinable std::thread would terminate it.
    g_loader.join();
    EXPECT_EQ(g_detaches.load(), 1);
    EXPECT_FALSE(g_loadReturnedEarly) << "LoadLibrary did not wait for the detach routine";
    // The handle is unchanged because the load that came during the routine kept the library
    // mapped instead of bringing in a new copy.
    EXPECT_EQ(g_loadedAgain, h);
    EXPECT_EQ(GetModuleHandleW(u"QxTestLib.dll"), h);

    // The reference taken meanwhile is the last now: the routine runs again,
    // before DllMain's detach, and the library goes.
    ASSERT_TRUE(FreeLibrary(h));
    EXPECT_EQ(g_detaches.load(), 2);
    EXPECT_FALSE(g_dllMainFirst);
    EXPECT_EQ(GetModuleHandleW(u"QxTestLib.dll"), nullptr);
    EXPECT_NE(getenv("QX_TESTLIB_DETACHED"), nullptr);
}

TEST_F(ModulesTest, LoadsByPathWithEitherSeparator) {
    std::string dir = QX_TEST_BIN_DIR;
    unsetenv("QX_DLL_PATH"); // a folder in the name must be enough
    // A backslash is an ordinary character in a Linux file name, so this path is found only if the
    // separators are converted along with the extension and the case.
    std::string backslashed = dir + "\\QxTestLib.DLL";
    HMODULE a = LoadLibraryW(Wide(dir + "/qxtestlib.dll").c_str());
    ASSERT_NE(a, nullptr) << GetLastError();
    // Spelled differently, yet the same module: this takes a second reference and is the reason
    // for the two frees at the end.
    EXPECT_EQ(LoadLibraryA(backslashed.c_str()), a);
    EXPECT_EQ(GetModuleHandleW(Wide(dir + "/QXTestLib.dll").c_str()), a);
    EXPECT_EQ(Proc<HMODULE (*)()>(a, "QxTestOwnModule")(), a)
        << "the module's own view of its handle differs";
    EXPECT_TRUE(DisableThreadLibraryCalls(a));
    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_EQ(GetModuleHandleW(u"QxTestLib.dll"), nullptr);
}

TEST_F(ModulesTest, ResolvesExportsByNameAndOrdinal) {
    // The extension may be left out as well.
    HMODULE h = LoadLibraryW(u"QxTestLib");
    ASSERT_NE(h, nullptr);
    auto add = Proc<int (*)(int, int)>(h, "QxTestAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(40, 2), 42);
    // MAKEINTRESOURCEA carries the number in the pointer itself, so GetProcAddress must tell small
    // values from real string addresses before reading a name.
    EXPECT_EQ(Proc<int (*)(int, int)>(h, MAKEINTRESOURCEA(2)), add);
    auto version = Proc<DWORD (*)()>(h, MAKEINTRESOURCEA(1));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), 0x3002Cu);

    // Lookups that must fail although some would succeed with plain dlsym. That call also searches
    // the dependencies of a library, so GetLastError would be found in the platform through h; an
    // export has to come from the module asked for.
    struct Case {
        HMODULE module;
        LPCSTR name;
        const char* what;
    } missing[] = {
        {h, "NoSuchExport", "unknown name"},
        {h, "QxTestHidden", "hidden function"},
        {h, "GetLastError", "export of a dependency"},
        {h, MAKEINTRESOURCEA(3), "ordinal not in the table"},
        {h, MAKEINTRESOURCEA(5), "ordinal naming a hidden function"},
        {GetModuleHandleW(nullptr), MAKEINTRESOURCEA(1), "module without ordinal table"},
    };
    for (const Case& c : missing) {
        // Cleared in each round, or the code left by the previous case would satisfy the check.
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(c.module, c.name), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND)) << c.what;
    }
    EXPECT_TRUE(FreeLibrary(h));
}

TEST_F(ModulesTest, ReportsWhyALibraryCannotBeLoaded) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"QxNoSuchLibrary.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryW(u""), nullptr);

    auto dir = std::filesystem::temp_directory_path() / ("qx_modules_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The file exists as Broken.so but is asked for as broken.dll. It is found and then rejected
    // for its contents, which gives ERROR_BAD_EXE_FORMAT and not ERROR_MOD_NOT_FOUND.
    std::ofstream(dir / "Broken.so") << "not a shared library";
    setenv("QX_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    HMODULE h = LoadLibraryW(Wide(dir.string() + "/broken.dll").c_str());
    // Read straight after the load, before the calls that follow can change the value.
    DWORD err = GetLastError();
    std::string debug = testing::internal::GetCapturedStderr();
    unsetenv("QX_DEBUG");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(err, DWORD(ERROR_BAD_EXE_FORMAT));
    // The message must name the file actually tried, not the Windows name the caller passed.
    EXPECT_NE(debug.find("Broken.so"), std::string::npos) << debug;
}

TEST_F(ModulesTest, HandlesOfTheProgramThePlatformAndLoadedLibrariesAgree) {
    HMODULE program = GetModuleHandleW(nullptr);
    ASSERT_NE(program, nullptr);
    // Both a variable and a constant table lead to the program, though they lie in different
    // sections of its image.
    EXPECT_EQ(qx::ModuleFromAddress(&g_programStatic), program);
    EXPECT_EQ(qx::ModuleFromAddress(kProgramStrings), program);
    Dl_info info{};
    ASSERT_NE(dladdr(&g_programStatic, &info), 0);
    // A module handle is the address at which the image is mapped, the same base that dladdr
    // reports.
    EXPECT_EQ(info.dli_fbase, static_cast<void*>(program));
    std::string exe = RealPath("/proc/self/exe");
    std::string exeName = exe.substr(exe.rfind('/') + 1);
    // The program answers to its own file name with .exe added, which the file on disk need not
    // have.
    EXPECT_EQ(GetModuleHandleW(Wide(exeName + ".exe").c_str()), program);
    EXPECT_EQ(qx::ModuleFromAddress(&exe), nullptr) << "a stack address belongs to no module";
    // The program's handle is kept after the first lookup; every thread
    // gets the same one, and strings without a module still come from it.
    std::vector<std::thread> threads;
    std::atomic<int> agreeing{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            WCHAR text[64];
            // The 18 characters are those of "Program string 100", found without naming a module.
            if (GetModuleHandleW(nullptr) == program && LoadStringW(nullptr, 100, text, 64) == 18) ++agreeing;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(agreeing.load(), 4);

    // The platform, linked as an ordinary dependency and named by the
    // Windows system libraries.
    HMODULE platform = qx::PlatformModule();
    ASSERT_NE(platform, nullptr);
    EXPECT_NE(platform, program);
    EXPECT_EQ(GetModuleHandleW(u"libqxplatform.so"), platform);
    EXPECT_EQ(GetModuleHandleW(u"KERNEL32.DLL"), platform);
    // Loading a system library by its Windows name gives the platform's own handle. The
    // FreeLibrary that follows balances this load; the platform stays, as the lookups after it
    // show.
    EXPECT_EQ(LoadLibraryW(u"psapi.dll"), platform);
    EXPECT_TRUE(FreeLibrary(platform));
    FARPROC rtl = GetProcAddress(GetModuleHandleW(u"ntdll.dll"), "RtlGetVersion");
    ASSERT_NE(rtl, nullptr);
    EXPECT_EQ(qx::ModuleFromAddress(reinterpret_cast<const void*>(rtl)), platform);

    HMODULE lib = LoadLibraryW(u"QxTestLib.dll");
    ASSERT_NE(lib, nullptr);
    HMODULE modules[256];
    DWORD needed = 0;
    ASSERT_TRUE(EnumProcessModules(QX_CURRENT_PROCESS_HANDLE, modules, sizeof(modules), &needed));
    // EnumProcessModules reports bytes, not entries. At least three are expected: the program,
    // always first, the platform and the test library.
    size_t count = needed / sizeof(HMODULE);
    ASSERT_GE(count, 3u);
    ASSERT_LE(count, std::size(modules));
    EXPECT_EQ(modules[0], program);
    EXPECT_NE(std::find(modules, modules + count, lib), modules + count);
    EXPECT_NE(std::find(modules, modules + count, platform), modules + count);
    DWORD smallNeeded = 0;
    // Room for a single handle is still a success. The size reported is that of the full list, so
    // a caller can compare it with its buffer and try again.
    EXPECT_TRUE(EnumProcessModules(QX_CURRENT_PROCESS_HANDLE, modules, sizeof(HMODULE), &smallNeeded));
    EXPECT_EQ(smallNeeded, needed);
    // Modules are listed for the current process only; another handle value is refused.
    EXPECT_FALSE(EnumProcessModules(reinterpret_cast<HANDLE>(0x1234), modules, sizeof(modules), &needed));
    EXPECT_TRUE(FreeLibrary(lib));
}

TEST_F(ModulesTest, ModuleFileNamesAndTheirTruncation) {
    HMODULE lib = LoadLibraryW(u"qxtestlib.dll");
    ASSERT_NE(lib, nullptr);
    WCHAR buf[PATH_MAX];
    DWORD n = GetModuleFileNameW(lib, buf, PATH_MAX);
    ASSERT_EQ(std::u16string(buf), Wide(kLibPath));
    ASSERT_EQ(n, kLibPath.size());
    n = GetModuleFileNameW(nullptr, buf, PATH_MAX);
    EXPECT_EQ(std::u16string(buf, n), Wide(RealPath("/proc/self/exe")));
    char abuf[PATH_MAX];
    EXPECT_EQ(GetModuleFileNameA(lib, abuf, PATH_MAX), kLibPath.size());
    EXPECT_EQ(std::string(abuf), kLibPath);

    const DWORD len = DWORD(kLibPath.size());
    // The size counts the NUL, and a path that does not fit returns the size itself. Size 5 gives
    // four characters, a NUL and the result 5; a size of exactly len already truncates, since the
    // NUL takes the last place.
    struct Case {
        DWORD size;
        DWORD result;
        DWORD error;
    } cases[] = {
        {len + 1, len, 0},
        {len, len, ERROR_INSUFFICIENT_BUFFER},
        {5, 5, ERROR_INSUFFICIENT_BUFFER},
        {1, 1, ERROR_INSUFFICIENT_BUFFER},
        {0, 0, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        // One element more than the size passed, so that out[0] exists even for size 0, where
        // nothing may be written and the marker must survive.
        std::u16string out(c.size + 1, u'#');
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameW(lib, out.data(), c.size), c.result) << c.size;
        EXPECT_EQ(GetLastError(), c.error) << c.size;
        if (c.size == 0) {
            EXPECT_EQ(out[0], u'#');
            continue;
        }
        // What remains of the path beside the NUL: 4 characters for size 5, none for size 1, and
        // all len of them for size len + 1.
        size_t kept = std::min<size_t>(len, c.size - 1);
        EXPECT_EQ(out.substr(0, kept), Wide(kLibPath).substr(0, kept)) << c.size;
        EXPECT_EQ(out[kept], u'\0') << c.size;
    }

    // The process-status form reports the characters it copied.
    std::u16string small(8, u'#');
    // For the same kind of truncation this function returns 7 for a buffer of 8, where
    // GetModuleFileNameW would return 8.
    EXPECT_EQ(GetModuleFileNameExW(QX_CURRENT_PROCESS_HANDLE, lib, small.data(), 8), 7u);
    EXPECT_EQ(small.substr(0, 7), Wide(kLibPath).substr(0, 7));
    EXPECT_EQ(small[7], u'\0');

    EXPECT_TRUE(FreeLibrary(lib));
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(lib, buf, PATH_MAX), 0u) << "a freed module has no file";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModulesTest, StringTablesBelongToTheirModule) {
    HMODULE lib = LoadLibraryW(u"QxTestLib.dll");
    ASSERT_NE(lib, nullptr);
    WCHAR buf[64];
    EXPECT_EQ(LoadStringW(lib, 100, buf, 64), 18);
    EXPECT_EQ(std::u16string(buf), u"Library string 100");
    EXPECT_EQ(LoadStringW(nullptr, 100, buf, 64), 18);
    EXPECT_EQ(std::u16string(buf), u"Program string 100");
    EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 100, buf, 64), 18);
    EXPECT_EQ(std::u16string(buf), u"Program string 100");

    // Truncation, and the read-only pointer of a zero-sized buffer.
    EXPECT_EQ(LoadStringW(lib, 100, buf, 8), 7);
    EXPECT_EQ(std::u16string(buf), u"Library");
    const std::u16string_view only = u"Only in the library: caf\u00e9 \u20ac";
    const WCHAR* direct = nullptr;
    // With size 0 the buffer argument is the address of a pointer, which is set to the stored
    // text; nothing is copied. The length returned is what bounds the text, and it is read before
    // the library is freed.
    EXPECT_EQ(LoadStringW(lib, 101, reinterpret_cast<LPWSTR>(&direct), 0), int(only.size()));
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(std::u16string_view(direct, only.size()), only);
    char ansi[64];
    EXPECT_EQ(LoadStringA(lib, 101, ansi, 64), int(only.size()));
    // In code page 1252 each of these characters takes one byte, so the length equals that of the
    // wide text.
    EXPECT_EQ(std::string(ansi), "Only in the library: caf\xe9 \x80");

    // An id the library lacks, an id that only the library has asked of the program, and one above
    // 65535. The second shows that a lookup does not fall through to another module.
    for (auto [module, id] : {std::pair{lib, 102u}, {nullptr, 101u}, {lib, 100000u}}) {
        buf[0] = u'#';
        SetLastError(0);
        EXPECT_EQ(LoadStringW(module, id, buf, 64), 0) << id;
        // A failed lookup still writes to the buffer and leaves an empty string, so old text
        // cannot be taken for the result.
        EXPECT_EQ(buf[0], u'\0');
        EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    }

    auto modules = qx::ResourceModules();
    EXPECT_NE(std::find(modules.begin(), modules.end(), lib), modules.end());
    EXPECT_TRUE(FreeLibrary(lib));
    // The list has to be fetched again, since the first one was taken while the library was
    // loaded.
    modules = qx::ResourceModules();
    EXPECT_EQ(std::find(modules.begin(), modules.end(), lib), modules.end())
        << "an unloaded module kept its strings";
}

TEST(ResourceRegistry, KeysByModuleTypeAndIdWithNamesInAnyCase) {
    // Static because the registry hands back the registered address itself; the objects must exist
    // as long as they are registered.
    static const int dialogA = 1, dialogB = 2, named = 3;
    HMODULE program = GetModuleHandleW(nullptr);
    HMODULE platform = qx::PlatformModule();
    // The same type and id under two modules are separate entries, and neither replaces the other.
    qx::RegisterResource(program, RT_DIALOG, 200, &dialogA, sizeof(int));
    qx::RegisterResource(platform, RT_DIALOG, 200, &dialogB);
    qx::RegisterResource(program, u"Custom", u"Logo", &named);

    size_t size = 0;
    EXPECT_EQ(qx::FindResourceData(program, RT_DIALOG, 200, &size), &dialogA);
    EXPECT_EQ(size, sizeof(int));
    EXPECT_EQ(qx::FindResourceData(platform, RT_DIALOG, 200), &dialogB);
    EXPECT_EQ(qx::FindResourceData(program, RT_MENU, 200), nullptr);
    EXPECT_EQ(qx::FindResourceData(program, u"CUSTOM", u"logo"), &named);
    // A numeric id does not match an entry registered under a name, even with the same type.
    EXPECT_EQ(qx::FindResourceData(program, u"Custom", 200), nullptr);

    // Names the object of the other module, so the entry has to stay; this protects a registration
    // from being removed by someone else's cleanup.
    EXPECT_FALSE(qx::UnregisterResource(program, RT_DIALOG, 200, &dialogB))
        << "only the registered object is removed";
    EXPECT_TRUE(qx::UnregisterResource(program, RT_DIALOG, 200, &dialogA));
    // The registry is shared by the whole process, so each entry is taken out again for the tests
    // that follow.
    EXPECT_TRUE(qx::UnregisterResource(platform, RT_DIALOG, 200, &dialogB));
    EXPECT_TRUE(qx::UnregisterResource(program, u"custom", u"LOGO", &named));
    EXPECT_EQ(qx::FindResourceData(program, RT_DIALOG, 200), nullptr);
}

// A module that registers one type and id twice with other contents finds
// whichever registration ran last: the list of clashes names it. The same
// object again, or the same bytes, is no clash.
TEST(ResourceRegistry, ASecondRegistrationWithOtherContentsIsAClash) {
    // Three separate objects: first and sameBytes differ in address but not in content, which
    // separates a comparison of bytes from one of pointers.
    static const int first = 1, sameBytes = 1, other = 2;
    HMODULE program = GetModuleHandleW(nullptr);
    // Keeps only the clashes of this test's type, as the program may have others. The search is in
    // capitals because names are listed that way.
    auto clashesOfThisTest = [program] {
        std::vector<std::u16string> found;
        for (const std::u16string& c : qx::ModuleResourceClashes(program))
            if (c.find(u"CLASHCHECK") != std::u16string::npos) found.push_back(c);
        return found;
    };
    qx::RegisterResource(program, u"ClashCheck", 7563, &first, sizeof(int));
    qx::RegisterResource(program, u"ClashCheck", 7563, &first, sizeof(int));
    qx::RegisterResource(program, u"ClashCheck", 7563, &sameBytes, sizeof(int));
    EXPECT_TRUE(clashesOfThisTest().empty());
    qx::RegisterResource(program, u"ClashCheck", 7563, &other, sizeof(int));
    EXPECT_EQ(clashesOfThisTest(), std::vector<std::u16string>{u"type CLASHCHECK, id 7563"});
    // The clash is reported but not refused: the latest registration is the one found, so it is
    // also the object to unregister.
    EXPECT_EQ(qx::FindResourceData(program, u"ClashCheck", 7563), &other);
    EXPECT_TRUE(qx::UnregisterResource(program, u"ClashCheck", 7563, &other));

    // Strings count their characters: two of one length that differ only
    // in their last character clash, the same text twice does not.
    static const WCHAR kFirst[] = u"AB", kSame[] = u"AB", kOther[] = u"AC";
    // 65523 in decimal, as it stands in the clash text; type 6 there is RT_STRING.
    constexpr UINT kId = 0xFFF3;
    auto stringClashes = [program] {
        size_t n = 0;
        for (const std::u16string& c : qx::ModuleResourceClashes(program))
            n += c == u"type 6, id 65523";
        return n;
    };
    // Counted as a difference, so that a clash already present under this id does not matter.
    const size_t before = stringClashes();
    // The 2 means characters, which are 4 bytes. Taken as bytes, the comparison would end after
    // the A, and AB and AC would look alike.
    qx::RegisterResource(program, RT_STRING, kId, kFirst, 2);
    qx::RegisterResource(program, RT_STRING, kId, kSame, 2);
    EXPECT_EQ(stringClashes(), before);
    qx::RegisterResource(program, RT_STRING, kId, kOther, 2);
    EXPECT_EQ(stringClashes(), before + 1);
    EXPECT_TRUE(qx::UnregisterResource(program, RT_STRING, kId, kOther));
}

} // namespace
