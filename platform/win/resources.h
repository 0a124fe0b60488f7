// The per-module resource registry, and the string table calls on it.
//
// Resources belong to a module: two deliverables may use the same id for
// different things. The registry maps (module, type, id) to a pointer to a
// C++ object that the module owns (a string, a dialog template table, a menu
// table, a bitmap drawer, ...) and an optional size:
//   - module: the HMODULE of the module that registered it (win/modules.h);
//   - type: RT_STRING, RT_DIALOG, RT_MENU, ... or a name;
//   - id: a number (up to 0xFFFF, as MAKEINTRESOURCE holds) or a name; names
//     of types and ids are compared without regard to case.
// The registry does not know what the object is: the reader of each kind
// casts it back. Kinds and their objects:
//   RT_STRING   const WCHAR*, NUL-terminated; size = length in characters
//   (the window, menu, toolbar, accelerator, bitmap and icon kinds are
//   defined by the code that reads them, through this same registry)
//
// A deliverable registers its tables in its resources.cpp with static
// registration objects, which register while the module is being loaded and
// unregister when it is unloaded; the module is found from the address of
// the registration object itself:
//
//   static const qx::StringTableEntry kStrings[] = {
//       {IDS_CAPTION, u"Zodov %1"},
//       {IDS_ABOUT, u"About "},
//   };
//   QX_STRING_TABLE(kStrings);
//   QX_RESOURCE(RT_DIALOG, IDD_ABOUT, &kAboutTemplate);
//
// Registering the same (type, id) twice in one module replaces the first.
#pragma once
#pragma GCC visibility push(default)

#include "win/errors.h"

#include <cstddef>
#include <vector>

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_FONTDIR MAKEINTRESOURCEW(7)
#define RT_FONT MAKEINTRESOURCEW(8)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_MESSAGETABLE MAKEINTRESOURCEW(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
#define RT_DLGINIT MAKEINTRESOURCEW(240)
#define RT_TOOLBAR MAKEINTRESOURCEW(241)

extern "C" {
// Copies string uID of the module (the program for NULL) into lpBuffer,
// truncated to cchBufferMax - 1 characters and NUL-terminated, and returns
// the number of characters copied. With cchBufferMax == 0, lpBuffer is taken
// as a const WCHAR** and receives a read-only pointer to the string, and the
// result is its length. 0 when the module has no such string
// (ERROR_RESOURCE_NAME_NOT_FOUND).
int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);
// The same in Windows-1252; cchBufferMax must be at least 1.
int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
}

namespace qx {

// A resource type or id: a number or a name.
struct ResourceId {
    LPCWSTR value;
    ResourceId(int number) : value(MAKEINTRESOURCEW(number)) {}
    ResourceId(UINT number) : value(MAKEINTRESOURCEW(number)) {}
    ResourceId(LPCWSTR nameOrNumber) : value(nameOrNumber) {}
};

void RegisterResource(HMODULE module, ResourceId type, ResourceId id, const void* data, size_t size = 0);
// Removes the entry if it still holds data; false when it does not.
bool UnregisterResource(HMODULE module, ResourceId type, ResourceId id, const void* data);
// The object registered by that module only, or null; *size receives its size.
const void* FindResourceData(HMODULE module, ResourceId type, ResourceId id, size_t* size = nullptr);
// Every module that holds resources, in the order they first registered one.
std::vector<HMODULE> ResourceModules();

// String uID of that module only; null when absent. *length (if given)
// receives its length in characters.
const WCHAR* FindModuleString(HMODULE module, UINT id, int* length = nullptr);

struct StringTableEntry {
    UINT id;
    const WCHAR* text;
};

// Registers an object of the module it lives in while it exists.
class ResourceRegistration {
public:
    ResourceRegistration(ResourceId type, ResourceId id, const void* data, size_t size = 0);
    ~ResourceRegistration();
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
    HMODULE module_;
    LPCWSTR type_; // as given: a number, or a name that outlives the object
    LPCWSTR id_;
    const void* data_;
};

// Registers every string of a table of the module it lives in while it
// exists.
class StringTableRegistration {
public:
    StringTableRegistration(const StringTableEntry* entries, size_t count);
    template <size_t N>
    explicit StringTableRegistration(const StringTableEntry (&entries)[N])
        : StringTableRegistration(entries, N) {}
    ~StringTableRegistration();
    StringTableRegistration(const StringTableRegistration&) = delete;
    StringTableRegistration& operator=(const StringTableRegistration&) = delete;

private:
    HMODULE module_;
    const StringTableEntry* entries_;
    size_t count_;
};

} // namespace qx

#define QX_RES_CONCAT2(a, b) a##b
#define QX_RES_CONCAT(a, b) QX_RES_CONCAT2(a, b)
// Registrations take names from __COUNTER__, unique within a translation unit
// even when several sources are compiled as one.
#define QX_STRING_TABLE(entries)                                                                             \
    static const qx::StringTableRegistration QX_RES_CONCAT(qx_stringTable_, __COUNTER__) {                   \
        entries                                                                                              \
    }
#define QX_RESOURCE(type, id, data)                                                                          \
    static const qx::ResourceRegistration QX_RES_CONCAT(qx_resource_, __COUNTER__) {                         \
        type, id, data                                                                                       \
    }

#pragma GCC visibility pop
