/*
 * Formats single fields of a classic results page from a view and an offset. The text readers
 * first test that the view holds the field and return an empty text if not, then deal with a value
 * that has wording of its own, such as "-" or "> 31 dB", and format the number last.
 */
#include "resultrules.h"

#include "../isdn/isdncommon.h"
#include "ansivendors.h"
#include "formatters.h"

namespace adslrules {

namespace {

// Does not test the bounds, so callers must. The cast makes 0xFFFB read -0.5.
double Tenths(IsdnBytes v, size_t at) {
    return SHORT(v.Word(at)) / 10.0;
}

} // namespace

bool AtLeast31_5(IsdnBytes v, size_t at) {
    return v.Has(at, 2) && SHORT(v.Word(at)) >= 315;
}

CString SignedTenths(IsdnBytes v, size_t at, const char16_t* format, bool clamp) {
    CString text;
    if (!v.Has(at, 2)) return text;
    // Decided on the raw tenths, before any rounding: 314 is formatted, 315 is clamped.
    if (clamp && AtLeast31_5(v, at)) return u"> 31 dB";
    text.Format(format, Tenths(v, at));
    return text;
}

CString TenthsOrNotAvailable(IsdnBytes v, size_t at) {
    CString text;
    if (!v.Has(at, 2)) return text;
    const WORD word = v.Word(at);
    // Words with the top bit set, which SignedTenths would read as negative, get the text instead.
    if (word > 32767) return u"not available";
    text.Format(u"%.1f dB", word / 10.0);
    return text;
}

CString Percent(IsdnBytes v, size_t at, bool lessThanOne) {
    CString text;
    if (!v.Has(at, 2)) return text;
    const WORD word = v.Word(at);
    if (lessThanOne && word == 0) return u"<1 %";
    text.Format(u"%d %%", int(word));
    return text;
}

CString WordRate(IsdnBytes v, size_t at, bool dash) {
    CString text;
    if (!v.Has(at, 2)) return text;
    const WORD word = v.Word(at);
    if (dash && word == 0xFFFF) return u"-";
    text.Format(u"%d kbit/s", int(word));
    return text;
}

CString DwordRate(IsdnBytes v, size_t at) {
    CString text;
    if (v.Has(at, 4)) text.Format(u"%lu kbit/s", static_cast<unsigned long>(v.Dword(at)));
    return text;
}

CString Number(IsdnBytes v, size_t at, size_t width, bool dash) {
    CString text;
    if (!v.Has(at, width)) return text;
    // A width other than 1 is read as a word, so only 1 and 2 fit.
    const int value = width == 1 ? v.data[at] : v.Word(at);
    if (dash && value == (width == 1 ? 0xFF : 0xFFFF)) return u"-";
    text.Format(u"%d", value);
    return text;
}

CString VendorCode(IsdnBytes v, size_t at, bool dash) {
    CString text;
    if (!v.Has(at, 2)) return text;
    const WORD code = v.Word(at);
    if (dash && code == 0xFFFF) return u"-";
    text.Format(u"0x%.4x  ", unsigned(code));
    // A code without a name keeps the two trailing blanks.
    if (const char16_t* name = AnsiVendorName(code)) text += name;
    return text;
}

CString VendorId(IsdnBytes v, size_t at) {
    CString text;
    if (!v.Has(at, 4)) return text;
    SetCountedText(text, v.Sub(at, 4), 4);
    const BYTE* id = v.data + at;
    if (id[0] == 0xFF && id[1] == 0xFF && id[2] == 0xFF && id[3] == 0xFF) return u"-";
    return text;
}

CString HexBytes(IsdnBytes v, size_t at, size_t width, DWORD none) {
    if (!v.Has(at, width)) return CString();
    const DWORD value = width == 1 ? v.data[at] : v.Word(at);
    // Compared with the whole stored value, so a none above 0xFF never matches at width 1.
    if (value == none) return u"-";
    return FormatHexBytes(v.data + at, int(width));
}

} // namespace adslrules
