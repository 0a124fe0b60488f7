// The sample files the build wrote beside the main program, read as the
// main program, the configuration transfer and the simulator read them.
#include "samplefiles.h"

#include "cfgselectionmap.h"
#include "hxcfgconfigwrap.h"
#include "simfiles.h"
#include "simprotocols.h"
#include "simremote.h"
#include "structfile_io.h"
#include "tracefile.h"

#include "testkit/test_environment.h"
#include "win/codepage.h"
#include "win/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace samplefiles_test {
namespace {

namespace fs = std::filesystem;

const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(
    new qx::testkit::PrivateFoldersEnvironment("samplefiles_test", QX_TEST_BIN_DIR));

fs::path Installed(const char* file) {
    return fs::path(QX_TEST_BIN_DIR) / samples::kProductFolder / file;
}

// Every record a D-channel frame of line 1 in the layout of a tester's
// record: the line byte, then an address of SAPI 0 or 63 and TEI 64 or the
// broadcast TEI, in time order.
TEST(SampleFiles, TheTraceHoldsACallInTheTestersRecordLayout) {
    const std::string path = Installed(samples::kTraceFile).string();
    std::string why;
    ASSERT_TRUE(testersim::CheckTraceFile(path, &why)) << why;
    CTraceFile file;
    _STraceDevice device{};
    _STraceDevice* devices[] = {&device};
    int count = 1;
    ASSERT_TRUE(file.Open(qx::WinPath(path).c_str(), devices, &count, TRUE, FALSE, FALSE));
    ASSERT_EQ(count, 1);
    ASSERT_EQ(int(file.GetRecordCount()), samples::SampleTraceFrames());
    BYTE buffer[STRACE_BUFFER_SIZE];
    const auto* record = reinterpret_cast<const _STRACE*>(buffer);
    SYSTEMTIME last{};
    std::set<BYTE> messages;
    for (DWORD n = 0; n < file.GetRecordCount(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(file.ReadRecord(n, buffer, sizeof buffer));
        EXPECT_EQ(record->dwDevId, device.dwDevId);
        EXPECT_TRUE(record->bType == STRACE_DCH_TN || record->bType == STRACE_DCH_NT);
        ASSERT_GE(record->wLen, 4);
        EXPECT_EQ(record->abData[0], 1) << "the line byte";
        const BYTE sapi = record->abData[1] >> 2, tei = record->abData[2] >> 1;
        EXPECT_TRUE((sapi == 0 && tei == 64) || (sapi == 63 && tei == 127)) << int(sapi) << " " << int(tei);
        // Layer 3 of an I-frame: protocol discriminator, call reference, type.
        if (sapi == 0 && (record->abData[3] & 1) == 0 && record->wLen > 8) {
            EXPECT_EQ(record->abData[5], 0x08);
            messages.insert(record->abData[8]);
        }
        SYSTEMTIME at;
        UnpackTraceTime(record->stTime, &at);
        const auto key = [](const SYSTEMTIME& t) {
            return ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
        };
        EXPECT_LE(key(last), key(at));
        last = at;
    }
    // SETUP, CALL PROCEEDING, ALERTING, CONNECT, CONNECT ACKNOWLEDGE,
    // DISCONNECT, RELEASE, RELEASE COMPLETE.
    EXPECT_EQ(messages, (std::set<BYTE>{0x05, 0x02, 0x01, 0x07, 0x0F, 0x45, 0x4D, 0x5A}));
}

// The protocol folder holds the set and nothing else, each a version-6
// container that the simulator serves as a stored protocol.
TEST(SampleFiles, TheProtocolsAreContainersTheSimulatorServes) {
    std::set<std::string> expected, found;
    for (const samples::SampleProtocol& p : samples::SampleProtocols())
        expected.insert(p.file);
    for (const auto& entry : fs::directory_iterator(Installed(samples::kProtocolFolder)))
        found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
    for (const std::string& name : found) {
        SCOPED_TRACE(name);
        testersim::Bytes image;
        ASSERT_TRUE(testersim::ReadFileBytes((Installed(samples::kProtocolFolder) / name).string(), &image));
        std::vector<testersim::Bytes> records;
        int version = 0;
        ASSERT_TRUE(testersim::ReadHmpRecords(image, &records, &version));
        EXPECT_EQ(version, 6);
        EXPECT_GE(records.size(), 2u);
        testersim::StoredProtocol stored;
        EXPECT_TRUE(testersim::StoredProtocol::FromHmp(image, name, 1, &stored));
    }
}

// "default.cmf" is a selection map that leaves nothing out.
TEST(SampleFiles, TheDefaultSelectionMapExcludesNothing) {
    CHxcfgSelection map;
    ASSERT_TRUE(map.Load(qx::WinPath(Installed(samples::kSelectionMapFile).string()).c_str()));
    EXPECT_EQ(map.GetRecordCount(), 0);
    std::string type;
    ASSERT_TRUE(qx::structfile::ReadFileType(
        qx::WinPath(Installed(samples::kSelectionMapFile).string()).c_str(), &type));
    EXPECT_EQ(type, CHxcfgSelection::kFileType);
}

// The tester's configuration carries the simulator's own type and
// firmware, so that the PC writes it back without a conversion.
TEST(SampleFiles, TheTesterConfigurationHasTheSimulatorsFirmware) {
    std::vector<testersim::Bytes> records;
    std::string why;
    ASSERT_TRUE(testersim::CheckConfigFile(Installed(samples::kTesterConfigFile).string(), &records, &why))
        << why;
    EXPECT_GE(records.size(), 4u);
    CHxcfgConfigWrap config;
    ASSERT_EQ(config.LoadFile(qx::WinPath(Installed(samples::kTesterConfigFile).string()).c_str()), 1);
    HXCFG_DEVICE_INFO info;
    ASSERT_TRUE(config.DecodeDeviceInfo(info));
    const testersim::SimIdentity simulator;
    EXPECT_EQ(info.wTypeCode, simulator.typeCode);
    EXPECT_EQ(info.wFwMajor, simulator.fwMajor);
    EXPECT_EQ(info.wFwMinor, simulator.fwMinor);
    EXPECT_EQ(info.wFwBuild, simulator.fwBuild);
}

} // namespace
} // namespace samplefiles_test
