// The library loaded by name, driven as the main program drives it, with a
// simulated tester behind the real QXSerial.
#include "config_records.h"
#include "hxctrl_host.h"

#include "testkit/test_environment.h"

#include <thread>

using namespace xfertest;

namespace {

// Uploads and downloads run between the loaded library and a simulated tester, and are judged from
// both ends: the operations and data the tester got, and the file, state or message box on the
// dialog's side. Tester settings come first, then the dialog and remote, then queued answers for
// coming windows, and last the transfer, with the message loop run until it ends. The environment
// is registered by this initializer, before main can start the tests; googletest then owns the
// object, so it must not be deleted here.
const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(
    new qx::testkit::PrivateFoldersEnvironment("transfer_test", QX_TEST_BIN_DIR));

// The tester's configuration of the upload test and what the file must hold.
const std::vector<Bytes> kTesterConfig = {
    Record(1, 0, 40),    TableRecord(146, 2, 56, 17, 3),           TableRecord(167, 10, 5 + 11 * 55, 55, 11),
    Record(104, 0, 600), TableRecord(264, 2, 5 + 2 * 308, 308, 2), Record(5, 0, 272),
};
// Differs from kTesterConfig in block 167 alone: 5 + 11 * 55 = 610 becomes 5 + 10 * 55 = 555, one
// 55-byte entry fewer, and the second argument drops from 10 to 9.
const std::vector<Bytes> kFileConfig = {
    Record(1, 0, 40),    TableRecord(146, 2, 56, 17, 3),           TableRecord(167, 9, 555, 55, 10),
    Record(104, 0, 600), TableRecord(264, 2, 5 + 2 * 308, 308, 2), Record(5, 0, 272),
};

// The link alone leaves the dialog in kControlsNoTester; the state changes once TakeRemote has
// sent the identity and the message loop has run.
TEST_F(HostTest, RemoteOnEnablesTheExtendedControls) {
    OpenDialog();
    EXPECT_EQ(dlg.load()->GetControlState(), CHxctrlConfigs::kControlsNoTester);
    TakeRemote();
    EXPECT_EQ(LeWord(dlg.load()->GetDeviceInfo()), 3);
}

TEST_F(HostTest, UploadSavesTheTestersBlocks) {
    // Set before OpenDialog, which passes the test's settings to the simulator's thread through
    // the tester's lock.
    config.records = kTesterConfig;
    OpenDialog();
    TakeRemote();
    const std::u16string target = File("up.hcn");
    dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadCurrent, target.c_str());
    // WaitFor tests the condition before it runs the loop, so this relies on ReceiveInto having
    // already left kXferNone when it returns.
    ASSERT_TRUE(WaitFor([&] { return dlg.load()->GetTransferState() == CHxctrlConfigs::kXferNone; }));
    EXPECT_EQ(config.Operations(), std::vector<uint8_t>{CFG_OP_SEND_CURRENT});
    CHxcfgConfigWrap file;
    ASSERT_EQ(file.LoadFile(target.c_str()), 1);
    // Both sides are sorted, so the order of blocks in the file is not checked.
    EXPECT_EQ(Sorted(RecordsOf(file)), Sorted(kFileConfig));
    int length = 0;
    ASSERT_NE(file.GetData(&length), nullptr);
    EXPECT_EQ(length, 76);
    EXPECT_EQ(dlg.load()->GetControlState(), CHxctrlConfigs::kControlsExtended);
}

TEST_F(HostTest, DamagedUploadIsNotSaved) {
    config.records = {Record(104, 0, 600)};
    config.damagePiece = true;
    OpenDialog();
    TakeRemote();
    qx::testkit::MessageBoxSeen box;
    // Queued before the request because the box opens inside the message loop that WaitFor runs.
    // An answer left unused would also fail the check in TearDown.
    qx::testkit::AnswerMessageBox(IDOK, &box);
    const std::u16string target = File("damaged.hcn");
    dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadCurrent, target.c_str());
    ASSERT_TRUE(WaitFor([&] { return box.seen; }));
    EXPECT_EQ(box.text, u"Error!\nLa configuración recibida está dañada y no se ha guardado.");
    EXPECT_FALSE(std::filesystem::exists(folder + "/damaged.hcn"));
}

// The tester refuses at once: its answer may arrive before the request's
// send returns, and must still reach the user.
TEST_F(HostTest, RefusedUploadTellsTheUser) {
    config.refuseUpload = true;
    OpenDialog();
    TakeRemote();
    qx::testkit::MessageBoxSeen box;
    qx::testkit::AnswerMessageBox(IDOK, &box);
    dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadBackup, File("no.hcn").c_str());
    ASSERT_TRUE(WaitFor([&] { return box.seen; }));
    EXPECT_EQ(box.text, u"La configuración de Zodov no se puede cargar, Zodov no está listo.");
    // The refusal must end the transfer as well as show the box; the single operation below shows
    // that the request was not repeated.
    EXPECT_EQ(dlg.load()->GetTransferState(), CHxctrlConfigs::kXferNone);
    EXPECT_EQ(config.Operations(), std::vector<uint8_t>{CFG_OP_SEND_BACKUP});
}

// The tester's configuration window and its boxes name the tester's port
// after their titles: with two testers, two windows the user tells apart.
TEST_F(HostTest, TheWindowAndItsBoxesNameTheTestersPort) {
    config.refuseUpload = true;
    OpenDialog();
    TakeRemote();
    // Built from the port number the fixture took, for example " - COM70" for port 70.
    const std::u16string suffix = PortSuffix();
    WCHAR title[128] = {};
    ::GetWindowTextW(dlg.load()->GetSafeHwnd(), title, 128);
    EXPECT_EQ(std::u16string(title), u"Gestión de Configuración" + suffix);

    qx::testkit::MessageBoxSeen box;
    qx::testkit::AnswerMessageBox(IDOK, &box);
    dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadBackup, File("no.hcn").c_str());
    ASSERT_TRUE(WaitFor([&] { return box.seen; }));
    EXPECT_EQ(box.text, u"La configuración de Zodov no se puede cargar, Zodov no está listo.");
    EXPECT_EQ(box.caption, u"Cargar configuración de ZODOV" + suffix);
}

// Writes a configuration file and downloads it; the tester's joining gives
// back the file's blocks.
class DownloadTest : public HostTest {
protected:
    // EXPECT is used because ASSERT cannot return from a function with a result; after a failed
    // save the path is still returned.
    std::u16string WriteConfigFile(const std::vector<Bytes>& records) {
        CHxcfgConfigWrap file;
        Fill(file, records);
        const std::u16string path = File("down.hcn");
        EXPECT_TRUE(file.Save(path.c_str()));
        return path;
    }
    // Returns what the tester joined, even after a timeout, so the records may then be incomplete.
    // The selection dialog's answer is queued before WriteFile, and the wait ends when the last
    // operation is CFG_OP_CLOSE.
    testersim::ConfigJoin Download(const std::vector<Bytes>& records, DWORD timeoutMs) {
        OpenDialog();
        TakeRemote();
        qx::testkit::AnswerDialog(IDOK); // every block
        dlg.load()->WriteFile(WriteConfigFile(records).c_str(), 1, FALSE);
        EXPECT_TRUE(WaitFor(
            [&] {
                const auto ops = config.Operations();
                // The empty check must come first: back() on an empty vector is undefined.
                return !ops.empty() && ops.back() == CFG_OP_CLOSE;
            },
            timeoutMs));
        return testersim::JoinDownload(config.Downloaded());
    }
};

TEST_F(DownloadTest, PacedByTheTester) {
    std::vector<Bytes> records;
    for (int i = 0; i < 12; ++i)
        records.push_back(Record(WORD(100 + i), 0, 200));
    records.push_back(Record(255, 0, 12));
    // Taken before Download, so the 4 s limit also covers opening the dialog and taking remote.
    const auto start = std::chrono::steady_clock::now();
    const testersim::ConfigJoin join = Download(records, 4000);
    // Twelve packets: the timer alone would take 5.5 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
    // Block 255 is expected in join.closing, not among the joined records, so it is dropped before
    // the comparison.
    records.pop_back();
    EXPECT_EQ(Sorted(join.records), Sorted(records));
    EXPECT_EQ(join.closing.size(), 8u);
    const auto ops = config.Operations();
    EXPECT_EQ(ops.front(), CFG_OP_PREPARE);
    EXPECT_EQ(dlg.load()->QueuedPackets(), 0u);
}

TEST_F(DownloadTest, PacedByTheTimer) {
    // Without the tester's pacing, the dialog's own timer has to send the packets on.
    config.pace = false;
    const std::vector<Bytes> records = {Record(1, 0, 200), Record(2, 0, 200), TableRecord(146, 2, 56, 17, 3)};
    std::vector<Bytes> withClosing = records;
    withClosing.push_back(Record(255, 0, 12));
    const testersim::ConfigJoin join = Download(withClosing, 5000);
    // Three records give three CFG_OP_DOWNLOAD; the added block 255 brings no fourth.
    EXPECT_EQ(config.Operations(), (std::vector<uint8_t>{CFG_OP_PREPARE, CFG_OP_DOWNLOAD, CFG_OP_DOWNLOAD,
                                                         CFG_OP_DOWNLOAD, CFG_OP_CLOSE}));
    EXPECT_EQ(Sorted(join.records), Sorted(records));
    EXPECT_EQ(join.lastFlags, 1);
}

// Download() does not fit here: it waits for CFG_OP_CLOSE, while a refused download must stop
// after CFG_OP_PREPARE. No selection answer is queued either, as it would be left over.
TEST_F(DownloadTest, RefusedDownloadSendsNoData) {
    config.refuseDownload = true;
    OpenDialog();
    TakeRemote();
    qx::testkit::MessageBoxSeen box;
    qx::testkit::AnswerMessageBox(IDOK, &box);
    dlg.load()->WriteFile(WriteConfigFile({Record(1, 0, 20)}).c_str(), 1, FALSE);
    ASSERT_TRUE(WaitFor([&] { return box.seen; }));
    EXPECT_EQ(box.text, u"La configuración de Zodov no se puede cargar, Zodov no está listo.");
    EXPECT_EQ(dlg.load()->GetTransferState(), CHxctrlConfigs::kXferNone);
    EXPECT_EQ(config.Operations(), std::vector<uint8_t>{CFG_OP_PREPARE});
    EXPECT_TRUE(config.Downloaded().empty());
}

} // namespace
