/*
 * Decodes a physical-layer record into label and value rows, driven by a table that gives the
 * block offsets for each record type. DecodePonPhysical looks up the layout first and passes it to
 * one helper per grid, so most differences between types are table entries and not branches. The
 * page and the CSV export both start from the resulting PonPhysicalView, which keeps their content
 * in step. The end-cause block is kept only as an offset, so a caller needs the record again to
 * show it.
 */
#include "physicallayer_data.h"

#include "formatters.h"
#include "ponfields.h"
#include "ponid.h"
#include "poncodes.h"
#include "resultblocks.h"

namespace {

constexpr UINT kPhysicalLayerHeading = 6144; // "GPON"

// Where the configuration block keeps its fields (kPonNoField: not in this form).
struct ConfigForm {
    // A length in bytes, counted from the start of the configuration block; the other members are
    // offsets from that same start.
    size_t serialSpan;
    int equipmentId, swVersion;
    size_t arp;
    int format;
};
// The long form puts 20 bytes of equipment ID at 38 and 14 bytes of software version at 58, which
// moves the ARP byte from 38 to 72. The XPON form has a serial span 16 bytes longer, so each later
// offset grows by 16.
constexpr ConfigForm kShortNoFormat{38, kPonNoField, kPonNoField, 38, kPonNoField};
constexpr ConfigForm kShort{38, kPonNoField, kPonNoField, 38, 39};
constexpr ConfigForm kLong{38, 38, 58, 72, 73};
constexpr ConfigForm kXpon{54, 54, 74, 88, 89};

// Always shows the byte as it stands, Byte keeps the value 251 out of the grid, and Word reads two
// bytes and drops the row for the not-present value.
enum class OntId { Always, Byte, Word };

// Where the blocks of one record type lie and how they read.
struct PhysicalLayout {
    WORD type;
    OntId ontId;
    // This offset and the later ones count from the start of the record body; only aes counts from
    // the OLT block.
    size_t olt;
    int aes; // offset of the AES byte in the OLT block
    size_t vlan, identity, ontOptical, attenuation;
    bool signedAttenuation;
    int ponId; // kPonNoField: the type has no PON identifier block
    size_t config;
    const ConfigForm* form;
    size_t endCause;
    bool xpon; // counted PON ID with the operators' formats; the
               // ONT receive level through the optical power codes
};

// The offsets of a row form a chain, so a changed block length shifts what follows. For 567 the
// AES byte is at 3 + 11 = 14 and the VLAN table at 15; its 417 bytes lead to the identity block at
// 432, whose 38 bytes lead to the ONT levels at 470. Nine bytes on is the attenuation at 479, then
// the PON ID at 481 and the configuration at 499, whose 40 bytes end at the end cause, 539.
constexpr PhysicalLayout kPhysicalLayouts[] = {
    {539, OntId::Always, 3, kPonNoField, 14, 431, 469, 478, false, kPonNoField, 480, &kShortNoFormat, 519,
     false},
    {542, OntId::Byte, 3, kPonNoField, 14, 431, 469, 478, false, 480, 498, &kShort, 538, false},
    {567, OntId::Byte, 3, 11, 15, 432, 470, 479, false, 481, 499, &kShort, 539, false},
    {582, OntId::Byte, 3, 11, 15, 432, 470, 479, false, 481, 499, &kLong, 573, false},
    {601, OntId::Byte, 3, 11, 15, 432, 470, 479, true, 481, 499, &kLong, 573, false},
    {594, OntId::Word, 4, 12, 17, 434, 472, 481, true, 483, 501, &kXpon, 591, true},
};

const PhysicalLayout* FindPhysicalLayout(const CMpRecordReader& record) {
    if (!record.IsValid() || record.IsBigEndian()) return nullptr;
    for (const PhysicalLayout& layout : kPhysicalLayouts)
        if (layout.type == record.GetType()) return &layout;
    return nullptr;
}

// The software version is listed before the equipment ID although it lies behind it in the record.
// One test covers both, because a form has either both fields or neither. The casts to size_t come
// after the test, since kPonNoField is a marker and no offset.
PonRows PhysicalConfigRows(const CMpRecordReader& record, const PhysicalLayout& layout) {
    PonRows rows;
    const ConfigForm& form = *layout.form;
    AddSerialRows(rows, record, layout.config, form.serialSpan);
    if (form.swVersion != kPonNoField) {
        rows.Add(OpticalText(7799), record.GetText(layout.config + size_t(form.swVersion), 14));
        rows.Add(OpticalText(7800), record.GetText(layout.config + size_t(form.equipmentId), 20));
    }
    AddArpRow(rows, record, layout.config + form.arp);
    if (form.format != kPonNoField) AddPonFormatRow(rows, record, layout.config + size_t(form.format), 5);
    return rows;
}

// The grid tests the ONT-ID for its markers; the CSV writes the number.
void AddOntId(PonRows& rows, const CMpRecordReader& record, OntId kind) {
    const CString label = OpticalText(6179);
    if (kind == OntId::Word) {
        if (!record.Has(2, 2)) return;
        const WORD id = record.GetWord(2);
        if (id == kU16NotPresent) return;
        CString grid = PonNumberText(id);
        SentinelTextU16(grid, id);
        rows.AddSplit(label, grid, label, PonNumberText(id));
        return;
    }
    if (!record.Has(2, 1)) return;
    const BYTE id = record.GetByte(2);
    if (kind == OntId::Always) {
        rows.Add(label, PonNumberText(id));
    } else if (id == 251) {
        // The grid leaves this value out, but the CSV still gets the number 251.
        rows.AddCsvOnly(label, PonNumberText(id));
    } else {
        CString grid = PonNumberText(id);
        SentinelTextU8(grid, id);
        rows.AddSplit(label, grid, label, PonNumberText(id));
    }
}

// The ODN class is the second byte of the block and the power the word after it. The AES row needs
// both a layout that has the byte and a record long enough to hold it.
PonRows OltRows(const CMpRecordReader& record, const PhysicalLayout& layout) {
    PonRows rows;
    rows.Add(OpticalText(7477), FormatScaledS16(SHORT(PonS16(record, layout.olt + 2)), u"mW", 1));
    AddPonCodeRow(rows, 6626, record, layout.olt + 1, OdnClassText);
    if (layout.aes != kPonNoField && record.Has(layout.olt + size_t(layout.aes), 1)) {
        const BYTE aes = record.GetByte(layout.olt + size_t(layout.aes));
        CString text = OpticalText(aes == 0 ? 813 : aes == 1 ? 814 : 59490);
        SentinelTextU8(text, aes);
        rows.Add(OpticalText(7716), text);
    }
    return rows;
}

// Receive values before transmit values, in grid and CSV alike.
PonRows OntRows(const CMpRecordReader& record, const PhysicalLayout& layout) {
    PonRows rows;
    const size_t b = layout.ontOptical;
    // The first byte of the block says whether levels follow; zero leaves the ONT grid without
    // rows. The four words behind it are transmit and receive in mW, then transmit and receive in
    // dBm.
    if (!record.Has(b, 1) || record.GetByte(b) == 0) return rows;
    auto s16 = [&](size_t at, const char16_t* unit) {
        return FormatScaledS16(SHORT(PonS16(record, at)), unit, 2);
    };
    rows.AddPair(OpticalText(7477), s16(b + 3, u"mW"), s16(b + 1, u"mW"));
    // XPON passes the raw word on, so that codes in it can be told from levels; the other types
    // format it directly as a signed number.
    const CString rxLevel = layout.xpon ? FormatOpticalPower(PonS16(record, b + 7), 2) : s16(b + 7, u"dBm");
    rows.AddPair(OpticalText(7478), rxLevel, s16(b + 5, u"dBm"));
    return rows;
}

PonRows CableRows(const CMpRecordReader& record, const PhysicalLayout& layout) {
    PonRows rows;
    // The same word means different things by type: 0xFF38 is -200 when signed and 65336 when
    // unsigned. Each reading has its own not-present value, which is compared before the
    // conversion and suppresses the row.
    if (layout.signedAttenuation) {
        const WORD v = PonS16(record, layout.attenuation);
        if (v != kS16NotPresent) rows.Add(OpticalText(59280), FormatScaledS16(SHORT(v), u" dB", 2));
    } else {
        const WORD v = record.GetWord(layout.attenuation);
        if (v != kU16NotPresent) rows.Add(OpticalText(59280), FormatScaledU16(v, u" dB", 2));
    }
    return rows;
}

} // namespace

PonPhysicalView DecodePonPhysical(const CMpRecordReader& record) {
    PonPhysicalView view;
    const PhysicalLayout* layout = FindPhysicalLayout(record);
    if (!layout) return view;
    view.known = true;
    view.config = PhysicalConfigRows(record, *layout);
    AddPonCodeRow(view.result, 8022, record, 0, LinkStateText);
    AddPonCodeRow(view.result, 6178, record, 1, OntStateText);
    AddOntId(view.result, record, layout->ontId);
    view.result.Append(IdentityRows(record, layout->identity, false));
    if (layout->ponId != kPonNoField) {
        // The cast relies on the table: a type with a PON ID block also has a form with a format
        // byte. For 542 that byte is at 498 + 39 = 537. If the record ends before it, the ID is
        // decoded with the not-present format.
        const size_t formatAt = layout->config + size_t(layout->form->format);
        const BYTE format = record.Has(formatAt, 1) ? record.GetByte(formatAt) : kPonFormatNotPresent;
        view.result.Append(PonIdRows(record, size_t(layout->ponId), format,
                                     layout->xpon ? PonIdReading::XponWithOperators : PonIdReading::Gpon));
    }
    view.olt = OltRows(record, *layout);
    view.ont = OntRows(record, *layout);
    view.cable = CableRows(record, *layout);
    view.vlan = DecodeVlanTable(record, layout->vlan, VlanNumbering::OverTable);
    if (record.Has(layout->endCause, 2) && record.GetByte(layout->endCause) == 2)
        view.endCause = int(layout->endCause);
    return view;
}

// The heading is written before the type is known, so a record of another type yields the heading
// alone and still counts as success. The chain of && fixes the order of the blocks and stops at
// the first failed write.
BOOL ExportPonPhysicalCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kPhysicalLayerHeading)) return FALSE;
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record), version);
    const PonPhysicalView view = DecodePonPhysical(reader);
    if (!view.known) return TRUE;
    return WritePonRowsCsv(file, view.config) && WritePonRowsCsv(file, view.result) &&
           WritePonRowsCsv(file, view.olt) && WritePonRowsCsv(file, view.ont) &&
           WritePonRowsCsv(file, view.cable) && WriteCsvVlanTable(view.vlan, file) &&
           (view.endCause < 0 || WriteCsvEndCause(reader, size_t(view.endCause), file));
}
