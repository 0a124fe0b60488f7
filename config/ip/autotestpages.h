// The IP auto test: the access profile's choice of a test sequence
// (container 0xa5), and the sequences themselves, one block layout per
// version. A sequence switches each of its tests on or off; a conflict
// table of the same version locks the tests that exclude a switched-on one.
#pragma once

#include "rowtable.h"

// Saves and fills again after every edit.
class CIPAutoTest01 : public CHcfgRowTablePage {
public:
    explicit CIPAutoTest01(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};

struct AutoTestSequenceVersion {
    WORD wConflictTable;
    std::span<const char16_t* const> tests; // row labels by test number
    bool bAtMostTen;                        // locks after the save, at most ten tests on
};

class CAutoTestSequencePage : public CHcfgFillSavePage {
public:
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    CAutoTestSequencePage(CWnd* pParent, const AutoTestSequenceVersion& version);

private:
    // The state byte of the first pair of the test, or null.
    BYTE* StateOf(int test) const;
    int Tests() const { return int(m_Version.tests.size()); }
    // The edited row's test locks (switched on) or frees the tests the
    // conflict table names for it.
    void ApplyLocks(int nRow);
    // At least one test on (the first pair's); with bAtMostTen, at most ten.
    void KeepTestsOn(bool atMostTen);

    const AutoTestSequenceVersion& m_Version;
    std::vector<int> m_RowTests; // the test each row of the last fill shows (-1: none)
};

#define AUTO_TEST_SEQUENCE_CLASS(cls)                                                                        \
    class cls : public CAutoTestSequencePage {                                                               \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

AUTO_TEST_SEQUENCE_CLASS(CIPAutoTestSeq01)
AUTO_TEST_SEQUENCE_CLASS(CIPAutoTestSeq02)
AUTO_TEST_SEQUENCE_CLASS(CIPAutoTestSeq03)
AUTO_TEST_SEQUENCE_CLASS(CIPAutoTestSeq04)

#undef AUTO_TEST_SEQUENCE_CLASS
