// The pages made of one or a few choice rows: ADSL line options and DMT
// analysis, SHDSL spectrum, framing, EOC, TS0, message mode, interop and
// auto wire, VDSL feature sets and the VTU-C profile. One table holds every
// row, one body fills and stores them.
#include "xdsloptpages.h"

#include <algorithm>
#include <cstring>

namespace {

// Gate bit of an option offered by the feature flag of that number.
constexpr DWORD ModeFeature(int feature) {
    // The number is counted from 51, so feature 51 gives bit 0 and feature 71 gives bit 20. The
    // base must equal kModeFeatures, which the mode rows pass on as the feature of bit 0. A number
    // below 51 would shift by a negative count and one above 82 past the 32 bits of a DWORD, both
    // undefined in C++.
    return DWORD(1) << (feature - 51);
}
// The order matters: rows take the first 6, the first 21 or the whole table, so a new mode belongs
// at the end. Value 6 is left out, hence position and value differ from there on; the seventh
// entry stores 7. The last four entries reuse the gate bits of earlier ones, as 22 does with the
// bit of feature 53, and so share their condition.
const HcfgOption kAdslModes[] = {
    {u"Annex B DT/ITU", 0, ModeFeature(51)},        {u"Annex B ETSI", 1, ModeFeature(52)},
    {u"Annex A auto", 2, ModeFeature(53)},          {u"ANSI T 1.413", 3, ModeFeature(54)},
    {u"G.Lite (G.992.2)", 4, ModeFeature(55)},      {u"G.DMT (G.992.1)", 5, ModeFeature(56)},
    {u"Annex B auto", 7, ModeFeature(57)},          {u"ADSL2+ Annex A", 8, ModeFeature(58)},
    {u"ADSL2+ Annex B", 9, ModeFeature(59)},        {u"ADSL2 Annex A", 10, ModeFeature(60)},
    {u"ADSL2 Annex B", 11, ModeFeature(61)},        {u"ADSL2 Annex L", 12, ModeFeature(62)},
    {u"ADSL1 Annex A", 13, ModeFeature(63)},        {u"ADSL1 Annex B", 14, ModeFeature(64)},
    {u"Annex M auto", 15, ModeFeature(65)},         {u"ADSL2 Annex M", 16, ModeFeature(66)},
    {u"ADSL2+ Annex M", 17, ModeFeature(67)},       {u"ADSL2 Annex I", 18, ModeFeature(68)},
    {u"ADSL2+ Annex I", 19, ModeFeature(69)},       {u"ADSL2 Annex J", 20, ModeFeature(70)},
    {u"ADSL2+ Annex J", 21, ModeFeature(71)},       {u"Annex A/M auto", 22, ModeFeature(53)},
    {u"Annex B/J auto", 23, ModeFeature(57)},       {u"ADSL2 Annex L wide", 24, ModeFeature(62)},
    {u"ADSL2 Annex L narrow", 25, ModeFeature(62)},
};
const std::span<const HcfgOption> kAllModes = kAdslModes;

const HcfgOption kShutdownModes[] = {{u"Dying gasp", 0}, {u"Orderly shutdown", 1}};
const HcfgOption kLinkTimeMain[] = {
    {u"10 Sec.", 0}, {u"30 Sec.", 1}, {u"60 Sec.", 2}, {u"Continuous", 3}, {u"User defined", 4}};
const HcfgOption kLinkTimeFour[] = {{u"10 Sec.", 0}, {u"30 Sec.", 1}, {u"60 Sec.", 2}, {u"Continuous", 3}};
// Code 3 is ten minutes here but continuous in the two tables above, so a stored byte cannot be
// read without knowing which page's table applies.
const HcfgOption kLinkTimeFive[] = {
    {u"10 Sec.", 0}, {u"30 Sec.", 1}, {u"60 Sec.", 2}, {u"10 Min.", 3}, {u"Continuous", 4}};
const HcfgOption kNoiseMargin[] = {{u"Max dB", 0}, {u"6 dB", 1}, {u"3 dB", 2}};
const HcfgOption kInp[] = {{u"Zero symbols", 0},   {u"0.5 symbols", 1},  {u"One symbol", 2},
                           {u"Two symbols", 3},    {u"Four symbols", 4}, {u"Eight symbols", 5},
                           {u"Sixteen symbols", 6}};
const HcfgOption kDetection[] = {{u"Manual", 0}, {u"Preselection", 1}};
const HcfgOption kInpSnrm[] = {{u"Favour DS INP", 0}, {u"Favour DS SNRM", 1}};
const HcfgOption kAnnexBJFirmware[] = {{u"R4", 0}, {u"R5", 1}};
const HcfgOption kDmtMode[] = {{u"Average", 0}, {u"Peak", 1}, {u"Bottom", 2}, {u"All", 3}};
const HcfgOption kDmtTones[] = {{u"1.1MHz (ADSL)", 0},
                                {u"2.2MHz (ADSL2+)", 1},
                                {u"8.8MHz (VDSL2 8A)", 2},
                                {u"17.6MHz (VDSL2 17A)", 3},
                                {u"30.0MHz (VDSL2 30A)", 4}};

// SHDSL annexes: gate bit i offered by feature 111 + i.
const HcfgOption kSpectrum[] = {{u"Annex A", 0, 1 << 0},        {u"Annex B", 1, 1 << 1},
                                {u"Annex F", 2, 1 << 2},        {u"Annex G", 3, 1 << 3},
                                {u"Annex A/F auto", 4, 1 << 4}, {u"Annex B/G auto", 5, 1 << 5}};
const std::span<const HcfgOption> kAllSpectra = kSpectrum;
// The codes start at 1, so a stored 0 matches none of the entries.
const HcfgOption kFraming[] = {{u"Synchron", 1}, {u"Plesiochron", 2}, {u"Plesiochron NTR", 3}};
const std::span<const HcfgOption> kAllFramings = kFraming;
const HcfgOption kEocUsing[] = {{u"Off", 0}, {u"Passive", 1}, {u"Active", 2}};
const HcfgOption kEocMode[] = {{u"ITU", 0}, {u"QD2.Lite", 1}, {u"Alcatel", 2}};
const HcfgOption kTs0Framing[] = {{u"Unframed", 0}, {u"FAS/NFAS", 1}};
const HcfgOption kMessageMode[] = {
    {u"GHS Mode A", 0}, {u"GHS Mode B", 1}, {u"GHS Mode C", 2}, {u"GHS Mode D", 3}};
const HcfgOption kProbing[] = {{u"G.991.2", 0}, {u"Globespan", 1}};
const HcfgOption kMultiwire[] = {{u"Auto", 0}, {u"Globespan", 1}, {u"G.991.2", 2}};
const HcfgOption kEfm[] = {{u"Aggregation only", 0}, {u"Discovery and aggregation", 1}};
const HcfgOption kZwr[] = {{u"Off", 0}, {u"Elcon COCO 10M", 1}, {u"Elcon international", 2}};
const HcfgOption kEocPerf[] = {{u"Absolute", 0}, {u"Delta", 1}};
const HcfgOption kInteropMode[] = {{u"Standard", 0}, {u"Globespan auto", 1}, {u"Globespan", 2}, {u"Auto", 3}};

// VDSL feature sets: offered by the bits of the block's byte.
const HcfgOption kFeatureSets[] = {{u"FS 9", 0, 1}, {u"FS 10.3", 1, 2}, {u"FS 10.4", 2, 4}};
const HcfgOption kFeatureSetPair[] = {{u"FS 9", 0}, {u"FS 10.3", 1}};
const HcfgOption kVtuCProfiles[] = {{u"30A", 0}, {u"17A", 1}, {u"17A NUS0", 2},
                                    {u"12A", 3}, {u"8B", 4},  {u"8A", 5}};

using F = OneChoiceForm;
using G = OneChoiceGate;
constexpr int kModeFeatures = 51, kAnnexFeatures = 111;

// A page is the set of rows carrying its class name, in table order, so a second row such as the
// downstream one of CAdslInp needs nothing but another line. Main and Sub offsets are used as
// written, while a Both row is written for offset 4 and moved by PlaceRows to suit the block.
const OneChoiceRow kOneChoiceRows[] = {
    {"CAdslMode", F::Main, 4, u"Mode:", kAllModes.first(6), G::Features, kModeFeatures},
    {"CAdslMode2", F::Sub, 7, u"Mode:", kAllModes.first(21), G::Features, kModeFeatures},
    {"CAdslMode3", F::Sub, 7, u"Mode:", kAllModes, G::Features, kModeFeatures},
    {"CAdslShutdown", F::Main, 4, u"Shutdown mode:", kShutdownModes},
    {"CAdslShutDown2", F::Sub, 7, u"Shutdown mode:", kShutdownModes},
    {"CAdslTestTime", F::Main, 4, u"Link time:", kLinkTimeMain},
    {"CAdslTestTime2", F::Sub, 7, u"Link time:", kLinkTimeFour},
    {"CAdslTestTime2_2", F::Sub, 7, u"Link time:", kLinkTimeFive},
    {"CAdslNoiseMargin", F::Main, 4, u"Target noise margin downstream:", kNoiseMargin},
    {"CAdslNoiseMargin2", F::Sub, 7, u"Target noise margin downstream:", kNoiseMargin},
    {"CAdslAutoResync", F::Sub, 7, u"Automatic Resynchronisation", kHcfgOnOff},
    {"CAdslDataLog", F::Sub, 7, u"Datalog:", kHcfgLogOffOn},
    {"CAdslInp", F::Sub, 7, u"INP upstream:", kInp},
    {"CAdslInp", F::Sub, 8, u"INP downstream", kInp},
    {"CAdslDetectionMode", F::Sub, 7, u"Detection mode:", kDetection},
    {"CAdslDiagnosticMode", F::Sub, 7, u"Diagnostic mode:", kHcfgOffOn},
    {"CAdslIntercom", F::Sub, 7, u"Intercom:", kHcfgOffOn},
    {"CAdslEtsiSupport", F::Sub, 7, u"ETSI support (Annex B):", kHcfgNoYes},
    {"CAdslDpboSupport", F::Sub, 7, u"DPBO support (Annex B):", kHcfgNoYes},
    {"CAdslNokiaSupport", F::Sub, 7, u"Nokia support (Annex B):", kHcfgNoYes},
    {"CAdslInpSupport", F::Sub, 7, u"INP support (Annex A):", kHcfgNoYes},
    {"CAdslINP_SNRM", F::Sub, 7, u"INP/SNRM:", kInpSnrm},
    {"CAdslFirmware", F::Sub, 7, u"Annex B/J firmware:", kAnnexBJFirmware},
    {"CDmtConfig", F::Main, 4, u"Mode:", kDmtMode},
    {"CDmtConfig", F::Main, 5, u"Tones:", kDmtTones},
    {"CDmtConfig", F::Main, 6, u"Probe:", kHcfgNoYes},

    {"CShdslSpectrum", F::Both, 4, u"Spectrum mode:", kAllSpectra.first(4), G::Features, kAnnexFeatures},
    {"CShdslSpectrum02", F::Sub, 7, u"Spectrum mode:", kAllSpectra, G::Features, kAnnexFeatures},
    {"CShdslFraming", F::Both, 4, u"Clock/framing:", kAllFramings.first(2)},
    {"CShdslFraming02", F::Sub, 7, u"Clock/framing:", kAllFramings},
    {"CShdslEocUsing", F::Both, 4, u"EOC using:", kEocUsing},
    {"CShdslEocMode", F::Both, 4, u"EOC mode:", kEocMode},
    {"CShdslTs0Framing", F::Sub, 7, u"TS0 Framing:", kTs0Framing},
    {"CShdslMessageMode", F::Sub, 7, u"Message mode:", kMessageMode},
    {"CShdslInteropBit", F::Sub, 7, u"Line probing:", kProbing},
    {"CShdslInteropBit", F::Sub, 8, u"Multiwire:", kMultiwire},
    {"CShdslInteropBit", F::Sub, 9, u"EFM:", kEfm},
    {"CShdslInteropBit02", F::Sub, 7, u"Line probing:", kProbing},
    {"CShdslInteropBit02", F::Sub, 8, u"Multiwire:", kMultiwire},
    {"CShdslInteropBit02", F::Sub, 9, u"EFM:", kEfm},
    {"CShdslInteropBit02", F::Sub, 10, u"ZWR:", kZwr},
    {"CShdslInteropBit03", F::Sub, 7, u"Line probing:", kProbing},
    {"CShdslInteropBit03", F::Sub, 8, u"Multiwire:", kMultiwire},
    {"CShdslInteropBit03", F::Sub, 9, u"EFM:", kEfm},
    {"CShdslInteropBit03", F::Sub, 10, u"ZWR:", kZwr},
    {"CShdslInteropBit03", F::Sub, 11, u"EOC perf. status mode:", kEocPerf},
    {"CShdslMwInteropBit", F::Sub, 7, u"Interop mode:", kInteropMode},
    {"CShdslAutoWireSelect", F::Sub, 7, u"Auto wire selection:", kHcfgOffOn},

    {"CVdslFeatureSet", F::Sub, 7, u"Firmware:", kFeatureSetPair},
    {"CVdslFeatureSet02", F::Sub, 9, u"Firmware:", kFeatureSets, G::BlockByte, 7},
    {"CVdslVtuCProfile", F::Sub, 7, u"Profile:", kVtuCProfiles},
};

} // namespace

std::span<const OneChoiceRow> OneChoiceRows() {
    return kOneChoiceRows;
}

std::span<const HcfgOption> VdslFeatureSetOptions() {
    return kFeatureSets;
}

// The base gets no rows, because their offsets depend on the block and are worked out later by
// PlaceRows. The names are compared by content, and the matching rows are copied in table order; a
// name that no row carries leaves m_Table empty, and the page then has no choice rows.
COneChoicePage::COneChoicePage(CWnd* pParent, const char* pszClass) : CHcfgRowTablePage(pParent, {}) {
    for (const OneChoiceRow& row : kOneChoiceRows)
        if (std::strcmp(row.pszClass, pszClass) == 0) m_Table.push_back(row);
}

void COneChoicePage::PlaceRows() {
    // The distance between the block's form and the offset 4 that Both rows are written for. A
    // form offset of 7 gives 3, so the CShdslFraming row lands at 7; a form offset of 4 gives 0.
    const int shift = HcfgFormOffset(HcfgBlockBytes(m_pBlock)) - 4;
    // PlaceRows runs on each fill and each save, so the rows of the previous run have to go first
    // or they would pile up.
    m_Placed.clear();
    for (const OneChoiceRow& entry : m_Table) {
        const int move = entry.form == OneChoiceForm::Both ? shift : 0;
        HcfgRow row = HcfgChoiceAt(entry.pszLabel, entry.nOffset + move, entry.options);
        if (entry.gate == OneChoiceGate::Features) row.nGateFirstFeature = entry.nGate;
        if (entry.gate == OneChoiceGate::BlockByte) row.nGateOffset = entry.nGate + move;
        m_Placed.push_back(row);
    }
    m_Rows = m_Placed;
}

void COneChoicePage::FillGrid() {
    PlaceRows();
    // One row above the choices, then the choices, then the rows a derived page fills itself. For
    // CAdslTestTime that is 1 + 1 + 1 = 3, which makes row 2 the extra one.
    HcfgSetRowCount(m_Grid, 1 + int(m_Rows.size()) + m_nExtraRows);
    int row = 1;
    HcfgFillRows(Context(), m_Rows, &row);
}

void COneChoicePage::SaveGrid() {
    PlaceRows();
    CHcfgRowTablePage::SaveGrid();
}

// ---- the user-defined link time ------------------------------------------------------------

namespace {
// Holds as long as the table has exactly one row for CAdslTestTime; a second one would push the
// time down to row 3.
constexpr int kTimeRow = 2;
// The block stores seconds first, the reverse of the order shown in the cell.
constexpr int kSecondsAt = 5, kMinutesAt = 6, kHoursAt = 7;
} // namespace

CAdslTestTime::CAdslTestTime(CWnd* pParent) : COneChoicePage(pParent, "CAdslTestTime") {
    m_nExtraRows = 1;
}

void CAdslTestTime::FillGrid() {
    COneChoicePage::FillGrid();
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetLabel(m_Grid, kTimeRow, u"User defined test time:");
    // SaveGrid writes these members back, not the cell text, so they have to mirror the block
    // before a save.
    m_nHours = int(HcfgGetField(bytes, kHoursAt, 1));
    m_nMinutes = int(HcfgGetField(bytes, kMinutesAt, 1));
    m_nSeconds = int(HcfgGetField(bytes, kSecondsAt, 1));
    // One test covers all three bytes, 5 to 7; a block that ends earlier shows the row as absent.
    if (!bytes.Has(kSecondsAt, 3)) return HcfgAbsentCell(m_Grid, kTimeRow);
    HcfgPlainCell(m_Grid, kTimeRow);
    CString text;
    // Values below 100 are padded to two digits, so 1, 2 and 3 become 01:02:03. That fixed width
    // is what lets OnEndEditCell read the parts by position.
    text.Format(u"%.2d:%.2d:%.2d", m_nHours, m_nMinutes, m_nSeconds);
    HcfgSetCellText(m_Grid, kTimeRow, text);
}

void CAdslTestTime::SaveGrid() {
    // The base stores the link time choice first; the time bytes follow whatever the choice is,
    // since nothing here tests for User defined.
    COneChoicePage::SaveGrid();
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetField(bytes, kSecondsAt, 1, DWORD(m_nSeconds));
    HcfgSetField(bytes, kMinutesAt, 1, DWORD(m_nMinutes));
    HcfgSetField(bytes, kHoursAt, 1, DWORD(m_nHours));
}

void CAdslTestTime::OnEndEditCell(int, int) {
    // Hours, minutes and seconds stand at characters 1-2, 4-5 and 7-8; the
    // separators are not looked at. A shorter text stores nothing.
    const CString text = HcfgCellText(m_Grid, kTimeRow);
    // Seven characters are enough because the last part may have a single digit: for 01:02:3 the
    // final Mid returns just 3.
    if (text.GetLength() < 7) return;
    // Out-of-range parts are pulled to the nearest limit instead of being refused, so 12:75:99 is
    // stored as 12 hours, 59 minutes and 59 seconds.
    m_nHours = std::clamp(HcfgReadInt(text.Mid(0, 2)), 0, 99);
    m_nMinutes = std::clamp(HcfgReadInt(text.Mid(3, 2)), 0, 59);
    m_nSeconds = std::clamp(HcfgReadInt(text.Mid(6, 2)), 0, 59);
    SaveGrid();
}
