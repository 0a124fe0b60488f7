// Window styles the dialog templates of the DSL pages share.
#pragma once

#include <windows.h>

// A page: a child window with the dialog font.
inline constexpr DWORD kDslPageStyle = DS_SETFONT | WS_CHILD;
// A result grid: a tab stop with a border.
inline constexpr DWORD kDslGridStyle = WS_TABSTOP | WS_BORDER;
