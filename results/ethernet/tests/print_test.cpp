// Printing a protocol with a set-up record and a traffic-generator record:
// the PDF holds the grids' texts.
#include "eth_host.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace print_test {

namespace fs = std::filesystem;
using namespace ethtest;
using viewerhost::Rec;

class EthPrint : public EthPages {
protected:
    void SetUp() override {
        EthPages::SetUp();
        // A skip in SetUp keeps the test body from running, but TearDown still runs; it then
        // resets a null pointer, which does nothing.
        if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
        printer = std::make_unique<viewerhost::PdfPrinter>(tmp);
    }
    void TearDown() override {
        EthPages::TearDown();
        // Released after the base class has torn down, so the printer is still there while that
        // happens.
        printer.reset();
    }
    std::unique_ptr<viewerhost::PdfPrinter> printer;
};

TEST_F(EthPrint, SetupAndTrafficGeneratorGridsArePrinted) {
    Bytes setup = ZeroBody(361);
    setup[0] = 1;
    SetText(setup, 2 + 208, "PrintProfile");
    // Marks index 7 of the frame-size list as used. The list is 16 bytes long, so the frame table
    // follows it at 2 + 58.
    SetBytes(setup, 2 + 42, {7, 1});
    // The table is addressed by index with 18 bytes an entry: entry 7 starts at 60 + 126 = 186,
    // and its first word is the frame size.
    SetW(setup, 2 + 58 + 18 * 7, 1518);
    Bytes generator = ZeroBody(523);
    generator[0] = 1;
    // The rate is in kbit/s, so 7000 is printed as "7 Mbit/s".
    SetD(generator, 8, 7000);
    SetD(generator, 74 + 29, 424242);
    ASSERT_NE(OpenProtocol(6, {Rec(6, 361, setup), Rec(6, 523, generator)}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const fs::path pdf = tmp / "docs" / "print.pdf";
    // SendMessage returns only after the command has been handled, so the file can be looked for
    // at once.
    ASSERT_TRUE(fs::exists(pdf));
    std::string text;
    qx::testkit::RunProgram({"pdftotext", "-layout", pdf.string(), "-"}, text);
    for (const char* expected : {"Profile name:", "PrintProfile", "Frame sizes:", "1518 Byte",
                                 "Bandwidth:", "7 Mbit/s", "Frames OK:", "424242", "Destination reached:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// A throughput record and a frame-loss record of three frame sizes: the
// frame-loss summary and one steps page per frame size are printed.
TEST_F(EthPrint, FrameLossPrintsItsSummaryAndEveryFrameSize) {
    Bytes throughput = ZeroBody(402);
    throughput[0] = 1, throughput[1] = 1;
    SetW(throughput, 28 + 6, 1280);
    SetD(throughput, 28 + 26, 77777);
    throughput[28 + 41] = 2;
    Bytes loss = ZeroBody(404);
    // Direction 1, then three frame sizes and three summary rows.
    loss[0] = 1, loss[1] = 3, loss[2] = 3;
    const WORD sizes[] = {64, 512, 1518};
    const WORD second[] = {1111, 2222, 3333}; // the second step's rate: steps pages only
    for (size_t i = 0; i < 3; ++i) {
        loss[94 + i] = 2;
        for (size_t k = 0; k < 2; ++k) {
            // Every frame size owns 100 slots of 18 bytes, however few it uses. The second step of
            // the second size is slot 101, at 110 + 1818 = 1928.
            const size_t at = 110 + (100 * i + k) * 18;
            SetW(loss, at, sizes[i]);
            // Rates are hundredths of a percent: 4001 prints as "40.01 %" and 1111 as "11.11 %".
            SetW(loss, at + 2, k == 0 ? WORD(4000 + i) : second[i]);
            // Both steps count as succeeded. The summary takes the first of two succeeded steps in
            // a row, here the one with 4000 + i, so the second step's rates can only come from the
            // steps pages.
            loss[at + 16] = 1;
            loss[at + 17] = 2;
        }
    }
    ASSERT_NE(OpenProtocol(6, {Rec(6, 402, throughput), Rec(6, 404, loss)}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const fs::path pdf = tmp / "docs" / "print.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    std::string text;
    qx::testkit::RunProgram({"pdftotext", "-layout", pdf.string(), "-"}, text);
    for (const char* expected : {"1280", "77.777", "Frame loss rate", "40.00 %", "40.01 %", "40.02 %",
                                 "11.11 %", "22.22 %", "33.33 %"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The steps pages' header has "Reached rate" twice; the summary once.
    size_t steps = 0;
    for (size_t at = text.find("Pause frames"); at != std::string::npos;
         at = text.find("Pause frames", at + 1))
        ++steps;
    // One header on the summary and one on each of the three steps pages.
    EXPECT_EQ(steps, 4u) << text;
}

} // namespace print_test
