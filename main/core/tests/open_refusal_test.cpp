// Files that do not open as traces: each is refused with a message that
// names the file and says why, no window is left for it, and the file is
// as it was.
#include "trace_fixture.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace trace_test;

namespace open_refusal_test {
namespace {

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, just as an empty file does.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OpenRefusal : public TraceFixture {};

TEST_F(OpenRefusal, EveryFileThatIsNoReadableTraceIsToldAndLeavesNoWindow) {
    const fs::path good = root_ / "good.qtf";
    ASSERT_TRUE(trace_files::Write(good, {{STRACE_DCH_TN, {1, 2, 3}}}));
    // The damaged cases are cut or patched from these good bytes, so each differs from a readable
    // trace in one way.
    const std::string trace = Bytes(good);
    // version.qtf swaps the single byte at offset 2 for 9 and keeps the length, and 9 is the
    // number its message must name. trace.dat holds the good trace unchanged, so its name alone
    // gets it refused.
    const struct {
        const char* name;
        std::string content; // the file's bytes; "<folder>" makes a folder
        const char* why;
    } cases[] = {
        {"empty.qtf", "", "n'est pas un fichier de trace"},
        {"cut.qtf", trace.substr(0, 40), "est endommagé"},
        {"devices-cut.qtf", trace.substr(0, TRACEFILE_HEADER_SIZE + 20), "est endommagé"},
        {"version.qtf", trace.substr(0, 2) + '\x09' + trace.substr(3), "version 9 ; ce programme ne lit que la version 10"},
        {"text.qtf", "Ceci est un texte.\n", "n'est pas un fichier de trace"},
        {"folder.qtf", "<folder>", "n'est pas un fichier de trace"},
        {"trace.dat", trace, "n'est pas un fichier de trace"},
    };
    ASSERT_TRUE(Start());
    const HWND client = Frame()->m_hWndMDIClient;
    ASSERT_NE(client, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = root_ / c.name;
        if (c.content == "<folder>")
            fs::create_directories(file);
        else
            std::ofstream(file, std::ios::binary) << c.content;
        // Emptied for each case, so that the count of one below covers this file's message alone.
        startup_test::Boxes().clear();
        EXPECT_EQ(app_->OpenDocumentFile(WinPath(file).c_str()), nullptr);
        qx::testkit::Pump();
        ASSERT_EQ(startup_test::Boxes().size(), 1u) << "one message";
        const std::string text = qx::ToUtf8(startup_test::Boxes()[0]);
        EXPECT_NE(text.find(file.string()), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_TRUE(Traces().empty());
        // Traces() being empty is not enough: a child left in the MDI client would be a window
        // without its trace.
        EXPECT_EQ(::GetWindow(client, GW_CHILD), nullptr) << "no window";
        if (c.content != "<folder>") EXPECT_EQ(Bytes(file), c.content) << "the file is unchanged";
    }
}

TEST_F(OpenRefusal, AFileThatCannotBeReadSaysSo) {
    // Permissions do not stop root, so the file would open and the test would fail for no fault of
    // the program.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file whatever its permissions";
    const fs::path file = root_ / "locked.qtf";
    ASSERT_TRUE(trace_files::Write(file, {{STRACE_DCH_TN, {1}}}));
    // Taken away only after the write, which needs them.
    fs::permissions(file, fs::perms::none);
    ASSERT_TRUE(Start());
    EXPECT_EQ(app_->OpenDocumentFile(WinPath(file).c_str()), nullptr);
    ASSERT_EQ(startup_test::Boxes().size(), 1u);
    EXPECT_NE(qx::ToUtf8(startup_test::Boxes()[0]).find("ne peut être lu"), std::string::npos);
    EXPECT_TRUE(Traces().empty());
}

} // namespace
} // namespace open_refusal_test
