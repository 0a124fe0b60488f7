// The MAC address block as CSV lines, written to a file on disk.
#include "result_pages.h"

#include "adslmac.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace adslmac_test {
namespace {

using viewerhost::Bytes;

// Joins byte pairs, low byte first, into UTF-16 units. A lone last byte is dropped.
std::u16string Utf16(const Bytes& bytes) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += char16_t(bytes[i] | bytes[i + 1] << 8);
    return text;
}

class MacExport : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests run in parallel processes: each its own file.
        path =
            std::filesystem::temp_directory_path() / ("adsl_mac_export_" + std::to_string(getpid()) + ".csv");
        std::filesystem::remove(path);
    }
    void TearDown() override { std::filesystem::remove(path); }
    // Writes the block through a real file handle and returns the file's text. The file is created
    // empty first because OPEN_EXISTING fails on a missing one, and it is read back after the
    // handle is closed. The access argument lets a test pass a handle that cannot write, and ok
    // receives the exporter's own result.
    std::u16string Export(const Bytes& block, DWORD access = GENERIC_WRITE, BOOL* ok = nullptr) {
        viewerhost::WriteFile(path, {});
        HANDLE file = CreateFileW(CString(path.u16string().c_str()), access, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        const BOOL result = ExportAdslMacAddress(block.data(), file);
        if (ok) *ok = result;
        CloseHandle(file);
        return Utf16(viewerhost::ReadFile(path));
    }
    std::filesystem::path path;
};

// Byte 0 selects the type text and the next six bytes are the address, in lower-case hex padded to
// two digits: 0x0A becomes "0a". Type 3 has no text, yet its address is still written.
TEST_F(MacExport, TypeAndAddressLines) {
    const struct {
        Bytes block;
        std::u16string csv;
    } cases[] = {
        {{1, 0x0A, 0x1B, 0xC4, 0xD5, 0xE6, 0xF7},
         u";MAC address type:;Dynamic;\n;MAC address:;0a:1b:c4:d5:e6:f7;\n"},
        {{0, 0, 0, 0, 0, 0, 0}, u";MAC address type:;Standard;\n;MAC address:;00:00:00:00:00:00;\n"},
        {{2, 1, 2, 3, 4, 5, 6}, u";MAC address type:;User;\n;MAC address:;01:02:03:04:05:06;\n"},
        {{3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         u";MAC address type:;!!! Unknown value !!!;\n;MAC address:;ff:ff:ff:ff:ff:ff;\n"},
    };
    for (const auto& c : cases) {
        BOOL ok = FALSE;
        EXPECT_EQ(Export(c.block, GENERIC_WRITE, &ok), c.csv);
        EXPECT_TRUE(ok);
    }
}

TEST_F(MacExport, AFailedWriteIsReported) {
    // Starts as the opposite of the expected result, so a flag that is never set fails the test.
    BOOL ok = TRUE;
    EXPECT_EQ(Export({0, 1, 2, 3, 4, 5, 6}, GENERIC_READ, &ok), u"");
    EXPECT_FALSE(ok);
}

} // namespace
} // namespace adslmac_test
