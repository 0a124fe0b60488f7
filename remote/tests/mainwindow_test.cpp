// The main window against a simulated tester on a pseudo-terminal, through
// the real QXSerial: the start dialog, the family panel the identity
// chooses, keys reaching the tester, pictures and LEDs, language screens,
// position, the small-screen twin and the version conflict.
#include "hxctrlapp.h"
#include "menudlg.h"
#include "remote_fixture.h"
#include "remotekey.h"
#include "resource.h"
#include "simdisplay.h"

#include "mfc/file_failure.h"
#include "testkit/focus_marks.h"
#include "testkit/small_disk.h"
#include "testkit/testkit.h"
#include "testkit/testkit_filedialog.h"
#include "win/comm_map.h"
#include "win/paths.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace tk = qx::testkit;

// Waits without running the message loop: for what other threads do while
// an answer holds the window's thread.
bool Await(const std::function<bool()>& pred, int ms = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline) return pred();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The modal window the current step runs on (a file dialog, say).
HWND g_stepModal = nullptr;

// An answer for the next idle modal loop; a message posted after it wakes
// the loop for the answer after it even when nothing else happens.
void Then(std::function<void(HWND)> step) {
    tk::OnNextModal([step](HWND modal) {
        g_stepModal = modal;
        step(modal);
        ::PostMessageW(modal, WM_NULL, 0, 0);
    });
}

// A bit of a saved monochrome picture: rows bottom-up after the 62-byte
// header, stride bytes each, the leftmost pixel in the top bit.
bool MonoBit(const std::vector<uint8_t>& file, int stride, int row, int x) {
    const size_t at = 62 + size_t(row) * size_t(stride) + size_t(x / 8);
    return at < file.size() && (file[at] & (0x80 >> (x % 8))) != 0;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

int SavedDword(const std::vector<uint8_t>& file, size_t at) {
    return at + 3 < file.size() ? file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24 : -1;
}

HWND Item(CWnd& window, int id) {
    return ::GetDlgItem(window.GetSafeHwnd(), id);
}

bool Flashing(CZodovRemotePanel& panel, int id) {
    CAButtonST* key = panel.Key(id);
    return key && key->IsFlashing();
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.OpenPty());
        com = NextTestComPort();
        ASSERT_TRUE(qx::AddComPort(com, sim.PortPath().c_str(), u"Zodov Test Port"));
        link = std::make_unique<CZodovComm>(int(com), nullptr, 0, nullptr, 0);
        tester.AnswerOnItsOwn(true);
        ASSERT_TRUE(sim.Connect());
        // The link is up once the PC acknowledged a first record.
        sim.SendRecord(0x96, {0, 0, 0xE7, 0});
        ASSERT_TRUE(sim.WaitAcknowledged(3000));
        ASSERT_TRUE(Await([&] { return link->IsLinkUp() == TRUE; }));
        folder = std::filesystem::temp_directory_path() / ("screens_" + std::to_string(com));
        std::filesystem::create_directories(folder);
        CRegStorage store;
        ASSERT_TRUE(store.Open(FALSE) && store.OpenSubKey(u"HxCtrl"));
        store.WriteString(u"BmpFolder", (qx::WinPath(folder.string()) + u"\\").c_str());
        store.WriteString(u"BmpFile2", u"00007");
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, ZODOV_REMOTE_KEY);
    }
    void TearDown() override {
        link.reset();
        tester.AnswerOnItsOwn(false);
        qx::RemoveComPort(com);
        sim.Close();
        std::filesystem::remove_all(folder);
        for (auto& problem : tk::TakeProblems())
            ADD_FAILURE() << problem;
    }

    // The tester identifies itself while the start dialog waits; the steps
    // run one by one on the main window once the start dialog ended; the
    // window is then closed with its Exit button.
    INT_PTR Run(CMenuWindow& window, uint16_t typeCode,
                std::vector<std::function<void(CMenuWindow&)>> steps) {
        tester.identity.typeCode = typeCode;
        tk::OnNextModal([&](HWND start) {
            EXPECT_EQ(start, tk::FindDialog(IDD_START));
            tester.SendIdentity();
            // Identity and remote-on wait in the queue for the window.
            EXPECT_TRUE(Await([&] { return link->IsRemoteOn() && window.Queue()->Count() >= 2; }));
        });
        for (auto& step : steps)
            Then([&window, step](HWND) { step(window); });
        tk::OnNextModal([&window](HWND) { window.PostMessage(WM_COMMAND, IDCANCEL); });
        return window.DoModalWithLink(link.get());
    }
    // Sends the records and waits until their events are queued.
    void Deliver(CMenuWindow& window, const std::vector<testersim::SimRecord>& records) {
        const size_t before = window.Queue()->Count();
        tester.SendRecords(records);
        EXPECT_TRUE(Await([&] { return window.Queue()->Count() >= before + records.size(); }, 10000));
    }
    // The keys the tester took; a key pressed next goes at once only when
    // the tester has acknowledged them, so that is awaited too.
    bool KeysAre(const std::vector<uint8_t>& keys) {
        Await([&] { return tester.Keys().size() >= keys.size(); });
        EXPECT_TRUE(Await([&] { return !link->HasPendingRecords(); })) << "keys left unacknowledged";
        EXPECT_EQ(keys, tester.Keys());
        return tester.Keys() == keys;
    }
    std::filesystem::path ScreenFile(const char* sub, const char* name = "Disp_00007.bmp") {
        return folder / sub / name;
    }

    testersim::TesterSim sim;
    testersim::RemoteTester tester{sim};
    std::unique_ptr<CZodovComm> link;
    DWORD com = 0;
    std::filesystem::path folder;
};

TEST_F(MainWindowTest, LedTesterIsOperatedEndToEnd) {
    CMenuDlg window;
    testersim::MonoPicture picture(128, 64);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            picture.Set(x, y);
    Run(window, 0x24,
        {
            [&](CMenuWindow& w) {
                ASSERT_EQ(FAMILY_LED, w.Family());
                CZodovRemotePanel& panel = w.Panel(FAMILY_LED);
                EXPECT_EQ(UINT(IDD_REMOTE_LED), panel.TemplateId());
                EXPECT_EQ(REMOTE_STATE_ON, w.RemoteState());
                EXPECT_TRUE(::IsWindowEnabled(Item(w, IDC_ZODOV_INFO)));
                // Exactly on the frame.
                CRect frame, placed;
                ::GetWindowRect(Item(w, IDC_MAIN_FRAME), &frame);
                panel.GetWindowRect(&placed);
                EXPECT_EQ(frame, placed);
                const DISPLAY_PARAMS& p = panel.Display().m_params;
                EXPECT_EQ(
                    (std::vector<int>{128, 64, 8, 3, 1}),
                    (std::vector<int>{p.nWidth, p.nHeight, p.nLines, p.nSoftKeyZones, p.bScaledPainting}));
                EXPECT_TRUE(panel.IsEnabled());
                // The tall window ignores the OK command.
                w.SendMessage(WM_COMMAND, IDOK);
                EXPECT_TRUE(w.IsWindowVisible());
                tk::Click(panel.Key(IDC_KEY_1)->GetSafeHwnd());
            },
            [&](CMenuWindow& w) {
                CZodovRemotePanel& panel = w.Panel(FAMILY_LED);
                EXPECT_TRUE(KeysAre({0x31}));
                EXPECT_FALSE(Flashing(panel, IDC_KEY_1)); // a click shows its own press
                panel.SetFocus();
                tk::PressKey(VK_NUMPAD1);
            },
            [&](CMenuWindow& w) {
                EXPECT_TRUE(KeysAre({0x31, 0x31}));
                EXPECT_TRUE(Flashing(w.Panel(FAMILY_LED), IDC_KEY_1));
                tk::PressKey(VK_NUMPAD1, tk::kCtrl);
            },
            [&](CMenuWindow& w) {
                EXPECT_TRUE(KeysAre({0x31, 0x31, 0x3A}));
                tk::Click(w.Panel(FAMILY_LED).Key(IDC_KEY_0)->GetSafeHwnd(), tk::kCtrl);
            },
            [&](CMenuWindow& w) {
                EXPECT_TRUE(KeysAre({0x31, 0x31, 0x3A, 0x43}));
                tk::PressKey(VK_LEFT);
            },
            [&](CMenuWindow& w) {
                EXPECT_TRUE(KeysAre({0x31, 0x31, 0x3A, 0x43, 36}));
                // The lowest strip of the display, left third: soft key 1.
                HWND display = w.Panel(FAMILY_LED).Display().GetSafeHwnd();
                CRect client;
                ::GetClientRect(display, &client);
                tk::ClickAt(display, 4, client.bottom - 3);
            },
            [&](CMenuWindow& w) {
                EXPECT_TRUE(KeysAre({0x31, 0x31, 0x3A, 0x43, 36, 74}));
                EXPECT_TRUE(Flashing(w.Panel(FAMILY_LED), IDC_KEY_SOFT1));
                auto records = testersim::MonoPictureRecords(picture);
                records.push_back(testersim::LedRecord(0, 0x15));
                Deliver(w, records);
            },
            [&](CMenuWindow& w) {
                CZodovRemotePanel& panel = w.Panel(FAMILY_LED);
                HWND display = panel.Display().GetSafeHwnd();
                EXPECT_FALSE(panel.Display().ShowsDefaultPicture());
                EXPECT_EQ(RGB(64, 64, 64), tk::PixelAt(display, 4 * 8 + 2, 4 * 8 + 2));
                EXPECT_EQ(RGB(223, 223, 223), tk::PixelAt(display, 4 * 100 + 2, 4 * 40 + 2));
                // LED 0 blinks 1 tick lit, 5 dark, on the blink timer's ticks.
                CALed& led = panel.LedAt(0);
                EXPECT_TRUE(led.m_bBlinking);
                EXPECT_NE(0u, panel.BlinkTimer());
                std::string looks;
                for (int i = 0; i < 7; ++i) {
                    panel.SendMessage(WM_TIMER, REMOTE_BLINK_TIMER);
                    looks += led.GetLedMode() == ID_LED_ON ? 'o' : '.';
                }
                EXPECT_EQ(".....o.", looks);
                EXPECT_EQ(UINT(ID_LED_OFF), panel.LedAt(1).GetLedMode());
                // The context menu's sound items send nothing.
                panel.SendMessage(WM_COMMAND, ID_SOUND_LOW, 0);
                panel.SendMessage(WM_COMMAND, ID_SOUND_OFF, 0);
                // Remote off: the panel goes, the Info button greys.
                LINK_EVENT off{};
                off.dwEvent = LINK_EV_REMOTE;
                off.dwParam = LINK_STATE_OFF;
                w.Queue()->Append(off);
            },
            [&](CMenuWindow& w) {
                EXPECT_EQ(FAMILY_NONE, w.Family());
                EXPECT_EQ(nullptr, w.Panel(FAMILY_LED).GetSafeHwnd());
                EXPECT_FALSE(::IsWindowEnabled(Item(w, IDC_ZODOV_INFO)));
                EXPECT_EQ(REMOTE_STATE_OFF, w.RemoteState());
                std::this_thread::sleep_for(100ms);
                EXPECT_EQ(6u, tester.Keys().size());
            },
        });
    // Closing sends remote-off and stores the position.
    EXPECT_TRUE(Await([&] { return !tester.RemoteOn(); }));
    HKEY key = OpenRemoteKey();
    ASSERT_NE(nullptr, key);
    for (int i = 0; i < 8; ++i) {
        DWORD value = 0;
        const std::u16string name = u"MenuDlg[" + qx::FromUtf8(std::to_string(i)) + u"]";
        EXPECT_TRUE(ReadRemoteDword(key, name.c_str(), &value)) << i;
    }
    RegCloseKey(key);
}

TEST_F(MainWindowTest, TextTesterArrowsAndBackspacePressSoftKeysAndTheBigDisplayFollows) {
    CMenuDlg window;
    Run(window, 0x25,
        {
            [&](CMenuWindow& w) {
                ASSERT_EQ(FAMILY_TEXT, w.Family());
                CZodovRemotePanel& panel = w.Panel(FAMILY_TEXT);
                EXPECT_EQ(UINT(IDD_REMOTE_TEXT), panel.TemplateId());
                EXPECT_EQ(nullptr, panel.Key(IDC_KEY_LEFT));
                // The tall window insets the text panel.
                CRect frame, placed;
                ::GetWindowRect(Item(w, IDC_MAIN_FRAME), &frame);
                panel.GetWindowRect(&placed);
                EXPECT_EQ(CRect(frame.left + 25, frame.top + 15, frame.right, frame.bottom), placed);
                panel.SetFocus();
                tk::PressKey(VK_LEFT);
            },
            [&](CMenuWindow&) {
                EXPECT_TRUE(KeysAre({74}));
                tk::PressKey(VK_BACK);
            },
            [&](CMenuWindow& w) {
                EXPECT_TRUE(KeysAre({74, 75}));
                // "Alleen Display" twice opens one enlarged display.
                tk::Click(Item(w, IDC_ONLY_DISPLAY));
                tk::Click(Item(w, IDC_ONLY_DISPLAY));
            },
            [&](CMenuWindow& w) {
                CZodovBigDisplayBase* big = w.BigDisplay(FAMILY_TEXT);
                ASSERT_NE(nullptr, big);
                EXPECT_EQ(1u, tk::FindAll({.templateId = IDD_BIGDISPLAY_TEXT}).size());
                EXPECT_TRUE(big->IsEnabled());
                EXPECT_EQ(97, big->Display().m_params.nWidth);
                testersim::MonoPicture picture(97, 32);
                picture.Set(0, 0);
                auto records = testersim::MonoPictureRecords(picture);
                records.push_back(testersim::LedRecord(2, 1));
                Deliver(w, records);
            },
            [&](CMenuWindow& w) {
                CZodovBigDisplayBase* big = w.BigDisplay(FAMILY_TEXT);
                ASSERT_NE(nullptr, big);
                EXPECT_FALSE(big->Display().ShowsDefaultPicture());
                EXPECT_EQ(UINT(ID_LED_ON), big->LedAt(2).GetLedMode());
                // A family change while it is open loses nothing: the close
                // deletes the display whose window went.
                big->PostMessage(WM_CLOSE);
            },
            [&](CMenuWindow& w) { EXPECT_EQ(nullptr, w.BigDisplay(FAMILY_TEXT)); },
        });
}

TEST_F(MainWindowTest, ColourTesterSavesEachLanguageScreenOfASeries) {
    CMenuDlg window;
    testersim::ColorPicture screen;
    screen.Set(0, 0, 5);
    screen.Set(1, 0, 9);
    screen.Set(319, 239, 3);
    Bytes palette(48);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = uint8_t(i * 5);
    Run(window, 0x3B,
        {
            [&](CMenuWindow& w) {
                ASSERT_EQ(FAMILY_COLOR, w.Family());
                EXPECT_TRUE(::IsWindowVisible(Item(w, IDC_BMP_FOLDER)));
                EXPECT_TRUE(::IsWindowVisible(Item(w, IDC_BMP_NUMBER)));
                // Three screens back to back, the last one ends the series.
                std::vector<testersim::SimRecord> records{testersim::PaletteRecord(palette)};
                for (uint8_t language : {0, 1, 2}) {
                    auto part =
                        testersim::FullScreenRecords(screen, {.language = language, .last = language == 2});
                    records.insert(records.end(), part.begin(), part.end());
                }
                Deliver(w, records);
            },
            [&](CMenuWindow& w) {
                EXPECT_EQ(u"Last language Spain received -> END!", tk::Text(Item(w, IDC_BMP_STATUS)));
                EXPECT_EQ(u"00008", tk::Text(Item(w, IDC_BMP_NUMBER)));
                // LEDs stay lit green and steady in remote mode.
                CZodovRemotePanel& panel = w.Panel(FAMILY_COLOR);
                EXPECT_EQ(UINT(ID_LED_GREEN), panel.LedAt(0).GetLedColor());
                EXPECT_EQ(UINT(ID_LED_ON), panel.LedAt(5).GetLedMode());
                EXPECT_EQ(0u, panel.BlinkTimer());
                Deliver(w, testersim::FullScreenRecords(screen, {.language = 20}));
            },
            [&](CMenuWindow& w) {
                EXPECT_EQ(u"Unknown language ID received", tk::Text(Item(w, IDC_BMP_STATUS)));
                // A rectangle transfer is what the display shows.
                testersim::ColorPicture shown;
                for (int y = 0; y < 40; ++y)
                    for (int x = 0; x < 40; ++x)
                        shown.Set(x, y, 7);
                Deliver(w, testersim::RectangleRecords(shown, {0, 0, 320, 240}, 1000));
            },
            [&](CMenuWindow& w) {
                CZodovDisplayBase& display = w.Panel(FAMILY_COLOR).Display();
                EXPECT_FALSE(display.ShowsDefaultPicture());
                EXPECT_EQ(RGB(105, 110, 115), tk::PixelAt(display.GetSafeHwnd(), 10, 10));
                EXPECT_EQ(RGB(0, 5, 10), tk::PixelAt(display.GetSafeHwnd(), 100, 100));
            },
        });
    for (const char* sub : {"ger", "eng", "esp"}) {
        std::ifstream in(ScreenFile(sub), std::ios::binary);
        ASSERT_TRUE(in) << sub;
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(size_t(118 + 39688), file.size()) << sub;
        auto le32 = [&](size_t at) {
            return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24;
        };
        EXPECT_EQ(322, le32(18));
        EXPECT_EQ(242, le32(22));
        // Upright and unsheared: the top screen row is the second row from
        // the top, one blank pixel on the left.
        const uint8_t* top = file.data() + 118 + 240 * 164;
        EXPECT_EQ(0x05, top[0]);
        EXPECT_EQ(0x90, top[1]);
        const uint8_t* bottom = file.data() + 118 + 1 * 164;
        EXPECT_EQ(0x30, bottom[160]);
        EXPECT_EQ(0, file[118]); // the blank border row
    }
    EXPECT_TRUE(std::filesystem::exists(ScreenFile("20", "Disp_00008.bmp")));
    EXPECT_FALSE(std::filesystem::exists(ScreenFile("ger", "Disp_00008.bmp")));
}

TEST_F(MainWindowTest, IdentityBeforeTheWindowStillOpensItsPanelAndPlacementComesBack) {
    tester.identity.typeCode = 0x24;
    tester.SendIdentity();
    ASSERT_TRUE(Await([&] { return link->IsRemoteOn() == TRUE; }));
    CRect first;
    {
        CMenuDlg window;
        Then([](HWND) {}); // the start dialog ends on the replayed remote-on
        Then([&](HWND) {
            EXPECT_EQ(FAMILY_LED, window.Family());
            window.SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            window.GetWindowRect(&first);
            window.PostMessage(WM_COMMAND, IDCANCEL);
        });
        window.DoModalWithLink(link.get());
    }
    CRect again;
    {
        // The first window's close took the tester out of remote mode.
        CMenuDlg window;
        Then([&](HWND) {
            tester.SendIdentity();
            EXPECT_TRUE(Await([&] { return window.Queue()->Count() >= 2; }));
        });
        Then([&](HWND) {
            window.GetWindowRect(&again);
            window.PostMessage(WM_COMMAND, IDCANCEL);
        });
        window.DoModalWithLink(link.get());
    }
    EXPECT_EQ(first, again);
    // Cancelling the start dialog keeps the stored position.
    {
        CMenuDlg window;
        tk::AnswerDialog(IDCANCEL);
        EXPECT_EQ(IDCANCEL, window.DoModalWithLink(link.get()));
    }
    HKEY key = OpenRemoteKey();
    DWORD left = 0;
    EXPECT_TRUE(ReadRemoteDword(key, u"MenuDlg[5]", &left));
    EXPECT_EQ(DWORD(first.left), left);
    RegCloseKey(key);
}

TEST_F(MainWindowTest, SmallScreenTwinEndsOnOkWithoutStoringItsPosition) {
    qx::SetScreenSize(1920, 1000);
    std::unique_ptr<CMenuWindow> window = MakeMainWindow(GetSystemMetrics(SM_CYSCREEN));
    qx::SetScreenSize(1920, 1080);
    ASSERT_NE(nullptr, dynamic_cast<CMenuQvl*>(window.get()));
    tk::AnswerDialog(IDC_START_WITHOUT_TESTER);
    tk::OnNextModal([&](HWND) {
        EXPECT_EQ(REMOTE_STATE_NO_TESTER, window->RemoteState());
        // The OK command that Enter gives with the focus on no push button.
        window->PostMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(IDOK, window->DoModalWithLink(link.get()));
    HKEY key = OpenRemoteKey();
    DWORD value = 0;
    EXPECT_FALSE(ReadRemoteDword(key, u"MenuQvl[0]", &value));
    RegCloseKey(key);
}

TEST_F(MainWindowTest, VersionConflictEndsTheProgramWithExitCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program ends with its windows alive, as ExitProcess leaves them:
    // no leak report of the child may change its exit code.
    const tk::ChildrenSkipLeakCheck windowsLeftAlive;
    EXPECT_EXIT(
        {
            tester.version = 3;
            CMenuDlg window;
            tk::OnNextModal([&](HWND) {
                tester.SendIdentity();
                Await([&] { return window.Queue()->Count() >= 2; });
            });
            tk::AnswerMessageBox(IDOK);
            window.DoModalWithLink(link.get());
            exit(7);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MainWindowTest, SaveDisplayAsWritesTheShownPictureOfEachFamily) {
    testersim::MonoPicture led(128, 64), text(97, 32);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            led.Set(x, y);
    text.Set(10, 0);
    testersim::ColorPicture colour;
    colour.Set(0, 0, 5);
    colour.Set(1, 0, 9);
    colour.Set(319, 239, 3);
    const struct {
        uint16_t typeCode;
        std::vector<testersim::SimRecord> records;
        size_t size;
        int width, height;
        std::function<void(const std::vector<uint8_t>&)> check;
    } cases[] = {
        {0x24, testersim::MonoPictureRecords(led), 62 + 2048, 134, 70,
         [](const std::vector<uint8_t>& f) {
             // Upright, moved right by 3 pixels: source (x, y) is row 66 - y, bit x + 3.
             EXPECT_TRUE(MonoBit(f, 20, 66, 3));
             EXPECT_TRUE(MonoBit(f, 20, 51, 18));
             EXPECT_FALSE(MonoBit(f, 20, 50, 3));
             EXPECT_FALSE(MonoBit(f, 20, 66, 19));
         }},
        {0x25, testersim::MonoPictureRecords(text), 62 + 2048, 102, 38,
         [](const std::vector<uint8_t>& f) {
             // The framed display (from x 8, y 2) moved left by 6 pixels:
             // source (10, 0) is row 34, bit 12.
             EXPECT_TRUE(MonoBit(f, 16, 34, 12));
             EXPECT_FALSE(MonoBit(f, 16, 33, 12));
             EXPECT_FALSE(MonoBit(f, 16, 34, 13));
         }},
        {0x3B, testersim::RectangleRecords(colour, {0, 0, 320, 240}, 1000), 118 + 39688, 322, 242,
         [](const std::vector<uint8_t>& f) {
             const uint8_t* top = f.data() + 118 + 240 * 164;
             EXPECT_EQ(0x05, top[0]);
             EXPECT_EQ(0x90, top[1]);
             EXPECT_EQ(0x30, f[118 + 164 + 160]);
         }},
    };
    // The file dialog makes the chosen folder current, and the fixture
    // removes that folder.
    const std::filesystem::path current = std::filesystem::current_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeCode);
        const std::filesystem::path saved = folder / ("saved_" + std::to_string(c.typeCode) + ".bmp");
        tk::FileDialogSeen seen;
        CMenuDlg window;
        Run(window, c.typeCode,
            {
                [&](CMenuWindow& w) { Deliver(w, c.records); },
                [&](CMenuWindow& w) {
                    EXPECT_FALSE(w.ActivePanel() && w.ActivePanel()->Display().ShowsDefaultPicture());
                    EXPECT_TRUE(tk::ChooseMenu(w.GetSafeHwnd(), ID_SAVE_DISPLAY_AS));
                },
                [&](CMenuWindow&) {
                    tk::AnswerFileDialogNow(g_stepModal, qx::WinPath(saved.string()), &seen);
                },
            });
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(std::vector<std::u16string>({u"Bmp Files (*.bmp)", u"All Files (*.*)"}), seen.types);
        const std::vector<uint8_t> file = FileBytes(saved);
        ASSERT_EQ(c.size, file.size());
        EXPECT_EQ(c.width, SavedDword(file, 18));
        EXPECT_EQ(c.height, SavedDword(file, 22));
        c.check(file);
        // The next tester starts with the first one's window gone.
        Await([&] { return !link->IsRemoteOn(); });
    }
    std::filesystem::current_path(current);
}

// A display saved onto a full disk: the user is told the path and the
// system's reason, and a picture saved there before keeps its bytes.
TEST_F(MainWindowTest, SaveDisplayAsOntoAFullDiskTellsWhyAndKeepsTheOldPicture) {
    qx::testkit::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const std::filesystem::path saved = std::filesystem::path(disk.Path()) / "shot.bmp";
    std::ofstream(saved, std::ios::binary) << "old picture";
    ASSERT_TRUE(disk.Fill());
    testersim::MonoPicture led(128, 64);
    led.Set(1, 1);
    const std::filesystem::path current = std::filesystem::current_path();
    tk::MessageBoxSeen box;
    CMenuDlg window;
    Run(window, 0x24,
        {
            [&](CMenuWindow& w) { Deliver(w, testersim::MonoPictureRecords(led)); },
            [&](CMenuWindow& w) { EXPECT_TRUE(tk::ChooseMenu(w.GetSafeHwnd(), ID_SAVE_DISPLAY_AS)); },
            [&](CMenuWindow&) {
                tk::AnswerMessageBox(IDYES); // replace the picture there
                tk::AnswerMessageBox(IDOK, &box);
                tk::AnswerFileDialogNow(g_stepModal, qx::WinPath(saved.string()));
            },
        });
    std::filesystem::current_path(current);
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(box.text, CString(FileFailureText(ERROR_DISK_FULL, saved.u16string().c_str())).GetString());
    EXPECT_NE(box.text.find(saved.u16string()), std::u16string::npos);
    EXPECT_EQ(FileBytes(saved),
              std::vector<uint8_t>({'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    Await([&] { return !link->IsRemoteOn(); });
}

// A language screen that cannot be saved (the disk is full) is told with
// the file and the reason; the picture there before keeps its bytes.
TEST_F(MainWindowTest, ALanguageScreenOntoAFullDiskIsToldAndKeepsTheOldPicture) {
    qx::testkit::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const std::filesystem::path shots(disk.Path());
    for (const char* sub : {"ger", "eng", "esp"})
        std::filesystem::create_directories(shots / sub);
    const std::filesystem::path old = shots / "eng" / "Disp_00007.bmp";
    std::ofstream(old, std::ios::binary) << "old picture";
    ASSERT_TRUE(disk.Fill());
    {
        CRegStorage store;
        ASSERT_TRUE(store.Open(FALSE) && store.OpenSubKey(u"HxCtrl"));
        store.WriteString(u"BmpFolder", (qx::WinPath(shots.string()) + u"\\").c_str());
    }
    testersim::ColorPicture screen;
    screen.Set(0, 0, 5);
    tk::MessageBoxSeen box;
    CMenuDlg window;
    Run(window, 0x3B,
        {
            [&](CMenuWindow& w) {
                tk::AnswerMessageBox(IDOK, &box);
                std::vector<testersim::SimRecord> records{testersim::PaletteRecord(Bytes(48, 1))};
                auto part = testersim::FullScreenRecords(screen, {.language = 1, .last = true});
                records.insert(records.end(), part.begin(), part.end());
                Deliver(w, records);
            },
            [&](CMenuWindow&) {},
        });
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(box.text, CString(FileFailureText(ERROR_DISK_FULL, old.u16string().c_str())).GetString());
    EXPECT_EQ(FileBytes(old), std::vector<uint8_t>({'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    Await([&] { return !link->IsRemoteOn(); });
}

TEST_F(MainWindowTest, LedBigDisplayTakesOverPictureAndLedsAndClosesByEscAndByClose) {
    CMenuDlg window;
    testersim::MonoPicture picture(128, 64);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            picture.Set(x, y);
    auto records = testersim::MonoPictureRecords(picture);
    records.push_back(testersim::LedRecord(0, 0x15));
    records.push_back(testersim::LedRecord(3, 1));
    const auto open = [](CMenuWindow& w) { tk::Click(Item(w, IDC_ONLY_DISPLAY)); };
    Run(window, 0x24,
        {
            [&](CMenuWindow& w) { Deliver(w, records); },
            open,
            [&](CMenuWindow& w) {
                CZodovBigDisplayBase* big = w.BigDisplay(FAMILY_LED);
                ASSERT_NE(nullptr, big);
                EXPECT_EQ(1u, tk::FindAll({.templateId = IDD_BIGDISPLAY_LED}).size());
                // What the panel showed before it opened: picture and LEDs.
                EXPECT_FALSE(big->Display().ShowsDefaultPicture());
                HWND display = big->Display().GetSafeHwnd();
                EXPECT_EQ(RGB(64, 64, 64), tk::PixelAt(display, 8 * 8 + 4, 8 * 8 + 4));
                EXPECT_EQ(RGB(223, 223, 223), tk::PixelAt(display, 8 * 100 + 4, 8 * 40 + 4));
                EXPECT_TRUE(big->LedAt(0).m_bBlinking);
                EXPECT_EQ(UINT(ID_LED_ON), big->LedAt(3).GetLedMode());
                EXPECT_EQ(UINT(ID_LED_OFF), big->LedAt(1).GetLedMode());
                big->SetFocus();
                tk::PressKey(VK_ESCAPE);
            },
            [&](CMenuWindow& w) {
                EXPECT_EQ(nullptr, w.BigDisplay(FAMILY_LED));
                EXPECT_TRUE(tk::FindAll({.templateId = IDD_BIGDISPLAY_LED}).empty());
                // Esc in the enlarged display never reached the main window.
                EXPECT_TRUE(w.IsWindowVisible());
                open(w);
            },
            [&](CMenuWindow& w) {
                CZodovBigDisplayBase* big = w.BigDisplay(FAMILY_LED);
                ASSERT_NE(nullptr, big);
                tk::Click(::GetDlgItem(big->GetSafeHwnd(), IDOK)); // "Close"
            },
            [&](CMenuWindow& w) {
                EXPECT_EQ(nullptr, w.BigDisplay(FAMILY_LED));
                EXPECT_TRUE(tk::FindAll({.templateId = IDD_BIGDISPLAY_LED}).empty());
                EXPECT_TRUE(w.IsWindowVisible());
            },
        });
}

TEST_F(MainWindowTest, DamagedStoredPlacementLeavesTheWindowWhereItsTemplatePutsIt) {
    const auto run = [&](CRect* placed) {
        CMenuDlg window;
        tk::AnswerDialog(IDC_START_WITHOUT_TESTER);
        Then([&](HWND) {
            window.GetWindowRect(placed);
            window.PostMessage(WM_COMMAND, IDCANCEL);
        });
        window.DoModalWithLink(link.get());
    };
    CRect plain;
    run(&plain);
    ASSERT_FALSE(plain.IsRectEmpty());
    // MenuDlg[4..7]: bottom, left, right, top of the normal rectangle.
    const struct {
        const char* what;
        std::vector<long> values; // MenuDlg[0..7]; fewer: the rest missing
    } cases[] = {
        {"empty", {0, 0, 0, 0, 300, 500, 500, 100}},
        {"upside down", {0, 0, 0, 0, 100, 100, 600, 300}},
        {"off every screen", {0, 0, 0, 0, 20300, 20000, 20600, 20000}},
        {"wrapped negative", {0, 0, 0, 0, -2147483647L - 1, 2147483647L, -2147483647L - 1, 2147483647L}},
        {"values missing", {0, 0, 0, 0, 400, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, ZODOV_REMOTE_KEY);
        HKEY key = OpenRemoteKey();
        ASSERT_NE(nullptr, key);
        for (size_t i = 0; i < c.values.size(); ++i) {
            const std::u16string name = u"MenuDlg[" + qx::FromUtf8(std::to_string(i)) + u"]";
            ASSERT_TRUE(WriteRemoteDword(key, name.c_str(), DWORD(c.values[i])));
        }
        RegCloseKey(key);
        CRect placed;
        run(&placed);
        EXPECT_EQ(plain, placed);
    }
}

TEST_F(MainWindowTest, WithoutALinkTheWindowMakesNoPanelForEvents) {
    // DoModal alone: no panels. An identity and a language screen reach
    // the window all the same and must find nothing to act on.
    CMenuDlg window;
    tk::AnswerDialog(IDC_START_WITHOUT_TESTER);
    Then([&](HWND) {
        BYTE identity[ZODOV_ID_SIZE] = {1, 0};
        identity[31] = 0x24;
        LINK_EVENT event{};
        event.dwEvent = LINK_EV_IDENTITY;
        event.dwParam = reinterpret_cast<DWORD_PTR>(identity);
        event.dwPayloadLen = ZODOV_ID_SIZE;
        window.Queue()->Append(event);
        window.PostMessage(WM_LANGUAGE_SCREEN, 0, 0);
        window.PostMessage(WM_COMMAND, IDC_ONLY_DISPLAY);
        window.PostMessage(WM_COMMAND, ID_SAVE_DISPLAY_AS);
    });
    Then([&](HWND) {
        EXPECT_EQ(FAMILY_NONE, window.Family());
        EXPECT_EQ(nullptr, window.ActivePanel());
        EXPECT_EQ(nullptr, window.BigDisplay(FAMILY_LED));
        window.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, window.DoModal());
}

// Tab by Tab round the main window and the tester's panel in it, for each
// family: every step shows exactly one focus mark, on the window that has
// the keys (the panel's keys, the buttons below it, the screenshot fields).
class MainWindowFocusMarks : public MainWindowTest, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(MainWindowFocusMarks, EveryTabShowsOneMarkWhereTheKeysAre) {
    CMenuDlg window;
    const int kTabs = 40; // more than the window and a panel hold
    std::vector<std::function<void(CMenuWindow&)>> steps;
    for (int i = 0; i < kTabs; ++i)
        steps.push_back([i](CMenuWindow&) {
            if (i > 0) EXPECT_EQ(tk::FocusMarkProblem(), "") << "after " << i << " Tabs";
            tk::PressKey(VK_TAB);
        });
    Run(window, GetParam(), steps);
}

// A LED tester, a text tester (type 0) and a colour tester.
INSTANTIATE_TEST_SUITE_P(Families, MainWindowFocusMarks, ::testing::Values(0x24, 0x00, 0x3B));

} // namespace
