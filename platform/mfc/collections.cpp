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

namespace {

// FNV-1a over the characters.
template <class C> UINT HashString(const C* key) {
    UINT hash = 2166136261u;
    for (; key != nullptr && *key != 0; ++key) {
        hash ^= static_cast<UINT>(static_cast<std::make_unsigned_t<C>>(*key));
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

template <> UINT AFXAPI HashKey<LPCWSTR>(LPCWSTR key) {
    return HashString(key);
}

template <> UINT AFXAPI HashKey<LPCSTR>(LPCSTR key) {
    return HashString(key);
}
