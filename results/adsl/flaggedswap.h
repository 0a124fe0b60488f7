// SwapFlaggedU16: a one-byte field followed by a big-endian u16 (VPI and
// VCI, a VLAN's enabled flag and id): the u16 at block + 1 turns, the byte
// at block stays. Shared by the modem configuration converters and the
// VPI/VCI scan converter of the IP test pages; bounded by the body.
#pragma once

#include "mprecord.h"

inline bool SwapFlaggedU16(CMpByteSwapper& body, size_t block) {
    return body.Word(block + 1);
}
