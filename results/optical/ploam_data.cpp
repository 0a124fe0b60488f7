#include "ploam_data.h"

#include "csvline.h"
#include "poncodes.h"

#include <algorithm>

namespace {

constexpr UINT kPloamHeading = 6537; // "PLOAM trace"
constexpr size_t kMaxPloamEntries = 20;

// The vendor ID's four bytes as characters of their codes (a zero byte as a
// blank, so that the text goes on), then the serial number, stored most
// significant byte first, as eight hex digits.
CString SerialText(const BYTE* vendor) {
    CString text;
    for (int i = 0; i < 4; ++i)
        text += char16_t(vendor[i] ? vendor[i] : ' ');
    CString serial;
    serial.Format(u"%.8X", static_cast<unsigned>(SwapDword(MpGetDword(vendor + 4))));
    return text + serial;
}

} // namespace

PonRows DecodePloamTrace(const CMpRecordReader& record) {
    PonRows rows;
    if (!record.IsValid() || record.IsBigEndian()) return rows;
    const WORD type = record.GetType();
    if ((type != 416 && type != 579) || !record.Has(0, 1)) return rows;
    const size_t entrySize = type == 416 ? 9 : 10, idSize = type == 416 ? 1 : 2;
    rows.AddCsvOnly(OpticalText(6538), OpticalText(6539));
    const size_t count = std::min<size_t>(record.GetByte(0), kMaxPloamEntries);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 1 + i * entrySize;
        if (!record.Has(at, entrySize)) break;
        CString id;
        id.Format(u"%d", idSize == 1 ? record.GetByte(at) : record.GetWord(at));
        rows.Add(id, SerialText(record.GetBytes(at + idSize, 8)));
    }
    return rows;
}

BOOL ExportPloamTraceCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kPloamHeading)) return FALSE;
    return WritePonRowsCsv(file,
                           DecodePloamTrace(CMpRecordReader(reinterpret_cast<const BYTE*>(record), version)));
}
