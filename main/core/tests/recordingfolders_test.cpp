// The list of folders recordings were put in: what of a text read from the
// disk counts as a folder, and the list as recordings add to it.
#include "recordingfolders.h"

#include "win/codepage.h"
#include "win/registry_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace recordingfolders_test {
namespace {

namespace fs = std::filesystem;
using recording_folders::Parse;
using namespace std::string_literals;

struct ParseCase {
    const char* what;
    std::string text;
    std::vector<std::u16string> folders;
};

TEST(RecordingFoldersTest, OnlyWholeLinesNamingAnAbsoluteFolderCount) {
    const std::string tooLong = "\\" + std::string(MAX_PATH, 'a');
    const ParseCase cases[] = {
        {"empty", "", {}},
        {"separators dropped", "\\a\\b\\\\\nC:\\\n/c/\n", {u"\\a\\b", u"C:\\", u"/c"}},
        {"line ends of either kind", "\\a\r\n\\b\n", {u"\\a", u"\\b"}},
        {"an unended last line is cut", "\\a\n\\b", {u"\\a"}},
        {"relative, empty, drive only", "a\\b\n\nC:\nC:x\n1:\\x\n", {}},
        {"control characters", "\\a\tb\n\\c\x7f\n\\d\0e\n"s, {}},
        {"not UTF-8", "\\caf\xe9\n\\\xc3\n\\ok\xc3\xa9\n", {u"\\ok\u00e9"}},
        {"longer than a path", tooLong + "\n", {}},
        {"named twice counts where it came last", "\\a\n\\b\n\\a\n", {u"\\b", u"\\a"}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(Parse(c.text), c.folders) << c.what;
    // The last ones, at most kMaxFolders.
    std::string many;
    for (size_t n = 0; n < recording_folders::kMaxFolders + 5; ++n)
        many += "\\f" + std::to_string(n) + "\n";
    const auto kept = Parse(many);
    ASSERT_EQ(kept.size(), recording_folders::kMaxFolders);
    EXPECT_EQ(kept.front(), u"\\f5");
    EXPECT_EQ(Parse(recording_folders::Format(kept)), kept);
}

class RecordingFoldersFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qxfolders-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        setenv("QX_REGISTRY_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QX_REGISTRY_DIR");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(RecordingFoldersFileTest, EachFolderOnceTheOldestGoingWhenFull) {
    EXPECT_TRUE(recording_folders::Read().empty());
    ASSERT_TRUE(recording_folders::RememberFolderOf(u"\\rec\\one\\qtf1.tmp"));
    ASSERT_TRUE(recording_folders::RememberFolderOf(u"/rec/two/qtf2.tmp"));
    ASSERT_TRUE(recording_folders::RememberFolderOf(u"\\rec\\one\\qtf3.tmp"));
    EXPECT_EQ(recording_folders::Read(), (std::vector<std::u16string>{u"\\rec\\one", u"/rec/two"}));
    EXPECT_FALSE(recording_folders::RememberFolderOf(u"qtf4.tmp")) << "no folder";
    // A damaged file: the folders it still names are kept.
    std::ofstream(dir_ / "recording-folders.txt", std::ios::app) << "\x01garbage\n\\rec\\three\n\\cut";
    for (size_t n = 0; n < recording_folders::kMaxFolders; ++n)
        ASSERT_TRUE(recording_folders::RememberFolderOf(u"\\many\\" + qx::FromUtf8(std::to_string(n)) + u"\\q.tmp"));
    const auto folders = recording_folders::Read();
    ASSERT_EQ(folders.size(), recording_folders::kMaxFolders);
    EXPECT_EQ(folders.front(), u"\\many\\0");
    EXPECT_EQ(folders.back(), u"\\many\\31");
}

} // namespace
} // namespace recordingfolders_test
