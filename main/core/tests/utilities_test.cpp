/*
 * Checks the utility functions by what they leave behind: version numbers in the caller's
 * variables, debug lines on stderr and the text handed to the error box. The version test reads
 * the block this program declares for itself. CaptureDebugOutput() and RecordBox() redirect output
 * that would otherwise leave the test. Both change process-wide state, the QX_DEBUG variable and
 * the box function, which is put back before the test ends.
 */
#include "utilities.h"

#include <algorithm>
#include <windows.h>

#include "win/module_exports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

QX_VERSION_INFO({
    .fileVersion = {4, 7, 123, 0},
    .FileVersion = u"4.7.123",
    .ProductName = u"Main program core tests",
    .fileType = VFT_APP,
});

namespace {

TEST(UtilitiesTest, ModuleFileVersion) {
    int major = 0, minor = 0, build = 0;
    EXPECT_EQ(GetModuleFileVersion(&major, &minor, &build), 1);
    EXPECT_EQ(major, 4);
    EXPECT_EQ(minor, 7);
    EXPECT_EQ(build, 123);

    // A file without a version block leaves the numbers as they were.
    std::string plain = "/tmp/qx_noversion_" + std::to_string(getpid());
    std::ofstream(plain) << "not a module";
    // -5 is no version number, so finding it afterwards shows that the failed calls wrote nothing.
    major = minor = build = -5;
    std::u16string wide = qx::WinPath(plain);
    EXPECT_EQ(GetFileVersionNumbers(wide.c_str(), &major, &minor, &build), 0);
    EXPECT_EQ(GetFileVersionNumbers(u"/nonexistent/file", &major, &minor, &build), 0);
    EXPECT_EQ(major, -5);
    std::remove(plain.c_str());
}

// The debugger output goes to stderr when QX_DEBUG is set.
std::string CaptureDebugOutput(void (*body)()) {
    setenv("QX_DEBUG", "1", 1);
    // Flushed before the capture starts, so that text written earlier does not end up in the
    // result.
    fflush(stderr);
    testing::internal::CaptureStderr();
    body();
    fflush(stderr);
    std::string out = testing::internal::GetCapturedStderr();
    unsetenv("QX_DEBUG");
    return out;
}

TEST(UtilitiesTest, DebugOutputLines) {
    std::string out = CaptureDebugOutput([] {
        CString cls(u"CZodovMDIApp");
        EXPECT_TRUE(DebugOutput(u"[i] %s::InstallShellFileTypes executed (%d).\n", cls, 3));
        // Cut to the 1024 characters of the buffer.
        CString longText(u'x', 3000);
        EXPECT_TRUE(DebugOutput(u"%s", longText));
    });
    EXPECT_EQ(out.rfind("[i] CZodovMDIApp::InstallShellFileTypes executed (3).\n", 0), 0u) << out;
    size_t xs = out.find("xxxx");
    ASSERT_NE(xs, std::string::npos);
    size_t end = out.find_first_not_of('x', xs);
    // 1023 characters and the terminating zero fill the buffer of 1024.
    EXPECT_EQ((end == std::string::npos ? out.size() : end) - xs, 1023u);
}

CString g_boxText, g_boxCaption;
// ShowLastError() takes a plain function pointer, which cannot carry state, so the texts go into
// globals.
int RecordBox(LPCWSTR text, LPCWSTR caption) {
    g_boxText = text;
    g_boxCaption = caption;
    return 1;
}

TEST(UtilitiesTest, ShowLastErrorText) {
    SetShowLastErrorBox(RecordBox);
    ShowLastError(u"CTraceMDIDoc::AutoSave(){CopyFile()}", ERROR_ACCESS_DENIED);
    EXPECT_EQ(g_boxCaption, CString(u"Error(GetLastError)"));
    CString head(u"[00000005][CTraceMDIDoc::AutoSave(){CopyFile()}]\n");
    EXPECT_EQ(g_boxText.Left(head.GetLength()), head);
    EXPECT_GT(g_boxText.GetLength(), head.GetLength()) << "the system text follows";

    // Code 0 takes the thread's last error.
    SetLastError(ERROR_PATH_NOT_FOUND);
    ShowLastError(u"CTraceMDIDoc::AutoSave(){CreateDirectory()}", 0);
    // The error code is padded to eight digits; with its brackets and the start of the next field
    // that makes the 12 characters compared.
    EXPECT_EQ(g_boxText.Left(12), CString(u"[00000003][C"));
    SetShowLastErrorBox(nullptr);
}

} // namespace
