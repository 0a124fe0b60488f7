// The steps grid of the second-generation Kelvane auto-test page: one row
// per line with its settings in columns (types 204, 206), or the line's
// kind and wiring with one row per setting, remote unit and threshold
// (types 207 on).
#pragma once

#include "../isdn/isdncommon.h"
#include "kelautotest2_data.h"

#pragma GCC visibility push(default)

IsdnGrid KelStepsGrid(const KelAutoTest2Record& record);

#pragma GCC visibility pop
