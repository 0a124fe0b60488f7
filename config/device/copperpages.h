// The copper test unit's line test pages. Each is a table of rows
// (CHcfgRowTablePage).
#pragma once

#include "rowtable.h"
#include "wiretypenames.h"

#include <optional>
#include <vector>

#define HCFG_COPPER_TABLE_PAGE(cls)                                                                          \
    class cls : public CHcfgRowTablePage {                                                                   \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

HCFG_COPPER_TABLE_PAGE(CEthLedBlinking)
HCFG_COPPER_TABLE_PAGE(CPoeTestClass)

#undef HCFG_COPPER_TABLE_PAGE

// Line qualifying: one band plan per bandwidth, at +5 + bandwidth, offered
// by the bandwidth chosen. Every edit saves and fills the page again, so a
// new bandwidth at once shows its own band plans and stored choice.
class CLQConfig : public CHcfgFillSavePage {
public:
    explicit CLQConfig(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;
};

// The Ethernet cable test: the modes offered by the bits at +4, the wire
// type at +6.
class CEthCableTest : public CHcfgFillSavePage {
public:
    explicit CEthCableTest(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int, int) override { SaveGrid(); }

private:
    CWireTypeChoice m_WireTypes;
};

// TDR: the wire type at +4.
class CTDRConfig : public CHcfgFillSavePage {
public:
    explicit CTDRConfig(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int, int) override { SaveGrid(); }

private:
    CWireTypeChoice m_WireTypes;
};

// The wire type tables: one body for every layout. The block id picks the
// layout at every fill, save and edit (the newest class serves two ids of
// 20 and 30 entries).
class CCopperWireTypePage : public CHcfgFillSavePage {
public:
    void FillGrid() override;
    void SaveGrid() override;
    // Limits and converts the edited entry's rows, saves, redraws.
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    CCopperWireTypePage(CWnd* pParent, WORD wLayout);

private:
    const WireTypeLayout& Layout() const;
    bool Untouched(int row);

    WORD m_wLayout;
    // What the fill showed in each row, until the row is stored or converted:
    // such a row keeps its bytes (its text may round them).
    std::vector<std::optional<CString>> m_Shown;
};

#define HCFG_COPPER_WIRE_TYPE_PAGE(cls, id)                                                                  \
    class cls : public CCopperWireTypePage {                                                                 \
    public:                                                                                                  \
        explicit cls(CWnd* pParent) : CCopperWireTypePage(pParent, id) {}                                    \
    };

HCFG_COPPER_WIRE_TYPE_PAGE(CCopperWireType, 0xe2)
HCFG_COPPER_WIRE_TYPE_PAGE(CCopperWireType02, 0xe5)
HCFG_COPPER_WIRE_TYPE_PAGE(CCopperWireType03, 0xe8)
HCFG_COPPER_WIRE_TYPE_PAGE(CCopperWireType04, 0xe9)
HCFG_COPPER_WIRE_TYPE_PAGE(CCopperWireType05, 0xdd)

#undef HCFG_COPPER_WIRE_TYPE_PAGE

// The copper test unit's own settings: choice rows in block order, each
// left out while its byte holds the absent-setting marker; the later
// layouts add the wire profile (the last wire type table of 20 entries)
// and the auto-test profile (profile blocks of the listed ids in block
// order). Both lists are looked up at every fill and save.
class CKelvanePage : public CHcfgFillSavePage {
public:
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int, int) override { SaveGrid(); }

protected:
    CKelvanePage(CWnd* pParent, std::span<const HcfgRow> rows, std::span<const WORD> profileIds);

private:
    int ShownRows(HcfgBytes bytes) const;
    std::vector<CString> WireProfiles() const;
    std::vector<CString> AutoTestProfiles() const;

    std::span<const HcfgRow> m_Rows;
    std::span<const WORD> m_ProfileIds; // none: no wire or auto-test profile rows
};

// Choices of the copper test unit's settings that its auto-test steps offer
// too.
inline constexpr HcfgOption kKelvaneFrequencies[] = {{u"Auto", 0, 0x1},    {u"10 Hz", 1, 0x2},
                                                     {u"20 Hz", 2, 0x4},   {u"100 Hz", 3, 0x8},
                                                     {u"120 Hz", 4, 0x10}, {u"1 kHz", 5, 0x20}};
inline constexpr HcfgOption kKelvaneIsoLimits[] = {
    {u"1 MOhm", 0}, {u"10 MOhm", 1}, {u"100 MOhm", 2}, {u"1000 MOhm", 3}};
inline constexpr HcfgOption kKelvaneSusceptibilities[] = {{u"Robust for ext. voltage", 0},
                                                          {u"Insecure (fast)", 1}};
inline constexpr HcfgOption kKelvanePolarities[] = {{u"Standard", 0}, {u"Inverse", 1}};

class CKelvane : public CKelvanePage {
public:
    explicit CKelvane(CWnd* pParent);
};
class CKelvane02 : public CKelvanePage {
public:
    explicit CKelvane02(CWnd* pParent);
};
class CKelvane03 : public CKelvanePage {
public:
    explicit CKelvane03(CWnd* pParent);
};

// The copper test unit's auto-test profiles: up to 15 steps, listed by the
// order list, each shown with the rows of its test kind. One body serves
// the nine layouts (AutoTestLayout in kelvaneautotest.cpp); every edit
// saves and fills again, so the rows always follow the stored kinds. The
// fill shows the block as corrected (free steps without a test, commands,
// unit prefixes) without writing it; the corrections reach the block with
// the first edit.
struct AutoTestLayout;
class CKelvaneAutoTestPage : public CHcfgFillSavePage {
public:
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

    // One row of the grid as the last fill made it: what the save reads.
    struct Row {
        int nField;
        int nPosition; // index in the position list; -1 for the fixed rows
        int nRecord;   // threshold record
    };
    // A listed position: its own order entry and its step record.
    struct Position {
        int nEntry;
        int nStep;
    };

protected:
    CKelvaneAutoTestPage(CWnd* pParent, const AutoTestLayout& layout);

private:
    void AddStepRows(HcfgBytes bytes, int i, std::vector<CString>& labels);
    void FillFrom(HcfgBytes bytes);
    bool SaveStep(HcfgBytes bytes, size_t& r);

    const AutoTestLayout& m_Layout;
    std::vector<Position> m_Positions;
    int m_nUndedicated = -1; // none
    int m_nEditedRow = 1;
    std::vector<Row> m_Rows;
    // The block as the last fill showed it: corrected (prefixes in range,
    // free positions not dedicated, command 0 as 2) in this copy only.
    std::vector<BYTE> m_Shown;
};

#define HCFG_KELVANE_AUTO_TEST_PAGE(cls)                                                                     \
    class cls : public CKelvaneAutoTestPage {                                                                \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

HCFG_KELVANE_AUTO_TEST_PAGE(CKelvaneAutoTest01)
HCFG_KELVANE_AUTO_TEST_PAGE(CKelvaneAutoTest02)
HCFG_KELVANE_AUTO_TEST_PAGE(CKelvaneAutoTest03)
HCFG_KELVANE_AUTO_TEST_PAGE(CKelvaneAutoTest04)
HCFG_KELVANE_AUTO_TEST_PAGE(CKelvaneAutoTest05)
HCFG_KELVANE_AUTO_TEST_PAGE(CKelvaneAutoTest06)
HCFG_KELVANE_AUTO_TEST_PAGE(CKelvaneAutoTest07)
HCFG_KELVANE_AUTO_TEST_PAGE(CKelvaneAutoTest08)
HCFG_KELVANE_AUTO_TEST_PAGE(CKelvaneAutoTest09)

#undef HCFG_KELVANE_AUTO_TEST_PAGE
