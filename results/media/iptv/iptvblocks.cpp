/*
 * Turns fields of IPTV records into grid rows for the result pages and their CSV lines. A row is
 * first described as data, a label and four values with kind and offset, and then formatted by one
 * function that reads the record, so screen and CSV differ only in the separator rewrite. The rate
 * and channel blocks start with flags that choose their rows, and take a base offset because
 * records hold them at different places.
 */
#include "iptvblocks.h"

#include "formatters.h"
#include "mpstrings.h"

CString IptvValueText(const CMpRecordReader& r, const IptvValue& v) {
    switch (v.kind) {
    case IptvValueKind::Dash:
        return CString(u"---");
    case IptvValueKind::U16:
        return FormatScaledU16(r.GetWord(v.offset), CString(v.unit), v.decimals);
    case IptvValueKind::U32:
        return FormatScaledU32(r.GetDword(v.offset), CString(v.unit), v.decimals, TRUE);
    case IptvValueKind::BitRate: {
        // The sentinel codes are the field's; the rate itself may pass 32 bits.
        const DWORD bytes = r.GetDword(v.offset);
        CString text;
        // The sentinel test needs the stored value, before the factor 8. The product is taken in
        // 64 bits: 600,000,000 bytes/s become 4,800,000,000 bit/s, more than a DWORD holds.
        return SentinelTextU32(text, bytes) ? text : FormatBitRate64(ULONGLONG(bytes) * 8);
    }
    case IptvValueKind::ByteRate:
        return FormatByteSize(r.GetDword(v.offset)) + u"/s";
    case IptvValueKind::Bytes:
        return FormatByteSize(r.GetDword(v.offset));
    }
    return CString();
}

CString IptvRewritten(const CString& text, IptvRewrite rewrite) {
    CString out = text;
    if (rewrite == IptvRewrite::DotToComma) out.Replace(u".", u",");
    if (rewrite == IptvRewrite::CommaToDot) out.Replace(u",", u".");
    return out;
}

void AddIptvStatRow(IsdnGrid& grid, const CMpRecordReader& r, const IptvStatRow& row, bool csv) {
    auto& cells = grid.AddRow();
    cells[0].text = MpLoadString(row.label);
    // Cell 0 holds the label, so value k goes to cell k + 1; a grid with fewer than five columns
    // drops the last values.
    for (size_t k = 0; k < 4 && k + 1 < cells.size(); ++k) {
        const CString text = IptvValueText(r, row.values[k]);
        cells[k + 1].text = csv ? IptvRewritten(text, row.rewrite) : text;
    }
}

IptvStatRow IptvTriple(UINT label, IptvValueKind kind, size_t min, size_t step, const char16_t* unit,
                       int decimals, IptvValue sum, IptvRewrite rewrite) {
    IptvStatRow row{label, {}, rewrite};
    // With min 46 and step 2 the three values are read at 46, 48 and 50. The step must equal the
    // field's width: 2 for U16, 4 for the DWORD kinds.
    for (size_t k = 0; k < 3; ++k)
        row.values[k] = IptvValue{kind, min + k * step, unit, decimals};
    row.values[3] = sum;
    return row;
}

IptvValue IptvU32(size_t offset, const char16_t* unit, int decimals) {
    return IptvValue{IptvValueKind::U32, offset, unit, decimals};
}

IsdnGrid IptvStatGrid() {
    // The order must match IptvStatRow::values, which is why 705 stands before 704.
    return MediaGrid(
        {CString(), MpLoadString(703), MpLoadString(705), MpLoadString(704), MpLoadString(5390)});
}

void AddIptvRateRows(IsdnGrid& grid, const CMpRecordReader& r, size_t at, bool bytesFirst, bool csv) {
    const WORD flags = r.GetWord(at);
    if (!flags) return;
    // One set bit of a group is enough to show its whole row, with all values of the row,
    // whichever bit it is.
    if (flags & 0x0007)
        AddIptvStatRow(
            grid, r,
            IptvTriple(8034, IptvValueKind::BitRate, at + 2, 4, u"", 0, IptvValue{}, IptvRewrite::CommaToDot),
            csv);
    // Three DWORD rates at 14, 18 and 22 are followed by their sum at 26; the packet rates are
    // words at 30, 32 and 34, with a DWORD sum at 36 that ends the 40 bytes.
    const IptvStatRow bytes = IptvTriple(8035, IptvValueKind::ByteRate, at + 14, 4, u"", 0,
                                         IptvValue{IptvValueKind::Bytes, at + 26}, IptvRewrite::CommaToDot);
    const IptvStatRow packets = IptvTriple(8036, IptvValueKind::U16, at + 30, 2, u"/s", 0, IptvU32(at + 36));
    const bool showBytes = flags & 0x0078, showPackets = flags & 0x0780;
    if (bytesFirst && showBytes) AddIptvStatRow(grid, r, bytes, csv);
    if (showPackets) AddIptvStatRow(grid, r, packets, csv);
    if (!bytesFirst && showBytes) AddIptvStatRow(grid, r, bytes, csv);
}

void AddIptvChannelRows(IsdnGrid& grid, const CMpRecordReader& r, size_t at, bool ssm) {
    const BYTE flags = r.GetByte(at);
    if (flags & 1) {
        const BYTE type = r.GetByte(at + 1);
        // Types 0 to 2 select the texts 5379 to 5381; a higher code gets 59490.
        AddMediaRow(grid, {MpLoadString(5378), MpLoadString(type <= 2 ? 5379 + type : 59490)});
    }
    if (flags & 2) AddMediaRow(grid, {MpLoadString(5382), r.GetText(at + 2, 20)});
    const auto address = [&](size_t p) {
        CString s;
        // The address is stored with its last octet first, so the byte at p + 3 is printed first.
        s.Format(u"%d.%d.%d.%d", r.GetByte(p + 3), r.GetByte(p + 2), r.GetByte(p + 1), r.GetByte(p));
        return s;
    };
    if (flags & 4) {
        CString port;
        // The source address takes bytes 26 to 29 of the longer block and moves the port from 26
        // to 30.
        port.Format(u"%d", int(r.GetWord(at + (ssm ? 30 : 26))));
        AddMediaRow(grid, {MpLoadString(5383), address(at + 22)});
        AddMediaRow(grid, {MpLoadString(5384), port});
    }
    if (ssm && (flags & 8)) AddMediaRow(grid, {MpLoadString(6642), address(at + 26)});
}

CString IptvYesNo(BYTE v) {
    return MpLoadString(v ? 59956 : 60457);
}

CString IptvTime(const CMpRecordReader& r, size_t at) {
    CString s;
    s.Format(u"%d:%.02d:%.02d", int(r.GetWord(at + 2)), int(r.GetByte(at + 1)), int(r.GetByte(at)));
    return s;
}
