// The symmetry grid of the second-generation Kelvane auto-test page: a
// column pair per capacitive or resistive symmetry table, the tables
// sharing rows 1 onward, and the internal measurement errors of type 222.
#pragma once

#include "../isdn/isdncommon.h"
#include "kelautotest2_data.h"

#pragma GCC visibility push(default)

constexpr COLORREF kKelWarningText = RGB(253, 117, 17);

// showRating: the view's setting that adds the "BZ1:" and "BZ2:" rows.
IsdnGrid KelSymmetryGrid(const KelAutoTest2Record& record, bool showRating);

// A line length as the page shows it: above 999 m in km.
CString KelLengthText(DWORD metres);

#pragma GCC visibility pop
