// Writing a configuration into the simulated tester through the window's
// commands, as a user does it: received, edited, written with each answer
// of the download question and read back from the tester; blocks the tester
// refuses; a tester that never confirms, and Cancel that leaves a working
// window; the README's configuration recipe with the simulator program and
// the built editor.
#include "config_records.h"
#include "confnotok.h"
#include "hcfg_editor_steps.h"
#include "hxctrl_host.h"
#include "hxctrlconfigs_ids.h"
#include "simprocess.h"
#include "xferdialogs.h"

#include "grid/GridCellCombo.h"
#include "grid/GridCtrl.h"
#include "win/codepage.h"

#include <functional>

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

// The README's configuration recipe on the installation's sample files:
// the simulator program holds the sample configuration; the sample, opened
// in the built editor, gets a value changed on every page, is saved,
// written to the tester and received back changed. The sample itself is
// then written as it is, as it carries the simulator's firmware.
class ReadmeTest : public WriteTest {
protected:
    // The program, not the fixture's own tester, is on the line; the built
    // editor and converter serve the window.
    void SetUp() override {
        SetUpLibrary();
        UseStandIns("");
    }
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

constexpr int kEditorTree = 1000, kPagePane = 1009, kHexView = 1010, kPageGrid = 1021;
constexpr int kPrinterChoice = 1011, kMinuteField = 1042;

// The tree's items without children (the blocks' pages), top to bottom.
std::vector<HTREEITEM> PageItems(HWND tree) {
    std::vector<HTREEITEM> items;
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
        for (; item; item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(item)))) {
            SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(item));
            const auto child = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(item)));
            if (child)
                walk(child);
            else
                items.push_back(item);
        }
    };
    walk(HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
    return items;
}

// A text of digits that differs from the digits of the text: its last
// digit counted on by one ("40 V" gives "41", "0301234567" "0301234568").
std::u16string OtherDigits(const CString& text) {
    std::u16string digits;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] >= u'0' && text[i] <= u'9') digits += text[i];
    if (digits.empty()) return u"1";
    digits.back() = char16_t(u'0' + (digits.back() - u'0' + 1) % 10);
    return digits;
}

// Changes the first value of the page shown as a user does: another entry
// of a choice, another number or text in a grid; another minute in the
// clock; another printer. A page that shows no named value fails.
void ChangeShownPage(HWND editor, const std::u16string& node) {
    SCOPED_TRACE(std::string(node.begin(), node.end()));
    const HWND pane = tk::FindControl(editor, kPagePane);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(tk::FindControl(pane, kHexView), nullptr) << "the block shows as bytes";
    if (auto* grid = dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(tk::FindControl(pane, kPageGrid)))) {
        ASSERT_GT(grid->GetRowCount(), 1);
        const CString label = grid->GetItemText(1, 0), value = grid->GetItemText(1, 1);
        EXPECT_FALSE(label.IsEmpty() || label.Find(u"0x") == 0) << "no named value";
        grid->SetFocus();
        grid->SetFocusCell(1, 1);
        if (auto* choice = dynamic_cast<CGridCellCombo*>(grid->GetCell(1, 1))) {
            // The list opened with F2, the next entry (the one before for the
            // last) taken with the arrow keys and Enter.
            const CStringArray& options = choice->GetOptions();
            ASSERT_GT(options.GetSize(), 1) << "nothing to choose";
            const bool last = options[options.GetSize() - 1] == value;
            tk::PressKey(VK_F2);
            tk::PressKey(last ? VK_UP : VK_DOWN);
        } else {
            tk::TypeText(OtherDigits(value));
        }
        tk::PressKey(VK_RETURN);
        return;
    }
    // The printer page first: its byte fields take ids the clock uses too.
    if (HWND printer = tk::FindControl(pane, kPrinterChoice)) {
        ::SetFocus(printer);
        tk::PressKey(VK_DOWN);
        return;
    }
    if (HWND minute = tk::FindControl(pane, kMinuteField)) {
        ::SetFocus(minute);
        ::SendMessageW(minute, EM_SETSEL, 0, -1);
        tk::TypeText(u"45");
        tk::PressKey(VK_RETURN);
        return;
    }
    ADD_FAILURE() << "a page without a value to change";
}

// Every page of the configuration opened from the tree and changed, then
// Ctrl+S and the editor closed; the number of pages changed goes to pages.
std::vector<hcfg_editor_steps::Step> ChangeEveryPage(int pageCount, int* pages) {
    std::vector<hcfg_editor_steps::Step> steps;
    for (int i = 0; i < pageCount; ++i) {
        steps.push_back([i](HWND editor) {
            const HWND tree = tk::FindControl(editor, kEditorTree);
            const std::vector<HTREEITEM> items = PageItems(tree);
            ASSERT_LT(size_t(i), items.size());
            SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(items[size_t(i)]));
        });
        steps.push_back([pages](HWND editor) {
            const HWND tree = tk::FindControl(editor, kEditorTree);
            const auto item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
            ChangeShownPage(editor, tk::ItemText(tree, item));
            ++*pages;
        });
    }
    steps.push_back([](HWND) { tk::PressKey('S', tk::kCtrl); });
    steps.push_back([](HWND editor) { PostMessageW(editor, WM_COMMAND, IDCANCEL, 0); });
    return steps;
}

TEST_F(ReadmeTest, TheSampleChangedOnEveryPageIsWrittenAndReceivedBackChanged) {
    const std::string installed = std::string(QX_TEST_BIN_DIR) + "/Quorix(Plovex)";
    const std::string testerFile = installed + "/Hcn/tester.hcn";
    // The sample in the configuration folder, as the first start copies it,
    // and a copy kept as it is (both listed when the window opens).
    const std::u16string sample = File("tester.hcn"), kept = File("original.hcn");
    ASSERT_TRUE(std::filesystem::copy_file(testerFile, std::filesystem::path(sample)));
    ASSERT_TRUE(std::filesystem::copy_file(testerFile, std::filesystem::path(kept)));
    com = NextComPort();
    testersim::SimProcess program;
    ASSERT_TRUE(program.Start(
        {std::string(QX_TEST_BIN_DIR) + "/testersim", "--com", std::to_string(com), "--config", testerFile}));
    ASSERT_EQ(program.Line().rfind("port /dev/", 0), 0u);
    ASSERT_EQ(program.Line(), "COM" + std::to_string(com));
    devId = FindDevice();
    ASSERT_NE(devId, 0u);
    OpenDialogOnDevice();
    ASSERT_TRUE(WaitFor([&] { return Window().GetControlState() == CHxctrlConfigs::kControlsExtended; }, 10000));
    const std::vector<Bytes> original = FileRecords(sample);
    EXPECT_EQ(Sorted(FileRecords(Receive("received.hcn"))), Sorted(original))
        << "the tester holds the sample";

    // "Editar" on the sample: a value changed on each page, saved.
    int pages = 0;
    hcfg_editor_steps::RunSteps(ChangeEveryPage(int(original.size()), &pages));
    ASSERT_TRUE(Window().EditFile(sample.c_str()));
    EXPECT_EQ(tk::PendingAnswers(), 0u);
    EXPECT_EQ(pages, int(original.size())) << "one page for each block";
    const std::vector<Bytes> edited = FileRecords(sample);
    ASSERT_EQ(edited.size(), original.size());
    for (size_t i = 0; i < edited.size(); ++i)
        EXPECT_NE(edited[i], original[i])
            << "block " << i + 1 << " (id " << LeWord(&original[i][2]) << ") unchanged";

    ASSERT_TRUE(WriteWhole(sample));
    EXPECT_EQ(Sorted(FileRecords(Receive("back.hcn"))), Sorted(edited))
        << "the tester gives back what it got";

    ASSERT_TRUE(WriteWhole(kept)) << "the sample is written without a question of conversion";
    EXPECT_EQ(Sorted(FileRecords(Receive("again.hcn"))), Sorted(original));
    CloseDialog();
    EXPECT_EQ(program.Stop(), 0);
}

} // namespace
} // namespace hxctrl_write_test
