// The MAC address block (type byte, six octets) as the two CSV lines that the
// ADSL common export and the other xDSL exports write. The grid rows of the
// same block are CEthernetPL::AddMacAddressRows.
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

// "MAC address type:" and "MAC address:" lines, indent 1. The block holds 7
// bytes. FALSE at the first failed write, nothing written after it.
BOOL ExportAdslMacAddress(const BYTE* block, HANDLE file);

#pragma GCC visibility pop
