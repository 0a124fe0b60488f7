// The byte counter text of the statistics pages: "5120 Byte",
// "5.00 KB (5121 Byte)", "4.00 GB (4294967291 Byte)", the sentinels as their
// texts. The IP test family's interface statistics share its steps.
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

// The steps after the sentinels: above the T divisor (when withTera) "%.2f
// T<suffix>", above 0x3FFFFFFF G, above 0xFFFFF M, above 5120 K, each scaled
// in single precision; else "<value> Byte".
CString FormatByteSteps(ULONGLONG value, const CString& suffix, bool withTera);

class CStatistics {
public:
    // suffixFormat holds one "%lu" for the value ("B (%lu Byte)").
    static CString FormatByteCount(DWORD value, const CString& suffixFormat);
};

#pragma GCC visibility pop
