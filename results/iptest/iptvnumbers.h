// The number texts that the IPTV, IPTV scan and MDI pages share.
#pragma once

#include "afx.h"

// A u32 counter the tester did not measure.
inline constexpr DWORD kIpTvNotGiven = 0xFFFFFFFBu;

// value in a printf format of one unsigned long.
inline CString IpTvNumber(DWORD value, const char16_t* format = u"%lu") {
    CString text;
    text.Format(format, static_cast<unsigned long>(value));
    return text;
}

// The export writes decimal commas where the screen shows points.
inline CString IpTvWithComma(CString text) {
    text.Replace(u".", u",");
    return text;
}
