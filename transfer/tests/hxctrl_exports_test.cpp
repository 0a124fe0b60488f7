// The exports' contract with the host, and records handed to a dialog
// while the host destroys it.
#include "hxctrl_host.h"

#include <thread>

namespace {

class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseStandIns(StandIn("editor") + ":" + StandIn("converter"));
        ASSERT_TRUE(api.Load());
    }
    HxCtrlApi api;
    std::u16string folder = u"/tmp/";
};

_STRACE AnswerRecord() {
    _STRACE rec{};
    rec.dwDevId = 0x01004711;
    rec.bType = STRACE_REMOTE;
    rec.wLen = 6;
    const BYTE data[] = {0, 136, 0, 0, 0xFF, 0x86};
    memcpy(rec.abData, data, sizeof data);
    return rec;
}

TEST_F(ExportsTest, ModeZeroMakesNoDialog) {
    EXPECT_EQ(api.CreateDlg(nullptr, 0x100), nullptr); // low byte 0
    _STRACE rec = AnswerRecord();
    EXPECT_TRUE(api.Filter(nullptr, &rec));
    rec.bType = 0xF2;
    EXPECT_FALSE(api.Filter(nullptr, &rec));
    EXPECT_EQ(api.NotModal(nullptr, nullptr, nullptr, 0x01004711, folder.c_str(), nullptr), 0);
    EXPECT_FALSE(api.DestroyDlg(nullptr));
    EXPECT_FALSE(api.DestroyDlgOffline(nullptr));
    EXPECT_FALSE(api.PreTranslate(nullptr, nullptr));
}

TEST_F(ExportsTest, FourDialogsWithATester) {
    std::vector<void*> dialogs;
    for (int i = 0; i < 5; ++i) {
        void* dlg = api.CreateDlg(nullptr, 1);
        ASSERT_NE(dlg, nullptr);
        const int result =
            api.NotModal(dlg, nullptr, nullptr, 0x01000011u | DWORD(i + 80) << 8, folder.c_str(), nullptr);
        EXPECT_EQ(result, i < 4 ? TRUE : -1);
        dialogs.push_back(dlg);
    }
    // A dialog made in mode 1 still works after a later mode 0.
    EXPECT_EQ(api.CreateDlg(nullptr, 0), nullptr);
    EXPECT_NE(static_cast<CHxctrlConfigs*>(dialogs[0])->GetLink(), nullptr);
    EXPECT_TRUE(api.DestroyDlg(dialogs[0]));
    void* again = api.CreateDlg(nullptr, 1);
    EXPECT_EQ(api.NotModal(again, nullptr, nullptr, 0x01005011u, folder.c_str(), nullptr), TRUE);
    EXPECT_TRUE(api.DestroyDlg(again));
    for (size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(api.DestroyDlg(dialogs[i]));
    // The fifth never got a window or a link.
    EXPECT_EQ(static_cast<CHxctrlConfigs*>(dialogs[4])->GetLink(), nullptr);
    EXPECT_TRUE(api.DestroyDlgOffline(dialogs[4]));
}

TEST_F(ExportsTest, DialogWithoutATester) {
    void* dlg = api.CreateDlg(nullptr, 1);
    ASSERT_EQ(api.NotModal(dlg, nullptr, nullptr, 0, folder.c_str(), nullptr), TRUE);
    auto* configs = static_cast<CHxctrlConfigs*>(dlg);
    EXPECT_EQ(configs->GetLink(), nullptr);
    EXPECT_EQ(configs->GetControlState(), CHxctrlConfigs::kControlsNoTester);
    EXPECT_EQ(configs->GetFolder(), u"/tmp/");
    _STRACE rec = AnswerRecord();
    EXPECT_TRUE(api.Filter(dlg, &rec));
    EXPECT_TRUE(api.DestroyDlgOffline(dlg));
}

TEST_F(ExportsTest, DoModalAndVersion) {
    EXPECT_EQ(api.DoModal(1), -1);
    EXPECT_EQ(api.DoModal(0), 0);
    EXPECT_EQ(api.Version(), 0x3002Cu);
}

// A reader thread feeds records while the host destroys the dialog.
TEST_F(ExportsTest, FilterWhileTheDialogIsDestroyed) {
    for (int round = 0; round < 40; ++round) {
        void* dlg = api.CreateDlg(nullptr, 1);
        ASSERT_EQ(api.NotModal(dlg, nullptr, nullptr, 0x01006011u, folder.c_str(), nullptr), TRUE);
        std::atomic<void*> target{dlg};
        std::atomic<bool> stop{false};
        std::atomic<int> handed{0};
        std::atomic<bool> paused{false};
        // Remote on and off in turn: each raises an event the dialog queues.
        std::thread reader([&] {
            _STRACE on = AnswerRecord(), off = AnswerRecord();
            const BYTE onData[] = {0, 6, 4, 1};
            memcpy(on.abData, onData, sizeof onData);
            on.wLen = 4;
            off.abData[1] = 7;
            off.wLen = 2;
            for (int i = 0; !stop; ++i)
                if (!paused && api.Filter(target.load(), i % 2 ? &off : &on)) ++handed;
        });
        while (handed < 20)
            std::this_thread::yield();
        // The queued events handled with the reader held (else the queue
        // never empties), then destroyed while it feeds again.
        paused = true;
        qx::testkit::Pump();
        paused = false;
        EXPECT_TRUE(api.DestroyDlg(dlg));
        const int after = handed;
        while (handed < after + 20)
            std::this_thread::yield();
        stop = true;
        reader.join();
    }
}

} // namespace
