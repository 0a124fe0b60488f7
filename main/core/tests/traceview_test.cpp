// The trace table view in the running program: rows and headings from the
// decoder, colours by row kind, live records read back in batches, the
// thresholds of loading, and the table settings of a window set.
#include "traceview_fixture.h"

#include "mainfrm.h"
#include "protbar.h"
#include "regstorage.h"
#include "traceviewids.h"

#include <climits>
#include <cstring>
#include <functional>
#include <map>

namespace traceview_table_test {
namespace {

using namespace traceview_test;

// A row as the decoder's FillTraceTable gives it: text and kind per column.
struct DecodedCell {
    // Set by CollectCell for a column the decoder reports; a column it leaves out has no map
    // entry, which the tests keep apart from an empty text.
    std::string text;
    DWORD kind = 0;
};
using DecodedRowCells = std::map<DWORD, DecodedCell>;

// Callback for the decoder's FillTraceTable; ctx is the row map that Reference passes in. A null
// text becomes an empty string, and a column reported twice keeps its last text and kind.
void CollectCell(void* ctx, DWORD column, DWORD, DWORD kind, const char* text) {
    (*static_cast<DecodedRowCells*>(ctx))[column] = {text ? text : "", kind};
}

// Takes the expected texts and colours from the program's own decoder, so the tests compare the
// view with the decoder and not with fixed strings.
class TraceTableTest : public TraceViewFixture {
protected:
    // Decodes one record outside the view. The segment variable starts at 0 on each call, so no
    // reference row depends on the rows decoded before it.
    DecodedRowCells Reference(const trace_files::Rec& r, BYTE protocol) {
        _STRACE rec = trace_files::MakeRecord(r);
        // The same value as kTraceDevice, the device of the records in the file.
        rec.dwDevId = 0x01000100;
        DecodedRowCells cells;
        DWORD segment = 0;
        const tDecodeSettings settings{protocol, 0, &segment};
        app_->GetDecoder()->m_pfnFillTraceTable(&cells, &rec, nullptr, CollectCell, &settings);
        return cells;
    }
    std::string Heading(BYTE protocol, int col) {
        char buffer[256] = {};
        // A result of 0 counts as no heading. The buffer is emptied then, so that the view's
        // heading has to be empty too.
        if (app_->GetDecoder()->m_pfnGetTabInfo(&protocol, col, buffer, 256) == 0) buffer[0] = 0;
        return buffer;
    }
    static std::string Narrow(const CString& s) { return std::string(CStringA(s).GetString()); }
};

TEST_F(TraceTableTest, RowsAreTheDecodersWithNumberAndSourceColumns) {
    ASSERT_TRUE(Start());
    const auto records = MixedRecords(8);
    // The protocol is chosen before the trace is opened, and the new view has to start with it.
    // Protocol 1 has two columns more than protocol 0.
    for (BYTE protocol : {BYTE(0), BYTE(1)}) {
        SCOPED_TRACE(protocol);
        Frame()->SelectDecodeProtocol(protocol);
        CTraceMDIView* view = OpenTrace(records, protocol ? "v5.qtf" : "isdn.qtf");
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->Protocol(), protocol);
        ASSERT_EQ(view->GetColumnCount(), protocol ? 15 : 13);
        ASSERT_EQ(view->GetRowCount(), 1 + 8);
        for (int c = 0; c < view->GetColumnCount(); ++c)
            EXPECT_EQ(Narrow(view->GetItemText(0, c)), Heading(protocol, c)) << c;
        CGridCtrl* grid = view->GetGrid();
        // Row 0 holds the headings, so grid row r shows records[r - 1]: row 1 is record 0 and row
        // 8 is record 7.
        for (int r = 1; r <= 8; ++r) {
            const DecodedRowCells reference = Reference(records[size_t(r - 1)], protocol);
            EXPECT_EQ(Narrow(view->GetItemText(r, 0)), std::to_string(r));
            EXPECT_EQ(Narrow(view->GetItemText(r, 1)), "COM1");
            // The row number and source in columns 0 and 1 are checked by themselves above; the
            // comparison with the decoder starts at column 2.
            for (int c = 2; c < view->GetColumnCount(); ++c) {
                auto it = reference.find(DWORD(c));
                // A column the decoder did not report must be empty in the table. It has no kind,
                // so its colour is not compared.
                const std::string text = it == reference.end() ? "" : it->second.text;
                EXPECT_EQ(Narrow(view->GetItemText(r, c)), text) << r << "," << c;
                if (it == reference.end()) continue;
                CGridCellBase* cell = grid->GetCell(r, c);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->GetTextClr(), CTraceMDIView::RowKindColour(it->second.kind)) << r << "," << c;
            }
            // The number column stays black whatever the kind of the row.
            EXPECT_EQ(grid->GetCell(r, 0)->GetTextClr(), RGB(0, 0, 0));
        }
        // Closing the document destroys its frame and views, so view and grid must not be used
        // after this. The next round opens a window of its own.
        doc_->OnCloseDocument();
        qx::testkit::Pump();
    }
}

// A cell's expanded text ("COM1" in a column too narrow for it) goes at
// once when the table scrolls, when the windows are cascaded or tiled, when
// "Agrandir Décodage" takes the table's room and when another trace window
// becomes the active one.
TEST_F(TraceTableTest, AnExpandedCellGoesWhenItsTableChanges) {
    ASSERT_TRUE(Start());
    // A line down moves the table only if the rows overfill it, hence many more records than the
    // other tests use.
    const auto records = MixedRecords(200);
    CTraceMDIView* other = OpenTrace(records, "other.qtf");
    ASSERT_NE(other, nullptr);
    // The second OpenTrace overwrites child_, so the first window's frame is kept here for the
    // activation case.
    CChildFrame* otherChild = child_;
    CTraceMDIView* view = OpenTrace(records, "tips.qtf");
    ASSERT_NE(view, nullptr);
    CChildFrame* child = child_;
    CGridCtrl* grid = view->GetGrid();
    ASSERT_NE(grid, nullptr);
    // Column 1 is the source column, with the same text in each record row, so the expected tip
    // does not depend on which row is under the mouse after scrolling.
    grid->SetColumnWidth(1, 12);
    CTitleTip* tip = grid->GetTitleTip();
    CMainFrame* f = Frame();
    // act is the change that has to hide the tip; undo brings the table back for the next case.
    // Cascading and tiling need no undo, because the cell's place is asked anew in each round.
    struct Case {
        const char* what;
        std::function<void()> act, undo;
    } cases[] = {
        {"scrolled", [&] { grid->SendMessage(WM_VSCROLL, SB_LINEDOWN); },
         [&] { grid->SendMessage(WM_VSCROLL, SB_TOP); }},
        {"cascaded", [&] { f->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE); }, [] {}},
        {"tiled", [&] { f->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ); }, [] {}},
        {"decode pane enlarged", [&] { child->SendMessage(WM_COMMAND, ID_ENLARGE_DECODE); },
         [&] {
             // Brings back the split with the table, then makes the table the active view again
             // for the next case.
             child->SendMessage(WM_COMMAND, ID_TRACE_AND_DECODE);
             child->SetActiveView(view);
         }},
        {"another trace activated", [&] { f->MDIActivate(otherChild); }, [&] { f->MDIActivate(child); }},
    };
    for (const Case& c : cases) {
        // Lets the layout and painting left by the previous case finish before the cell's
        // rectangle is read.
        qx::testkit::Pump();
        CRect cell;
        ASSERT_TRUE(grid->GetCellRect(3, 1, &cell)) << c.what;
        const CPoint p = cell.CenterPoint();
        // The move is sent straight to the grid in client coordinates, so the position of the real
        // mouse pointer plays no part.
        grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        ASSERT_TRUE(tip->IsWindowVisible()) << c.what;
        EXPECT_EQ(tip->GetTipText(), CString(u"COM1")) << c.what;
        c.act();
        // No messages are pumped between the change and this check: the tip has to be hidden
        // within the change itself, not by a later timer or paint.
        EXPECT_FALSE(tip->IsWindowVisible()) << c.what;
        c.undo();
    }
}

TEST_F(TraceTableTest, RowKindsAreDrawnInTheirColours) {
    ASSERT_TRUE(Start());
    const auto records = MixedRecords(8);
    CTraceMDIView* view = OpenTrace(records);
    ASSERT_NE(view, nullptr);
    CGridCtrl* grid = view->GetGrid();
    ASSERT_NE(grid, nullptr);
    // Equal widths bring several decoded columns into view: 13 columns of 80 make 1040 pixels.
    // Cells that still pass the right edge are skipped below.
    for (int c = 0; c < view->GetColumnCount(); ++c)
        view->SetColumnWidth(c, 80);
    // Selected and focused cells can be drawn in other colours than their row kind's, so both
    // marks are removed before pixels are read.
    grid->SetSelectedRange(-1, -1, -1, -1);
    grid->SetFocusCell(-1, -1);
    qx::testkit::Pump();
    ASSERT_TRUE(qx::testkit::RenderToPng(grid->m_hWnd, (root_ / "table.png").string()));
    // In the first decoded cell of each row, the strongest pixel of its text
    // is nearest to its row kind's colour of all the palette's colours (a
    // band through the text's middle: each pixel is a rendering).
    CRect client;
    grid->GetClientRect(&client);
    int checked = 0;
    for (int r = 1; r <= 8; ++r) {
        const DecodedRowCells reference = Reference(records[size_t(r - 1)], 0);
        // The map runs in ascending column order, so the first cell that passes the checks is the
        // leftmost usable one; the break below ends the row there.
        for (const auto& [column, cell] : reference) {
            if (column < 2 || cell.text.empty() || column >= DWORD(view->GetColumnCount())) continue;
            CRect rc;
            if (!grid->GetCellRect(r, (int)column, &rc) || rc.right > client.right) continue;
            const int middle = rc.CenterPoint().y;
            // Leaves out the cell's edge and takes seven pixel lines and at most 49 columns. With
            // left 160 and middle 100 in an 80 pixel column, x runs from 161 to 209 and y from 97
            // to 103.
            rc = CRect(rc.left + 1, middle - 3, std::min<int>(rc.right - 1, rc.left + 50), middle + 4);
            COLORREF strongest = RGB(255, 255, 255);
            // White gives 0, black 765 and pure red 510. Smoothed edges of letters are paler than
            // their core, so the darkest pixel comes closest to the text colour.
            auto darkness = [](COLORREF c) { return 765 - GetRValue(c) - GetGValue(c) - GetBValue(c); };
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x)
                    if (COLORREF p = qx::testkit::PixelAt(grid->m_hWnd, x, y);
                        darkness(p) > darkness(strongest))
                        strongest = p;
            int nearest = -1;
            long best = LONG_MAX;
            // Squared distance in RGB over the ten palette entries; on a tie the lower index
            // stays. The largest possible value, 3 x 255 x 255 = 195075, fits a long.
            for (int i = 0; i < 10; ++i) {
                const COLORREF c = CTraceMDIView::PaletteColour(i);
                const long dr = long(GetRValue(c)) - GetRValue(strongest),
                           dg = long(GetGValue(c)) - GetGValue(strongest),
                           db = long(GetBValue(c)) - GetBValue(strongest);
                if (dr * dr + dg * dg + db * db < best) best = dr * dr + dg * dg + db * db, nearest = i;
            }
            // Compares colours, not indexes, so two palette entries with the same colour would not
            // matter.
            EXPECT_EQ(CTraceMDIView::PaletteColour(nearest), CTraceMDIView::RowKindColour(cell.kind))
                << "row " << r << " column " << column;
            ++checked;
            break;
        }
    }
    // Without this count, a row whose cells were all skipped would pass unseen.
    EXPECT_EQ(checked, 8);
}

TEST_F(TraceTableTest, LiveRecordsAreReadBackInOneRepaintPerBurst) {
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    auto* child = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    ASSERT_NE(child, nullptr);
    CTraceMDIView* view = child->SplitView().TableView();
    ASSERT_NE(view, nullptr);
    // A word still pending from the start of the recording would mix with the burst below and
    // spoil the repaint count.
    ASSERT_TRUE(WaitUntil([&] { return view->PendingWord() == 0; }));
    // The delivered records carry the id of a device the document already knows.
    const DEVICE_ID id = doc->DeviceDescriptions().at(0).dwDevId;
    view->SetSetting(CTraceMDIView::kAutoSelectLast, 1);
    view->SetSetting(CTraceMDIView::kStopSelectLastBy, 1);
    // The delay has to outlast the three deliveries, so that they fall into one burst before the
    // timer repaints.
    view->SetSetting(CTraceMDIView::kPaintDelay, 200);
    const DWORD before = view->RepaintCount();
    const int rows = view->GetRowCount();
    for (int i = 0; i < 3; ++i)
        Deliver(Record(id, STRACE_DCH_TN, kSetupFrame));
    EXPECT_EQ(view->PendingWord(), 1u) << "later records of a burst leave the word as it is";
    ASSERT_TRUE(WaitUntil([&] { return view->RepaintCount() != before; }));
    // Gives a second, unwanted repaint the chance to happen before the count is checked; otherwise
    // before + 1 could be seen too early.
    qx::testkit::Pump();
    EXPECT_EQ(view->RepaintCount(), before + 1);
    EXPECT_EQ(view->GetRowCount(), rows + 3);
    EXPECT_EQ(view->GetSetting(CTraceMDIView::kAutoSelectLast), 1u)
        << "a pending word of 1 trips no threshold";

    // With no delay the timer fires as soon as the loop runs.
    view->SetSetting(CTraceMDIView::kPaintDelay, 0);
    Deliver(Record(id, STRACE_DCH_NT, kConnectFrame));
    EXPECT_TRUE(qx::testkit::RunUntil([&] { return view->RepaintCount() == before + 2; }, 1000));
    EXPECT_EQ(view->GetRowCount(), rows + 4);

    // A full build of a recording trace trips both thresholds.
    view->SetSetting(CTraceMDIView::kAutoScroll, 1);
    view->SetSetting(CTraceMDIView::kAutoSelectLast, 1);
    // The full build reads the stored records again instead of adding to the rows, so the row
    // count stays at rows + 4.
    view->BuildTable(TRUE, FALSE);
    EXPECT_EQ(view->GetSetting(CTraceMDIView::kAutoSelectLast), 0u);
    EXPECT_EQ(view->GetSetting(CTraceMDIView::kAutoScroll), 0u);
    EXPECT_EQ(view->GetRowCount(), rows + 4);
}

TEST_F(TraceTableTest, AnInformationTextIsNotWrittenTo) {
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    CTraceMDIView* view = doc->FirstTableView();
    ASSERT_NE(view, nullptr);
    // A text that fills its record: nothing may be put behind it.
    _STRACE rec{};
    rec.bType = STRACE_INFO_TEXT;
    // With the length at STRACE_MAX_DATA there is no byte left in abData for a closing zero, so
    // the view has to go by the length or work on a copy.
    rec.wLen = STRACE_MAX_DATA;
    std::memset(rec.abData, 'x', STRACE_MAX_DATA);
    const _STRACE copy = rec;
    view->OnNewRecord(&rec);
    // The whole record is compared, so a changed header field would show as well as a changed
    // text.
    EXPECT_EQ(std::memcmp(&rec, &copy, sizeof(rec)), 0);
}

TEST_F(TraceTableTest, LoadingAFileSwitchesAutoScrollAndSelectOff) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenTrace(MixedRecords(3));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetFocusCell().row, 1) << "the first record row is selected";
    view->SetSetting(CTraceMDIView::kAutoScroll, 1);
    view->SetSetting(CTraceMDIView::kAutoSelectLast, 1);
    // Three records are far below 2048, yet the selection of the last record is expected to go
    // off: loading a file does not depend on reaching this count.
    view->SetSetting(CTraceMDIView::kStopSelectLastBy, 2048);
    view->BuildTable(TRUE, FALSE);
    EXPECT_EQ(view->GetSetting(CTraceMDIView::kAutoScroll), 0u);
    EXPECT_EQ(view->GetSetting(CTraceMDIView::kAutoSelectLast), 0u);
    // The focus is on the first record row, not on the last one, which is row 3 here.
    EXPECT_EQ(view->GetFocusCell().row, 1);
    EXPECT_EQ(view->GetRowCount(), 4);
}

// ---- window settings ---------------------------------------------------------------------------

class TableSettingsTest : public TraceViewFixture {
protected:
    // The registry object lives on this stack frame and goes to the view by address. That works
    // because SendMessage returns only after the message is handled. A failed ASSERT leaves this
    // helper, not the calling test.
    void Load(CTraceMDIView* view, int set) {
        CRegStorage reg;
        ASSERT_TRUE(reg.Open(FALSE));
        view->SendMessage(WM_LOAD_CHILD_LAYOUT, (WPARAM)&reg, set);
    }
    std::vector<int> Widths(CTraceMDIView* view) {
        std::vector<int> out;
        for (int c = 0; c < view->GetColumnCount(); ++c)
            out.push_back(view->GetColumnWidth(c));
        return out;
    }
};

TEST_F(TableSettingsTest, ColumnWidthsComeFromAColArrayOfExactly288Bytes) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenTrace(MixedRecords(2));
    ASSERT_NE(view, nullptr);
    // The array has 72 DWORDs, 24 columns by 3 protocols, with the entry of a column at 3 x column
    // + protocol. 72 x 4 bytes give the 288.
    const int cols = view->GetColumnCount();
    // Protocol 0 (ISDN) at 3 x i: column 2 stored as 3, column 3 as 900,
    // the others 60; the other protocols' entries are 1.
    std::vector<DWORD> array(72, 1);
    for (int i = 0; i < 24; ++i)
        array[size_t(3 * i)] = 60;
    array[6] = 3;
    array[9] = 900;
    PutBinary(WindowKey(7), u"ColArray", array.data(), 288);
    // The client wider than the columns: the last one takes the rest.
    Load(view, 7);
    std::vector<int> widths = Widths(view);
    CRect client;
    view->GetClientRect(&client);
    // Stored widths are brought into range: 3 becomes 5 and 900 becomes 750. With 13 columns the
    // sum is 11 x 60 + 5 + 750 = 1415, and the last column grows only if the client is wider than
    // that.
    std::vector<int> want(size_t(cols), 60);
    want[2] = 5;
    want[3] = 750;
    long sum = 0;
    for (int w : want)
        sum += w;
    if (sum < client.Width()) want.back() += int(client.Width() - sum);
    EXPECT_EQ(widths, want);

    // Sizes one byte and one DWORD off on both sides of 288, and some far from it. Such an array
    // is refused as a whole, even if it is longer than needed, and the columns get 50.
    for (DWORD size : {0u, 4u, 284u, 287u, 289u, 292u, 1000u}) {
        SCOPED_TRACE(size);
        // Four bytes of 7 read as a width would be 0x07070707, far above the maximum, so a column
        // of 50 shows that nothing was taken from the array.
        std::vector<BYTE> raw(size, 7);
        PutBinary(WindowKey(8), u"ColArray", raw.data(), size);
        Load(view, 8);
        widths = Widths(view);
        widths.pop_back(); // widened to fill the client
        EXPECT_EQ(widths, std::vector<int>(size_t(cols - 1), 50));
    }
}

TEST_F(TableSettingsTest, SavingReplacesOnlyTheCurrentProtocolsWidths) {
    ASSERT_TRUE(Start());
    Frame()->SelectDecodeProtocol(1);
    CTraceMDIView* view = OpenTrace(MixedRecords(2));
    ASSERT_NE(view, nullptr);
    std::vector<DWORD> array(72);
    // Each entry has a value of its own, so an entry that was overwritten or moved can be told
    // from one that was kept.
    for (size_t i = 0; i < array.size(); ++i)
        array[i] = DWORD(1000 + i);
    PutBinary(WindowKey(3), u"ColArray", array.data(), 288);
    for (int c = 0; c < view->GetColumnCount(); ++c)
        view->SetColumnWidth(c, 20 + c);
    CRegStorage reg;
    ASSERT_TRUE(reg.Open(FALSE));
    view->SendMessage(WM_SAVE_CHILD_LAYOUT, (WPARAM)&reg, 3);
    const std::vector<BYTE> raw = Raw(WindowKey(3), u"ColArray");
    ASSERT_EQ(raw.size(), 288u);
    std::vector<DWORD> saved(72);
    std::memcpy(saved.data(), raw.data(), 288);
    for (size_t i = 0; i < 72; ++i) {
        // Entry i belongs to protocol i % 3 and column i / 3. Entry 4 is column 1 of protocol 1
        // and becomes 21; entry 5 is another protocol's and stays 1005; entry 46 would be column
        // 15, past the 15 columns of V5, and stays 1046.
        const bool mine = i % 3 == 1 && int(i / 3) < view->GetColumnCount();
        EXPECT_EQ(saved[i], mine ? DWORD(20 + i / 3) : DWORD(1000 + i)) << i;
    }
    // Saving writes the table settings next to the widths. The value names are spelled as they are
    // stored and must match to the letter.
    EXPECT_EQ(Dword(WindowKey(3), u"TMDV_OnPaintDelay(ms)"), 100u);
    EXPECT_EQ(Dword(WindowKey(3), u"TMDV_StopSlectLastBy(Trace)"), 100u);
}

TEST_F(TableSettingsTest, StoredValuesOutOfRangeTakeTheirDefaults) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenTrace(MixedRecords(2));
    ASSERT_NE(view, nullptr);
    // Out of range values are replaced by the default, not moved to the nearest limit: 499 and
    // 5000 both give 750. The rows with 0, 1024 and 8192 as wanted value and stored value alike
    // show numbers that are accepted.
    struct Case {
        const char16_t* name;
        DWORD stored;
        CTraceMDIView::TableSetting setting;
        DWORD want;
    } cases[] = {
        {u"TMDV_MaxWidth(Pixel)", 5000, CTraceMDIView::kMaxWidth, 750},
        {u"TMDV_MaxWidth(Pixel)", 499, CTraceMDIView::kMaxWidth, 750},
        {u"TMDV_OnPaintDelay(ms)", 10001, CTraceMDIView::kPaintDelay, 100},
        {u"TMDV_OnPaintDelay(ms)", 0, CTraceMDIView::kPaintDelay, 0},
        {u"TMDV_CasheRowSize(Trace)", 0, CTraceMDIView::kCacheRowSize, 0xFFFFFFFF},
        {u"TMDV_CasheRowSize(Trace)", 1024, CTraceMDIView::kCacheRowSize, 1024},
        {u"TMDV_AutoScroll(BOOL)", 2, CTraceMDIView::kAutoScroll, 0},
        {u"TMDV_DP_RowCntSelected(Trace)", 101, CTraceMDIView::kPrintDirectRows, 8},
        {u"TMDV_StopAutoscrollBy(Trace)", 8192, CTraceMDIView::kStopAutoscrollBy, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CStringA(CString(c.name)).GetString()) + " " + std::to_string(c.stored));
        PutDword(WindowKey(4), c.name, c.stored);
        Load(view, 4);
        const DWORD got = view->GetSetting(c.setting);
        // 0xFFFFFFFF marks a default that is not one fixed number; only its range from 1 to 1024
        // is checked.
        if (c.want == 0xFFFFFFFF)
            EXPECT_TRUE(got >= 1 && got <= 1024) << got;
        else
            EXPECT_EQ(got, c.want);
    }
}

// The protocol combo box over every protocol, with a window set saved
// while the table showed ISDN (the V5 entries never kept): every column
// stays readable, the widths of each protocol are kept for it, the child
// stays maximised, and the next trace opened is readable too.
TEST_F(TableSettingsTest, TheProtocolComboKeepsTheColumnsReadableAndTheWindowMaximised) {
    ASSERT_TRUE(Start());
    CMainFrame& f = *Frame();
    std::vector<DWORD> array(72, 0);
    for (int i = 0; i < 24; ++i)
        array[size_t(3 * i)] = 70; // ISDN only
    // Stored before OpenTrace, so that the new window finds the set when it is made.
    PutBinary(WindowKey(0), u"ColArray", array.data(), 288);
    CTraceMDIView* view = OpenTrace(MixedRecords(4));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Protocol(), 0);
    f.MDIMaximize(child_);
    qx::testkit::Pump();
    ASSERT_TRUE(child_->IsZoomed());
    // Differs from the stored 70, so the check in the loop can tell the user's width from one read
    // again from the set.
    view->SetColumnWidth(1, 123); // the user's width for ISDN
    // Lies well above 5, the width a stored 3 is raised to, so a column squeezed to that minimum
    // fails the check.
    constexpr int kReadable = 20;
    // SetCurSel sends no notification to the parent, so CBN_SELCHANGE is sent to the frame by
    // hand, as a choice by the user would do.
    auto choose = [&](int index) {
        f.ProtocolBar().m_combo.SetCurSel(index);
        f.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PROTOCOL_COMBO, CBN_SELCHANGE),
                      (LPARAM)f.ProtocolBar().m_combo.m_hWnd);
        qx::testkit::Pump();
    };
    const int protocols = f.ProtocolBar().m_combo.GetCount();
    ASSERT_EQ(protocols, 2);
    // The table starts in ISDN and the entries run 1, 0, 1, 0. Each step is a real change, and the
    // second round returns to widths kept during the first.
    for (int round = 0; round < 2; ++round)
        for (int index = protocols - 1; index >= 0; --index) {
            SCOPED_TRACE("protocol entry " + std::to_string(index) + ", round " + std::to_string(round));
            choose(index);
            // The item data holds the protocol number; the position in the list is not taken for
            // it.
            ASSERT_EQ(view->Protocol(), (BYTE)f.ProtocolBar().m_combo.GetItemData(index));
            ASSERT_GT(view->GetColumnCount(), 2);
            for (int c = 0; c < view->GetColumnCount(); ++c)
                EXPECT_GE(view->GetColumnWidth(c), kReadable) << "column " << c << " collapsed";
            EXPECT_TRUE(child_->IsZoomed()) << "the protocol change restored the window";
            if (view->Protocol() == 0) {
                EXPECT_EQ(view->GetColumnWidth(1), 123) << "ISDN's widths were not kept";
            }
        }

    // V5 again; the window set is saved, and the next trace opened takes it.
    choose(1);
    f.SaveFrameLayout(0);
    CTraceMDIView* next = OpenTrace(MixedRecords(2), "next.qtf");
    ASSERT_NE(next, nullptr);
    // A second window has to open, not the first one be activated again; otherwise the widths
    // below would be those of the old table.
    ASSERT_NE(next, view);
    EXPECT_EQ(next->Protocol(), 1);
    for (int c = 0; c < next->GetColumnCount(); ++c)
        EXPECT_GE(next->GetColumnWidth(c), kReadable) << "column " << c << " of the next trace collapsed";
}

} // namespace
} // namespace traceview_table_test
