// The row kinds of the configuration grid pages: small functions that show
// one field of a block in a value cell (column 1) and read it back.
//
// Every function works on an HcfgBytes view (a block, or a record inside
// one) and touches nothing outside it: a field that does not lie wholly
// inside the view shows an empty grey read-only cell and is never written.
// Fills set the cell's kind each time (plain, drop-down list, password,
// IPv6), so a grid refilled with other rows keeps no old kind.
//
// Saves may run after every end of an edit, changed or not: each one is
// idempotent. Every fill remembers what its cell shows, and every save
// writes its field only when the cell shows something else now
// (editedcells.h): an untouched row keeps every byte of its field, however
// little of it the cell could show. Rows whose text loses precision (scaled
// numbers, decimals) also keep their bytes while an edited cell shows what
// a fill would show.
#pragma once

#include "editedcells.h"
#include "hcfggridbasicdialog.h"

#include <span>
#include <string>
#include <vector>

// The bytes a page may touch.
struct HcfgBytes {
    BYTE* pData = nullptr;
    int nLength = 0;

    bool Has(int offset, int width) const {
        return pData && offset >= 0 && width >= 0 && offset <= nLength - width;
    }
    // The view from offset on (empty when offset lies outside).
    HcfgBytes From(int offset) const;
};
// A block: its bytes up to its length word.
HcfgBytes HcfgBlockBytes(tagSTF_RUBRIC* pBlock);
// Where the fields of a page serving a main-table block and an
// access-profile sub-block start: +7 when the word at +2 is the container
// 0xa5, otherwise +4. Read on every fill and store.
int HcfgFormOffset(HcfgBytes bytes);

// Little-endian unsigned field of 1, 2 or 4 bytes; 0 outside the view.
DWORD HcfgGetField(HcfgBytes bytes, int offset, int width);
// Stores the low bits of value; nothing outside the view.
void HcfgSetField(HcfgBytes bytes, int offset, int width, DWORD value);

// ---- cells -------------------------------------------------------------------------------

// Sets the row count (the header included) only when it differs.
void HcfgSetRowCount(CGridCtrl& grid, int rows);
void HcfgSetLabel(CGridCtrl& grid, int row, const CString& label);
// Makes the value cell a plain editable cell with the default colours.
void HcfgPlainCell(CGridCtrl& grid, int row);
// The same for a cell of the class (a list, password or IPv6 cell); a cell
// that already has the class is kept rather than made anew.
void HcfgTypedCell(CGridCtrl& grid, int row, CRuntimeClass* pClass);
// The value cell: read-only, grey (RGB 200, 200, 200).
void HcfgSetReadOnly(CGridCtrl& grid, int row);
// Shows an absent field: empty, read-only and grey.
void HcfgAbsentCell(CGridCtrl& grid, int row);
// The background of entry n (from 1) of a multi-entry table page.
COLORREF HcfgEntryColour(int entry);
// Row groups: from firstRow on, groups of rowsPerGroup value cells in the
// colours of entries 1, 2, ... (up to the grid's last row, at most groups).
void HcfgColourGroups(CGridCtrl& grid, int firstRow, int rowsPerGroup, int groups);
// The text of the value cell of row (empty outside the grid).
CString HcfgCellText(CGridCtrl& grid, int row);
void HcfgSetCellText(CGridCtrl& grid, int row, const CString& text);
// What a fill shows in the value cell: the text, remembered as the field's.
void HcfgShowText(CGridCtrl& grid, int row, const CString& text);
// The "Please note" box over the grid's page.
void HcfgNoteBox(CGridCtrl& grid, const CString& message);

// ---- texts of 8-bit fields ---------------------------------------------------------------

// Text to the ANSI code page, one byte per character, at most maxChars.
std::string HcfgToAnsi(const CString& text, int maxChars);
// At most n bytes up to the first NUL, from the ANSI code page.
CString HcfgFromAnsi(const BYTE* pBytes, int n);

// The value of a hexadecimal digit; -1 for any other character.
int HcfgHexDigit(WCHAR c);
// A blank: space, tab, line feed, vertical tab, form feed or carriage return.
inline bool HcfgIsBlank(WCHAR c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// ---- numbers -----------------------------------------------------------------------------

// The leading integer of a text as _wtoi reads it: blanks, an optional sign,
// the digits up to the first other character; 0 without digits. Values past
// 32 bits saturate at -2^31 and 2^32 - 1, so a u32 shown with "%lu" comes
// back whole; callers store the low bits.
long long HcfgReadInteger(const CString& text);
// As HcfgReadInteger, limited to the signed 32-bit range (what _wtoi gives).
int HcfgReadInt(const CString& text);

// "%d" of a u8 or u16, "%lu" of a u32, or a format with a unit ("%d s").
// A star entry: a row whose field may hold a sentinel shown as "*"; the
// entry "*" (bPrefix: any text starting with "*") stores the sentinel.
struct HcfgStarEntry {
    DWORD dwValue = 0;
    bool bPrefix = false;
};
bool HcfgIsStarText(const CString& text, const HcfgStarEntry& star);
// A text whose first character after blanks is "*": a page's marker, which
// number checks leave to the page's rules.
bool HcfgStartsWithStar(const CString& text);

// The values a number field holds: 0 to 2^bits - 1, or for a signed field
// (two's complement) -2^(bits - 1) to 2^(bits - 1) - 1.
struct HcfgRange {
    long long nMin = 0;
    long long nMax = 0;
    bool Holds(long long value) const { return value >= nMin && value <= nMax; }
};
// A field of width bytes (or of its storedBits low bits).
HcfgRange HcfgFieldRange(int width, int storedBits = 0, bool bSigned = false);

// A signed field is shown sign-extended ("-3" of 0xFD in a byte).
void HcfgFillNumberRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                       LPCWSTR pszFormat = nullptr, const HcfgStarEntry* pStar = nullptr,
                       bool bSigned = false);
// The leading integer (the sentinel for a star entry). A text that is not
// a whole number the field holds (HcfgIsNumberText, with the unit of
// pszFormat; HcfgFieldRange) is refused: nothing is ever stored wrapped.
void HcfgSaveNumberRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                       const HcfgStarEntry* pStar = nullptr, LPCWSTR pszFormat = nullptr,
                       bool bSigned = false);
// What a fill shows.
CString HcfgNumberShown(HcfgBytes bytes, int offset, int width, LPCWSTR pszFormat,
                        const HcfgStarEntry* pStar = nullptr, bool bSigned = false);
// A number field as a row sees it: where, how wide, its range, format and
// star entry.
struct HcfgNumberField {
    HcfgBytes bytes;
    int nOffset = 0;
    int nWidth = 1;
    HcfgRange range;
    LPCWSTR pszFormat = nullptr;
    const HcfgStarEntry* pStar = nullptr;
    bool bSigned = false;
};
// Refuses (HcfgRefuseCell) a typed text that is not a whole number, or
// whose part read (the whole text, or a row's last characters) lies
// outside the field's range. True when it refused; else *pValue gets the
// part's value.
bool HcfgRefuseNumberText(CGridCtrl& grid, int row, const CString& typed, const CString& read,
                          const HcfgNumberField& field, long long* pValue);

// A number shown divided by scale (rounded down, "%d Hours" of seconds) and
// stored multiplied by it; a text that is no whole number, or whose product
// the field cannot hold, is refused.
void HcfgFillScaledRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, int scale,
                       LPCWSTR pszFormat);
void HcfgSaveScaledRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, int scale,
                       LPCWSTR pszFormat);

// A decimal: the stored integer divided by scale in single precision, shown
// with the format ("%.3f Mbit/s"). Saving reads the typed digits exactly and
// truncates only what lies beyond the scale's resolution (2.01 Mbit/s is
// 2010 kbit/s); "." and "," are both the decimal sign (bComma is not read).
// A value the field cannot hold (below 0, past its width) is refused.
void HcfgFillDecimalRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, int scale,
                        LPCWSTR pszFormat);
void HcfgSaveDecimalRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, int scale,
                        LPCWSTR pszFormat, bool bComma = false);
// The leading decimal number of a text times scale, truncated toward zero,
// saturated as HcfgReadInteger.
long long HcfgReadScaledDecimal(const CString& text, int scale, bool bComma);

// A duration "h:mm:ss" of three fields: hours (u8 or u16), minutes and
// seconds (u8). Saving: hours before the first ":", minutes from the at most
// two characters behind it, seconds behind the next ":"; a part its field
// cannot hold (below 0, hours past the hours' width, minutes or seconds
// past 255) refuses the whole text.
void HcfgFillDurationRow(CGridCtrl& grid, int row, HcfgBytes bytes, int hoursOffset, int hoursWidth,
                         int minutesOffset, int secondsOffset);
void HcfgSaveDurationRow(CGridCtrl& grid, int row, HcfgBytes bytes, int hoursOffset, int hoursWidth,
                         int minutesOffset, int secondsOffset);

// ---- limits of the end of an edit --------------------------------------------------------

enum class HcfgLimitMatch {
    Row,           // the row with that number, while the grid has it
    Label,         // every row whose label equals the text
    LabelContains, // every row whose label contains the text
};
enum class HcfgStar {
    None,      // "*" reads as a number like any text
    ToMinimum, // a text starting with "*" becomes the minimum
    Keep,      // a text starting with "*" stays "*" (the row allows the marker)
    KeepExact, // the text "*" stays; any other text reads as a number
};
struct HcfgLimit {
    HcfgLimitMatch match = HcfgLimitMatch::Row;
    int nRow = 0;
    const char16_t* pszLabel = nullptr;
    long long nMin = 0;
    long long nMax = 0;
    const char16_t* pszUnit = u""; // written behind the number: "%d%s"
    HcfgStar star = HcfgStar::None;
};
// Clamps the value of one edited row and writes it back as "%d%s"; an
// untouched row keeps showing its field. An emptied cell takes the
// minimum; a text that is no whole number (HcfgIsNumberText, with the
// limit's unit or the row's) is refused with the limit's range, and the
// cell shows what it showed before.
void HcfgApplyLimit(CGridCtrl& grid, int row, const HcfgLimit& limit);
// Every entry on every row it applies to; with onlyRow above 0, on that
// row only (pages whose optional rows move the numbers check the edited
// row, found by its label).
void HcfgApplyLimits(CGridCtrl& grid, std::span<const HcfgLimit> limits, int onlyRow = 0);
// Whether the limit applies to the row.
bool HcfgLimitApplies(CGridCtrl& grid, int row, const HcfgLimit& limit);

// The decimal form: the number read ("." and "," both the decimal sign;
// bComma is not read), then clamped and written back with the format.
struct HcfgDecimalLimit {
    const char16_t* pszLabel = nullptr;
    double dMin = 0;
    double dMax = 0;
    const char16_t* pszFormat = u"%.1f";
    HcfgStar star = HcfgStar::None;
    bool bComma = false;
};
// The value cell, or the cell of another column of a table page; edited
// cells only. "." and "," are both the decimal sign; an emptied cell takes
// the minimum, a text that is no decimal (HcfgIsDecimalText) is refused.
void HcfgApplyDecimalLimit(CGridCtrl& grid, int row, const HcfgDecimalLimit& limit, int col = 1);
// The leading decimal number of a text as strtod reads it (blanks, sign,
// digits, a point, an exponent; commas as points where bComma); 0 without
// one. Not necessarily finite.
double HcfgReadDouble(CString text, bool bComma);

// Length of a text row: longer than nMax shows "Only the first %d
// characters are used." in a box with the caption "Please note" and the
// exclamation icon, and cuts the cell (an edited one only). TRUE when it cut. (The editor's own
// box is CHcfgGridBasicDialog::KeepCellLength.)
BOOL HcfgKeepCellLengthNoted(CGridCtrl& grid, int row, int nMax);

// ---- choices -----------------------------------------------------------------------------

// One entry of a drop-down list: its text and the value stored for it. An
// entry with a gate is offered only when the page's offered mask has one of
// its bits.
struct HcfgOption {
    const char16_t* pszText;
    DWORD dwValue;
    DWORD dwGate = 0;
};
constexpr DWORD kHcfgAllOffered = ~DWORD(0);
inline bool HcfgOffered(const HcfgOption& option, DWORD offered) {
    return option.dwGate == 0 || (option.dwGate & offered) != 0;
}
// The lists of the common two-way switches.
inline constexpr HcfgOption kHcfgNoYes[] = {{u"No", 0}, {u"Yes", 1}};
inline constexpr HcfgOption kHcfgOffOn[] = {{u"Off", 0}, {u"On", 1}};
inline constexpr HcfgOption kHcfgOnOff[] = {{u"On", 1}, {u"Off", 0}};
inline constexpr HcfgOption kHcfgLogOffOn[] = {{u"Log off", 0}, {u"Log on", 1}};
inline constexpr HcfgOption kHcfgDhcpv6Modes[] = {{u"Automatic", 0}, {u"Ignore RA", 1}};
inline constexpr HcfgOption kHcfgDhcpv6Options[] = {{u"Automatic", 0}, {u"All", 1}};
// The text of a list place left without an entry.
inline constexpr char16_t kHcfgNotUsed[] = u"Not used";
// A switch stored as 0 for on.
inline constexpr HcfgOption kHcfgOnZeroOff[] = {{u"On", 0}, {u"Off", 1}};

// The value cell becomes a drop-down list (CHcfgListCell) of the texts
// showing entry selected (none: the cell is emptied).
void HcfgFillListCell(CGridCtrl& grid, int row, const std::vector<CString>& texts, int selected);
// The entry a list cell stands for: the position the user picked while the
// cell shows its text, else the first (or last) text equal to the cell; -1
// for none.
int HcfgFindCellText(CGridCtrl& grid, int row, const std::vector<CString>& texts, bool bLast = false);

class HcfgOfferMarks;
// Offered entries only (by the gate mask and, with marks, by the marks of
// the same table); the one whose value equals the field is shown (the
// last of equal ones). A field matching none shows an empty cell.
void HcfgFillChoiceRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                       std::span<const HcfgOption> options, DWORD offered = kHcfgAllOffered,
                       const HcfgOfferMarks* pMarks = nullptr);
// The value of the last entry, offered or not, whose text equals the cell;
// no equal entry leaves the field unchanged. A cell still showing the text
// of the field's own value keeps the field, and an empty cell never
// matches an empty entry text.
void HcfgSaveChoiceRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                       std::span<const HcfgOption> options);

// A numbered choice of other blocks (HcfgFindProfiles, HcfgFindIpTable):
// with texts, a list whose entry number is the field; without (null), a
// plain cell holding the field plus 1, read back minus 1: a text that is no
// whole number from 1 to the field's largest value plus 1 is refused.
// bKeepShown (rows naming entries of another block): a cell still showing
// the field's own entry keeps the field, and an empty cell never matches an
// empty name.
void HcfgFillListChoiceRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                           const std::vector<CString>* pTexts);
void HcfgSaveListChoiceRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                           const std::vector<CString>* pTexts, bool bLastWins = false,
                           bool bKeepShown = false);

// ---- texts -------------------------------------------------------------------------------

enum class HcfgText {
    Terminated,        // shown up to the NUL; saved as the text and one NUL, the field's tail kept
    ZeroFilled,        // shown up to the NUL; saved over zeroes, the whole field written
    BlankPadded,       // shown up to a NUL, trailing white space trimmed; saved over blanks, no NUL
    ZeroFilledTrimmed, // shown as BlankPadded, saved as ZeroFilled
    BlankKept,         // shown up to a NUL with its trailing blanks; saved over blanks, no NUL
};
void HcfgFillTextRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, HcfgText kind);
// At most maxChars characters (0: no limit of its own; terminated: also at
// most width - 1).
void HcfgSaveTextRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, HcfgText kind,
                     int maxChars);

// ---- passwords ---------------------------------------------------------------------------

// What a password cell shows for a stored password.
extern const char16_t kHcfgPasswordMask[]; // "*****"

// Scrambled: the cell always shows the mask; another text is cut to width -
// 1 characters, zero-filled, scrambled over the whole field and stored.
// Some pages show a mask of their own. A block that ends inside the field
// stores the bytes it holds (a text one shorter); one that ends before the
// field shows the row absent.
void HcfgFillScrambledRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                          const char16_t* pszMask = kHcfgPasswordMask);
// scrambledBytes above 0: only the first scrambledBytes bytes are scrambled
// and the text keeps up to that many characters; the rest of the field is
// written as zeros.
void HcfgSaveScrambledRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width,
                          const char16_t* pszMask = kHcfgPasswordMask, int scrambledBytes = 0);
// Clear text under a mask: the mask for a stored password, "" for none; a
// text other than that is stored as a text row of the kind.
void HcfgFillMaskedRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, bool bPasswordCell);
void HcfgSaveMaskedRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, HcfgText kind,
                       int maxChars);

// ---- addresses ---------------------------------------------------------------------------

// IPv4: four bytes, the first number of "%d.%d.%d.%d" at the highest.
CString HcfgFormatIpv4(const BYTE* pAddress);
// From the right: the last number to byte 0, ...; what is left in front of
// the third "." from the right to byte 3; missing numbers give 0.
void HcfgParseIpv4(const CString& text, BYTE* pAddress);
void HcfgFillIpv4Row(CGridCtrl& grid, int row, HcfgBytes bytes, int offset);
// A text other than HcfgIsIpv4Text takes is refused (HcfgRefuseCell).
void HcfgSaveIpv4Row(CGridCtrl& grid, int row, HcfgBytes bytes, int offset);

// Colon groups from the right, each from at most its first five characters
// read as hexadecimal (blanks skipped); a group without a digit and a
// missing leading group give 0. groupWidth 1 (MAC) or 2 (IPv6, little-endian).
void HcfgParseColonGroups(const CString& text, BYTE* pOut, int groups, int groupWidth);
CString HcfgFormatMac(const BYTE* pMac);
CString HcfgFormatIpv6(const BYTE* pAddress);
void HcfgFillMacRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset);
void HcfgSaveMacRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset);
// An IPv6 cell (CGridCellIPv6).
void HcfgFillIpv6Row(CGridCtrl& grid, int row, HcfgBytes bytes, int offset);
// A text that is not eight groups of one to four hexadecimal digits is
// refused (HcfgRefuseCell).
void HcfgSaveIpv6Row(CGridCtrl& grid, int row, HcfgBytes bytes, int offset);
bool HcfgIsFullIpv6(const CString& text);

// ---- refused texts -----------------------------------------------------------------------

// A value the tester cannot take is refused, not stored in part: the save
// of a number, IPv4 or IPv6 row leaves its field as it was, tells the user
// which row refused what and the form it takes, and shows the field's
// value in the cell again.

// The one reading of a typed whole number: blanks around, an optional
// sign, digits, and behind them nothing or the row's unit (in any case);
// anything else (a letter, a thousands separator, a decimal sign, a blank
// between digits) makes it no number. value gets it, saturated at 2^32 so
// that it is past every field. A text starting with "*" is a page's
// marker: number saves leave it to the page's rules.
bool HcfgIsNumberText(const CString& text, const CString& unit, long long* value = nullptr);
// A typed decimal: as a whole number, with at most one "." or "," as the
// decimal sign among the digits.
bool HcfgIsDecimalText(const CString& text, const CString& unit);
// The unit a cell shows behind its number ("100.0 %": "%"); empty for none.
CString HcfgShownUnit(const CString& shown);
// HcfgIsNumberText with the unit, or with the unit the cell showed before
// the edit (HcfgRememberedText).
bool HcfgIsCellNumber(CGridCtrl& grid, int row, int col, const CString& text, const CString& unit,
                      long long* value = nullptr);
// The unit behind the number of a format ("%d ms": "ms"); empty for none.
CString HcfgFormatUnit(LPCWSTR pszFormat);
// One to four numbers from 0 to 255 between full stops, blanks around the
// whole allowed (10.1 is the short form of 0.0.10.1); an empty text is
// 0.0.0.0.
bool HcfgIsIpv4Text(const CString& text);
// The texts the refusal names as the allowed form.
CString HcfgNumberForm(long long nMin, long long nMax, const CString& unit);
CString HcfgIpv4Form();
CString HcfgIpv6Form();
// A decimal row's form, its least and largest value shown as a fill shows
// them ("0.000 Mbit/s").
CString HcfgDecimalForm(const CString& shownMin, const CString& shownMax);
CString HcfgDurationForm(long long nMaxHours);
// Two numbers around a colon ("a:b"), each from 0.
CString HcfgPairForm(long long nFirstMax, long long nSecondMax);
// For a page that reads a typed whole number itself: an edited cell whose
// text is no whole number (HcfgIsCellNumber; a text starting with "*" is
// the page's marker, and an emptied cell is left to the page) is refused
// naming nMin to nMax with the unit, and the cell shows what it showed
// before. True when it refused.
bool HcfgRefuseTypedNumber(CGridCtrl& grid, int row, long long nMin, long long nMax, const CString& unit,
                           int col = 1);
// Tells the user that the row refused its text (label, text, form, the
// value kept) and shows shown, the field's value, in the cell (column col)
// again.
void HcfgRefuseCell(CGridCtrl& grid, int row, const CString& form, const CString& shown, int col = 1);

// ---- hexadecimal -------------------------------------------------------------------------

// One byte as "0x%.02x"; read back from the first four characters, an "0x"
// prefix accepted; no number stores 0.
// bAfterX: shown as "0x%.2X" and read from the two characters behind the
// last lower-case "x" (the whole text without one): "0x3F", "3F" and
// "x3F" store 0x3F, "0x3F7" too.
void HcfgFillHexByteRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, bool bAfterX = false);
void HcfgSaveHexByteRow(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, bool bAfterX = false);
int HcfgReadHexAfterX(const CString& text);
// A byte string with a count byte, FormatHexBytes/ParseHexBytes, at most
// nMax bytes (and what the view holds). A stored count above nMax shows
// nMax bytes and is kept until the row is edited.
void HcfgFillHexBytesRow(CGridCtrl& grid, int row, HcfgBytes bytes, int countOffset, int dataOffset,
                         int nMax);
void HcfgSaveHexBytesRow(CGridCtrl& grid, int row, HcfgBytes bytes, int countOffset, int dataOffset,
                         int nMax);
