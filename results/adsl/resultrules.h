// The value rules of the classic ADSL results pages ("Results" beside the
// line result page): signed tenths, rates, counts, vendor codes and ids.
// Every reader takes a view and an offset and gives an empty text for a
// field the view does not hold.
#pragma once

#include "../isdn/isdnbytes.h"

#pragma GCC visibility push(default)

namespace adslrules {

// Signed tenths in the format given ("%.1f dB"); with clamp, 31.5 or more
// reads "> 31 dB".
CString SignedTenths(IsdnBytes v, size_t at, const char16_t* format, bool clamp = false);
// A word above 32767 reads "not available", else tenths in "%.1f dB".
CString TenthsOrNotAvailable(IsdnBytes v, size_t at);
// "%d %%" of a word; with lessThanOne, 0 reads "<1 %".
CString Percent(IsdnBytes v, size_t at, bool lessThanOne);
// "%d kbit/s" of a word; with dash, 0xFFFF reads "-".
CString WordRate(IsdnBytes v, size_t at, bool dash = false);
// "%lu kbit/s" of a u32.
CString DwordRate(IsdnBytes v, size_t at);
// "%d" of a byte or word; with dash, its none value reads "-".
CString Number(IsdnBytes v, size_t at, size_t width, bool dash = false);
// A vendor code "0x%.4x  " and its name; with dash, 0xFFFF reads "-".
CString VendorCode(IsdnBytes v, size_t at, bool dash = false);
// Four vendor id bytes up to the first zero; four 0xFF read "-".
CString VendorId(IsdnBytes v, size_t at);
// The stored bytes in "%.2X " each; the none value reads "-".
CString HexBytes(IsdnBytes v, size_t at, size_t width, DWORD none);
// Whether the signed tenths at the offset are 31.5 or more.
bool AtLeast31_5(IsdnBytes v, size_t at);

} // namespace adslrules

#pragma GCC visibility pop
