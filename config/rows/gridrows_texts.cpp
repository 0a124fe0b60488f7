// Text and password rows, and the noted length check.
#include "gridrows.h"

#include "gridcelltypes.h"
#include "hcfgframeresource.h"
#include "passwordscramble.h"

#include <algorithm>
#include <vector>

const char16_t kHcfgPasswordMask[] = u"*****";

namespace {

bool IsTrailingSpace(WCHAR c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

CString FieldText(HcfgBytes bytes, int offset, int width, HcfgText kind) {
    CString text = HcfgFromAnsi(bytes.pData + offset, width);
    if (kind == HcfgText::BlankPadded || kind == HcfgText::ZeroFilledTrimmed) {
        int n = text.GetLength();
        while (n > 0 && IsTrailingSpace(text[n - 1]))
            --n;
        text = text.Left(n);
    }
    return text;
}

} // namespace

void HcfgFillTextRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, HcfgText kind) {
    if (!bytes.Has(offset, width)) return HcfgAbsentCell(grid, row);
    HcfgPlainCell(grid, row);
    HcfgShowText(grid, row, FieldText(bytes, offset, width, kind));
}

void HcfgSaveTextRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, HcfgText kind,
                     int maxChars) {
    if (!bytes.Has(offset, width) || width <= 0 || !HcfgCellEdited(grid, row)) return;
    if (maxChars <= 0) maxChars = width; // as many as the form holds
    BYTE* field = bytes.pData + offset;
    switch (kind) {
    case HcfgText::Terminated: {
        const std::string text = HcfgToAnsi(HcfgCellText(grid, row), std::min(maxChars, width - 1));
        std::copy(text.begin(), text.end(), field);
        field[text.size()] = 0;
        break;
    }
    case HcfgText::ZeroFilled:
    case HcfgText::ZeroFilledTrimmed:
    case HcfgText::BlankPadded:
    case HcfgText::BlankKept: {
        const std::string text = HcfgToAnsi(HcfgCellText(grid, row), std::min(maxChars, width));
        std::fill(field, field + width,
                  kind == HcfgText::BlankPadded || kind == HcfgText::BlankKept ? ' ' : 0);
        std::copy(text.begin(), text.end(), field);
        break;
    }
    }
    HcfgRememberCell(grid, row);
}

BOOL HcfgKeepCellLengthNoted(CGridCtrl& grid, int row, int nMax) {
    const CString text = HcfgCellText(grid, row);
    if (text.GetLength() <= nMax || !HcfgCellEdited(grid, row)) return FALSE;
    CString format, message;
    format.LoadString(IDS_HCFG_ONLY_FIRST);
    message.Format(format, nMax);
    HcfgNoteBox(grid, message);
    HcfgSetCellText(grid, row, text.Left(nMax));
    return TRUE;
}

namespace {

// The bytes of a password field that its block holds: the whole width, or
// those before a short block's end; 0 when the field starts beyond it.
int HeldBytes(HcfgBytes bytes, int offset, int width) {
    if (width <= 0 || !bytes.Has(offset, 1)) return 0;
    return std::min(width, bytes.nLength - offset);
}

} // namespace

void HcfgFillScrambledRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                          const char16_t* pszMask) {
    if (!HeldBytes(bytes, offset, width)) return HcfgAbsentCell(grid, row);
    HcfgTypedCell(grid, row, RUNTIME_CLASS(CGridCellPassword));
    HcfgShowText(grid, row, pszMask);
}

void HcfgSaveScrambledRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                          const char16_t* pszMask, int scrambledBytes) {
    const int held = HeldBytes(bytes, offset, width);
    if (!held || !HcfgCellEdited(grid, row)) return;
    const CString text = HcfgCellText(grid, row);
    if (text == pszMask) return;
    std::vector<BYTE> field(size_t(width), 0);
    const bool part = scrambledBytes > 0 && scrambledBytes < width;
    // A block that ends inside the field keeps what fits with its zero byte;
    // the scramble runs from the first byte on, so the bytes held are those
    // of the whole field.
    const int chars = std::min(part ? scrambledBytes : width - 1, held - 1);
    const std::string clear = HcfgToAnsi(text, chars);
    std::copy(clear.begin(), clear.end(), field.begin());
    HcfgScramblePassword(field.data(), part ? scrambledBytes : width);
    std::copy_n(field.begin(), held, bytes.pData + offset);
    HcfgRememberCell(grid, row);
}

namespace {

// The mask for a stored password; "" when the field holds none (only NULs
// or blanks before its first NUL).
CString MaskFor(HcfgBytes bytes, int offset, int width) {
    return FieldText(bytes, offset, width, HcfgText::BlankPadded).IsEmpty() ? CString()
                                                                            : CString(kHcfgPasswordMask);
}

} // namespace

void HcfgFillMaskedRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, bool bPasswordCell) {
    if (!bytes.Has(offset, width) || width <= 0) return HcfgAbsentCell(grid, row);
    HcfgTypedCell(grid, row, bPasswordCell ? RUNTIME_CLASS(CGridCellPassword) : RUNTIME_CLASS(CGridCell));
    HcfgShowText(grid, row, MaskFor(bytes, offset, width));
}

void HcfgSaveMaskedRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, HcfgText kind,
                       int maxChars) {
    if (!bytes.Has(offset, width) || width <= 0 || !HcfgCellEdited(grid, row)) return;
    if (HcfgCellText(grid, row) == MaskFor(bytes, offset, width)) return;
    HcfgSaveTextRow(grid, row, bytes, offset, width, kind, maxChars);
}
