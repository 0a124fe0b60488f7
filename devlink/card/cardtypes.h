// The card models by resource type: display name and the device type code
// that the start-of-trace record carries (a code of the tester model-name
// table, whose rows 28 and 29 name these models).
#pragma once

#include "win/types.h"

struct CARD_TYPE {
    DWORD dwType;     // resource type
    WORD wDevType;    // device type code
    LPCWSTR lpszName; // display name
};

#define CARD_DEVTYPE_NONE 0x00FF // device type code of a type outside the table

// The row of a resource type, or null.
const CARD_TYPE* FindCardType(DWORD dwType);
