// Display names of the tester models by the type code a tester reports.
// Every deliverable that shows a model name compiles its own copy.
#pragma once

#include "mfc/cstring.h"

#define DEVTYPE_COUNT 64
// The entry shown for codes of 64 and above.
#define DEVTYPE_UNKNOWN 13

// DevTypeNames[code]: the entry of the code; a code outside 0 to 63 gives
// the entry DEVTYPE_UNKNOWN. Codes without a model name carry their number.
class CDevTypeNames {
public:
    const CString& operator[](int code) const;
    int GetSize() const { return DEVTYPE_COUNT; }
};

extern const CDevTypeNames DevTypeNames;
