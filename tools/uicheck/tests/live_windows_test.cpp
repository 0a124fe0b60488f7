// Windows whose code gives their controls fonts and pictures of its own at
// run time, opened as the programs open them: the template check measures
// at the dialog font, these are measured as they show.
#include "testkit/modal_audit.h"
#include "testkit/testkit.h"
#include "testkit/testkit_layout.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace live_windows_test {
namespace {

// The configuration transfer window, template 273: its check box 1432
// shows the transfers that are hidden at first.
constexpr int kConfigsTemplate = 273;
constexpr int kMoreTransfers = 1432;

class LiveWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("QX_DLL_PATH", QX_UICHECK_DIR ":" QX_TEST_BIN_DIR, 1); }
    static void TearDownTestSuite() { unsetenv("QX_DLL_PATH"); }
    void TearDown() override { qx::testkit::Reset(); }
};

TEST_F(LiveWindows, TheConfigurationTransferWindowShowsItsButtonsWhole) {
    HMODULE module = LoadLibraryW(u"HxCtrl");
    ASSERT_NE(module, nullptr);
    using CreateFn = void*(WINAPI*)(void*, int);
    using NotModalFn = int(WINAPI*)(void*, void*, HWND, DWORD, LPCWSTR, void*);
    using DestroyFn = BOOL(WINAPI*)(void*);
    auto create = reinterpret_cast<CreateFn>(GetProcAddress(module, "HxCtrl_CreateDlg"));
    auto notModal = reinterpret_cast<NotModalFn>(GetProcAddress(module, "HxCtrl_NotModal"));
    auto destroy = reinterpret_cast<DestroyFn>(GetProcAddress(module, "HxCtrl_DestroyDlgOffline"));
    ASSERT_TRUE(create && notModal && destroy);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "uicheck_configs";
    std::filesystem::create_directories(folder);
    HWND host = CreateWindowExW(0, u"Static", u"host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
    // Without a tester, as "Configuration hors ligne" opens it.
    void* dialog = create(nullptr, 1);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(notModal(dialog, nullptr, host, 0, folder.u16string().c_str(), nullptr), TRUE);
    HWND window = qx::testkit::Find(qx::testkit::Query{.templateId = kConfigsTemplate, .visibleOnly = false});
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    qx::testkit::Pump();
    for (const std::string& problem : qx::testkit::WindowLayoutProblems(window))
        ADD_FAILURE() << "as it opens: " << problem;
    // Every transfer shown.
    ASSERT_TRUE(qx::testkit::Click(GetDlgItem(window, kMoreTransfers)));
    qx::testkit::Pump();
    for (const std::string& problem : qx::testkit::WindowLayoutProblems(window))
        ADD_FAILURE() << "with every transfer: " << problem;
    destroy(dialog);
    DestroyWindow(host);
    std::filesystem::remove_all(folder);
    FreeLibrary(module);
}

} // namespace
} // namespace live_windows_test
