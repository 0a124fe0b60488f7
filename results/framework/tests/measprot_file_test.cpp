// The old protocol file as the remote program writes it: the address lines
// in front of the blocks taken, and a file read back by ParseFile.
#include "measprot.h"

#include "win/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The first byte is the version and counts towards the length, which must therefore be at least 1.
std::vector<BYTE> Version3Block(int length, BYTE fill) {
    std::vector<BYTE> b(size_t(length), fill);
    b[0] = 3;
    return b;
}

TEST(MeasureProtocolFile, ImageHasTheLinesCutTo39BytesThenTheBlocks) {
    CMeasureProtocol mp;
    mp.m_strCustomer[0] = u"Customer";
    mp.m_strCustomer[3] = CString(u'x', 45);
    ASSERT_TRUE(mp.SetInstallerAddress(u"Installer", u"", u"Straße 1", u""));
    std::vector<BYTE> first = Version3Block(100, 0x21), second(30, 0x42);
    ASSERT_TRUE(mp.BeginReceived(first.data(), int(first.size())));
    ASSERT_TRUE(mp.AddReceived(second.data(), int(second.size())));
    ASSERT_EQ(mp.GetDataLength(), 130);

    // The filler is not zero, so the zero expected at byte 159 must have been written as the
    // terminator.
    std::vector<BYTE> image(320 + 130, 0xEE);
    ASSERT_TRUE(mp.BuildFileImage(image.data(), int(image.size())));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image.data())), "Customer");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image.data() + 120)), std::string(39, 'x'));
    EXPECT_EQ(image[159], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image.data() + 160)), "Installer");
    EXPECT_EQ(image[240 + 4], BYTE(0xDF)) << "8-bit text of the code page";
    EXPECT_TRUE(std::equal(first.begin(), first.end(), image.begin() + 320));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), image.begin() + 420));

    // A buffer the blocks do not fill exactly is refused.
    std::vector<BYTE> longer(image.size() + 1);
    EXPECT_FALSE(mp.BuildFileImage(longer.data(), int(longer.size())));
    std::vector<BYTE> shorter(image.size() - 1);
    EXPECT_FALSE(mp.BuildFileImage(shorter.data(), int(shorter.size())));
    EXPECT_FALSE(mp.BuildFileImage(nullptr, 450));
}

TEST(MeasureProtocolFile, SavedFileReadsBackAndAFailedSaveLeavesNothing) {
    namespace fs = std::filesystem;
    // TMPDIR is used only when it is an absolute path.
    const char* tmp = getenv("TMPDIR");
    const fs::path dir = fs::path(tmp && *tmp == '/' ? tmp : "/tmp") / "measprot_file_test";
    // Clears what a run stopped by a failed assertion left behind, since the cleanup at the end is
    // then skipped.
    fs::remove_all(dir);
    fs::create_directories(dir);
    CMeasureProtocol mp;
    ASSERT_TRUE(mp.SetInstallerAddress(u"Line one", u"Line two", u"", u""));
    std::vector<BYTE> first = Version3Block(120, 0x33), second(10, 0x44);
    mp.BeginReceived(first.data(), int(first.size()));
    mp.AddReceived(second.data(), int(second.size()));
    const fs::path path = dir / "p.HMP";
    ASSERT_TRUE(mp.SaveAs(CString(qx::WinPath(path.string()).c_str())));
    std::ifstream in(path, std::ios::binary);
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), {});
    // 320 bytes of lines plus blocks of 120 and 10.
    ASSERT_EQ(bytes.size(), 450u);
    CMeasureProtocol back;
    back.ParseFile(bytes.data(), int(bytes.size()));
    EXPECT_EQ(back.m_strInstaller[1], CString(u"Line two"));

    // The parent folder is never created, so the file cannot be opened for writing.
    const fs::path missing = dir / "no folder" / "p.HMP";
    EXPECT_FALSE(mp.SaveAs(CString(qx::WinPath(missing.string()).c_str())));
    EXPECT_FALSE(fs::exists(missing));
    fs::remove_all(dir);
}

} // namespace
