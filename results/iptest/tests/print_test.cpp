// A download page printed through the view to the PDF printer: its
// configuration and result rows are in the printout.
#include "iptest_host.h"

#include "testkit/testkit.h"

#include "mfc/afxres.h"

#include <cstdlib>
#include <fstream>

namespace iptest::print_test {

namespace fs = std::filesystem;

class DownloadPrint : public IpTestPages {
protected:
    void SetUp() override {
        if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "pdftotext missing";
        IpTestPages::SetUp();
        // No printer system: the default printer is a PDF file in Documents.
        fs::create_directories(tmp / "bin");
        fs::create_directories(tmp / "docs");
        std::ofstream(tmp / "bin" / "lpstat") << "#!/bin/sh\nexit 1\n";
        fs::permissions(tmp / "bin" / "lpstat", fs::perms::owner_all);
        const char* path = getenv("PATH");
        oldPath = path ? path : "/usr/bin:/bin";
        setenv("PATH", ((tmp / "bin").string() + ":" + oldPath).c_str(), 1);
        const char* docs = getenv("XDG_DOCUMENTS_DIR");
        oldDocs = docs ? docs : "";
        setenv("XDG_DOCUMENTS_DIR", (tmp / "docs").string().c_str(), 1);
    }
    void TearDown() override {
        IpTestPages::TearDown();
        if (!oldPath.empty()) setenv("PATH", oldPath.c_str(), 1);
        if (oldDocs.empty())
            unsetenv("XDG_DOCUMENTS_DIR");
        else
            setenv("XDG_DOCUMENTS_DIR", oldDocs.c_str(), 1);
    }
    std::string oldPath, oldDocs;
};

TEST_F(DownloadPrint, TheDownloadRowsArePrinted) {
    Bytes b(295, 0);
    b[0] = 2;
    b[8] = 1;
    PutText(b, 9, "ftp.example.net");
    PutText(b, 89, "bigfile.bin");
    PutLittleW(b, 149, 6);
    PutText(b, 151, "printuser");
    PutLittleW(b, 268, 6);
    PutLittleD(b, 270, 3000);
    PutLittleD(b, 278, 12000);
    PutLittleD(b, 286, 4000000);
    ASSERT_NE(OpenProtocol(6, {Rec(6, 326, b)}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const fs::path pdf = tmp / "docs" / "print.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    std::string text;
    qx::testkit::RunProgram({"pdftotext", "-layout", pdf.string(), "-"}, text);
    for (const char* row : {"ftp.example.net", "bigfile.bin", "printuser", "*****", "Avg. time per probe:",
                            "00:00:12:000", "4.00 Mbit/s", "Used number of parallel up-/downloads:"})
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
}

} // namespace iptest::print_test
