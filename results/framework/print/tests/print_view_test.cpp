// The result view's print job in the viewer's test host: a version-6
// protocol printed to a PDF file through the platform's print path, with
// the header form, the pages of the protocol's records, a warning page, the
// signature block and the footer; the RFC 2544 preselection; Cancel; and
// the print preview.
#include "pages_host.h"
#include "testkit/modal_audit.h"
#include "print_test_support.h"

#include "hmp5.h"
#include "measprot.h"
#include "measprotview.h"
#include "mfc/view_print.h"
#include "print/prnmpdlgsubclass.h"
#include "testkit/testkit_layout.h"
#include "ui/cdlg_print.h"

#include <algorithm>
#include <regex>
#include <cstring>
#include <fstream>
#include <map>

namespace print_view_test {
namespace {

namespace fs = std::filesystem;
using viewerhost::Bytes;
using viewerhost::RecV6;

// The template creates only the text control. The grid has an id here but no template item,
// because OnInitDialog creates it at run time.
enum { IDD_GRID_TEST_PAGE = 7910, IDC_GRID_TEST_TEXT = 7911, IDC_GRID_TEST_GRID = 7912 };

const qx::DialogItem kGridPageItems[] = {
    qx::LText(u"", IDC_GRID_TEST_TEXT, 4, 4, 200, 10),
};
// WS_CHILD without WS_POPUP, since the page lives inside a parent window. cx and cy are dialog
// units, while the grid's rectangle in OnInitDialog is in pixels.
const qx::DialogTemplate kGridPage{
    .style = DS_SETFONT | WS_CHILD, .cx = 300, .cy = 200, .items = kGridPageItems};
QX_DIALOG(IDD_GRID_TEST_PAGE, kGridPage);

// A page with a text naming its record and a grid of 200 numbered rows.
class CGridTestPage : public CMDlgView {
public:
    explicit CGridTestPage(CWnd* parent) : CMDlgView(IDD_GRID_TEST_PAGE, parent) {}
    BOOL OnInitDialog() override {
        CMDlgView::OnInitDialog();
        CString text;
        // Without a record the text stays empty. With one, the mask keeps just the type number, so
        // a record of type 337 reads "grid page 337", which the tests look for in the PDF.
        if (m_pRecord) text.Format(u"grid page %d", int(m_pRecord->wType & MP_TYPE_MASK));
        SetDlgItemText(IDC_GRID_TEST_TEXT, text);
        // The grid is 270 pixels high and gets 200 rows, far more than it can show at once, so a
        // printout with every row cannot come from the visible part alone.
        m_grid.Create(CRect(6, 30, 440, 300), this, IDC_GRID_TEST_GRID);
        m_grid.SetRowCount(200);
        m_grid.SetColumnCount(2);
        m_grid.SetFixedRowCount(1);
        m_grid.SetItemText(0, 0, u"Size");
        m_grid.SetItemText(0, 1, u"Loss");
        // Row 0 is the heading, so the data rows run from fr1 to fr199. Each text is unique in its
        // column, which lets a test count every single row in the printed text.
        for (int r = 1; r < 200; ++r) {
            m_grid.SetItemText(r, 0, qx::FromUtf8("fr" + std::to_string(r)).c_str());
            m_grid.SetItemText(r, 1, u"0.00");
        }
        return TRUE;
    }
    // Has the signature that MpScopedPageClass takes as its factory, so the class can be
    // registered under the name of a product page.
    static CMDlgView* Create(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot slot) {
        return MpCreatePage<CGridTestPage>(parent, record, container, slot);
    }
    CSpreadSheet m_grid;
};

enum { IDD_TONE_TEST_PAGE = 7913 };
// Two texts with different fates: the tests expect the first on the page itself and the second in
// the attachment only.
const qx::DialogItem kTonePageItems[] = {
    qx::LText(u"tone page text", 7914, 4, 4, 200, 10),
    qx::LText(u"bits table", 7483, 4, 20, 200, 10),
};
const qx::DialogTemplate kTonePage{
    .style = DS_SETFONT | WS_CHILD, .cx = 300, .cy = 60, .items = kTonePageItems};
QX_DIALOG(IDD_TONE_TEST_PAGE, kTonePage);

// A page holding a per-tone table, printed in the attachment only.
class CToneTestPage : public CMDlgView {
public:
    explicit CToneTestPage(CWnd* parent) : CMDlgView(IDD_TONE_TEST_PAGE, parent) {}
    static CMDlgView* Create(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot slot) {
        return MpCreatePage<CToneTestPage>(parent, record, container, slot);
    }
};

// Pages of the older layout: one with data, one without.
class COlderTestPage : public CMDlgView {
public:
    explicit COlderTestPage(CWnd* parent) : CMDlgView(IDD_TONE_TEST_PAGE, parent) {}
    // Answers yes for any protocol, so a page of this class is expected in the printout of an
    // older file.
    BOOL HasData(CMeasureProtocol* protocol) override { return protocol != nullptr; }
    static CMDlgView* Create(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot slot) {
        return MpCreatePage<COlderTestPage>(parent, record, container, slot);
    }
};
// Derives from the grid page so that a wrongly printed empty page gives itself away: its text
// would begin with "grid page", which the older-protocol test expects nowhere.
class CEmptyOlderPage : public CGridTestPage {
public:
    using CGridTestPage::CGridTestPage;
    BOOL HasData(CMeasureProtocol*) override { return FALSE; }
    static CMDlgView* Create(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot slot) {
        return MpCreatePage<CEmptyOlderPage>(parent, record, container, slot);
    }
};

// Searches under the dialog by id. GetDlgItem sees direct children only, which is enough for rad1,
// rad2 and IDOK but would tie the tests to where the panel's controls are nested.
HWND PanelItem(HWND printDialog, int id) {
    return qx::testkit::Find(qx::testkit::Query{.id = id}, printDialog);
}

// Runs the print commands against a private environment: SetUp redirects PATH, the documents
// folder and the printer choice before the host starts, and TearDown puts them back. The page
// classes are members, so they are registered before SetUp and released after TearDown.
class PrintView : public pagestest::PagesHost {
protected:
    void SetUp() override {
        PagesHost::SetUp();
        if (printtest::PdfToolsMissing()) GTEST_SKIP() << "poppler tools missing";
        // No printer system, and the PDF file printer chosen as the user's
        // printer: its file goes to Documents.
        fs::create_directories(tmp / "bin");
        fs::create_directories(tmp / "docs");
        // The script fails at once, and being first in PATH it hides a real lpstat. It needs the
        // execute permission set below, or the search would pass over it to the next one.
        std::ofstream(tmp / "bin" / "lpstat") << "#!/bin/sh\nexit 1\n";
        fs::permissions(tmp / "bin" / "lpstat", fs::perms::owner_all);
        const char* p = getenv("PATH");
        oldPath = p ? p : "/usr/bin:/bin";
        // The folder is put in front of the old path instead of replacing it, because pdftotext
        // must still be found there.
        setenv("PATH", ((tmp / "bin").string() + ":" + oldPath).c_str(), 1);
        const char* docs = getenv("XDG_DOCUMENTS_DIR");
        oldDocs = docs ? docs : "";
        // A direct print asks for no file name, so this folder decides where its print.pdf
        // appears.
        setenv("XDG_DOCUMENTS_DIR", (tmp / "docs").string().c_str(), 1);
        setenv("PRINTER", "PDF file", 1);
        // Comes last, so that the host already finds the changed environment when it starts.
        StartHost();
    }
    void TearDown() override {
        // The base class cleans up while the variables still have their test values.
        PagesHost::TearDown();
        // oldPath is still empty when SetUp skipped before saving it; PATH was not changed then
        // and is left alone.
        if (!oldPath.empty()) setenv("PATH", oldPath.c_str(), 1);
        unsetenv("PRINTER");
        // Empty is taken as "was not set", so the variable is removed rather than left defined
        // with no value.
        if (oldDocs.empty())
            unsetenv("XDG_DOCUMENTS_DIR");
        else
            setenv("XDG_DOCUMENTS_DIR", oldDocs.c_str(), 1);
    }
    static std::vector<std::string> PdfPages(const fs::path& pdf) {
        return printtest::PdfTextPages(pdf.string());
    }
    static std::string All(const std::vector<std::string>& pages) { return printtest::JoinPages(pages); }
    std::string oldPath, oldDocs;
    // The frame-loss name gets the grid page, which is why record 337 prints as "grid page 337".
    // The two names below get the host's plain page, found in the PDF as "type 357" and "type
    // 350".
    MpScopedPageClass frameLoss{"CRfc2544FrameLoss", CGridTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass summary{"CRfc2544Common", viewerhost::CTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass config{"CRfc2544CommonCfg", viewerhost::CTestPage::Create, MpPlainFilter, nullptr};
};

TEST_F(PrintView, AProtocolPrintsHeaderPagesWarningSignatureAndFooter) {
    ASSERT_NE(Open(6, {RecV6(337, 0, Bytes{1, 0, 0, 0}), RecV6(999, 0, Bytes{1, 2, 3})}), nullptr);
    view->m_astrCustomer[0] = u"Customer Street 1";
    // Copies the members into the header's controls, so that a later transfer from the controls
    // back to the members cannot wipe the value set above.
    view->UpdateData(FALSE);
    // SendMessage returns only after the command has been handled, so the file can be checked
    // straight away. No dialog handler is set up because the direct command prints without asking.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const fs::path pdf = tmp / "docs" / "print.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const auto pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 3u);
    const std::string all = All(pages);
    EXPECT_NE(pages[0].find("Customer Street 1"), std::string::npos) << pages[0]; // the header form
    EXPECT_NE(all.find("grid page 337"), std::string::npos) << all;
    // The grid's heading over its rows on every page that holds some.
    static const std::regex row("fr[0-9]+");
    // Counts the pages with at least one row. If the rows spread over 4 pages, "Size" must occur 4
    // times: a page of rows without a heading, or a heading without rows, breaks the equality.
    const auto holding = std::count_if(pages.begin(), pages.end(),
                                       [](const std::string& page) { return std::regex_search(page, row); });
    EXPECT_EQ(printtest::Count(all, "Size"), holding);
    // Exactly once each, so a row lost or repeated at a page break is noticed. Count matches whole
    // words, so fr1 is not found inside fr10.
    for (int r = 1; r < 200; ++r)
        EXPECT_EQ(printtest::Count(all, "fr" + std::to_string(r)), 1) << r;
    EXPECT_NE(all.find("Warning"), std::string::npos);
    // The signature block comes last.
    EXPECT_NE(pages.back().find("Place, Date, Signature:"), std::string::npos) << pages.back();
    // A missing text would give npos, which is greater than any position; the checks above have
    // already made sure that both texts are there.
    EXPECT_GT(all.find("Place, Date, Signature:"), all.find("fr199"));
    // Every page has its footer: the document's title, the customer and the page number.
    for (size_t p = 0; p < pages.size(); ++p) {
        const size_t at = pages[p].find("p.hmp / Customer Street 1 / V");
        ASSERT_NE(at, std::string::npos) << p << pages[p];
        // Takes the footer from its start to the end of the line, strips the blanks that -layout
        // leaves at the end and compares the last word. For p = 2 a line ending in "3" is right,
        // since pages are numbered from 1.
        std::string line = pages[p].substr(at, pages[p].find('\n', at) - at);
        line.erase(line.find_last_not_of(' ') + 1);
        EXPECT_EQ(line.substr(line.find_last_of(' ') + 1), std::to_string(p + 1)) << line;
    }
    // The pages printed are let go after the job.
    EXPECT_TRUE(view->m_printPages.empty());
    EXPECT_TRUE(view->m_printLists.IsEmpty());
}

// With RFC records in the protocol the dialog opens with the selection already made: 357 and 350
// are in, 337 is out.
TEST_F(PrintView, TheRfcSummaryPreselectsTheSelectionAndCancelCapturesNothing) {
    ASSERT_NE(Open(6, {RecV6(337, 0, Bytes{1, 0}), RecV6(357, 0, Bytes{1, 2}), RecV6(350, 0, Bytes{1, 2})}),
              nullptr);
    const fs::path pdf = tmp / "chosen.pdf";
    bool selectionChecked = false;
    // The handler has to be set up before the command is sent, because SendMessage does not return
    // until the modal dialog is closed, and it is the handler that closes it.
    qx::testkit::OnNextModal([&](HWND dlg) {
        selectionChecked = qx::testkit::CheckState(::GetDlgItem(dlg, rad2)) == BST_CHECKED;
        ::SetDlgItemTextW(dlg, 0x0483, qx::FromUtf8(pdf.string()).c_str());
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(selectionChecked);
    ASSERT_TRUE(fs::exists(pdf));
    const std::string all = All(PdfPages(pdf));
    EXPECT_NE(all.find("type 357"), std::string::npos) << all;
    EXPECT_NE(all.find("type 350"), std::string::npos) << all;
    EXPECT_EQ(all.find("grid page 337"), std::string::npos) << all;
    // The size is asserted before the elements are read. Part 0 is the one left out, in line with
    // the missing "grid page 337" above.
    ASSERT_EQ(view->m_vecPrintParts.size(), 3u);
    EXPECT_FALSE(view->m_vecPrintParts[0].bSelected);
    EXPECT_TRUE(view->m_vecPrintParts[1].bSelected);
    EXPECT_TRUE(view->m_vecPrintParts[2].bSelected);

    // Removes the first job's file, so that a file found after Cancel could only come from the
    // cancelled job.
    fs::remove(pdf);
    qx::testkit::OnNextModal([](HWND dlg) { qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL)); });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(view->m_printLists.IsEmpty());
    EXPECT_TRUE(view->m_printPages.empty());
}

TEST_F(PrintView, ThePanelChoosesThePartsAndTheAttachment) {
    // Registered for this test only and before Open, in addition to the fixture's classes. It
    // gives record 61 its page with the tone table.
    MpScopedPageClass tones{"CX31Enl", CToneTestPage::Create, MpPlainFilter, nullptr};
    ASSERT_NE(Open(6, {RecV6(337, 0, Bytes{1, 0}), RecV6(357, 0, Bytes{1, 2}), RecV6(350, 0, Bytes{1, 2}),
                       RecV6(61, 0, Bytes{1, 2})}),
              nullptr);
    const fs::path pdf = tmp / "panel.pdf";
    std::vector<std::u16string> listed;
    // The two "enabled" flags start as false, so the test fails if the handler never runs.
    bool enabledAtFirst = false, disabledByAll = true, enabledBySelection = false;
    qx::testkit::OnNextModal([&](HWND dlg) {
        HWND list = PanelItem(dlg, IDC_MP_PRINT_PARTS);
        ASSERT_NE(list, nullptr);
        const int count = int(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXT is not told the size of the buffer, so part names have to stay under 128
            // characters.
            WCHAR text[128] = {};
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            listed.push_back(text);
        }
        // The RFC records preselect the selection, so the list is expected to be usable before
        // anything is clicked. rad1 then switches it off and rad2 switches it on again.
        enabledAtFirst = ::IsWindowEnabled(list);
        ::SendMessageW(::GetDlgItem(dlg, rad1), BM_CLICK, 0, 0);
        EXPECT_EQ(qx::testkit::CheckState(::GetDlgItem(dlg, rad1)), BST_CHECKED);
        disabledByAll = !::IsWindowEnabled(list);
        ::SendMessageW(::GetDlgItem(dlg, rad2), BM_CLICK, 0, 0);
        enabledBySelection = ::IsWindowEnabled(list);
        // The tone page and the frame-loss part (table order) instead of
        // the RFC parts.
        ::SendMessageW(list, LB_SETSEL, FALSE, -1);
        ::SendMessageW(list, LB_SETSEL, TRUE, 0);
        ::SendMessageW(list, LB_SETSEL, TRUE, 1);
        // Index -1 above addressed all items and cleared the preselection, so just items 0 and 1
        // are marked when the attachment is added.
        qx::testkit::Click(PanelItem(dlg, IDC_MP_PRINT_ATTACHMENT));
        ::SetDlgItemTextW(dlg, 0x0483, qx::FromUtf8(pdf.string()).c_str());
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(listed.size(), 4u);
    EXPECT_TRUE(enabledAtFirst);
    EXPECT_TRUE(disabledByAll);
    EXPECT_TRUE(enabledBySelection);
    EXPECT_TRUE(view->m_bPrintAttachment);
    ASSERT_TRUE(fs::exists(pdf));
    const auto pages = PdfPages(pdf);
    const std::string all = All(pages);
    EXPECT_NE(all.find("grid page 337"), std::string::npos);
    EXPECT_EQ(all.find("type 357"), std::string::npos);
    EXPECT_EQ(all.find("type 350"), std::string::npos);
    // The tone table is left out of its page and printed in the attachment,
    // on a page after the signature.
    EXPECT_EQ(printtest::Count(all, "tone page text"), 1);
    // The first and the last position are the same, so the table is not printed a second time on
    // its own page.
    EXPECT_EQ(all.find("bits table"), all.rfind("bits table"));
    EXPECT_GT(all.find("bits table"), all.find("Place, Date, Signature:"));
    // The last page belongs to the attachment here, while in a job without one the signature is on
    // the last page.
    EXPECT_EQ(pages.back().find("Place, Date, Signature:"), std::string::npos);
}

// Parts are named in the panel's list and on paper as their tabs are on
// screen, numbers included: the echo test's parts by record byte 8 (from 0),
// the line pairs of SHDSL results by body byte 0 (from 0), others counted
// from 1.
TEST_F(PrintView, PartsAreNamedInTheListAndOnPaperAsOnTheirTabs) {
    // These registrations end with the test. They must exist before Open, which is called once per
    // case in the loop.
    MpScopedPageClass echo{"CXdslEchoTest", viewerhost::CTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass shdsl{"CShdslEx", viewerhost::CTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass result{"CShdslExRes", viewerhost::CTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass eoc{"CShdslExEoc", viewerhost::CTestPage::Create, MpPlainFilter, nullptr};
    // The index is in body byte 2 of the echo records and in body byte 0 of the SHDSL records: 0
    // gives "Part 1" or "Line Pair1", 2 gives "Part 3" or "Line Pair3". Index 1 is left out on
    // purpose of the check: a number merely counted along the list would come out as 2, not 3.
    const struct {
        const char* name;
        std::vector<Bytes> records;
        std::vector<std::u16string> titles;
    } cases[] = {
        {"echo test", {RecV6(196, 0, Bytes{0, 0, 0, 0}), RecV6(218, 0, Bytes{0, 0, 2, 0})},
         {u"Echo test Part 1", u"Echo test Part 3"}},
        {"SHDSL pairs", {RecV6(111, 0, Bytes{0, 0, 0, 0}), RecV6(111, 0, Bytes{2, 0, 0, 0})},
         {u"Line Pair1", u"Line Pair3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(6, c.records, (std::string(c.name) + ".hmp").c_str()), nullptr);
        const fs::path pdf = tmp / (std::string(c.name) + ".pdf");
        std::vector<std::u16string> listed;
        qx::testkit::OnNextModal([&](HWND dlg) {
            HWND list = PanelItem(dlg, IDC_MP_PRINT_PARTS);
            ASSERT_NE(list, nullptr);
            for (int i = 0, n = int(::SendMessageW(list, LB_GETCOUNT, 0, 0)); i < n; ++i) {
                WCHAR text[128] = {};
                ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                listed.push_back(text);
            }
            ::SetDlgItemTextW(dlg, 0x0483, qx::FromUtf8(pdf.string()).c_str());
            qx::testkit::Click(::GetDlgItem(dlg, IDOK));
        });
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        // Compares the whole list, so the order and the number of the parts count as well as their
        // names.
        EXPECT_EQ(listed, c.titles);
        ASSERT_TRUE(fs::exists(pdf));
        const std::string all = All(PdfPages(pdf));
        for (const std::u16string& title : c.titles)
            EXPECT_GE(printtest::Count(all, qx::ToUtf8(title)), 1) << all;
        // "Pair0" would be the raw index printed without adding 1, and "%d" a title whose number
        // was never filled in.
        EXPECT_EQ(all.find("Pair0"), std::string::npos) << all;
        EXPECT_EQ(all.find("%d"), std::string::npos) << all;
    }
}

// The header's labels print whole, each ending before the value beside it.
TEST_F(PrintView, TheHeaderLabelsPrintWholeBeforeTheirValues) {
    ASSERT_NE(Open(6, {RecV6(999, 0, Bytes{1, 2, 3})}), nullptr);
    view->m_strSerial = u"SN12345678";
    view->m_strFirmware = u"FW1.23.45";
    view->UpdateData(FALSE);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const fs::path pdf = tmp / "docs" / "print.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    std::string html;
    // With -bbox the tool writes one word element per word, with its edges as attributes. The
    // range 1 to 1 limits it to the first page, where the header form is.
    qx::testkit::RunProgram({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf.string(), "-"}, html);
    // Each word's left and right edge, by its text.
    std::map<std::string, std::pair<double, double>> words;
    for (size_t at = 0; (at = html.find("<word ", at)) != std::string::npos;) {
        // Finds the attribute from the current word on and skips its name, the equals sign and the
        // quote: for xMin that is 4 + 2 characters. stod then stops by itself at the closing
        // quote.
        auto attr = [&](const char* name) {
            return std::stod(html.substr(html.find(std::string(name) + "=\"", at) + std::strlen(name) + 2));
        };
        const size_t gt = html.find('>', at), end = html.find("</word>", at);
        // A word that occurs more than once keeps the edges of its last occurrence, so the words
        // looked up below should be unique on the page.
        words[html.substr(gt + 1, end - gt - 1)] = {attr("xMin"), attr("xMax")};
        at = end;
    }
    // The tool splits at blanks, so a label is looked up by its last word. If the print cut it
    // short, that word would not be in the map.
    for (const auto& [label, value] : {std::pair{"number:", "SN12345678"}, std::pair{"Firmware:", "FW1.23.45"}}) {
        ASSERT_TRUE(words.count(label)) << label << " is not printed whole:\n" << html;
        ASSERT_TRUE(words.count(value)) << value;
        EXPECT_LT(words[label].second, words[value].first) << label << " runs into " << value;
    }
}

// The panel widens the print dialog: its "Optionen" group, the parts list
// and the hint beside it show whole inside the dialog, their texts uncut.
TEST_F(PrintView, ThePanelShowsWholeInsideTheDialog) {
    ASSERT_NE(Open(6, {RecV6(337, 0, Bytes{1, 0}), RecV6(357, 0, Bytes{1, 2})}), nullptr);
    std::vector<std::string> problems;
    bool groupInside = false, hintInside = false;
    // Everything is measured inside the handler, as the dialog's windows exist only while it is
    // open. The results are judged after the command returns.
    qx::testkit::OnNextModal([&](HWND dlg) {
        problems = qx::testkit::WindowLayoutProblems(dlg);
        // The client area is converted to screen coordinates below, because GetWindowRect reports
        // the items in those.
        RECT client{};
        ::GetClientRect(dlg, &client);
        ::MapWindowPoints(dlg, nullptr, reinterpret_cast<POINT*>(&client), 2);
        // A text that is not found counts as not inside. The left, right and bottom edges are
        // compared, the sides on which a widened dialog could cut its panel off.
        auto inside = [&](const char16_t* text) {
            RECT r{};
            HWND item = qx::testkit::FindByText(text, dlg);
            return item && ::GetWindowRect(item, &r) && r.left >= client.left && r.right <= client.right &&
                   r.bottom <= client.bottom;
        };
        groupInside = inside(u"Optionen");
        hintInside = inside(u"Mark multiple parts with pressed 'Ctrl' key.");
        qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
    });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(groupInside);
    EXPECT_TRUE(hintInside);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

TEST_F(PrintView, AnAttachmentWithoutToneTablesIsNotPrinted) {
    ASSERT_NE(Open(6, {RecV6(357, 0, Bytes{1, 2})}), nullptr);
    // Prints the same protocol with or without the attachment and returns the pages, so the two
    // runs differ in nothing but the tick. Capturing by reference works because the dialog is over
    // before the lambda returns.
    auto print = [&](bool attachment) {
        const fs::path pdf = tmp / (attachment ? "with.pdf" : "without.pdf");
        qx::testkit::OnNextModal([&](HWND dlg) {
            if (attachment) qx::testkit::Click(PanelItem(dlg, IDC_MP_PRINT_ATTACHMENT));
            ::SetDlgItemTextW(dlg, 0x0483, qx::FromUtf8(pdf.string()).c_str());
            qx::testkit::Click(::GetDlgItem(dlg, IDOK));
        });
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        EXPECT_EQ(bool(view->m_bPrintAttachment), attachment);
        return PdfPages(pdf);
    };
    // The declarations run from left to right, so the job without the attachment comes first and
    // the click in the second one turns the option on.
    const auto without = print(false), with = print(true);
    ASSERT_FALSE(without.empty());
    // Equal page counts show that the ticked option added no empty attachment page; the signature
    // is therefore still on the last page.
    EXPECT_EQ(with.size(), without.size());
    EXPECT_NE(with.back().find("Place, Date, Signature:"), std::string::npos);
}

TEST_F(PrintView, PreviewPagesDrawnInAnyOrderMatchAndPrintTheSameText) {
    ASSERT_NE(Open(6, {RecV6(337, 0, Bytes{1, 0}), RecV6(999, 0, Bytes{1, 2, 3})}), nullptr);
    CMDIChildWnd* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
    ASSERT_NE(child, nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    // The preview is looked up as the frame's first pane. FromHandlePermanent returns only an
    // object already attached to the window, so the cast sees its real class and not a temporary
    // wrapper.
    auto* preview = dynamic_cast<CPreviewView*>(
        CWnd::FromHandlePermanent(::GetDlgItem(child->m_hWnd, AFX_IDW_PANE_FIRST)));
    ASSERT_NE(preview, nullptr);
    ASSERT_GE(preview->GetPageCount(), 3u);
    // The sides have the ratio of A4: 620 / 877 and 210 / 297 are both about 0.707.
    const CRect rc(0, 0, 620, 877);
    // Draws one page into a bitmap of its own and returns a copy of the pixels, so that drawings
    // made at different times can be compared.
    auto render = [&](UINT page) {
        BITMAPINFO info{};
        // The negative height makes row 0 the top one, which the footer check relies on. At 32
        // bits a row has no padding, so the image is exactly width times height DWORDs.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), rc.Width(), -rc.Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bmp = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc.m_hDC, bmp);
        preview->DrawPage(&dc, rc, page);
        ::GdiFlush();
        // GDI may hold back drawing calls, so the bits are read only after the flush. They are
        // copied because the memory goes away with the bitmap.
        const auto* p = static_cast<const DWORD*>(bits);
        std::vector<DWORD> pixels(p, p + rc.Width() * rc.Height());
        ::SelectObject(dc.m_hDC, old);
        ::DeleteObject(bmp);
        return pixels;
    };
    std::map<UINT, std::vector<DWORD>> first;
    // Page 1 is drawn again after page 2, and page 2 after page 3. Going back like this shows
    // whether a drawing depends on the page drawn before it.
    for (UINT page : {1u, 2u, 1u, 3u, 2u}) {
        auto pixels = render(page);
        if (first.count(page))
            EXPECT_TRUE(first[page] == pixels) << "page " << page << " differs when drawn again";
        else
            first[page] = pixels;
    }
    // Without this, a preview that drew the same picture for every page number would pass the loop
    // above.
    EXPECT_FALSE(first[2] == first[3]);
    // The paper is scaled onto the preview: the footer line stands in the
    // page's last tenth.
    int footerInk = 0;
    // 877 * 9 / 10 is 789, so the rows 789 to 876 are searched. The mask drops the top byte of a
    // pixel, which holds no colour, and anything but white counts as ink.
    for (int y = rc.Height() * 9 / 10; y < rc.Height(); ++y)
        for (int x = 0; x < rc.Width(); ++x)
            footerInk += (first[1][size_t(y * rc.Width() + x)] & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(footerInk, 20);
    // Printing from the preview gives the text of a direct print.
    const fs::path chosen = tmp / "preview.pdf";
    qx::testkit::OnNextModal([&](HWND dlg) {
        ::SetDlgItemTextW(dlg, 0x0483, qx::FromUtf8(chosen.string()).c_str());
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    preview->PrintFromPreview();
    // Handles messages still waiting in the queue before the file is looked for.
    qx::testkit::Pump();
    ASSERT_TRUE(fs::exists(chosen));
    const std::string fromPreview = All(PdfPages(chosen));
    // The printer chosen there is the one of a direct print: its file beside
    // the one chosen, under a free name, told.
    const fs::path direct = tmp / "preview (2).pdf";
    qx::testkit::MessageBoxSeen told;
    // The answer must be ready before the print command, which would otherwise wait at the message
    // box.
    qx::testkit::AnswerMessageBox(IDOK, &told);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(direct));
    EXPECT_TRUE(told.seen);
    EXPECT_EQ(All(PdfPages(direct)), fromPreview);
    // Equal texts could both have been cut short; the last row shows that the whole grid was
    // printed.
    EXPECT_NE(fromPreview.find("fr199"), std::string::npos);
}

TEST_F(PrintView, AnOlderProtocolPrintsItsPagesWithDataOrTheHeaderAndThePageOnScreen) {
    // Two classes with data and one without, so a complete print should contain two pages out of
    // three.
    MpScopedPageClass volt{"CVoltDlg", COlderTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass access{"CAccess", COlderTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass errors{"CErrDlg", CEmptyOlderPage::Create, MpPlainFilter, nullptr};
    // The file begins with a block of 320 bytes. The customer's name takes the first 12, and the
    // zeros after it end the string.
    Bytes file(320, 0);
    std::memcpy(file.data(), "Old customer", 12);
    Bytes image = {2, 5, 1, 2, 26, 11, 5, 14, 30};
    // Zeros fill the second block up to 413 bytes, which makes the file 320 + 413 = 733 bytes
    // long.
    image.resize(413, 0);
    file.insert(file.end(), image.begin(), image.end());
    viewerhost::WriteFile(tmp / "old2.hmp", file);
    doc = OpenDocument(tmp / "old2.hmp");
    view = doc ? ViewOf(doc) : nullptr;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(doc->m_pProtocol, nullptr);
    auto print = [&](bool selection) {
        const fs::path pdf = tmp / (selection ? "old_selection.pdf" : "old_all.pdf");
        // Starts at a value that cannot pass, so a handler that never ran is not mistaken for an
        // empty list.
        size_t listed = 99;
        qx::testkit::OnNextModal([&](HWND dlg) {
            listed = size_t(::SendMessageW(PanelItem(dlg, IDC_MP_PRINT_PARTS), LB_GETCOUNT, 0, 0));
            if (selection) ::SendMessageW(::GetDlgItem(dlg, rad2), BM_CLICK, 0, 0);
            ::SetDlgItemTextW(dlg, 0x0483, qx::FromUtf8(pdf.string()).c_str());
            qx::testkit::Click(::GetDlgItem(dlg, IDOK));
        });
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        EXPECT_EQ(listed, 0u) << "an older protocol lists no parts";
        return All(PdfPages(pdf));
    };
    const std::string all = print(false);
    EXPECT_NE(all.find("Old customer"), std::string::npos) << all;
    // Both pages with data use the tone template and so print the same text, once each.
    EXPECT_EQ(printtest::Count(all, "tone page text"), 2) << all;
    EXPECT_EQ(all.find("grid page"), std::string::npos);
    EXPECT_NE(all.find("Place, Date, Signature:"), std::string::npos);
    const std::string chosen = print(true);
    EXPECT_NE(chosen.find("Old customer"), std::string::npos);
    // The selection means the header and the single page on screen here, without the signature
    // block that ends the complete print.
    EXPECT_EQ(printtest::Count(chosen, "tone page text"), 1) << chosen;
    EXPECT_EQ(chosen.find("Place, Date, Signature:"), std::string::npos);
}

TEST_F(PrintView, TheHostPrintsAContainerItKeeps) {
    const fs::path file = tmp / "received.hmp";
    viewerhost::WriteFile(file, viewerhost::HmpFile(6, {RecV6(357, 0, Bytes{1, 2})}));
    // The container belongs to the test and lies on the stack, so the document may use it for the
    // job but must not delete it or keep a pointer to it.
    CHmp5 container;
    ASSERT_TRUE(container.LoadFromFile(file.string().c_str()));
    // A new document with no protocol loaded by the test, so the "type 357" found in the PDF must
    // come from the container passed in.
    CMeasProtDoc* fresh = NewDocument();
    ASSERT_NE(fresh, nullptr);
    const fs::path pdf = tmp / "host.pdf";
    qx::testkit::OnNextModal([&](HWND dlg) {
        ::SetDlgItemTextW(dlg, 0x0483, qx::FromUtf8(pdf.string()).c_str());
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    EXPECT_TRUE(fresh->PrintContainer(&container));
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_NE(All(PdfPages(pdf)).find("type 357"), std::string::npos);
    // Still the caller's: the document let go of it, its records are intact.
    EXPECT_EQ(fresh->m_pContainer, nullptr);
    EXPECT_NE(container.FindRecord(357, 0), nullptr);
}

} // namespace
} // namespace print_view_test
