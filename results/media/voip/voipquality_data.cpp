#include "voipquality_data.h"

#include "../mediarows.h"
#include "csvline.h"
#include "formatters.h"
#include "mpstrings.h"

#include <vector>

namespace {

// How a field is read and shown.
enum class QualityKind {
    Count,   // u32, the count and a blank
    Ms,      // u16, " ms" (CSV: unit column "ms")
    Percent, // u16 hundredths, " %" (CSV: decimal comma, unit column "%")
    Delay,   // u16, half of it in ms (CSV: decimal comma)
    Whole8,  // u8, no decimals
    Tenths8, // u8 tenths (CSV: decimal comma)
};

struct QualityField {
    UINT label;
    size_t offset;
    QualityKind kind;
};

size_t QualityFieldWidth(QualityKind kind) {
    switch (kind) {
    case QualityKind::Count:
        return 4;
    case QualityKind::Whole8:
    case QualityKind::Tenths8:
        return 1;
    default:
        return 2;
    }
}

// Whether the field is in the body and not the omitted code of its width.
bool QualityFieldPresent(const CMpRecordReader& r, size_t base, const QualityField& f) {
    const size_t at = base + f.offset;
    if (!r.Has(at, QualityFieldWidth(f.kind))) return false;
    switch (QualityFieldWidth(f.kind)) {
    case 1:
        return r.GetByte(at) != 251;
    case 2:
        return r.GetWord(at) != 0xFFFB;
    default:
        return r.GetDword(at) != 0xFFFFFFFBu;
    }
}

CString DecimalComma(CString text) {
    text.Replace(u".", u",");
    return text;
}

// The value text and, for the CSV, the unit column.
struct QualityValue {
    CString text, unit;
};

QualityValue QualityFieldValue(const CMpRecordReader& r, size_t base, const QualityField& f, bool csv) {
    const size_t at = base + f.offset;
    const CString none;
    switch (f.kind) {
    case QualityKind::Count:
        return {FormatScaledU32(r.GetDword(at), none, 0, TRUE), none};
    case QualityKind::Ms:
        if (csv) return {FormatScaledU16(r.GetWord(at), none, 0), CString(u"ms")};
        return {FormatScaledU16(r.GetWord(at), CString(u" ms"), 0), none};
    case QualityKind::Percent:
        if (csv) return {DecimalComma(FormatScaledU16(r.GetWord(at), none, 2)), CString(u"%")};
        return {FormatScaledU16(r.GetWord(at), CString(u" %"), 2), none};
    case QualityKind::Delay:
        return {FormatNetworkDelay(r.GetWord(at), 2), none};
    case QualityKind::Whole8:
        return {FormatScaledU8(r.GetByte(at), none, 0), none};
    case QualityKind::Tenths8: {
        const CString text = FormatScaledU8(r.GetByte(at), none, 1);
        return {csv ? DecimalComma(text) : text, none};
    }
    }
    return {};
}

void AddFieldRows(IsdnGrid& grid, const CMpRecordReader& r, size_t base,
                  const std::vector<QualityField>& fields, bool csv) {
    for (const QualityField& f : fields) {
        if (!QualityFieldPresent(r, base, f)) continue;
        const QualityValue v = QualityFieldValue(r, base, f, csv);
        if (csv)
            AddMediaRow(grid, {MpLoadString(f.label), v.text, v.unit});
        else
            AddMediaRow(grid, {MpLoadString(f.label), v.text});
    }
}

// A threshold verdict cell: "FAIL" white on red, "OK" black on green, any
// other code "Not possible" uncoloured; colours on the screen only.
void SetVerdict(IsdnCell& cell, BYTE code, bool csv) {
    if (code == 1) {
        cell.text = MpLoadString(61777);
        if (!csv) cell.bkColor = kIsdnRed, cell.textColor = kIsdnWhite;
    } else if (code == 2) {
        cell.text = MpLoadString(61776);
        if (!csv) cell.bkColor = kIsdnGreen, cell.textColor = kIsdnBlack;
    } else {
        cell.text = MpLoadString(6073);
    }
}

// The jitter verdict row, then the RTP loss verdict row, each when its byte
// is in the body and not 0.
void AddQualityVerdictRows(IsdnGrid& grid, const CMpRecordReader& r, size_t lossAt, size_t jitterAt,
                           bool csv) {
    for (const auto& [label, at] : {std::pair{UINT(6075), jitterAt}, std::pair{UINT(6074), lossAt}}) {
        if (!r.Has(at, 1) || r.GetByte(at) == 0) continue;
        auto& row = grid.AddRow();
        row[0].text = MpLoadString(label);
        SetVerdict(row[1], r.GetByte(at), csv);
    }
}

IsdnGrid QualityParameterGrid(bool csv) {
    IsdnGrid grid = MediaGrid({MpLoadString(59466), MpLoadString(59467)});
    if (csv) grid.columns = 3; // label, value, unit
    return grid;
}

// tagVoipMosBlock bytes 1 to 5.
const std::vector<QualityField> kMosFields = {
    {7580, 1, QualityKind::Whole8},  {7581, 2, QualityKind::Tenths8}, {7582, 3, QualityKind::Tenths8},
    {7583, 4, QualityKind::Tenths8}, {7584, 5, QualityKind::Tenths8},
};

IsdnGrid DecodeMos123(const CMpRecordReader& r, bool csv) {
    IsdnGrid grid = QualityParameterGrid(csv);
    // The older threshold coding: 0 "FAIL", anything else but 251 "OK".
    if (r.Has(0, 1) && r.GetByte(0) != 251)
        AddMediaRow(grid, {MpLoadString(7579), MpLoadString(r.GetByte(0) == 0 ? 61777 : 61776)});
    AddFieldRows(grid, r, 0, kMosFields, csv);
    return grid;
}

// Both directions side by side: a row for every field present in either
// block, each value in its own label's row (an absent one leaves its cell
// empty).
IsdnGrid DecodeMos375(const CMpRecordReader& r, bool csv) {
    constexpr size_t kTx = 0, kRx = 6;
    IsdnGrid grid = MediaGrid({MpLoadString(59466), MpLoadString(6078), MpLoadString(6077)});
    const auto verdict = [&](size_t base) { return r.Has(base, 1) && r.GetByte(base) != 0; };
    if (verdict(kRx) || verdict(kTx)) {
        auto& row = grid.AddRow();
        row[0].text = MpLoadString(7579);
        if (verdict(kRx)) SetVerdict(row[1], r.GetByte(kRx), csv);
        if (verdict(kTx)) SetVerdict(row[2], r.GetByte(kTx), csv);
    }
    for (const QualityField& f : kMosFields) {
        const bool rx = QualityFieldPresent(r, kRx, f), tx = QualityFieldPresent(r, kTx, f);
        if (!rx && !tx) continue;
        auto& row = grid.AddRow();
        row[0].text = MpLoadString(f.label);
        if (rx) row[1].text = QualityFieldValue(r, kRx, f, csv).text;
        if (tx) row[2].text = QualityFieldValue(r, kTx, f, csv).text;
    }
    return grid;
}

// tagVoipRtpBlock.
const std::vector<QualityField> kRtpFields = {
    {59979, 0, QualityKind::Count},   {579, 4, QualityKind::Count},     {580, 8, QualityKind::Ms},
    {581, 10, QualityKind::Ms},       {59980, 12, QualityKind::Ms},     {7564, 14, QualityKind::Percent},
    {7565, 16, QualityKind::Percent}, {7566, 18, QualityKind::Percent}, {59981, 20, QualityKind::Count},
    {59982, 24, QualityKind::Count},  {59983, 28, QualityKind::Count},
};

// The older RTP record: every field it holds has its row, whatever its value.
void AddRtp80Rows(IsdnGrid& grid, const CMpRecordReader& r) {
    CString text;
    if (r.Has(4, 4)) {
        text.Format(u"%lu", static_cast<unsigned long>(r.GetDword(4)));
        AddMediaRow(grid, {MpLoadString(59979), text});
    }
    for (const auto& [label, at] : {std::pair{UINT(60317), size_t(8)}, std::pair{UINT(59980), size_t(10)}}) {
        if (!r.Has(at, 2)) continue;
        text.Format(u"%d ms", int(r.GetWord(at)));
        AddMediaRow(grid, {MpLoadString(label), text});
    }
    for (const auto& [label, at] : {std::pair{UINT(59981), size_t(12)}, std::pair{UINT(59982), size_t(16)},
                                    std::pair{UINT(59983), size_t(20)}}) {
        if (!r.Has(at, 4)) continue;
        const DWORD v = r.GetDword(at);
        if (v == 0xFFFFFFFFu)
            text = u"---";
        else
            text.Format(u"%lu", static_cast<unsigned long>(v));
        AddMediaRow(grid, {MpLoadString(label), text});
    }
}

// tagVoipRtcpBlock.
const std::vector<QualityField> kRtcpFields = {
    {7569, 0, QualityKind::Ms},      {7570, 2, QualityKind::Ms},      {7571, 4, QualityKind::Ms},
    {7572, 6, QualityKind::Percent}, {7573, 8, QualityKind::Percent}, {7574, 10, QualityKind::Percent},
    {7575, 12, QualityKind::Count},  {7576, 16, QualityKind::Delay},  {7577, 18, QualityKind::Delay},
    {7578, 20, QualityKind::Delay},
};

bool IsType(const CMpRecordReader& r, WORD type) {
    return IsMediaRecord(r, type, 0);
}

BOOL ExportGrid(HANDLE file, const tagMpRecord* record, BYTE version,
                IsdnGrid (*decode)(const CMpRecordReader&, bool)) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    return WriteMediaCsvRows(file, decode(r, true));
}

} // namespace

CString FormatNetworkDelay(WORD value, int divisor) {
    CString text;
    if (value > 0xFFFB && SentinelTextU16(text, value)) return text;
    text.Format(u"%d ms", divisor > 0 ? int(value) / divisor : int(value));
    return text;
}

void SwapVoipRtpRecord80(CMpByteSwapper& body) {
    body.Word(1);
    body.Dword(4);
    body.Word(8);
    body.Word(10);
    body.Dwords(12, 3);
}

IsdnGrid DecodeVoipMos(const CMpRecordReader& r, bool csv) {
    if (IsType(r, MP_VOIP_MOS_TYPE)) return DecodeMos123(r, csv);
    if (IsType(r, MP_VOIP_MOS_RXTX_TYPE)) return DecodeMos375(r, csv);
    return QualityParameterGrid(csv);
}

IsdnGrid DecodeVoipRtp(const CMpRecordReader& r, bool csv) {
    IsdnGrid grid = QualityParameterGrid(csv);
    if (IsType(r, MP_VOIP_RTP_OLD_TYPE)) {
        if (!csv) AddRtp80Rows(grid, r);
    } else if (IsType(r, MP_VOIP_RTP_TYPE)) {
        AddFieldRows(grid, r, 0, kRtpFields, csv);
    } else if (IsType(r, MP_VOIP_RTP_VERDICT_TYPE)) {
        AddQualityVerdictRows(grid, r, 33, 34, csv);
        AddFieldRows(grid, r, 1, kRtpFields, csv);
    }
    return grid;
}

IsdnGrid DecodeVoipRtcp(const CMpRecordReader& r, bool csv) {
    IsdnGrid grid = QualityParameterGrid(csv);
    if (IsType(r, MP_VOIP_RTCP_TYPE)) {
        AddFieldRows(grid, r, 0, kRtcpFields, csv);
    } else if (IsType(r, MP_VOIP_RTCP_VERDICT_TYPE)) {
        AddQualityVerdictRows(grid, r, 22, 23, csv);
        AddFieldRows(grid, r, 0, kRtcpFields, csv);
    }
    return grid;
}

BOOL ExportVoipMosCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const IsdnGrid grid = DecodeVoipMos(r, true);
    if (!IsType(r, MP_VOIP_MOS_RXTX_TYPE)) return WriteMediaCsvRows(file, grid);
    // Label, Rx and Tx keep their fields when a direction has no value, so
    // that each value stays in its direction's column.
    for (size_t i = size_t(grid.fixedRows); i < grid.rows.size(); ++i) {
        const auto& row = grid.rows[i];
        const CString line = u";" + row[0].text + u";" + row[1].text + u";" + row[2].text + u";\n";
        if (!WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()))) return FALSE;
    }
    return TRUE;
}

BOOL ExportVoipRtpCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    return ExportGrid(file, record, version, DecodeVoipRtp);
}

BOOL ExportVoipRtcpCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    return ExportGrid(file, record, version, DecodeVoipRtcp);
}
