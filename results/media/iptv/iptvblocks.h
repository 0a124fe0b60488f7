// What the IPTV pages share: the rows of minimum, maximum, average and sum
// (a label, four value fields with their formatters, the separator rewrite
// of their CSV line), the rate block, the channel block and the header of
// the statistics grids.
#pragma once

#include "../mediarows.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

// How one value column shows its field.
enum class IptvValueKind : BYTE {
    Dash,     // the text "---"
    U16,      // FormatScaledU16
    U32,      // FormatScaledU32, float form
    BitRate,  // a byte rate: the field's sentinel text, else 8 x field as bit rate
    ByteRate, // FormatByteSize, then "/s"
    Bytes,    // FormatByteSize
};
struct IptvValue {
    IptvValueKind kind = IptvValueKind::Dash;
    size_t offset = 0;
    const char16_t* unit = u"";
    int decimals = 0;
};
// The CSV line's rewrite of the decimal separator.
enum class IptvRewrite : BYTE { None, DotToComma, CommaToDot };
struct IptvStatRow {
    UINT label;
    IptvValue values[4]; // Min., Max., Avg., Sum.
    IptvRewrite rewrite = IptvRewrite::None;
};

CString IptvValueText(const CMpRecordReader& record, const IptvValue& value);
// The text with its separators rewritten.
CString IptvRewritten(const CString& text, IptvRewrite rewrite);
// Appends the row; the CSV form has the rewrite applied.
void AddIptvStatRow(IsdnGrid& grid, const CMpRecordReader& record, const IptvStatRow& row, bool csv);

// The rows of minimum, maximum and average at offsets min, min + step and
// min + 2 step.
IptvStatRow IptvTriple(UINT label, IptvValueKind kind, size_t min, size_t step, const char16_t* unit,
                       int decimals, IptvValue sum, IptvRewrite rewrite = IptvRewrite::None);
IptvValue IptvU32(size_t offset, const char16_t* unit = u"", int decimals = 0);

// A grid with the header "", "Min.", "Max.", "Avg.", "Sum.".
IsdnGrid IptvStatGrid();

// The rate block (40 bytes) at the body offset: bit rate, byte and packet
// rows by its flags; the bytes row before or after the packets row.
void AddIptvRateRows(IsdnGrid& grid, const CMpRecordReader& record, size_t at, bool bytesFirst, bool csv);

// The channel block at the body offset (28 bytes, or 32 with the source
// address of a source-specific multicast): rows label, value by its flags.
void AddIptvChannelRows(IsdnGrid& grid, const CMpRecordReader& record, size_t at, bool ssm);

// "Yes" or "No".
CString IptvYesNo(BYTE v);
// "%d:%.02d:%.02d" of u16 hours at at + 2, minutes at at + 1, seconds at at.
CString IptvTime(const CMpRecordReader& record, size_t at);

#pragma GCC visibility pop
