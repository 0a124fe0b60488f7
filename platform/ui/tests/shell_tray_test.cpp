// The tray icon's record: add, modify and delete with tip and balloon, the
// older record sizes, and the callback message a mouse event on it sends.
#include "ui_test_support.h"

#include "ui/shell_api.h"

#include <cstring>

using namespace uitest;

namespace {

NOTIFYICONDATAW Record(HWND h, UINT id, DWORD size = sizeof(NOTIFYICONDATAW)) {
    NOTIFYICONDATAW d;
    std::memset(&d, 0, sizeof d);
    d.cbSize = size;
    d.hWnd = h;
    d.uID = id;
    return d;
}

void Put(WCHAR* field, size_t cap, const std::u16string& s) {
    size_t n = std::min(s.size(), cap - 1);
    s.copy(field, n);
    field[n] = 0;
}

} // namespace

TEST(ShellTray, AddModifyDeleteKeepTheShownState) {
    HWND frame = MakeTop();
    // The record size the main frame passes: the second shell's, with balloons.
    static_assert(NOTIFYICONDATAW_V2_SIZE == 952);
    NOTIFYICONDATAW d = Record(frame, 1000, NOTIFYICONDATAW_V2_SIZE);
    d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    d.uCallbackMessage = 1031;
    d.hIcon = (HICON)0x1234;
    Put(d.szTip, 128, u"ISDN/Line 1");
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &d)) << "a second add of the same icon";

    qx::TrayIconState s;
    ASSERT_TRUE(qx::GetTrayIcon(frame, 1000, &s));
    EXPECT_EQ(s.callbackMessage, 1031u);
    EXPECT_EQ(s.icon, (HICON)0x1234);
    EXPECT_EQ(s.tip, u"ISDN/Line 1");
    EXPECT_TRUE(s.info.empty());

    // A balloon; fields without their flag stay as they were.
    d.uFlags = NIF_INFO;
    Put(d.szTip, 128, u"not taken");
    Put(d.szInfo, 256, u"_1_Traces:_\nISDN/Line 1");
    Put(d.szInfoTitle, 64, u"Quorix(Plovex)");
    d.dwInfoFlags = NIIF_INFO;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &d));
    ASSERT_TRUE(qx::GetTrayIcon(frame, 1000, &s));
    EXPECT_EQ(s.tip, u"ISDN/Line 1");
    EXPECT_EQ(s.info, u"_1_Traces:_\nISDN/Line 1");
    EXPECT_EQ(s.infoTitle, u"Quorix(Plovex)");
    EXPECT_EQ(s.infoFlags, (DWORD)NIIF_INFO);

    // An empty balloon text takes the balloon away.
    d.szInfo[0] = 0;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &d));
    ASSERT_TRUE(qx::GetTrayIcon(frame, 1000, &s));
    EXPECT_TRUE(s.info.empty());

    d.uVersion = NOTIFYICON_VERSION;
    EXPECT_TRUE(Shell_NotifyIconW(NIM_SETVERSION, &d));

    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &d));
    EXPECT_FALSE(qx::GetTrayIcon(frame, 1000, nullptr));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &d));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &d));
    DestroyWindow(frame);
}

TEST(ShellTray, RecordSizesAndBadArguments) {
    HWND frame = MakeTop();
    // The first shell's record has a 64-character tip and no balloon.
    NOTIFYICONDATAW d = Record(frame, 7, NOTIFYICONDATAW_V1_SIZE);
    d.uFlags = NIF_TIP | NIF_INFO;
    std::u16string longTip(127, u'x');
    Put(d.szTip, 128, longTip);
    Put(d.szInfo, 256, u"balloon");
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
    qx::TrayIconState s;
    ASSERT_TRUE(qx::GetTrayIcon(frame, 7, &s));
    EXPECT_EQ(s.tip, std::u16string(64, u'x'));
    EXPECT_TRUE(s.info.empty());
    EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &d));

    // A tip that fills the field without a terminator is read to the field's end.
    d = Record(frame, 8);
    d.uFlags = NIF_TIP;
    for (auto& c : d.szTip) c = u'y';
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
    ASSERT_TRUE(qx::GetTrayIcon(frame, 8, &s));
    EXPECT_EQ(s.tip, std::u16string(128, u'y'));
    EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &d));

    d = Record(frame, 9, 100); // smaller than any shell's record
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &d));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, nullptr));
    d = Record(frame, 9);
    EXPECT_FALSE(Shell_NotifyIconW(99, &d));
    DestroyWindow(frame);
    d = Record(frame, 10); // the window is gone
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &d));
}

TEST(ShellTray, MouseOnTheIconSendsTheCallbackMessage) {
    ClearLog();
    HWND frame = MakeTop();
    NOTIFYICONDATAW d = Record(frame, 1000, NOTIFYICONDATAW_V2_SIZE);
    d.uFlags = NIF_TIP;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
    EXPECT_FALSE(qx::InjectTrayMouse(frame, 1000, WM_LBUTTONDBLCLK)) << "no callback message set";
    d.uFlags = NIF_MESSAGE;
    d.uCallbackMessage = 1031;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &d));
    ASSERT_TRUE(qx::InjectTrayMouse(frame, 1000, WM_RBUTTONDOWN));
    EXPECT_FALSE(qx::InjectTrayMouse(frame, 1001, WM_RBUTTONDOWN));
    Pump();
    auto got = Entries(1031, frame);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wp, 1000u);
    EXPECT_EQ(got[0].lp, WM_RBUTTONDOWN);

    // Version 4 packs the event and the id into lParam.
    d.uVersion = NOTIFYICON_VERSION_4;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_SETVERSION, &d));
    ASSERT_TRUE(qx::InjectTrayMouse(frame, 1000, WM_LBUTTONDBLCLK));
    Pump();
    got = Entries(1031, frame);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(LOWORD(got[1].lp), WM_LBUTTONDBLCLK);
    EXPECT_EQ(HIWORD(got[1].lp), 1000);
    Shell_NotifyIconW(NIM_DELETE, &d);
    DestroyWindow(frame);
}
