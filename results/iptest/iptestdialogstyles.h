// The window styles of the IP test pages' dialog templates.
#pragma once

#include <windows.h>

inline constexpr DWORD kIpGridStyle = WS_TABSTOP;
inline constexpr DWORD kIpPageStyle = DS_SETFONT | WS_CHILD;
