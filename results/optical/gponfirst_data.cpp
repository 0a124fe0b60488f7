/*
 * Decodes four related record types through a table of field offsets, so one routine serves them
 * all. The record type picks the layout, and the decoder fills configuration rows, result rows,
 * the VLAN table and the end-cause offset into one view. The CSV export writes that view in the
 * same order, with the end cause read from the record itself.
 */
#include "gponfirst_data.h"

#include "formatters.h"
#include "ponfields.h"
#include "poncodes.h"
#include "resultblocks.h"

#include <algorithm>

namespace {

constexpr UINT kGponFirstHeading = 6144; // "GPON"
constexpr size_t kIdLength = 7;

// All values are offsets from the record start; kPonNoField marks a field the layout lacks.
struct FirstLayout {
    WORD type;
    int rawPonId; // the PON ID as raw bytes (417)
    int olt;      // ODN class, OLT power and the PON ID (426, 445)
    size_t vlan, identity, config;
    int arp; // the gratuitous ARP byte (445)
    size_t endCause;
};

// The layouts differ by what is inserted at offset 3. Type 417 adds 7 ID bytes, moving the VLAN
// table from 3 to 10 and the identity from 420 to 427. Types 426 and 445 add an 11-byte OLT block,
// giving 14 and 431. In 445 the ARP byte at 507 moves the end cause to 508.
constexpr FirstLayout kGponFirstLayouts[] = {
    {382, kPonNoField, kPonNoField, 3, 420, 458, kPonNoField, 496},
    {417, 3, kPonNoField, 10, 427, 465, kPonNoField, 503},
    {426, kPonNoField, 3, 14, 431, 469, kPonNoField, 507},
    {445, kPonNoField, 3, 14, 431, 469, 469 + 38, 508},
};

const FirstLayout* FindGponFirstLayout(const CMpRecordReader& record) {
    if (!record.IsValid() || record.IsBigEndian()) return nullptr;
    for (const FirstLayout& layout : kGponFirstLayouts)
        if (layout.type == record.GetType()) return &layout;
    return nullptr;
}

// Seven identifier bytes as hex; withMarker, seven zero bytes were not
// received. Bytes past the record are not received either.
void AddRawPonId(PonRows& rows, const CMpRecordReader& record, size_t offset, bool withMarker) {
    const BYTE* id = record.GetBytes(offset, kIdLength);
    // The null test must come first, as a record that is too short yields no bytes to scan.
    const bool zero = id && std::all_of(id, id + kIdLength, [](BYTE b) { return b == 0; });
    rows.Add(OpticalText(6536),
             !id || (withMarker && zero) ? OpticalText(526) : FormatHexBytes(id, int(kIdLength)));
}

} // namespace

GponFirstView DecodeGponFirst(const CMpRecordReader& record) {
    GponFirstView view;
    const FirstLayout* layout = FindGponFirstLayout(record);
    if (!layout) return view;
    view.known = true;
    AddSerialRows(view.config, record, layout->config, 38);
    if (layout->arp != kPonNoField) AddArpRow(view.config, record, size_t(layout->arp));
    PonRows& rows = view.result;
    AddPonCodeRow(rows, 8022, record, 0, LinkStateText);
    AddPonCodeRow(rows, 6178, record, 1, OntStateText);
    if (record.Has(2, 1)) {
        CString id;
        id.Format(u"%d", record.GetByte(2));
        rows.Add(OpticalText(6179), id);
    }
    if (layout->rawPonId != kPonNoField) AddRawPonId(rows, record, size_t(layout->rawPonId), false);
    if (layout->olt != kPonNoField) {
        // Within the block the class is at +1, the signed power at +2 and the 7 ID bytes at +4 to
        // +10.
        const size_t olt = size_t(layout->olt);
        AddPonCodeRow(rows, 6626, record, olt + 1, OdnClassText);
        rows.Add(OpticalText(6632), FormatScaledS16(SHORT(PonS16(record, olt + 2)), u"dBm", 1));
        AddRawPonId(rows, record, olt + 4, true);
    }
    rows.Append(IdentityRows(record, layout->identity, true));
    view.vlan = DecodeVlanTable(record, layout->vlan, VlanNumbering::PerEntity);
    // Both bytes must be present before the first is compared with 2; otherwise endCause stays -1
    // and no block is exported.
    if (record.Has(layout->endCause, 2) && record.GetByte(layout->endCause) == 2)
        view.endCause = int(layout->endCause);
    return view;
}

BOOL ExportGponFirstCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kGponFirstHeading)) return FALSE;
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record), version);
    const GponFirstView view = DecodeGponFirst(reader);
    // An unknown type still counts as a successful export, with just the heading written.
    if (!view.known) return TRUE;
    // The && chain stops at the first failed write, so later blocks are not attempted.
    return WritePonRowsCsv(file, view.config) && WritePonRowsCsv(file, view.result) &&
           WriteCsvVlanTable(view.vlan, file) &&
           (view.endCause < 0 || WriteCsvEndCause(reader, size_t(view.endCause), file));
}
