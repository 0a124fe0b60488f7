// Texts that every BERT page formats alike.
#pragma once

#include "afx.h"
#include "isdnbytes.h"

#pragma GCC visibility push(default)

// The result text of a failed test: codes 1 and 2 with the cause on a line
// of its own, any other code as "Unknown (0x..)".
CString BertResultErrorText(int code, int cause);
// "1.00 E-n" with the threshold exponent at offset; empty when missing.
CString BertThresholdText(IsdnBytes body, size_t offset);
// "m.mm E-e" of the counters block at offset (exponent at +8, mantissa x
// 100 at +9); empty when missing.
CString BertRateText(IsdnBytes body, size_t counters);

#pragma GCC visibility pop
