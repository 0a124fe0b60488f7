// The "Overview" page: boxes of every kind from a protocol's overview
// record, drawn and clicked through the viewer's test host; older records
// upgraded at load.
#include "pages_host.h"

#include "pages/mpdiagramdlg.h"

namespace pagestest {
namespace {

using viewerhost::RecV6;

// These ids are the line numbers that records carry and cells refer to. They are stored low byte
// first, so kVl6 becomes 05 02 in a cell. kPing and kNoRecord differ in what a test supplies: the
// first gets a record of type 257 and is labelled "Ping", the second gets none and is labelled
// "FAIL".
constexpr WORD kShdsl = 0x0102, kVl6 = 0x0205, kVnc = 0x0307, kFail = 0x0500, kPing = 0x0401,
               kNoRecord = 0x0402, kBeyond = 0x01FF, kBottom = 0x0301;

// Builds a grid of 4 rows by 10 columns with ten boxes, listed in the order in which the page
// later returns them. The tests pick boxes by that index: 0 is kShdsl, 1 is kBottom, 2, 3 and 6
// are the three kVl6 boxes. A cell inserted here shifts the indices in the tests below.
Bytes OverviewRecord(BYTE count = 40) {
    const std::vector<Cell> cells = {
        {0, 0, kShdsl, 0}, {0, 1, kBottom, 0}, {1, 0, kVl6, 0},      {1, 3, kVl6, 0},  {1, 5, kBeyond, 0},
        {2, 0, kVnc, 0},   {2, 5, kVl6, 0},    {2, 7, kNoRecord, 0}, {3, 0, kFail, 0}, {3, 2, kPing, 0},
    };
    // The last link names an id without a box; the count promises 40.
    return RecV6(256, 0, OverviewBody(4, 10, cells, {{kShdsl, kVl6}, {kVl6, kVnc}, {kVnc, 0x0999}}, count));
}

// The tests open a file made of raw records, fetch the page from the view and compare three
// things: the element list of the diagram, the pixels drawn and the bytes of the record in the
// container. Box state lives in the record, so a click can be checked there as well as on the
// screen.
class OverviewPage : public PagesHost {
protected:
    void SetUp() override {
        PagesHost::SetUp();
        StartHost();
    }
    // The cell state bytes of the overview record, row by row.
    BYTE CellState(int row, int column) {
        const BYTE* record = doc->m_pContainer->FindRecord(256, 0);
        // 6 bytes of record header, 5 bytes before the grid, 30 bytes a row and 3 a cell, whose
        // third byte is the state. CellState(2, 5) reads offset 6 + 5 + 60 + 15 + 2 = 88.
        return record[6 + 5 + row * 30 + column * 3 + 2];
    }
    // Backs the "Access" tabs that the records of type 3 produce. The tests count these tabs to
    // see which lines are shown or hidden.
    MpScopedPageClass access{"CAccess", viewerhost::CTestPage::Create, MpPlainFilter, nullptr};
};

TEST_F(OverviewPage, BoxesOfEveryKindWithTheirLabelsLinesAndCount) {
    // Each label needs its source: kPing is named only because a record of type 257 carries its
    // id, while kNoRecord sits in a cell with no such record behind it.
    ASSERT_NE(Open(6, {OverviewRecord(), RecV6(3, kVl6, {1}), RecV6(257, kPing, {1}), RecV6(3, kShdsl, {1})}),
              nullptr);
    auto* page = Page<CMPDiagramDlg>();
    ASSERT_NE(page, nullptr);
    const auto& boxes = page->m_wndDiagram.Elements();
    std::vector<std::pair<WORD, std::u16string>> labels;
    for (INT_PTR i = 0; i < boxes.GetSize(); ++i)
        labels.emplace_back(boxes[i]->m_nId, boxes[i]->m_strText.GetString());
    const std::vector<std::pair<WORD, std::u16string>> expected = {
        {kShdsl, u"SHDSL"},    {kBottom, u"VoIP"}, {kVl6, u"VL 6"},      {kVl6, u"VL 6"},  {kBeyond, u"?"},
        {kVnc, u"VNC server"}, {kVl6, u"VL 6"},    {kNoRecord, u"FAIL"}, {kFail, u"FAIL"}, {kPing, u"Ping"},
    };
    // Compares ids and texts in one go, so the order is checked too: row by row from row 0, by
    // rising column within a row. The empty cells yield no element.
    EXPECT_EQ(labels, expected);
    // Two lines: the third names an id without a box, the rest are empty.
    ASSERT_EQ(page->m_wndDiagram.Lines().GetSize(), 2);
    const CMPDiaElement* shdsl = boxes[0];
    const CMPDiaElement* vl6Last = boxes[6];
    // An id may have several boxes, and a link names only ids. This line starts at the single
    // kShdsl box and must end at index 6, the kVl6 box in row 2, not at the ones in row 1.
    const CMPDiaLines* first = page->m_wndDiagram.Lines()[0];
    EXPECT_EQ(CPoint(first->left, first->top), shdsl->BottomCenter());
    EXPECT_EQ(CPoint(first->right, first->bottom), vl6Last->TopCenter()) << "to the last box with the id";
    // The links start at body byte 125 and the body has 257 bytes, which leaves 132 bytes or 33
    // links of 4 bytes. The promised 40 would run past the end of the record.
    EXPECT_EQ(doc->m_pContainer->FindRecord(256, 0)[6 + 4], 33) << "the count is cut in the record";

    // Bottom row: column 1 is drawn in column 4 with the normal width; the
    // box of column 0 is three columns wider.
    CRect client;
    page->m_wndDiagram.GetClientRect(&client);
    // One tenth of the client width, for the 10 columns of the record. It stays fractional while
    // box edges are whole pixels, hence the tolerance of one pixel for the left edge below.
    const double w = client.Width() / 10.0;
    const CMPDiaElement* bottom = boxes[1];
    EXPECT_NEAR(bottom->left, 4 * w + 0.1 * w, 1.0);
    EXPECT_EQ(bottom->Width(), boxes[2]->Width());
    EXPECT_EQ(shdsl->Width() - boxes[2]->Width(), int(3 * w));
    EXPECT_GT(shdsl->top, boxes[2]->bottom) << "row 0 is the bottom row";
    EXPECT_EQ(page->m_wndDiagram.HitTest(shdsl->CenterPoint().x, shdsl->CenterPoint().y), kShdsl);
    // The top right corner is free: the top row is row 3, and it has boxes in columns 0 and 2
    // only. A miss gives -1.
    EXPECT_EQ(page->m_wndDiagram.HitTest(client.right - 1, 0), -1);
}

// One click writes the state into the record and makes the view build its tabs and the page anew.
// Pointers to the page, its boxes and its window are therefore stale after each click and have to
// be fetched again. Only the point and the document's record carry over.
TEST_F(OverviewPage, ClickHidesAndShowsTheLineOfABox) {
    ASSERT_NE(Open(6, {OverviewRecord(), RecV6(3, kVl6, {1}), RecV6(3, kShdsl, {2})}), nullptr);
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Overview", u"Access", u"Access"}));
    auto* page = Page<CMPDiagramDlg>();
    ASSERT_NE(page, nullptr);
    const CMPDiaElement* box = page->m_wndDiagram.Elements()[2];
    ASSERT_EQ(box->m_nId, kVl6);
    // The same point is clicked and read back as a pixel, so it lies near the left edge, where the
    // fill shows and not the label.
    const CPoint inside(box->left + 4, box->CenterPoint().y);
    HWND diagram = page->m_wndDiagram.GetSafeHwnd();
    ASSERT_TRUE(qx::testkit::RenderToPng(view->GetSafeHwnd(), (tmp / "overview.png").string()));
    EXPECT_TRUE(std::filesystem::file_size(tmp / "overview.png") > 0);
    EXPECT_EQ(qx::testkit::PixelAt(diagram, inside.x, inside.y), CMPDiaElement::kShownFill);
    EXPECT_EQ(qx::testkit::PixelAt(diagram, 2, 2), RGB(255, 255, 255));

    ASSERT_TRUE(qx::testkit::ClickAt(diagram, inside.x, inside.y));
    qx::testkit::Pump();
    // The first matching cell of every row holds the state; the view has
    // rebuilt its tabs without the hidden line's and shows a new overview.
    EXPECT_EQ(CellState(1, 0), 1);
    EXPECT_EQ(CellState(1, 3), 0);
    // Row 1 has two kVl6 cells, in columns 0 and 3, and only the first is marked. Row 2 has its
    // own first match in column 5, so it is marked as well.
    EXPECT_EQ(CellState(2, 5), 1);
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Overview", u"Access"}));
    // The remaining tab must be the one of kShdsl. The number of tabs alone would not tell which
    // of the two lines was hidden.
    EXPECT_EQ(int(view->m_aTabs[1].pRecord->wLine), kShdsl);
    page = Page<CMPDiagramDlg>();
    ASSERT_NE(page, nullptr);
    diagram = page->m_wndDiagram.GetSafeHwnd();
    // The id counts as hidden although its cell in row 1, column 3 still holds 0.
    EXPECT_EQ(page->m_wndDiagram.GetElementState(kVl6), 1);
    EXPECT_EQ(qx::testkit::PixelAt(diagram, inside.x, inside.y), CMPDiaElement::kHiddenFill);
    EXPECT_EQ(page->m_wndDiagram.Elements()[2]->m_crText, CMPDiaElement::kHiddenText);

    // The second click has to go to the new window fetched above; it sets the marked cells back to
    // 0 and brings the tab back.
    ASSERT_TRUE(qx::testkit::ClickAt(diagram, inside.x, inside.y));
    qx::testkit::Pump();
    EXPECT_EQ(CellState(1, 0), 0);
    EXPECT_EQ(CellState(2, 5), 0);
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Overview", u"Access", u"Access"}));
    page = Page<CMPDiagramDlg>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qx::testkit::PixelAt(page->m_wndDiagram.GetSafeHwnd(), inside.x, inside.y),
              CMPDiaElement::kShownFill);

    // A click beside every box changes nothing.
    const int tabs = view->m_wndTabs.GetItemCount();
    ASSERT_TRUE(qx::testkit::ClickAt(page->m_wndDiagram.GetSafeHwnd(), 1, 1));
    qx::testkit::Pump();
    EXPECT_EQ(view->m_wndTabs.GetItemCount(), tabs);
    EXPECT_EQ(CellState(1, 0), 0);
}

// Print is called twice with the same area and a scale of 2: first to measure, then to draw.
// Measuring returns 1100 / 2 = 550, drawing returns the bottom of the area, 1100, in device units.
TEST_F(OverviewPage, PrintDrawsTheBoxesScaledBelowTheAreaTop) {
    ASSERT_NE(Open(6, {OverviewRecord(), RecV6(3, kVl6, {1})}), nullptr);
    auto* page = Page<CMPDiagramDlg>();
    ASSERT_NE(page, nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(1600, 1200, 1, 32, nullptr));
    // A fresh memory DC holds a bitmap of one monochrome pixel, so a real one has to be selected
    // before anything can be drawn. The old one is kept for the end of the test.
    CBitmap* old = dc.SelectObject(&bitmap);
    // The bitmap was created without initial bits, so its content is undefined until it is filled.
    // The check that measuring draws nothing depends on this white.
    dc.FillSolidRect(0, 0, 1600, 1200, RGB(255, 255, 255));
    const CRect area(40, 30, 1500, 1100);
    EXPECT_EQ(page->m_wndDiagram.Print(&dc, area, 2.0, TRUE), 550) << "measured: the bottom unscaled";
    EXPECT_EQ(dc.GetPixel(area.left + 200, area.top + 200), RGB(255, 255, 255)) << "measuring draws nothing";
    EXPECT_EQ(page->m_wndDiagram.Print(&dc, area, 2.0, FALSE), area.bottom);
    // The shown box of VL 6 (row 1) and the hidden look of none: its fill
    // lies at twice its screen place, shifted by the area and the margin.
    const CMPDiaElement* box = page->m_wndDiagram.Elements()[2];
    const int cy = dc.GetTextExtent(u"Wg", 2).cy;
    // Half the text height, taken back to scale 1, rounded and halved again, plus 50. With a text
    // height of 16 this is 8, then 4, and the base is 30 + 4 + 50 = 84.
    const int base = area.top + int(int(cy / 2.0 + 0.5) / 2) + 50;
    const CPoint fill(int(box->left * 2.0) + area.left + 12, int(box->CenterPoint().y * 2.0) + base);
    EXPECT_EQ(dc.GetPixel(fill.x, fill.y), CMPDiaElement::kShownFill);
    // Drawing must leave the text and background colours of the caller's DC at their defaults.
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    // The bitmap is destroyed before the DC, being declared later, and GDI cannot delete a bitmap
    // that is still selected.
    dc.SelectObject(old);
}

TEST_F(OverviewPage, TheCursorIsTheHandOverABoxAndTheToolHitTestNamesIt) {
    ASSERT_NE(Open(6, {OverviewRecord(), RecV6(3, kVl6, {1})}), nullptr);
    auto* page = Page<CMPDiagramDlg>();
    ASSERT_NE(page, nullptr);
    CRect place;
    page->m_wndDiagram.GetWindowRect(&place);
    // Boxes are placed relative to the diagram window, but the page takes points in its own client
    // area. The diagram's corner in page coordinates is the offset between the two.
    page->ScreenToClient(&place);
    const CPoint overBox = page->m_wndDiagram.Elements()[0]->CenterPoint() + place.TopLeft();
    const CPoint beside = place.TopLeft() + CPoint(1, 1);
    auto cursorAt = [&](CPoint p) {
        page->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        // The cursor is read from the window class, where the page sets it on a mouse move. The
        // system cursors are shared, so equal handles mean equal cursors.
        return reinterpret_cast<HCURSOR>(::GetClassLongPtrW(page->GetSafeHwnd(), GCLP_HCURSOR));
    };
    EXPECT_EQ(cursorAt(overBox), ::LoadCursorW(nullptr, IDC_HAND));
    EXPECT_EQ(cursorAt(beside), ::LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(page->OnToolHitTest(overBox, nullptr), kShdsl);
    EXPECT_EQ(page->OnToolHitTest(beside, nullptr), -1);
}

TEST_F(OverviewPage, OlderRecordIsUpgradedAtLoadAndTheNextRecordStaysWhole) {
    Bytes older =
        RecV6(256, 0, OverviewBody(4, 10, {{3, 0, kShdsl, 1}, {2, 0, kVl6, 0}}, {{kShdsl, kVl6}}, 1, true));
    // 6 bytes of header and 256 of body; the upgrade inserts one byte and makes it 263.
    ASSERT_EQ(older.size(), 262u);
    const Bytes after = RecV6(3, kVl6, {7, 8, 9});
    ASSERT_NE(Open(6, {older, after}), nullptr);
    const tagMpRecord* record = Record(256);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(int(record->wLength), 263);
    const BYTE* body = reinterpret_cast<const BYTE*>(record) + 6;
    EXPECT_EQ(body[3], 0);
    EXPECT_EQ(body[4], 1) << "the count moved up";
    EXPECT_EQ(body[5 + 3 * 30], BYTE(kShdsl));
    // The cell in row 3 keeps its state of 1, which shows that the whole grid moved by one byte
    // and not just the count.
    EXPECT_EQ(body[5 + 3 * 30 + 2], 1);
    const BYTE* next = doc->m_pContainer->NextRecord(reinterpret_cast<const BYTE*>(record));
    ASSERT_NE(next, nullptr);
    // Growing the first record by a byte must push the following one along without overwriting its
    // start.
    EXPECT_EQ(Bytes(next, next + after.size()), after);
    EXPECT_FALSE(doc->IsModified());
    auto* page = Page<CMPDiagramDlg>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_wndDiagram.Elements().GetSize(), 2);
    EXPECT_EQ(page->m_wndDiagram.GetElementState(kShdsl), 1);
    EXPECT_EQ(page->m_wndDiagram.Lines().GetSize(), 1);
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Overview", u"Access"}));
}

TEST_F(OverviewPage, ShortAndHostileRecordsAreReadOnlyWithinThemselves) {
    // Older bodies cut short (upgraded at load), with a grid of 0.
    for (size_t cut : {size_t(0), size_t(2), size_t(4), size_t(40), size_t(126), size_t(200)}) {
        SCOPED_TRACE(cut);
        // The count of 255 is far above the 33 links that fit, and the state of 7 is neither 0 nor
        // 1. In this layout the links start at byte 124, so a cut at 126 leaves half of the first
        // link, and a cut at 4 ends just before the first cell.
        Bytes body = OverviewBody(0, 0, {{0, 0, kShdsl, 7}, {1, 0, kVl6, 0}}, {{kShdsl, kVl6}}, 255, true);
        body.resize(cut);
        // The second record follows the cut one directly, so a read past the end would pick up its
        // bytes as cells or links.
        ASSERT_NE(Open(6, {RecV6(256, 0, body), RecV6(3, 0, {1})}, "cut.hmp"), nullptr);
        auto* page = Page<CMPDiagramDlg>();
        ASSERT_NE(page, nullptr);
        // Two cells are filled, so more than two boxes could only come from bytes outside the
        // body.
        EXPECT_LE(page->m_wndDiagram.Elements().GetSize(), 2);
        doc->OnCloseDocument();
        // The closed document must not be used again; the next round opens the rewritten file as a
        // new one.
        doc = nullptr;
        qx::testkit::Pump();
    }
}

} // namespace
} // namespace pagestest
