// The echo test page through the viewer: its own tab, the three curves and
// their readouts, clicks, check boxes, the middle phase's name and the CSV
// file written through the save dialog.
#include "vdsl_host.h"

#include "../../linequal/tests/linequal_host.h"
#include "echotestpage.h"
#include "../../graphs/graph_palette.h"
#include "vdslresource.h"
#include "../../linequal/linequalresource.h"

#include <testkit/testkit.h>
#include <testkit/testkit_filedialog.h>
#include <testkit/small_disk.h>
#include <mfc/file_failure.h>

#include <gtest/gtest.h>
#include <cairo.h>
#include <ui/render.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace echotest_test {
namespace {

using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// The framework's boxes, with the window that owns each.
struct Box {
    // Compared with the page's top-level window, to prove that a box opens in front of the right
    // window.
    HWND owner;
    std::u16string text;
};
// The function-local static is shared by all tests of the process, so a test that counts boxes
// clears the list before it installs RecordBox.
std::vector<Box>& Told() {
    static std::vector<Box> boxes;
    return boxes;
}
// Stands in for the real message box: it answers IDOK at once, so nothing waits for a user. A null
// text becomes an empty string, because a std::u16string can't be built from a null pointer.
int RecordBox(HWND owner, LPCWSTR text, LPCWSTR, UINT) {
    Told().push_back({owner, text ? text : u""});
    return IDOK;
}

// Sample i of curve k: 0x0C80 (12.5) at point 10 of the first curve, whole
// numbers with fractions elsewhere; sample 0's low byte is 0 in every curve.
WORD Sample(UINT k, UINT i) {
    // The general formula would give 0x0A80 here. The special value has a fraction of one half, so
    // the readout "12.50" and the whole plotted value 12 can be told apart.
    if (k == 0 && i == 10) return 0x0C80;
    // The high byte is the whole part, 0 to 100, and the low byte a fraction in quarters. Curve 2
    // at point 10 gives (10 + 14) % 101 = 24 and (30 + 2) % 4 = 0, so 0x1800 or 24.00.
    return WORD((((i + 7 * k) % 101) << 8) | ((i * 3 + k) % 4) * 0x40);
}

// Three blocks of 8196 bytes, one per curve: status byte, cause byte, two zero bytes, then 4096
// little-endian words. The causes differ so that one record covers a known cause, an unknown one
// (0x2A) and the empty text of cause 0.
Bytes EchoBody(BYTE cause1 = 0x2A) {
    Bytes b(3 * 8196, 0);
    const BYTE causes[] = {1, cause1, 0};
    for (UINT k = 0; k < 3; ++k) {
        b[k * 8196] = BYTE(10 + k);
        b[k * 8196 + 1] = causes[k];
        // The words start at byte 4 of the block, and the last one ends at 4 + 2 * 4096 = 8196,
        // exactly where the next block begins.
        for (UINT i = 0; i < 4096; ++i)
            PutLittleW(b, k * 8196 + 4 + 2 * i, Sample(k, i));
    }
    return b;
}

// The file the page must write, built from the samples.
Bytes ExpectedCsv(bool collision) {
    std::string text = collision ? "No;Reverb;Collision;Quiet\n" : "No;Reverb;Medley;Quiet\n";
    for (UINT i = 0; i < 4096; ++i) {
        char line[64];
        // Points count from 1 and the samples are written as raw decimal words, not as the scaled
        // readouts. Point 10 gives the line "11;3200;4544;6144", with 3200 being 0x0C80.
        std::snprintf(line, sizeof line, "%u;%u;%u;%u\n", i + 1, Sample(0, i), Sample(1, i), Sample(2, i));
        text += line;
    }
    Bytes bytes;
    // The file is UTF-16, low byte first and without a byte order mark. The text is plain ASCII,
    // so each high byte is 0.
    for (char c : text) {
        bytes.push_back(BYTE(c));
        bytes.push_back(0);
    }
    return bytes;
}

// A file that can't be opened yields an empty vector, so a missing file fails a comparison with
// expected bytes instead of stopping the test here.
Bytes FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first and last pixel column of the graph's rendering that holds a
// pixel of one of the curve colours; {-1, -1} when none does.
std::pair<int, int> CurveColumns(CWnd& graph) {
    cairo_surface_t* s = qx::ui::RenderWindowToSurface(graph.GetSafeHwnd());
    if (!s) return {-1, -1};
    // Cairo wants pending drawing flushed before the pixel memory is read directly.
    cairo_surface_flush(s);
    std::pair<int, int> span{-1, -1};
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the stride, which cairo may make larger than four bytes per pixel
        // times the width.
        auto* row = (const uint32_t*)(cairo_image_surface_get_data(s) +
                                      (size_t)y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < w; ++x) {
            // The pixel holds red in bits 16 to 23, a COLORREF holds it in its lowest byte. RGB()
            // reorders the channels and the top byte is dropped, so the palette constants compare
            // exactly.
            const COLORREF c = RGB((row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF);
            if (c != graph_palette::kGreen && c != graph_palette::kBlue && c != graph_palette::kRed) continue;
            // The -1 start value marks "nothing found yet". Rows are scanned from the top, so a
            // later row may still move the left edge further left.
            if (span.first < 0 || x < span.first) span.first = x;
            span.second = std::max(span.second, x);
        }
    }
    cairo_surface_destroy(s);
    return span;
}

// Black pixels in row y of the graph's rendering.
int BlackInRow(CWnd& graph, int y) {
    // Returns -1 without a rendering and 0 for a row outside it. Both fall below the width the
    // caller demands, so neither can pass for a drawn line.
    cairo_surface_t* s = qx::ui::RenderWindowToSurface(graph.GetSafeHwnd());
    if (!s) return -1;
    cairo_surface_flush(s);
    int n = 0;
    if (y >= 0 && y < cairo_image_surface_get_height(s)) {
        auto* row = (const uint32_t*)(cairo_image_surface_get_data(s) +
                                      (size_t)y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
            n += (row[x] & 0xFFFFFF) == 0;
    }
    cairo_surface_destroy(s);
    return n;
}

// The using-declarations make these members of the base reachable as public names, so the tests
// can call them without deriving from it.
struct Act : lqtest::TonePages {
    using TonePages::ClickOverviewNear;
    using TonePages::ClickPage;
    using TonePages::ClickZoomTone;
    using TonePages::PressButton;
    using TonePages::ZoomX;
};

// The parameter is the protocol version. It goes both into the opened protocol and into its
// records, so the two agree.
class EchoTest : public vdsltest::VdslPages, public ::testing::WithParamInterface<int> {
protected:
    // Opens a protocol with a single record and returns its painted page. The result is null when
    // the protocol doesn't open or the tab shows another class, so callers check it before use.
    CXdslEchoTest* Show(WORD type, const Bytes& body) {
        if (!OpenProtocol(GetParam(), {Rec(GetParam(), type, body)})) return nullptr;
        auto* page = dynamic_cast<CXdslEchoTest*>(SelectTab(u"Echo test Part 1"));
        // RDW_UPDATENOW paints before the call returns, so a test doesn't depend on a later paint
        // message.
        if (page) page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return page;
    }
    qx::testkit::WorkingDirectoryKeeper keeper;
};

TEST_P(EchoTest, CurvesReadoutsAndClicks) {
    CXdslEchoTest* page = Show(196, EchoBody());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PageText(page, IDC_ECHO_LABEL_MIDDLE), CString(u"Medley"));
    // The status readouts show the first byte of each block, 10 + k: 10 for the first curve and 12
    // for the third.
    EXPECT_EQ(PageText(page, IDC_ECHO_STATUS_REVERB), CString(u"10"));
    EXPECT_EQ(PageText(page, IDC_ECHO_STATUS_QUIET), CString(u"12"));
    EXPECT_EQ(PageText(page, IDC_ECHO_CAUSE_REVERB), CString(u"Ok"));
    EXPECT_EQ(PageText(page, IDC_ECHO_CAUSE_MIDDLE), CString(u"Unkn. [0x2A]"));
    EXPECT_EQ(PageText(page, IDC_ECHO_CAUSE_QUIET), CString());
    for (int id : {IDC_ECHO_SHOW_REVERB, IDC_ECHO_SHOW_MIDDLE, IDC_ECHO_SHOW_QUIET})
        EXPECT_EQ(page->IsDlgButtonChecked(id), UINT(BST_CHECKED));
    EXPECT_EQ(page->m_wndOverview.m_aLines[0].GetSize(), 4096);
    EXPECT_EQ(page->m_wndZoom.m_aLines[2].GetSize(), 4096);
    // The plotted value keeps only the whole part of 12.5, while the readout below shows the
    // fraction too.
    EXPECT_EQ(page->m_wndOverview.m_aLines[0][10].nValue, 12u);

    // Point 10 of the zoomed window: its readouts at (10 + 1) x 4.3125 kHz.
    Act::ClickZoomTone(page, 10);
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString(u"10"));
    EXPECT_EQ(PageText(page, IDC_TONE_KHZ), CString(u"47.4375"));
    EXPECT_EQ(PageText(page, IDC_ECHO_REVERB), CString(u"12.50"));
    EXPECT_EQ(PageText(page, IDC_ECHO_QUIET), CString(u"24.00"));

    // Left of the zoom graph's plot: nothing changes.
    Act::ClickPage(page, page->Zoom(),
                   Act::ZoomX(page, page->Zoom().m_nZoomFirst) - 4 - int(page->Zoom().m_fXStep));
    // That click lands one bar step and 4 pixels left of the first zoomed tone, so the cursor must
    // still stand on 10.
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString(u"10"));

    // The overview is narrower than 4096 tones, so a pixel can't address each tone. The helper
    // returns the tone that it hit, and the cursor is compared with that instead of 4050.
    const UINT far = Act::ClickOverviewNear(page, 4050);
    EXPECT_EQ(page->GetCursorTone(), far);
    // The click moves the zoom window to the last 256 of the 4096 points, 3840 to 4095.
    EXPECT_EQ(page->Zoom().m_nZoomFirst, 3840u);
    EXPECT_EQ(page->Zoom().m_nZoomLast, 4095u);

    // Hiding the middle curve hides it on both graphs; its readout stays.
    qx::testkit::Click(page->GetDlgItem(IDC_ECHO_SHOW_MIDDLE)->GetSafeHwnd());
    qx::testkit::Pump();
    EXPECT_FALSE(page->m_wndOverview.m_bShowLine[1]);
    EXPECT_FALSE(page->m_wndZoom.m_bShowLine[1]);
    EXPECT_TRUE(page->m_wndZoom.m_bShowLine[0]);
    // Tone 4000 lies in the window 3840 to 4095 left by the overview click. Without that click it
    // wouldn't be in view of the zoom graph.
    Act::ClickZoomTone(page, 4000);
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString(u"4000"));
    EXPECT_FALSE(PageText(page, IDC_ECHO_MIDDLE).IsEmpty());
}

// Each curve's key line stands between its label's text and its value
// readout, crossing neither.
TEST_P(EchoTest, KeyLinesStandBetweenTheirLabelsAndValues) {
    CXdslEchoTest* page = Show(196, EchoBody());
    ASSERT_NE(page, nullptr);
    const auto keys = page->GetColourKeys();
    ASSERT_EQ(keys.size(), 3u);
    const int labels[] = {IDC_ECHO_LABEL_REVERB, IDC_ECHO_LABEL_MIDDLE, IDC_ECHO_LABEL_QUIET};
    const int values[] = {IDC_ECHO_REVERB, IDC_ECHO_MIDDLE, IDC_ECHO_QUIET};
    for (size_t k = 0; k < keys.size(); ++k) {
        CWnd* label = page->GetDlgItem(labels[k]);
        CWnd* value = page->GetDlgItem(values[k]);
        ASSERT_TRUE(label && value);
        CRect labelBox, valueBox;
        label->GetWindowRect(&labelBox);
        // GetWindowRect gives screen coordinates. The boxes must be in the page's client
        // coordinates to be compared with the key lines.
        page->ScreenToClient(&labelBox);
        value->GetWindowRect(&valueBox);
        page->ScreenToClient(&valueBox);
        CString text;
        label->GetWindowText(text);
        CClientDC dc(label);
        // The text has to be measured in the label's own font, since a new device context starts
        // with a default one. The old font goes back before the context is destroyed.
        CFont* old = dc.SelectObject(label->GetFont());
        const int textEnd = labelBox.left + dc.GetTextExtent(text).cx;
        dc.SelectObject(old);
        ASSERT_FALSE(text.IsEmpty());
        // The ends are sorted first, so the test doesn't depend on the direction in which a key is
        // drawn.
        const int from = std::min(keys[k].from.x, keys[k].to.x), to = std::max(keys[k].from.x, keys[k].to.x);
        EXPECT_GT(from, textEnd + 2) << "key " << k << " crosses \"" << CStringA(text).GetString() << "\"";
        EXPECT_LT(to, valueBox.left) << "key " << k << " reaches the value";
        EXPECT_GE(to - from, 15) << "key " << k;
    }
}

// Both graphs keep their placeholders' size, and the overview's curves run
// across most of its width as the zoom graph's do.
TEST_P(EchoTest, BothGraphsDrawTheirCurvesAcrossTheirPlaceholders) {
    CXdslEchoTest* page = Show(196, EchoBody());
    ASSERT_NE(page, nullptr);
    for (CWnd* graph : {static_cast<CWnd*>(&page->m_wndOverview), static_cast<CWnd*>(&page->m_wndZoom)}) {
        // The size is in dialog units. MapDialogRect turns it into pixels with the page's font, so
        // the expectation follows the font in use.
        CRect placeholder(0, 0, 385, 64);
        page->MapDialogRect(&placeholder);
        CRect client;
        graph->GetClientRect(&client);
        EXPECT_EQ(client.Width(), placeholder.Width());
        EXPECT_EQ(client.Height(), placeholder.Height());
        const auto [first, last] = CurveColumns(*graph);
        // A first column of -1 means that no curve colour was found. Stopping here keeps that from
        // passing the upper limit of 40 below.
        ASSERT_GE(first, 0);
        EXPECT_LE(first, 40);
        EXPECT_GE(last - first, client.Width() * 3 / 4);
    }
}

// A record too short for its curves: the overview still spans its
// placeholder as the zoom graph does, clicks select nothing and the zoom
// buttons move both windows alike.
TEST_P(EchoTest, WithoutCurvesTheOverviewKeepsItsWidth) {
    Bytes body = EchoBody();
    // 9001 bytes hold the whole first block of 8196 and only 805 bytes of the second. The page
    // still reports 0 tones, so a complete first curve alone isn't shown.
    body.resize(9001);
    CXdslEchoTest* page = Show(218, body);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetData().tones, 0u);
    // The top grid line runs across the plot of each.
    const std::pair<CWnd*, int> graphs[] = {{&page->m_wndOverview, page->m_wndOverview.m_nPlotTop},
                                            {&page->m_wndZoom, page->m_wndZoom.m_nPlotTop}};
    for (const auto& [graph, top] : graphs) {
        CRect client;
        graph->GetClientRect(&client);
        EXPECT_GE(BlackInRow(*graph, top), client.Width() * 3 / 4);
    }
    Act::ClickPage(page, page->Overview(), page->Overview().m_nPlotLeft + 200);
    Act::ClickZoomTone(page, 10);
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString());
    // The zoom buttons move both windows alike.
    for (int button : {IDC_TONE_ZOOM_RIGHT, IDC_TONE_ZOOM_PAGE_RIGHT, IDC_TONE_ZOOM_TO_END}) {
        Act::PressButton(page, button);
        EXPECT_EQ(page->Overview().m_nZoomFirst, page->Zoom().m_nZoomFirst) << button;
    }
}

TEST_P(EchoTest, TheCsvButtonWritesTheCurvesToTheChosenFile) {
    for (WORD type : {WORD(196), WORD(218)}) {
        SCOPED_TRACE(type);
        CXdslEchoTest* page = Show(type, EchoBody());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(PageText(page, IDC_ECHO_LABEL_MIDDLE), CString(type == 218 ? u"Collision:" : u"Medley"));
        // Each type gets its own file name, so the second round doesn't meet the first one's file
        // and its replace question.
        const std::filesystem::path path = tmp / ("echo" + std::to_string(type) + ".csv");
        qx::testkit::FileDialogSeen seen;
        // The answer is queued before the button is pressed, because the dialog opens and closes
        // inside that press.
        qx::testkit::AnswerFileDialog(path.u16string(), &seen);
        Act::PressButton(page, IDC_ECHO_CSV);
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(FileBytes(path), ExpectedCsv(type == 218));
        // Not part of the protocol's export.
        EXPECT_EQ(ExportCsv().find(u"Reverb"), std::u16string::npos);
    }
}

TEST_P(EchoTest, TheCsvButtonAsksBeforeReplacingAFile) {
    CXdslEchoTest* page = Show(196, EchoBody());
    ASSERT_NE(page, nullptr);
    const std::filesystem::path path = tmp / "keep.csv";
    const Bytes old = {'k', 'e', 'e', 'p'};
    // A name typed without extension must lead to the same question about keep.csv as the full
    // name. The round answered with IDYES comes last and shows that the file is then replaced.
    for (const auto& [typed, answer] :
         {std::pair{(tmp / "keep").u16string(), IDNO}, std::pair{path.u16string(), IDNO},
          std::pair{(tmp / "keep").u16string(), IDYES}}) {
        // Every round starts from the same four bytes. The temporary stream closes at the end of
        // the statement, so they are on disk before the page looks.
        std::ofstream(path, std::ios::binary).write("keep", 4);
        qx::testkit::MessageBoxSeen question;
        qx::testkit::AnswerFileDialogAndQuestion(typed, answer, &question);
        EXPECT_EQ(page->WriteCsvFile(), answer == IDYES);
        EXPECT_EQ(question.text, u"keep.csv already exists.\nDo you want to replace it?");
        EXPECT_EQ(FileBytes(path), answer == IDYES ? ExpectedCsv(false) : old);
    }
}

TEST_P(EchoTest, AFailedWriteNamesTheFileAndTheReasonAndLeavesNoFile) {
    CXdslEchoTest* page = Show(196, EchoBody());
    ASSERT_NE(page, nullptr);
    const std::filesystem::path blocker = tmp / "plain-file";
    // A plain file stands where the path needs a directory, so creating echo.csv fails whatever
    // rights the test runs with.
    std::ofstream(blocker) << "x";
    const std::filesystem::path path = blocker / "echo.csv";
    Told().clear();
    const qx::MessageBoxHandler previous = qx::SetMessageBoxHandler(RecordBox);
    qx::testkit::AnswerFileDialog(path.u16string());
    EXPECT_FALSE(page->WriteCsvFile());
    // The earlier handler returns before any ASSERT can leave the test, so later tests don't run
    // with RecordBox installed.
    qx::SetMessageBoxHandler(previous);
    // Has to be fatal, since the following lines index the first entry.
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_NE(Told()[0].text.find(path.u16string()), std::u16string::npos) << qx::ToUtf8(Told()[0].text);
    EXPECT_EQ(Told()[0].owner, ::GetAncestor(page->GetSafeHwnd(), GA_ROOT)) << "in front of the page's window";
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Onto a full file system: the box names the file and the reason, and the
// file that was there keeps every byte.
TEST_P(EchoTest, AWriteOntoAFullDiskIsToldAndKeepsTheOldFile) {
    qx::testkit::SmallDisk disk(64 * 1024);
    // Where the small file system can't be mounted the test is skipped with the reason, not
    // failed.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    CXdslEchoTest* page = Show(196, EchoBody());
    ASSERT_NE(page, nullptr);
    const std::filesystem::path path = std::filesystem::path(disk.Path()) / "echo.csv";
    std::ofstream(path, std::ios::binary) << "the old curves";
    // The old file is written first and only then the remaining space used up. The other order
    // would leave no room for the old file.
    ASSERT_TRUE(disk.Fill());
    Told().clear();
    const qx::MessageBoxHandler previous = qx::SetMessageBoxHandler(RecordBox);
    // The target exists, so two answers are queued: the path for the file dialog and IDYES for the
    // replace question.
    qx::testkit::AnswerFileDialogAndQuestion(path.u16string(), IDYES, nullptr);
    EXPECT_FALSE(page->WriteCsvFile());
    qx::SetMessageBoxHandler(previous);
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_EQ(Told()[0].text, CString(FileFailureText(ERROR_DISK_FULL, path.u16string().c_str())).GetString());
    EXPECT_NE(Told()[0].text.find(path.u16string()), std::u16string::npos);
    EXPECT_EQ(Told()[0].owner, ::GetAncestor(page->GetSafeHwnd(), GA_ROOT));
    EXPECT_EQ(FileBytes(path), Bytes({'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'c', 'u', 'r', 'v', 'e', 's'}));
    // No answer is left over, so the file dialog and the question both really came up.
    EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
}

TEST_P(EchoTest, APageWithoutRecordWritesTheHeaderOnly) {
    ASSERT_NE(OpenProtocol(GetParam(), {}), nullptr);
    // With no record there is no tab to select, so the page is created directly on the view.
    auto page = std::make_unique<CXdslEchoTest>(view);
    ASSERT_TRUE(page->Create(IDD_XDSL_ECHO_TEST, view));
    Act::ClickPage(page.get(), page->Overview(), page->Overview().m_nPlotLeft + 40);
    EXPECT_EQ(PageText(page.get(), IDC_TONE_TONE), CString());
    const std::filesystem::path path = tmp / "empty.csv";
    qx::testkit::AnswerFileDialog(path.u16string());
    EXPECT_TRUE(page->WriteCsvFile());
    // Without a record the middle column is named as for type 196, "Medley".
    const std::string header = "No;Reverb;Medley;Quiet\n";
    Bytes expected;
    for (char c : header) {
        expected.push_back(BYTE(c));
        expected.push_back(0);
    }
    EXPECT_EQ(FileBytes(path), expected);
    // The window goes while the C++ object still exists; the unique_ptr frees the object
    // afterwards.
    page->DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Versions, EchoTest, ::testing::Values(5, 6));

} // namespace
} // namespace echotest_test
