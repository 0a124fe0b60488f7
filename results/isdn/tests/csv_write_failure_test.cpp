// Every ISDN exporter stops at the first failed write and reports it.
#include "isdn_host.h"

#include "access_data.h"
#include "bchannel_data.h"
#include "bert01_data.h"
#include "diversions_data.h"
#include "features_data.h"
#include "hmp5.h"
#include "l1status_data.h"
#include "msn_data.h"
#include "services_data.h"
#include "voltage_data.h"
#include "x31_data.h"
#include "x31enl_data.h"

#include <filesystem>

namespace isdntest {
namespace {

// Calls the CSV exporters directly with a file handle opened for reading only, so that a write
// must fail, and expects FALSE, an error code and an empty file. The table covers the exporters
// that take a record and a version; the diversions exporter takes a container instead and is
// called on its own.
TEST(IsdnCsvExporters, AFailedWriteIsReportedAndNothingFollows) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "isdn_csv_readonly.csv";
    viewerhost::WriteFile(path, {});
    // A handle without write access: every write fails.
    HANDLE file = CreateFileW(CString(path.u16string().c_str()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const struct {
        WORD type;
        BOOL (*write)(HANDLE, const tagMpRecord*, BYTE);
    } exporters[] = {{99, ExportAccess02Csv}, {13, ExportBChannelCsv}, {12, ExportL1StatusCsv},
                     {30, ExportMsnCsv},      {32, ExportServicesCsv}, {34, ExportFeaturesCsv},
                     {5, ExportVoltagesCsv},  {10, ExportX31Csv},      {37, ExportBert01Csv},
                     {61, ExportX31EnlCsv}};
    for (const auto& e : exporters) {
        const Bytes record = Rec(5, e.type, Bytes(300, 1));
        // Clears the error left by the previous exporter, so that a non-zero code afterwards comes
        // from this one.
        SetLastError(0);
        EXPECT_FALSE(e.write(file, reinterpret_cast<const tagMpRecord*>(record.data()), 5)) << e.type;
        EXPECT_NE(GetLastError(), DWORD(0)) << e.type;
    }
    CHmp5 container;
    const Bytes diversions = Rec(5, 11, {11, 0, 1});
    EXPECT_FALSE(
        ExportDiversionsCsv(file, reinterpret_cast<const tagMpRecord*>(diversions.data()), &container));
    // The handle was opened without sharing, so it has to be closed before the file can be
    // removed.
    CloseHandle(file);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}

} // namespace
} // namespace isdntest
