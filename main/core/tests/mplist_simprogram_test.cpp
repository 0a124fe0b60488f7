// The protocol list against the simulator program as a person starts it,
// with each set of its options that answers the PC: the program started
// headless connects the tester by its port name, the tester's tab lists
// every protocol of the folder, and every one of them downloads, shown, as
// the file the simulator holds.
#include "mplist_fixture.h"
#include "simconfig.h"
#include "simprocess.h"

namespace mplist_simprogram_test {
namespace {

using namespace trace_test;
using protocol_files::Bytes;

constexpr DWORD kCom = 52;

struct OptionSet {
    const char* name;
    std::vector<std::string> args; // FOLDER and CONFIG stand for the test's files
};
void PrintTo(const OptionSet& set, std::ostream* os) {
    *os << set.name;
}

class MpListSimProgramTest : public TraceFixture, public ::testing::WithParamInterface<OptionSet> {
protected:
    void TearDown() override {
        TraceFixture::TearDown();
        sim_.Stop();
    }

    // The simulator program with the set's options on kCom; false when it did
    // not come up.
    bool StartSimulator(const std::vector<std::string>& options) {
        const fs::path config = root_ / "tester.hcn";
        if (!testersim::SaveConfigFile(config.string(), {testersim::MakeConfigRecord(256, 0, {1, 2, 3})}))
            return false;
        std::vector<std::string> args = {std::string(QX_TEST_BIN_DIR) + "/testersim", "--com",
                                         std::to_string(kCom)};
        for (const std::string& a : options)
            args.push_back(a == "FOLDER" ? folder_.string() : a == "CONFIG" ? config.string() : a);
        if (!sim_.Start(args) || sim_.Line().rfind("port /dev/", 0) != 0) return false;
        return sim_.Line() == "COM" + std::to_string(kCom);
    }

    fs::path folder_;
    testersim::SimProcess sim_;
};

TEST_P(MpListSimProgramTest, EveryListedProtocolDownloads) {
    // Protocols of both container versions, one with records long enough
    // to travel in fragments, and an older protocol file (its addresses,
    // then a layout-4 image); a file that is no protocol is left out.
    folder_ = root_ / "stored";
    fs::create_directories(folder_);
    const std::vector<Bytes> images = {protocol_files::Protocol(6, "Proto A"),
                                       protocol_files::Protocol(5, "Proto B", 300),
                                       protocol_files::Protocol(6, "Proto C", 5000)};
    for (size_t i = 0; i < images.size(); ++i)
        protocol_files::WriteFile(folder_ / (std::string(1, char('a' + i)) + ".hmp"), images[i]);
    Bytes older(320, 0);
    older.insert(older.end(), {4, 2, 0, 0, 3, 1, 1, 1, 1, 15, 9, 1, 0});
    protocol_files::WriteFile(folder_ / "d.hmp", older);
    protocol_files::WriteFile(folder_ / "notes.hmp", {'n', 'o'});
    ASSERT_TRUE(StartSimulator(GetParam().args));

    PutDword(startup_test::kVersionKey, u"AutoConnectZodov", 1);
    ASSERT_TRUE(Start());
    auto traces = Traces();
    ASSERT_EQ(traces.size(), 1u) << "the tester is connected by its port name";
    CZodovDlgMP* dlg = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            CDeviceCtrl* device = traces[0]->GetDeviceCount() > 0 ? traces[0]->Devices()[0] : nullptr;
            dlg = device ? dynamic_cast<CZodovDlgMP*>(device->Dialog()) : nullptr;
            return dlg && dlg->GetState() == CZodovDlgMP::kReady && dlg->ProtocolList().size() == 4;
        },
        30000))
        << "the tester's tab lists its protocols";
    HWND list = ::GetDlgItem(dlg->m_hWnd, IDC_MP_LIST);
    ASSERT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 4);

    CDocTemplate* results = app_->GetResultTemplate();
    ASSERT_NE(results, nullptr);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MP_MARK_ALL, BN_CLICKED), 0);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MP_LOAD_SHOW, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil(
        [&] { return protocol_files::OpenDocuments(results) == 4 && dlg->GetState() == CZodovDlgMP::kReady; },
        60000))
        << protocol_files::OpenDocuments(results) << " of 4 protocols shown";

    // Each shown container, saved, holds the records of its file.
    std::vector<std::vector<Bytes>> shown;
    int n = 0;
    for (POSITION pos = results->GetFirstDocPosition(); pos;) {
        CDocument* doc = results->GetNextDoc(pos);
        const fs::path saved = root_ / ("shown" + std::to_string(++n) + ".hmp");
        ASSERT_TRUE(doc->OnSaveDocument(CString(saved.u16string().c_str())));
        shown.push_back(protocol_files::TesterRecords(protocol_files::ReadFile(saved)));
    }
    for (const Bytes& image : images)
        EXPECT_NE(std::find(shown.begin(), shown.end(), protocol_files::TesterRecords(image)), shown.end());
    EXPECT_TRUE(startup_test::Boxes().empty());
}

// The options that answer the PC, as the simulator's README names them.
INSTANTIATE_TEST_SUITE_P(
    EachOptionSet, MpListSimProgramTest,
    ::testing::Values(OptionSet{"Protocols", {"--name", "Zodov", "--protocols", "FOLDER"}},
                      OptionSet{"ProtocolsAndConfiguration",
                                {"--name", "Zodov", "--config", "CONFIG", "--protocols", "FOLDER"}},
                      OptionSet{"RemoteTester", {"--name", "Zodov", "--remote", "--protocols", "FOLDER"}},
                      OptionSet{"EveryOtherOption",
                                {"--name", "Zodov bench", "--config", "CONFIG", "--protocols", "FOLDER",
                                 "--capacity", "9", "--remote", "--type", "70", "--remote-version", "3",
                                 "--display", "color", "--wait", "600", "--verbose"}}),
    [](const ::testing::TestParamInfo<OptionSet>& info) { return std::string(info.param.name); });

} // namespace
} // namespace mplist_simprogram_test
