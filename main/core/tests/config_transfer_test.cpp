// The configuration transfer window against the tester simulator program
// (a process of its own on a pseudo-terminal, under a COM number): opened
// by "Gestion configuration Zodov" and by the device panel's "Config
// ZODOV", shown active in front with the configuration folder's files,
// owned by the frame and brought back by its command, and a tester that
// never answers is reported.
#include "devicectrl.h"
#include "resource.h"
#include "simconfig.h"
#include "simprocess.h"
#include "testerdlgs.h"
#include "trace_fixture.h"
#include "transfer_window_ids.h"

#include <GridCtrl.h>

using namespace trace_test;

namespace config_transfer_test {
namespace {

namespace tk = qx::testkit;
using namespace transfer_window;

constexpr int kCloseButton = 2;

class ConfigTransferTest : public TraceFixture {
protected:
    // The simulator program on COM com, a tester holding a configuration
    // or, not remote, one that never takes remote operation; false when it
    // did not come up.
    bool StartSimulator(DWORD com, bool remote) {
        const fs::path config = root_ / "tester.hcn";
        if (!testersim::SaveConfigFile(config.string(), {testersim::MakeConfigRecord(256, 0, {1, 2, 3})}))
            return false;
        std::vector<std::string> args = {std::string(QX_TEST_BIN_DIR) + "/testersim", "--com",
                                         std::to_string(com)};
        if (remote) args.insert(args.end(), {"--config", config.string(), "--type", "70"});
        if (!sim_.Start(args) || sim_.Line().rfind("port /dev/", 0) != 0) return false;
        return sim_.Line() == "COM" + std::to_string(com);
    }
    void TearDown() override {
        TraceFixture::TearDown();
        sim_.Stop();
    }

    // "Gestion configuration Zodov" with only the simulator's port chosen;
    // the window's start tells which of the editor and the converter
    // libraries this build lacks.
    void ManageConfigurations(DWORD com) {
        const CString port = qx::FromUtf8("COM" + std::to_string(com)).c_str();
        tk::OnNextModal([port](HWND dlg) {
            auto* chooser = dynamic_cast<CChooseDevDlg*>(CWnd::FromHandlePermanent(dlg));
            if (!chooser) return;
            CDeviceTree& tree = chooser->Tree();
            for (HTREEITEM leaf : tree.Leaves())
                tree.SetCheck(leaf, tree.GetItemText(leaf).Find(port) == 0 ? CDeviceTree::kCheck
                                                                           : CDeviceTree::kUncheck);
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        AnswerMissingLibraries();
        tk::ChooseMenu(Frame()->m_hWnd, ID_CONFIG_MANAGEMENT);
    }

    // Answers the message box of each library the window cannot bind (which
    // of them are built depends on the targets built): an answer left over
    // would take a later message box in place of the test's own.
    static void AnswerMissingLibraries() {
        for (LPCWSTR library : {u"hcfg.dll", u"hcfg_conv.dll"}) {
            if (HMODULE module = ::LoadLibraryW(library))
                ::FreeLibrary(module);
            else
                tk::AnswerMessageBox(IDOK);
        }
    }
    // The configuration window once it shows, or null.
    static HWND ShownConfigWindow() {
        HWND window = nullptr;
        WaitUntil([&] { return (window = tk::FindDialog(kConfigWindow)) != nullptr; });
        return window;
    }
    static int GridRows(HWND window) {
        auto* grid = dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(window, kFileGrid)));
        return grid ? grid->GetRowCount() : -1;
    }
    // A configuration file in the program's configuration folder.
    void PutConfigurationFile() {
        const fs::path folder = qx::ToUtf8(std::u16string(app_->m_strHcnDir.GetString()));
        testersim::SaveConfigFile((folder / "office.hcn").string(),
                                  {testersim::MakeConfigRecord(256, 0, {7})});
    }

    testersim::SimProcess sim_;
};

TEST_F(ConfigTransferTest, OpensInFrontFromTheMenuAndFromTheDevicePanel) {
    constexpr DWORD kCom = 47;
    ASSERT_TRUE(StartSimulator(kCom, true));
    ASSERT_TRUE(Start());
    PutConfigurationFile();

    ManageConfigurations(kCom);
    HWND window = ShownConfigWindow();
    ASSERT_NE(window, nullptr) << "the window opens with the new trace";
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(::GetActiveWindow(), window);
    EXPECT_EQ(GridRows(window), 2) << "the heading row and office.hcn";
    // The simulator takes remote mode: the transfers are offered.
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(window, kReceiveCurrent)); }));

    // Closed, then opened again from the tester's page in the device panel.
    tk::Click(::GetDlgItem(window, kCloseButton));
    ASSERT_TRUE(WaitUntil([] { return tk::FindDialog(kConfigWindow) == nullptr; }));
    auto traces = Traces();
    ASSERT_EQ(traces.size(), 1u);
    CDeviceCtrl* device = traces[0]->Devices()[0];
    HWND button = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        CBaseCtrlDlg* panel = device->Dialog();
        button = panel ? ::GetDlgItem(panel->m_hWnd, IDC_ZODOV_CONFIG) : nullptr;
        return button && ::IsWindowVisible(button);
    }));
    AnswerMissingLibraries();
    tk::Click(button);
    window = ShownConfigWindow();
    ASSERT_NE(window, nullptr) << "\"Config ZODOV\" opens it again";
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(::GetActiveWindow(), window);
    EXPECT_EQ(GridRows(window), 2);
    // The tester's control dialog is there now and takes the remote-control
    // answers too: the window still learns that remote operation started.
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(window, kReceiveCurrent)); }));
    EXPECT_EQ(tk::PendingAnswers(), 0u);

    // It belongs to the frame; the frame activated, "Config ZODOV" chosen
    // again brings the same window back.
    EXPECT_EQ(::GetWindow(window, GW_OWNER), Frame()->m_hWnd);
    Frame()->SetForegroundWindow();
    ASSERT_EQ(::GetActiveWindow(), Frame()->m_hWnd);
    tk::Click(button);
    EXPECT_TRUE(WaitUntil([&] { return ::GetActiveWindow() == window; })) << "it did not come back";
    EXPECT_EQ(tk::FindDialog(kConfigWindow), window);
}

TEST_F(ConfigTransferTest, ATesterThatNeverAnswersIsReported) {
    constexpr DWORD kCom = 48;
    ASSERT_TRUE(StartSimulator(kCom, false));
    ASSERT_TRUE(Start());
    ManageConfigurations(kCom);
    HWND window = ShownConfigWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, kReceiveCurrent)));
    tk::MessageBoxSeen seen;
    tk::AnswerMessageBox(IDOK, &seen);
    ASSERT_TRUE(WaitUntil([&] { return seen.seen; }, 15000));
    EXPECT_EQ(seen.text, u"La configuración de Zodov no se puede cargar, Zodov no está listo.");
    EXPECT_EQ(seen.caption, u"Cargar configuración de ZODOV - COM48");
    WCHAR title[128] = {};
    ::GetWindowTextW(window, title, 128);
    EXPECT_EQ(std::u16string(title), u"Gestión de Configuración - COM48");
    EXPECT_EQ(tk::PendingAnswers(), 0u);
}

} // namespace
} // namespace config_transfer_test
