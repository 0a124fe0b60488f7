// The VDSL2 and G.fast pair result records (types 343, 367, 385, 407, 408,
// 509, 587): seven layouts of one record, read through one offset table,
// turned into the rows of the result page's three grids and the lines of
// its CSV export.
//
// Every block is one row table that yields both the grid texts and the CSV
// texts of its rows. Fields outside a short record leave their rows out.
#pragma once

#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

struct PairRow {
    CString label;
    CString grid[2];       // grid value columns (down/up, near/far; general rows: one)
    CString csv[2];        // the CSV value texts in the same order
    CString unit;          // the CSV unit column after each value; empty: none
    bool heading = false;  // a shaded section heading
    bool gridOnly = false; // not written to the CSV
};

struct PairResult {
    bool known = false; // one of the seven types
    // m_gridGeneral: times, profile, voltage, then resync and vectoring.
    std::vector<PairRow> head, resync, vectoring;
    // m_gridLine: the line values, then the DSLAM settings of type 587.
    std::vector<PairRow> lineValues;
    bool hasDslam = false;
    std::vector<PairRow> dslam; // the heading row first
    // m_gridErrors.
    std::vector<PairRow> errors;
    int profileCode = -1; // the profile of the tone count; -1 none
};

PairResult DecodePairResult(const CMpRecordReader& record);

// The tone count an export needs for a profile code: it only rises; codes
// without a profile of their own ask for at least 4096 tones. Code 251 (no
// profile) leaves it.
void RaiseToneCountForProfile(int* toneCount, BYTE code);

// "Result;" and the record's lines; raises the tone count by the profile.
// FALSE at the first failed write.
BOOL WritePairResultCsv(HANDLE file, const tagMpRecord* record, BYTE version, int* toneCount);

#pragma GCC visibility pop
