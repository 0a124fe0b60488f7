// Settings the store's file cannot take: told once per failure with the
// file and the reason; a dialog that wrote them comes back with the user's
// choices instead of closing as if they were kept, and what is in force
// stays what the store holds.
#include "optiondlg_ids.h"
#include "mainfrm.h"
#include "resource.h"
#include "startup_fixture.h"

#include "testkit/small_disk.h"

#include <fstream>
#include <functional>

using namespace startup_test;

namespace settings_not_written_test {
namespace {

namespace tk = qx::testkit;

std::string TextOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SettingsNotWrittenTest : public StartupFixture {
protected:
    // Starts with the store on a small disk, then fills the disk.
    bool StartOnAFullDisk(tk::SmallDisk& disk) {
        setenv("QX_REGISTRY_DIR", disk.Path().c_str(), 1);
        qx::ResetRegistryStoreForTests();
        PutDword(kVersionKey, u"StartUpDelay", 0);
        PutString(kVersionKey + u"\\Installer", u"Installer0", u"Installateur");
        if (!Start()) return false;
        app_->TellSettingsNotWritten();
        Boxes().clear();
        hive_ = fs::path(disk.Path()) / "current-user.hive";
        kept_ = TextOf(hive_);
        return disk.Fill();
    }
    // The boxes that tell the store's file and the reason.
    size_t ToldNotWritten() const {
        size_t n = 0;
        for (const auto& box : Boxes())
            n += box.find(u"Les réglages n'ont pas pu être enregistrés") != std::u16string::npos &&
                 box.find(qx::FromUtf8(hive_.string())) != std::u16string::npos &&
                 box.find(u"(disque plein)") != std::u16string::npos;
        return n;
    }
    fs::path hive_;
    std::string kept_;
};

TEST_F(SettingsNotWrittenTest, TheAutoSaveDialogComesBackAndNothingIsInForceThatIsNotKept) {
    tk::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    ASSERT_TRUE(StartOnAFullDisk(disk));
    ASSERT_EQ(app_->m_dwAutoSaveFrameEnable, 0u);
    int shown = 0;
    bool tickedAgain = false;
    std::function<void(HWND)> answer = [&](HWND dlg) {
        ++shown;
        if (shown == 1) {
            ::SendMessageW(tk::FindControl(dlg, IDC_AS_FRAME_ENABLE), BM_CLICK, 0, 0);
            tk::OnNextModal(answer);
            tk::Click(tk::FindControl(dlg, IDOK));
            return;
        }
        // Back with the user's choice, after the box.
        tickedAgain = ::SendMessageW(tk::FindControl(dlg, IDC_AS_FRAME_ENABLE), BM_GETCHECK, 0, 0) == BST_CHECKED;
        tk::Click(tk::FindControl(dlg, IDCANCEL));
    };
    tk::OnNextModal(answer);
    app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_AUTOSAVE_SETTINGS);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(tickedAgain);
    EXPECT_EQ(ToldNotWritten(), 1u);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(app_->m_dwAutoSaveFrameEnable, 0u) << "what is in force is what the store holds";
    EXPECT_EQ(TextOf(hive_), kept_);
    Stop();
    qx::ResetRegistryStoreForTests();
}

// Writes no dialog starts (the window layout, a recording's registration)
// are told once, when the program is idle, however many fail.
TEST_F(SettingsNotWrittenTest, WritesWithoutADialogAreToldOncePerFailure) {
    tk::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    ASSERT_TRUE(StartOnAFullDisk(disk));
    auto* frame = dynamic_cast<CMainFrame*>(app_->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    frame->SaveFrameLayout(0);
    frame->SaveFrameLayout(1);
    app_->OnIdle(0);
    EXPECT_EQ(ToldNotWritten(), 1u);
    app_->OnIdle(1);
    EXPECT_EQ(Boxes().size(), 1u) << "told once";
    EXPECT_EQ(TextOf(hive_), kept_);

    // Room again (a write goes through), then full again: a new failure,
    // told anew.
    disk.Unfill();
    PutDword(kVersionKey, u"Probe", 1);
    app_->OnIdle(0);
    EXPECT_EQ(Boxes().size(), 1u);
    ASSERT_TRUE(disk.Fill());
    frame->SaveFrameLayout(1);
    app_->OnIdle(0);
    EXPECT_EQ(ToldNotWritten(), 2u);
    Stop();
    qx::ResetRegistryStoreForTests();
}

} // namespace
} // namespace settings_not_written_test
