// The result view's print job in the viewer's test host: a version-6
// protocol printed to a PDF file through the platform's print path, with
// the header form, the pages of the protocol's records, a warning page, the
// signature block and the footer; the RFC 2544 preselection; Cancel; and
// the print preview.
#include "pages_host.h"
#include "print_test_support.h"

#include "measprotview.h"
#include "mfc/view_print.h"
#include "ui/cdlg_print.h"

#include <fstream>

namespace print_view_test {
namespace {

namespace fs = std::filesystem;
using viewerhost::Bytes;
using viewerhost::RecV6;

enum { IDD_GRID_TEST_PAGE = 7910, IDC_GRID_TEST_TEXT = 7911, IDC_GRID_TEST_GRID = 7912 };

const qx::DialogItem kGridPageItems[] = {
    qx::LText(u"", IDC_GRID_TEST_TEXT, 4, 4, 200, 10),
};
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
        if (m_pRecord) text.Format(u"grid page %d", int(m_pRecord->wType & MP_TYPE_MASK));
        SetDlgItemText(IDC_GRID_TEST_TEXT, text);
        m_grid.Create(CRect(6, 30, 440, 300), this, IDC_GRID_TEST_GRID);
        m_grid.SetRowCount(200);
        m_grid.SetColumnCount(2);
        m_grid.SetFixedRowCount(1);
        m_grid.SetItemText(0, 0, u"Size");
        m_grid.SetItemText(0, 1, u"Loss");
        for (int r = 1; r < 200; ++r) {
            m_grid.SetItemText(r, 0, qx::FromUtf8("fr" + std::to_string(r)).c_str());
            m_grid.SetItemText(r, 1, u"0.00");
        }
        return TRUE;
    }
    static CMDlgView* Create(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot slot) {
        return MpCreatePage<CGridTestPage>(parent, record, container, slot);
    }
    CSpreadSheet m_grid;
};

class PrintView : public pagestest::PagesHost {
protected:
    void SetUp() override {
        PagesHost::SetUp();
        if (printtest::PdfToolsMissing()) GTEST_SKIP() << "poppler tools missing";
        // No printer system: the default printer is a PDF file in Documents.
        fs::create_directories(tmp / "bin");
        fs::create_directories(tmp / "docs");
        std::ofstream(tmp / "bin" / "lpstat") << "#!/bin/sh\nexit 1\n";
        fs::permissions(tmp / "bin" / "lpstat", fs::perms::owner_all);
        const char* p = getenv("PATH");
        oldPath = p ? p : "/usr/bin:/bin";
        setenv("PATH", ((tmp / "bin").string() + ":" + oldPath).c_str(), 1);
        const char* docs = getenv("XDG_DOCUMENTS_DIR");
        oldDocs = docs ? docs : "";
        setenv("XDG_DOCUMENTS_DIR", (tmp / "docs").string().c_str(), 1);
        StartHost();
    }
    void TearDown() override {
        PagesHost::TearDown();
        if (!oldPath.empty()) setenv("PATH", oldPath.c_str(), 1);
        if (oldDocs.empty())
            unsetenv("XDG_DOCUMENTS_DIR");
        else
            setenv("XDG_DOCUMENTS_DIR", oldDocs.c_str(), 1);
    }
    std::vector<std::string> PdfPages(const fs::path& pdf) {
        std::string text;
        qx::testkit::RunProgram({"pdftotext", "-layout", pdf.string(), "-"}, text);
        std::vector<std::string> pages;
        size_t at = 0, ff;
        while ((ff = text.find('\f', at)) != std::string::npos) {
            pages.push_back(text.substr(at, ff - at));
            at = ff + 1;
        }
        return pages;
    }
    static std::string All(const std::vector<std::string>& pages) {
        std::string all;
        for (const std::string& p : pages)
            all += p;
        return all;
    }
    std::string oldPath, oldDocs;
    MpScopedPageClass frameLoss{"CRfc2544FrameLoss", CGridTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass summary{"CRfc2544Common", viewerhost::CTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass config{"CRfc2544CommonCfg", viewerhost::CTestPage::Create, MpPlainFilter, nullptr};
};

TEST_F(PrintView, AProtocolPrintsHeaderPagesWarningSignatureAndFooter) {
    ASSERT_NE(Open(6, {RecV6(337, 0, Bytes{1, 0, 0, 0}), RecV6(999, 0, Bytes{1, 2, 3})}), nullptr);
    view->m_astrCustomer[0] = u"Customer Street 1";
    view->UpdateData(FALSE);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const fs::path pdf = tmp / "docs" / "print.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const auto pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 3u);
    const std::string all = All(pages);
    EXPECT_NE(pages[0].find("Customer Street 1"), std::string::npos) << pages[0]; // the header form
    EXPECT_NE(all.find("grid page 337"), std::string::npos) << all;
    EXPECT_EQ(printtest::Count(all, "Size"), 1);
    for (int r = 1; r < 200; ++r)
        EXPECT_EQ(printtest::Count(all, "fr" + std::to_string(r)), 1) << r;
    EXPECT_NE(all.find("Warning"), std::string::npos);
    // The signature block comes last.
    EXPECT_NE(pages.back().find("Place, Date, Signature:"), std::string::npos) << pages.back();
    EXPECT_GT(all.find("Place, Date, Signature:"), all.find("fr199"));
    // Every page has its footer: the document's title, the customer and the page number.
    for (size_t p = 0; p < pages.size(); ++p) {
        const size_t at = pages[p].find("p.hmp / Customer Street 1 / V");
        ASSERT_NE(at, std::string::npos) << p << pages[p];
        std::string line = pages[p].substr(at, pages[p].find('\n', at) - at);
        line.erase(line.find_last_not_of(' ') + 1);
        EXPECT_EQ(line.substr(line.find_last_of(' ') + 1), std::to_string(p + 1)) << line;
    }
    // The pages printed are let go after the job.
    EXPECT_TRUE(view->m_printPages.empty());
    EXPECT_TRUE(view->m_printLists.IsEmpty());
}

TEST_F(PrintView, TheRfcSummaryPreselectsTheSelectionAndCancelCapturesNothing) {
    ASSERT_NE(Open(6, {RecV6(337, 0, Bytes{1, 0}), RecV6(357, 0, Bytes{1, 2}), RecV6(350, 0, Bytes{1, 2})}),
              nullptr);
    const fs::path pdf = tmp / "chosen.pdf";
    bool selectionChecked = false;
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
    ASSERT_EQ(view->m_vecPrintParts.size(), 3u);
    EXPECT_FALSE(view->m_vecPrintParts[0].bSelected);
    EXPECT_TRUE(view->m_vecPrintParts[1].bSelected);
    EXPECT_TRUE(view->m_vecPrintParts[2].bSelected);

    fs::remove(pdf);
    qx::testkit::OnNextModal([](HWND dlg) { qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL)); });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(view->m_printLists.IsEmpty());
    EXPECT_TRUE(view->m_printPages.empty());
}

} // namespace
} // namespace print_view_test
