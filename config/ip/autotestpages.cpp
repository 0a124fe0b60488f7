// The IP auto test pages, and the creators of their classes.
#include "autotestpages.h"

#include "rubricpagecreator.h"

#include <algorithm>

namespace {

// Five sequences by number, of any version; the name is offsets 5 to 29.
const HcfgProfileSource kSequenceNames[] = {{0x117, 5, 25}, {0x121, 5, 25}, {0x12F, 5, 25}, {0x145, 5, 25}};
const HcfgProfileLookup kSequences = {.sources = kSequenceNames, .nSlots = 5, .bAlwaysListed = true};
const HcfgRow kAutoTestRows[] = {
    {.kind = HcfgRowKind::Profiles, .pszLabel = u"IP auto test:", .nOffset = 7, .pProfiles = &kSequences}};

// The position in the list is the test number, which is stored in the block and also indexes the
// conflict table. Reordering or inserting a name would therefore relabel the tests of existing
// blocks.
const char16_t* const kTests1[] = {u"Ping",         u"Trace route", u"HTTP download", u"DOREV upload",
                                   u"FTP download", u"Upload",      u"FTP server",    u"VoIP call",
                                   u"VoIP wait",    u"VoIP PESQ",   u"IPTV",          u"IPTV scan",
                                   u"VoD"};
// "Text browser" becomes number 7 here and pushes "VoIP call" from 7 to 8, which is why each
// version needs a list of its own.
const char16_t* const kTests2[] = {u"Ping",         u"Trace route", u"HTTP download", u"DOREV upload",
                                   u"FTP download", u"Upload",      u"FTP server",    u"Text browser",
                                   u"VoIP call",    u"VoIP wait",   u"VoIP PESQ",     u"IPTV",
                                   u"IPTV scan",    u"VoD"};
const char16_t* const kTests3[] = {
    u"Ping",      u"Trace route", u"HTTP download", u"DOREV upload", u"FTP download",
    u"Upload",    u"FTP server",  u"Text browser",  u"Netscan",      u"VoIP call",
    u"VoIP wait", u"VoIP PESQ",   u"IPTV",          u"IPTV scan",    u"VoD"};
// "Path MTU" is number 2, so every test from "HTTP download" on has a number one higher than in
// the third list.
const char16_t* const kTests4[] = {u"Ping",         u"Trace route",  u"Path MTU",  u"HTTP download",
                                   u"DOREV upload", u"FTP download", u"Upload",    u"FTP server",
                                   u"Text browser", u"Netscan",      u"VoIP call", u"VoIP wait",
                                   u"VoIP PESQ",    u"IPTV",         u"IPTV scan", u"VoD"};

// The fields are the record id of the conflict table, the labels, and whether the cap of ten
// applies. The first two versions have no cap, so their 13 or 14 tests may all be on unless
// conflicts lock them.
const AutoTestSequenceVersion kVersion1 = {0x116, kTests1, false};
const AutoTestSequenceVersion kVersion2 = {0x120, kTests2, false};
const AutoTestSequenceVersion kVersion3 = {0x12E, kTests3, true};
const AutoTestSequenceVersion kVersion4 = {0x143, kTests4, true};

// The name field covers bytes 5 to 28 and so ends before the pairs.
const HcfgRow kNameRow = HcfgTextAt(u"Profile name:", 5, 24, 24, HcfgText::BlankPadded);
// From this offset on the block holds two-byte pairs of test number and state: pair i has its
// number at 30 + 2i and its state at 31 + 2i, so the third pair is bytes 34 and 35.
constexpr int kPairs = 30;
constexpr int kMaxOn = 10;

// The values look like bits but are compared as whole bytes, so a test has exactly one state at a
// time.
enum State : BYTE { Off = 0, On = 1, NotOffered = 2, NotMoveable = 4, Locked = 8 };
const HcfgOption kTestOnOff[] = {{u"No", Off}, {u"Yes", On}};

// A locked test reads "No" like one that is off; only the read-only cell tells them apart.
// NotOffered would fall to "Unknown", but FillGrid gives such a test no row.
const char16_t* StateText(BYTE state) {
    switch (state) {
    case Off:
    case Locked:
        return u"No";
    case On:
        return u"Yes";
    case NotMoveable:
        return u"Not moveable";
    default:
        return u"Unknown";
    }
}

} // namespace

CIPAutoTest01::CIPAutoTest01(CWnd* pParent) : CHcfgRowTablePage(pParent, kAutoTestRows) {}

void CIPAutoTest01::OnEndEditCell(int nRow, int nCol) {
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
    Refill();
}

// The version is kept by reference, so it must outlive the page; the four versions passed in are
// constants of this file.
CAutoTestSequencePage::CAutoTestSequencePage(CWnd* pParent, const AutoTestSequenceVersion& version)
    : CHcfgFillSavePage(pParent), m_Version(version) {}

// Pairs may stand in any order, so the test is searched for by number, and the search ends at the
// first pair the block does not fully hold. The pointer leads into the block itself: writing
// through it changes the stored state at once.
BYTE* CAutoTestSequencePage::StateOf(int test) const {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    for (int i = 0; i < Tests() && bytes.Has(kPairs + 2 * i, 2); ++i)
        if (bytes.pData[kPairs + 2 * i] == test) return bytes.pData + kPairs + 2 * i + 1;
    return nullptr;
}

void CAutoTestSequencePage::FillGrid() {
    // The tests are walked twice, first to size the grid and then to fill it. Both loops must skip
    // the same tests, those without a pair and those not offered.
    const HcfgRowContext ctx{m_Grid, HcfgBlockBytes(m_pBlock), m_pConfig, CString(), m_pFlags};
    int rows = 2;
    for (int t = 0; t < Tests(); ++t)
        if (const BYTE* state = StateOf(t); state && *state != NotOffered) ++rows;
    HcfgSetRowCount(m_Grid, rows);
    // The heading and the name row keep -1, as they stand for no test.
    m_RowTests.assign(size_t(rows), -1);
    HcfgFillRow(ctx, 1, kNameRow);
    int row = 2;
    for (int t = 0; t < Tests(); ++t) {
        const BYTE* state = StateOf(t);
        if (!state || *state == NotOffered) continue;
        HcfgSetLabel(m_Grid, row, m_Version.tests[size_t(t)]);
        // The list offers only No and Yes. The cell's text is set separately afterwards, because a
        // state such as "Not moveable" is not in the list.
        HcfgFillListCell(m_Grid, row, {CString(kTestOnOff[0].pszText), CString(kTestOnOff[1].pszText)}, -1);
        m_Grid.SetItemText(row, 1, StateText(*state));
        m_RowTests[size_t(row)] = t;
        if (*state == Locked) HcfgSetReadOnly(m_Grid, row);
        ++row;
    }
}

// Rows are matched to tests by repeating the walk of FillGrid, not through m_RowTests, so the skip
// condition must stay the same in both.
void CAutoTestSequencePage::SaveGrid() {
    const HcfgRowContext ctx{m_Grid, HcfgBlockBytes(m_pBlock), m_pConfig, CString(), m_pFlags};
    HcfgSaveRow(ctx, 1, kNameRow);
    int row = 2;
    for (int t = 0; t < Tests(); ++t) {
        BYTE* state = StateOf(t);
        if (!state || *state == NotOffered) continue;
        // The row is counted before the locked and unedited tests are passed over, since they
        // occupy a row too. Otherwise every test behind a locked one would read its neighbour's
        // cell.
        const int at = row++;
        const CString text = HcfgCellText(m_Grid, at);
        if (*state == Locked || !HcfgCellEdited(m_Grid, at)) continue;
        // A text that is neither No nor Yes matches nothing and leaves the state as it was.
        for (const HcfgOption& option : kTestOnOff)
            if (text == option.pszText) *state = BYTE(option.dwValue);
    }
}

void CAutoTestSequencePage::ApplyLocks(int nRow) {
    if (nRow < 2 || nRow >= m_Grid.GetRowCount()) return; // the name row carries no test
    const int test = size_t(nRow) < m_RowTests.size() ? m_RowTests[size_t(nRow)] : -1;
    // The switch is read from the grid, not from the block, so this also works before the edit has
    // been saved.
    const bool on = HcfgCellText(m_Grid, nRow) == kTestOnOff[1].pszText;
    // The version's conflict table: the last one in the list.
    const BYTE* matrix = nullptr;
    int matrixLength = 0;
    // The callback never stops the walk, so a later table of the same id replaces an earlier one.
    HcfgForEachRecord(m_pConfig, [&](const BYTE* record, int length) {
        if (HcfgRecordId(record, length) == m_Version.wConflictTable) matrix = record, matrixLength = length;
        return true;
    });
    const int n = Tests();
    if (!matrix || test < 0 || test >= n) return;
    for (int u = 0; u < n; ++u) {
        // Behind a 4-byte head lies an n by n table, one row per edited test. With 13 tests, test
        // 2 against test 5 is byte 4 + 2 * 13 + 5 = 35.
        const int at = 4 + test * n + u;
        BYTE* state = StateOf(u);
        // A table that ends early names no conflicts beyond its end, and tests without a row in
        // the grid keep their state.
        if (u == test || at >= matrixLength || matrix[at] == 0 || !state || *state == NotOffered) continue;
        *state = on ? Locked : Off;
    }
}

// This corrects the block, not the grid, so the caller has to fill again. It goes by the order of
// the pairs, not by test number.
void CAutoTestSequencePage::KeepTestsOn(bool atMostTen) {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    int pairs = 0;
    while (pairs < Tests() && bytes.Has(kPairs + 2 * pairs, 2))
        ++pairs;
    BYTE* states = bytes.pData + kPairs + 1;
    int on = 0;
    for (int i = 0; i < pairs; ++i)
        on += states[2 * i] == On;
    if (on == 0 && pairs > 0) states[0] = On;
    // Tests are switched off from the last pair backwards: with 12 on, the two that stand last go
    // off. That can include the test just switched on.
    for (int i = pairs - 1; atMostTen && on > kMaxOn && i >= 0; --i)
        if (states[2 * i] == On) {
            states[2 * i] = Off;
            --on;
        }
}

void CAutoTestSequencePage::OnEndEditCell(int nRow, int) {
    // An edit that changed nothing locks, frees and corrects nothing.
    if (!HcfgCellEdited(m_Grid, nRow)) return;
    // Without the cap, the locks are set first, from the text still in the grid. SaveGrid then
    // stores the edited cell and passes over the tests just locked, so it does not undo them.
    if (!m_Version.bAtMostTen) {
        ApplyLocks(nRow);
        SaveGrid();
        KeepTestsOn(false);
        return Refill();
    }
    // With the cap, the edit is saved and cut to ten first. The first refill brings the outcome
    // into the grid, where ApplyLocks reads it: an edited test that the cap switched off again
    // counts as off. The second refill shows the locks.
    SaveGrid();
    KeepTestsOn(true);
    Refill();
    ApplyLocks(nRow);
    Refill();
}

CIPAutoTestSeq01::CIPAutoTestSeq01(CWnd* pParent) : CAutoTestSequencePage(pParent, kVersion1) {}
CIPAutoTestSeq02::CIPAutoTestSeq02(CWnd* pParent) : CAutoTestSequencePage(pParent, kVersion2) {}
CIPAutoTestSeq03::CIPAutoTestSeq03(CWnd* pParent) : CAutoTestSequencePage(pParent, kVersion3) {}
CIPAutoTestSeq04::CIPAutoTestSeq04(CWnd* pParent) : CAutoTestSequencePage(pParent, kVersion4) {}

// The macro is defined only while the list is included, so each class named there gets its creator
// here.
#define AUTO_TEST_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "autotestpagelist.inc"
#undef AUTO_TEST_PAGE
