// Blocks chosen by hand in the configuration window: a write that leaves
// the chosen blocks out of what the tester receives, and Save as that
// keeps the rest in a new file with the source's device information.
#include "config_records.h"
#include "confloadselection.h"
#include "hxctrl_host.h"
#include "hxctrlconfigs_ids.h"


using namespace xfertest;

namespace hxctrl_selection_test {
namespace {

class ChosenBlocksTest : public HostTest {
protected:
    void Command(int id) {
        ::SendMessageW(dlg.load()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    void Save(const std::string& name, CStructFile& file) { ASSERT_TRUE(file.Save(File(name).c_str())); }

    const std::vector<Bytes> records = {Record(0x61, 0, 20), Record(0x02, 0, 30), Record(0xc1, 0, 25),
                                        Record(0x63, 1, 40), Record(255, 0, 12)};
};

TEST_F(ChosenBlocksTest, ManualSelectionLeavesTheCheckedBlocksOut) {
    CHxcfgConfigWrap file;
    Fill(file, records);
    Save("w.hcn", file);
    // The folder's map leaves out block 0x63: the dialog shows it checked,
    // and two more blocks are checked by hand.
    CHxcfgSelection defaults;
    defaults.SetText("-");
    const Bytes mapRecord = {8, 0, 0x63, 0, 1, 0, 0, 1};
    defaults.AddRecords(mapRecord.data(), 1);
    Save("default.cmf", defaults);
    OpenDialog();
    TakeRemote();
    dlg.load()->GetGrid().SelectPath(File("w.hcn").c_str());
    qx::testkit::AnswerMessageBox(IDOK); // write over the tester's configuration
    qx::testkit::AnswerDialog(IDC_XFER_MANUAL);
    AnswerBlockChoice({1, 3});
    Command(IDC_CFG_WRITE);
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto ops = config.Operations();
            return !ops.empty() && ops.back() == CFG_OP_CLOSE;
        },
        8000));
    const testersim::ConfigJoin join = testersim::JoinDownload(config.Downloaded());
    EXPECT_EQ(join.records, std::vector<Bytes>{records[1]});
    // The map file itself stays as it was.
    CHxcfgSelection reread;
    ASSERT_TRUE(reread.Load(File("default.cmf").c_str()));
    EXPECT_EQ(RecordsOf(reread), std::vector<Bytes>{mapRecord});
}

TEST_F(ChosenBlocksTest, SaveAsKeepsTheRestAndTheDeviceInformation) {
    CHxcfgConfigWrap file;
    Fill(file, records);
    const Bytes info = Payload(71, 5);
    file.SetData(info.data(), int(info.size()));
    file.SetText("Comentario");
    Save("src.hcn", file);
    OpenDialog();
    dlg.load()->GetGrid().SelectPath(File("src.hcn").c_str());
    AnswerBlockChoice({2, 5});
    qx::testkit::OnNextModal([](HWND rename) {
        SetDlgItemTextW(rename, IDC_XFER_NAME, u"copia");
        qx::testkit::Click(GetDlgItem(rename, IDOK));
    });
    Command(IDC_CFG_SAVE_AS);
    CHxcfgConfigWrap copy;
    ASSERT_EQ(copy.LoadFile(File("copia.hcn").c_str()), 1);
    EXPECT_EQ(RecordsOf(copy), (std::vector<Bytes>{records[0], records[2], records[3]}));
    int length = 0;
    const BYTE* data = copy.GetData(&length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data, data + length), info);
    CStringA text;
    ASSERT_TRUE(copy.GetText(text));
    EXPECT_EQ(std::string(text), "-");
    CString selected;
    ASSERT_TRUE(dlg.load()->GetGrid().GetSelectedPath(selected));
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(selected)), File("copia.hcn"));
}

TEST_F(ChosenBlocksTest, SaveAsWithEveryBlockLeftOutSavesNothing) {
    CHxcfgConfigWrap file;
    Fill(file, {Record(0x61, 0, 20)});
    Save("src.hcn", file);
    OpenDialog();
    dlg.load()->GetGrid().SelectPath(File("src.hcn").c_str());
    AnswerBlockChoice({1});
    qx::testkit::MessageBoxSeen box;
    qx::testkit::AnswerMessageBox(IDOK, &box);
    Command(IDC_CFG_SAVE_AS);
    EXPECT_EQ(box.text, u"No se seleccionó nada para escribir en nuevo archivo.");
    EXPECT_EQ(box.caption, u"Guardar config. en nuevo archivo" + PortSuffix());
}

} // namespace
} // namespace hxctrl_selection_test
