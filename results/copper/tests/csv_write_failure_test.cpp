// Every copper exporter stops at the first failed write and reports it.
#include "copper_host.h"

#include "kelautotest2_data.h"
#include "kelautotest_data.h"
#include "kelversion_data.h"
#include "poetest_data.h"
#include "rating_data.h"

namespace coppertest {
namespace csv_write_failure_test {

// A file opened without write access: every write to it fails.
class ReadOnlyFile {
public:
    // Creates the empty file first, because OPEN_EXISTING fails without one; the handle then gets
    // read access only.
    ReadOnlyFile() : path(std::filesystem::temp_directory_path() / "copper_csv_readonly.csv") {
        viewerhost::WriteFile(path, {});
        handle = CreateFileW(CString(path.u16string().c_str()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~ReadOnlyFile() {
        // The handle is closed before the removal, since Windows does not delete a file that is
        // still open this way.
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        std::filesystem::remove(path);
    }
    // A copy would close the same handle and remove the same file twice.
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    std::filesystem::path path;
    HANDLE handle;
};

TEST(CopperCsvExporters, AFailedWriteIsReportedAndNothingFollows) {
    ReadOnlyFile file;
    ASSERT_NE(file.handle, INVALID_HANDLE_VALUE);
    using Exporter = BOOL (*)(HANDLE, const tagMpRecord*, BYTE);
    const std::pair<WORD, Exporter> exporters[] = {{214, ExportKelRatingCsv},   {200, ExportKelAutoTestCsv},
                                                   {202, ExportKelAutoTestCsv}, {203, ExportKelAutoTestCsv},
                                                   {201, ExportKelVersionCsv},  {421, ExportPoeTestCsv},
                                                   {213, ExportKelAutoTest2Csv}};
    // Flagged records are tried too. An exporter that writes its title before checking the record,
    // as ExportKelRatingCsv does, has to report the failure for them as well.
    for (const auto& [type, write] : exporters)
        for (WORD stored : {type, WORD(kFlagged | type)}) {
            const Bytes record = Rec(6, stored, Bytes(300, 1));
            // Cleared first, so that a code found afterwards comes from this exporter's call.
            SetLastError(0);
            EXPECT_FALSE(write(file.handle, reinterpret_cast<const tagMpRecord*>(record.data()), 6))
                << stored;
            EXPECT_NE(GetLastError(), DWORD(0)) << stored;
        }
    // Checked once after all exporters: not a single byte may have reached the file.
    EXPECT_EQ(std::filesystem::file_size(file.path), 0u);
}

} // namespace csv_write_failure_test
} // namespace coppertest
