#include "levelcheck_data.h"

#include "formatters.h"
#include "ponfields.h"
#include "ponid.h"
#include "poncodes.h"

namespace {

constexpr UINT kHeading = 6144; // "GPON"

// Where the fields of one record type lie.
struct LevelCheckLayout {
    WORD type;
    size_t format, block, attenuation, oltTx, ontRx;
    int odnClass;       // -1: the type has none
    bool withReference; // flag at 0, level at 1, then "OLT - Ref:" and "Difference:"
    bool signedDb;      // attenuation and differences are s16 (0x8004 not measured)
    bool oltInDbm;      // the grid shows the OLT value in dBm
};

constexpr LevelCheckLayout kLayouts[] = {
    {550, 0, 1, 19, 21, 23, -1, false, false, false},
    {575, 0, 1, 19, 21, 23, 25, false, false, false},
    {586, 3, 4, 27, 22, 24, 26, true, false, false},
    {602, 3, 4, 27, 22, 24, 26, true, true, true},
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
    const CString text = FormatScaledS16(SHORT(v), u" dBm", 1);
    rows.AddSplit(OpticalText(7519), text, OpticalText(csvLabel), text);
}

// The grid shows the OLT transmit value signed in tenths, the CSV unsigned
// in mW without decimals.
void AddOltTx(PonRows& rows, const CMpRecordReader& record, const LevelCheckLayout& layout, UINT csvLabel) {
    const WORD v = PonS16(record, layout.oltTx);
    rows.AddSplit(OpticalText(7520), FormatScaledS16(SHORT(v), layout.oltInDbm ? u" dBm" : u" mW", 1),
                  OpticalText(csvLabel), FormatScaledU16(record.GetWord(layout.oltTx), u" mW", 0));
}

void AddOdnClass(PonRows& rows, const CMpRecordReader& record, const LevelCheckLayout& layout) {
    if (layout.odnClass >= 0 && record.Has(size_t(layout.odnClass), 1))
        rows.Add(OpticalText(6626), OdnClassText(record.GetByte(size_t(layout.odnClass))));
}

const LevelCheckLayout* FindLayout(const CMpRecordReader& record) {
    if (!record.IsValid() || record.IsBigEndian()) return nullptr;
    for (const LevelCheckLayout& layout : kLayouts)
        if (layout.type == record.GetType()) return &layout;
    return nullptr;
}

} // namespace

PonLevelCheckView DecodeGponLevelCheck(const CMpRecordReader& record) {
    PonLevelCheckView view;
    const LevelCheckLayout* layout = FindLayout(record);
    if (!layout) return view;
    AddPonFormatRow(view.config, record, layout->format, 3);
    const BYTE format = record.GetByte(layout->format);
    PonRows& rows = view.result;
    rows.Append(PonIdRows(record, layout->block, format));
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
        AddDb(rows, 7818, record, 29, layout->signedDb);
        AddDb(rows, 7804, record, 31, layout->signedDb);
    }
    AddOdnClass(rows, record, *layout);
    return view;
}

BOOL ExportGponLevelCheckCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kHeading)) return FALSE;
    const PonLevelCheckView view =
        DecodeGponLevelCheck(CMpRecordReader(reinterpret_cast<const BYTE*>(record), version));
    return WritePonRowsCsv(file, view.config) && WritePonRowsCsv(file, view.result);
}
