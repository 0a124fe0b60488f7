// A small library that the module tests load by name: two exports, an
// ordinal table, a version block, a string table whose id 100 the test
// programs also use, a DllMain, a view of its own module state, and a thread
// of its own that its detach routine ends.
#include "mfc/module_state.h"
#include "win/module_exports.h"
#include "win/resources.h"
#include "win/system.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {
int g_attachCount = 0;

// The worker started by QxTestStartWorker: it calls the host's tick until
// the detach routine stops it. Its thread-local object has a destructor of
// this library, which the thread runs as it ends.
std::thread g_worker;
std::atomic<bool> g_stopWorker{false};
void (*g_onDetach)() = nullptr;
thread_local std::string t_workerName;

void Work(void (*tick)()) {
    t_workerName = "worker of the test library";
    while (!g_stopWorker) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The detach routine: tells the host, then stops and joins the worker.
void StopWorker() {
    if (g_onDetach) g_onDetach();
    g_stopWorker = true;
    if (g_worker.joinable()) g_worker.join();
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) ++g_attachCount;
    // Tells the test that the detach ran, after the module is gone.
    if (reason == DLL_PROCESS_DETACH) SetEnvironmentVariableW(u"QX_TESTLIB_DETACHED", u"1");
    return module != nullptr;
}

const qx::StringTableEntry kStrings[] = {
    {100, u"Library string 100"},
    {101, u"Only in the library: caf\u00e9 \u20ac"},
};
} // namespace

QX_DLL_MAIN(DllMain);
QX_MODULE_DETACH(StopWorker);
QX_STRING_TABLE(kStrings);

extern "C" {
QX_EXPORT int QxTestAdd(int a, int b) {
    return a + b;
}
QX_EXPORT DWORD WINAPI QxTestVersion() {
    return 0x3002C;
}
QX_EXPORT int QxTestAttachCount() {
    return g_attachCount;
}
QX_EXPORT HMODULE QxTestOwnModule() {
    return qx::ModuleFromAddress(&g_attachCount);
}
QX_EXPORT AFX_MODULE_STATE* QxTestStaticModuleState() {
    return AfxGetStaticModuleState();
}

// Looks a string up as an export of a library does: in its own module state.
QX_EXPORT const WCHAR* QxTestFindStringManaged(UINT id, HINSTANCE* resourceHandle) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    *resourceHandle = AfxGetResourceHandle();
    int length = 0;
    return qx::FindStringResource(nullptr, id, &length);
}

// Starts the worker; onDetach is called when the detach routine starts.
QX_EXPORT void QxTestStartWorker(void (*tick)(), void (*onDetach)()) {
    g_onDetach = onDetach;
    g_stopWorker = false;
    g_worker = std::thread(Work, tick);
}

// Defined but not exported: GetProcAddress must not find it.
__attribute__((visibility("hidden"))) int QxTestHidden() {
    return 1;
}
}

QX_DECLARE_ORDINALS({1, "QxTestVersion"}, {2, "QxTestAdd"}, {5, "QxTestHidden"});

QX_VERSION_INFO({
    .fileVersion = {3, 2, 0, 44},
    .productVersion = {3, 2, 1, 0},
    .FileVersion = u"3, 2, 0, 44",
    .ProductVersion = u"3.2.1",
    .ProductName = u"Quorix Test Library",
    .CompanyName = u"Quorix",
    .FileDescription = u"Module test library",
    .LegalCopyright = u"Copyright (C) Quorix",
    .OriginalFilename = u"QxTestLib.dll",
    .InternalName = u"QxTestLib",
});
