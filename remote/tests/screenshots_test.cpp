// The screenshot settings' number and prefix fields, the folders of the
// language screens and what cannot be created.
#include "screenshots.h"

#include "testkit/testkit.h"
#include "win/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace tk = qx::testkit;

// The number is read up to the first character that is no digit, limited to 2147483647, then
// increased and padded to five digits: "42x9" gives 00042. Five is a minimum, so 99999 + 1 becomes
// 100000; a minus sign is not counted in it. At the limit, adding 1 changes nothing.
TEST(ScreenNumber, TakesLeadingDigitsClampsAndCountsOn) {
    struct Case {
        const char16_t* typed;
        int add;
        const char16_t* number;
    } cases[] = {
        {u"12", 0, u"00012"},
        {u"abc", 0, u"00000"},
        {u"00007", 1, u"00008"},
        {u"42x9", 0, u"00042"},
        {u"-3", 0, u"-00003"},
        {u"99999", 1, u"100000"},
        {u"99999999999999", 0, u"2147483647"},
        {u"2147483647", 1, u"2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.number), ScreenNumberText(c.typed, c.add)) << qx::ToUtf8(c.typed);
}

// Backslash, slash and colon are dropped and dots are kept. Without a separator the dots are plain
// characters of the name, so the file stays in the language's folder.
TEST(ScreenPrefix, NoPathSeparatorsReachTheFileName) {
    EXPECT_EQ(CString(u"Disp_"), SafeFilePrefix(u"Disp_"));
    EXPECT_EQ(CString(u"....evil"), SafeFilePrefix(u"..\\..\\evil"));
    EXPECT_EQ(CString(u"Cx"), SafeFilePrefix(u"C:/x"));
    ScreenSettings s{u"C:\\Shots\\", u"..\\up_", u"00003"};
    EXPECT_EQ(CString(u"C:\\Shots\\eng\\..up_00003.bmp"), LanguageScreenTarget(1, s).path);
}

class ScreenFolders : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / "screen_folders";
        // What an aborted run left behind would spoil the count of folders below root.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        for (auto& problem : tk::TakeProblems())
            ADD_FAILURE() << problem;
    }
    CString Win(const std::filesystem::path& p) { return CString(qx::WinPath(p.string()).c_str()); }
    std::filesystem::path root;
};

TEST_F(ScreenFolders, TheFolderAndItsSixteenLanguagesAreCreated) {
    CreateScreenFolders(Win(root / "Bmps") + u"\\");
    for (const char* sub : {"ger", "eng", "nl", "cyr"})
        EXPECT_TRUE(std::filesystem::is_directory(root / "Bmps" / sub)) << sub;
    // The folder itself and its 16 languages. The iterator goes through everything below root, so
    // a stray file would be counted too.
    EXPECT_EQ(17, std::distance(std::filesystem::recursive_directory_iterator(root),
                                std::filesystem::recursive_directory_iterator()));
}

TEST_F(ScreenFolders, MissingFoldersAboveAreMadeToo) {
    tk::MessageBoxSeen seen;
    // No box is expected; the answer is there so that one that does appear is recorded and its
    // text shown. Reset drops the unused answer.
    tk::AnswerMessageBox(IDOK, &seen);
    CreateScreenFolders(Win(root / "Documents" / "Quorix(Plovex)" / "Bmps") + u"\\");
    for (const char* sub : {"ger", "eng", "nl", "cyr"})
        EXPECT_TRUE(std::filesystem::is_directory(root / "Documents" / "Quorix(Plovex)" / "Bmps" / sub)) << sub;
    EXPECT_FALSE(seen.seen) << qx::ToUtf8(seen.text);
    tk::Reset();
}

TEST_F(ScreenFolders, FoldersThatCannotBeCreatedAreListedInOneMessageWithTheReason) {
    // Not even root can make a folder below a plain file.
    std::ofstream(root / "plain") << "x";
    tk::MessageBoxSeen seen;
    tk::AnswerMessageBox(IDOK, &seen);
    CreateScreenFolders(Win(root / "plain" / "Bmps") + u"\\");
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(0u, seen.text.find(u"Check your access rigth to\n\t"));
    // Each folder is listed behind a tab, the first one's being part of the heading checked above,
    // so 17 tabs mean 17 folders.
    EXPECT_EQ(17, std::count(seen.text.begin(), seen.text.end(), u'\t'));
    EXPECT_NE(std::u16string::npos, seen.text.find(u"Bmps/cyr (")) << "shown with /";
    size_t reasons = 0;
    for (size_t at = seen.text.find(u" ("); at != std::u16string::npos; at = seen.text.find(u" (", at + 1))
        ++reasons;
    EXPECT_EQ(17u, reasons) << "each with its reason";
    // The one prepared answer is used up.
    EXPECT_EQ(0u, tk::PendingAnswers());
}

} // namespace
