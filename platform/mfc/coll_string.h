// The CString collections: CStringArray, CStringList and the maps keyed by
// string, and the hash of CString keys for CMap.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/coll_array.h"
#include "mfc/coll_list.h"
#include "mfc/coll_map.h"
#include "mfc/cstring.h"

// Hands the text to the pointer form, so a CString and a plain LPCWSTR with the same characters
// get the same hash. GetString ends at the first NUL, so characters after an embedded NUL do not
// count.
template <> inline UINT AFXAPI HashKey<const CStringW&>(const CStringW& key) {
    return HashKey<LPCWSTR>(key.GetString());
}
// HashKey is picked by the exact ARG_KEY type, so maps that pass keys by value need this form
// beside the reference one.
template <> inline UINT AFXAPI HashKey<CStringW>(CStringW key) {
    return HashKey<LPCWSTR>(key.GetString());
}
template <> inline UINT AFXAPI HashKey<const CStringA&>(const CStringA& key) {
    return HashKey<LPCSTR>(key.GetString());
}
template <> inline UINT AFXAPI HashKey<CStringA>(CStringA key) {
    return HashKey<LPCSTR>(key.GetString());
}

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_DYNAMIC(CStringArray)
};

class CStringList : public CList<CString, const CString&> {
    DECLARE_DYNAMIC(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

// The key is stored as a CString built from the pointer, so the caller's buffer may go away after
// SetAt.
class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    // The map's own copy of the key equal to key.
    BOOL LookupKey(LPCTSTR key, LPCTSTR& rKey) const;
};

class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    // On TRUE, rKey points into the entry itself and holds until that entry is removed; on FALSE
    // it is left as it was.
    BOOL LookupKey(LPCTSTR key, LPCTSTR& rKey) const;
};

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
    DECLARE_DYNAMIC(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    BOOL LookupKey(LPCTSTR key, LPCTSTR& rKey) const;
};

#pragma GCC visibility pop
