// A small library that the module tests load by name: two exports, an
// ordinal table, a version block, a string table whose id 100 the test
// programs also use, a DllMain and a view of its own module state.
#include "mfc/module_state.h"
#include "win/module_exports.h"
#include "win/resources.h"
#include "win/system.h"

namespace {
int g_attachCount = 0;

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
