// Selection linking of the WLAN scan pages: a row of one grid selects the
// rows of the same network or access point in the other two. Rows outside a
// list and networks without access points leave the other grids unselected.
#include "../mediaresource.h"
#include "mpstrings.h"
#include "wlanscanpage.h"

#include <algorithm>

namespace {

constexpr int kApLastColumn = 7;

int GridRowCount(CSpreadSheet& g) {
    return g.GetRowCount();
}

CString GridCellText(CSpreadSheet& g, int r, int c) {
    // A row outside the grid reads as empty text, which LinkFrom needs when it looks one row below
    // an ID row.
    return r >= 0 && r < GridRowCount(g) ? g.GetItemText(r, c) : CString();
}

void Clear(CSpreadSheet& g) {
    g.SetSelectedRange(g.GetSelectedCellRange(), FALSE, FALSE);
}

// Rows a to b, never the fixed row.
void Select(CSpreadSheet& g, int a, int b, int lastColumn) {
    // The lower bound of 1 matters for SelectBlockByMac, which passes the row above its match and
    // so can reach row 0.
    g.SetSelectedRange(std::max(a, 1), 0, std::max(b, 1), lastColumn, FALSE);
}

// The first row whose column reads the text; -1 if none.
int FirstRow(CSpreadSheet& g, int column, const CString& text) {
    for (int r = 1; r < GridRowCount(g); ++r)
        if (g.GetItemText(r, column) == text) return r;
    return -1;
}

void SelectFirst(CSpreadSheet& g, int column, const CString& text, int lastColumn) {
    const int r = FirstRow(g, column, text);
    if (r < 0)
        Clear(g);
    else
        Select(g, r, r, lastColumn);
}

// The first to the last row whose column reads the text.
void SelectRun(CSpreadSheet& g, int column, const CString& text, int lastColumn) {
    // The selection is one unbroken range: matches in rows 2, 3 and 5 select rows 2 to 5, row 4
    // included.
    int first = -1, last = -1;
    for (int r = 1; r < GridRowCount(g); ++r)
        if (g.GetItemText(r, column) == text) {
            if (first < 0) first = r;
            last = r;
        }
    if (first < 0)
        Clear(g);
    else
        Select(g, first, last, lastColumn);
}

// The leading decimal digits of a text.
long Leading(const CString& text) {
    // Reading stops at the first character that is not a digit, so "12 x" gives 12 and an empty
    // text 0. The bound on v ends the loop after six significant digits at most, well within a
    // long and enough for the highest ID, 65535 + 1.
    long v = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9' && v < 100000; ++i)
        v = v * 10 + (text[i] - u'0');
    return v;
}

CString IdText(long n) {
    CString s;
    s.Format(u"%ld", n);
    return s;
}

// The details block (rows of label and value) whose "ID" rows read the ID,
// consecutive blocks of one ID taken together.
void SelectBlockById(CSpreadSheet& g, const CString& idLabel, const CString& id) {
    int start = -1;
    for (int r = 1; r < GridRowCount(g) && start < 0; ++r)
        if (g.GetItemText(r, 0) == idLabel && g.GetItemText(r, 1) == id) start = r;
    if (start < 0) return Clear(g);
    // The block runs to the last row unless an ID row with another ID follows. With ID rows at 1,
    // 9 and 17 that read 3, 3 and 4, the ID 3 selects rows 1 to 16.
    int end = GridRowCount(g) - 1;
    for (int r = start + 1; r < GridRowCount(g); ++r)
        if (g.GetItemText(r, 0) == idLabel && g.GetItemText(r, 1) != id) {
            end = r - 1;
            break;
        }
    Select(g, start, end, 1);
}

// The details blocks from the one whose "MAC:" row reads the MAC, up to the
// next block of another MAC.
void SelectBlockByMac(CSpreadSheet& g, const CString& macLabel, const CString& mac) {
    int match = -1;
    for (int r = 1; r < GridRowCount(g) && match < 0; ++r)
        if (g.GetItemText(r, 0) == macLabel && g.GetItemText(r, 1) == mac) match = r;
    if (match < 0) return Clear(g);
    // A block starts with its ID row and has the MAC row directly below. The selection therefore
    // starts at match - 1, and the row before the next block is r - 2: with MAC rows at 2 and 10
    // it covers rows 1 to 8.
    int end = GridRowCount(g) - 1;
    for (int r = match + 1; r < GridRowCount(g); ++r)
        if (g.GetItemText(r, 0) == macLabel && g.GetItemText(r, 1) != mac) {
            end = r - 2;
            break;
        }
    Select(g, match - 1, end, 1);
}

} // namespace

// Takes the clicked row back to a network number or a MAC address and looks that up in the other
// two grids. The first two grids are handled and left inside the switches; a click in the details
// falls through to the end. The record stores network numbers from 0 while the grids show them
// from 1, hence the + 1 and - 1 throughout. Without a layout, or with removed set, nothing is
// selected or cleared.
void CWlanScanPage::LinkFrom(int controlId, int r) {
    if (!m_work.layout || m_work.removed) return;
    const WlanScanLayout& l = *m_work.layout;
    const int networkLast = l.timeColumn ? 4 : 3;
    const CString idLabel = MpLoadString(6887), macLabel = MpLoadString(6861);
    const int networks = int(m_work.networkCount), entries = int(m_work.entryCount);

    // The network grid row of the first network entry with the ID (lists).
    auto selectNetworkOf = [&](WORD id) {
        // The number is stored low byte first. Entry i stands in row i + 1 because row 0 is the
        // header.
        for (int i = 0; i < networks; ++i)
            if (WORD(WlanNetwork(m_work, i)[0] | WlanNetwork(m_work, i)[1] << 8) == id)
                return Select(m_gridNetworks, i + 1, i + 1, networkLast);
        Clear(m_gridNetworks);
    };
    auto clearOthers = [&](CSpreadSheet& a, CSpreadSheet& b) {
        Clear(a);
        Clear(b);
    };

    if (l.form == WlanScanForm::Heads) {
        switch (controlId) {
        case IDC_WLAN_SCAN_NETWORKS: {
            WORD n = 0;
            // In this form the network rows stand for the head entries among the access points, so
            // row 3 belongs to the third head; heads counts from 1 as the rows do.
            for (int i = 0, heads = 0; i < entries; ++i)
                if (WlanEntryIsHead(m_work, i) && ++heads == r) {
                    n = WlanEntryNetwork(m_work, i);
                    break;
                }
            int first = -1, last = -1;
            // Compares the leading number of the cell and not its whole text, so characters behind
            // the ID do not prevent a match.
            for (int row = 1; row < GridRowCount(m_gridAccessPoints); ++row)
                if (Leading(m_gridAccessPoints.GetItemText(row, 0)) == long(n) + 1) {
                    if (first < 0) first = row;
                    last = row;
                }
            if (first < 0)
                Clear(m_gridAccessPoints);
            else
                Select(m_gridAccessPoints, first, last, kApLastColumn);
            SelectBlockById(m_gridDetails, idLabel, IdText(long(n) + 1));
            return;
        }
        case IDC_WLAN_SCAN_ACCESS_POINTS:
            if (r < 1 || r >= GridRowCount(m_gridAccessPoints))
                return clearOthers(m_gridNetworks, m_gridDetails);
            SelectFirst(m_gridNetworks, 0, m_gridAccessPoints.GetItemText(r, 0), networkLast);
            SelectBlockByMac(m_gridDetails, macLabel, m_gridAccessPoints.GetItemText(r, 1));
            return;
        }
    } else {
        switch (controlId) {
        case IDC_WLAN_SCAN_NETWORKS: {
            // Here the rows follow the working copy's lists one to one, so row r is network r - 1.
            // Rows past the list have no related rows and clear both other grids.
            if (r < 1 || r > networks) return clearOthers(m_gridAccessPoints, m_gridDetails);
            const BYTE* net = WlanNetwork(m_work, r - 1);
            const WORD n = WORD(net[0] | net[1] << 8);
            int first = -1, last = -1;
            for (int i = 0; i < entries; ++i)
                if (WlanEntryNetwork(m_work, i) == n) {
                    if (first < 0) first = i + 1;
                    last = i + 1;
                }
            if (first < 0)
                Clear(m_gridAccessPoints);
            else
                Select(m_gridAccessPoints, first, last, kApLastColumn);
            // The Suites form has one details row per item, with the ID in column 0 and the MAC in
            // column 1; the other form has blocks of label and value rows.
            if (l.form == WlanScanForm::Suites)
                SelectRun(m_gridDetails, 0, IdText(long(n) + 1), 5);
            else
                SelectBlockById(m_gridDetails, idLabel, IdText(long(n) + 1));
            return;
        }
        case IDC_WLAN_SCAN_ACCESS_POINTS: {
            if (r < 1 || r > entries) return clearOthers(m_gridNetworks, m_gridDetails);
            selectNetworkOf(WlanEntryNetwork(m_work, r - 1));
            const CString mac = m_gridAccessPoints.GetItemText(r, 1);
            if (l.form == WlanScanForm::Suites)
                SelectRun(m_gridDetails, 1, mac, 5);
            else
                SelectBlockByMac(m_gridDetails, macLabel, mac);
            return;
        }
        }
    }
    if (controlId != IDC_WLAN_SCAN_DETAILS) return;
    if (r < 1 || r >= GridRowCount(m_gridDetails)) return clearOthers(m_gridNetworks, m_gridAccessPoints);
    CString id, mac;
    if (l.form == WlanScanForm::Suites) {
        id = m_gridDetails.GetItemText(r, 0);
        mac = m_gridDetails.GetItemText(r, 1);
    } else {
        // Any row of a block may be clicked, so the search goes upwards to the nearest ID row; the
        // MAC is read from the row below it. If no ID row is found, the clicked row itself is
        // used.
        int idRow = r;
        for (int row = r; row >= 0; --row)
            if (m_gridDetails.GetItemText(row, 0) == idLabel) {
                idRow = row;
                break;
            }
        id = m_gridDetails.GetItemText(idRow, 1);
        mac = GridCellText(m_gridDetails, idRow + 1, 1);
    }
    // The Heads form looks for the ID as shown in the network grid; the list forms turn it back
    // into the stored number first, "7" into 6.
    if (l.form == WlanScanForm::Heads)
        SelectFirst(m_gridNetworks, 0, id, networkLast);
    else
        selectNetworkOf(WORD(Leading(id) - 1));
    SelectFirst(m_gridAccessPoints, 1, mac, kApLastColumn);
}
