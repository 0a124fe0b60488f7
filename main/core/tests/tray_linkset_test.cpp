// The tray icon's texts and users, and the offline configuration dialog
// driven through a stand-in library that records what it is given.
#include "frame_fixture.h"
#include "framemessages.h"
#include "libs/offline_linkset_record.h"
#include "resource.h"
#include "traytext.h"

#include <shellapi.h>

using namespace frame_test;

namespace {

// Checks CopyTrayText on both sides of the limit for fields of 128 and 256 characters, and for an
// empty text.
TEST(TrayTextTest, TextsAreCutToTheirFields) {
    struct Case {
        int field;
        size_t length;
        // A text fits if it leaves room for the closing zero: 127 characters in a field of 128. A
        // longer one keeps field - 4 characters, 128 - 4 = 124, followed by three dots and the
        // zero.
        size_t expectedKept; // characters of the text kept; npos: all of it
    };
    const Case cases[] = {
        {128, 0, std::u16string::npos},
        {128, 127, std::u16string::npos},
        {128, 128, 124},
        {128, 1000, 124},
        {256, 255, std::u16string::npos},
        {256, 256, 252},
        {256, 5000, 252},
    };
    for (const Case& c : cases) {
        std::u16string text;
        // A running alphabet, so a cut at the wrong place changes the text and not just its
        // length.
        for (size_t i = 0; i < c.length; ++i)
            text += (char16_t)(u'a' + i % 26);
        // Eight characters more than the field, filled with a mark, make a write past the end
        // visible without leaving the buffer.
        std::vector<WCHAR> field((size_t)c.field + 8, u'#');
        CopyTrayText(text.c_str(), field.data(), c.field);
        std::u16string expected =
            c.expectedKept == std::u16string::npos ? text : text.substr(0, c.expectedKept) + u"...";
        EXPECT_EQ(std::u16string(field.data()), expected) << c.field << " " << c.length;
        EXPECT_EQ(field[(size_t)c.field], u'#') << "nothing written past the field";
    }
}

// The devices are reversed within their trace, while the traces keep their order. With TRUE each
// trace gets a heading with its number; there is no line break at the end, and no traces give an
// empty text.
TEST(TrayTextTest, TracesListTheirDevicesInReverse) {
    const std::vector<TrayTrace> traces{
        {1, {{u"Zodov 1", u"S0-A"}, {u"Zodov 2", u"S0-B"}}},
        {4, {{u"Card", u"U-1"}}},
    };
    EXPECT_EQ(std::u16string(BuildTrayText(traces, FALSE)), u"Zodov 2/S0-B\nZodov 1/S0-A\nCard/U-1");
    EXPECT_EQ(std::u16string(BuildTrayText(traces, TRUE)),
              u"_1_Traces:_\nZodov 2/S0-B\nZodov 1/S0-A\n_4_Traces:_\nCard/U-1");
    EXPECT_EQ(std::u16string(BuildTrayText({}, TRUE)), u"");
}

using TrayTest = FrameFixture;

TEST_F(TrayTest, UsersKeepTheIconAndTheShellCallsBack) {
    StartFrame();
    CMainFrame& f = *Frame();
    qx::TrayIconState icon;
    EXPECT_FALSE(qx::GetTrayIcon(f.m_hWnd, CMainFrame::kTrayIconId, &icon));
    f.AddTrayUser(TRUE);
    ASSERT_TRUE(qx::GetTrayIcon(f.m_hWnd, CMainFrame::kTrayIconId, &icon));
    EXPECT_EQ(icon.callbackMessage, (UINT)WM_TRAY_NOTIFY);
    EXPECT_NE(icon.icon, nullptr);
    EXPECT_EQ(f.TrayRecord().cbSize, (DWORD)NOTIFYICONDATAW_V3_SIZE);
    // The count goes from 1 to 2 and back to 1, so the icon has to stay; it goes with the last
    // user.
    f.AddTrayUser(TRUE);
    f.AddTrayUser(FALSE);
    EXPECT_TRUE(qx::GetTrayIcon(f.m_hWnd, CMainFrame::kTrayIconId, &icon)) << "one user left";
    EXPECT_EQ(f.TrayUsers(), 1);
    f.AddTrayUser(FALSE);
    EXPECT_FALSE(qx::GetTrayIcon(f.m_hWnd, CMainFrame::kTrayIconId, &icon));
    // One release too many must not leave the count at -1, or the next user would only bring it to
    // 0 and get no icon.
    f.AddTrayUser(FALSE);
    EXPECT_EQ(f.TrayUsers(), 0) << "never below zero";

    // A long balloon is cut; the right button shows and clears the balloon.
    f.AddTrayUser(TRUE);
    const std::u16string longText(300, u'x');
    f.UpdateTrayIcon(CMainFrame::kTrayBalloon, longText.c_str());
    ASSERT_TRUE(qx::GetTrayIcon(f.m_hWnd, CMainFrame::kTrayIconId, &icon));
    // 252 characters, three dots and the closing zero fill a field of 256.
    EXPECT_EQ(icon.info, longText.substr(0, 252) + u"...");
    EXPECT_EQ(icon.infoTitle, u"Quorix(Plovex)");
    // Just the two lowest bits are compared, so other flags may be set beside the icon kind.
    EXPECT_EQ(icon.infoFlags & 3, (DWORD)NIIF_INFO);
    ASSERT_TRUE(qx::InjectTrayMouse(f.m_hWnd, CMainFrame::kTrayIconId, WM_RBUTTONUP));
    // The icon's callback has to be handled by the frame before the balloon text is read again.
    qx::testkit::Pump();
    ASSERT_TRUE(qx::GetTrayIcon(f.m_hWnd, CMainFrame::kTrayIconId, &icon));
    EXPECT_EQ(icon.info, u"");

    // A double click brings the iconic frame back.
    f.ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(f.IsIconic());
    ASSERT_TRUE(qx::InjectTrayMouse(f.m_hWnd, CMainFrame::kTrayIconId, WM_LBUTTONDBLCLK));
    qx::testkit::Pump();
    EXPECT_FALSE(f.IsIconic());
    // Releases the user added for the balloon, so that the test leaves no icon behind.
    f.AddTrayUser(FALSE);
}

// ---- offline configuration dialog ---------------------------------------------------------------

class OfflineLinksetTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // Set before the library is loaded. The directory of the recording library comes first, so
        // its HxCtrl.dll is found ahead of one in the program's directory.
        setenv("QX_DLL_PATH", (std::string(QX_TEST_OFFLINE_LINKSET_DIR) + ":" + QX_TEST_BIN_DIR).c_str(), 1);
        module_ = ::LoadLibraryW(u"HxCtrl.dll");
        ASSERT_NE(module_, nullptr);
        auto record = (PFN_HxCtrlTest_Record)::GetProcAddress(module_, "HxCtrlTest_Record");
        ASSERT_NE(record, nullptr);
        // Points to a record inside the library, shared with the dialog code there. It is cleared
        // for each test, since a library that stays loaded would keep the old values.
        record_ = record();
        *record_ = OfflineLinksetRecord{};
    }
    void TearDown() override {
        // The program is taken down first, while the library is still loaded; after FreeLibrary
        // record_ may no longer be used. module_ is null if loading failed in SetUp.
        FrameFixture::TearDown();
        if (module_) ::FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
    OfflineLinksetRecord* record_ = nullptr;
};

TEST_F(OfflineLinksetTest, OpensOnceTakesKeysAndGoesOnClose) {
    StartFrame();
    CMainFrame& f = *Frame();
    app_->m_strHcnDir = u"C:\\Quorix\\Configurations";
    // "Configuration hors ligne..." of the menu, always enabled.
    ASSERT_TRUE(qx::testkit::ChooseMenu(f.m_hWnd, ID_OFFLINE_CONFIG));
    // The menu command has already opened the dialog, so this second call must not create another.
    f.OpenOfflineLinkset();
    EXPECT_EQ(record_->created, 1) << "an open dialog is left as it is";
    // The owner is the frame object itself, while the host further down is its window handle.
    EXPECT_EQ(record_->owner, (void*)&f);
    EXPECT_EQ(record_->mode, 1);
    EXPECT_EQ(record_->shown, 1);
    EXPECT_EQ(record_->parent, nullptr);
    EXPECT_EQ(record_->host, f.m_hWnd);
    EXPECT_EQ(record_->deviceId, 0u);
    EXPECT_EQ(record_->installer, nullptr);
    EXPECT_EQ(record_->directory, u"C:\\Quorix\\Configurations");
    EXPECT_TRUE(record_->directoryBufferWritable);
    ASSERT_NE(f.OfflineLinksetDialog(), nullptr);

    // Keys and left clicks go to the dialog, the arrows up and down do not.
    struct Case {
        UINT message;
        WPARAM key;
        bool toDialog;
    };
    const Case cases[] = {
        {WM_KEYDOWN, 'A', true},    {WM_KEYUP, VK_RETURN, true}, {WM_KEYDOWN, VK_LEFT, true},
        {WM_KEYDOWN, VK_UP, false}, {WM_KEYUP, VK_DOWN, false},  {WM_LBUTTONDOWN, 0, true},
        {WM_LBUTTONUP, 0, true},    {WM_RBUTTONDOWN, 0, false},  {WM_MOUSEMOVE, 0, false},
    };
    // The record is emptied before each message, so an entry found afterwards comes from this
    // message. The return value is checked just for messages that go to the dialog.
    for (const Case& c : cases) {
        record_->translated.clear();
        MSG msg{f.m_hWnd, c.message, c.key, 0, 0, {0, 0}};
        const BOOL handled = f.PreTranslateMessage(&msg);
        EXPECT_EQ(!record_->translated.empty(), c.toDialog) << c.message << " " << c.key;
        if (c.toDialog) {
            EXPECT_TRUE(handled);
            // The dialog has to receive the message and key unchanged.
            EXPECT_EQ(record_->translated.front(), std::make_pair(c.message, c.key));
        }
    }

    // The frame destroys the dialog and clears its pointer while handling this message, so the
    // results can be checked at once and later keys are no longer routed.
    f.SendMessage(WM_LINKSET_CLOSED);
    EXPECT_EQ(record_->destroyed, 1);
    EXPECT_EQ(f.OfflineLinksetDialog(), nullptr);
    record_->translated.clear();
    MSG key{f.m_hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    f.PreTranslateMessage(&key);
    EXPECT_TRUE(record_->translated.empty()) << "no dialog, no routing";
    f.OpenOfflineLinkset();
    EXPECT_EQ(record_->created, 2) << "a new one after the close";
}

} // namespace
