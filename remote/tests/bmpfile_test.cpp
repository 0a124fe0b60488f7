// Screenshot bitmaps: headers of the three display geometries, known pixels
// of both monochrome layouts, and files written to disk.
#include "bmpfile.h"

#include "testkit/small_disk.h"
#include "testkit/test_windows.h"
#include "ui/commdlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Width and height come first. The pictures are larger than the display: 97 by 32 becomes 102 by
// 38, 128 by 64 becomes 134 by 70, and 320 by 240 becomes 322 by 242.
const DISPLAY_PARAMS kText{97, 32, 4, 3, 0};
const DISPLAY_PARAMS kLed{128, 64, 8, 3, 1};
const DISPLAY_PARAMS kColour{320, 240, 10, 3, 1};

// Bitmap headers are little-endian. Each byte is widened before its shift, so the top one does not
// land in the sign bit of an int.
DWORD Le32(const std::vector<BYTE>& b, size_t at) {
    return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}
WORD Le16(const std::vector<BYTE>& b, size_t at) {
    return WORD(b[at] | b[at + 1] << 8);
}

// A monochrome image's pixel: x from the left, y from the bottom row.
bool Dark(const std::vector<BYTE>& image, int x, int y) {
    const int width = int(Le32(image, 18));
    // Rows are padded to whole 32-bit units: 102 pixels take 16 bytes, 134 take 20.
    const int stride = ((width + 31) / 32) * 4;
    // The leftmost pixel is the highest bit of its byte: x = 10 is bit 0x20 of byte 1. A set bit
    // picks the second palette colour, the dark one.
    return image[BMP_MONO_HEADER_SIZE + y * stride + x / 8] & (0x80 >> (x % 8));
}

// A source with all pixels off except the bytes given as offset and value; offsets must lie below
// BMP_MONO_SOURCE_SIZE.
std::vector<BYTE> Source(std::initializer_list<std::pair<int, BYTE>> bytes) {
    std::vector<BYTE> src(BMP_MONO_SOURCE_SIZE, 0);
    for (auto [at, v] : bytes)
        src[size_t(at)] = v;
    return src;
}

TEST(BmpFile, MonochromeGeometries) {
    struct Case {
        const char* name;
        DISPLAY_PARAMS params;
        // The size of the finished picture, and the bytes its padded rows take: 16 * 38 = 608 and
        // 20 * 70 = 1400.
        int width, height, rowBytes;
    };
    const Case cases[] = {
        {"text family", kText, 102, 38, 608},
        {"LED family", kLed, 134, 70, 1400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A source with every pixel on leaves nothing behind the rows.
        std::vector<BYTE> src(BMP_MONO_SOURCE_SIZE, 0xFF);
        std::vector<BYTE> image = CBmpFile::BuildMonochrome(src.data(), c.params);
        ASSERT_EQ(image.size(), size_t(BMP_MONO_FILE_SIZE));
        EXPECT_EQ(image[0], 0x42);
        EXPECT_EQ(image[1], 0x4D);
        // Both families give the same file size: 62 header bytes and 2048 for pixels, whatever
        // part of those the rows use.
        EXPECT_EQ(Le32(image, 2), 2110u);
        // 14 bytes of file header, 40 of info header and two palette entries of 4 bytes.
        EXPECT_EQ(Le32(image, 10), 62u);
        EXPECT_EQ(Le32(image, 14), 40u);
        EXPECT_EQ(int(Le32(image, 18)), c.width);
        EXPECT_EQ(int(Le32(image, 22)), c.height);
        EXPECT_EQ(Le16(image, 26), 1);
        EXPECT_EQ(Le16(image, 28), 1);
        EXPECT_EQ(Le32(image, 46), 2u);
        EXPECT_EQ(Le32(image, 50), 2u);
        // Light grey is colour 0 and dark grey colour 1, so a clear bit shows light.
        EXPECT_EQ(std::vector<BYTE>(image.begin() + 54, image.begin() + 62),
                  (std::vector<BYTE>{191, 191, 191, 0, 64, 64, 64, 0}));
        EXPECT_EQ(((c.width + 31) / 32) * 4 * c.height, c.rowBytes);
        auto tail = image.begin() + BMP_MONO_HEADER_SIZE + c.rowBytes;
        EXPECT_TRUE(std::all_of(tail, image.end(), [](BYTE b) { return b == 0; }));
        // The last row stored is the top one. Both widths leave three padding bytes per row (13 of
        // 16 and 17 of 20 are used), so this is the last byte with pixels, and the frame makes it
        // non-zero.
        EXPECT_NE(image[BMP_MONO_HEADER_SIZE + c.rowBytes - 1 - 3], 0);
    }
}

TEST(BmpFile, ClearSourceGivesALightPictureInAClosedFrame) {
    for (const DISPLAY_PARAMS& params : {kText, kLed}) {
        SCOPED_TRACE(params.bScaledPainting);
        std::vector<BYTE> src(BMP_MONO_SOURCE_SIZE, 0);
        std::vector<BYTE> image = CBmpFile::BuildMonochrome(src.data(), params);
        ASSERT_FALSE(image.empty());
        const int w = int(Le32(image, 18)), h = int(Le32(image, 22));
        for (int x = 0; x < w; ++x) {
            EXPECT_TRUE(Dark(image, x, 0)) << x;
            EXPECT_TRUE(Dark(image, x, h - 1)) << x;
        }
        for (int y = 0; y < h; ++y) {
            EXPECT_TRUE(Dark(image, 0, y)) << y;
            EXPECT_TRUE(Dark(image, w - 1, y)) << y;
            // The row test sits in the loop condition, so the top and bottom frame rows skip the
            // inner pixels at once.
            for (int x = 1; x < w - 1 && y > 0 && y < h - 1; ++x)
                ASSERT_FALSE(Dark(image, x, y)) << x << "," << y;
        }
    }
}

TEST(BmpFile, SourcePixelsLandShiftedInsideTheFrame) {
    struct Case {
        const char* name;
        DISPLAY_PARAMS params;
        std::vector<BYTE> source;
        int x, y; // the one dark pixel inside the frame
    };
    // Rows count from the bottom: of 38 rows the top one is 37, so 36 is the second; of 70 rows,
    // 66 is the fourth from the top.
    const int textTop = 38 - 2, ledTop = 70 - 4;
    // Source rows are 14 bytes in the text family and 16 in the LED family. Offset 14 + 2 with bit
    // 0x40 is pixel 17 of row 1, and 17 - 6 = 11. Offset 16 * 63 + 15 with bit 0x01 is pixel 127
    // of row 63, which lands at 127 + 3 = 130 and 66 - 63 = 3.
    const Case cases[] = {
        // Text family: moved left by 6 pixels, source row 0 in the second row from the top.
        {"text, pixel 10 of row 0", kText, Source({{1, 0x20}}), 4, textTop},
        {"text, pixel 17 of row 1", kText, Source({{14 + 2, 0x40}}), 11, textTop - 1},
        // LED family: moved right by 3 pixels, source row 0 in the fourth row from the top.
        {"LED, pixel 0 of row 0", kLed, Source({{0, 0x80}}), 3, ledTop},
        {"LED, last pixel of the last row", kLed, Source({{16 * 63 + 15, 0x01}}), 130, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> image = CBmpFile::BuildMonochrome(c.source.data(), c.params);
        ASSERT_FALSE(image.empty());
        const int w = int(Le32(image, 18)), h = int(Le32(image, 22));
        // Starts one pixel in, since the frame is dark whatever the source holds.
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
                EXPECT_EQ(Dark(image, x, y), x == c.x && y == c.y) << x << "," << y;
    }
}

TEST(BmpFile, ColourHeaderPaletteAndBlock) {
    std::vector<BYTE> block(BMP_COLOR_BLOCK_SIZE);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = BYTE(i * 7);
    BYTE palette[48];
    for (int i = 0; i < 48; ++i)
        palette[i] = BYTE(i + 1);
    std::vector<BYTE> image = CBmpFile::BuildColor(block.data(), kColour, palette);
    ASSERT_EQ(image.size(), size_t(BMP_COLOR_HEADER_SIZE + BMP_COLOR_BLOCK_SIZE));
    // 118 header bytes and 242 rows of 164 bytes: 118 + 39688 = 39806.
    EXPECT_EQ(Le32(image, 2), 39806u);
    // 14 + 40 bytes of headers and sixteen palette entries of 4 bytes.
    EXPECT_EQ(Le32(image, 10), 118u);
    EXPECT_EQ(Le32(image, 18), 322u);
    EXPECT_EQ(Le32(image, 22), 242u);
    EXPECT_EQ(Le16(image, 28), 4);
    // The horizontal and vertical resolution, in pixels per metre.
    EXPECT_EQ(Le32(image, 38), 5668u);
    EXPECT_EQ(Le32(image, 42), 5668u);
    EXPECT_EQ(Le32(image, 46), 16u);
    // Zero in this field means that all colours are important.
    EXPECT_EQ(Le32(image, 50), 0u);
    // Red, green, blue become blue, green, red, 0.
    EXPECT_EQ(std::vector<BYTE>(image.begin() + 54, image.begin() + 62),
              (std::vector<BYTE>{3, 2, 1, 0, 6, 5, 4, 0}));
    EXPECT_EQ(std::vector<BYTE>(image.begin() + 118 - 4, image.begin() + 118),
              (std::vector<BYTE>{48, 47, 46, 0}));
    // The block goes in unchanged; its rows must already be in the file's order.
    EXPECT_TRUE(std::equal(block.begin(), block.end(), image.begin() + BMP_COLOR_HEADER_SIZE));
    // (W + 8) / 2 bytes per row: 164 for 320 pixels.
    EXPECT_EQ((320 + 8) / 2, 164);
}

class BmpFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = getenv("TMPDIR");
        // The seed and the test's name keep the folders of different tests apart; what an earlier
        // run left under the same name is removed first.
        dir = fs::path(tmp ? tmp : "/tmp") /
              ("bmp_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        cwd = fs::current_path();
    }
    // The save dialog makes the chosen folder the current one.
    void TearDown() override {
        std::error_code ec;
        // Leaves the test folder before deleting it. The error_code forms keep a failed cleanup
        // from throwing.
        fs::current_path(cwd, ec);
        fs::remove_all(dir, ec);
    }
    static std::vector<BYTE> Read(const fs::path& p) {
        // A file that is missing reads as an empty vector, which cannot equal a built picture.
        std::ifstream in(p, std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir, cwd;
};

TEST_F(BmpFileOnDisk, ColourFileIsTheImageAndAnUnwritableFolderLeavesNothing) {
    std::vector<BYTE> block(BMP_COLOR_BLOCK_SIZE, 0x12);
    BYTE palette[48] = {};
    const fs::path path = dir / "shot.bmp";
    CBmpFile file;
    ASSERT_TRUE(file.SaveColor(block.data(), &kColour, palette, CString(path.u16string().c_str())));
    EXPECT_EQ(Read(path), CBmpFile::BuildColor(block.data(), kColour, palette));

    // The save must not create the folder it lacks.
    const fs::path missing = dir / "no such folder" / "shot.bmp";
    CBmpFile other;
    EXPECT_FALSE(other.SaveColor(block.data(), &kColour, palette, CString(missing.u16string().c_str())));
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(BmpFileOnDisk, MonochromeAsksForTheFileEveryTime) {
    std::vector<BYTE> src(BMP_MONO_SOURCE_SIZE, 0);
    src[0] = 0x80;
    const fs::path path = dir / "text.bmp";
    // SaveMonochrome takes no path, so the answer types one into the save dialog; it has to be
    // registered before the call.
    qx::testkit::OnNextModal([&](HWND dlg) {
        ::SetDlgItemTextW(dlg, edt1, path.u16string().c_str());
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    CBmpFile file;
    ASSERT_TRUE(file.SaveMonochrome(src.data(), &kLed));
    EXPECT_EQ(Read(path), CBmpFile::BuildMonochrome(src.data(), kLed));

    qx::testkit::OnNextModal([](HWND dlg) { qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL)); });
    CBmpFile cancelled;
    EXPECT_FALSE(cancelled.SaveMonochrome(src.data(), &kText));
    // No answer left over means that both calls really opened their dialog.
    EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
}

// A full disk: the save fails with the system's error and the path, and a
// picture saved there before keeps its bytes; a cancel is no failure.
TEST_F(BmpFileOnDisk, AFullDiskKeepsTheOldPictureAndTellsWhy) {
    // Room for the first picture of 39806 bytes; Fill then takes up the rest. Where such a disk
    // cannot be mounted the test is skipped.
    qx::testkit::SmallDisk disk(128 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    std::vector<BYTE> block(BMP_COLOR_BLOCK_SIZE, 0x12);
    BYTE palette[48] = {};
    const fs::path path = fs::path(disk.Path()) / "shot.bmp";
    CBmpFile first;
    ASSERT_TRUE(first.SaveColor(block.data(), &kColour, palette, CString(path.u16string().c_str())));
    const std::vector<BYTE> before = Read(path);
    ASSERT_TRUE(disk.Fill());
    // Different pixels from here on, so that even a partly overwritten file would differ from the
    // old one.
    std::fill(block.begin(), block.end(), 0x34);
    // One target replaces an existing picture, the other would be new.
    for (const fs::path& target : {path, fs::path(disk.Path()) / "new.bmp"}) {
        SCOPED_TRACE(target.string());
        CBmpFile file;
        EXPECT_FALSE(file.SaveColor(block.data(), &kColour, palette, CString(target.u16string().c_str())));
        EXPECT_EQ(file.GetError(), DWORD(ERROR_DISK_FULL));
        EXPECT_EQ(file.GetPath(), CString(target.u16string().c_str()));
    }
    EXPECT_EQ(Read(path), before);
    EXPECT_FALSE(fs::exists(fs::path(disk.Path()) / "new.bmp"));
    disk.Unfill();
    // With the filler gone, only the first picture may remain: a temporary file left by a failed
    // save would count as a second entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(disk.Path()), fs::directory_iterator()), 1);

    std::vector<BYTE> src(BMP_MONO_SOURCE_SIZE, 0);
    qx::testkit::OnNextModal([](HWND dlg) { qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL)); });
    CBmpFile cancelled;
    EXPECT_FALSE(cancelled.SaveMonochrome(src.data(), &kText));
    // Error 0 with a FALSE result is how a caller tells a cancel from a failed save.
    EXPECT_EQ(cancelled.GetError(), 0u);
}

TEST(BmpFile, GeometriesThatDoNotFitAreRefused) {
    std::vector<BYTE> src(BMP_MONO_SOURCE_SIZE, 0);
    // Too narrow in either family, too large for the fixed pixel area, and a negative height. With
    // the text family's margins, 320 by 240 would need 246 rows of 44 bytes, 10824 against the
    // 2048 there are.
    for (const DISPLAY_PARAMS& p : {DISPLAY_PARAMS{4, 32, 4, 3, 0}, DISPLAY_PARAMS{4, 32, 4, 3, 1},
                                    DISPLAY_PARAMS{320, 240, 10, 3, 0}, DISPLAY_PARAMS{97, -7, 4, 3, 0}})
        EXPECT_TRUE(CBmpFile::BuildMonochrome(src.data(), p).empty()) << p.nWidth << "x" << p.nHeight;
}

} // namespace
