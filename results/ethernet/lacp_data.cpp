/*
 * Turns a LACP record into label/value rows and places them in a grid or in CSV lines. Both
 * outputs take their rows from LacpRows, so a change there reaches both.
 */
#include "lacp_data.h"

#include "formatters.h"
#include "rfcvocabulary.h"
#include "spreadsheet.h"

EthRows LacpRows(const CMpRecordReader& r) {
    if (EthStoredType(r) != ETH_LACP_TYPE) return {};
    if (RfcByte(r, 0) == BYTE(0)) return {EthValueRow(CString(), u"No valid information!")};
    const auto key = [&](int at) {
        const auto v = RfcWord(r, at);
        // A key the record does not hold gives an empty value, and its row stays.
        return v ? FormatScaledU16(*v, CString(), 0) : CString();
    };
    return {
        EthValueRow(u"Aggregator ID:", key(1)),
        EthValueRow(u"Actor key:", key(3)),
        EthValueRow(u"Partner key:", key(5)),
        EthValueRow(u"MAC address:", RfcMacText(r, 7)),
    };
}

BOOL ExportLacpCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    // The caption comes before the type check, so a record of another type still leaves its
    // caption.
    if (!WriteEthCsvCaption(file, u"LACP")) return FALSE;
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    EthCsvSink sink(r, file);
    sink.Rows(LacpRows(r));
    return sink.Ok();
}

void FillLacp(const tagMpRecord* record, BYTE version, CSpreadSheet& grid) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    EthGridSink sink(r, &grid);
    sink.Rows(LacpRows(r));
}
