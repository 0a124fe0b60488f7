// The configuration window as a user drives it: its buttons and shortcuts
// by control state, the file list and file commands in a folder whose name
// an 8-bit code page cannot hold, and a receive through the name dialog.
#include "config_records.h"
#include "hxctrl_host.h"
#include "hxctrlconfigs_ids.h"

#include "devtypenames.h"
#include "regstorage.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/shown_path.h"

#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/stat.h>

using namespace xfertest;

namespace {

void SetResyncFlag(BYTE first) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\usbflags", 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const BYTE value[2] = {first, 0};
    RegSetValueExW(key, u"IgnoreHWSerNum10C480C8", 0, REG_BINARY, value, sizeof value);
    RegCloseKey(key);
}
void ClearResyncFlag() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\usbflags", 0, KEY_ALL_ACCESS,
                      &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, u"IgnoreHWSerNum10C480C8");
    RegCloseKey(key);
}

class WindowTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // A folder name outside Windows-1252.
        folder += "/конфиг";
        std::filesystem::create_directory(folder);
        hostWnd = host.hwnd;
    }
    void TearDown() override {
        HostTest::TearDown();
        ClearResyncFlag();
    }
    HWND Control(int id) const { return GetDlgItem(dlg.load()->GetSafeHwnd(), id); }
    bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
    // Shown by its own style (the window itself may still be hidden).
    bool Visible(int id) const { return (GetWindowLongW(Control(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    void Command(int id) {
        ::SendMessageW(dlg.load()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    void Touch(const std::string& name, const std::vector<Bytes>& records = {Record(1, 0, 20)}) {
        CHxcfgConfigWrap file;
        Fill(file, records);
        ASSERT_TRUE(file.Save(File(name).c_str()));
    }
    std::vector<std::u16string> Listed() { return ListedNames(dlg.load()->GetGrid()); }
    std::u16string Selected() {
        CString path;
        if (!dlg.load()->GetGrid().GetSelectedPath(path)) return {};
        return static_cast<LPCWSTR>(path);
    }
    void Select(const std::string& name) { dlg.load()->GetGrid().SelectPath(File(name).c_str()); }
    // The window shown and active, as the host shows it; keys go through
    // the library's pre-translation as the host's message loop sends them.
    void ShowAndRouteKeys() {
        HWND window = dlg.load()->GetSafeHwnd();
        ShowWindow(window, SW_SHOW);
        SetActiveWindow(window);
        SetFocus(Control(IDC_CFG_FILEGRID));
        void* dialog = dlg.load();
        HxCtrlApi* exports = &api;
        qx::testkit::SetPreTranslate([window, dialog, exports](MSG& msg) {
            if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
            if (msg.hwnd != window && !IsChild(window, msg.hwnd)) return false;
            return exports->PreTranslate(&msg, dialog) != FALSE;
        });
    }

    HostWindow host;
};

// Which controls each control state enables: 0 remote on, 1 no tester,
// 2 remote on with the extended features.
struct StateRow {
    int id;
    bool enabled[3];
};
const StateRow kStateRows[] = {
    {IDC_CFG_WRITE, {true, false, true}},
    {IDC_CFG_RECEIVE_CURRENT, {true, false, true}},
    {IDC_CFG_RECEIVE_BACKUP, {true, false, true}},
    {IDC_CFG_RECEIVE_FACTORY, {true, false, true}},
    {IDC_CFG_RECEIVE_MAXIMUM, {true, false, true}},
    {IDC_CFG_TEXT_CURRENT, {true, false, true}},
    {IDC_CFG_WRITE_MAXIMUM, {false, false, true}},
    {IDC_CFG_WRITE_REPLACE_BACKUP, {false, false, true}},
    {IDC_CFG_RESYNC, {false, false, true}},
    {IDC_CFG_TEXT_BACKUP, {false, false, true}},
    {IDC_CFG_EDIT, {true, true, true}},
    {IDC_CFG_DELETE, {true, true, true}},
};

TEST_F(WindowTest, ControlsFollowTheRemoteState) {
    OpenDialog();
    auto expectState = [&](int state) {
        for (const StateRow& row : kStateRows)
            EXPECT_EQ(Enabled(row.id), row.enabled[state]) << "control " << row.id << " in state " << state;
    };
    expectState(CHxctrlConfigs::kControlsNoTester);
    TakeRemote(); // the dialog asks with its mode 1: the tester answers with value 1
    expectState(CHxctrlConfigs::kControlsExtended);
    // The tester stops and starts again with value 0: the basic transfers only.
    remote.SendAnswer(7, {});
    remote.SendAnswer(6, {remote.version, 0});
    ASSERT_TRUE(WaitFor([&] { return dlg.load()->GetControlState() == CHxctrlConfigs::kControlsIdle; }));
    expectState(CHxctrlConfigs::kControlsIdle);
}

TEST_F(WindowTest, WithoutATesterTheTransfersStayOffAndFilesWork) {
    Touch("a.hcn");
    dlg = static_cast<CHxctrlConfigs*>(api.CreateDlg(nullptr, 1));
    ASSERT_EQ(api.NotModal(dlg, nullptr, hostWnd, 0, WideFolder().c_str(), nullptr), TRUE);
    for (const StateRow& row : kStateRows)
        EXPECT_EQ(Enabled(row.id), row.enabled[CHxctrlConfigs::kControlsNoTester]) << row.id;
    EXPECT_EQ(Listed(), std::vector<std::u16string>{u"a.hcn"});
    api.DestroyDlgOffline(dlg);
    dlg = nullptr;
}

TEST_F(WindowTest, ShortcutsOfTransfersWorkOnlyWhileTheirButtonIs) {
    OpenDialog();
    ShowAndRouteKeys();
    // No tester in remote operation: Ctrl+U asks nothing.
    qx::testkit::PressKey('U', qx::testkit::kCtrl);
    qx::testkit::Pump();
    EXPECT_EQ(qx::testkit::TakeProblems(), std::vector<std::string>{});
    TakeRemote();
    std::u16string caption;
    qx::testkit::OnNextModal([&](HWND modal) {
        caption = qx::testkit::Text(modal);
        qx::testkit::Click(GetDlgItem(modal, IDCANCEL));
    });
    qx::testkit::PressKey('U', qx::testkit::kCtrl);
    ASSERT_TRUE(WaitFor([&] { return !caption.empty(); }));
    EXPECT_EQ(caption, u"Transferir configuración desde Zodov" + PortSuffix());
    EXPECT_EQ(dlg.load()->GetTransferState(), CHxctrlConfigs::kXferNone);
    qx::testkit::SetPreTranslate(nullptr);
}

// The host hands the window's clicks to the library as it hands keys: a
// click the dialog's own translation leaves reaches the button it is on.
TEST_F(WindowTest, ClicksRoutedThroughTheLibraryReachTheButtons) {
    OpenDialog();
    HWND window = dlg.load()->GetSafeHwnd();
    ShowWindow(window, SW_SHOW);
    SetActiveWindow(window);
    void* dialog = dlg.load();
    HxCtrlApi* exports = &api;
    qx::testkit::SetPreTranslate([dialog, exports](MSG& msg) {
        if (msg.message != WM_LBUTTONDOWN && msg.message != WM_LBUTTONUP) return false;
        return exports->PreTranslate(&msg, dialog) != FALSE;
    });
    std::u16string caption;
    qx::testkit::OnNextModal([&](HWND modal) {
        caption = qx::testkit::Text(modal);
        qx::testkit::Click(GetDlgItem(modal, IDCANCEL));
    });
    qx::testkit::Click(Control(IDC_CFG_DIRECTORY));
    EXPECT_TRUE(WaitFor([&] { return !caption.empty(); })) << "the click on the button was lost";
    qx::testkit::SetPreTranslate(nullptr);
    qx::testkit::Reset();
}

TEST_F(WindowTest, ResyncShowsWithTheSystemFlagAndAsksTheHost) {
    auto* offline = static_cast<CHxctrlConfigs*>(api.CreateDlg(nullptr, 1));
    ASSERT_EQ(api.NotModal(offline, nullptr, hostWnd, 0, WideFolder().c_str(), nullptr), TRUE);
    EXPECT_FALSE(GetWindowLongW(GetDlgItem(offline->GetSafeHwnd(), IDC_CFG_RESYNC), GWL_STYLE) & WS_VISIBLE);
    api.DestroyDlgOffline(offline);
    SetResyncFlag(1);
    OpenDialog();
    TakeRemote();
    ShowWindow(dlg.load()->GetSafeHwnd(), SW_SHOW);
    EXPECT_TRUE(Visible(IDC_CFG_RESYNC));
    qx::testkit::Click(Control(IDC_CFG_RESYNC));
    qx::testkit::Pump();
    EXPECT_EQ(HostWindow::received, (std::vector<std::pair<UINT, WPARAM>>{{WM_RECONNECT_DEVICE, devId}}));
}

TEST_F(WindowTest, MoreTransfersShowAndTheFrameGrows) {
    OpenDialog();
    RECT before{}, after{};
    GetWindowRect(Control(IDC_CFG_TEXT_FRAME), &before);
    EXPECT_FALSE(Visible(IDC_CFG_RECEIVE_FACTORY));
    ShowWindow(dlg.load()->GetSafeHwnd(), SW_SHOW);
    qx::testkit::Click(Control(IDC_CFG_MORE));
    for (int id :
         {IDC_CFG_RECEIVE_FACTORY, IDC_CFG_RECEIVE_MAXIMUM, IDC_CFG_WRITE_MAXIMUM, IDC_CFG_TEXT_MAXIMUM})
        EXPECT_TRUE(Visible(id)) << id;
    GetWindowRect(Control(IDC_CFG_TEXT_FRAME), &after);
    EXPECT_EQ(after.bottom - before.bottom, 205);
    qx::testkit::Click(Control(IDC_CFG_MORE));
    EXPECT_FALSE(Visible(IDC_CFG_RECEIVE_FACTORY));
    GetWindowRect(Control(IDC_CFG_TEXT_FRAME), &after);
    EXPECT_EQ(after.bottom, before.bottom);
}

// Each explanation shows all its lines in its control, and with the hidden
// transfers shown or not the frame holds the explanations then shown.
TEST_F(WindowTest, ExplanationsShowWholeInsideTheirFrame) {
    OpenDialog();
    ShowWindow(dlg.load()->GetSafeHwnd(), SW_SHOW);
    const struct {
        int id;
        bool always; // shown without the hidden transfers too
    } texts[] = {{IDC_CFG_TEXT_CURRENT, true},
                 {IDC_CFG_TEXT_BACKUP, true},
                 {IDC_CFG_TEXT_FACTORY, false},
                 {IDC_CFG_TEXT_MAXIMUM, false}};
    for (bool more : {false, true}) {
        if (more) qx::testkit::Click(Control(IDC_CFG_MORE));
        RECT frame{};
        GetWindowRect(Control(IDC_CFG_TEXT_FRAME), &frame);
        for (const auto& t : texts) {
            if (!more && !t.always) continue;
            SCOPED_TRACE(std::to_string(t.id) + (more ? " with the hidden transfers" : ""));
            const HWND text = Control(t.id);
            RECT client{}, shown{};
            GetClientRect(text, &client);
            GetWindowRect(text, &shown);
            RECT needed = client;
            HDC dc = GetDC(text);
            HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(text, WM_GETFONT, 0, 0)));
            const std::u16string words = qx::testkit::Text(text);
            DrawTextW(dc, words.c_str(), int(words.size()), &needed, DT_CALCRECT | DT_WORDBREAK);
            SelectObject(dc, old);
            ReleaseDC(text, dc);
            EXPECT_LE(needed.bottom, client.bottom) << "the last line is cut";
            EXPECT_LT(shown.bottom, frame.bottom) << "the frame's edge runs through the text";
        }
    }
}

TEST_F(WindowTest, CloseIsIgnoredWhileAWriteRuns) {
    config.pace = false; // the timer paces: the write takes a while
    std::vector<Bytes> records;
    for (int i = 0; i < 6; ++i)
        records.push_back(Record(WORD(100 + i), 0, 200));
    records.push_back(Record(255, 0, 12)); // the closing packet's block
    Touch("w.hcn", records);
    OpenDialog();
    TakeRemote();
    Select("w.hcn");
    qx::testkit::AnswerMessageBox(IDOK); // write over the tester's configuration
    qx::testkit::AnswerDialog(IDOK);     // every block
    Command(IDC_CFG_WRITE);
    ASSERT_TRUE(WaitFor([&] { return dlg.load()->GetControlState() == CHxctrlConfigs::kControlsBusy; }));
    Command(IDCANCEL);
    qx::testkit::Pump();
    EXPECT_TRUE(IsWindow(dlg.load()->GetSafeHwnd()));
    EXPECT_TRUE(HostWindow::received.empty());
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto ops = config.Operations();
            return !ops.empty() && ops.back() == CFG_OP_CLOSE;
        },
        8000));
    ASSERT_TRUE(WaitFor([&] { return dlg.load()->GetControlState() == CHxctrlConfigs::kControlsExtended; }));
    Command(IDCANCEL);
    qx::testkit::Pump();
    EXPECT_EQ(HostWindow::received, (std::vector<std::pair<UINT, WPARAM>>{{WM_LINKSET_CLOSED, devId}}));
}

// Closing the receiving notice ends the receive and gives the controls
// back: a window left busy would refuse to close.
TEST_F(WindowTest, ClosingTheReceivingNoticeEndsTheReceive) {
    config.records = {Record(1, 0, 40)};
    OpenDialog();
    TakeRemote();
    dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadCurrent, File("r.hcn").c_str());
    const HWND notice = qx::testkit::FindDialog(IDD_CONF_UPLOAD);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(qx::testkit::Text(GetDlgItem(notice, IDC_XFER_STATUS)),
              u"Guardando configuración de ZODOV. Espere ...");
    EXPECT_EQ(dlg.load()->GetControlState(), CHxctrlConfigs::kControlsBusy);
    ::SendMessageW(notice, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(IsWindow(notice));
    ASSERT_TRUE(WaitFor([&] {
        return dlg.load()->GetTransferState() == CHxctrlConfigs::kXferNone &&
               dlg.load()->GetControlState() == CHxctrlConfigs::kControlsExtended;
    }));
}

TEST_F(WindowTest, ListingLeavesOutFoldersAndShowsTheNameToSelectFirst) {
    Touch("b.hcn");
    Touch("a.hcn");
    Touch("c.txt");
    std::filesystem::create_directory(folder + "/dir.hcn");
    OpenDialog();
    std::vector<std::u16string> names = Listed();
    EXPECT_EQ(std::set<std::u16string>(names.begin(), names.end()),
              (std::set<std::u16string>{u"a.hcn", u"b.hcn"}));
    CFilesToGrid& grid = dlg.load()->GetGrid();
    // A name given in another case is shown first as given and selected.
    ASSERT_TRUE(grid.ListFiles(WideFolder().c_str(), u"*.hcn", u"B.HCN"));
    EXPECT_EQ(Listed().front(), u"B.HCN");
    EXPECT_EQ(Listed().size(), 2u);
    EXPECT_EQ(Selected(), File("B.HCN"));
    // Selecting by path is exact: another case selects nothing new.
    grid.SelectPath(File("a.HCN").c_str());
    EXPECT_EQ(Selected(), File("B.HCN"));
    // A folder without files: the header only, nothing selected.
    std::filesystem::create_directory(folder + "/empty");
    ASSERT_TRUE(grid.ListFiles((WideFolder() + u"empty/").c_str(), u"*.hcn", u""));
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(Selected(), u"");
}

// The time column of a listing shows each file's last change in local
// time, here a zone five hours east of UTC without summer time, for a
// file's own text and for the whole listing alike.
TEST_F(WindowTest, ListingShowsLastChangesInLocalTime) {
    struct Case {
        const char* name;
        std::time_t stamp;
        const char16_t* text;
    } cases[] = {{"a.hcn", 315662400, u"1980/01/02  17:00:00"},
                 {"b.hcn", 1767500000, u"2026/01/04  09:13:20"},
                 {"c.hcn", 1783000000, u"2026/07/02  18:46:40"}};
    for (const Case& c : cases) {
        Touch(c.name);
        const struct timespec times[2] = {{c.stamp, 0}, {c.stamp, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/" + c.name).c_str(), times, 0), 0);
    }
    const char* zone = getenv("TZ");
    const std::string oldZone = zone ? zone : "";
    setenv("TZ", "XST-5", 1);
    OpenDialog();
    CFilesToGrid& grid = dlg.load()->GetGrid();
    const bool listed = grid.ListFiles(WideFolder().c_str(), u"*.hcn", u"");
    std::vector<std::u16string> shown, own;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        shown.emplace_back(static_cast<LPCWSTR>(grid.GetItemText(row, 1)));
        own.emplace_back(static_cast<LPCWSTR>(
            CFilesToGrid::FormatFileTime(CString(WideFolder().c_str()) + grid.GetItemText(row, 0))));
    }
    zone ? setenv("TZ", oldZone.c_str(), 1) : unsetenv("TZ");
    ASSERT_TRUE(listed);
    const std::vector<std::u16string> wanted = {cases[0].text, cases[1].text, cases[2].text};
    EXPECT_EQ(shown, wanted);
    EXPECT_EQ(own, wanted);
}

TEST(FilesToGrid, RowsFillTheClientHeight) {
    struct Case {
        int client, row, fitted, margin;
    };
    const Case cases[] = {{100, 18, 20, 0}, {103, 18, 20, 3}, {18, 18, 18, 0}, {10, 18, 18, 0}};
    for (const Case& c : cases) {
        int fitted = 0, margin = 0;
        CFilesToGrid::FitRows(c.client, c.row, fitted, margin);
        EXPECT_EQ(fitted, c.fitted) << c.client;
        EXPECT_EQ(margin, c.margin) << c.client;
    }
}

TEST_F(WindowTest, RenameAsksBeforeWritingOverAnotherFile) {
    Touch("a.hcn");
    Touch("b.hcn", {Record(2, 0, 30)});
    OpenDialog();
    Select("a.hcn");
    int questions = 0;
    qx::testkit::OnNextModal([&](HWND rename) {
        SetDlgItemTextW(rename, IDC_XFER_NAME, u"b");
        // No keeps the rename dialog open; Yes goes on.
        qx::testkit::AnswerMessageBox(IDNO);
        qx::testkit::OnNextModal([&](HWND again) {
            ++questions;
            qx::testkit::AnswerMessageBox(IDYES);
            qx::testkit::Click(GetDlgItem(again, IDOK));
        });
        qx::testkit::Click(GetDlgItem(rename, IDOK));
    });
    Command(IDC_CFG_RENAME);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(std::filesystem::exists(folder + "/a.hcn"));
    CHxcfgConfigWrap file;
    ASSERT_EQ(file.LoadFile(File("b.hcn").c_str()), 1);
    EXPECT_EQ(RecordsOf(file), std::vector<Bytes>{Record(1, 0, 20)});
    EXPECT_EQ(Selected(), File("b.hcn"));
}

TEST_F(WindowTest, DeletingTheLastRowSelectsTheNewLastRow) {
    Touch("a.hcn");
    Touch("b.hcn");
    Touch("c.hcn");
    OpenDialog();
    std::vector<std::u16string> names = Listed();
    ASSERT_EQ(names.size(), 3u);
    Select(qx::ToUtf8(names.back()));
    qx::testkit::MessageBoxSeen question;
    qx::testkit::AnswerMessageBox(IDYES, &question);
    Command(IDC_CFG_DELETE);
    EXPECT_EQ(question.text, u"¿Realmente desea borrar este fichero?");
    EXPECT_EQ(Listed().size(), 2u);
    EXPECT_EQ(Selected(), File(qx::ToUtf8(Listed().back())));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(File(qx::ToUtf8(names.back()))).u8string()));
}

// Edit refuses names ending in exactly "hcn3"; another case goes to the editor.
TEST_F(WindowTest, EditRefusesFilesOfTheOtherFamily) {
    Touch("x.hcn3");
    Touch("y.HCN3");
    OpenDialog();
    CFilesToGrid& grid = dlg.load()->GetGrid();
    qx::testkit::MessageBoxSeen refused;
    qx::testkit::AnswerMessageBox(IDOK, &refused);
    grid.ListFiles(WideFolder().c_str(), u"*.hcn", u"x.hcn3");
    Command(IDC_CFG_EDIT);
    EXPECT_TRUE(refused.seen);
    EXPECT_NE(refused.text.find(u"otra familia"), std::u16string::npos);
    qx::testkit::Reset();
    grid.ListFiles(WideFolder().c_str(), u"*.hcn", u"y.HCN3");
    Command(IDC_CFG_EDIT);
    EXPECT_EQ(qx::testkit::TakeProblems(), std::vector<std::string>{});
    EXPECT_EQ(dlg.load()->GetEditor() != nullptr, true);
}

// Receive: the name dialog proposes the next free number for the model and
// firmware, shorter with the check box; the file holds the tester's blocks.
TEST_F(WindowTest, ReceiveProposesTheNextFreeName) {
    remote.identity.typeCode = 4; // a model with a chain of two
    remote.identity.fwMajor = 3;
    remote.identity.fwMinor = 5;
    remote.identity.fwBuild = 2;
    for (int i = 0; i < 3; ++i)
        Touch("V200-3.05.02_000" + std::to_string(i) + ".hcn");
    config.records = {Record(1, 0, 40), Record(5, 0, 100)};
    OpenDialog();
    TakeRemote();
    std::u16string full, shortened;
    qx::testkit::OnNextModal([&](HWND names) {
        full = qx::testkit::Text(GetDlgItem(names, IDC_XFER_NAME));
        qx::testkit::Click(GetDlgItem(names, IDC_XFER_CONNECTED_ONLY));
        qx::testkit::OnNextModal([&](HWND again) {
            shortened = qx::testkit::Text(GetDlgItem(again, IDC_XFER_NAME));
            qx::testkit::Click(GetDlgItem(again, IDOK));
        });
    });
    Command(IDC_CFG_RECEIVE_CURRENT);
    EXPECT_EQ(full, File("V210-V200-3.05.02_0000.hcn"));
    EXPECT_EQ(shortened, File("V210-3.05.02_0000.hcn"));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder + "/V210-3.05.02_0000.hcn"); }));
    ASSERT_TRUE(WaitFor([&] { return dlg.load()->GetTransferState() == CHxctrlConfigs::kXferNone; }));
    CHxcfgConfigWrap file;
    ASSERT_EQ(file.LoadFile(File("V210-3.05.02_0000.hcn").c_str()), 1);
    EXPECT_EQ(Sorted(RecordsOf(file)), Sorted(config.records));
    // The chain's own numbers: three taken, the fourth proposed.
    auto propose = [&](int type, int major, int minor, int build) {
        return std::u16string(static_cast<LPCWSTR>(
            CConfFileName::ProposeName(WideFolder().c_str(), type, false, major, minor, build, 1)));
    };
    EXPECT_EQ(propose(3, 3, 5, 2), File("V200-3.05.02_0003.hcn"));
    EXPECT_EQ(propose(40, 1, 2, 3),
              File(qx::ToUtf8(u"H" + std::u16string(static_cast<LPCWSTR>(DevTypeNames[40])) +
                              u"-1.02.03_0000.hcn")));
}

// The receive dialog shows the proposed path with "/" and takes a typed
// path with either separator; the path handed back is the layer's.
TEST_F(WindowTest, TheReceivedFileNameIsShownAndTypedWithSlashes) {
    const std::u16string layerFolder = qx::WinPath(folder) + u"\\";
    const struct Case {
        const char* what;
        std::u16string typed; // empty: the proposal kept
        std::u16string expected;
    } cases[] = {
        {"the proposal", u"",
         layerFolder + u"H" + std::u16string(static_cast<LPCWSTR>(DevTypeNames[40])) + u"-1.02.03_0000.hcn"},
        {"a path typed with /", qx::ShownPath(layerFolder) + u"typed", layerFolder + u"typed.hcn"},
    };
    for (const Case& c : cases) {
        std::u16string shown;
        qx::testkit::OnNextModal([&](HWND names) {
            shown = qx::testkit::Text(GetDlgItem(names, IDC_XFER_NAME));
            if (!c.typed.empty()) SetDlgItemTextW(names, IDC_XFER_NAME, c.typed.c_str());
            qx::testkit::Click(GetDlgItem(names, IDOK));
        });
        CConfFileName names;
        CString path = layerFolder.c_str();
        EXPECT_EQ(names.DoModal(path, 40, 1, 2, 3, 1), IDOK) << c.what;
        EXPECT_EQ(shown.find(u'\\'), std::u16string::npos) << c.what << ": " << qx::ToUtf8(shown);
        EXPECT_EQ(shown.rfind(qx::ShownPath(layerFolder), 0), 0u) << c.what;
        EXPECT_EQ(std::u16string(path.GetString()), c.expected) << c.what;
    }
}

} // namespace

namespace {

void WriteRecentFolders(const std::vector<std::u16string>& folders, DWORD selected) {
    CRegStorage reg;
    ASSERT_TRUE(reg.Open(FALSE));
    ASSERT_TRUE(reg.OpenSubKey(u"HxCtrl"));
    for (size_t i = 0; i < folders.size(); ++i)
        reg.WriteString((u"HcnSaveDir" + std::u16string(1, char16_t(u'1' + i))).c_str(), folders[i].c_str());
    reg.WriteDword(u"HcnLastSelDir", selected);
}

// Modal use lists the recent folders, opens the one chosen last, and
// remembers the choice when the window closes.
TEST_F(WindowTest, ModalUseOpensTheRecentFolderChosenLast) {
    const std::string second = folder + "/second";
    std::filesystem::create_directory(second);
    Touch("first.hcn");
    {
        CHxcfgConfigWrap file;
        Fill(file, {Record(1, 0, 20)});
        ASSERT_TRUE(file.Save((std::filesystem::path(second) / "in_second.hcn").u16string().c_str()));
    }
    // Stored as the layer hands paths back, shown with "/".
    const std::u16string secondWide = qx::WinPath(second) + u"\\";
    WriteRecentFolders({WideFolder(), secondWide}, 1);
    CHxctrlConfigs window;
    std::u16string shownFolder;
    std::vector<std::u16string> shownFiles, listedFolders;
    int listed = 0;
    qx::testkit::OnNextModal([&](HWND modal) {
        shownFolder = qx::testkit::Text(GetDlgItem(modal, IDC_CFG_DIRECTORY_TEXT));
        listed = int(SendMessageW(GetDlgItem(modal, IDC_CFG_RECENT_DIRS), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < listed; ++i) {
            WCHAR text[512] = {};
            SendMessageW(GetDlgItem(modal, IDC_CFG_RECENT_DIRS), CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            listedFolders.emplace_back(text);
        }
        CFilesToGrid& grid = window.GetGrid();
        for (int row = 1; row < grid.GetRowCount(); ++row)
            shownFiles.emplace_back(static_cast<LPCWSTR>(grid.GetItemText(row, 0)));
        // The first folder chosen in the list.
        HWND list = GetDlgItem(modal, IDC_CFG_RECENT_DIRS);
        SendMessageW(list, CB_SETCURSEL, 0, 0);
        SendMessageW(modal, WM_COMMAND, MAKEWPARAM(IDC_CFG_RECENT_DIRS, CBN_SELCHANGE), LPARAM(list));
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    });
    window.DoModalWithLink(nullptr);
    EXPECT_EQ(shownFolder, qx::ShownPath(secondWide));
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(listedFolders, (std::vector<std::u16string>{WideFolder(), qx::ShownPath(secondWide)}));
    EXPECT_EQ(shownFiles, std::vector<std::u16string>{u"in_second.hcn"});
    CRegStorage reg;
    ASSERT_TRUE(reg.Open(TRUE));
    ASSERT_TRUE(reg.OpenSubKey(u"HxCtrl"));
    DWORD selected = 9;
    CString first, secondSaved;
    reg.ReadDword(u"HcnLastSelDir", selected);
    reg.ReadString(u"HcnSaveDir1", first);
    reg.ReadString(u"HcnSaveDir2", secondSaved);
    EXPECT_EQ(selected, 0u);
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(first)), WideFolder());
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(secondSaved)), secondWide);
}

} // namespace

namespace hxctrl_window_test {
namespace {

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    const HFONT handle = HFONT(SendMessageW(control, WM_GETFONT, 0, 0));
    if (handle) GetObjectW(handle, sizeof font, &font);
    return font;
}

} // namespace
} // namespace hxctrl_window_test

TEST_F(WindowTest, ButtonsShowIconsAndTheirFontsAndHeadingsTheInfoColour) {
    using hxctrl_window_test::FontOf;
    OpenDialog();
    ShowWindow(dlg.load()->GetSafeHwnd(), SW_SHOW);
    // The file buttons: drawn by the button kit, bold Arial of 18 points or
    // as much smaller as their texts need to show whole (24 pixels or less).
    for (int id : {int(IDC_CFG_EDIT), int(IDC_CFG_DELETE), IDCANCEL, int(IDC_CFG_DIRECTORY)}) {
        EXPECT_EQ(GetWindowLongW(Control(id), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << id;
        const LOGFONTW font = FontOf(Control(id));
        EXPECT_EQ(std::u16string(font.lfFaceName), u"Arial") << id;
        EXPECT_EQ(font.lfWeight, FW_BOLD) << id;
        EXPECT_LE(-font.lfHeight, 24) << id;
        EXPECT_GT(-font.lfHeight, 13) << id << ": larger than the dialog font";
    }
    // The transfer buttons: Calibri of 16 points or smaller, as the file buttons.
    for (int id : {IDC_CFG_WRITE, IDC_CFG_RECEIVE_CURRENT}) {
        EXPECT_EQ(GetWindowLongW(Control(id), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << id;
        EXPECT_EQ(std::u16string(FontOf(Control(id)).lfFaceName), u"Calibri") << id;
    }
    // The check box shows another icon once the hidden transfers show.
    const LRESULT hiddenIcon = SendMessageW(Control(IDC_CFG_MORE), BM_GETIMAGE, IMAGE_ICON, 0);
    CheckDlgButton(dlg.load()->GetSafeHwnd(), IDC_CFG_MORE, BST_CHECKED);
    Command(IDC_CFG_MORE);
    const LRESULT shownIcon = SendMessageW(Control(IDC_CFG_MORE), BM_GETIMAGE, IMAGE_ICON, 0);
    EXPECT_NE(hiddenIcon, 0);
    EXPECT_NE(shownIcon, 0);
    EXPECT_NE(hiddenIcon, shownIcon);
    // Toggling back reuses the icon rather than loading another.
    CheckDlgButton(dlg.load()->GetSafeHwnd(), IDC_CFG_MORE, BST_UNCHECKED);
    Command(IDC_CFG_MORE);
    EXPECT_EQ(SendMessageW(Control(IDC_CFG_MORE), BM_GETIMAGE, IMAGE_ICON, 0), hiddenIcon);
    // A heading's background is the info-tip colour.
    RECT heading{};
    GetClientRect(Control(IDC_CFG_HEAD_CURRENT), &heading);
    EXPECT_EQ(qx::testkit::PixelAt(Control(IDC_CFG_HEAD_CURRENT), heading.right - 2, heading.bottom - 2),
              GetSysColor(COLOR_INFOBK));
    // The window's icon static holds the tester icon.
    EXPECT_NE(SendMessageW(Control(IDC_CFG_ICON), STM_GETICON, 0, 0), 0);
}

namespace hxctrl_window_test {

// A dialog or box the window opens, and the ways of closing it that it has.
struct Opener {
    const char* name;
    int command;         // the window's button that opens it
    int cancelId;        // the button that declines it
    bool escapeAndClose; // it has a close button and Escape declines it
};
const Opener kOpeners[] = {
    {"the received file's name", IDC_CFG_RECEIVE_CURRENT, IDCANCEL, true},
    {"the rename dialog", IDC_CFG_RENAME, IDCANCEL, true},
    {"the save-as dialog", IDC_CFG_SAVE_AS, IDCANCEL, true},
    {"the folder dialog", IDC_CFG_DIRECTORY, IDCANCEL, true},
    {"the question before writing to the tester", IDC_CFG_WRITE, IDCANCEL, true},
    {"the question before deleting", IDC_CFG_DELETE, IDNO, false},
};

} // namespace hxctrl_window_test

// Every dialog and box of the window, closed each way the user can: the
// window behind it and its frame take no key meanwhile, and afterwards
// the window has the activation and the next key.
TEST_F(WindowTest, EveryDialogClosedAnyWayGivesTheKeysBackToTheWindow) {
    using namespace hxctrl_window_test;
    Touch("a.hcn");
    ShowWindow(hostWnd, SW_SHOW);
    OpenDialog();
    TakeRemote();
    ShowAndRouteKeys();
    HWND window = dlg.load()->GetSafeHwnd();
    std::vector<HWND> keysAt;
    void* dialog = dlg.load();
    HxCtrlApi* exports = &api;
    qx::testkit::SetPreTranslate([&keysAt, window, dialog, exports](MSG& msg) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_F9) keysAt.push_back(msg.hwnd);
        if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
        if (msg.hwnd != window && !IsChild(window, msg.hwnd)) return false;
        return exports->PreTranslate(&msg, dialog) != FALSE;
    });
    const struct {
        const char* name;
        std::function<void(HWND modal, int cancelId)> close;
        bool needsEscapeAndClose;
    } closers[] = {
        {"its cancel button", [](HWND modal, int id) { qx::testkit::Click(GetDlgItem(modal, id)); }, false},
        {"Escape", [](HWND, int) { qx::testkit::PressKey(VK_ESCAPE); }, true},
        {"Alt+F4", [](HWND, int) { qx::testkit::PressKey(VK_F4, qx::testkit::kAlt); }, true},
        {"the close button", [](HWND modal, int) { PostMessageW(modal, WM_SYSCOMMAND, SC_CLOSE, 0); }, true},
    };
    for (const Opener& o : kOpeners)
        for (const auto& c : closers) {
            if (c.needsEscapeAndClose && !o.escapeAndClose) continue;
            SCOPED_TRACE(std::string(o.name) + ", closed by " + c.name);
            Select("a.hcn");
            SetFocus(Control(IDC_CFG_FILEGRID));
            bool opened = false, locked = false;
            qx::testkit::OnNextModal([&](HWND modal) {
                opened = true;
                locked = !IsWindowEnabled(window) && !IsWindowEnabled(hostWnd);
                c.close(modal, o.cancelId);
            });
            Command(o.command);
            qx::testkit::Pump();
            ASSERT_TRUE(opened);
            EXPECT_TRUE(locked) << "the window or its frame stayed enabled behind it";
            EXPECT_TRUE(IsWindowEnabled(window) && IsWindowEnabled(hostWnd));
            EXPECT_EQ(GetActiveWindow(), window) << "the activation went elsewhere";
            keysAt.clear();
            qx::testkit::PressKey(VK_F9);
            ASSERT_EQ(keysAt.size(), 1u);
            EXPECT_TRUE(keysAt[0] == window || IsChild(window, keysAt[0])) << "the next key went elsewhere";
            EXPECT_EQ(qx::testkit::TakeProblems(), std::vector<std::string>{});
        }
    qx::testkit::SetPreTranslate(nullptr);
}
