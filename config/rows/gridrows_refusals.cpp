// The forms number, IPv4 and IPv6 rows take, the IPv4 check, and the refusal
// of any other text.
#include "gridrows.h"

#include "hcfgframeresource.h"

#include <algorithm>
#include <cwctype>

namespace {

CString Trimmed(CString text) {
    text.Trim();
    return text;
}

} // namespace

// Takes the unit from behind a number format's first conversion, so "%lu ms" gives "ms" and "%d%%"
// gives "%"; a null format or one without a percent sign gives an empty string.
CString HcfgFormatUnit(LPCWSTR pszFormat) {
    if (!pszFormat) return CString();
    const CString format(pszFormat);
    // Behind the first conversion ("%d", "%lu", "%I64d").
    const int percent = format.Find(u'%');
    if (percent < 0) return CString();
    int i = percent + 1;
    while (i < format.GetLength() && !(format[i] == u'd' || format[i] == u'u' || format[i] == u'i'))
        ++i;
    CString unit = format.Mid(i + 1);
    unit.Replace(u"%%", u"%");
    return Trimmed(unit);
}

bool HcfgIsIpv4Text(const CString& text) {
    const CString address = Trimmed(text);
    // An emptied cell is the address 0.0.0.0 (none).
    if (address.IsEmpty()) return true;
    int parts = 0, digits = 0, value = 0;
    for (int i = 0; i <= address.GetLength(); ++i) {
        // The end of the text closes a part as a dot does, so the loop runs one step past the last
        // character.
        if (i == address.GetLength() || address[i] == u'.') {
            if (digits == 0 || ++parts > 4) return false;
            digits = value = 0;
        } else if (std::iswdigit(wint_t(address[i]))) {
            ++digits;
            value = value * 10 + (address[i] - u'0');
            // Leaving at the first value above 255 also keeps a long run of digits from
            // overflowing the int.
            if (value > 255) return false;
        } else {
            return false;
        }
    }
    return parts >= 1;
}

CString HcfgNumberForm(long long nMin, long long nMax, const CString& unit) {
    CString format, form;
    format.LoadString(IDS_HCFG_FORM_NUMBER);
    // The unit brings its own leading space, so a row without a unit shows no gap; the temporaries
    // live until Format returns.
    form.Format(format, nMin, nMax, unit.IsEmpty() ? CString().GetString() : (u" " + unit).GetString());
    return form;
}

CString HcfgIpv4Form() {
    CString form;
    form.LoadString(IDS_HCFG_FORM_IPV4);
    return form;
}

CString HcfgIpv6Form() {
    CString form;
    form.LoadString(IDS_HCFG_FORM_IPV6);
    return form;
}

CString HcfgDecimalForm(const CString& shownMin, const CString& shownMax) {
    CString format, form;
    format.LoadString(IDS_HCFG_FORM_DECIMAL);
    form.Format(format, shownMin.GetString(), shownMax.GetString());
    return form;
}

CString HcfgDurationForm(long long nMaxHours) {
    CString format, form;
    format.LoadString(IDS_HCFG_FORM_DURATION);
    form.Format(format, nMaxHours);
    return form;
}

CString HcfgPairForm(long long nFirstMax, long long nSecondMax) {
    CString format, form;
    format.LoadString(IDS_HCFG_FORM_PAIR);
    form.Format(format, nFirstMax, nSecondMax);
    return form;
}

HcfgRange HcfgFieldRange(int width, int storedBits, bool bSigned) {
    // A positive storedBits wins over the byte width and is capped at 32. A width of 2 alone gives
    // 16 bits: 0 to 65535, or -32768 to 32767 when signed.
    const int bits = storedBits > 0 ? std::min(storedBits, 32) : std::clamp(width, 1, 4) * 8;
    if (bSigned) return {-(1LL << (bits - 1)), (1LL << (bits - 1)) - 1};
    return {0, (1LL << bits) - 1};
}

void HcfgRefuseCell(CGridCtrl& grid, int row, const CString& form, const CString& shown, int col) {
    if (row < 1 || row >= grid.GetRowCount() || col < 0 || col >= grid.GetColumnCount()) return;
    // A value in the first column (the frame sizes of a table) is named by
    // its column's heading; every other by its row's label.
    const CString label = col == 0 ? grid.GetItemText(0, 0) : grid.GetItemText(row, 0);
    CString format, message;
    format.LoadString(IDS_HCFG_REFUSED);
    // Built before the cell is overwritten, because the message quotes the refused text still
    // standing in it.
    message.Format(format, label.GetString(), grid.GetItemText(row, col).GetString(),
                   form.GetString(), shown.GetString());
    grid.SetItemText(row, col, shown);
    grid.RedrawCell(row, col);
    HcfgRememberCell(grid, row, col);
    HcfgNoteBox(grid, message);
}
