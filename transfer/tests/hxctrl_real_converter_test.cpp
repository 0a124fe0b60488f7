// The transfer library with the real converter: build/bin/hcfg_conv.so bound
// by name (the editor is still the stand-in), and a download that needs a
// conversion through the tester simulator.
#include "config_records.h"
#include "confnotok.h"
#include "hxctrl_host.h"

#include "xfertexts.h"

namespace hxctrl_real_converter_test {

using namespace xfertest;
namespace {

class RealConverterTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        if (HasFatalFailure()) return;
        // Only the editor's stand-in folder: the converter comes from build/bin.
        UseStandIns(StandIn("editor"));
    }
};

TEST_F(RealConverterTest, BindsTheBuiltConverterByName) {
    OpenDialog();
    const CHCfgConvDLL* converter = dlg.load()->GetConverter();
    ASSERT_NE(converter, nullptr);
    char16_t path[4096] = {};
    ASSERT_GT(::GetModuleFileNameW(converter->GetModule(), path, 4096), 0u);
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::path(QX_TEST_BIN_DIR) / "hcfg_conv.so");
    // The stand-in of the transfer tests lies elsewhere under that name.
    EXPECT_TRUE(std::filesystem::exists(StandIn("converter") + "/hcfg_conv.so"));
}

// A file written for an older firmware of the same tester type: the tester's
// configuration is fetched, the file's blocks of unchanged layout are taken
// over into it, and the result is what the tester receives.
TEST_F(RealConverterTest, DownloadNeedingConversionSendsTheConvertedImage) {
    const Bytes fileBlock1 = testersim::MakeConfigRecord(1, 0, Payload(25, 91)); // same layout
    const Bytes fileBlock2 = testersim::MakeConfigRecord(2, 0, Payload(39, 92)); // longer than the tester's
    const Bytes fileBlock4 = testersim::MakeConfigRecord(4, 0, Payload(5, 93));  // unknown to the tester
    config.records = {Record(1, 0, 30), Record(2, 0, 40), Record(3, 0, 20), Record(255, 0, 12)};
    OpenDialog();
    TakeRemote();

    testersim::SimIdentity older = remote.identity;
    older.fwMinor = WORD(older.fwMinor - 1);
    const Bytes info = testersim::MakeIdentity(older);
    CHxcfgConfigWrap file;
    file.SetData(info.data(), int(info.size()));
    Fill(file, {fileBlock1, fileBlock2, fileBlock4});
    const std::u16string path = File("old.hcn");
    ASSERT_TRUE(file.Save(path.c_str()));

    qx::testkit::MessageBoxSeen question;
    qx::testkit::AnswerMessageBox(IDOK, &question);
    // Blocks the converter set to their defaults are reported first.
    bool notice = false;
    qx::testkit::OnNextModal([&notice](HWND modal) {
        notice = qx::testkit::FindControl(modal, IDC_NOTOK_DETAILS) != nullptr;
        PostMessageW(modal, WM_COMMAND, IDOK, 0);
    });
    qx::testkit::AnswerDialog(IDC_XFER_WITHOUT_SAVING); // the converted image is not kept in a file
    qx::testkit::AnswerDialog(IDOK);                    // the whole configuration is written
    dlg.load()->WriteFile(path.c_str(), 1, FALSE);
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto ops = config.Operations();
            return !ops.empty() && ops.back() == CFG_OP_CLOSE;
        },
        5000));
    EXPECT_TRUE(question.seen);
    EXPECT_EQ(question.text, std::u16string(static_cast<LPCWSTR>(XferString(58087))));
    EXPECT_EQ(config.Operations().front(), CFG_OP_SEND_FACTORY);
    EXPECT_TRUE(notice);

    std::vector<Bytes> sent;
    for (const Bytes& r : testersim::JoinDownload(config.Downloaded()).records)
        if (LeWord(r.data() + 2) != 255) sent.push_back(r);
    EXPECT_EQ(Sorted(sent), Sorted({fileBlock1, Record(2, 0, 40), Record(3, 0, 20)}));
}

} // namespace

} // namespace hxctrl_real_converter_test
