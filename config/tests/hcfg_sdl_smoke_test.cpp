// The editor on a real X server: the test runs itself again under xvfb-run,
// where the editor opened through the host is an SDL window titled "Zodov
// Configuration" that closes again. Skipped without xvfb-run or SDL2.
#include "hcfg_config_builder.h"
#include "hcfghost.h"

#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#include <SDL.h>
#endif

namespace tk = qx::testkit;
namespace fs = std::filesystem;

namespace {

TEST(HcfgSdl, TheEditorIsAnSdlWindow) {
    qx::testkit::ExpectPassesUnderXvfb("HcfgSdlChild.*");
}

// Run by the test above inside xvfb-run.
TEST(HcfgSdlChild, DISABLED_OpenAndClose) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    setenv("QX_DISPLAY", "sdl", 1);
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    const fs::path file = fs::temp_directory_path() / ("hcfg-sdl-" + std::to_string(::getpid()) + ".hcn");
    HcfgConfigBuilder b;
    b.Block(0x10, {1, 2, 3});
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    CHcfgHost host;
    ASSERT_TRUE(host.m_Editor.Load());
    std::string title;
    tk::OnNextModal([&](HWND dlg) {
        if (SDL_Window* win = qx::display::SdlWindowOf(dlg)) title = SDL_GetWindowTitle(win);
        ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(host.Edit(CString(file.u16string().c_str())), IDOK);
    EXPECT_EQ(title, "Zodov Configuration");
    fs::remove(file);
    qx::display::UninstallSdlBackend();
#endif
}

} // namespace
