#include "xdslphys_data.h"

#include "../adsl/adslmac.h"
#include "../iptest/ethlinkpage.h"
#include "carriersets.h"
#include "csvline.h"

#include <span>

namespace {

constexpr BYTE kNotGiven = 251;
constexpr LPCWSTR kUnknown = u"!!! Unknown value !!!";

// One row of the field table: the grid label, the CSV label where it
// differs, whether 251 leaves the row out, the texts of codes 0, 1, ... and
// the text of every further code where one text serves them all.
struct FieldLayout {
    XdslField field;
    LPCWSTR label;
    LPCWSTR csvLabel;
    bool unless251;
    std::span<const LPCWSTR> texts;
    LPCWSTR otherText;
};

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
const LPCWSTR kInpSnrm[] = {u"Favour DS INP", u"Favour DS SNRM"};
const LPCWSTR kAnnexFirmware[] = {u"R4", u"R5", u"Current", u"Previous"};
const LPCWSTR kRetransmission[] = {u"Off", u"Down", u"Up", u"Down/up"};
const LPCWSTR kChipsets[] = {u"Intel", u"Broadcom", u"Sckipio"};
const LPCWSTR kOffOn[] = {u"Off", u"On"};
const LPCWSTR kOff[] = {u"Off"};
const LPCWSTR kNo[] = {u"No"};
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

const FieldLayout kFields[] = {
    {XdslField::AdslMode, u"Config ADSL mode:", nullptr, false, kAdslModes, nullptr},
    {XdslField::InpSnrm, u"INP/SNRM:", nullptr, true, kInpSnrm, nullptr},
    {XdslField::AnnexFirmware, u"Annex B/J firmware:", nullptr, true, kAnnexFirmware, nullptr},
    {XdslField::Retransmission, u"Retransmission mode:", nullptr, true, kRetransmission, nullptr},
    {XdslField::VdslRetransmission, u"Retransmission mode:", u"Use retransmission:", true, kRetransmission,
     nullptr},
    {XdslField::Chipset, u"Chipset:", nullptr, true, kChipsets, nullptr},
    {XdslField::GratuitousArp, u"Gratuitous ARP:", nullptr, true, kOffOn, nullptr},
    {XdslField::VlanMode, u"VLAN mode:", nullptr, true, kVlanModes, nullptr},
    {XdslField::VtuMode, u"VTU mode:", nullptr, false, kVtuModes, nullptr},
    {XdslField::VtuCProfile, u"VTU-C profile:", nullptr, false, kVtuCProfiles, nullptr},
    {XdslField::FeatureSet, u"Feature set:", nullptr, true, kFeatureSets, nullptr},
    {XdslField::Firmware, u"Firmware:", nullptr, true, kFirmwares, nullptr},
    {XdslField::Vectoring, u"Vectoring mode:", nullptr, true, kVectoring, nullptr},
    {XdslField::SuppressProfile30a, u"Suppress profile 30a:", nullptr, true, kNo, u"Yes"},
    {XdslField::LongReach, u"VDSL2 long reach:", nullptr, false, kOff, u"On"},
    {XdslField::FtuMode, u"VTU mode:", nullptr, false, kFtuModes, nullptr},
    {XdslField::FtuCProfile, u"FTU-C profile:", nullptr, true, kFtuCProfiles, nullptr},
    {XdslField::OperatorSelection, u"DSL operator selection:", nullptr, true, kOperators, nullptr},
    {XdslField::AutoDetection, u"Auto detection:", nullptr, true, kOff, u"On"},
};

const FieldLayout& LayoutOf(XdslField field) {
    for (const FieldLayout& layout : kFields)
        if (layout.field == field) return layout;
    return kFields[0];
}

// Steps of a layout; offsets are from the body. Groups read their fields at
// fixed distances from `at`.
enum class Op {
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

struct Step {
    Op op;
    size_t at;
    size_t list = 0;
};

// A block of a layout: its heading (grid only), its presence byte (none:
// always shown) and its steps.
struct Block {
    LPCWSTR heading;
    int present;
    std::vector<Step> steps;
};

// The blocks of 530 and 532: the ADSL block at 1 (its MAC rows in the grid
// only), the VDSL block at 14 (its MAC block not shown).
std::vector<Block> Layout530() {
    return {
        {nullptr, 0, {{Op::AdslModeGroup, 1}, {Op::AnnexGroup, 10}, {Op::Chipset, 12}, {Op::MacGridOnly, 3}}},
        {nullptr, 13, {{Op::VtuGroup, 27}, {Op::VdslLineGroup, 29, 14}, {Op::Chipset, 33}}},
    };
}

std::vector<Block> Layout532() {
    std::vector<Block> blocks = Layout530();
    blocks.push_back({nullptr, 35, {{Op::Mac, 36}}});
    return blocks;
}

std::vector<Block> Layout443() {
    return {
        {nullptr,
         0,
         {{Op::AdslModeGroup, 1},
          {Op::AnnexGroup, 11},
          {Op::Chipset, 13},
          {Op::GratuitousArp, 10},
          {Op::Mac, 3}}},
        {nullptr,
         14,
         {{Op::VtuGroup, 28},
          {Op::VdslLineGroup, 30, 15},
          {Op::Chipset, 34},
          {Op::GratuitousArp, 36},
          {Op::Mac, 21}}},
        {nullptr, 37, {{Op::Mac, 38}, {Op::GratuitousArp, 45}}},
    };
}

// Types 535 to 592: where their fields stand (-1: the type has none) and
// which forms of the blocks they carry. The ADSL block always begins at 2.
struct NewLayout {
    WORD type;
    bool adsl04;
    size_t vdslPresent;
    bool vdsl04;
    size_t mac, arp;
    int gfastPresent, gfastForm, operatorSelection;
};

const NewLayout kNewLayouts[] = {
    {535, false, 7, false, 22, 29, -1, 0, -1}, {536, false, 7, false, 22, 29, 30, 1, -1},
    {537, true, 8, false, 23, 30, 31, 1, -1},  {538, true, 8, true, 24, 31, 32, 1, 35},
    {566, true, 8, true, 24, 31, 32, 2, 36},   {592, true, 8, true, 24, 31, 32, 3, 42},
};

std::vector<Block> LayoutNew(const NewLayout& l) {
    constexpr size_t adsl = 2;
    const size_t vdsl = l.vdslPresent + 1;
    std::vector<Block> blocks;
    blocks.push_back({nullptr, -1, {{Op::AutoDetection, 0}}});
    Block adslBlock{
        u"ADSL:", 1, {{Op::AdslModeGroup, adsl}, {Op::AnnexGroup, adsl + 2}, {Op::Chipset, adsl + 4}}};
    if (l.adsl04) adslBlock.steps.push_back({Op::VlanMode, adsl + 5});
    blocks.push_back(adslBlock);
    Block vdslBlock{
        u"VDSL:",
        int(l.vdslPresent),
        {{Op::VtuGroup, vdsl + 6}, {Op::VdslLineGroup, vdsl + 8, vdsl}, {Op::Chipset, vdsl + 12}}};
    if (l.vdsl04) vdslBlock.steps.push_back({Op::LongReach, vdsl + 14});
    blocks.push_back(vdslBlock);
    if (l.gfastPresent >= 0) {
        const size_t gfast = size_t(l.gfastPresent) + 1;
        Block gfastBlock{u"G.fast:", l.gfastPresent, {{Op::FtuMode, gfast}, {Op::Chipset, gfast + 1}}};
        if (l.gfastForm >= 2) gfastBlock.steps.push_back({Op::FtuCProfile, gfast + 2});
        if (l.gfastForm >= 3) gfastBlock.steps.push_back({Op::GfastCarrierSets, gfast + 1, gfast + 3});
        blocks.push_back(gfastBlock);
    }
    Block common{u"Common:", -1, {{Op::GratuitousArp, l.arp}, {Op::Mac, l.mac}}};
    if (l.operatorSelection >= 0)
        common.steps.push_back({Op::OperatorSelection, size_t(l.operatorSelection)});
    blocks.push_back(common);
    return blocks;
}

// The blocks of a whole type word; none for any other.
std::vector<Block> LayoutOf(WORD type) {
    switch (type) {
    case 530:
        return Layout530();
    case 532:
        return Layout532();
    case 443:
        return Layout443();
    default:
        for (const NewLayout& l : kNewLayouts)
            if (l.type == type) return LayoutNew(l);
        return {};
    }
}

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
void Field(IpItems& items, IpBytes body, XdslField field, size_t at) {
    if (body.Has(at)) AddXdslField(items, field, body.data[at]);
}

void RunStep(IpItems& items, IpBytes body, const Step& s) {
    switch (s.op) {
    case Op::AutoDetection:
        return Field(items, body, XdslField::AutoDetection, s.at);
    case Op::AdslModeGroup:
        Field(items, body, XdslField::AdslMode, s.at);
        return Field(items, body, XdslField::InpSnrm, s.at + 1);
    case Op::AnnexGroup:
        Field(items, body, XdslField::AnnexFirmware, s.at);
        return Field(items, body, XdslField::Retransmission, s.at + 1);
    case Op::Chipset:
        return Field(items, body, XdslField::Chipset, s.at);
    case Op::GratuitousArp:
        return Field(items, body, XdslField::GratuitousArp, s.at);
    case Op::VlanMode:
        return Field(items, body, XdslField::VlanMode, s.at);
    case Op::MacGridOnly:
        if (!items.IsGrid()) return;
        [[fallthrough]];
    case Op::Mac:
        return items.AddBlockWriters(body, s.at, 7, MacGrid, ExportAdslMacAddress);
    case Op::VtuGroup:
        Field(items, body, XdslField::VtuMode, s.at);
        if (body.ByteOr(s.at, 0) == 1) Field(items, body, XdslField::VtuCProfile, s.at + 1);
        return;
    case Op::VdslLineGroup:
        Field(items, body, XdslField::FeatureSet, s.at);
        Field(items, body, XdslField::Firmware, s.at + 1);
        Field(items, body, XdslField::Vectoring, s.at + 2);
        Field(items, body, XdslField::VdslRetransmission, s.at + 3);
        Field(items, body, XdslField::SuppressProfile30a, s.at + 5);
        return items.AddBlockWriters(body, s.list, kCarrierSetListSize, CarrierSetGrid, CarrierSetCsv);
    case Op::LongReach:
        return Field(items, body, XdslField::LongReach, s.at);
    case Op::FtuMode:
        return Field(items, body, XdslField::FtuMode, s.at);
    case Op::FtuCProfile:
        return Field(items, body, XdslField::FtuCProfile, s.at);
    case Op::GfastCarrierSets: {
        const int chipset = body.Byte(s.at);
        if (chipset == 0 || chipset == kNotGiven)
            items.AddBlockWriters(body, s.list, kCarrierSetListSize, GfastCarrierSetGrid, GfastCarrierSetCsv);
        return;
    }
    case Op::OperatorSelection:
        return Field(items, body, XdslField::OperatorSelection, s.at);
    }
}

} // namespace

CString XdslFieldText(XdslField field, BYTE code) {
    const FieldLayout& layout = LayoutOf(field);
    if (code < layout.texts.size()) return layout.texts[code];
    return layout.otherText ? layout.otherText : kUnknown;
}

CString XdslOperatorName(BYTE code) {
    return XdslFieldText(XdslField::OperatorSelection, code);
}

void AddXdslField(IpItems& items, XdslField field, BYTE code) {
    const FieldLayout& layout = LayoutOf(field);
    if (layout.unless251 && code == kNotGiven) return;
    items.Add(CString(!items.IsGrid() && layout.csvLabel ? layout.csvLabel : layout.label),
              XdslFieldText(field, code));
}

bool IsXdslPhysConfigType(WORD wholeType) {
    return !LayoutOf(wholeType).empty();
}

std::vector<XdslPhysSection> DecodeXdslPhysConfig(IpBytes body, WORD wholeType, IpOut out) {
    std::vector<XdslPhysSection> sections;
    for (const Block& block : LayoutOf(wholeType)) {
        if (block.present >= 0 && body.ByteOr(size_t(block.present), 0) == 0) continue;
        XdslPhysSection section{block.heading ? CString(block.heading) : CString(), IpItems(out)};
        for (const Step& step : block.steps)
            RunStep(section.items, body, step);
        sections.push_back(std::move(section));
    }
    return sections;
}

BOOL WriteXdslPhysConfigCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const WORD type = IpWholeType(record);
    if (!IsXdslPhysConfigType(type)) return TRUE;
    if (!WriteIpCsvTitle(file, u"Config")) return FALSE;
    for (const XdslPhysSection& section :
         DecodeXdslPhysConfig(IpRecordBody(record, version), type, IpOut::Csv))
        if (!WriteIpCsv(file, section.items)) return FALSE;
    return TRUE;
}
