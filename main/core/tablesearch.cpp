/*
 * Walks the grid rows from a kept position, testing each row's cells and then its decoded text
 * against the pattern. FindTextInTable first moves the position past the last hit, then goes in
 * the requested direction and calls yield when a time slice is used up. On a hit, a stop or the
 * end of the rows it leaves the position where the next call goes on, so callers pass the same
 * object again.
 */
#include "tablesearch.h"

#include <chrono>

TraceSearchPosition& SharedSearchPosition() {
    static TraceSearchPosition position;
    return position;
}

TableSearchResult FindTextInTable(CTraceSearchTarget& target, const TableSearchRequest& req,
                                  TraceSearchPosition& pos, const SearchYield& yield) {
    const int rowCount = target.RowCount();
    const int columnCount = target.ColumnCount();
    if (!req.pattern || req.from >= rowCount || req.column >= columnCount) return TableSearchResult::NotFound;
    const int columnEnd = req.column >= 0 ? req.column + 1 : columnCount;
    const int rowEnd = req.to >= 0 ? req.to + 1 : rowCount;
    const int firstRow = req.from >= 0 ? req.from : target.FixedRowCount();
    const int step = req.forward ? 1 : -1;
    const int startColumn = req.column >= 0 ? req.column : 0;

    if (!pos.textSet) {
        pos.textRow = firstRow;
        pos.textColumn = startColumn;
        pos.textSet = true;
    }
    // After a hit in row 7, column 3, an all-columns search goes on at column 4 of that row, a
    // single-column search at row 8, or at row 6 when going backward.
    if (req.fromCursor) {
        int focusRow = 0, focusColumn = 0;
        target.FocusCell(focusRow, focusColumn);
        pos.textRow = focusRow + step;
        pos.textColumn = focusColumn;
    } else if (req.column < 0) {
        pos.textColumn += 1;
    } else {
        pos.textRow += step;
    }
    if (!target.HasTraceWindow()) return TableSearchResult::NotFound;

    using Clock = std::chrono::steady_clock;
    const auto slice = std::chrono::milliseconds(kSearchSliceMs);
    auto sliceStart = Clock::now();
    const int searchStart = pos.textRow;
    int shown = -1;
    std::vector<CString> cells;
    CString decoded;
    int i = pos.textRow;
    for (; req.forward ? i < rowEnd : i >= firstRow; i += step) {
        pos.textRow = i;
        if (i % 50 == 0) shown = i;
        if ((i & 15) == 0 && Clock::now() - sliceStart >= slice) {
            // yield runs the caller's code, in which the table window may be destroyed, so the
            // window is checked before more rows are read.
            if (!yield(shown) || !::IsWindow(target.Window())) {
                // Stopped where it is: the next search goes on from here.
                pos.textRow = i - step;
                return TableSearchResult::Stopped;
            }
            sliceStart = Clock::now();
        }
        if (req.cells && i >= 0) {
            cells.clear();
            if (target.RowTexts(i, cells)) {
                const int end = std::min<int>(columnEnd, int(cells.size()));
                for (int c = std::max(pos.textColumn, 0); c < end; ++c) {
                    if (req.pattern->Match(cells[size_t(c)])) {
                        target.ShowFound(i);
                        pos.textColumn = c;
                        return TableSearchResult::Found;
                    }
                }
            }
        }
        // Grid row i shows record i - 1. The starting row is left out, or a repeated search would
        // stop at the same decoded hit again.
        if (req.decoded && i != searchStart && i >= 1 && target.DecodedText(DWORD(i - 1), decoded) &&
            req.pattern->Match(decoded)) {
            target.ShowFound(i);
            return TableSearchResult::Found;
        }
        pos.textColumn = startColumn;
    }
    // A forward search that runs out of 100 rows leaves row 99 here; it does not wrap to the top.
    pos.textRow = i - step;
    yield(shown);
    return TableSearchResult::NotFound;
}
