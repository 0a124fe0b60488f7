// The splash library loaded by name: nothing for short times; for longer
// ones the start picture, then the product picture, then it closes; picture
// files of the current directory replace the built-in pictures; a key typed
// over it ends it and reaches no other window.
#include "testkit/modal_audit.h"
#include "testkit/testkit.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

typedef DWORD(WINAPI* PFN_Version)();
typedef BOOL(WINAPI* PFN_ShowStartUp)(HWND, DWORD, LPCWSTR, int);

constexpr int kSplashDialog = 9000, kTextControl = 9007;
constexpr COLORREF kStartBlue = RGB(0x10, 0x30, 0x70), kProductRed = RGB(0x70, 0x10, 0x20);

// A 24-bit picture file of one colour.
void WriteBmp(const fs::path& path, int w, int h, COLORREF colour) {
    int stride = (w * 3 + 3) & ~3;
    std::vector<unsigned char> f(54 + stride * h, 0);
    auto put32 = [&](int at, uint32_t v) { memcpy(&f[at], &v, 4); };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, (uint32_t)f.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)w);
    put32(22, (uint32_t)h);
    f[26] = 1;
    f[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &f[54 + y * stride + x * 3];
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    std::ofstream(path, std::ios::binary).write((const char*)f.data(), (std::streamsize)f.size());
}

// Long enough that the first idle of the dialog, on a loaded machine, still
// comes while the start picture is shown (half the time).
constexpr DWORD kShowMs = 2000;

class Splash : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        setenv("QX_DISPLAY", "headless", 1);
        qx::testkit::Reset();
        std::string tmpl = (fs::temp_directory_path() / "qxsplash-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        old_ = fs::current_path();
        fs::current_path(dir_);
        module_ = ::LoadLibraryW(u"QXSplash.dll");
        ASSERT_NE(module_, nullptr);
        version_ = reinterpret_cast<PFN_Version>(::GetProcAddress(module_, "Version"));
        show_ = reinterpret_cast<PFN_ShowStartUp>(::GetProcAddress(module_, "ShowStartUp"));
        ASSERT_NE(version_, nullptr);
        ASSERT_NE(show_, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
        for (auto& problem : qx::testkit::TakeProblems())
            ADD_FAILURE() << problem;
        if (module_) ::FreeLibrary(module_);
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    struct Seen {
        bool dialog = false;
        std::u16string text;
        COLORREF first = CLR_INVALID, second = CLR_INVALID;
        int waits = 0;
    };
    // Notes the first picture, then waits (one step per idle loop) for the
    // picture to change.
    static void Watch(Seen* seen) {
        qx::testkit::OnNextModal([seen](HWND dlg) {
            seen->dialog = true;
            seen->text = qx::testkit::Text(qx::testkit::FindControl(dlg, kTextControl));
            seen->first = qx::testkit::PixelAt(dlg, 300, 5);
            WaitForChange(seen);
        });
    }
    static void WaitForChange(Seen* seen) {
        qx::testkit::OnNextModal([seen](HWND dlg) {
            COLORREF now = qx::testkit::PixelAt(dlg, 300, 5);
            if (now != seen->first || ++seen->waits > 2000) {
                seen->second = now;
                return;
            }
            ::Sleep(1);
            WaitForChange(seen);
        });
    }

    fs::path dir_, old_;
    HMODULE module_ = nullptr;
    PFN_Version version_ = nullptr;
    PFN_ShowStartUp show_ = nullptr;
};

TEST_F(Splash, ShortTimesShowNothing) {
    EXPECT_EQ(version_(), 0x3002Cu);
    for (DWORD ms : {0u, 1u, 99u})
        EXPECT_TRUE(show_(nullptr, ms, u"text", TRUE)) << ms;
    EXPECT_TRUE(qx::testkit::TakeProblems().empty()) << "no window was left waiting";
}

TEST_F(Splash, TheStartPictureThenTheProductPictureThenItCloses) {
    Seen seen;
    Watch(&seen);
    EXPECT_TRUE(show_(nullptr, kShowMs, u"Quorix 3.44", TRUE));
    ASSERT_TRUE(seen.dialog);
    EXPECT_EQ(seen.text, u"Quorix 3.44");
    EXPECT_EQ(seen.first, kStartBlue);
    EXPECT_EQ(seen.second, kProductRed);
    EXPECT_EQ(qx::testkit::FindDialog(kSplashDialog), nullptr) << "closed by itself";
}

TEST_F(Splash, PictureFilesReplaceTheBuiltInOnesUnlessDamaged) {
    WriteBmp(dir_ / "sp_start.bmp", 510, 114, RGB(0, 200, 0));
    std::ofstream(dir_ / "sp_qx.bmp") << "BM damaged";
    Seen seen;
    Watch(&seen);
    EXPECT_TRUE(show_(nullptr, kShowMs, u"", TRUE));
    ASSERT_TRUE(seen.dialog);
    EXPECT_EQ(seen.first, RGB(0, 200, 0));
    EXPECT_EQ(seen.second, kProductRed) << "a damaged file falls back to the built-in picture";
}

// The keys and characters a window was given.
std::u16string& OwnerGot() {
    static std::u16string got;
    return got;
}

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) OwnerGot() += u"<" + std::u16string(1, (char16_t)w) + u">";
    if (m == WM_CHAR || m == WM_SYSCHAR) OwnerGot().push_back((char16_t)w);
    // A lone Alt that reached the owner would open its menu.
    if (m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_KEYMENU) OwnerGot() += u"<menu>";
    return DefWindowProcW(h, m, w, l);
}

// The key that ends the splash (its character and release too) reaches no
// other window; a key pressed after it reaches the owner, which takes the
// keys once the splash is gone.
TEST_F(Splash, AKeyEndsItAndReachesNoOtherWindow) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"SplashTestOwner";
    ::RegisterClassExW(&wc);
    HWND owner = ::CreateWindowExW(0, wc.lpszClassName, u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                   700, 500, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    struct Case {
        const char* name;
        std::function<void()> type;
        std::u16string ownerGets;
    };
    const Case cases[] = {
        {"Return", [] { qx::testkit::PressKey(VK_RETURN); }, u""},
        {"Escape", [] { qx::testkit::PressKey(VK_ESCAPE); }, u""},
        {"Alt alone", [] { qx::testkit::PressKey(VK_MENU); }, u""},
        {"letters", [] { qx::testkit::TypeText(u"ab"); }, u"<B>b"},
        {"Ctrl+N", [] { qx::testkit::PressKey('N', qx::testkit::kCtrl); }, u"<N>\x0E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::testkit::Pump();
        OwnerGot().clear();
        bool shown = false;
        qx::testkit::OnNextModal([&](HWND dlg) {
            shown = qx::testkit::FindDialog(kSplashDialog) == dlg;
            c.type();
        });
        // Far longer than any test: only the key can end it.
        EXPECT_TRUE(show_(owner, 600000, u"Quorix 3.44", TRUE));
        EXPECT_TRUE(shown);
        EXPECT_EQ(qx::testkit::FindDialog(kSplashDialog), nullptr);
        qx::testkit::Pump();
        EXPECT_EQ(OwnerGot(), c.ownerGets);
        EXPECT_EQ(::GetActiveWindow(), owner);
    }
    ::DestroyWindow(owner);
}

} // namespace
