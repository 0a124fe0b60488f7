/*
 * Lists the files of a folder in a two-column grid and turns the selected row back into a path.
 * InitGrid must run first, as it creates the columns and the header row. ListFiles then collects
 * names and times through ScanFiles, formats the times in one pass, fills the rows below the
 * header and selects the first. The grid keeps the folder and not the full paths, so
 * GetSelectedPath and SelectPath join it with the name in the cell.
 */
#include "filestogrid.h"

#include "xfertexts.h"

#include "win/files.h"
#include "win/time.h"

#include <cstdio>
#include <new>
#include <optional>
#include <utility>

BEGIN_MESSAGE_MAP(CFilesToGrid, CGridCtrl)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CFilesToGrid::FitRows(int clientHeight, int rowHeight, int& fittedRow, int& margin) {
    // These values stand when not even one row fits, and the early return also keeps rows from
    // being 0 in the divisions. Example: height 215 with rows of 20 gives 10 rows and a rest of
    // 15, so each row grows by 1 to 21 and a margin of 5 remains.
    fittedRow = rowHeight;
    margin = 0;
    if (rowHeight <= 0 || clientHeight < rowHeight) return;
    const int rows = clientHeight / rowHeight;
    const int rest = clientHeight % rowHeight;
    fittedRow = rowHeight + rest / rows;
    margin = rest % rows;
}

void CFilesToGrid::InitGrid() {
    SetEditable(FALSE);
    EnableDragAndDrop(TRUE);
    SetListMode(TRUE);
    SetSingleRowSelection(TRUE);
    SetSingleColSelection(FALSE);
    SetFixedRowSelection(FALSE);
    SetFixedColumnSelection(FALSE);
    SetHandleTabKey(FALSE);
    SetHeaderSort(TRUE);
    SetDoubleBuffering(TRUE);
    SetTrackFocusCell(FALSE);
    SetRowResize(FALSE);
    SetColumnResize(FALSE);
    SetColumnCount(2);
    SetFixedRowCount(1);
    SetFixedColumnCount(0);
    SetItemText(0, 0, XferString(IDS_XFER_GRID_NAME));
    SetItemText(0, 1, XferString(IDS_XFER_GRID_TIME));

    CRect client;
    GetClientRect(&client);
    int fitted = 0, margin = 0;
    FitRows(client.Height(), GetDefCellHeight(), fitted, margin);
    // The default cells, for each mix of fixed row and fixed column, carry the height for rows
    // added later by SetRowCount; the loop after this sets the rows that exist already.
    const BOOL kinds[4][2] = {{FALSE, FALSE}, {TRUE, FALSE}, {FALSE, TRUE}, {TRUE, TRUE}};
    for (const auto& kind : kinds)
        if (CGridDefaultCell* cell = GetDefaultCell(kind[0], kind[1])) cell->SetHeight(fitted);
    for (int row = 0; row < GetRowCount(); ++row)
        SetRowHeight(row, fitted);
    if (margin > 0) {
        WINDOWPLACEMENT place{};
        place.length = sizeof place;
        if (GetWindowPlacement(&place)) {
            place.rcNormalPosition.top += margin;
            place.rcNormalPosition.bottom -= margin;
            SetWindowPlacement(&place);
        }
    }
    AutoSizeColumns();
    ExpandColumnsToFit();
}

BOOL CFilesToGrid::ScanFiles(const CString& directory, const CString& pattern, std::vector<CString>& paths,
                             std::vector<CString>& names, std::vector<FILETIME>* times) {
    // The wide search: names outside the narrow code page stay whole. The
    // search's own attributes and times serve; each file is only checked
    // for read access.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(directory + pattern, &found);
    // When the search matches nothing, only the header row stays and the folder is forgotten, so
    // GetSelectedPath gives no path. TRUE means only that something matched: the lists can still
    // be empty if it was all folders or unreadable files.
    if (search == INVALID_HANDLE_VALUE) {
        SetRowCount(GetFixedRowCount());
        m_strDirectory.Empty();
        return FALSE;
    }
    do {
        // In a do-while loop, continue goes to the condition, so the search still moves on to the
        // next entry.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        CString path = directory + found.cFileName;
        if (_waccess(path, 4) != 0) continue; // readable
        // The lists grow together, so one index means the same file in each; ListFiles relies on
        // this.
        paths.push_back(std::move(path));
        names.emplace_back(found.cFileName);
        if (times) times->push_back(found.ftLastWriteTime);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return TRUE;
}

CString CFilesToGrid::FormatFileTime(const CString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return CString();
    return FormatFileTime(data.ftLastWriteTime);
}

namespace {

// "yyyy/mm/dd  hh:mm:ss" of a time already in local time; zeros and -1 for
// a time out of range.
CString FormatLocalTime(const FILETIME* local) {
    SYSTEMTIME t{};
    // All fields change together or not at all; a failed conversion gives "0000/00/00
    // -01:-01:-01".
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    if (local && FileTimeToSystemTime(local, &t)) {
        year = t.wYear;
        month = t.wMonth;
        day = t.wDay;
        hour = t.wHour;
        minute = t.wMinute;
        second = t.wSecond;
    }
    char text[64];
    snprintf(text, sizeof text, "%.4d/%.2d/%.2d  %.2d:%.2d:%.2d", year, month, day, hour, minute, second);
    return CString(text);
}

// The high half is widened before the shift, as shifting a 32-bit value by 32 bits is undefined.
uint64_t Ticks(const FILETIME& time) {
    return uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// The texts of many times: the local offset, which the conversion takes
// from the present moment, is looked up once for all of them.
std::vector<CString> FormatFileTimes(const std::vector<FILETIME>& times) {
    std::vector<CString> texts;
    texts.reserve(times.size());
    std::optional<int64_t> shift;
    for (const FILETIME& time : times) {
        FILETIME local{};
        if (!shift) {
            // The shift is in units of 100 ns: two hours ahead of UTC is 72000000000. If this
            // conversion fails, shift stays empty and the next time is tried instead.
            if (FileTimeToLocalFileTime(&time, &local)) shift = int64_t(Ticks(local) - Ticks(time));
            texts.push_back(FormatLocalTime(shift ? &local : nullptr));
            continue;
        }
        const uint64_t ticks = Ticks(time);
        // A time that the shift would carry below zero or past 64 bits is converted on its own
        // instead of wrapping round.
        const bool outOfRange =
            *shift < 0 ? ticks < uint64_t(-*shift) : ticks > UINT64_MAX - uint64_t(*shift);
        if (outOfRange) {
            texts.push_back(CFilesToGrid::FormatFileTime(time));
            continue;
        }
        // A negative shift becomes a large unsigned number, and the wrapping addition then
        // subtracts it correctly.
        const uint64_t shifted = ticks + uint64_t(*shift);
        local.dwLowDateTime = DWORD(shifted);
        local.dwHighDateTime = DWORD(shifted >> 32);
        texts.push_back(FormatLocalTime(&local));
    }
    return texts;
}

} // namespace

CString CFilesToGrid::FormatFileTime(const FILETIME& lastWrite) {
    FILETIME local{};
    return FormatLocalTime(FileTimeToLocalFileTime(&lastWrite, &local) ? &local : nullptr);
}

BOOL CFilesToGrid::ListFiles(const CString& directory, const CString& pattern, const CString& selectName) {
    std::vector<CString> paths, names;
    std::vector<FILETIME> times;
    std::vector<CString> timeTexts;
    try {
        ScanFiles(directory, pattern, paths, names, &times);
        timeTexts = FormatFileTimes(times);
        if (!selectName.IsEmpty()) {
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i].CompareNoCase(selectName) == 0) {
                    // The match moves to the front under the name as given: a, b, c with "B"
                    // selected becomes B, a, c. The time texts must follow each step to stay in
                    // line with the names.
                    names.erase(names.begin() + std::ptrdiff_t(i));
                    timeTexts.erase(timeTexts.begin() + std::ptrdiff_t(i));
                    break;
                }
            }
            // The name as given, which another case may not find.
            names.insert(names.begin(), selectName);
            timeTexts.insert(timeTexts.begin(), FormatFileTime(directory + selectName));
        }
        SetRedraw(FALSE);
        // One row more than there are names, for the header; file i goes to row i + 1.
        const BOOL sized = SetRowCount(int(names.size()) + 1);
        SetRedraw(TRUE);
        if (!sized) return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        SetItemText(int(i) + 1, 0, names[i]);
        SetItemText(int(i) + 1, 1, timeTexts[i]);
    }
    if (!names.empty()) {
        SelectRow(1);
        // The focus cell is set only while the grid has the focus; otherwise OnSetFocus sets it
        // later from the selection.
        if (::GetFocus() == GetSafeHwnd())
            SetFocusCell(1, 0);
        else
            SetFocusCell(-1, -1);
    }
    // This must come after ScanFiles, which empties the folder when nothing matches: a selected
    // name without a file still needs it for its path.
    m_strDirectory = directory;
    m_strPattern = pattern;
    m_strSelectName = selectName;
    AutoSizeColumns();
    ExpandColumnsToFit();
    Invalidate();
    return TRUE;
}

void CFilesToGrid::SelectRow(int row) {
    SetSelectedRange(row, 0, row, GetColumnCount() - 1, TRUE);
}

BOOL CFilesToGrid::GetSelectedPath(CString& path) const {
    if (m_strDirectory.IsEmpty()) return FALSE;
    const CCellRange range = GetSelectedCellRange();
    if (!range.IsValid() || range.GetMinRow() < GetFixedRowCount()) return FALSE;
    // The name is read from the cell and not from a list by index, because sorting by the header
    // can reorder the rows.
    const CString name = GetItemText(range.GetMinRow(), 0);
    if (name.IsEmpty()) return FALSE;
    path = m_strDirectory + name;
    return TRUE;
}

// The result is TRUE even when no row matches; the selection is then left as it was.
BOOL CFilesToGrid::SelectPath(const CString& path) {
    for (int row = 0; row < GetRowCount(); ++row) {
        if (m_strDirectory + GetItemText(row, 0) == path) {
            SelectRow(row);
            break;
        }
    }
    return TRUE;
}

// OnKillFocus and ListFiles can leave no focus cell, so it is put back on the selected row here,
// after the base class has run.
void CFilesToGrid::OnSetFocus(CWnd* pOldWnd) {
    CGridCtrl::OnSetFocus(pOldWnd);
    const CCellRange range = GetSelectedCellRange();
    if (range.IsValid()) SetFocusCell(range.GetMinRow(), 0);
}

void CFilesToGrid::OnKillFocus(CWnd* pNewWnd) {
    CGridCtrl::OnKillFocus(pNewWnd);
    SetFocusCell(-1, -1);
}
