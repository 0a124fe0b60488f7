// The pages of the RFC 2544 profile's test sub-blocks (frame loss, latency,
// throughput; container 0x10d) and of its name. A test page is a table of
// RfcTestRow: rows shown under a condition on one byte (the source of the
// maximum data rate, the threshold type), rows repeated per frame, and the
// limit each row gets at the end of an edit.
#pragma once

#include "gridrows.h"
#include "profilenames.h"

#include <span>
#include <vector>

enum class RfcRowKind {
    Duration,    // seconds at nOffset, minutes at nOffset + 1: "%.02d:%.02d", 1 s to 90:00
    Repetitions, // u8 "%d", 1 to 50
    Choice,      // options
    Percent,     // u16 in hundredths, shown "%d %%"
    Decimal,     // nScale, pszFormat; with bStar a u32 from 0xFFFFFFFB on is "*"
};

// What the end of an edit does to a row's text before the page saves.
struct RfcRowLimit {
    double dMin = 0;
    double dMax = 0;
    const char16_t* pszFormat = nullptr; // none: the row's own format
    bool bInteger = false;               // a whole number, written "%d %"
    bool bComma = false;                 // a comma is the decimal point on any page
};

struct RfcTestRow {
    RfcRowKind kind = RfcRowKind::Choice;
    const char16_t* pszLabel = u""; // with nRepeat, a format of the number from 1
    int nOffset = 0;
    int nWidth = 1;
    std::span<const HcfgOption> options = {};
    int nScale = 1;
    const char16_t* pszFormat = nullptr;
    bool bStar = false;
    RfcRowLimit limit = {};
    int nRepeat = 1; // rows of 4-byte fields one after the other
    int nIfOffset = -1;
    int nIfValue = 0;
};

// How a test page goes on after an edit has been limited.
enum class RfcAfterEdit {
    SaveOnly,      // save, no refill
    Nothing,       // no row of the page saves at an edit
    SaveAndRefill, // save, then refill (a new source shows its rows)
};

class CRfcTestPage : public CHcfgFillSavePage {
public:
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    CRfcTestPage(CWnd* pParent, std::span<const RfcTestRow> rows, RfcAfterEdit after, bool bComma,
                 std::span<const char16_t* const> rewriteOnly = {});

private:
    struct Shown {
        const RfcTestRow* pDesc;
        int nIndex; // of a repeated row
    };
    std::vector<Shown> ShownRows(HcfgBytes bytes) const;

    std::span<const RfcTestRow> m_Rows;
    RfcAfterEdit m_After;
    bool m_bComma;
    std::span<const char16_t* const> m_RewriteOnly;
};

#define RFC_TEST_TABLE_PAGE(cls)                                                                             \
    class cls : public CRfcTestPage {                                                                        \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

RFC_TEST_TABLE_PAGE(CRfcFrameLoss)
RFC_TEST_TABLE_PAGE(CRfcFrameLoss02)
RFC_TEST_TABLE_PAGE(CRfcFrameLoss03)
RFC_TEST_TABLE_PAGE(CRfcLatency)
RFC_TEST_TABLE_PAGE(CRfcLatency02)
RFC_TEST_TABLE_PAGE(CRfcLatency03)
RFC_TEST_TABLE_PAGE(CRfcThroughPut)
RFC_TEST_TABLE_PAGE(CRfcThroughPut02)
RFC_TEST_TABLE_PAGE(CRfcThroughPut03)
RFC_TEST_TABLE_PAGE(CRfcThroughPut04)
RFC_TEST_TABLE_PAGE(CRfcThroughPut05)

#undef RFC_TEST_TABLE_PAGE

// The profile's 24-character name.
class CRfcProfileName : public CVLProfileName2 {
public:
    using CVLProfileName2::CVLProfileName2;
};
