// The style of the dialog templates of this folder's pages: a child of the
// result view, in the dialog font.
#pragma once

#include <windows.h>

inline constexpr DWORD kMediaPageStyle = DS_SETFONT | DS_CONTROL | WS_CHILD;
