// Paths as texts: the platform hands back paths with either separator.
#pragma once

#include <afx.h>

// The drive and directory of a path, ending in its separator; empty when the
// path has none.
inline CString DirectoryOf(const CString& path) {
    int cut = path.ReverseFind(u'\\');
    int slash = path.ReverseFind(u'/');
    if (slash > cut) cut = slash;
    return path.Left(cut + 1);
}
