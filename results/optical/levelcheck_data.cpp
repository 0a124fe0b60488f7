#include "levelcheck_data.h"

#include "formatters.h"
#include "ponfields.h"
#include "ponid.h"
#include "poncodes.h"

namespace {

constexpr UINT kLevelCheckHeading = 6144; // "GPON"

// Where the fields of one record type lie and how they read. With a
// reference, the flag is at 0 and the level at 1, and "OLT - Ref:" and
// "Difference:" follow the attenuation at +2 and +4.
struct LevelCheckLayout {
    WORD type;
    int accessType; // kPonNoField: the type has none
    size_t format, block, oltTx, ontRx;
    int odnClass; // kPonNoField: the type has none
    size_t attenuation;
    bool withReference;
    bool signedDb;        // the dB values are s16, 0x8004 not measured
    bool oltInDbm;        // the grid shows the OLT value in dBm
    bool ontOpticalPower; // the ONT level shows the optical power codes
    bool csvAsGrid;       // the CSV writes the grid's texts
    PonIdReading reading;
    BYTE lastFormat; // the last PON ID format code accepted
};

constexpr auto G = PonIdReading::Gpon, X = PonIdReading::XponCounted;
constexpr LevelCheckLayout kLevelCheckLayouts[] = {
    {550, kPonNoField, 0, 1, 21, 23, kPonNoField, 19, false, false, false, false, false, G, 3},
    {575, kPonNoField, 0, 1, 21, 23, 25, 19, false, false, false, false, false, G, 3},
    {586, kPonNoField, 3, 4, 22, 24, 26, 27, true, false, false, false, false, G, 3},
    {602, kPonNoField, 3, 4, 22, 24, 26, 27, true, true, true, false, false, G, 3},
    {591, kPonNoField, 3, 4, 22, 24, 26, 27, true, false, false, false, false, X, 3},
    {607, 3, 4, 5, 23, 25, 27, 28, true, true, false, true, true, X, 3},
};

// A value in 0.1 dB of the layout's width; left out at its not-measured
// marker.
void AddDb(PonRows& rows, UINT label, const CMpRecordReader& record, size_t offset, bool signedDb) {
    if (signedDb) {
        const WORD v = PonS16(record, offset);
        if (v != kS16NotPresent) rows.Add(OpticalText(label), FormatScaledS16(SHORT(v), u" dB", 1));
    } else {
        const WORD v = record.GetWord(offset);
        if (v != kU16NotPresent) rows.Add(OpticalText(label), FormatScaledU16(v, u" dB", 1));
    }
}

void AddOntRx(PonRows& rows, const CMpRecordReader& record, const LevelCheckLayout& layout, UINT csvLabel) {
    const WORD v = PonS16(record, layout.ontRx);
    if (v == kS16NotPresent) return;
    const CString text =
        layout.ontOpticalPower ? FormatOpticalPower(v, 1) : FormatScaledS16(SHORT(v), u" dBm", 1);
    rows.AddSplit(OpticalText(7519), text, OpticalText(csvLabel), text);
}

// The grid shows the OLT transmit value signed in tenths; the CSV mostly
// unsigned in mW without decimals.
void AddOltTx(PonRows& rows, const CMpRecordReader& record, const LevelCheckLayout& layout, UINT csvLabel) {
    const CString grid =
        FormatScaledS16(SHORT(PonS16(record, layout.oltTx)), layout.oltInDbm ? u" dBm" : u" mW", 1);
    if (layout.csvAsGrid)
        rows.Add(OpticalText(7520), grid);
    else
        rows.AddSplit(OpticalText(7520), grid, OpticalText(csvLabel),
                      FormatScaledU16(record.GetWord(layout.oltTx), u" mW", 0));
}

void AddOdnClass(PonRows& rows, const CMpRecordReader& record, const LevelCheckLayout& layout) {
    if (layout.odnClass != kPonNoField && record.Has(size_t(layout.odnClass), 1))
        rows.Add(OpticalText(6626), OdnClassText(record.GetByte(size_t(layout.odnClass))));
}

CString LevelCheckAccessTypeText(BYTE code) {
    return OpticalText(code == 0 ? 7882 : code == 1 ? 7883 : 59490);
}

const LevelCheckLayout* FindLevelCheckLayout(const CMpRecordReader& record) {
    if (!record.IsValid() || record.IsBigEndian()) return nullptr;
    for (const LevelCheckLayout& layout : kLevelCheckLayouts)
        if (layout.type == record.GetType()) return &layout;
    return nullptr;
}

} // namespace

PonLevelCheckView DecodePonLevelCheck(const CMpRecordReader& record) {
    PonLevelCheckView view;
    const LevelCheckLayout* layout = FindLevelCheckLayout(record);
    if (!layout) return view;
    if (layout->accessType != kPonNoField && record.Has(size_t(layout->accessType), 1))
        view.config.Add(OpticalText(7884),
                        LevelCheckAccessTypeText(record.GetByte(size_t(layout->accessType))));
    AddPonFormatRow(view.config, record, layout->format, layout->lastFormat);
    const BYTE format = record.GetByte(layout->format);
    PonRows& rows = view.result;
    rows.Append(PonIdRows(record, layout->block, format, layout->reading));
    if (!layout->withReference) {
        AddDb(rows, 59280, record, layout->attenuation, false);
        AddOltTx(rows, record, *layout, 7477);
        AddOntRx(rows, record, *layout, 7478);
    } else {
        AddOntRx(rows, record, *layout, 7519);
        AddOltTx(rows, record, *layout, 7520);
        AddDb(rows, 59280, record, layout->attenuation, layout->signedDb);
        if (record.GetByte(0) != 0)
            rows.Add(OpticalText(7803), FormatScaledS16(SHORT(PonS16(record, 1)), u" dBm", 1));
        AddDb(rows, 7818, record, layout->attenuation + 2, layout->signedDb);
        AddDb(rows, 7804, record, layout->attenuation + 4, layout->signedDb);
    }
    AddOdnClass(rows, record, *layout);
    return view;
}

BOOL ExportPonLevelCheckCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kLevelCheckHeading)) return FALSE;
    const PonLevelCheckView view =
        DecodePonLevelCheck(CMpRecordReader(reinterpret_cast<const BYTE*>(record), version));
    return WritePonRowsCsv(file, view.config) && WritePonRowsCsv(file, view.result);
}
