// The transfer library as the main program drives it: loaded by name, a
// dialog per tester device opened through the real QXSerial on a
// pseudo-terminal, every record of the device handed to HxCtrl_Filter.
#pragma once

#include "confloadselection.h"
#include "hxctrlconfigs.h"
#include "simconfig.h"
#include "simremote.h"
#include "testersim.h"

#include "devlink.h"
#include "qxserialimport.h"
#include "testkit/testkit.h"
#include "win/comm_map.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct HxCtrlApi {
    HMODULE module = nullptr;
    void*(WINAPI* CreateDlg)(void*, int) = nullptr;
    int(WINAPI* NotModal)(void*, CWnd*, HWND, DEVICE_ID, LPCWSTR, void*) = nullptr;
    BOOL(WINAPI* Filter)(void*, const _STRACE*) = nullptr;
    BOOL(WINAPI* PreTranslate)(MSG*, void*) = nullptr;
    BOOL(WINAPI* DestroyDlg)(void*) = nullptr;
    BOOL(WINAPI* DestroyDlgOffline)(void*) = nullptr;
    int(WINAPI* DoModal)(int) = nullptr;
    DWORD(WINAPI* Version)() = nullptr;

    bool Load() {
        module = ::LoadLibraryW(u"HxCtrl.dll");
        if (!module) return false;
        auto bind = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::GetProcAddress(module, name));
            return slot != nullptr;
        };
        return bind(CreateDlg, "HxCtrl_CreateDlg") && bind(NotModal, "HxCtrl_NotModal") &&
               bind(Filter, "HxCtrl_Filter") && bind(PreTranslate, "HxCtrl_PreTranslateMessage") &&
               bind(DestroyDlg, "HxCtrl_DestroyDlg") && bind(DestroyDlgOffline, "HxCtrl_DestroyDlgOffline") &&
               bind(DoModal, "HxCtrl_DoModal") && bind(Version, "Version");
    }
};

// The stand-in folders the library finds the editor and converter in,
// before the build's library folder.
inline void UseStandIns(const std::string& folders) {
    std::string path = folders.empty() ? std::string() : folders + ":";
    path += QX_TEST_BIN_DIR;
    setenv("QX_DLL_PATH", path.c_str(), 1);
}
inline std::string StandIn(const char* name) {
    return std::string(XFER_STANDINS_DIR) + "/" + name;
}

// Runs the message loop until cond holds, looking again at least every
// 20 ms: the simulator changes what cond reads on its own thread.
inline bool WaitFor(const std::function<bool()>& cond, DWORD timeoutMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        qx::testkit::RunUntil(cond, 20);
    }
    return true;
}

// Checks the leaves of a tree control whose item data (block index) is in
// `blocks`, through the control's own messages.
inline void CheckBlocks(HWND tree, const std::set<int>& blocks) {
    HTREEITEM item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (; item; item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, LPARAM(item)))) {
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(item));
        TVITEMW data{};
        data.mask = TVIF_PARAM | TVIF_HANDLE;
        data.hItem = item;
        SendMessageW(tree, TVM_GETITEMW, 0, LPARAM(&data));
        if (!blocks.count(int(data.lParam))) continue;
        TVITEMW check{};
        check.mask = TVIF_STATE | TVIF_HANDLE;
        check.hItem = item;
        check.state = INDEXTOSTATEIMAGEMASK(2);
        check.stateMask = TVIS_STATEIMAGEMASK;
        SendMessageW(tree, TVM_SETITEMW, 0, LPARAM(&check));
    }
}

// The tree item of a block (1-based), or null.
inline HTREEITEM ItemOfBlock(HWND tree, int block) {
    HTREEITEM item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (; item; item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, LPARAM(item)))) {
        TVITEMW data{};
        data.mask = TVIF_PARAM | TVIF_HANDLE;
        data.hItem = item;
        SendMessageW(tree, TVM_GETITEMW, 0, LPARAM(&data));
        if (int(data.lParam) == block) return item;
    }
    return nullptr;
}

// The state image index of an item (0 none, 1 unchecked, 2 checked).
inline UINT StateImage(HWND tree, HTREEITEM item) {
    return UINT(SendMessageW(tree, TVM_GETITEMSTATE, WPARAM(item), TVIS_STATEIMAGEMASK) >> 12);
}

// A mouse click where the item's check box is drawn: left of its text.
inline void ClickStateIcon(HWND tree, HTREEITEM item) {
    RECT text{};
    *reinterpret_cast<HTREEITEM*>(&text) = item;
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, LPARAM(&text));
    const LPARAM at = MAKELPARAM(text.left - 8, (text.top + text.bottom) / 2);
    SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tree, WM_LBUTTONUP, 0, at);
}

// A host window that records what the library tells it.
struct HostWindow {
    static inline std::vector<std::pair<UINT, WPARAM>> received;
    HWND hwnd = nullptr;

    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_LINKSET_CLOSED || msg == WM_RECONNECT_DEVICE) received.emplace_back(msg, wp);
        return DefWindowProcW(h, msg, wp, lp);
    }
    HostWindow() {
        received.clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = u"XferTestHost";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, u"XferTestHost", u"host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    }
    ~HostWindow() {
        if (hwnd) DestroyWindow(hwnd);
    }
};

// The selection dialog's answer: those blocks checked, then OK.
inline void AnswerBlockChoice(std::set<int> blocks) {
    qx::testkit::OnNextModal([blocks](HWND modal) {
        CheckBlocks(GetDlgItem(modal, IDC_SEL_TREE), blocks);
        PostMessageW(modal, WM_COMMAND, IDOK, 0);
    });
}

inline DWORD NextComPort() {
    static std::atomic<DWORD> next{70};
    return next++;
}

// The names the file list shows, top to bottom.
inline std::vector<std::u16string> ListedNames(CFilesToGrid& grid) {
    std::vector<std::u16string> names;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        names.emplace_back(static_cast<LPCWSTR>(grid.GetItemText(row, 0)));
    return names;
}

// One simulated tester and one dialog of the library for it.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpLibrary();
        ASSERT_TRUE(sim.OpenPty());
        com = NextComPort();
        ASSERT_TRUE(qx::AddComPort(com, sim.PortPath().c_str(), u"Transfer Test Port"));
        config.AnswerOnItsOwn(true);
        devId = FindDevice();
        ASSERT_NE(devId, 0u);
    }
    void TearDown() override {
        CloseDialog();
        // Answers a test left unused must not answer the next test's windows.
        EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
        qx::testkit::Reset();
        if (deviceOpen) QxSerialImport::Get().CloseDevice(devId);
        config.AnswerOnItsOwn(false);
        qx::RemoveComPort(com);
        sim.Close();
        // The whole temporary folder: a test may work in a folder inside it.
        std::error_code ignored;
        if (!tempRoot.empty()) std::filesystem::remove_all(tempRoot, ignored);
    }

    // The library with its stand-ins and the test's folder.
    void SetUpLibrary() {
        UseStandIns(StandIn("editor") + ":" + StandIn("converter"));
        ASSERT_TRUE(QxSerialImport::Get().IsBound());
        ASSERT_TRUE(api.Load());
        char tmpl[] = "/tmp/xfer_host_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tempRoot = tmpl;
    }

    DEVICE_ID FindDevice() {
        const QxSerialImport& dll = QxSerialImport::Get();
        DEVICE_ENTRY list[64] = {};
        DWORD n = std::min<DWORD>(dll.GetDevices(list, 64), 64);
        for (DWORD i = n; i-- > 0;)
            if (DeviceIdByte(list[i].dwDevId, 1) == com) return list[i].dwDevId;
        return 0;
    }

    // The host's steps: create, show, open the device with the filter;
    // the simulated tester sets the link up.
    void OpenDialog() {
        // What the test set on the tester so far reaches the simulator's
        // thread through the tester's lock.
        config.Update([](testersim::ConfigTester&) {});
        OpenDialogOnDevice();
        ASSERT_TRUE(sim.Connect());
    }
    void OpenDialogOnDevice() {
        dlg = static_cast<CHxctrlConfigs*>(api.CreateDlg(nullptr, 1));
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(api.NotModal(dlg, nullptr, hostWnd, devId, WideFolder().c_str(), nullptr), TRUE);
        ASSERT_TRUE(
            QxSerialImport::Get().CreateDevice(devId, reinterpret_cast<DWORD_PTR>(this), OnRecord, OnRecord));
        deviceOpen = true;
    }
    void CloseDialog() {
        if (dlg) api.DestroyDlg(dlg);
        dlg = nullptr;
    }
    // Identity, then remote on: the dialog's control state follows.
    void TakeRemote() {
        remote.SendIdentity();
        ASSERT_TRUE(
            WaitFor([&] { return dlg.load()->GetControlState() == CHxctrlConfigs::kControlsExtended; }));
    }
    static void WINAPI OnRecord(DWORD_PTR ctx, DWORD, const _STRACE* rec) {
        auto* self = reinterpret_cast<HostTest*>(ctx);
        self->api.Filter(self->dlg.load(), rec);
    }

    std::u16string WideFolder() const { return std::filesystem::path(folder + "/").u16string(); }
    std::u16string File(const std::string& name) const {
        return std::filesystem::path(folder + "/" + name).u16string();
    }

    HxCtrlApi api;
    testersim::TesterSim sim;
    testersim::RemoteTester remote{sim};
    testersim::ConfigTester config{sim, remote};
    std::string folder;
    std::string tempRoot; // made for the test, gone after it
    DWORD com = 0;
    DEVICE_ID devId = 0;
    // " - COM<n>", as the titles of the dialog's windows and boxes end.
    std::u16string PortSuffix() const {
        const std::string digits = std::to_string(com);
        return u" - COM" + std::u16string(digits.begin(), digits.end());
    }
    bool deviceOpen = false;
    HWND hostWnd = nullptr; // the host window the dialog reports to (none when null)
    std::atomic<CHxctrlConfigs*> dlg{nullptr};
};
