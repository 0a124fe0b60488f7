// The labels of the overview record's boxes by kind: interfaces, virtual
// lines and services. An index past a table's named entries gives "?"; an
// index past the room the tab titles allow gives the caller's fallback.
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

// Names of interfaces (46 entries), virtual lines (26) and services (13);
// null for an index past the table.
LPCWSTR MpInterfaceName(int index);
LPCWSTR MpVirtualLineName(int index);
LPCWSTR MpServiceName(int index);

#pragma GCC visibility pop
