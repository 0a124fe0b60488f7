// CDynDLL: binds one library of the suite at run time. Load (each binder's
// own) loads the library by file name, checks its interface version and
// resolves its exports by name; the destructor frees it. Every binder
// object holds one reference of its own, so a library stays loaded while any
// binder holds it.
#pragma once

#include <afx.h>
#include <afxwin.h>

// The interface version the program speaks and every library reports.
#define QX_SUITE_VERSION 0x3002Cu

class CDynDLL {
public:
    CDynDLL() = default;
    virtual ~CDynDLL();
    CDynDLL(const CDynDLL&) = delete;
    CDynDLL& operator=(const CDynDLL&) = delete;

    // Loads the library, checks its version and binds every export; stops at
    // the first step that fails. A library loaded before a failure stays
    // loaded until the binder is destroyed.
    virtual BOOL Load() = 0;

    // Loads the library by name (the normal search order) and keeps its handle.
    BOOL LoadLibrary(LPCWSTR lpszFileName);
    // Frees the library when one is loaded; TRUE only then.
    BOOL Unload();
    // Resolves an export by name into a function-pointer slot.
    template <typename Fn> BOOL BindExport(Fn& slot, LPCSTR lpszName) {
        slot = reinterpret_cast<Fn>(Resolve(lpszName));
        return slot != nullptr;
    }
    // Calls the library's "Version" and compares; on a difference shows the
    // conflict message. FALSE also when nothing is loaded or there is no
    // "Version".
    BOOL CheckVersion(DWORD dwExpected);
    // TRUE when loaded; otherwise a trial Load and Unload.
    BOOL IsAvailable();

    HMODULE GetModule() const { return m_hModule; }

protected:
    HMODULE m_hModule = nullptr;

private:
    void* Resolve(LPCSTR lpszName) const;
};
