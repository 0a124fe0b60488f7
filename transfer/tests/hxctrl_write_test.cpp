// Writing a configuration into the simulated tester through the window's
// commands, as a user does it: received, edited, written with each answer
// of the download question and read back from the tester; blocks the tester
// refuses; a tester that never confirms, and Cancel that leaves a working
// window; the simulator program run as its README gives it.
#include "config_records.h"
#include "confnotok.h"
#include "hxctrl_host.h"
#include "hxctrlconfigs_ids.h"
#include "simprocess.h"
#include "xferdialogs.h"

#include "win/codepage.h"

using namespace xfertest;

namespace hxctrl_write_test {
namespace {

namespace tk = qx::testkit;

// The tester's configuration: a table block, two blocks the tests edit and
// a profile container with its sub-block id.
std::vector<Bytes> TesterConfig(bool withStamp) {
    std::vector<Bytes> records = {Record(1, 0, 40), TableRecord(146, 2, 56, 17, 3), Record(0x61, 0, 20),
                                  Record(0x63, 1, 40),
                                  testersim::MakeConfigRecord(165, 0, {2, 0, 9, 9, 9, 9})};
    if (withStamp) records.push_back(Record(255, 0, 12));
    return records;
}

// A record with its payload bytes changed.
Bytes Edited(Bytes record) {
    for (size_t i = 5; i < record.size(); ++i)
        record[i] = BYTE(~record[i]);
    return record;
}

std::vector<Bytes> FileRecords(const std::u16string& path) {
    CHxcfgConfigWrap file;
    EXPECT_EQ(file.LoadFile(path.c_str()), 1);
    return RecordsOf(file);
}

// Drives the window's commands; the tester answers as the test set it.
class WriteTest : public HostTest {
protected:
    void Command(int id) { ::SendMessageW(dlg.load()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    CHxctrlConfigs& Window() { return *dlg.load(); }
    static HWND Progress() { return tk::FindDialog(IDD_CONF_WAIT); }

    // Receives the tester's current configuration into a file of the folder.
    std::u16string Receive(const std::string& name) {
        const std::u16string path = File(name);
        Window().ReceiveInto(CHxctrlConfigs::kUploadCurrent, path.c_str());
        EXPECT_TRUE(WaitFor([&] { return Window().GetTransferState() == CHxctrlConfigs::kXferNone; }));
        return path;
    }
    // The blocks of the file edited, as the editor saves them into it.
    static std::u16string EditBlocks(const std::u16string& path, std::initializer_list<WORD> ids) {
        CHxcfgConfigWrap file;
        EXPECT_EQ(file.LoadFile(path.c_str()), 1);
        CHxcfgConfigWrap edited;
        for (Bytes rec : RecordsOf(file)) {
            if (std::find(ids.begin(), ids.end(), LeWord(&rec[2])) != ids.end()) rec = Edited(rec);
            edited.AddRecords(rec.data(), 1);
        }
        int length = 0;
        if (const BYTE* info = file.GetData(&length)) edited.SetData(info, length);
        edited.SetText("-");
        EXPECT_TRUE(edited.Save(path.c_str()));
        return path;
    }
    // "Escribe la config. seleccionada en ZODOV" on the file, answered with
    // OK, the download question's button and, for "Selección manual", the
    // blocks (1-based) checked to be left out.
    void Write(const std::u16string& path, int questionButton, const std::set<int>& leftOut = {}) {
        Window().GetGrid().SelectPath(path.c_str());
        tk::AnswerMessageBox(IDOK);
        tk::AnswerDialog(questionButton);
        if (questionButton == IDC_XFER_MANUAL) AnswerBlockChoice(leftOut);
        Command(IDC_CFG_WRITE);
    }
    // The write is over: every packet sent, the progress gone, the buttons back.
    bool WriteEnded(DWORD ms = 8000) {
        return WaitFor(
            [&] {
                const auto ops = config.Operations();
                return std::count(ops.begin(), ops.end(), CFG_OP_DOWNLOAD) > 0 && Window().QueuedPackets() == 0 &&
                       !Progress() && Window().GetControlState() == CHxctrlConfigs::kControlsExtended;
            },
            ms);
    }
};

// Received, two blocks edited (0x61 and 0x63, the file's third and fourth),
// written with one answer of the download question; what the tester holds
// afterwards is received again.
struct AnswerCase {
    const char* name;
    int button;              // of the download question
    bool stamp;              // block 255 in the configuration: a closing packet follows the data
    std::set<int> mapOut;    // blocks "default.cmf" leaves out
    std::set<int> handOut;   // blocks checked in the selection dialog
    std::set<WORD> written;  // edited blocks the tester gets
};
const AnswerCase kAnswerCases[] = {
    {"every block", IDOK, false, {4}, {}, {0x61, 0x63}},
    {"every block with the closing packet", IDOK, true, {}, {}, {0x61, 0x63}},
    {"the folder map", IDC_XFER_DEFAULT, true, {4}, {}, {0x61}},
    {"chosen by hand", IDC_XFER_MANUAL, false, {}, {3}, {0x63}},
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class AnswerTest : public WriteTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, WritesTheBlocksItNamesAndTheTesterKeepsThem) {
    const AnswerCase& c = GetParam();
    config.records = TesterConfig(c.stamp);
    OpenDialog();
    TakeRemote();
    const std::u16string received = Receive("received.hcn");
    const std::vector<Bytes> before = FileRecords(received);
    ASSERT_GE(before.size(), 4u);
    ASSERT_EQ(LeWord(&before[3][2]), 0x63);
    CHxcfgSelection map;
    map.SetText("-");
    for (int index : c.mapOut) {
        Bytes rec(before[size_t(index - 1)].begin(), before[size_t(index - 1)].begin() + 8);
        rec[0] = 8;
        rec[1] = 0;
        rec[7] = 1;
        map.AddRecords(rec.data(), 1);
    }
    ASSERT_TRUE(map.Save(File("default.cmf").c_str()));
    Write(EditBlocks(received, {0x61, 0x63}), c.button, c.handOut);
    ASSERT_TRUE(WriteEnded());

    std::vector<Bytes> expected = before;
    for (Bytes& rec : expected)
        if (c.written.count(LeWord(&rec[2]))) rec = Edited(rec);
    EXPECT_EQ(Sorted(FileRecords(Receive("back.hcn"))), Sorted(expected));
}
INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest, ::testing::ValuesIn(kAnswerCases), CaseName());

// The tester refuses blocks its configuration lacks: the report lists them
// with the counts, and the window is ready for the next command.
// "Selección manual" with the mouse on the row of the profile group that
// holds the profile container (block 5): the mark on that row leaves the
// profile out of the write; the tester gets the other blocks.
TEST_F(WriteTest, AProfileRowMarkedByHandIsLeftOut) {
    config.records = TesterConfig(false);
    OpenDialog();
    TakeRemote();
    const std::u16string received = Receive("received.hcn");
    const std::vector<Bytes> before = FileRecords(received);
    ASSERT_EQ(LeWord(&before[4][2]), 165);
    ASSERT_TRUE(CHxcfgSelection().Save(File("default.cmf").c_str()));
    const std::u16string edited = EditBlocks(received, {0x61, 0x63});
    Window().GetGrid().SelectPath(edited.c_str());
    tk::AnswerMessageBox(IDOK);
    tk::AnswerDialog(IDC_XFER_MANUAL);
    bool groupMarkKept = true, leafMarked = false;
    HTREEITEM leaf = nullptr, row = nullptr;
    tk::OnNextModal([&](HWND modal) {
        const HWND tree = GetDlgItem(modal, IDC_SEL_TREE);
        CheckBlocks(tree, {}); // expands every row
        leaf = ItemOfBlock(tree, 5);
        row = leaf ? HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, LPARAM(leaf))) : nullptr;
        if (row) ClickStateIcon(tree, row);
        PostMessageW(modal, WM_NULL, 0, 0);
    });
    tk::OnNextModal([&](HWND modal) {
        const HWND tree = GetDlgItem(modal, IDC_SEL_TREE);
        groupMarkKept = !row || StateImage(tree, row) != 0;
        leafMarked = leaf && StateImage(tree, leaf) == 2;
        PostMessageW(modal, WM_COMMAND, IDOK, 0);
    });
    Command(IDC_CFG_WRITE);
    ASSERT_TRUE(WriteEnded());
    EXPECT_FALSE(groupMarkKept) << "the row itself keeps no mark that the write would not follow";
    EXPECT_TRUE(leafMarked) << "its block shows the mark";
    std::set<WORD> sent;
    for (const Bytes& rec : testersim::JoinDownload(config.Downloaded()).records)
        sent.insert(LeWord(&rec[2]));
    EXPECT_TRUE(sent.count(0x61) && sent.count(0x63));
    EXPECT_EQ(sent.count(165), 0u) << "the profile marked is not written";

    std::vector<Bytes> expected = before;
    for (Bytes& rec : expected)
        if (LeWord(&rec[2]) == 0x61 || LeWord(&rec[2]) == 0x63) rec = Edited(rec);
    EXPECT_EQ(Sorted(FileRecords(Receive("back.hcn"))), Sorted(expected));
}

TEST_F(WriteTest, BlocksTheTesterRefusesAreReported) {
    config.records = {Record(1, 0, 40), Record(0x63, 0, 30)};
    CHxcfgConfigWrap file;
    Fill(file, {Record(1, 0, 40), Record(0x61, 0, 20), testersim::MakeConfigRecord(165, 0, {2, 0, 5, 5}),
                Edited(Record(0x63, 0, 30))});
    ASSERT_TRUE(file.Save(File("other.hcn").c_str()));
    OpenDialog();
    TakeRemote();
    Write(File("other.hcn"), IDOK);
    std::vector<std::u16string> lines;
    std::u16string accepted, refused;
    tk::OnNextModal([&](HWND notice) {
        tk::OnNextModal([&](HWND details) {
            lines = ListBoxTexts(GetDlgItem(details, IDC_NOTOK_LIST));
            accepted = tk::Text(GetDlgItem(details, IDC_NOTOK_ACCEPTED));
            refused = tk::Text(GetDlgItem(details, IDC_NOTOK_REFUSED));
            PostMessageW(details, WM_COMMAND, IDOK, 0);
        });
        tk::OnNextModal([](HWND again) { PostMessageW(again, WM_COMMAND, IDOK, 0); });
        PostMessageW(notice, WM_COMMAND, MAKEWPARAM(IDC_NOTOK_DETAILS, BN_CLICKED), 0);
    });
    ASSERT_TRUE(WriteEnded());
    ASSERT_TRUE(WaitFor([] { return tk::PendingAnswers() == 0; }));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"[0x0061]   Protocolo",
                                                  u"[0x00a5][0x0002]   Modo xDSL - XDSL profile"}));
    EXPECT_EQ(accepted, u"2");
    EXPECT_EQ(refused, u"2");
    config.Update([&](testersim::ConfigTester& c) {
        EXPECT_EQ(c.records, (std::vector<Bytes>{Record(1, 0, 40), Edited(Record(0x63, 0, 30))}));
    });
}

// A tester that takes the data and never confirms: the progress window
// waits with Cancel enabled and the window cannot be closed; Cancel ends
// the write, the buttons come back, another transfer runs and "Cerrar"
// closes the window.
TEST_F(WriteTest, CancelEndsAWriteTheTesterNeverConfirms) {
    HostWindow host;
    hostWnd = host.hwnd;
    config.records = TesterConfig(true);
    config.confirm = false;
    CHxcfgConfigWrap file;
    Fill(file, TesterConfig(true));
    ASSERT_TRUE(file.Save(File("w.hcn").c_str()));
    OpenDialog();
    TakeRemote();
    Write(File("w.hcn"), IDOK);
    HWND progress = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        progress = Progress();
        return progress && Window().QueuedPackets() == 0 &&
               tk::Text(GetDlgItem(progress, IDC_XFER_STATUS)) == u"Esperando confirmacion de ZODOV...";
    }));
    EXPECT_TRUE(::IsWindowEnabled(GetDlgItem(progress, IDCANCEL)));
    EXPECT_EQ(Window().GetControlState(), CHxctrlConfigs::kControlsBusy);
    Command(IDCANCEL);
    EXPECT_TRUE(::IsWindowVisible(Window().GetSafeHwnd())) << "closing is ignored while the write runs";

    tk::Click(GetDlgItem(progress, IDCANCEL));
    ASSERT_TRUE(WaitFor([&] { return !Progress(); }));
    ASSERT_TRUE(WaitFor([&] { return Window().GetControlState() == CHxctrlConfigs::kControlsExtended; }));
    EXPECT_EQ(Window().GetTransferState(), CHxctrlConfigs::kXferNone);
    EXPECT_TRUE(::IsWindowEnabled(GetDlgItem(Window().GetSafeHwnd(), IDC_CFG_WRITE)));

    EXPECT_EQ(Sorted(FileRecords(Receive("after.hcn"))), Sorted(TesterConfig(true)));
    const HWND window = Window().GetSafeHwnd();
    tk::Click(GetDlgItem(window, IDCANCEL));
    EXPECT_FALSE(::IsWindow(window)) << "\"Cerrar\" closes";
    tk::Pump();
    EXPECT_EQ(HostWindow::received, (std::vector<std::pair<UINT, WPARAM>>{{WM_LINKSET_CLOSED, devId}}));
}

// The README's command for the configuration transfer, run as it stands
// with the installation's sample files: the program takes remote
// operation, gives its configuration, takes an edited one without a closing
// packet and gives that back; the sample configuration itself is written as
// it is, as it carries the simulator's firmware.
class ReadmeTest : public WriteTest {
protected:
    // The program, not the fixture's own tester, is on the line.
    void SetUp() override { SetUpLibrary(); }
    // One write of a file of the folder, answered with OK, to its end.
    bool WriteWhole(const std::u16string& path) {
        Write(path, IDOK);
        return WaitFor(
            [&] {
                return Window().GetTransferState() == CHxctrlConfigs::kXferSending &&
                       Window().QueuedPackets() == 0 && !Progress() &&
                       Window().GetControlState() == CHxctrlConfigs::kControlsExtended;
            },
            8000);
    }
};

TEST_F(ReadmeTest, TheConfigurationCommandServesARoundTrip) {
    const std::string installed = std::string(QX_TEST_BIN_DIR) + "/Quorix(Plovex)";
    const std::string testerFile = installed + "/Hcn/tester.hcn";
    // The sample as a file of the configuration folder, to be written later.
    const std::u16string sample = File("sample.hcn");
    ASSERT_TRUE(std::filesystem::copy_file(testerFile, std::filesystem::path(sample)));
    com = NextComPort();
    testersim::SimProcess program;
    ASSERT_TRUE(program.Start({std::string(QX_TEST_BIN_DIR) + "/testersim", "--com", std::to_string(com),
                               "--config", testerFile, "--protocols", installed + "/Hmp"}));
    ASSERT_EQ(program.Line().rfind("port /dev/", 0), 0u);
    ASSERT_EQ(program.Line(), "COM" + std::to_string(com));
    devId = FindDevice();
    ASSERT_NE(devId, 0u);
    OpenDialogOnDevice();
    ASSERT_TRUE(WaitFor([&] { return Window().GetControlState() == CHxctrlConfigs::kControlsExtended; }, 10000));

    const std::u16string received = Receive("received.hcn");
    EXPECT_EQ(Sorted(FileRecords(received)), Sorted(FileRecords(qx::FromUtf8(testerFile))));
    const std::u16string edited = EditBlocks(received, {0x61});
    ASSERT_TRUE(WriteWhole(edited));
    EXPECT_EQ(Sorted(FileRecords(Receive("back.hcn"))), Sorted(FileRecords(edited)));

    ASSERT_TRUE(WriteWhole(sample)) << "the sample is written without a question of conversion";
    EXPECT_EQ(Sorted(FileRecords(Receive("again.hcn"))), Sorted(FileRecords(sample)));
    CloseDialog();
    EXPECT_EQ(program.Stop(), 0);
}

} // namespace
} // namespace hxctrl_write_test
