// The upper part of the ADSL line result page for a classic record: the
// configured mode, own number, target margin and shutdown mode of the header,
// and the synchronisation, times and detected mode of the status part.
#pragma once

#include "../isdn/isdnbytes.h"

#pragma GCC visibility push(default)

struct AdslClassicHead {
    // The synchronisation byte; -1 when the record holds none, which hides
    // nothing, as any value other than 0 and 1 does.
    int syncState = -1;
    CString sync, cause, activation, showtime, ownNumber;
    CString targetMargin, shutdown, configuredMode, detectedMode;
    bool marginLabelShown = true;
    bool shutdownLabelShown = true;
};

// data: the record's data as the page reads it (record byte 4 on for 23 to
// 87, the container body for 106 and newer). type: bit 15 clear. Fields the
// data lacks leave their texts empty; an unknown type fills nothing.
AdslClassicHead DecodeAdslClassicHead(IsdnBytes data, WORD type);

#pragma GCC visibility pop
