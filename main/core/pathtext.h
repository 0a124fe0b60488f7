// Paths as texts: the platform hands back paths with either separator.
#pragma once

#include <afx.h>
#include <afxwin.h>
#include "win/shown_path.h"

// A path as the user reads it ("/" between folders).
inline CString ShownPath(const CString& path) {
    return CString(qx::ShownPath(path.GetString()).c_str());
}

// A path the user typed, with either separator, as the layer keeps paths.
inline CString TypedPath(const CString& typed) {
    return CString(qx::TypedPath(typed.GetString()).c_str());
}

// A field that holds a path: shown with "/" between folders, taken back
// with the layer's separator.
inline void DDX_PathText(CDataExchange* pDX, int nIDC, CString& path) {
    CString text = ShownPath(path);
    DDX_Text(pDX, nIDC, text);
    if (pDX->m_bSaveAndValidate) path = TypedPath(text);
}

// The drive and directory of a path, ending in its separator; empty when the
// path has none.
inline CString DirectoryOf(const CString& path) {
    int cut = path.ReverseFind(u'\\');
    int slash = path.ReverseFind(u'/');
    if (slash > cut) cut = slash;
    return path.Left(cut + 1);
}

// The full path of the running program's file; empty when it cannot be had.
inline CString ProgramPath() {
    WCHAR path[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return (n == 0 || n >= MAX_PATH) ? CString() : CString(path);
}
