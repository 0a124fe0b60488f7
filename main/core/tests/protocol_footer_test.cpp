// A protocol printed from the main program: the footer of every printed page
// names the program's own version, which the result viewer reads from the
// program's version block through the program's string 59342.
#include "protocol_files.h"
#include "startup_fixture.h"
#include "trace_print_fixture.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace protocol_footer_test {
namespace {

using namespace startup_test;
namespace kit = qx::testkit;

class ProtocolFooterTest : public StartupFixture {};

TEST_F(ProtocolFooterTest, EveryPrintedPageNamesTheProgramsVersion) {
    if (!kit::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    trace_test::PdfOnlyPrinting printing(root_);
    ASSERT_TRUE(Start());
    const auto file = root_ / "footer.hmp";
    protocol_files::WriteFile(file, protocol_files::Protocol(6, "Footer"));
    CDocument* doc = app_->OpenDocumentFile(WinPath(file).c_str());
    ASSERT_NE(doc, nullptr);
    kit::Pump();
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const fs::path pdf = docs_ / "print.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    std::string text;
    kit::RunProgram({"pdftotext", "-layout", pdf.string(), "-"}, text);
    // This program's version block says 4.7.123.
    size_t pages = 0, versions = 0;
    for (size_t at = 0; (at = text.find('\f', at)) != std::string::npos; ++at)
        ++pages;
    for (size_t at = 0; (at = text.find("/ V4.07", at)) != std::string::npos; ++at)
        ++versions;
    EXPECT_GE(pages, 1u);
    EXPECT_EQ(versions, pages) << text;
    EXPECT_EQ(text.find("V0.00"), std::string::npos) << text;
}

} // namespace
} // namespace protocol_footer_test
