// Number, scaled, decimal and duration rows, and the limits of the end of
// an edit.
#include "gridrows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Together these cover signed and unsigned 32-bit fields. The sums are done in 64 bits, so
// kHighest + 1 can stand for "too large" without overflowing.
constexpr long long kLowest = -(1LL << 31), kHighest = (1LL << 32) - 1;

bool IsDigit(WCHAR c) {
    return c >= u'0' && c <= u'9';
}

// Blanks, then an optional sign: whether it was "-". Moves i past them.
bool SkipBlanksAndSign(const CString& text, int& i) {
    while (i < text.GetLength() && HcfgIsBlank(text[i]))
        ++i;
    if (i < text.GetLength() && (text[i] == u'+' || text[i] == u'-')) return text[i++] == u'-';
    return false;
}
// value times a positive scale, saturating just past the 32-bit range.
long long Saturated(long long value, long long scale) {
    const long long limit = kHighest + 1;
    // Comparing with the quotient avoids multiplying first, which could overflow: 5000000 at scale
    // 1000 is above 4294967 and gives the limit, 4294967296.
    if (value > limit / scale) return limit;
    if (value < -limit / scale) return -limit;
    return value * scale;
}
// The decimal digits from i on times unit, saturating just past the 32-bit
// range. Moves i past them.
long long ReadDigits(const CString& text, int& i, long long unit) {
    long long whole = 0;
    // The value is capped after each digit, so a digit run of any length cannot overflow.
    for (; i < text.GetLength() && IsDigit(text[i]); ++i)
        whole = std::min(whole * 10 + (text[i] - u'0'), kHighest + 1);
    return Saturated(whole, unit);
}

CString Formatted(LPCWSTR pszFormat, DWORD value) {
    CString text;
    text.Format(pszFormat, value);
    return text;
}
LPCWSTR NumberFormat(LPCWSTR pszFormat, int width) {
    if (pszFormat) return pszFormat;
    // A four-byte value above 2147483647 would show as negative with "%d"; narrower fields fit an
    // int.
    return width == 4 ? u"%lu" : u"%d";
}

} // namespace

// Reads the number at the start and ignores what follows: "12 Byte" gives 12, and a text without a
// leading number gives 0. Use HcfgIsNumberText where the form matters.
long long HcfgReadInteger(const CString& text) {
    int i = 0;
    const bool negative = SkipBlanksAndSign(text, i);
    const long long value = ReadDigits(text, i, 1);
    // Clamping hides an overflow: "4294967296" comes back as 4294967295, which a four-byte field
    // can hold.
    return std::clamp(negative ? -value : value, kLowest, kHighest);
}

int HcfgReadInt(const CString& text) {
    // The upper end is lowered to 2147483647, so the cast to int keeps the value.
    return int(std::clamp<long long>(HcfgReadInteger(text), kLowest, (1LL << 31) - 1));
}

namespace {

// Whether the text from i on is nothing, or the unit (blanks around it
// allowed, any case).
bool OnlyUnitFrom(const CString& text, int i, const CString& unit) {
    // Trimming both sides lets "12Byte" and "12 byte " match the unit " Byte".
    const CString rest = CString(text.Mid(i)).Trim();
    return rest.IsEmpty() || (!unit.IsEmpty() && rest.CompareNoCase(CString(unit).Trim()) == 0);
}

} // namespace

// The whole text has to be a number, with the unit or nothing behind it. On failure *value is left
// alone, which HcfgApplyLimit relies on. A number too large comes back as 4294967296 and is not
// clamped, so that the caller's range test can still see it.
bool HcfgIsNumberText(const CString& text, const CString& unit, long long* value) {
    int i = 0;
    const bool negative = SkipBlanksAndSign(text, i);
    const int digits = i;
    const long long whole = ReadDigits(text, i, 1);
    // If i has not moved past the sign, there was no digit.
    if (i == digits || !OnlyUnitFrom(text, i, unit)) return false;
    if (value) *value = negative ? -whole : whole;
    return true;
}

bool HcfgIsDecimalText(const CString& text, const CString& unit) {
    int i = 0;
    SkipBlanksAndSign(text, i);
    // Digits on both sides of the decimal sign count together, so ".5" and "5." pass while "."
    // alone fails.
    int digits = 0;
    for (; i < text.GetLength() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.GetLength() && (text[i] == u'.' || text[i] == u',')) {
        ++i;
        for (; i < text.GetLength() && IsDigit(text[i]); ++i)
            ++digits;
    }
    return digits > 0 && OnlyUnitFrom(text, i, unit);
}

// Takes what stands behind the number in a shown text: "12,5 km" gives "km", and a bare number
// gives an empty unit.
CString HcfgShownUnit(const CString& shown) {
    int i = 0;
    SkipBlanksAndSign(shown, i);
    while (i < shown.GetLength() && (IsDigit(shown[i]) || shown[i] == u'.' || shown[i] == u','))
        ++i;
    return CString(shown.Mid(i)).Trim();
}

bool HcfgIsCellNumber(CGridCtrl& grid, int row, int col, const CString& text, const CString& unit,
                      long long* value) {
    // The caller's unit is tried first, then the one the cell showed before the edit, so a text
    // that keeps the row's own unit passes even when the two differ.
    if (HcfgIsNumberText(text, unit, value)) return true;
    CString shown;
    return HcfgRememberedText(grid, row, col, &shown) && HcfgIsNumberText(text, HcfgShownUnit(shown), value);
}

// Returns true when the cell was refused. Unedited cells, empty ones and those starting with "*"
// give false and are left to the caller. The range appears in the message but is not tested here.
bool HcfgRefuseTypedNumber(CGridCtrl& grid, int row, long long nMin, long long nMax, const CString& unit,
                           int col) {
    if (row < 1 || row >= grid.GetRowCount() || !HcfgCellEdited(grid, row, col)) return false;
    const CString text = grid.GetItemText(row, col);
    if (HcfgStartsWithStar(text) || CString(text).Trim().IsEmpty() ||
        HcfgIsCellNumber(grid, row, col, text, unit))
        return false;
    CString kept;
    HcfgRememberedText(grid, row, col, &kept);
    HcfgRefuseCell(grid, row, HcfgNumberForm(nMin, nMax, unit), kept, col);
    return true;
}

bool HcfgIsStarText(const CString& text, const HcfgStarEntry& star) {
    // With bPrefix a text such as "*5" counts too; without it the text must be exactly "*".
    return star.bPrefix ? !text.IsEmpty() && text[0] == u'*' : text == u"*";
}

bool HcfgStartsWithStar(const CString& text) {
    // Blanks before the star are skipped here, while HcfgIsStarText looks at the very first
    // character.
    return CString(text).TrimLeft().Left(1) == u"*";
}

CString HcfgNumberShown(HcfgBytes bytes, int offset, int width, LPCWSTR pszFormat, const HcfgStarEntry* pStar,
                        bool bSigned) {
    const DWORD value = HcfgGetField(bytes, offset, width);
    const HcfgRange range = HcfgFieldRange(width);
    // The star's value is cut to the field's width before comparing, so 0xFFFFFFFF matches a
    // one-byte field holding FF.
    if (pStar && value == (pStar->dwValue & DWORD(range.nMax))) return u"*";
    long long shown = value;
    // The upper half of the range stands for negative numbers: FE in one byte is 254, above 127,
    // and becomes 254 - 256 = -2.
    if (bSigned && shown > range.nMax / 2) shown -= range.nMax + 1;
    // "%d" of a signed value: its 32-bit pattern; an unsigned u32 with a
    // format of its own ("%d Byte") is shown unsigned.
    CString format = NumberFormat(pszFormat, bSigned ? 1 : width);
    if (!bSigned && width >= 4) format.Replace(u"%d", u"%lu");
    return Formatted(format, DWORD(shown));
}

// Returns true when the text was refused, and the caller must then store nothing. Otherwise
// *pValue holds the number to store. typed is the whole text of the cell, and read is the piece
// the number is taken from.
bool HcfgRefuseNumberText(CGridCtrl& grid, int row, const CString& typed, const CString& read,
                          const HcfgNumberField& field, long long* pValue) {
    const CString unit = HcfgFormatUnit(field.pszFormat);
    // A marker ("*") goes by the page's rules.
    if (HcfgStartsWithStar(typed)) {
        *pValue = HcfgReadInteger(read);
        return false;
    }
    // When read is just a piece of the cell, it is tested with the format's unit alone; the unit
    // shown before the edit is accepted for the whole text.
    const bool lastPart = read != typed;
    if (HcfgIsCellNumber(grid, row, 1, typed, unit) &&
        (lastPart ? HcfgIsNumberText(read, unit, pValue)
                  : HcfgIsCellNumber(grid, row, 1, read, unit, pValue)) &&
        field.range.Holds(*pValue))
        return false;
    HcfgRefuseCell(grid, row, HcfgNumberForm(field.range.nMin, field.range.nMax, unit),
                   HcfgNumberShown(field.bytes, field.nOffset, field.nWidth, field.pszFormat, field.pStar,
                                   field.bSigned));
    return true;
}

void HcfgFillNumberRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, LPCWSTR pszFormat,
                       const HcfgStarEntry* pStar, bool bSigned) {
    if (!bytes.Has(offset, width)) return HcfgAbsentCell(grid, row);
    HcfgPlainCell(grid, row);
    HcfgShowText(grid, row, HcfgNumberShown(bytes, offset, width, pszFormat, pStar, bSigned));
}

void HcfgSaveNumberRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                       const HcfgStarEntry* pStar, LPCWSTR pszFormat, bool bSigned) {
    if (!bytes.Has(offset, width) || !HcfgCellEdited(grid, row)) return;
    const CString text = HcfgCellText(grid, row);
    // The star has to be settled first, because HcfgRefuseNumberText lets "*" through with the
    // value 0.
    if (pStar && HcfgIsStarText(text, *pStar)) {
        HcfgSetField(bytes, offset, width, pStar->dwValue);
    } else {
        long long value = 0;
        const HcfgNumberField field{bytes,     offset, width,  HcfgFieldRange(width, 0, bSigned),
                                    pszFormat, pStar,  bSigned};
        // Returning here skips HcfgRememberCell, and the field keeps its old value.
        if (HcfgRefuseNumberText(grid, row, text, text, field, &value)) return;
        // The cast keeps the bit pattern of a negative number: -2 in one byte stores FE, which
        // HcfgNumberShown turns back into -2.
        HcfgSetField(bytes, offset, width, DWORD(value));
    }
    HcfgRememberCell(grid, row);
}

void HcfgFillScaledRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, int scale,
                       LPCWSTR pszFormat) {
    // A scale of 0 or less cannot be divided by, so the row is treated like one whose field is
    // absent.
    if (!bytes.Has(offset, width) || scale <= 0) return HcfgAbsentCell(grid, row);
    HcfgPlainCell(grid, row);
    // The division drops the remainder: 1500 at scale 1000 shows as 1.
    HcfgShowText(grid, row, Formatted(pszFormat, HcfgGetField(bytes, offset, width) / DWORD(scale)));
}

void HcfgSaveScaledRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, int scale,
                       LPCWSTR pszFormat) {
    if (!bytes.Has(offset, width) || scale <= 0 || !HcfgCellEdited(grid, row)) return;
    const CString text = HcfgCellText(grid, row);
    // With 1500 stored at scale 1000 the cell shows 1. Typing 1 again leaves 1500 in place, while
    // typing 2 stores 2000.
    const CString shown = Formatted(pszFormat, HcfgGetField(bytes, offset, width) / DWORD(scale));
    // A cell showing what the field shows keeps what it holds below whole units.
    if (text != shown) {
        const CString unit = HcfgFormatUnit(pszFormat);
        const HcfgRange range = HcfgFieldRange(width);
        long long value = 0;
        // The range is tested on the scaled value, since that is what gets stored. In a two-byte
        // field at scale 1000, 65 passes as 65000 and 66 is refused.
        if (!HcfgIsCellNumber(grid, row, 1, text, unit, &value) || !range.Holds(Saturated(value, scale)))
            return HcfgRefuseCell(grid, row, HcfgNumberForm(0, range.nMax / scale, unit), shown);
        HcfgSetField(bytes, offset, width, DWORD(Saturated(value, scale)));
    }
    HcfgRememberCell(grid, row);
}

namespace {

// The leading decimal number times scale, saturating just past the 32-bit
// range (so that a value past every field stays past it).
long long ReadScaled(const CString& text, int scale, bool bComma) {
    int i = 0;
    const bool negative = SkipBlanksAndSign(text, i);
    // A scale below 1 counts as 1, so the number is read as a whole one.
    const int unit = std::max(scale, 1);
    // At scale 100, "1.257" gives 100 here, then 2 * 10 and 5 * 1, so 125; the 7 has no place left
    // and is cut, not rounded.
    long long value = ReadDigits(text, i, unit);
    if (i < text.GetLength() && (text[i] == u'.' || (bComma && text[i] == u','))) {
        ++i;
        // Digits down to the scale's resolution count; further ones are cut.
        for (int place = unit / 10; place > 0 && i < text.GetLength() && IsDigit(text[i]); place /= 10, ++i)
            value = std::min(value + (text[i] - u'0') * place, kHighest + 1);
        while (i < text.GetLength() && IsDigit(text[i]))
            ++i;
    }
    // The sign is applied after the fraction is added, so "-1.5" at scale 10 gives -15.
    return negative ? -value : value;
}

} // namespace

// The clamped form of ReadScaled. HcfgSaveDecimalRow calls ReadScaled directly, because its range
// test must see a value that is too large.
long long HcfgReadScaledDecimal(const CString& text, int scale, bool bComma) {
    return std::clamp(ReadScaled(text, scale, bComma), kLowest, kHighest);
}

void HcfgFillDecimalRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, int scale,
                        LPCWSTR pszFormat) {
    if (!bytes.Has(offset, width) || scale <= 0) return HcfgAbsentCell(grid, row);
    HcfgPlainCell(grid, row);
    CString text;
    // HcfgSaveDecimalRow repeats this calculation to compare texts, so a change to one has to be
    // made in the other.
    text.Format(pszFormat, double(float(HcfgGetField(bytes, offset, width)) / float(scale)));
    HcfgShowText(grid, row, text);
}

void HcfgSaveDecimalRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, int scale,
                        LPCWSTR pszFormat, bool bComma) {
    if (!bytes.Has(offset, width) || scale <= 0 || !HcfgCellEdited(grid, row)) return;
    const CString text = HcfgCellText(grid, row);
    CString shown;
    // Must match the text HcfgFillDecimalRow made. A different rounding would make an unchanged
    // value look typed, and the field would be rewritten from the rounded digits.
    shown.Format(pszFormat, double(float(HcfgGetField(bytes, offset, width)) / float(scale)));
    if (text != shown) {
        const HcfgRange range = HcfgFieldRange(width);
        // "." and "," are both the decimal sign.
        (void)bComma;
        const long long value = ReadScaled(text, scale, true);
        // The value was read before the form was tested, so it may be used only once both tests
        // have passed.
        if (!HcfgIsDecimalText(text, HcfgShownUnit(shown)) || !range.Holds(value)) {
            // The bounds exactly, as typed digits are read.
            CString least, largest;
            least.Format(pszFormat, double(range.nMin) / scale);
            largest.Format(pszFormat, double(range.nMax) / scale);
            return HcfgRefuseCell(grid, row, HcfgDecimalForm(least, largest), shown);
        }
        HcfgSetField(bytes, offset, width, DWORD(value));
    }
    HcfgRememberCell(grid, row);
}

namespace {

CString DurationShown(HcfgBytes bytes, int hoursOffset, int hoursWidth, int minutesOffset,
                      int secondsOffset) {
    CString text;
    // Minutes and seconds are read straight from the view, so callers must have tested all three
    // offsets with Has. The values 1, 5 and 9 show as "1:05:09".
    text.Format(u"%d:%.02d:%.02d", int(HcfgGetField(bytes, hoursOffset, hoursWidth)),
                int(bytes.pData[minutesOffset]), int(bytes.pData[secondsOffset]));
    return text;
}

} // namespace

void HcfgFillDurationRow(CGridCtrl& grid, int row, HcfgBytes bytes, int hoursOffset, int hoursWidth,
                         int minutesOffset, int secondsOffset) {
    if (!bytes.Has(hoursOffset, hoursWidth) || !bytes.Has(minutesOffset, 1) || !bytes.Has(secondsOffset, 1))
        return HcfgAbsentCell(grid, row);
    HcfgPlainCell(grid, row);
    HcfgShowText(grid, row, DurationShown(bytes, hoursOffset, hoursWidth, minutesOffset, secondsOffset));
}

void HcfgSaveDurationRow(CGridCtrl& grid, int row, HcfgBytes bytes, int hoursOffset, int hoursWidth,
                         int minutesOffset, int secondsOffset) {
    if (!bytes.Has(hoursOffset, hoursWidth) || !bytes.Has(minutesOffset, 1) || !bytes.Has(secondsOffset, 1) ||
        !HcfgCellEdited(grid, row))
        return;
    const CString text = HcfgCellText(grid, row);
    const int first = text.Find(u':');
    // A text without a colon is hours alone; minutes and seconds then stay 0.
    const long long hours = HcfgReadInteger(first < 0 ? text : text.Left(first));
    long long minutes = 0, seconds = 0;
    if (first >= 0) {
        // Two characters are taken, and reading stops at a colon among them, so "1:5:09" still
        // gives 5 minutes.
        minutes = HcfgReadInteger(text.Mid(first + 1, 2));
        const int second = text.Find(u':', first + 1);
        if (second >= 0) seconds = HcfgReadInteger(text.Mid(second + 1));
    }
    // The limits are what the fields can hold, so minutes and seconds may go up to 255 here.
    const HcfgRange hourRange = HcfgFieldRange(hoursWidth), byteRange = HcfgFieldRange(1);
    if (!hourRange.Holds(hours) || !byteRange.Holds(minutes) || !byteRange.Holds(seconds))
        return HcfgRefuseCell(grid, row, HcfgDurationForm(hourRange.nMax),
                              DurationShown(bytes, hoursOffset, hoursWidth, minutesOffset, secondsOffset));
    // All three parts have been tested by now, so a refused text never leaves the duration half
    // written.
    HcfgSetField(bytes, hoursOffset, hoursWidth, DWORD(hours));
    bytes.pData[minutesOffset] = BYTE(minutes);
    bytes.pData[secondsOffset] = BYTE(seconds);
    HcfgRememberCell(grid, row);
}

bool HcfgLimitApplies(CGridCtrl& grid, int row, const HcfgLimit& limit) {
    // Row 0 takes no limit, whatever its text.
    if (row < 1 || row >= grid.GetRowCount()) return false;
    switch (limit.match) {
    case HcfgLimitMatch::Row:
        return row == limit.nRow;
    case HcfgLimitMatch::Label:
        // A limit without a label matches no row here. The label in column 0 has to be equal,
        // while LabelContains accepts it anywhere in the text.
        return limit.pszLabel && grid.GetItemText(row, 0) == limit.pszLabel;
    case HcfgLimitMatch::LabelContains:
        return limit.pszLabel && grid.GetItemText(row, 0).Find(limit.pszLabel) >= 0;
    }
    return false;
}

namespace {

// What the cell showed before the edit, as its field holds it.
CString RememberedText(CGridCtrl& grid, int row, int col) {
    CString text;
    HcfgRememberedText(grid, row, col, &text);
    return text;
}

} // namespace

// Changes just the text of the cell; the row's save has to run afterwards to bring the value into
// the field. The order is markers first, then the form, then the clamp, then the unit.
void HcfgApplyLimit(CGridCtrl& grid, int row, const HcfgLimit& limit) {
    // An untouched cell keeps showing what its field holds.
    if (row < 1 || row >= grid.GetRowCount() || !HcfgCellEdited(grid, row)) return;
    const CString text = grid.GetItemText(row, 1);
    if (!text.IsEmpty() && text[0] == u'*') {
        if (limit.star == HcfgStar::Keep) {
            // Whatever follows the star is dropped, so "*5" becomes "*".
            HcfgSetCellText(grid, row, u"*");
            return;
        }
    }
    // "*5" is not the exact marker and goes on as a star text.
    if (limit.star == HcfgStar::KeepExact && text == u"*") return;
    // A text starting with "*" is a page's marker, read as the limits
    // always read it.
    const bool star = !text.IsEmpty() && text[0] == u'*';
    const CString unit = limit.pszUnit ? CString(limit.pszUnit).Trim() : CString();
    const CString kept = RememberedText(grid, row, 1);
    // Starting at the minimum serves the emptied cell, for which no number test below runs.
    long long value = limit.nMin;
    // An emptied cell takes the minimum; any other text must be a whole
    // number, with the limit's unit or the one the row shows, or nothing.
    if (!star && !CString(text).Trim().IsEmpty() && !HcfgIsNumberText(text, unit, &value) &&
        !HcfgIsNumberText(text, HcfgShownUnit(kept), &value)) {
        // A maximum below the minimum counts as equal to it, so the message names the same bounds
        // as the clamp below.
        const long long most = std::max(limit.nMin, limit.nMax);
        return HcfgRefuseCell(grid, row, HcfgNumberForm(limit.nMin, most, unit), kept);
    }
    // Reading stops at the star and gives 0, so without ToMinimum the clamp decides: limits of 5
    // to 10 give 5.
    if (star) value = limit.star == HcfgStar::ToMinimum ? limit.nMin : HcfgReadInteger(text);
    // std::clamp needs an upper bound not below the lower one, which the inner max ensures.
    value = std::clamp(value, limit.nMin, std::max(limit.nMin, limit.nMax));
    // Behind the number the unit the row shows, so that the row's save
    // reads it; a row never remembered takes the limit's unit.
    CString unitShown = limit.pszUnit ? limit.pszUnit : u"";
    // If the kept text is no number, such as "*", it says nothing about the unit, and the limit's
    // own stays.
    if (HcfgIsNumberText(kept, HcfgShownUnit(kept))) {
        const CString rowUnit = HcfgShownUnit(kept);
        // With the limit's unit " s" and a row that showed "5 min", the text written ends in "
        // min". Equal units keep the limit's spelling and spacing.
        if (CString(unitShown).Trim().CompareNoCase(rowUnit) != 0)
            unitShown = rowUnit.IsEmpty() ? u"" : u" " + rowUnit;
    }
    CString out;
    out.Format(u"%I64d%s", value, unitShown.GetString());
    HcfgSetCellText(grid, row, out);
}

// With onlyRow above 0 that row alone is looked at, otherwise the whole grid. Limits run in the
// order given, so a later one works on the text an earlier one left.
void HcfgApplyLimits(CGridCtrl& grid, std::span<const HcfgLimit> limits, int onlyRow) {
    for (const HcfgLimit& limit : limits) {
        if (onlyRow > 0) {
            if (HcfgLimitApplies(grid, onlyRow, limit)) HcfgApplyLimit(grid, onlyRow, limit);
            continue;
        }
        if (limit.match == HcfgLimitMatch::Row) {
            if (HcfgLimitApplies(grid, limit.nRow, limit)) HcfgApplyLimit(grid, limit.nRow, limit);
            continue;
        }
        // Several rows can carry a matching label, so the search goes on after a match.
        for (int row = 1; row < grid.GetRowCount(); ++row)
            if (HcfgLimitApplies(grid, row, limit)) HcfgApplyLimit(grid, row, limit);
    }
}

// text is a copy, so replacing the commas does not touch the caller's string. A text without a
// leading number gives 0.
double HcfgReadDouble(CString text, bool bComma) {
    if (bComma) text.Replace(u',', u'.');
    std::string narrow;
    int i = 0;
    while (i < text.GetLength() && HcfgIsBlank(text[i]))
        ++i;
    // Only characters of a decimal number reach strtod. It would also accept "inf", "nan" and
    // hexadecimal numbers, but their letters end the loop: "0x10" gives 0.
    for (; i < text.GetLength() && narrow.size() < 64; ++i) {
        const WCHAR c = text[i];
        if (!(IsDigit(c) || c == u'.' || c == u'+' || c == u'-' || c == u'e' || c == u'E')) break;
        narrow += char(c);
    }
    return std::strtod(narrow.c_str(), nullptr);
}

// Works like HcfgApplyLimit, but for decimal numbers and in any column, and the unit comes from
// pszFormat.
void HcfgApplyDecimalLimit(CGridCtrl& grid, int row, const HcfgDecimalLimit& limit, int col) {
    if (row < 1 || row >= grid.GetRowCount() || col < 0 || col >= grid.GetColumnCount() ||
        !HcfgCellEdited(grid, row, col))
        return;
    // Like HcfgSetCellText, this does not remember the text, so the one from before the edit is
    // kept.
    const auto write = [&](const CString& out) {
        grid.SetItemText(row, col, out);
        grid.RedrawCell(row, col);
    };
    CString text = grid.GetItemText(row, col);
    if (!text.IsEmpty() && text[0] == u'*' && limit.star == HcfgStar::Keep) {
        write(u"*");
        return;
    }
    if (limit.star == HcfgStar::KeepExact && text == u"*") return;
    // Here a star text counts as a marker just for ToMinimum. With another setting, "*5" fails the
    // decimal test below and is refused.
    const bool star = !text.IsEmpty() && text[0] == u'*' && limit.star == HcfgStar::ToMinimum;
    const CString kept = RememberedText(grid, row, col);
    // "." and "," are both the decimal sign; an emptied cell takes the
    // minimum, and any other text is refused.
    const bool emptied = CString(text).Trim().IsEmpty();
    if (!star && !emptied && !HcfgIsDecimalText(text, HcfgShownUnit(kept))) {
        CString least, most;
        least.Format(limit.pszFormat, limit.dMin);
        most.Format(limit.pszFormat, std::max(limit.dMin, limit.dMax));
        return HcfgRefuseCell(grid, row, HcfgDecimalForm(least, most), kept, col);
    }
    // The unit behind the number ends the reading, so "2,5 km" gives 2.5.
    double value = star || emptied ? limit.dMin : HcfgReadDouble(text, true);
    // A NaN compares false with both bounds and would pass std::clamp unchanged, so it is replaced
    // first.
    if (!std::isfinite(value)) value = limit.dMax;
    value = std::clamp(value, limit.dMin, std::max(limit.dMin, limit.dMax));
    CString out;
    // pszFormat also rounds, so the cell ends up with the digits the format allows and not the
    // full value.
    out.Format(limit.pszFormat, value);
    write(out);
}
