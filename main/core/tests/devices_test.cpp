// The devices of a trace: the device control's records (link status and
// tester information of every version), the tester control dialogs in the
// device control bar, the source selection tree, and the auto-save timer's
// arming.
#include "devtypenames.h"
#include "testerdlgs.h"
#include "trace_fixture.h"

#include <algorithm>
#include <ctime>

using namespace trace_test;

namespace devices_test {

namespace {

constexpr DEVICE_ID kCard = CardId(0, 0, 1);

// ---- tester information -----------------------------------------------------------------------

TEST(TesterInfo, EveryVersionBecomesTheStoredLayout) {
    BYTE out[TRACE_INFO_SIZE];
    // Version 0 with 56 bytes: copied, the rest zero.
    std::vector<BYTE> v0(56, 0x11);
    v0[0] = 0;
    v0[1] = 0;
    ASSERT_TRUE(NormalizeTesterInfo(v0.data(), WORD(v0.size()), out));
    EXPECT_EQ(out[55], 0x11);
    for (int i = 56; i < TRACE_INFO_SIZE; ++i)
        EXPECT_EQ(out[i], 0) << i;
    // Version 3: fields move to the older places.
    std::vector<BYTE> v3(30);
    for (int i = 0; i < 30; ++i)
        v3[i] = BYTE(0x80 + i);
    v3[0] = 3;
    v3[1] = 0;
    ASSERT_TRUE(NormalizeTesterInfo(v3.data(), WORD(v3.size()), out));
    struct {
        int at;
        int value;
    } expect[] = {{0, 3},     {2, 0x82},  {5, 0x85},  {6, 0x86},  {7, 0x87},  {8, 0},     {12, 0x8C},
                  {15, 0x8F}, {16, 0},    {18, 0x90}, {19, 0x91}, {20, 0x92}, {21, 0x93}, {22, 0},
                  {24, 0x94}, {31, 0x9B}, {32, 0x9C}, {33, 0x9D}, {34, 0}};
    for (auto e : expect)
        EXPECT_EQ(out[e.at], e.value) << "byte " << e.at;
    // Too short a version 3, and unknown versions.
    EXPECT_FALSE(NormalizeTesterInfo(v3.data(), 29, out));
    const BYTE v4[61] = {4};
    EXPECT_FALSE(NormalizeTesterInfo(v4, 61, out));
    EXPECT_FALSE(NormalizeTesterInfo(v4, 1, out));
}

// ---- the device control on its own ------------------------------------------------------------

std::vector<BYTE> Rec(DEVICE_ID id, BYTE type, std::vector<BYTE> data) {
    std::vector<BYTE> buf(STRACE_HEADER_SIZE + data.size());
    auto* r = reinterpret_cast<_STRACE*>(buf.data());
    r->dwDevId = id;
    r->bType = type;
    r->wLen = WORD(data.size());
    memcpy(buf.data() + STRACE_HEADER_SIZE, data.data(), data.size());
    return buf;
}
const _STRACE* R(const std::vector<BYTE>& b) {
    return reinterpret_cast<const _STRACE*>(b.data());
}

TEST(DeviceCtrl, LinkStatesAndTesterInformation) {
    _STraceDevice desc{};
    desc.dwDevId = 0x01000500;
    CDeviceCtrl ctrl(desc, nullptr);
    // Status kind 1: value and baud; kind 3: no baud; other kinds: nothing.
    EXPECT_TRUE(ctrl.OnRecord(
        R(Rec(desc.dwDevId, STRACE_LINK_STATUS, {0, 1, 0, 0, 0, 4, 0, 0, 0, 0x80, 0x25, 0, 0}))));
    EXPECT_EQ(ctrl.State().dwLinkStatus, 4u);
    EXPECT_EQ(ctrl.State().dwBaud, 9600u);
    EXPECT_TRUE(
        ctrl.OnRecord(R(Rec(desc.dwDevId, STRACE_LINK_STATUS, {0, 3, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0}))));
    EXPECT_EQ(ctrl.State().dwLinkStatus, 5u);
    EXPECT_EQ(ctrl.State().dwBaud, DWORD(-1));
    EXPECT_TRUE(ctrl.OnRecord(R(Rec(desc.dwDevId, STRACE_LINK_STATUS, {0, 7, 0, 0, 0, 9}))));
    EXPECT_EQ(ctrl.State().dwLinkStatus, 5u);

    // Version 3 information from another id asks for the list dialog.
    std::vector<BYTE> v3(30, 0);
    v3[0] = 3;
    v3[29] = 200; // type code: entry 13 of the model table
    const DEVICE_ID other = 0x01000600;
    EXPECT_FALSE(ctrl.OnRecord(R(Rec(other, STRACE_TRACE_INFO, v3)))) << "stored";
    EXPECT_EQ(ctrl.WantedDialog(), DEVCTRL_KEY_ZODOV_MP);
    EXPECT_EQ(ctrl.InfoDeviceId(), other);
    EXPECT_EQ(ctrl.Caption(), u"ZODOV " + CString(DevTypeNames[13]));
    const DeviceState first = ctrl.State();
    // The same first 36 bytes (only later ones differ): nothing changes.
    std::vector<BYTE> again = v3;
    again.resize(40, 0x77);
    again[0] = 3;
    EXPECT_FALSE(ctrl.OnRecord(R(Rec(other, STRACE_TRACE_INFO, again))));
    EXPECT_EQ(memcmp(ctrl.State().abInfo, first.abInfo, TRACE_INFO_SIZE), 0);

    // A lost link of this device, not the informing one, leaves the dialog.
    EXPECT_TRUE(ctrl.OnRecord(R(Rec(desc.dwDevId, STRACE_LINK_STATUS, {0, 1, 0, 0, 0, 2, 0, 0, 0}))));
    EXPECT_EQ(ctrl.WantedDialog(), DEVCTRL_KEY_ZODOV_MP);
    // The informing device's lost link removes it and clears the information.
    EXPECT_TRUE(ctrl.OnRecord(R(Rec(other, STRACE_LINK_STATUS, {0, 1, 0, 0, 0, 2, 0, 0, 0}))));
    EXPECT_EQ(ctrl.WantedDialog(), 0);
    EXPECT_EQ(ctrl.State().abInfo[33], 0);

    // Without a dialog other records are stored.
    EXPECT_FALSE(ctrl.OnRecord(R(Rec(desc.dwDevId, STRACE_REMOTE, {0, 6}))));
}

// ---- tester control dialogs in the program ----------------------------------------------------

CString TabText(CTabCtrl& tabs, int i) {
    WCHAR text[64] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    tabs.GetItem(i, &item);
    return text;
}

TEST_F(TraceFixture, TheCardsTesterDialogInTheDeviceControlBar) {
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    CTabCtrl& tabs = Frame()->DeviceControlDialog().Tabs();
    ASSERT_TRUE(WaitUntil([&] { return tabs.GetItemCount() == 1; }));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(Frame()->DeviceControlDialog().m_hWnd, IDC_DEVCTRL_NONE)));
    // The card's information has type code 0xFF: entry 13.
    EXPECT_EQ(TabText(tabs, 0), u"ZODOV " + CString(DevTypeNames[13]));
    auto* dlg = dynamic_cast<CZodovDlg*>(doc->Devices()[0]->Dialog());
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return dlg->m_nRefreshes > 0; }));
    EXPECT_EQ(dlg->m_strFirmware, u"3.46.00");
    EXPECT_EQ(dlg->m_strDevice, u" / Line 1") << "nothing before the name's \"[\"";
    // The card's status has no baud rate: label and value hidden.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg->m_hWnd, IDC_ZODOV_BAUD)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg->m_hWnd, IDC_ZODOV_BAUD_LABEL)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg->m_hWnd, IDC_ZODOV_CONFIG))) << "not a serial tester";

    // Several states in a row: one refresh; a baud rate shows the value.
    const int refreshes = dlg->m_nRefreshes;
    for (BYTE v : {4, 5, 6})
        Deliver(Record(kCard, STRACE_LINK_STATUS, {0, 1, 0, 0, 0, v, 0, 0, 0, 0x00, 0x4B, 0, 0}));
    qx::testkit::Pump();
    EXPECT_EQ(dlg->m_nRefreshes, refreshes + 1);
    EXPECT_EQ(dlg->m_strBaud, u"19200");
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dlg->m_hWnd, IDC_ZODOV_BAUD)));

    // A lost link removes the tab and its dialog.
    Deliver(Record(kCard, STRACE_LINK_STATUS, {0, 1, 0, 0, 0, 2, 0, 0, 0}));
    ASSERT_TRUE(WaitUntil([&] { return tabs.GetItemCount() == 0; }));
    EXPECT_EQ(doc->Devices()[0]->Dialog(), nullptr);
    // With no tester left the panel says so again.
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(Frame()->DeviceControlDialog().m_hWnd, IDC_DEVCTRL_NONE)));
}

TEST_F(TraceFixture, RemovingTheSelectedTabShowsTheOther) {
    InstallCards(2);
    ASSERT_TRUE(Start());
    // The second card's line takes the next free number.
    DEVICE_ENTRY lines[2] = {{CardId(0, 0, 1), 0, 0}, {CardId(0, 1, 2), 0, 0}};
    for (auto& line : lines) {
        CTraceMDIDoc* doc = app_->NewTraceDocument(&line, 1);
        ASSERT_NE(doc, nullptr);
        Frame()->ConnectDevice(line.dwDevId);
        doc->SetConnect(TRUE);
    }
    CDevCtrlDlg& bar = Frame()->DeviceControlDialog();
    auto traces = Traces();
    ASSERT_TRUE(WaitUntil([&] { return bar.Tabs().GetItemCount() == 2; }));
    ASSERT_EQ(traces.size(), 2u);
    CBaseCtrlDlg* first = traces[0]->Devices()[0]->Dialog();
    CBaseCtrlDlg* second = traces[1]->Devices()[0]->Dialog();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(bar.Tabs().GetCurSel(), 0);
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_FALSE(second->IsWindowVisible());
    Deliver(Record(lines[0].dwDevId, STRACE_LINK_STATUS, {0, 1, 0, 0, 0, 2, 0, 0, 0}));
    ASSERT_TRUE(WaitUntil([&] { return bar.Tabs().GetItemCount() == 1; }));
    EXPECT_EQ(bar.Tabs().GetCurSel(), 0);
    EXPECT_TRUE(second->IsWindowVisible());
    EXPECT_EQ(bar.ShownControl(), traces[1]->Devices()[0]);
}

// ---- the source selection tree ----------------------------------------------------------------

// A device library of its own: a device, a device of three lines, a device.
struct FakeLines {
    static DWORD WINAPI GetDevices(DEVICE_ENTRY* list, DWORD max) {
        const DWORD ids[] = {0x01000111, 0x01000223, 0x02000223, 0x03000223, 0x01000311};
        DWORD n = 0;
        for (; n < 5 && n < max; ++n)
            list[n] = {ids[n], 0, 0};
        return n;
    }
    static BOOL WINAPI GetDevName(DWORD id, WCHAR* buf, DWORD len) {
        CString s;
        s.Format(u"Dev %d", int(DeviceIdByte(id, 1)));
        lstrcpynW(buf, s, (int)len);
        return TRUE;
    }
    static BOOL WINAPI GetNameOfClass(WCHAR* buf, DWORD size) {
        lstrcpynW(buf, u"Fake lines", (int)size);
        return TRUE;
    }
    static HBITMAP WINAPI GetBitmap() {
        HDC screen = ::GetDC(nullptr);
        HBITMAP b = ::CreateCompatibleBitmap(screen, 30, 15);
        ::ReleaseDC(nullptr, screen);
        return b;
    }
};

class FakeLinesDll : public CDeviceDLL {
public:
    FakeLinesDll() {
        m_pfnGetDevices = FakeLines::GetDevices;
        m_pfnGetDevName = FakeLines::GetDevName;
        m_pfnGetNameOfClass = FakeLines::GetNameOfClass;
        m_pfnGetBitmap = FakeLines::GetBitmap;
    }
    int GetKind() override { return 1; }
};

TEST_F(TraceFixture, TheDeviceTreeListsLinesAndKeepsItsChecks) {
    ASSERT_TRUE(Start());
    FakeLinesDll dll;
    CDeviceTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_HASLINES, CRect(0, 0, 200, 200), Frame(), 999));
    ASSERT_TRUE(tree.InitImages(1));
    ASSERT_TRUE(tree.AddDeviceDLL(&dll, 2));

    HTREEITEM top = tree.GetRootItem();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(tree.GetItemText(top), u"Fake lines");
    std::vector<CString> children;
    for (HTREEITEM c = tree.GetChildItem(top); c; c = tree.GetNextSiblingItem(c))
        children.push_back(tree.GetItemText(c));
    EXPECT_EQ(children, (std::vector<CString>{u"Dev 1", u"Dev 2", u"Dev 3"}))
        << "lines are not devices again";
    HTREEITEM group = tree.GetNextSiblingItem(tree.GetChildItem(top));
    EXPECT_TRUE(CDeviceTree::IsGroup(tree.Record(group)));
    std::vector<CString> lines;
    for (HTREEITEM c = tree.GetChildItem(group); c; c = tree.GetNextSiblingItem(c)) {
        lines.push_back(tree.GetItemText(c));
        EXPECT_EQ(DeviceIdByte(tree.Record(c)->dwDevId, 0), 2) << "byte 0 is the library's index";
    }
    EXPECT_EQ(lines, (std::vector<CString>{u"Line 1", u"Line 2", u"Line 3"}));
    ASSERT_EQ(tree.Leaves().size(), 5u);

    auto checked = [&] {
        std::vector<DEVICE_ID> ids;
        tree.ForEachChecked(&ids, [](void* ctx, CDeviceTree::ItemRecord* r) {
            static_cast<std::vector<DEVICE_ID>*>(ctx)->push_back(r->dwDevId);
            return TRUE;
        });
        return ids;
    };
    EXPECT_TRUE(checked().empty()) << "devices start unchecked";

    // A stored value of 20 bytes is not taken: only the first leaf.
    PutString(startup_test::kVersionKey, u"unused", u"");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, startup_test::kVersionKey.c_str(), 0, KEY_ALL_ACCESS, &key),
              0);
    BYTE twenty[20] = {0, 1, 1, 1, 1};
    RegSetValueExW(key, u"DeviceTreeCheckArray", 0, REG_BINARY, twenty, sizeof twenty);
    tree.LoadChecks(&Frame()->m_reg);
    EXPECT_EQ(checked(), (std::vector<DEVICE_ID>{0x01000102}));
    // 32 bytes are: the lines 1 and 3 and the last device.
    BYTE full[32] = {0, 1, 0, 1, 1};
    RegSetValueExW(key, u"DeviceTreeCheckArray", 0, REG_BINARY, full, sizeof full);
    RegCloseKey(key);
    tree.LoadChecks(&Frame()->m_reg);
    EXPECT_EQ(checked(), (std::vector<DEVICE_ID>{0x01000202, 0x03000202, 0x01000302}));
    EXPECT_EQ(tree.GetCheck(group), (int)tree.Record(group)->dwParam1) << "a checked line checks its group";

    // Unchecking the group unchecks its lines; a toggle checks back.
    tree.SetCheck(group, CDeviceTree::kUncheck);
    EXPECT_EQ(checked(), (std::vector<DEVICE_ID>{0x01000302}));
    tree.SetCheck(tree.GetChildItem(group), CDeviceTree::kToggle);
    EXPECT_EQ(checked(), (std::vector<DEVICE_ID>{0x01000202, 0x01000302}));
    tree.SaveChecks(&Frame()->m_reg);
    auto raw = Raw(startup_test::kVersionKey, u"DeviceTreeCheckArray");
    ASSERT_EQ(raw.size(), 32u);
    EXPECT_EQ(std::vector<BYTE>(raw.begin(), raw.begin() + 6), (std::vector<BYTE>{0, 1, 0, 0, 1, 0}));
    tree.DestroyWindow();
}

// Serial ports as the serial library lists them (byte 1 the port's
// number); which ones there are changes between the cases.
struct FakePorts {
    static std::vector<int>& Ports() {
        static std::vector<int> ports;
        return ports;
    }
    static DWORD WINAPI GetDevices(DEVICE_ENTRY* list, DWORD max) {
        DWORD n = 0;
        for (; n < Ports().size() && n < max; ++n)
            list[n] = {0x01000011u | DWORD(Ports()[n]) << 8, 0, 0};
        return n;
    }
};

// The ports checked in the source selection are found again by their
// number when ports came or went since.
TEST_F(TraceFixture, TheDeviceTreesChecksFollowThePortsNumbersNotTheirPlaces) {
    ASSERT_TRUE(Start());
    auto checkedPorts = [&](const std::vector<int>& ports, const std::vector<int>& tick) {
        FakePorts::Ports() = ports;
        FakeLinesDll dll;
        dll.m_pfnGetDevices = FakePorts::GetDevices;
        CDeviceTree tree;
        std::vector<int> checked;
        if (!tree.Create(WS_CHILD | TVS_HASLINES, CRect(0, 0, 200, 200), Frame(), 999) ||
            !tree.InitImages(1) || !tree.AddDeviceDLL(&dll, 0))
            return std::vector<int>{-1};
        tree.LoadChecks(&Frame()->m_reg);
        tree.ForEachChecked(&checked, [](void* ctx, CDeviceTree::ItemRecord* r) {
            static_cast<std::vector<int>*>(ctx)->push_back(DeviceIdByte(r->dwDevId, 1));
            return TRUE;
        });
        if (!tick.empty()) {
            for (HTREEITEM leaf : tree.Leaves()) {
                const int port = DeviceIdByte(tree.Record(leaf)->dwDevId, 1);
                const bool wanted = std::find(tick.begin(), tick.end(), port) != tick.end();
                tree.SetCheck(leaf, wanted ? CDeviceTree::kCheck : CDeviceTree::kUncheck);
            }
            tree.SaveChecks(&Frame()->m_reg);
        }
        tree.DestroyWindow();
        return checked;
    };
    // The user ticks COM5 and COM9 among COM3, COM5, COM7, COM9.
    checkedPorts({3, 5, 7, 9}, {5, 9});
    const struct {
        const char* what;
        std::vector<int> ports, checked;
    } cases[] = {
        {"the same ports", {3, 5, 7, 9}, {5, 9}}, {"COM3 gone", {5, 7, 9}, {5, 9}},
        {"COM4 new", {3, 4, 5, 7, 9}, {5, 9}},    {"COM5 gone", {3, 7, 9}, {9}},
        {"COM5 back", {3, 5, 7, 9}, {5, 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkedPorts(c.ports, {}), c.checked) << c.what;
    // A state array alone (written by an earlier build) is read by position.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, startup_test::kVersionKey.c_str(), 0, KEY_ALL_ACCESS, &key),
              0);
    RegDeleteValueW(key, u"DeviceTreeCheckIds");
    BYTE positions[32] = {0, 1};
    RegSetValueExW(key, u"DeviceTreeCheckArray", 0, REG_BINARY, positions, sizeof positions);
    RegCloseKey(key);
    EXPECT_EQ(checkedPorts({5, 7, 9}, {}), std::vector<int>{7});
}

// ---- the auto-save timer ----------------------------------------------------------------------

DWORD StoredTime(int h, int m, int s, DWORD words[2]) {
    std::tm t{};
    t.tm_year = 70;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    t.tm_isdst = -1;
    const INT64 v = (INT64)std::mktime(&t);
    words[0] = DWORD(v);
    words[1] = DWORD(UINT64(v) >> 32);
    return words[0];
}

TEST(AutoSaveTimer, ThePeriodOfTheFirstExpiry) {
    struct Case {
        DWORD day, hour;
        int H, M, S, h, m, s;
        UINT64 ms;
    } cases[] = {
        {0, 24, 0, 0, 0, 10, 0, 0, 24ull * 3600000},
        {0, 5, 23, 0, 0, 10, 0, 0, 5ull * 3600000},
        {1, 24, 10, 30, 0, 10, 0, 0, 86400000ull + 1800000},
        {1, 24, 9, 0, 0, 10, 0, 0, 23ull * 3600000},
        {1, 24, 10, 0, 5, 10, 0, 30, (23ull * 3600 + 59 * 60 + 35) * 1000},
        {256, 24, 12, 0, 0, 12, 0, 0, 256ull * 86400000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << " days " << c.H << ":" << c.M << ":" << c.S);
        DWORD words[2];
        StoredTime(c.H, c.M, c.S, words);
        SYSTEMTIME now{};
        now.wHour = WORD(c.h);
        now.wMinute = WORD(c.m);
        now.wSecond = WORD(c.s);
        EXPECT_EQ(CMainFrame::AutoSavePeriod(c.day, c.hour, words, now), c.ms);
    }
}

TEST_F(TraceFixture, ADayIntervalBeyondTheTimerMaximumIsKeptAsAnInstant) {
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    app_->m_dwAutoSaveTimeEnabled = 1;
    app_->m_dwAutoSaveTimeDay = 256;
    Frame()->SendMessage(WM_CLOSE_DEVICE, kCard, -2);
    ASSERT_TRUE(Frame()->ConnectDevice(kCard)); // arms the timer
    EXPECT_GT(Frame()->AutoSaveDueIn(), 255ull * 86400000) << "more than the 24.8 days a timer takes";
}

} // namespace

} // namespace devices_test
