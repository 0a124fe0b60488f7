// The one-byte codes that the GPON and XPON records share: PON ID format,
// link state, ONT state and ODN class. A code past its table shows
// "!!! Unknown value !!!".
#pragma once
#include "afx.h"

#pragma GCC visibility push(default)

// A text of the library's string table (empty when it has none).
CString OpticalText(UINT id);
// "!!! Unknown value !!!": the text of a code past its table.
inline constexpr UINT kOpticalUnknownValue = 59490;

constexpr BYTE kPonFormatNotPresent = 251;

// The PON ID format text for a page that accepts the codes 0 to lastCode
// (3 on the level check pages, 5 on the physical-layer and installation
// pages).
CString PonFormatText(BYTE code, BYTE lastCode);
CString LinkStateText(BYTE code);
CString OntStateText(BYTE code);
CString OdnClassText(BYTE code);

#pragma GCC visibility pop
