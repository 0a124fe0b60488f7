/*
 * Decodes a layer-1 status body into eleven texts, which serve both the page and the CSV export.
 * Multi-byte fields are read in host order, so SwapL1StatusRecord has to have run on a container
 * record before DecodeL1Status sees it.
 */
#include "l1status_data.h"

#include "isdncommon.h"

namespace {

CString L1SignalText(int code) {
    switch (code) {
    case -1:
        return CString();
    case 0:
        return u"+";
    case 1:
        return u"-";
    case 2:
        return u"+!";
    case 3:
        return u"-!";
    case 16:
        return u"X+";
    case 17:
        return u"X-";
    case 18:
        return u"X+!";
    case 19:
        return u"X-!";
    default:
        return u"?";
    }
}

// Accepts only codes 0 to 3 of the signal table; 16 to 19 give "?" here.
CString L1StateText(int code) {
    if (code < 0) return CString();
    return code <= 3 ? L1SignalText(code) : CString(u"?");
}

CString L1CountText(IsdnBytes body, size_t offset) {
    CString text;
    if (body.Has(offset, 4)) text.Format(u"%u", unsigned(body.Dword(offset)));
    return text;
}

CString L1RateText(IsdnBytes body, size_t countAt, size_t baseAt, ULONGLONG scale) {
    if (!body.Has(countAt, 4) || !body.Has(baseAt, 2)) return CString();
    // Widened before multiplying: 65535 * 2048000 does not fit in 32 bits.
    return FormatErrorRate(body.Dword(countAt), ULONGLONG(body.Word(baseAt)) * scale);
}

} // namespace

CString FormatErrorRate(DWORD count, ULONGLONG divisor) {
    const double rate = divisor ? double(count) / double(divisor) : 0.0;
    CString text;
    text.Format(u"%u (%1.2e)", unsigned(count), rate);
    return text;
}

L1StatusTexts DecodeL1Status(IsdnBytes body, bool forCsv) {
    L1StatusTexts t;
    // A count of 3 with a base of 60 gives 3 / 122880000, shown as "3 (2.44e-08)".
    t.codeError = L1RateText(body, 19, 23, 2048000);
    t.crcError = L1RateText(body, 9, 13, 1000);
    t.frameError = L1CountText(body, 25);
    t.eBit = L1CountText(body, 15);
    t.signal = L1SignalText(body.Byte(1));
    t.crc4 = L1StateText(body.Byte(5));
    if (body.Has(3, 2)) t.duration.Format(forCsv ? u"%d:%d" : u"%d : %d", body.data[3], body.data[4]);
    if (body.Has(2)) t.lineCode = body.data[2] == 1 ? u"HDB3" : u"?";
    t.fas = L1StateText(body.Byte(6));
    t.aBit = L1StateText(body.Byte(7));
    t.ais = L1StateText(body.Byte(8));
    return t;
}

// The offsets and widths must match the reads in DecodeL1Status. Single-byte fields need no
// conversion, and a second run would undo the first.
void SwapL1StatusRecord(CMpByteSwapper& body) {
    body.Dword(9);
    body.Word(13);
    body.Dword(15);
    body.Dword(19);
    body.Word(23);
    body.Dword(25);
}

BOOL ExportL1StatusCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    // The title is written even when there is no record.
    if (!WriteIsdnCsvTitle(file, 7023)) return FALSE;
    if (!record) return TRUE;
    // The container brought the record to host order when it took it in.
    const L1StatusTexts t = DecodeL1Status(IsdnRecordBody(record, version), true);
    const std::pair<UINT, const CString*> lines[] = {
        {980, &t.codeError}, {981, &t.crcError}, {982, &t.frameError}, {983, &t.eBit},
        {984, &t.signal},    {985, &t.crc4},     {986, &t.duration},   {987, &t.lineCode},
        {988, &t.fas},       {989, &t.aBit},     {990, &t.ais},
    };
    for (const auto& [label, value] : lines)
        if (!WriteIsdnCsvRow(file, {IsdnText(label), *value})) return FALSE;
    return TRUE;
}
