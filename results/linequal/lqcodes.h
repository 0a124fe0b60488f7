// The code tables of the line-qualification records (summary and line
// symmetry): LQT mode, bandwidth (short and wide), band plan, impedance and
// send level. A code no table lists reads "!!! Unknown value !!!".
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

CString LqModeText(BYTE code);
// The short list of type 178, or the wide list of types 183 and 187.
CString LqBandwidthText(BYTE code, bool wide);
CString LqBandPlanText(BYTE code);
CString LqImpedanceText(BYTE code);
CString LqSendLevelText(BYTE code);
// The tone count a wide bandwidth code sets for the CSV tone table, or 0 for
// a code outside the table.
int LqBandwidthToneCount(BYTE code);

#pragma GCC visibility pop
