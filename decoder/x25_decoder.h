// The X.25 packet decoder's shared parts: the state of one packet, the
// octet-list and digit helpers, and the facility and registration fields.
#pragma once

#include "decoders.h"

namespace qxdec {

// Category bit numbers: packet header fields in DCAT_L3, body fields in
// DCAT_IE, their raw columns in DCAT_L3_BITS.
#define QXD_X25_HDR(format, label, values)                                                                   \
    { format, label, values, nullptr, 1, 20, 17, 20, 17 }
#define QXD_X25_HDR_NUM(format, label, values)                                                               \
    { format, label, values, nullptr, 1, 20, 17, 17, 17 }
#define QXD_X25_BODY(format, label, values)                                                                  \
    { format, label, values, nullptr, 1, 20, 18, 20, 18 }
#define QXD_X25_NUM(format, label, values)                                                                   \
    { format, label, values, nullptr, 1, 20, 18, 18, 18 }
// Spare and must-be-zero bits show only with the bit columns.
#define QXD_X25_SPARE(format, label, values)                                                                 \
    { format, label, values, nullptr, 1, 20, 20, 20, 20 }

// Packet types (octet 3) that the body decoders tell apart.
enum X25PacketType : BYTE {
    kX25CallRequest = 0x0B,
    kX25CallAccepted = 0x0F,
    kX25ClearRequest = 0x13,
    kX25ClearConfirmation = 0x17,
    kX25ResetRequest = 0x1B,
    kX25ResetConfirmation = 0x1F,
    kX25Interrupt = 0x23,
    kX25InterruptConfirmation = 0x27,
    kX25Diagnostic = 0xF1,
    kX25RegistrationRequest = 0xF3,
    kX25RegistrationConfirmation = 0xF7,
    kX25RestartRequest = 0xFB,
    kX25RestartConfirmation = 0xFF,
};

// What one packet's decoders share.
struct X25State {
    BYTE type = 0; // octet 3 as a whole
    bool userToNet = true;
    bool causeKept = false; // a clearing, resetting or restarting cause was read
    BYTE cause = 0;
    bool diagnosticPacket = false;
    bool lowNext = false; // the next semi-octet digit is the low half of the current octet
    DWORD paramEnd = 0;   // end of the facility parameter being decoded
    int tableSet = 0;     // facility names: 0 network, 1 DTE (after a marker of 15), 2 none
};

// A heading line of its own at the label column.
int X25Heading(DecodeContext& c, UINT id);
// `count` octets from the cursor as a list with a title and a text on each
// octet line, then as quoted text; the cursor moves past them. With no
// octets the title and "(leer)".
int X25ShowOctets(DecodeContext& c, DWORD count, UINT listTitle, UINT octetText, int extra = 0);
// Semi-octet digits, alternately from the high and the low half of the
// octets (the state says which half is next), then a line with the title
// and the digits as quoted text.
int X25Digits(DecodeContext& c, X25State& s, DWORD count, UINT digitLabel, UINT title);
// The low half of the current octet when the last digit was a high half.
int X25SpareHalf(DecodeContext& c, X25State& s);

// The facility field (facility length and facilities) and the registration
// field of REGISTRATION packets.
int X25Facilities(DecodeContext& c, X25State& s);
int X25Registration(DecodeContext& c, X25State& s);

} // namespace qxdec
