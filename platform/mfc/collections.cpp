/*
 * Gives the fixed-type collections their run-time classes and holds the out-of-line code for maps
 * keyed by text. The HashKey specialisations for both character widths run one template, and CMap
 * uses their result to choose a bucket. The LookupKey methods share another template that goes
 * through PLookup and hands back the stored key.
 */
#include "mfc/collections.h"

#include <type_traits>

IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObject)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_DYNAMIC(CObList, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToOb, CObject)
IMPLEMENT_DYNAMIC(CStringArray, CObject)
IMPLEMENT_DYNAMIC(CStringList, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)
IMPLEMENT_DYNAMIC(CMapStringToString, CObject)

namespace {

// FNV-1a over the characters.
template <class C> UINT HashString(const C* key) {
    UINT hash = 2166136261u;
    for (; key != nullptr && *key != 0; ++key) {
        // Going through the unsigned type stops a signed char from being sign-extended: byte 0xE9
        // enters as 0xE9, not 0xFFFFFFE9.
        hash ^= static_cast<UINT>(static_cast<std::make_unsigned_t<C>>(*key));
        hash *= 16777619u;
    }
    return hash;
}

template <class MAP> BOOL LookupStringKey(const MAP& map, LPCTSTR key, LPCTSTR& rKey) {
    const typename MAP::CPair* pPair = map.PLookup(key);
    if (pPair == nullptr) return FALSE;
    // No copy is made: the pointer belongs to the map's entry.
    rKey = pPair->key.GetString();
    return TRUE;
}

} // namespace

BOOL CMapStringToPtr::LookupKey(LPCTSTR key, LPCTSTR& rKey) const {
    return LookupStringKey(*this, key, rKey);
}
BOOL CMapStringToOb::LookupKey(LPCTSTR key, LPCTSTR& rKey) const {
    return LookupStringKey(*this, key, rKey);
}
BOOL CMapStringToString::LookupKey(LPCTSTR key, LPCTSTR& rKey) const {
    return LookupStringKey(*this, key, rKey);
}

template <> UINT AFXAPI HashKey<LPCWSTR>(LPCWSTR key) {
    return HashString(key);
}

template <> UINT AFXAPI HashKey<LPCSTR>(LPCSTR key) {
    return HashString(key);
}
