// The titles the desktop reads, under the SDL2 backend on a real X server
// (the test runs itself again under xvfb-run): xprop reads _NET_WM_NAME as
// UTF-8 and WM_NAME as Latin-1 (STRING) or, for a title with a character
// Latin-1 lacks, as compound text, both as the program wrote them; a window
// the desktop lists without a title of its own shows the program's name.
// Skipped without xvfb-run, xprop, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <string>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "ui/program_name.h"
#include "win/codepage.h"
#include "x11_test_support.h"
#endif

namespace sdl_window_title_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

// What xprop, in a UTF-8 locale, prints for the window's property: the
// line "NAME(TYPE) = ..." without its newline, empty when it failed.
std::string Xprop(Window w, const char* property) {
    std::string output;
    if (kit::RunProgram({"env", "LC_ALL=C.UTF-8", "xprop", "-id", std::to_string(w), property}, output) != 0)
        return {};
    if (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

void ReadTitles() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    const struct {
        const char16_t* title;
        const char* wmName; // as xprop reads WM_NAME
        DWORD style;
        bool setLater;
    } cases[] = {
        {u"Gestión de Configuración", "WM_NAME(STRING) = \"Gestión de Configuración\"", WS_OVERLAPPEDWINDOW,
         false},
        {u"Sélection Source", "WM_NAME(STRING) = \"Sélection Source\"",
         DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, true},
        {u"Plain ASCII", "WM_NAME(STRING) = \"Plain ASCII\"", WS_OVERLAPPEDWINDOW, false},
        // Characters Latin-1 lacks: the euro sign, a Greek and a Cyrillic
        // letter, one beyond the 16-bit plane.
        {u"Tarif 5 € Ω Ж \U0001F4DE", "WM_NAME(COMPOUND_TEXT) = \"Tarif 5 € Ω Ж \U0001F4DE\"",
         WS_OVERLAPPEDWINDOW, true},
        // A character compound text has no form for is marked, not left out.
        {u"Lyon – Gare", "WM_NAME(STRING) = \"Lyon ? Gare\"", WS_OVERLAPPEDWINDOW, false},
        {u"Prix – 5 €", "WM_NAME(COMPOUND_TEXT) = \"Prix ? 5 €\"", WS_OVERLAPPEDWINDOW, true},
    };
    for (const auto& c : cases) {
        const std::string utf8 = qx::ToUtf8(c.title);
        SCOPED_TRACE(utf8);
        HWND w = CreateWindowExW(0, u"STATIC", c.setLater ? u"" : c.title, c.style, 80, 80, 400, 240, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr);
        if (c.setLater) SetWindowTextW(w, c.title);
        ShowWindow(w, SW_SHOW);
        const Window xw = XWindowOf(w);
        ASSERT_NE(xw, 0u);
        EXPECT_EQ(Xprop(xw, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"" + utf8 + "\"");
        EXPECT_EQ(Xprop(xw, "WM_NAME"), c.wmName);
        DestroyWindow(w);
    }

    // A window without a title of its own (the wait for a tester is a
    // caption-less dialog), before and after a title came and went.
    const std::string program = qx::ToUtf8(qx::ui::ProgramName());
    ASSERT_FALSE(program.empty());
    HWND untitled = CreateWindowExW(0, u"STATIC", nullptr, WS_POPUP | WS_BORDER, 80, 80, 300, 120, nullptr,
                                    nullptr, nullptr, nullptr);
    ASSERT_NE(untitled, nullptr);
    ShowWindow(untitled, SW_SHOW);
    const Window xw = XWindowOf(untitled);
    for (const char16_t* text : {u"", u"Attente", u""}) {
        if (*text || GetWindowTextLengthW(untitled)) SetWindowTextW(untitled, text);
        const std::string shown = *text ? qx::ToUtf8(text) : program;
        EXPECT_EQ(Xprop(xw, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"" + shown + "\"");
        EXPECT_EQ(Xprop(xw, "WM_NAME"), "WM_NAME(STRING) = \"" + shown + "\"");
    }
    // The window itself keeps its empty text.
    EXPECT_EQ(GetWindowTextLengthW(untitled), 0);
    DestroyWindow(untitled);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_window_title_test

TEST(SdlWindowTitle, TheDesktopReadsEveryTitleAsWritten) {
    if (!qx::testkit::ProgramInPath("xprop")) GTEST_SKIP() << "xprop is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlWindowTitleChild.*");
}

// Run by the test above inside xvfb-run.
TEST(SdlWindowTitleChild, DISABLED_Titles) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_window_title_test::ReadTitles();
#endif
}
