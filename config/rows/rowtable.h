// Pages as tables of rows. A row names its kind, label and field; a page
// lists its rows in grid order, and one set of functions fills a grid from
// the block, reads it back and counts the rows shown. CHcfgRowTablePage is
// a whole grid page made of such a table, its limits and its length rules.
//
//   const HcfgOption kYesNo[] = {{u"No", 0}, {u"Yes", 1}};
//   const HcfgRow kRows[] = {
//       {.kind = HcfgRowKind::Choice, .pszLabel = u"Use TR-069:", .nOffset = 7, .options = kYesNo},
//       {.kind = HcfgRowKind::Text, .pszLabel = u"ACS:", .nOffset = 9, .nWidth = 50, .nMaxChars = 49},
//   };
#pragma once

#include "blocklookups.h"
#include "fillsavepage.h"
#include "gridrows.h"
#include "namelists.h"
#include "offermarks.h"
#include "rankedlist.h"

struct CONFIG_FEATURE_FLAGS;

enum class HcfgRowKind {
    Choice,    // options; gated entries offered by the bits of the byte at nGateOffset,
               // or all of them while feature nGateFeature is offered
    Number,    // pszFormat (default "%d" or "%lu"); nReadLast, nStoredBits
    Scaled,    // pszFormat, nScale
    Decimal,   // pszFormat, nScale, bComma
    Duration,  // hours at nOffset (nWidth), minutes at nAux, seconds at nAux2
    Text,      // text, nMaxChars
    Scrambled, // password stored scrambled, shown as pszMask
    Masked,    // password in clear under the mask: text, nMaxChars, bPasswordCell
    Ipv4,
    Mac,
    Ipv6,
    HexByte,
    HexBytes, // count byte at nOffset, data at nAux, at most nMaxChars bytes
    Profiles, // numbered choice of pProfiles; bLastWins
    IpTable,  // entry of the first table of ipTables; bLastWins
    NameList, // entry of the names of pNames (the first equal name wins); without its
              // record the numbered texts or the number plus 1
};

// When a row is shown: always (nOffset < 0); while the byte at nOffset is
// not the absent-setting marker 251 (bNotMarker; a u16 of nWidth 2: not
// 0xFFFB); while the field of
// nWidth bytes there is not 0 (bNonZero); or while the byte has a bit of
// bMask. A condition field outside the block hides the row.
struct HcfgShowIf {
    int nOffset = -1;
    BYTE bMask = 0;
    bool bNotMarker = false;
    bool bNonZero = false;
    int nWidth = 1;
    int nEquals = -1; // or while the byte holds this value
};
constexpr BYTE kHcfgAbsentSetting = 251;
constexpr WORD kHcfgAbsentSetting16 = 0xFFFB;

struct HcfgRow {
    HcfgRowKind kind = HcfgRowKind::Number;
    const char16_t* pszLabel = u"";
    int nOffset = 0;
    int nWidth = 1;
    std::span<const HcfgOption> options = {};
    int nGateOffset = -1;
    int nGateFeature = -1;
    // Per option: gate bit i offered while feature nGateFirstFeature + i is
    // set; or gate bit v offered while one of the nGateValues bytes at
    // nGateValuesOffset holds v.
    int nGateFirstFeature = -1;
    int nGateValuesOffset = -1;
    int nGateValues = 0;
    const char16_t* pszFormat = nullptr;
    int nScale = 1;
    bool bComma = false;
    HcfgText text = HcfgText::Terminated;
    int nMaxChars = 0;
    bool bPasswordCell = false;
    const char16_t* pszMask = kHcfgPasswordMask;
    int nAux = 0;
    int nAux2 = 0;
    int nReadLast = 0;   // number: only the text's last characters are read
    int nStoredBits = 0; // number: fewer bits than the field's are kept
    bool bSigned = false; // number: two's complement, shown sign-extended
    const HcfgProfileLookup* pProfiles = nullptr;
    std::span<const HcfgIpTableSource> ipTables = {};
    bool bLastWins = false;
    HcfgShowIf show = {};
    bool bShowOnly = false;                 // read-only and grey, never saved
    const HcfgOfferMarks* pMarks = nullptr; // choice: only the options marked offered
    const HcfgStarEntry* pStar = nullptr;   // number: "*" stands for a sentinel
    const HcfgNameList* pNames = nullptr;   // NameList
    int nScrambledBytes = 0;                // Scrambled: bytes scrambled when fewer than nWidth
    // Choice with a state byte (codec lists): a state of 0 shows pszUnused;
    // saving pszUnused sets the state to 0 and keeps the field, another
    // option stores its value and the state 1 (a state other than 0 stays
    // while the cell still shows the field's own option).
    bool bHexAfterX = false; // HexByte: "0x%.2X", read behind the last "x"
    int nStateOffset = -1;
    const char16_t* pszUnused = nullptr;
};

// Short forms of the commonest rows and limits.
constexpr HcfgRow HcfgRowAt(HcfgRowKind kind, const char16_t* label, int offset, int width = 1,
                            const char16_t* format = nullptr) {
    return {.kind = kind, .pszLabel = label, .nOffset = offset, .nWidth = width, .pszFormat = format};
}
constexpr HcfgRow HcfgTextAt(const char16_t* label, int offset, int width, int maxChars,
                             HcfgText kind = HcfgText::Terminated) {
    return {.kind = HcfgRowKind::Text,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = width,
            .text = kind,
            .nMaxChars = maxChars};
}
constexpr HcfgRow HcfgChoiceAt(const char16_t* label, int offset, std::span<const HcfgOption> options) {
    return {.kind = HcfgRowKind::Choice, .pszLabel = label, .nOffset = offset, .options = options};
}
// The rows labelled so, "*" giving the minimum.
constexpr HcfgLimit HcfgLabelLimit(const char16_t* label, long long min, long long max,
                                   const char16_t* unit = u"") {
    return {HcfgLimitMatch::Label, 0, label, min, max, unit, HcfgStar::ToMinimum};
}

// What the rows of one fill or save work on.
struct HcfgRowContext {
    CGridCtrl& grid;
    HcfgBytes bytes;
    const CHxcfgConfigWrap* pConfig = nullptr;
    CString prefix;                               // put in front of every label
    const CONFIG_FEATURE_FLAGS* pFlags = nullptr; // none: no feature offered
};

bool HcfgRowShown(HcfgBytes bytes, const HcfgRow& row);
int HcfgShownRows(HcfgBytes bytes, std::span<const HcfgRow> rows);
void HcfgFillRow(const HcfgRowContext& ctx, int row, const HcfgRow& desc);
void HcfgSaveRow(const HcfgRowContext& ctx, int row, const HcfgRow& desc);
// The shown rows from *pRow on, moving *pRow past them; the grid must have
// the rows.
void HcfgFillRows(const HcfgRowContext& ctx, std::span<const HcfgRow> rows, int* pRow);
void HcfgSaveRows(const HcfgRowContext& ctx, std::span<const HcfgRow> rows, int* pRow);
// The whole grid: the header and the shown rows.
void HcfgFillGrid(const HcfgRowContext& ctx, std::span<const HcfgRow> rows);

// Before the limits rewrite an edited number row: a text that is
// not a whole number (with the row's or its limit's unit, or a star the row
// or a limit takes) is refused, naming the limit's range where one applies
// and the field's otherwise. An emptied cell of a limited row is left to
// the limit, which shows its minimum. True when it refused.
bool HcfgRefuseEditedNumber(const HcfgRowContext& ctx, std::span<const HcfgRow> rows, int nRow,
                            std::span<const HcfgLimit> limits);

// A length rule of the end of an edit: the row with the label, at most nMax
// characters, reported in the editor's box or (bNoted) in "Please note".
struct HcfgLength {
    const char16_t* pszLabel;
    int nMax;
    bool bNoted = false;
};

class CHcfgRowTablePage : public CHcfgFillSavePage {
public:
    CHcfgRowTablePage(CWnd* pParent, std::span<const HcfgRow> rows, std::span<const HcfgLimit> limits = {},
                      std::span<const HcfgLength> lengths = {});

    // The limits, the ranked lists, then the lengths, each on its rows
    // whichever cell was edited (or, with SetEditedRowOnly, on the edited
    // row only, found by label), then SaveGrid.
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;

protected:
    // The refusal of an edited row's text before the limits rewrite it
    // (HcfgRefuseEditedNumber); true when it refused.
    virtual bool RefuseEditedRow(int nRow);
    HcfgRowContext Context();
    void ApplyLengths(int onlyRow = 0);
    void SetRankedLists(std::span<const HcfgRankedList> lists) { m_Ranked = lists; }
    void SetEditedRowOnly(bool bOnly) { m_bEditedRowOnly = bOnly; }

    std::span<const HcfgRow> m_Rows;
    std::span<const HcfgLimit> m_Limits;
    std::span<const HcfgLength> m_Lengths;
    std::span<const HcfgRankedList> m_Ranked;
    bool m_bEditedRowOnly = false;
};
