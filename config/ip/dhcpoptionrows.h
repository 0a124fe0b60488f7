// The rows of a DHCP option page: the data type, the text data and the hex
// data from block offset `at` on (7, or 8 behind an option number), at most
// maxBytes of hex data. Shared by the virtual-line and access-profile pages.
#pragma once

#include "rowtable.h"

inline constexpr HcfgOption kHcfgDhcpDataType[] = {{u"ASCII", 0}, {u"HEX", 1}};
inline constexpr HcfgLength kHcfgDhcpOptionLengths[] = {{u"ASCII-Data:", 39}};

#define HCFG_DHCP_OPTION_ROWS(typeLabel, at, maxBytes)                                                       \
    {.kind = HcfgRowKind::Choice, .pszLabel = typeLabel, .nOffset = (at), .options = kHcfgDhcpDataType},     \
        {.kind = HcfgRowKind::Text,                                                                          \
         .pszLabel = u"ASCII-Data:",                                                                         \
         .nOffset = (at) + 1,                                                                                \
         .nWidth = 40,                                                                                       \
         .text = HcfgText::ZeroFilled,                                                                       \
         .nMaxChars = 39},                                                                                   \
    {                                                                                                        \
        .kind = HcfgRowKind::HexBytes, .pszLabel = u"HEX-Data:", .nOffset = (at) + 41,                       \
        .nMaxChars = (maxBytes), .nAux = (at) + 42                                                           \
    }
