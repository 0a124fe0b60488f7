/*
 * Decodes the voltage body into four texts, for the page and for the CSV alike. The valuation
 * codes lie at 1 and 7 and the five-character values at 2 and 8. An older protocol's header part
 * is first put behind a type byte, so that DecodeVoltages finds its fields at the same offsets.
 */
#include "voltage_data.h"

#include "isdncommon.h"
#include "measprot.h"

#include <cstring>

namespace {

constexpr int kValueLength = 5;

// The signal level and the phantom feeding order the same texts
// differently.
CString SignalValuation(int code) {
    // Code 1 picks 7186 here, while the phantom feeding's code 1 gives 7185.
    static const UINT kIds[] = {7184, 7186, 7187, 7185};
    return code >= 0 && code < 4 ? IsdnText(kIds[code]) : CString();
}

CString PhantomValuation(int code) {
    return code >= 0 && code <= 6 ? IsdnText(7184 + UINT(code)) : CString();
}

CString VoltageValueText(IsdnBytes body, size_t offset) {
    return body.Has(offset, kValueLength) ? FormatVoltageText(body.data + offset, kValueLength) : CString();
}

} // namespace

CString FormatVoltageText(const BYTE* characters, int count) {
    CString text(u"0");
    if (characters) SetCountedText(text, {characters, size_t(count > 0 ? count : 0)}, count);
    return text + u" V";
}

VoltageTexts DecodeVoltages(IsdnBytes body) {
    VoltageTexts t;
    t.signalValue = VoltageValueText(body, 2);
    t.signalValuation = SignalValuation(body.Byte(1));
    t.phantomValue = VoltageValueText(body, 8);
    t.phantomValuation = PhantomValuation(body.Byte(7));
    return t;
}

IsdnBytes VoltageBodyFromProtocol(const CMeasureProtocol& protocol, BYTE* buffer) {
    if (!IsdnOldFixedHeader(&protocol)) return IsdnOldTypeData(&protocol, MP_LEVEL_TYPE);
    if (!protocol.m_pLevel) return {};
    // The result points into the caller's buffer, which must outlive it and hold 13 bytes.
    buffer[0] = BYTE(MP_LEVEL_TYPE);
    std::memcpy(buffer + 1, protocol.m_pLevel, kLevelBodySize - 1);
    return {buffer, kLevelBodySize};
}

BOOL ExportVoltagesCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteIsdnCsvTitle(file, 7183)) return FALSE;
    // Another record type leaves the title alone and still counts as success.
    if (IsdnWholeType(record) != MP_LEVEL_TYPE) return TRUE;
    const VoltageTexts t = DecodeVoltages(IsdnRecordBody(record, version));
    return WriteIsdnCsvRow(file, {IsdnText(975), t.signalValue, t.signalValuation}) &&
           WriteIsdnCsvRow(file, {IsdnText(976), t.phantomValue, t.phantomValuation});
}
