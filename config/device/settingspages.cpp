// The tester's own settings: language, display, handset, power, call
// numbers, trace mode, DC threshold, ring volume and the like.
#include "devicepages.h"
#include "profilenames.h"

#include <algorithm>

namespace {

// Gate bit i is the language of value i: offered by feature 72 + i
// (CHlxLanguage) or by its value in the block's list (CHlxLanguages).
const HcfgOption kLanguages[] = {
    {u"German", 0, 1u << 0},   {u"English", 1, 1u << 1},    {u"Spain", 2, 1u << 2},
    {u"French", 3, 1u << 3},   {u"Dutch", 4, 1u << 4},      {u"Greek", 5, 1u << 5},
    {u"Hungary", 6, 1u << 6},  {u"Czech", 7, 1u << 7},      {u"Croatian", 8, 1u << 8},
    {u"Polish", 9, 1u << 9},   {u"Latvian", 10, 1u << 10},  {u"Norsk", 11, 1u << 11},
    {u"Italia", 12, 1u << 12}, {u"Portugal", 13, 1u << 13}, {u"Finland", 14, 1u << 14},
};
// Value 0 asks for feature 72 and value 14 for feature 86, so a sixteenth language would run into
// feature 87, the first of the power options.
constexpr int kFirstLanguageFeature = 72;
constexpr int kFirstPowerFeature = 87;

const HcfgOption kLevels[] = {
    {u"0", 0}, {u"1", 1}, {u"2", 2},   {u"3", 3},   {u"4", 4},   {u"5", 5},   {u"6", 6},   {u"7", 7},
    {u"8", 8}, {u"9", 9}, {u"10", 10}, {u"11", 11}, {u"12", 12}, {u"13", 13}, {u"14", 14}, {u"15", 15},
};
const HcfgOption kHandset[] = {{u"Intern", 0}, {u"Extern", 1}};
const HcfgOption kBaudrate[] = {{u"9600", 0},  {u"19200", 1},  {u"28800", 2}, {u"38400", 3},
                                {u"57600", 4}, {u"115200", 5}, {u"230400", 6}};
const HcfgOption kBattery[] = {{u"Battery", 0}, {u"Accu", 1}};
const HcfgOption kPower[] = {{u"No line power", 0, 1u << 0},
                             {u"Only normal power", 1, 1u << 1},
                             {u"Also restricted power", 2, 1u << 2}};
const HcfgOption kVoice[] = {{u"A law", 0}, {u"\u00b5 law", 1}};
// Mode 0 has no entry here, so CHlxTraceRem::FillGrid lends the row a 2 for it.
const HcfgOption kTrace[] = {{u"Always on", 1}, {u"Once on", 2}};
// The block holds the place in this list, not the minutes: 30 minutes is stored as 3.
const HcfgOption kShutdown[] = {{u"after  5 minutes", 0},
                                {u"after 10 minutes", 1},
                                {u"after 15 minutes", 2},
                                {u"after 30 minutes", 3},
                                {u"Deactivated", 4}};
const HcfgOption kLighting[] = {{u"after 30 seconds", 0}, {u"after 1 minute", 1}, {u"after 5 minutes", 2}};
// Each label is one above the value it stores, "Step 1" being 0 and "Step 7" being 6. StepDigit
// reads only the last character, so the labels must end in a single digit.
const HcfgOption kSteps[] = {{u"Step 1", 0}, {u"Step 2", 1}, {u"Step 3", 2}, {u"Step 4", 3},
                             {u"Step 5", 4}, {u"Step 6", 5}, {u"Step 7", 6}};

constexpr HcfgRow SettingChoice(const char16_t* label, std::span<const HcfgOption> options, int offset = 4) {
    return {.kind = HcfgRowKind::Choice, .pszLabel = label, .nOffset = offset, .options = options};
}

const HcfgRow kLanguageRows[] = {{.kind = HcfgRowKind::Choice,
                                  .pszLabel = u"Language:",
                                  .nOffset = 4,
                                  .options = kLanguages,
                                  .nGateFirstFeature = kFirstLanguageFeature}};
// The chosen language is at byte 4 and the three values that may be offered start at byte 5, so
// here the block decides the choices, not the features.
const HcfgRow kLanguagesRows[] = {{.kind = HcfgRowKind::Choice,
                                   .pszLabel = u"Language:",
                                   .nOffset = 4,
                                   .options = kLanguages,
                                   .nGateValuesOffset = 5,
                                   .nGateValues = 3}};
const HcfgRow kContrastRows[] = {SettingChoice(u"Display contrast: ( 0 = low, 15 = high )", kLevels)};
const HcfgRow kBrightnessRows[] = {SettingChoice(u"Display brightness: ( 0 = low, 15 = high )", kLevels)};
const HcfgRow kHandsetRows[] = {SettingChoice(u"Handset:", kHandset)};
const HcfgRow kBaudrateRows[] = {SettingChoice(u"Baudrate:", kBaudrate)};
const HcfgRow kAlarmBellRows[] = {SettingChoice(u"Alarm bell:", kHcfgOnZeroOff)};
const HcfgRow kBatteryRows[] = {SettingChoice(u"Battery type:", kBattery)};
const HcfgRow kPowerRows[] = {{.kind = HcfgRowKind::Choice,
                               .pszLabel = u"Power supply:",
                               .nOffset = 4,
                               .options = kPower,
                               .nGateFirstFeature = kFirstPowerFeature}};
const HcfgRow kVoiceRows[] = {SettingChoice(u"Voice coding:", kVoice)};
const HcfgRow kChargingRows[] = {SettingChoice(u"Background charging / automatic charging:", kHcfgOnZeroOff)};
const HcfgRow kPowerManagRows[] = {SettingChoice(u"Automatic shutdown:", kShutdown),
                                   SettingChoice(u"Lighting off:", kLighting, 5)};
const HcfgRow kJingleRows[] = {SettingChoice(u"Jingle:", kHcfgOnZeroOff)};
const HcfgRow kTraceRows[] = {SettingChoice(u"Trace / Remote mode:", kTrace)};
const HcfgRow kThresholdRows[] = {{.kind = HcfgRowKind::Number,
                                   .pszLabel = u"VDC threshold from POTS to ISDN:",
                                   .nOffset = 4,
                                   .pszFormat = u"%d V"}};
const HcfgRow kRingRows[] = {SettingChoice(u"Start volume:", kSteps),
                             SettingChoice(u"End volume:", kSteps, 5)};

// A number has a 25-byte field but takes at most 24 characters, so a zero byte is left to close
// it. The fields lie end to end from byte 4: index 9 starts at 4 + 225 = 229 and ends with byte
// 253.
constexpr HcfgRow CallNumber(const char16_t* label, int index) {
    return {.kind = HcfgRowKind::Text,
            .pszLabel = label,
            .nOffset = 4 + 25 * index,
            .nWidth = 25,
            .text = HcfgText::ZeroFilled,
            .nMaxChars = 24};
}
// The index fixes the place in the block and the order here the grid row; the two must stay in
// step, with index i in row i + 1.
const HcfgRow kCallNoRows[] = {
    CallNumber(u"Own Number:", 0),           CallNumber(u"Destination number 1 (used for auto test):", 1),
    CallNumber(u"Destination number 2:", 2), CallNumber(u"Destination number 3:", 3),
    CallNumber(u"Destination number 4:", 4), CallNumber(u"Destination number 5:", 5),
    CallNumber(u"Destination number 6:", 6), CallNumber(u"Destination number 7:", 7),
    CallNumber(u"Destination number 8:", 8), CallNumber(u"X.31 number:", 9),
};

// The step of a ring volume cell: its last character as a digit, 0 for none.
int StepDigit(const CString& text) {
    // The length is checked first, so an empty cell never reads index -1. "Step 7" gives 7, while
    // "Step 10" would give 0.
    const int n = text.GetLength();
    return n > 0 && text[n - 1] >= u'0' && text[n - 1] <= u'9' ? text[n - 1] - u'0' : 0;
}

} // namespace

// These constructors differ only in the row table they hand to the base. The tables have static
// storage, so a page may refer to them for its whole life.
CHlxLanguage::CHlxLanguage(CWnd* pParent) : CHcfgRowTablePage(pParent, kLanguageRows) {}
CHlxLanguages::CHlxLanguages(CWnd* pParent) : CHcfgRowTablePage(pParent, kLanguagesRows) {}
CHlxDispCont::CHlxDispCont(CWnd* pParent) : CHcfgRowTablePage(pParent, kContrastRows) {}
CHlxDispBrightness::CHlxDispBrightness(CWnd* pParent) : CHcfgRowTablePage(pParent, kBrightnessRows) {}
CHlxHandset::CHlxHandset(CWnd* pParent) : CHcfgRowTablePage(pParent, kHandsetRows) {}
CHlxBaudrate::CHlxBaudrate(CWnd* pParent) : CHcfgRowTablePage(pParent, kBaudrateRows) {}
CHlxAlarmBell::CHlxAlarmBell(CWnd* pParent) : CHcfgRowTablePage(pParent, kAlarmBellRows) {}
CHlxBattery::CHlxBattery(CWnd* pParent) : CHcfgRowTablePage(pParent, kBatteryRows) {}
CHlxPower::CHlxPower(CWnd* pParent) : CHcfgRowTablePage(pParent, kPowerRows) {}
CHlxVoice::CHlxVoice(CWnd* pParent) : CHcfgRowTablePage(pParent, kVoiceRows) {}
CHlxBkgndCharging::CHlxBkgndCharging(CWnd* pParent) : CHcfgRowTablePage(pParent, kChargingRows) {}
CHlxPowerManag::CHlxPowerManag(CWnd* pParent) : CHcfgRowTablePage(pParent, kPowerManagRows) {}
CHlxJingleMode::CHlxJingleMode(CWnd* pParent) : CHcfgRowTablePage(pParent, kJingleRows) {}

CHlxTraceRem::CHlxTraceRem(CWnd* pParent) : CHcfgRowTablePage(pParent, kTraceRows) {}

// Puts a 2 into the block while the base fills the row, then restores the 0. Without the last
// step, merely showing the page would change the configuration.
void CHlxTraceRem::FillGrid() {
    // Mode 0 shows as mode 2; the block keeps 0 until the row is edited.
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // Has leaves a block alone that is too short for the mode byte. The flag is taken before the
    // change, so a block that really holds 2 is not turned into 0 afterwards.
    const bool zero = bytes.Has(4, 1) && bytes.pData[4] == 0;
    if (zero) bytes.pData[4] = 2;
    CHcfgRowTablePage::FillGrid();
    if (zero) bytes.pData[4] = 0;
}

CHlxCallNo::CHlxCallNo(CWnd* pParent) : CHcfgRowTablePage(pParent, kCallNoRows) {}

// Reduces the edited number to its digits before saving: "+49 (30) 12-3" becomes "4930123", and a
// text without digits becomes empty. A cell that was not edited keeps its other characters.
void CHlxCallNo::OnEndEditCell(int nRow, int) {
    if (nRow >= 1 && nRow < m_Grid.GetRowCount() && HcfgCellEdited(m_Grid, nRow)) {
        const CString text = HcfgCellText(m_Grid, nRow);
        CString digits;
        for (int i = 0; i < text.GetLength(); ++i)
            if (text[i] >= u'0' && text[i] <= u'9') digits += text[i];
        m_Grid.SetItemText(nRow, 1, digits);
    }
    SaveGrid();
}

CHlxVdcThreshold::CHlxVdcThreshold(CWnd* pParent) : CHcfgRowTablePage(pParent, kThresholdRows) {}

// Brings an edited value into 0 to 255, the range of the byte that stores it, and writes it back
// with its unit. If HcfgRefuseTypedNumber returns true, the cell is not rewritten here, but
// SaveGrid still runs.
void CHlxVdcThreshold::OnEndEditCell(int, int) {
    if (m_Grid.GetRowCount() > 1 && HcfgCellEdited(m_Grid, 1) &&
        !HcfgRefuseTypedNumber(m_Grid, 1, 0, 255, u"V")) {
        // The clamp works on 64 bits and the cast to int follows it, so a huge number ends at 255
        // and cannot wrap to a small one.
        const long long volts = std::clamp(HcfgReadInteger(HcfgCellText(m_Grid, 1)), 0LL, 255LL);
        CString text;
        text.Format(u"%d V", int(volts));
        m_Grid.SetItemText(1, 1, text);
    }
    SaveGrid();
}

// Replaces the base's saving by rows with the save of a single one-byte number; a grid with no row
// below its header writes nothing.
void CHlxVdcThreshold::SaveGrid() {
    if (m_Grid.GetRowCount() > 1) HcfgSaveOneNumberU8(m_Grid, HcfgBlockBytes(m_pBlock));
}

CHlxRingVolume::CHlxRingVolume(CWnd* pParent) : CHcfgRowTablePage(pParent, kRingRows) {}

// Keeps the start volume at or below the end volume by moving the row that was not edited. From
// Step 2 and Step 5, setting the start to Step 6 gives 6 and 6, and setting the end to Step 1
// gives 1 and 1.
void CHlxRingVolume::OnEndEditCell(int nRow, int) {
    if (m_Grid.GetRowCount() > 2 && (nRow == 1 || nRow == 2) && HcfgCellEdited(m_Grid, nRow)) {
        const int start = StepDigit(HcfgCellText(m_Grid, 1));
        const int end = StepDigit(HcfgCellText(m_Grid, 2));
        if (start > end) {
            CString text;
            text.Format(u"Step %d", nRow == 1 ? start : end);
            m_Grid.SetItemText(nRow == 1 ? 2 : 1, 1, text);
        }
    }
    SaveGrid();
    // The other row may have changed without being edited, so the whole grid is repainted.
    m_Grid.RedrawWindow();
}
