/*
 * Turns the body of an ADSL common record into two page grids and into CSV lines. Both paths look
 * up the layout of the type word, cut the body into bounded blocks and share the helpers that make
 * label and text pairs from the configuration items, the diagnostic flag and the status block.
 * They part at the end: the grid path judges rated values, while the CSV path hands the result
 * block on. A configuration or status field outside its block gives no line, so a short body
 * yields fewer lines and no error.
 */
#include "common_data.h"

#include "../iptest/ethlink_data.h"
#include "adslmac.h"
#include "adsltexts.h"
#include "commonlayout.h"
#include "csvline.h"
#include "formatters.h"
#include "resultblock_data.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// A byte value runs from 0 to 255, so -1 matches none and the item is kept whatever its byte
// holds.
constexpr int kNever = -1;

// The configuration fields of all block versions.
enum class Cfg : uint8_t {
    // The order of these names must match the rows of kCfgDescs, because DescOf uses the value as
    // an index. ModeA and ModeB read the same byte 0 through different text tables.
    ModeA,
    ModeB,
    Margin,
    Shutdown,
    Etsi,
    Dpbo,
    Nokia,
    InpUp,
    InpDown,
    InpSupport,
    InpSnrm34, // version 4
    InpSnrm,   // versions 5 to 8
    Mac,
    Firmware,
    Firmware8,
    Retransmission,
    Chipset,
};

// The omission value belongs to the list entry and not to the field, because the outputs differ.
// In version 6, byte 1 holding 251 gives no grid row for Cfg::InpSnrm but does give a CSV line.
struct CfgItem {
    Cfg field;
    int omitAt; // the value that leaves the row out, or kNever
};

// A finished line for either output. CfgLines returns a vector of them because the MAC address
// block gives two.
struct ParamLine {
    CString label, value;
};

const char* const kInpSnrm[] = {"Favour DS INP", "Favour DS SNRM"};
const char* const kFirmware[] = {"R4", "R5", "Current", "Previous"};
const char* const kRetransmission[] = {"Off", "Down", "Up", "Down/up"};
const char* const kChipsetNames[] = {"Intel", "Broadcom", "Sckipio"};
const AdslTextTable kInpSnrmTexts{kInpSnrm, std::size(kInpSnrm)};
// Covers the first two texts, for versions 6 and 7: a value of 2 is unknown there, while
// kFirmware8Texts gives "Current".
const AdslTextTable kFirmware6Texts{kFirmware, 2};
const AdslTextTable kFirmware8Texts{kFirmware, std::size(kFirmware)};
const AdslTextTable kRetransmissionTexts{kRetransmission, std::size(kRetransmission)};
const AdslTextTable kChipsetTexts{kChipsetNames, std::size(kChipsetNames)};

// The offset counts from the start of the configuration block, not of the body. The label is null
// for Cfg::Mac, whose two labels are set in CfgLines.
struct CfgDesc {
    Cfg field;
    const char16_t* label;
    size_t offset;
    const AdslTextTable* table; // null: "Yes" / "No"
};

// Offsets repeat because the versions use the same bytes differently: byte 34 is Cfg::InpSupport
// in version 3 but Cfg::InpSnrm34 in version 4, and byte 1 is the noise margin up to version 4 but
// INP/SNRM from version 5 on.
const CfgDesc kCfgDescs[] = {
    {Cfg::ModeA, u"Config ADSL mode:", 0, &AdslConfigModeTextsA},
    {Cfg::ModeB, u"Config ADSL mode:", 0, &AdslConfigModeTextsB},
    {Cfg::Margin, u"Target noise margin DS:", 1, &TargetNoiseMarginTexts},
    {Cfg::Shutdown, u"Shutdown mode:", 2, &ShutdownModeTexts},
    {Cfg::Etsi, u"ETSI support (Annex B):", 29, nullptr},
    {Cfg::Dpbo, u"DPBO support (Annex B):", 30, nullptr},
    {Cfg::Nokia, u"Nokia support (Annex B):", 31, nullptr},
    {Cfg::InpUp, u"INP upstream:", 32, &InpSymbolTexts},
    {Cfg::InpDown, u"INP downstream:", 33, &InpSymbolTexts},
    {Cfg::InpSupport, u"INP support (Annex A):", 34, nullptr},
    {Cfg::InpSnrm34, u"INP/SNRM:", 34, &kInpSnrmTexts},
    {Cfg::InpSnrm, u"INP/SNRM:", 1, &kInpSnrmTexts},
    {Cfg::Mac, nullptr, 2, nullptr},
    {Cfg::Firmware, u"Annex B/J firmware:", 9, &kFirmware6Texts},
    {Cfg::Firmware8, u"Annex B/J firmware:", 9, &kFirmware8Texts},
    {Cfg::Retransmission, u"Retransmission mode:", 10, &kRetransmissionTexts},
    {Cfg::Chipset, u"Chipset:", 11, &kChipsetTexts},
};

// Looks up by position, without a search or a range check: Cfg::Mac has the value 12 and gives row
// 12, the one with offset 2.
const CfgDesc& DescOf(Cfg field) {
    return kCfgDescs[size_t(field)];
}

using CfgList = std::vector<CfgItem>;

// The rows of the page's parameter grid per configuration version.
const CfgList& GridItems(unsigned version) {
    // The static lists are built in the order written, on the first call. That order matters, as
    // k2 copies k1, and k3 and k4 copy k2.
    static const CfgList k1 = {{Cfg::ModeA, kNever}, {Cfg::Margin, 255}, {Cfg::Shutdown, 255},
                               {Cfg::Etsi, 251},     {Cfg::Dpbo, 251},   {Cfg::Nokia, 251}};
    static const CfgList k2 = [] {
        CfgList l = k1;
        l.insert(l.end(), {{Cfg::InpUp, 251}, {Cfg::InpDown, 251}});
        return l;
    }();
    static const CfgList k3 = [] {
        CfgList l = k2;
        l.push_back({Cfg::InpSupport, 251});
        return l;
    }();
    // Extends k2 and not k3, since byte 34 now holds the INP/SNRM choice; starting from k3 would
    // show that byte twice under two labels.
    static const CfgList k4 = [] {
        CfgList l = k2;
        l.push_back({Cfg::InpSnrm34, 251});
        return l;
    }();
    // From here on the lists start afresh, because the block is laid out anew with 9 to 12 bytes
    // and a MAC address at byte 2.
    static const CfgList k5 = {{Cfg::ModeB, kNever}, {Cfg::InpSnrm, kNever}, {Cfg::Mac, kNever}};
    static const CfgList k6 = {
        {Cfg::ModeB, kNever}, {Cfg::InpSnrm, 251}, {Cfg::Firmware, 251}, {Cfg::Mac, kNever}};
    static const CfgList k7 = {{Cfg::ModeB, kNever},
                               {Cfg::InpSnrm, 251},
                               {Cfg::Firmware, 251},
                               {Cfg::Mac, kNever},
                               {Cfg::Retransmission, 251}};
    static const CfgList k8 = {{Cfg::ModeB, kNever}, {Cfg::InpSnrm, 251},        {Cfg::Firmware8, 251},
                               {Cfg::Mac, kNever},   {Cfg::Retransmission, 251}, {Cfg::Chipset, 251}};
    static const CfgList kNone;
    // Indexed by the version. Entry 0 is the empty list, so type 529, which has no configuration
    // block, gets no such rows.
    static const CfgList* const kByVersion[] = {&kNone, &k1, &k2, &k3, &k4, &k5, &k6, &k7, &k8};
    return version < std::size(kByVersion) ? *kByVersion[version] : kNone;
}

// The CSV lines per configuration version: their own order and omissions.
const CfgList& CsvItems(unsigned version) {
    // Version 5 leaves INP/SNRM out of the CSV although the grid shows it.
    static const CfgList k5 = {{Cfg::ModeB, kNever}, {Cfg::Mac, kNever}};
    static const CfgList k6 = {
        {Cfg::ModeB, kNever}, {Cfg::InpSnrm, kNever}, {Cfg::Mac, kNever}, {Cfg::Firmware, kNever}};
    static const CfgList k7 = {{Cfg::ModeB, kNever},
                               {Cfg::InpSnrm, 251},
                               {Cfg::Mac, kNever},
                               {Cfg::Firmware, 251},
                               {Cfg::Retransmission, 251}};
    static const CfgList k8 = {{Cfg::ModeB, kNever},  {Cfg::InpSnrm, 251},        {Cfg::Mac, kNever},
                               {Cfg::Firmware8, 251}, {Cfg::Retransmission, 251}, {Cfg::Chipset, 251}};
    static const CfgList kNone;
    switch (version) {
    case 2:
    case 3:
    case 4:
        // These versions use the same items and order in both outputs. Version 1 ends in the empty
        // list; its one type, 134, is turned away earlier by ExportAdslCommonCsv.
        return GridItems(version);
    case 5:
        return k5;
    case 6:
        return k6;
    case 7:
        return k7;
    case 8:
        return k8;
    default:
        return kNone;
    }
}

// The lines of a configuration item; none when left out or not held.
std::vector<ParamLine> CfgLines(const CfgItem& item, IsdnBytes config) {
    const CfgDesc& desc = DescOf(item.field);
    if (item.field == Cfg::Mac) {
        // The type byte and the address after it must be held together; a block cut short gives
        // neither line.
        if (!config.Has(desc.offset, 7)) return {};
        const BYTE* block = config.data + desc.offset;
        return {{u"MAC address type:", MacAddressTypeText(block[0])},
                {u"MAC address:", MacAddressText(block + 1)}};
    }
    const int value = config.Byte(desc.offset);
    // A negative value stands for a byte outside the block. It has to be sorted out before the
    // cast to size_t below, which would turn it into a huge index.
    if (value < 0 || value == item.omitAt) return {};
    CString text;
    // Without a table every value but 0 reads "Yes". The items concerned all leave out 251, so
    // that code does not turn up as "Yes".
    if (desc.table)
        text = AdslDisplayText(desc.table->TextOrUnknown(size_t(value)));
    else
        text = value == 0 ? u"No" : u"Yes";
    return {{desc.label, text}};
}

// The four bytes run from small to large: seconds, minutes, then a word of hours. Bytes 5 and 3
// with an hour word of 12 give "12:03:05". Callers check first that all four are held.
CString Duration(IsdnBytes status, size_t seconds) {
    CString text;
    text.Format(u"%d:%02d:%02d", int(status.Word(seconds + 2)), status.Byte(seconds + 1),
                status.Byte(seconds));
    return text;
}

// Grid134 serves the 15-byte status block, which ends with the detected mode and has no voltage.
enum class Form { Grid, Grid134, Csv };

// The unit is filled for the CSV voltage alone; elsewhere it stays empty or is part of the value.
struct StatusLine {
    CString label, value, unit;
};

// The status lines; the diagnostic-mode flag decides whether the detected
// mode is shown when the line did not synchronise (251 counts as not 0).
std::vector<StatusLine> StatusLines(IsdnBytes status, int flag, Form form, int* announcedTones) {
    std::vector<StatusLine> lines;
    // Both durations are independent of the synchronisation result and are listed even after a
    // failed one.
    if (status.Has(6, 4)) lines.push_back({u"Activation time:", Duration(status, 6), {}});
    if (status.Has(10, 4)) lines.push_back({u"Showtime:", Duration(status, 10), {}});
    const int sync = status.Byte(0);
    if (sync < 0) return lines;
    lines.push_back({u"Synchronisation:", sync != 0 ? u"Ok" : u"Failed", {}});
    const int cause = status.Byte(1);
    // A cause is listed for a failed synchronisation. The code 251 is left out in Form::Grid, but
    // the other two forms still write its text.
    if (sync == 0 && cause >= 0 && (form != Form::Grid || cause != kAdslNotReported))
        lines.push_back({u"Cause:", AdslDisplayText(SyncFailureCauseText(unsigned(cause))), {}});
    // Form::Grid134 goes by the synchronisation alone. In the other forms a set flag is enough:
    // with sync 0 and flag 1 the mode is shown, with both 0 it is not.
    const bool detectedShown = form == Form::Grid134 ? sync != 0 : (flag != 0 || sync != 0);
    const int mode = status.Byte(kAdslStatusDetectedMode);
    if (detectedShown && mode >= 0) {
        lines.push_back(
            {u"Detected ADSL mode:", AdslDisplayText(DetectedAdslModeTexts.TextOrUnknown(size_t(mode))), {}});
        // Set together with the mode line, so a mode that is not shown announces no tone count.
        // The grid path passes null here.
        if (announcedTones) *announcedTones = AdslToneCountOfMode(mode);
    }
    if (form == Form::Grid134 || !status.Has(15, 2)) return lines;
    // The cast to a signed type keeps negative voltages negative.
    const SHORT voltage = SHORT(status.Word(15));
    if (form == Form::Grid) {
        lines.push_back({u"Voltage:", FormatScaledS16(voltage, u" V", 1), {}});
    } else {
        // The CSV has the unit in its own column and a decimal comma, so the number is formatted
        // without the unit and its point replaced.
        CString value = FormatScaledS16(voltage, u"", 1);
        value.Replace(u'.', u',');
        lines.push_back({u"Voltage:", value, u"V"});
    }
    return lines;
}

void AddParam(IsdnGrid& grid, const CString& label, const CString& value) {
    auto& cells = grid.AddRow();
    cells[0].text = label;
    cells[1].text = value;
}

// A flag of 251 gives no line of its own, yet StatusLines still counts it as set.
bool HasFlagLine(const AdslCommonLayout& layout, int flag) {
    return layout.hasDiagnosticFlag && flag >= 0 && flag != kAdslNotReported;
}

CString FlagText(int flag) {
    return flag != 0 ? u"Yes" : u"No";
}

// Layouts without the flag give 0. A body without byte 0 gives a negative number, which callers
// raise to 0 before passing it to StatusLines.
int FlagOf(const AdslCommonLayout& layout, IsdnBytes body) {
    return layout.hasDiagnosticFlag ? body.Byte(0) : 0;
}

// Makes exactly two rows; BuildAdslCommonGrids relies on that number to see whether any evaluation
// row was added.
IsdnGrid EvaluationHeadings() {
    IsdnGrid grid;
    grid.fixedRows = 2;
    grid.columns = 5;
    auto& heading = grid.AddRow();
    heading[1].text = u"Down / Near end:";
    heading[3].text = u"Up / Far end:";
    auto& names = grid.AddRow();
    names[1].text = u"Rated / Threshold value";
    names[2].text = u"Result";
    names[3].text = u"Rated / Threshold value";
    names[4].text = u"Result";
    return grid;
}

enum class Verdict { Ok, NotOk, NotAvailable };

// A verdict that is not available sets no colours, so the cell keeps the ones it had.
void PutVerdict(IsdnCell& cell, Verdict verdict) {
    switch (verdict) {
    case Verdict::Ok:
        cell.text = u"OK";
        cell.bkColor = kIsdnGreen;
        cell.textColor = kIsdnBlack;
        break;
    case Verdict::NotOk:
        cell.text = u"not OK";
        cell.bkColor = kIsdnRed;
        cell.textColor = kIsdnWhite;
        break;
    case Verdict::NotAvailable:
        cell.text = u"Not available (n/a)";
        break;
    }
}

// The cast makes the argument fit %lu on platforms where DWORD and unsigned long differ in type or
// width.
CString Rated(DWORD value, bool kbits) {
    CString text;
    text.Format(kbits ? u"%lu kbit/s" : u"%lu", static_cast<unsigned long>(value));
    return text;
}

// Marks a missing rated value in the short reference form; that side gets neither value nor
// verdict.
constexpr DWORD kNoRatedValue = 0xFFFFFFFF;
// The counterpart for the long reference form, tested per side in AddVerdictRows.
constexpr DWORD kNotPartOfTest = 0xFFFFFFFD;

// The page judges the ATM bit rates of the short reference values itself.
void EvaluateAtmBitrate(IsdnGrid& grid, IsdnBytes body, const AdslCommonLayout& layout) {
    const IsdnBytes refs = body.Sub(layout.referenceOffset, kAdslShortReferenceLength);
    if (!refs.Has(0, 8)) return;
    // The block holds the upstream value first, while the grid shows downstream in the left
    // columns.
    const DWORD ratedUp = refs.Dword(0), ratedDown = refs.Dword(4);
    // With no rated value at all no row is added, which leads to the "No reference values!" row.
    if (ratedUp == kNoRatedValue && ratedDown == kNoRatedValue) return;
    const IsdnBytes block = body.Sub(layout.resultOffset, layout.resultLength);
    // Result version 2 takes measured numbers from the MV_NO_VALUE code upwards as not available;
    // versions 0 and 1 compare the number as it stands.
    const bool naRule = layout.resultVersion == 2;
    auto& cells = grid.AddRow();
    cells[0].text = u"ATM bitrate:";
    // Fills a rated value and, one column to its right, the verdict. Reaching the rated rate is
    // enough: with 1000 rated, 1000 measured is OK and 999 is not. If the measured field lies
    // outside the block, the rated value stands without a verdict.
    auto judge = [&](DWORD rated, size_t measuredAt, size_t column) {
        if (rated == kNoRatedValue) return;
        cells[column].text = Rated(rated, true);
        if (!block.Has(measuredAt, 4)) return;
        const DWORD measured = block.Dword(measuredAt);
        if (naRule && measured >= MvCode<DWORD>(MV_NO_VALUE))
            PutVerdict(cells[column + 1], Verdict::NotAvailable);
        else
            PutVerdict(cells[column + 1], measured < rated ? Verdict::NotOk : Verdict::Ok);
    };
    // The near-end offset depends on the result version and on type 134, while the far-end offset
    // is the same for all.
    judge(ratedDown, AdslNearAtmBitrateOffset(layout.resultVersion, layout.type == 134), 1);
    judge(ratedUp, kAdslFarAtmBitrateOffset, 3);
}

// The tester's own verdicts on the long reference values.
void AddVerdictRows(IsdnGrid& grid, IsdnBytes body, const AdslCommonLayout& layout) {
    const IsdnBytes verdicts = body.Sub(layout.verdictOffset, kAdslVerdictLength);
    const IsdnBytes refs = body.Sub(layout.referenceOffset, kAdslLongReferenceLength);
    // Gives the places of one row within the reference and verdict blocks. For type 317 these
    // start at 217 and 207, so the downstream CRC limit is read from body byte 237 and its verdict
    // from byte 214.
    struct Candidate {
        const char16_t* label;
        bool kbits;
        size_t downRef, upRef, downVerdict, upVerdict;
    } static const kCandidates[] = {
        {u"ATM bitrate:", true, 4, 0, 3, 2},
        {u"CRC error:", false, 20, 8, 7, 4},
        {u"FEC error:", false, 24, 12, 8, 5},
        {u"HEC error:", false, 28, 16, 9, 6},
    };
    for (const Candidate& c : kCandidates) {
        if (!refs.Has(c.downRef, 4) || !refs.Has(c.upRef, 4)) continue;
        const DWORD down = refs.Dword(c.downRef), up = refs.Dword(c.upRef);
        // The row is dropped when neither side was tested; if one side was, the cells of the other
        // stay empty.
        if (down == kNotPartOfTest && up == kNotPartOfTest) continue;
        auto& cells = grid.AddRow();
        cells[0].text = c.label;
        auto put = [&](DWORD rated, size_t verdictAt, size_t column) {
            if (rated == kNotPartOfTest) return;
            cells[column].text = Rated(rated, c.kbits);
            // 1 is passed and 0 is failed. Any other value, including the negative one for a
            // missing byte, becomes not available.
            const int verdict = verdicts.Byte(verdictAt);
            PutVerdict(cells[column + 1], verdict == 1   ? Verdict::Ok
                                          : verdict == 0 ? Verdict::NotOk
                                                         : Verdict::NotAvailable);
        };
        put(down, c.downVerdict, 1);
        put(up, c.upVerdict, 3);
    }
}

// The result must be checked, as the export stops at the first line that fails.
BOOL WriteLine(HANDLE file, const CString& label, const CString& value, const CString& unit = CString()) {
    return WriteCsvLine(1, label, value, unit, CString(), CString(), file, TRUE);
}

} // namespace

// The three exceptions are tested first because they lie inside the range 11 to 32: mode 22 gives
// 512, mode 23 gives 256.
int AdslToneCountOfMode(int detectedMode) {
    if (detectedMode == 23 || detectedMode == 25 || detectedMode == 30) return 256;
    return detectedMode >= 11 && detectedMode <= 32 ? 512 : 256;
}

// The headings are made before the layout is looked up, so that an unknown type still returns two
// usable grids.
AdslCommonGrids BuildAdslCommonGrids(IsdnBytes body, WORD typeWord) {
    AdslCommonGrids grids;
    grids.params.columns = 2;
    auto& heading = grids.params.AddRow();
    heading[0].text = u"Parameter";
    heading[1].text = u"Value";
    grids.evaluation = EvaluationHeadings();
    const AdslCommonLayout* layout = FindAdslCommonLayout(typeWord);
    if (!layout || !body.data) return grids;

    const IsdnBytes config = body.Sub(layout->configOffset, AdslConfigBlockLength(layout->configVersion));
    for (const CfgItem& item : GridItems(layout->configVersion))
        for (const ParamLine& line : CfgLines(item, config))
            AddParam(grids.params, line.label, line.value);
    const int flag = FlagOf(*layout, body);
    if (HasFlagLine(*layout, flag)) AddParam(grids.params, u"Diagnostic mode:", FlagText(flag));
    // Of the layouts, type 134 alone has the 15-byte status block.
    const Form form = layout->statusLength == 15 ? Form::Grid134 : Form::Grid;
    for (const StatusLine& line :
         StatusLines(body.Sub(layout->statusOffset, layout->statusLength), std::max(flag, 0), form, nullptr))
        AddParam(grids.params, line.label, line.value);

    // Layouts with a verdict block show the verdicts stored there; for the others the page
    // compares the rates itself.
    if (layout->hasVerdict)
        AddVerdictRows(grids.evaluation, body, *layout);
    else
        EvaluateAtmBitrate(grids.evaluation, body, *layout);
    // Two rows mean that only the headings are there.
    if (grids.evaluation.rows.size() == 2) grids.evaluation.AddRow()[1].text = u"No reference values!";
    return grids;
}

// A record without CSV lines returns TRUE, so FALSE is left to mean a failed write.
BOOL ExportAdslCommonCsv(IsdnBytes body, WORD typeWord, HANDLE file, int* toneCount) {
    const AdslCommonLayout* layout = FindAdslCommonLayout(typeWord);
    // Type 134 (result block version 0) has no CSV lines.
    if (!layout || layout->resultVersion == 0 || !body.data) return TRUE;
    static const char16_t kCaption[] = u"ADSL;\n";
    // The count leaves out the terminating zero: the array has 7 elements, of which 6 are written.
    if (!WriteUtf16Le(file, reinterpret_cast<const WCHAR*>(kCaption), std::size(kCaption) - 1)) return FALSE;

    const IsdnBytes config = body.Sub(layout->configOffset, AdslConfigBlockLength(layout->configVersion));
    for (const CfgItem& item : CsvItems(layout->configVersion)) {
        if (item.field == Cfg::Mac) {
            const size_t at = DescOf(Cfg::Mac).offset;
            // The MAC address goes through its own writer, which takes the raw bytes without a
            // length; hence the check for all 7 beforehand.
            if (config.Has(at, 7) && !ExportAdslMacAddress(config.data + at, file)) return FALSE;
            continue;
        }
        for (const ParamLine& line : CfgLines(item, config))
            if (!WriteLine(file, line.label, line.value)) return FALSE;
    }
    const int flag = FlagOf(*layout, body);
    if (HasFlagLine(*layout, flag) && !WriteLine(file, u"Diagnostic mode:", FlagText(flag))) return FALSE;
    const IsdnBytes status = body.Sub(layout->statusOffset, layout->statusLength);
    // Stays 0 when no mode line is written, and the caller's tone count is then left as it is.
    int announced = 0;
    for (const StatusLine& line : StatusLines(status, std::max(flag, 0), Form::Csv, &announced))
        if (!WriteLine(file, line.label, line.value, line.unit)) return FALSE;
    // The announced count holds, also below an earlier one: the export keeps
    // the larger only where a tone column would be cut.
    if (toneCount && announced != 0) *toneCount = announced;
    // The detected mode comes from the status block, because the result block is cut out without
    // it.
    return ExportAdslResultBlock(body.Sub(layout->resultOffset, layout->resultLength), layout->resultVersion,
                                 status.Byte(kAdslStatusDetectedMode), file);
}
