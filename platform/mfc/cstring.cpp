// CStringT is a header-only template; this unit checks the properties that
// the collections and the rest of the layer rely on.
#include "mfc/cstring.h"

#include <type_traits>

static_assert(std::is_nothrow_move_constructible_v<CString> && std::is_copy_constructible_v<CString>);
static_assert(std::is_nothrow_move_assignable_v<CStringA> && std::is_copy_assignable_v<CStringA>);
static_assert(std::is_convertible_v<CString, LPCTSTR> && std::is_convertible_v<CStringA, LPCSTR>);
static_assert(std::is_convertible_v<LPCSTR, CString> && std::is_convertible_v<LPCWSTR, CStringA>);
