// IPv4, MAC and IPv6 rows, and the hexadecimal rows.
#include "gridrows.h"

#include "gridcelltypes.h"
#include "hcfgpagehelpers.h"

#include <algorithm>

namespace {

// Hexadecimal digits from the start of text (blanks skipped); 0 for none.
DWORD ReadHex(const CString& text) {
    // Leading blanks must go first, because the digit loop below stops at the first character that
    // is no hexadecimal digit.
    int i = 0;
    while (i < text.GetLength() && HcfgIsBlank(text[i]))
        ++i;
    DWORD value = 0;
    // "1f" gives 1, then 1 << 4 | 15, which is 31. Past eight digits the earliest ones would be
    // shifted out, so the callers cut the text short first.
    for (; i < text.GetLength() && HcfgHexDigit(text[i]) >= 0; ++i)
        value = value << 4 | DWORD(HcfgHexDigit(text[i]));
    return value;
}

} // namespace

// The field holds the last part of the address first: the bytes 1, 0, 168, 192 show as
// 192.168.0.1.
CString HcfgFormatIpv4(const BYTE* pAddress) {
    CString text;
    text.Format(u"%d.%d.%d.%d", pAddress[3], pAddress[2], pAddress[1], pAddress[0]);
    return text;
}

void HcfgParseIpv4(const CString& text, BYTE* pAddress) {
    CString rest = text;
    for (int i = 0; i < 4; ++i) {
        // After three cuts the text left is the front number, so no further dot is looked for.
        const int dot = i < 3 ? rest.ReverseFind(u'.') : -1;
        if (dot < 0) {
            // The rest is this number; the ones in front of it are missing.
            pAddress[i] = BYTE(HcfgReadInteger(rest));
            for (int j = i + 1; j < 4; ++j)
                pAddress[j] = 0;
            return;
        }
        pAddress[i] = BYTE(HcfgReadInteger(rest.Mid(dot + 1)));
        rest = rest.Left(dot);
    }
}

void HcfgFillIpv4Row(CGridCtrl& grid, int row, HcfgBytes bytes, int offset) {
    // Testing the length first keeps the format call from reading past the end of the block.
    if (!bytes.Has(offset, 4)) return HcfgAbsentCell(grid, row);
    HcfgPlainCell(grid, row);
    HcfgShowText(grid, row, HcfgFormatIpv4(bytes.pData + offset));
}

void HcfgSaveIpv4Row(CGridCtrl& grid, int row, HcfgBytes bytes, int offset) {
    // A cell that was not edited leaves the field's bytes as they are.
    if (!bytes.Has(offset, 4) || !HcfgCellEdited(grid, row)) return;
    const CString text = HcfgCellText(grid, row);
    if (!HcfgIsIpv4Text(text))
        return HcfgRefuseCell(grid, row, HcfgIpv4Form(), HcfgFormatIpv4(bytes.pData + offset));
    HcfgParseIpv4(text, bytes.pData + offset);
    HcfgRememberCell(grid, row);
}

// Works from the last group to the first, so groups missing at the front become zero: "AA:BB" read
// as six groups of one byte stores 0, 0, 0, 0, AA, BB. Within a group the low byte comes first.
void HcfgParseColonGroups(const CString& text, BYTE* pOut, int groups, int groupWidth) {
    CString rest = text;
    bool more = true;
    for (int g = groups - 1; g >= 0; --g) {
        DWORD value = 0;
        if (more) {
            const int colon = rest.ReverseFind(u':');
            // At most five characters of a group are read, and the byte loop keeps the low
            // groupWidth bytes: "123" in a one-byte group stores 23.
            value = ReadHex((colon < 0 ? rest : rest.Mid(colon + 1)).Left(5));
            // Without a colon this was the front group; the remaining rounds write zeros.
            if (colon < 0) more = false;
            rest = colon < 0 ? CString() : rest.Left(colon);
        }
        for (int b = 0; b < groupWidth; ++b)
            pOut[g * groupWidth + b] = BYTE(value >> (8 * b));
    }
}

CString HcfgFormatMac(const BYTE* pMac) {
    CString text;
    // Unlike the IPv4 field, the first byte is shown first.
    text.Format(u"%.02X:%.02X:%.02X:%.02X:%.02X:%.02X", pMac[0], pMac[1], pMac[2], pMac[3], pMac[4], pMac[5]);
    return text;
}

CString HcfgFormatIpv6(const BYTE* pAddress) {
    CString text;
    for (int g = 0; g < 8; ++g) {
        CString group;
        // Each group is stored low byte first, so 01 20 shows as "2001". Zero groups are written
        // out, which gives the full form that HcfgIsFullIpv6 accepts.
        group.Format(g ? u":%.04x" : u"%.04x", pAddress[2 * g] | pAddress[2 * g + 1] << 8);
        text += group;
    }
    return text;
}

void HcfgFillMacRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset) {
    if (!bytes.Has(offset, 6)) return HcfgAbsentCell(grid, row);
    HcfgPlainCell(grid, row);
    HcfgShowText(grid, row, HcfgFormatMac(bytes.pData + offset));
}

void HcfgSaveMacRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset) {
    if (!bytes.Has(offset, 6) || !HcfgCellEdited(grid, row)) return;
    HcfgParseColonGroups(HcfgCellText(grid, row), bytes.pData + offset, 6, 1);
    HcfgRememberCell(grid, row);
}

void HcfgFillIpv6Row(CGridCtrl& grid, int row, HcfgBytes bytes, int offset) {
    if (!bytes.Has(offset, 16)) return HcfgAbsentCell(grid, row);
    HcfgTypedCell(grid, row, RUNTIME_CLASS(CGridCellIPv6));
    HcfgShowText(grid, row, HcfgFormatIpv6(bytes.pData + offset));
}

// Accepts eight groups of one to four digits. "fe80::1" fails at its second colon, where no digit
// has been counted since the first; blanks fail as well.
bool HcfgIsFullIpv6(const CString& text) {
    int groups = 1, digits = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == u':') {
            if (digits == 0) return false;
            ++groups;
            digits = 0;
        } else if (HcfgHexDigit(text[i]) < 0 || ++digits > 4) {
            return false;
        }
    }
    // No colon follows the last group, so its digits are tested here; this also refuses an empty
    // text.
    return groups == 8 && digits > 0;
}

void HcfgSaveIpv6Row(CGridCtrl& grid, int row, HcfgBytes bytes, int offset) {
    if (!bytes.Has(offset, 16) || !HcfgCellEdited(grid, row)) return;
    const CString text = HcfgCellText(grid, row);
    if (!HcfgIsFullIpv6(text))
        return HcfgRefuseCell(grid, row, HcfgIpv6Form(), HcfgFormatIpv6(bytes.pData + offset));
    // The form test has passed, so all eight groups are there and none of their digits is cut.
    HcfgParseColonGroups(text, bytes.pData + offset, 8, 2);
    HcfgRememberCell(grid, row);
}

// Reads at most two characters behind the last "x", or from the start when there is none: "0x1F"
// gives 31.
int HcfgReadHexAfterX(const CString& text) {
    const int x = text.ReverseFind(u'x');
    return int(ReadHex((x < 0 ? text : text.Mid(x + 1)).Left(2)));
}

void HcfgFillHexByteRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, bool bAfterX) {
    if (!bytes.Has(offset, 1)) return HcfgAbsentCell(grid, row);
    HcfgPlainCell(grid, row);
    CString text;
    // Both forms have two digits; bAfterX picks capitals, "0x1F" against "0x1f".
    text.Format(bAfterX ? u"0x%.2X" : u"0x%.02x", bytes.pData[offset]);
    HcfgShowText(grid, row, text);
}

void HcfgSaveHexByteRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, bool bAfterX) {
    if (!bytes.Has(offset, 1) || !HcfgCellEdited(grid, row)) return;
    // This row refuses no text, so the cell can be remembered before the text is read.
    HcfgRememberCell(grid, row);
    if (bAfterX) {
        bytes.pData[offset] = BYTE(HcfgReadHexAfterX(HcfgCellText(grid, row)));
        return;
    }
    // The cut to four characters comes before the trim, so leading blanks use up some of the four.
    CString text = HcfgCellText(grid, row).Left(4);
    CString digits = text;
    digits.TrimLeft();
    if (digits.GetLength() >= 2 && digits[0] == u'0' && (digits[1] == u'x' || digits[1] == u'X'))
        digits = digits.Mid(2);
    // Without a prefix up to four digits are read and the low byte is kept: "1234" stores 34.
    bytes.pData[offset] = BYTE(ReadHex(digits));
}

namespace {

// The bytes the data field may hold: nMax, and no more than the view has.
int HexRoom(HcfgBytes bytes, int dataOffset, int nMax) {
    if (!bytes.Has(dataOffset, 0)) return 0;
    // The count is a single byte, hence the limit of 255. With nMax 32 and 20 bytes left in the
    // view the room is 20; a negative nMax gives 0.
    return std::clamp(std::min(nMax, bytes.nLength - dataOffset), 0, 255);
}

} // namespace

void HcfgFillHexBytesRow(CGridCtrl& grid, int row, HcfgBytes bytes, int countOffset, int dataOffset,
                         int nMax) {
    if (!bytes.Has(countOffset, 1) || !bytes.Has(dataOffset, 0)) return HcfgAbsentCell(grid, row);
    // A count above nMax shows nMax bytes; the field keeps it until an edit.
    const int room = HexRoom(bytes, dataOffset, nMax);
    // The stored count is limited twice, here by nMax and below by the room: a count of 40 with
    // nMax 32 and 20 bytes left shows 20 bytes.
    const int count = std::min<int>(bytes.pData[countOffset], std::clamp(nMax, 0, 255));
    HcfgPlainCell(grid, row);
    HcfgShowText(grid, row, FormatHexBytes(bytes.pData + dataOffset, std::min(count, room)));
}

void HcfgSaveHexBytesRow(CGridCtrl& grid, int row, HcfgBytes bytes, int countOffset, int dataOffset,
                         int nMax) {
    if (!bytes.Has(countOffset, 1) || !bytes.Has(dataOffset, 0) || !HcfgCellEdited(grid, row)) return;
    HcfgRememberCell(grid, row);
    // The limit passed is the room and not nMax, so that it also respects the end of the view.
    ParseHexBytes(HcfgCellText(grid, row), bytes.pData + dataOffset, bytes.pData + countOffset,
                  HexRoom(bytes, dataOffset, nMax));
}
