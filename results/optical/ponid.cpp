/*
 * Builds the rows of a PON identifier block. PonIdRows picks the layout from the block's flag
 * byte, the format and the reading, and the helpers check that the record holds the bytes they
 * format. The grid and CSV functions both go through PonIdRows, so their rows agree.
 */
#include "ponid.h"

#include "formatters.h"
#include "poncodes.h"

#include <algorithm>

namespace {

constexpr UINT kPonId = 6536, kNotReceived = 526;
constexpr size_t kHexIdLength = 7;

CString HexPonId(const CMpRecordReader& record, size_t offset) {
    const BYTE* bytes = record.GetBytes(offset, kHexIdLength);
    // The null test must come first, since all_of would read through the pointer.
    if (!bytes || std::all_of(bytes, bytes + kHexIdLength, [](BYTE b) { return b == 0; }))
        return OpticalText(kNotReceived);
    return FormatHexBytes(bytes, int(kHexIdLength));
}

// A zero identifier (its first seven bytes) was not received; the count
// shows no more bytes than the block and the record hold.
CString CountedHexPonId(const CMpRecordReader& record, size_t offset) {
    constexpr size_t kMaxBytes = 16;
    const BYTE* first = record.GetBytes(offset + 1, kHexIdLength);
    if (!first || std::all_of(first, first + kHexIdLength, [](BYTE b) { return b == 0; }))
        return OpticalText(kNotReceived);
    // The count byte is capped at 16, then lowered until the record holds that many bytes: a count
    // of 20 with 10 bytes left gives 10. A count of 0 before a nonzero identifier gives an empty
    // text, not "Not received".
    size_t count = std::min<size_t>(record.GetByte(offset), kMaxBytes);
    while (count > 0 && !record.Has(offset + 1, count))
        --count;
    return count ? FormatHexBytes(record.GetBytes(offset + 1, count), int(count)) : CString();
}

void AddNumber(PonRows& rows, UINT label, const CMpRecordReader& record, size_t offset) {
    if (!record.Has(offset, 1)) return;
    CString value;
    value.Format(u"%d", record.GetByte(offset));
    rows.Add(OpticalText(label), value);
}

CString ConstructorText(BYTE code) {
    // Codes 1 to 7 map to the ids 8141 to 8147; 0 and anything above 7 show the unknown text.
    return OpticalText(code >= 1 && code <= 7 ? 8140 + code : 59490);
}

void AddConstructor(PonRows& rows, const CMpRecordReader& record, size_t offset) {
    if (record.Has(offset, 1)) rows.Add(OpticalText(8134), ConstructorText(record.GetByte(offset)));
}

} // namespace

PonRows PonIdRows(const CMpRecordReader& record, size_t blockOffset, BYTE format, PonIdReading reading) {
    PonRows rows;
    const size_t data = blockOffset + 1;
    // A zero flag wins over the format, so format 3 with flag 0 is still shown in hexadecimal.
    if (record.GetByte(blockOffset) == 0 || format == 0) {
        rows.Add(OpticalText(kPonId),
                 reading == PonIdReading::Gpon ? HexPonId(record, data) : CountedHexPonId(record, data));
    } else if (format == 1) {
        rows.Add(OpticalText(kPonId), record.GetText(data, 7));
    } else if (format == 2) {
        rows.Add(OpticalText(7479), record.GetText(data, 4));
        rows.Add(OpticalText(7480), record.GetText(data + 4, 2));
        rows.Add(OpticalText(7481), record.GetText(data + 6, 2));
    } else if (format == 3) {
        // 15 text bytes and two numbers of one byte fill the 17 bytes behind the flag.
        rows.Add(OpticalText(7482), record.GetText(data, 15));
        AddNumber(rows, 7483, record, data + 15);
        AddNumber(rows, 7481, record, data + 16);
    } else if (reading == PonIdReading::XponWithOperators && format == 4) {
        AddConstructor(rows, record, data);
        // The frame is the one two-byte number here, so both bytes must be held; card and port
        // follow at 3 and 4.
        if (record.Has(data + 1, 2)) {
            CString frame;
            frame.Format(u"%d", record.GetWord(data + 1));
            rows.Add(OpticalText(8135), frame);
        }
        AddNumber(rows, 8136, record, data + 3);
        AddNumber(rows, 7481, record, data + 4);
    } else if (reading == PonIdReading::XponWithOperators && format == 5) {
        rows.Add(OpticalText(8137), record.GetText(data, 12));
        AddConstructor(rows, record, data + 12);
        AddNumber(rows, 8138, record, data + 13);
        AddNumber(rows, 7481, record, data + 14);
    }
    return rows;
}

void FillGridPonId(CSpreadSheet& grid, const CMpRecordReader& record, size_t blockOffset, BYTE format,
                   int* row) {
    // The reading stays at its default, Gpon, so with a set flag formats 4 and 5 add no rows here.
    DrawPonRows(grid, PonIdRows(record, blockOffset, format), row);
}

BOOL WriteCsvPonId(const CMpRecordReader& record, size_t blockOffset, BYTE format, HANDLE file) {
    return WritePonRowsCsv(file, PonIdRows(record, blockOffset, format));
}
