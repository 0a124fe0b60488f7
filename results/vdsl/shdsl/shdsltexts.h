// The texts of the one-byte codes of the SHDSL line-pair record: the
// transceiver's main state, sub state and exception cause, the tester's STU
// mode, the wire pair in use and the transport mode.
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

CString ShdslMainStateText(BYTE code);
// No sentinel texts: 43 to 255 are unknown.
CString ShdslSubStateText(BYTE code);
// 255 is "MS no mode", not a sentinel.
CString ShdslExceptionCauseText(BYTE code);
// With the sentinel texts for 252 to 255.
CString ShdslStuModeText(BYTE code);
// The type-88 form: only 0 and 1 have texts.
CString ShdslShortStuModeText(BYTE code);
CString ShdslLineWireText(BYTE code);
// No sentinel texts.
CString ShdslTransportModeText(BYTE code);
// A string of this family's table by id.
CString ShdslText(UINT id);

// The GHS message modes, codes 0 to 3.
inline constexpr const char16_t* kShdslMessageModes[] = {u"GHS mode A", u"GHS mode B", u"GHS mode C",
                                                         u"GHS mode D"};

#pragma GCC visibility pop
