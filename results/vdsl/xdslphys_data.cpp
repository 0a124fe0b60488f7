/*
 * Decodes the physical-layer configuration records from layout tables instead of code for each
 * type. The type word selects a list of blocks; a block has a presence byte and steps, and a step
 * names an operation and the body offset it reads. DecodeXdslPhysConfig walks the blocks in order,
 * RunPhysStep turns a step into fields or block writers, and AddXdslField takes label and text
 * from the field table. The CSV writer uses the same path, so a layout change reaches both grid
 * and file.
 */
#include "xdslphys_data.h"

#include "../adsl/adslmac.h"
#include "../iptest/ethlinkpage.h"
#include "carriersets.h"
#include "csvline.h"
#include "errortexts.h"

#include <span>

namespace {

// Drops the row only for fields marked unless251. The others look it up like any code: an ADSL
// mode of 251 gives the unknown-value text, and a long reach byte of 251 gives "On".
constexpr BYTE kFieldNotGiven = 251;

// One row of the field table: the grid label, the CSV label where it
// differs, whether 251 leaves the row out, the texts of codes 0, 1, ... and
// the text of every further code where one text serves them all.
struct FieldLayout {
    XdslField field;
    LPCWSTR label;
    LPCWSTR csvLabel;
    bool unless251;
    // A view of one of the constant arrays below, not a copy. Its length is the number of known
    // codes, so adding a text to the array is enough to make a new code known.
    std::span<const LPCWSTR> texts;
    LPCWSTR otherText;
};

// In this and the following name tables the position is the stored code. New texts go at the end;
// one put in between would rename all codes behind it.
const LPCWSTR kAdslModes[] = {
    u"Annex A/M auto",
    u"Annex B/J auto",
    u"Annex A auto",
    u"Annex B auto",
    u"Annex M auto",
    u"ADSL2+ ITU-T G.992.5 Annex A",
    u"ADSL2 ITU-T G.992.3 Annex A",
    u"ADSL ITU-T G.992.1 Annex A",
    u"ADSL2+ ITU-T G.992.5 Annex B",
    u"ADSL2 ITU-T G.992.3 Annex B",
    u"ADSL ITU-T G.992.1 Annex B",
    u"ADSL2+ ITU-T G.992.5 Annex I",
    u"ADSL2 ITU-T G.992.3 Annex I",
    u"ADSL2+ ITU-T G.992.5 Annex J",
    u"ADSL2 ITU-T G.992.3 Annex J",
    u"ADSL2+ ITU-T G.992.5 Annex M",
    u"ADSL2 ITU-T G.992.3 Annex M",
    u"ADSL2 wide US Annex L",
    u"ADSL2 narrow US Annex L",
    u"ADSL ITU-T G.992.2 G-Lite",
    u"ANSI T1.413",
    u"ETSI TS 101 388",
    u"All annex mode",
    u"Max ADSL Mode",
    u"Not specified",
};
const LPCWSTR kInpSnrmNames[] = {u"Favour DS INP", u"Favour DS SNRM"};
const LPCWSTR kAnnexFirmware[] = {u"R4", u"R5", u"Current", u"Previous"};
const LPCWSTR kRetransmissionNames[] = {u"Off", u"Down", u"Up", u"Down/up"};
const LPCWSTR kChipsets[] = {u"Intel", u"Broadcom", u"Sckipio"};
const LPCWSTR kFieldOffOn[] = {u"Off", u"On"};
// One text, for code 0. Fields that use it take the text for every other code from otherText.
const LPCWSTR kFieldOff[] = {u"Off"};
const LPCWSTR kFieldNo[] = {u"No"};
const LPCWSTR kVlanModes[] = {u"VLAN mode from profile", u"No VLAN"};
const LPCWSTR kVtuModes[] = {u"VTU-R", u"VTU-C"};
const LPCWSTR kVtuCProfiles[] = {u"30A", u"17A", u"17A NUS0", u"12A", u"8B", u"8A"};
const LPCWSTR kFeatureSets[] = {u"10.3", u"10.4", u"9", u"12.3"};
const LPCWSTR kFirmwares[] = {u"A", u"B", u"C"};
const LPCWSTR kVectoring[] = {u"Off", u"Friendly", u"Full"};
const LPCWSTR kFtuModes[] = {u"FTU-R", u"FTU-C"};
const LPCWSTR kFtuCProfiles[] = {u"106a symmetric", u"106a asymmetric", u"212a symmetric",
                                 u"212a asymmetric"};
const LPCWSTR kOperators[] = {
    u"Off",
    u"Deutsche Telekom AG",
    u"British Telecom",
    u"Telefonica Spain",
    u"France Telecom",
    u"KPN (Koninklijke PTT Nederland)",
    u"TeliaSonera",
    u"Fiber Home",
    u"China Telecom",
    u"T&W",
    u"Vodafone",
    u"Comlab Norway",
    u"OTE Greece",
    u"Telmex",
    u"AT&T",
    u"Swisscom",
    u"Netgear Australia",
    u"CenturyLink",
    u"Telecom Italia",
    u"Magyar Telecom Hungary",
};

// Rows are found by search, so their order is free except for the first, which also serves a field
// that has no row of its own. The two retransmission fields share their texts and grid label and
// differ in the CSV label, which is why they are separate fields.
const FieldLayout kPhysFields[] = {
    {XdslField::AdslMode, u"Config ADSL mode:", nullptr, false, kAdslModes, nullptr},
    {XdslField::InpSnrm, u"INP/SNRM:", nullptr, true, kInpSnrmNames, nullptr},
    {XdslField::AnnexFirmware, u"Annex B/J firmware:", nullptr, true, kAnnexFirmware, nullptr},
    {XdslField::Retransmission, u"Retransmission mode:", nullptr, true, kRetransmissionNames, nullptr},
    {XdslField::VdslRetransmission, u"Retransmission mode:", u"Use retransmission:", true,
     kRetransmissionNames, nullptr},
    {XdslField::Chipset, u"Chipset:", nullptr, true, kChipsets, nullptr},
    {XdslField::GratuitousArp, u"Gratuitous ARP:", nullptr, true, kFieldOffOn, nullptr},
    {XdslField::VlanMode, u"VLAN mode:", nullptr, true, kVlanModes, nullptr},
    {XdslField::VtuMode, u"VTU mode:", nullptr, false, kVtuModes, nullptr},
    {XdslField::VtuCProfile, u"VTU-C profile:", nullptr, false, kVtuCProfiles, nullptr},
    {XdslField::FeatureSet, u"Feature set:", nullptr, true, kFeatureSets, nullptr},
    {XdslField::Firmware, u"Firmware:", nullptr, true, kFirmwares, nullptr},
    {XdslField::Vectoring, u"Vectoring mode:", nullptr, true, kVectoring, nullptr},
    {XdslField::SuppressProfile30a, u"Suppress profile 30a:", nullptr, true, kFieldNo, u"Yes"},
    {XdslField::LongReach, u"VDSL2 long reach:", nullptr, false, kFieldOff, u"On"},
    {XdslField::FtuMode, u"VTU mode:", nullptr, false, kFtuModes, nullptr},
    {XdslField::FtuCProfile, u"FTU-C profile:", nullptr, true, kFtuCProfiles, nullptr},
    {XdslField::OperatorSelection, u"DSL operator selection:", nullptr, true, kOperators, nullptr},
    {XdslField::AutoDetection, u"Auto detection:", nullptr, true, kFieldOff, u"On"},
};

// Returns a reference into the constant table, so it stays valid. There is no failure result: a
// field without a row gets the ADSL mode layout.
const FieldLayout& FieldLayoutOf(XdslField field) {
    for (const FieldLayout& layout : kPhysFields)
        if (layout.field == field) return layout;
    return kPhysFields[0];
}

// Steps of a layout; offsets are from the body. Groups read their fields at
// fixed distances from `at`.
enum class PhysOp {
    AutoDetection,
    AdslModeGroup, // mode at, INP/SNRM at + 1
    AnnexGroup,    // firmware at, retransmission at + 1
    Chipset,
    GratuitousArp,
    VlanMode,
    Mac,
    MacGridOnly,   // shown, but not exported
    VtuGroup,      // mode at, profile at + 1
    VdslLineGroup, // feature set at, firmware, vectoring, retransmission, (chipset), suppress 30a at + 5;
                   // carrier sets at `list`
    LongReach,
    FtuMode,
    FtuCProfile,
    GfastCarrierSets, // the list at `list` when the chipset byte at `at` is 0 or 251
    OperatorSelection,
};

// One field or group of fields to read. The second offset is used only by the operations that also
// read a carrier set list; it stays 0 for the others.
struct PhysStep {
    PhysOp op;
    size_t at;
    size_t list = 0;
};

// A block of a layout: its heading (grid only), its presence byte (none:
// always shown) and its steps.
struct PhysBlock {
    LPCWSTR heading;
    // Signed, so that -1 can stand for "no presence byte"; 0 is a real offset, used by the ADSL
    // block of the older layouts.
    int present;
    std::vector<PhysStep> steps;
};

// The blocks of 530 and 532: the ADSL block at 1 (its MAC rows in the grid
// only), the VDSL block at 14 (its MAC block not shown).
std::vector<PhysBlock> Layout530() {
    return {
        {nullptr,
         0,
         {{PhysOp::AdslModeGroup, 1},
          {PhysOp::AnnexGroup, 10},
          {PhysOp::Chipset, 12},
          {PhysOp::MacGridOnly, 3}}},
        {nullptr, 13, {{PhysOp::VtuGroup, 27}, {PhysOp::VdslLineGroup, 29, 14}, {PhysOp::Chipset, 33}}},
    };
}

// Adds one block behind the VDSL fields, with its presence byte at 35 and its 7-byte MAC block at
// 36.
std::vector<PhysBlock> Layout532() {
    std::vector<PhysBlock> blocks = Layout530();
    blocks.push_back({nullptr, 35, {{PhysOp::Mac, 36}}});
    return blocks;
}

// Close to the 530 layout, but a gratuitous ARP byte at 10 moves what follows it by one: firmware
// from 10 to 11, the VDSL presence byte from 13 to 14. The offsets cannot be shared between the
// two.
std::vector<PhysBlock> Layout443() {
    return {
        {nullptr,
         0,
         {{PhysOp::AdslModeGroup, 1},
          {PhysOp::AnnexGroup, 11},
          {PhysOp::Chipset, 13},
          {PhysOp::GratuitousArp, 10},
          {PhysOp::Mac, 3}}},
        {nullptr,
         14,
         {{PhysOp::VtuGroup, 28},
          {PhysOp::VdslLineGroup, 30, 15},
          {PhysOp::Chipset, 34},
          {PhysOp::GratuitousArp, 36},
          {PhysOp::Mac, 21}}},
        {nullptr, 37, {{PhysOp::Mac, 38}, {PhysOp::GratuitousArp, 45}}},
    };
}

// Types 535 to 592: where their fields stand (-1: the type has none) and
// which forms of the blocks they carry. The ADSL block always begins at 2.
struct NewPhysLayout {
    WORD type;
    // Adds the VLAN mode byte at the end of the ADSL block, and vdsl04 does the same for the long
    // reach byte of the VDSL block. Neither moves the later offsets by itself; the table rows must
    // already allow for the extra byte.
    bool adsl04;
    size_t vdslPresent;
    bool vdsl04;
    size_t mac, arp;
    // The form matters only when there is a G.fast block: 1 has mode and chipset, 2 adds the FTU-C
    // profile and 3 the carrier sets as well.
    int gfastPresent, gfastForm, operatorSelection;
};

// The offsets must agree with the flags. Type 535 has its ADSL fields at 2 to 6 and the VDSL
// presence byte at 7; type 537 has the VLAN mode at 7, so that presence byte moves to 8. The long
// reach byte of type 538 at 23 likewise moves the MAC block from 23 to 24.
const NewPhysLayout kNewPhysLayouts[] = {
    {535, false, 7, false, 22, 29, -1, 0, -1}, {536, false, 7, false, 22, 29, 30, 1, -1},
    {537, true, 8, false, 23, 30, 31, 1, -1},  {538, true, 8, true, 24, 31, 32, 1, 35},
    {566, true, 8, true, 24, 31, 32, 2, 36},   {592, true, 8, true, 24, 31, 32, 3, 42},
};

std::vector<PhysBlock> LayoutNew(const NewPhysLayout& l) {
    constexpr size_t adsl = 2;
    // Fields start behind the presence byte. For type 535 this is 8, which puts the carrier sets
    // at 8, the VTU mode at 14, the feature set at 16 and the chipset at 20.
    const size_t vdsl = l.vdslPresent + 1;
    std::vector<PhysBlock> blocks;
    // The auto detection byte comes before the ADSL presence byte and belongs to no technology, so
    // it forms a block without heading or presence test.
    blocks.push_back({nullptr, -1, {{PhysOp::AutoDetection, 0}}});
    PhysBlock adslBlock{
        u"ADSL:",
        1,
        {{PhysOp::AdslModeGroup, adsl}, {PhysOp::AnnexGroup, adsl + 2}, {PhysOp::Chipset, adsl + 4}}};
    if (l.adsl04) adslBlock.steps.push_back({PhysOp::VlanMode, adsl + 5});
    blocks.push_back(adslBlock);
    PhysBlock vdslBlock{u"VDSL:",
                        int(l.vdslPresent),
                        {{PhysOp::VtuGroup, vdsl + 6},
                         {PhysOp::VdslLineGroup, vdsl + 8, vdsl},
                         {PhysOp::Chipset, vdsl + 12}}};
    if (l.vdsl04) vdslBlock.steps.push_back({PhysOp::LongReach, vdsl + 14});
    blocks.push_back(vdslBlock);
    if (l.gfastPresent >= 0) {
        const size_t gfast = size_t(l.gfastPresent) + 1;
        PhysBlock gfastBlock{
            u"G.fast:", l.gfastPresent, {{PhysOp::FtuMode, gfast}, {PhysOp::Chipset, gfast + 1}}};
        if (l.gfastForm >= 2) gfastBlock.steps.push_back({PhysOp::FtuCProfile, gfast + 2});
        // The first offset is the chipset byte, read again as a condition; the second is the list.
        // For type 592 they are 34 and 36, with the profile at 35 between them.
        if (l.gfastForm >= 3) gfastBlock.steps.push_back({PhysOp::GfastCarrierSets, gfast + 1, gfast + 3});
        blocks.push_back(gfastBlock);
    }
    PhysBlock common{u"Common:", -1, {{PhysOp::GratuitousArp, l.arp}, {PhysOp::Mac, l.mac}}};
    if (l.operatorSelection >= 0)
        common.steps.push_back({PhysOp::OperatorSelection, size_t(l.operatorSelection)});
    blocks.push_back(common);
    return blocks;
}

// The blocks of a whole type word; none for any other.
std::vector<PhysBlock> BlocksOfType(WORD type) {
    switch (type) {
    case 530:
        return Layout530();
    case 532:
        return Layout532();
    case 443:
        return Layout443();
    default:
        // A further type of this family needs just a row in kNewPhysLayouts. The empty result
        // below is what marks a type as unsupported.
        for (const NewPhysLayout& l : kNewPhysLayouts)
            if (l.type == type) return LayoutNew(l);
        return {};
    }
}

// This and the four functions below give the shared row writers the plain block, grid and row, or
// block and file, form that AddBlockWriters is called with. The carrier set ones also fix the
// entry count.
void MacGrid(const BYTE* block, CGridCtrl* grid, int* row) {
    CEthernetPL::AddMacAddressRows(grid, reinterpret_cast<const tagMacAddressBlock*>(block), row);
}

void CarrierSetGrid(const BYTE* list, CGridCtrl* grid, int* row) {
    AddCarrierSetRows(list, kCarrierSetEntries, grid, row);
}

BOOL CarrierSetCsv(const BYTE* list, HANDLE file) {
    return ExportCarrierSets(list, kCarrierSetEntries, file);
}

void GfastCarrierSetGrid(const BYTE* list, CGridCtrl* grid, int* row) {
    AddGfastCarrierSetRows(list, kCarrierSetEntries, grid, row);
}

BOOL GfastCarrierSetCsv(const BYTE* list, HANDLE file) {
    return ExportGfastCarrierSets(list, kCarrierSetEntries, file);
}

// The field's row when the body holds its byte.
void AddFieldRow(IpItems& items, IpBytes body, XdslField field, size_t at) {
    // A record that ends early loses the rows beyond its end, while the fields before them are
    // still shown.
    if (body.Has(at)) AddXdslField(items, field, body.data[at]);
}

void RunPhysStep(IpItems& items, IpBytes body, const PhysStep& s) {
    switch (s.op) {
    case PhysOp::AutoDetection:
        return AddFieldRow(items, body, XdslField::AutoDetection, s.at);
    case PhysOp::AdslModeGroup:
        AddFieldRow(items, body, XdslField::AdslMode, s.at);
        return AddFieldRow(items, body, XdslField::InpSnrm, s.at + 1);
    case PhysOp::AnnexGroup:
        AddFieldRow(items, body, XdslField::AnnexFirmware, s.at);
        return AddFieldRow(items, body, XdslField::Retransmission, s.at + 1);
    case PhysOp::Chipset:
        return AddFieldRow(items, body, XdslField::Chipset, s.at);
    case PhysOp::GratuitousArp:
        return AddFieldRow(items, body, XdslField::GratuitousArp, s.at);
    case PhysOp::VlanMode:
        return AddFieldRow(items, body, XdslField::VlanMode, s.at);
    case PhysOp::MacGridOnly:
        // Leaves before the shared MAC code in CSV; for a grid it falls through and acts like Mac.
        if (!items.IsGrid()) return;
        [[fallthrough]];
    case PhysOp::Mac:
        return items.AddBlockWriters(body, s.at, 7, MacGrid, ExportAdslMacAddress);
    case PhysOp::VtuGroup:
        AddFieldRow(items, body, XdslField::VtuMode, s.at);
        // The profile belongs to mode 1, "VTU-C". A missing mode byte reads as 0, "VTU-R", so no
        // profile row is added then.
        if (body.ByteOr(s.at, 0) == 1) AddFieldRow(items, body, XdslField::VtuCProfile, s.at + 1);
        return;
    case PhysOp::VdslLineGroup:
        AddFieldRow(items, body, XdslField::FeatureSet, s.at);
        AddFieldRow(items, body, XdslField::Firmware, s.at + 1);
        AddFieldRow(items, body, XdslField::Vectoring, s.at + 2);
        AddFieldRow(items, body, XdslField::VdslRetransmission, s.at + 3);
        // The byte at + 4 is passed over because it is the chipset, which the layouts read in a
        // step of their own: with the group at 29, the chipset is at 33 and this field at 34.
        AddFieldRow(items, body, XdslField::SuppressProfile30a, s.at + 5);
        return items.AddBlockWriters(body, s.list, kCarrierSetListSize, CarrierSetGrid, CarrierSetCsv);
    case PhysOp::LongReach:
        return AddFieldRow(items, body, XdslField::LongReach, s.at);
    case PhysOp::FtuMode:
        return AddFieldRow(items, body, XdslField::FtuMode, s.at);
    case PhysOp::FtuCProfile:
        return AddFieldRow(items, body, XdslField::FtuCProfile, s.at);
    case PhysOp::GfastCarrierSets: {
        const int chipset = body.Byte(s.at);
        // Chipset codes 1 and 2 are known to the chipset table, yet the list is left out for them.
        if (chipset == 0 || chipset == kFieldNotGiven)
            items.AddBlockWriters(body, s.list, kCarrierSetListSize, GfastCarrierSetGrid, GfastCarrierSetCsv);
        return;
    }
    case PhysOp::OperatorSelection:
        return AddFieldRow(items, body, XdslField::OperatorSelection, s.at);
    }
}

} // namespace

CString XdslFieldText(XdslField field, BYTE code) {
    const FieldLayout& layout = FieldLayoutOf(field);
    // Tries the text for the code, then the text for all further codes, then the unknown-value
    // text. Suppress profile 30a gives "No" for 0 and "Yes" for 7; VTU mode has no further text,
    // so 2 is unknown.
    if (code < layout.texts.size()) return layout.texts[code];
    return layout.otherText ? layout.otherText : MP_UNKNOWN_VALUE_TEXT;
}

CString XdslOperatorName(BYTE code) {
    return XdslFieldText(XdslField::OperatorSelection, code);
}

void AddXdslField(IpItems& items, XdslField field, BYTE code) {
    const FieldLayout& layout = FieldLayoutOf(field);
    // The test is made here and not in XdslFieldText, so a caller that asks for the text alone
    // gets one for 251 too.
    if (layout.unless251 && code == kFieldNotGiven) return;
    // The CSV label is taken only for CSV output and only where the table has one; otherwise both
    // forms use the grid label.
    items.Add(CString(!items.IsGrid() && layout.csvLabel ? layout.csvLabel : layout.label),
              XdslFieldText(field, code));
}

bool IsXdslPhysConfigType(WORD wholeType) {
    // Asks the layouts themselves, so there is no second list of types to keep in step. It works
    // because every supported type has at least one block.
    return !BlocksOfType(wholeType).empty();
}

std::vector<XdslPhysSection> DecodeXdslPhysConfig(IpBytes body, WORD wholeType, IpOut out) {
    std::vector<XdslPhysSection> sections;
    for (const PhysBlock& block : BlocksOfType(wholeType)) {
        // The sign is tested before the conversion, since -1 would become a huge offset. A
        // presence byte beyond the end of the body reads as 0, so the block is skipped as if it
        // were switched off.
        if (block.present >= 0 && body.ByteOr(size_t(block.present), 0) == 0) continue;
        XdslPhysSection section{block.heading ? CString(block.heading) : CString(), IpItems(out)};
        for (const PhysStep& step : block.steps)
            RunPhysStep(section.items, body, step);
        // The section is kept even when its steps added no row, so a heading can stand alone.
        sections.push_back(std::move(section));
    }
    return sections;
}

BOOL WriteXdslPhysConfigCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const WORD type = IpWholeType(record);
    // An unsupported type returns before the title is written, so it leaves no trace in the file
    // and is no failure.
    if (!IsXdslPhysConfigType(type)) return TRUE;
    if (!WriteIpCsvTitle(file, u"Config")) return FALSE;
    // Section headings are not written. The first failed write ends the export, and lines already
    // written stay in the file.
    for (const XdslPhysSection& section :
         DecodeXdslPhysConfig(IpRecordBody(record, version), type, IpOut::Csv))
        if (!WriteIpCsv(file, section.items)) return FALSE;
    return TRUE;
}
