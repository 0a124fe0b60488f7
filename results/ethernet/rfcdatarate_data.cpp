#include "rfcdatarate_data.h"

#include "formatters.h"
#include "rfcvocabulary.h"
#include "spreadsheet.h"

namespace {

constexpr int kColumns = 6; // throughput rate, threshold, latency rate, threshold, frame-loss rate, threshold
constexpr int kTimeColumn = 3; // the latency threshold, in microseconds
constexpr size_t kListAt = 2, kTableAt = 18;

// Body offsets of the values in column order; a prefixed layout has each
// rate's unit prefix in the byte before its value (not the time column).
struct RfcDataRateLayout {
    WORD type;
    bool prefixed;
    short source[kColumns];
    short mode[3];
    short value[kColumns];
    short relative[3];
    short fromThroughput;
    BYTE entrySize;
    BYTE entryValue[kColumns]; // offsets inside a table entry (its u16 size at 0)
};
const RfcDataRateLayout kDataRateLayouts[] = {
    {504,
     false,
     {226, 234, 239, 247, 254, 262},
     {227, 240, 255},
     {228, 235, 241, 248, 256, 263},
     {232, 245, 260},
     252,
     26,
     {2, 6, 10, 14, 18, 22}},
    {625,
     true,
     {266, 275, 281, 290, 297, 306},
     {267, 282, 298},
     {269, 277, 284, 291, 300, 308},
     {273, 288, 304},
     295,
     31,
     {3, 8, 13, 17, 22, 27}},
};

CString DataRatePercentText(const CMpRecordReader& r, int at) {
    CString text;
    if (const auto v = RfcWord(r, at)) text.Format(u"%.2f %%", double(float(*v) / 100.0f));
    return text;
}

// A rate or threshold of column `column` at body offset `at`.
CString DataRateValueText(const RfcDataRateLayout& l, const CMpRecordReader& r, int column, int at) {
    const auto v = RfcDword(r, at);
    if (!v) return CString();
    if (*v >= 0xFFFFFFFBu) return u"*";
    CString text;
    if (column == kTimeColumn) {
        text.Format(u"%.3f ms", double(float(*v) / 1000.0f));
    } else if (!l.prefixed) {
        text.Format(u"%.3f Mbit/s", double(float(*v) / 1000.0f));
    } else if (const auto prefix = RfcByte(r, at - 1)) {
        text = FormatPrefixedValue(*prefix, *v, 1000, FALSE);
    }
    return text;
}

EthRow DataRateRow(LPCWSTR label) {
    return EthRow(label, std::vector<EthCell>(kColumns));
}

} // namespace

CString RfcRateModeText(int mode) {
    if (mode == 0) return u"Relative";
    if (mode == 1) return u"Absolute";
    return CString();
}

EthRows RfcDataRateRows(const CMpRecordReader& r) {
    const WORD type = EthStoredType(r);
    const RfcDataRateLayout* l = nullptr;
    for (const RfcDataRateLayout& candidate : kDataRateLayouts)
        if (candidate.type == type) l = &candidate;
    if (!l) return {};
    EthRow sources = DataRateRow(u"Get values from:"), modes = DataRateRow(u"Value type:"),
           values = DataRateRow(u"Absolute value:"), relatives = DataRateRow(u"Relative value:");
    for (int c = 0; c < kColumns; ++c) {
        if (const auto source = RfcByte(r, l->source[c])) sources.cells[c].text = RfcRateSourceText(*source);
        values.cells[c].text = DataRateValueText(*l, r, c, l->value[c]);
    }
    for (int t = 0; t < 3; ++t) {
        if (const auto mode = RfcByte(r, l->mode[t])) modes.cells[2 * t].text = RfcRateModeText(*mode);
        relatives.cells[2 * t].text = DataRatePercentText(r, l->relative[t]);
    }
    EthRows rows{sources, modes, values, relatives};
    // Frame sizes in list order; an index beyond the 8-entry table names no
    // entry and is skipped.
    for (const RfcListedFrame& frame : RfcUsedFrames(r, kListAt)) {
        if (frame.index >= int(kRfcFrameSizeCount)) continue;
        const int entry = int(kTableAt) + l->entrySize * frame.index;
        EthRow row = DataRateRow(u"");
        if (const auto size = RfcWord(r, entry)) row.label.Format(u"%d", *size);
        for (int c = 0; c < kColumns; ++c)
            row.cells[c].text = DataRateValueText(*l, r, c, entry + l->entryValue[c]);
        rows.push_back(row);
    }
    EthRow last = DataRateRow(u"From throughput:");
    last.cells[2].text = DataRatePercentText(r, l->fromThroughput);
    rows.push_back(last);
    return rows;
}

void FillRfcDataRates(const tagMpRecord* record, BYTE version, CSpreadSheet& grid) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    EthGridSink sink(r, &grid);
    sink.Rows(RfcDataRateRows(r));
}
