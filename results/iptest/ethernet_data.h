// Decoding of the older Ethernet records: type 85 (cable and link test, with
// the link partner abilities) and type 143 (link summary, the only one
// exported).
#pragma once

#include "iptestcommon.h"

#pragma GCC visibility push(default)

enum : WORD {
    MP_ETH_CABLE_TYPE = 85,
    MP_ETH_LINK_SUMMARY_TYPE = 143,
};

// The polarity of a wire pair by its code, on this page and the Ethernet
// link page.
inline const std::initializer_list<const char16_t*> kEthPolarityTexts = {u"Normal", u"Reversed"};

// The result rows and (type 85) the twelve link partner rows of a body of
// that whole type word; fields the body lacks leave their rows out.
struct OlderEthernet {
    bool known = false;
    bool partner = false; // the link partner grid and its label are shown
};
OlderEthernet DecodeOlderEthernet(IpBytes body, WORD wholeType, IpItems& result, IpItems& partner);
// Title line; the lines of a type-143 record.
BOOL WriteOlderEthernetCsv(HANDLE file, IpBytes body, WORD wholeType);

// Converter of type 85 (body): the cable length.
void SwapEthernetRecord85(CMpByteSwapper& body);

#pragma GCC visibility pop
