// What a deliverable writes to declare its exports by ordinal, its version
// block and its DllMain. Each macro is used once per module, at namespace
// scope in one of its .cpp files.
//
//   // exports.cpp of a device link library
//   extern "C" QX_EXPORT DWORD WINAPI Version() { return 0x3002C; }
//   extern "C" QX_EXPORT BOOL WINAPI CloseDevice(DWORD id) { ... }
//   QX_DECLARE_ORDINALS({1, "Version"}, {7, "CloseDevice"});
//
//   QX_VERSION_INFO({
//       .fileVersion = {3, 2, 0, 44},
//       .productVersion = {3, 2, 0, 44},
//       .FileVersion = u"3.2.0.44",
//       .ProductName = u"...",
//       .OriginalFilename = u"QXSerial.dll",
//   });
//
//   QX_DLL_MAIN(DllMain);   // BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
//   QX_MODULE_DETACH(CloseAllDevices);   // void CloseAllDevices()
//
// Exports are extern "C" functions marked QX_EXPORT (the modules are built
// with hidden visibility; __declspec(dllexport) means nothing here).
// GetProcAddress(h, MAKEINTRESOURCEA(7)) looks the ordinal up in the
// module's QX_ORDINALS table and resolves the name found there.
#pragma once
#pragma GCC visibility push(default)

#include "win/modules.h"
#include "win/version.h"

#define QX_EXPORT __attribute__((visibility("default")))

namespace qx {
// One entry of a module's ordinal table; the table ends with {0, nullptr}.
struct OrdinalEntry {
    WORD ordinal;
    const char* name;
};
} // namespace qx

#define QX_DECLARE_ORDINALS(...)                                                                             \
    extern "C" QX_EXPORT __attribute__((used))                                                               \
    const qx::OrdinalEntry QX_ORDINALS[] = {__VA_ARGS__, {0, nullptr}}

#define QX_VERSION_INFO(...)                                                                                 \
    extern "C" QX_EXPORT                                                                                     \
        __attribute__((used, section(".qx_version"))) constinit const qx::VersionBlock QX_VERSION_BLOCK =    \
            qx::MakeVersionBlock(qx::VersionInfoSource __VA_ARGS__)

// The routine FreeLibrary runs when the last LoadLibrary reference to the
// module goes, before the module is unmapped (see qx::ModuleDetachRoutine):
//   void CloseEverything();   // threads stopped and joined, ports closed
//   QX_MODULE_DETACH(CloseEverything);
#define QX_MODULE_DETACH(routine)                                                                            \
    extern "C" QX_EXPORT __attribute__((used)) const qx::ModuleDetachRoutine QX_DETACH_ROUTINE = routine

// DllMain runs with DLL_PROCESS_ATTACH while the module is being loaded
// (with its static initialisation: it must not rely on static objects of
// the module's other files) and with DLL_PROCESS_DETACH when it is unloaded.
// Its result is not used: a module cannot refuse to load.
#define QX_DLL_MAIN(entry)                                                                                   \
    static const qx::DllMainCaller qx_dllMainCaller_ {                                                       \
        entry                                                                                                \
    }

#pragma GCC visibility pop
