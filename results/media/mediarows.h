// Grid contents of the VoIP, IPTV and WLAN pages built once and used twice:
// shown in the page's grid and written as the page's CSV lines.
#pragma once

#include "../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#include <initializer_list>
#include <vector>

#pragma GCC visibility push(default)

// The grids of a page in the order of its grid controls, and the grid the
// test error rows of the body's first bytes follow in (-1: none).
struct MediaGrids {
    std::vector<IsdnGrid> grids;
    int testErrorGrid = -1;
    // The grid the end-cause rows of the body's block at endCauseOffset
    // follow in when its cause is Error (-1: none); never in the CSV.
    int endCauseGrid = -1;
    size_t endCauseOffset = 0;
};

// A record of the type word (bit 15 clear) whose body holds at least the
// size; the pages treat any other record as one of another type.
bool IsMediaRecord(const CMpRecordReader& record, WORD type, size_t size);
// A grid of one fixed row holding the header texts (its column count).
IsdnGrid MediaGrid(std::initializer_list<CString> header);
// Appends a row of the texts given, from column 0 on.
void AddMediaRow(IsdnGrid& grid, std::initializer_list<CString> texts);
// "0x%.2X" of a byte.
CString MediaHex(BYTE v);
// The rows below the fixed rows as CSV lines with indent 1, empty cells
// closing up. FALSE at the first failed write.
BOOL WriteMediaCsvRows(HANDLE file, const IsdnGrid& grid);
// The rows of every grid in order, then the record's test error lines when
// a grid is to show them.
BOOL WriteMediaCsvGrids(HANDLE file, const CMpRecordReader& record, const MediaGrids& grids);

#pragma GCC visibility pop
