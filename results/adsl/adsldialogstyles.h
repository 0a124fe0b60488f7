// Window styles the dialog templates of the ADSL pages share.
#pragma once

#include <windows.h>

// A result grid: a tab stop with a border.
inline constexpr DWORD kAdslGridStyle = WS_TABSTOP | WS_BORDER;
