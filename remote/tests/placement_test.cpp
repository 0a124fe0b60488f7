// The main window's position in the settings key: written as eight values,
// read back and applied; a damaged set leaves the window where it is.
#include "hxctrlapp.h"
#include "placement.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Saves a real window's rectangle with PersistWindowPlacement, moves the window, loads the values
// again and compares where it ends up; TRUE as the second argument saves, FALSE loads. The fixture
// holds the window and an open handle to the settings key, so that a test can read or damage
// single values between the two calls. Stored and Store build the same value names,
// MenuDlg[index], as the saving call.
class PlacementTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), u"Placement", WS_OVERLAPPEDWINDOW, 10, 10, 200,
                                    100, nullptr, 0));
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, ZODOV_REMOTE_KEY, 0, nullptr, 0,
                                                 KEY_READ | KEY_WRITE, nullptr, &key, nullptr));
    }
    void TearDown() override {
        RegCloseKey(key);
        window.DestroyWindow();
    }
    CRect Where() {
        CRect r;
        window.GetWindowRect(&r);
        return r;
    }
    DWORD Stored(int index) {
        CString name;
        name.Format(u"MenuDlg[%d]", index);
        DWORD value = 0, size = sizeof(value);
        // The result is not checked: a missing value reads as 0, so compare only with numbers
        // other than 0.
        RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        return value;
    }
    void Store(int index, DWORD value) {
        CString name;
        name.Format(u"MenuDlg[%d]", index);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }
    CWnd window;
    HKEY key = nullptr;
};

TEST_F(PlacementTest, SavedPositionComesBack) {
    // MoveWindow takes width and height, the key holds edges: 100 + 400 gives right 500, 50 + 300
    // gives bottom 350.
    window.MoveWindow(100, 50, 400, 300);
    ASSERT_TRUE(PersistWindowPlacement(&window, TRUE, u"MenuDlg"));
    EXPECT_EQ(350u, Stored(4)); // bottom
    EXPECT_EQ(100u, Stored(5)); // left
    EXPECT_EQ(500u, Stored(6)); // right
    EXPECT_EQ(50u, Stored(7));  // top
    window.MoveWindow(0, 0, 150, 120);
    ASSERT_TRUE(PersistWindowPlacement(&window, FALSE, u"MenuDlg"));
    EXPECT_EQ(CRect(100, 50, 500, 350), Where());
    // The title names the values when no name is given.
    EXPECT_TRUE(PersistWindowPlacement(&window, TRUE, u""));
    DWORD size = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"Placement[5]", nullptr, nullptr, nullptr, &size));
}

TEST_F(PlacementTest, DamagedValuesAreIgnored) {
    window.MoveWindow(100, 50, 400, 300);
    const struct {
        const char* what;
        std::function<void(PlacementTest&)> damage;
    } cases[] = {
        {"value missing", [](PlacementTest& t) { RegDeleteValueW(t.key, u"MenuDlg[5]"); }},
        {"wrong type",
         [](PlacementTest& t) { RegSetValueExW(t.key, u"MenuDlg[6]", 0, REG_SZ, (const BYTE*)u"1", 4); }},
        {"empty rectangle", [](PlacementTest& t) { t.Store(6, 100); }},
        {"off the screen",
         [](PlacementTest& t) {
             // Both edges move, so the width stays 400 and only the place is wrong.
             t.Store(5, 90000);
             t.Store(6, 90400);
         }},
        {"above the screen",
         [](PlacementTest& t) {
             // A negative edge is stored as the DWORD with the same bits.
             t.Store(7, DWORD(-5000));
             t.Store(4, DWORD(-4700));
         }},
    };
    for (const auto& c : cases) {
        // Saving anew overwrites the damage of the round before, so each case has one fault only.
        ASSERT_TRUE(PersistWindowPlacement(&window, TRUE, u"MenuDlg"));
        c.damage(*this);
        window.MoveWindow(20, 30, 150, 120);
        EXPECT_FALSE(PersistWindowPlacement(&window, FALSE, u"MenuDlg")) << c.what;
        EXPECT_EQ(CRect(20, 30, 170, 150), Where()) << c.what;
        // The next round saves this rectangle; the empty case, right = 100, relies on left being
        // 100.
        window.MoveWindow(100, 50, 400, 300);
    }
}

} // namespace
