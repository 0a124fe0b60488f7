/*
 * Reads single PON fields and adds their rows, checking with Has before each read so that a short
 * record yields a missing row or a sentinel.
 */
#include "ponfields.h"

#include "poncodes.h"

WORD PonS16(const CMpRecordReader& record, size_t offset) {
    return record.Has(offset, 2) ? record.GetWord(offset) : kS16NotReceived;
}

void AddPonFormatRow(PonRows& rows, const CMpRecordReader& record, size_t offset, BYTE lastCode) {
    if (!record.Has(offset, 1)) return;
    const BYTE code = record.GetByte(offset);
    // 251 stops here, because PonFormatText would show it as an unknown value.
    if (code != kPonFormatNotPresent) rows.Add(OpticalText(7473), PonFormatText(code, lastCode));
}

void AddPonCodeRow(PonRows& rows, UINT label, const CMpRecordReader& record, size_t offset,
                   CString (*text)(BYTE)) {
    if (record.Has(offset, 1)) rows.Add(OpticalText(label), text(record.GetByte(offset)));
}

CString PonNumberText(unsigned value) {
    CString text;
    text.Format(u"%u", value);
    return text;
}
