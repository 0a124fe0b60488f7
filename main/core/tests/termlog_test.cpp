// The terminal log window in the started program: texts joined, refreshes
// collapsed, only new text put into the control, both scroll behaviours,
// hiding and showing, saving; and the advanced edit control's input rules.
#include "advedit.h"
#include "optiondlg_ids.h"
#include "startup_fixture.h"
#include "termlogdlg.h"
#include "testkit/testkit_filedialog.h"
#include "trace_files.h"
#include "tracefile.h"

#include "ui/commdlg.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

using namespace startup_test;

namespace termlog_test {
namespace {

namespace tk = qx::testkit;

std::u16string EditText(CHlxTermLogDlg& log) {
    return tk::Text(log.Edit().m_hWnd);
}

// Each test gets its own log window on a freshly started program. SetUp and TearDown mirror each
// other, so the window lives strictly inside the program's lifetime.
class TermLogTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        ASSERT_TRUE(Start());
        // Start has to come first, because the window takes the program's main window as its
        // parent.
        ASSERT_TRUE(log_.Create(app_->m_pMainWnd));
        tk::Pump();
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp stopped early, so the handle may still be
        // null here. The window goes before the base fixture takes down the program.
        if (log_.m_hWnd) log_.DestroyWindow();
        StartupFixture::TearDown();
    }

    // Lines "line 0\r\n" to "line n-1\r\n", appended with one refresh.
    void AppendLines(int from, int count) {
        for (int i = from; i < from + count; ++i)
            log_.AppendText(("line " + std::to_string(i) + "\r\n").c_str(), FALSE);
        log_.PostRefresh();
        tk::Pump();
    }

    CHlxTermLogDlg log_;
};

TEST_F(TermLogTest, TextsAreJoinedAsTheyCame) {
    EXPECT_FALSE(log_.IsWindowVisible()) << "created hidden";
    EXPECT_TRUE(log_.AppendText("ab", TRUE));
    EXPECT_TRUE(log_.AppendText("cd", TRUE));
    // The control gets its text when the posted refresh is handled, so the queue must be pumped
    // before EditText is compared.
    tk::Pump();
    EXPECT_EQ(std::u16string(log_.LogText()), u"abcd");
    EXPECT_EQ(EditText(log_), u"abcd");
    // A length bounds the text; a NUL ends it; ANSI becomes wide.
    log_.AppendText("efgh", 2, TRUE);
    // The length 4 covers the NUL, yet only "i" is taken. With "ef" from the call before, "abcd"
    // has become "abcdefi".
    log_.AppendText("i\0jk", 4, TRUE);
    log_.AppendText("\r\nCaf\xE9", TRUE);
    tk::Pump();
    EXPECT_EQ(EditText(log_), u"abcdefi\r\nCafé");
    log_.Clear();
    tk::Pump();
    EXPECT_EQ(EditText(log_), u"");
    EXPECT_EQ(std::u16string(log_.LogText()), u"");
}

TEST_F(TermLogTest, RefreshesCollapseAndOnlyNewTextReachesTheControl) {
    log_.AppendText("0123456789", TRUE);
    tk::Pump();
    // The reader's selection survives appends: the text is not replaced.
    log_.Edit().SetSel(2, 5);
    // Nothing pumps the queue during this loop, so every refresh posted for these texts is still
    // waiting to be counted below.
    for (int i = 0; i < 100; ++i)
        log_.AppendText("x", TRUE);
    int queued = 0;
    MSG msg;
    // PM_REMOVE takes the refresh out of the queue without dispatching it, so the control still
    // holds just the ten digits after the count.
    while (::PeekMessageW(&msg, log_.m_hWnd, WM_TERMLOG_REFRESH, WM_TERMLOG_REFRESH, PM_REMOVE))
        ++queued;
    EXPECT_EQ(queued, 1) << "one refresh for a hundred texts";
    // Stands in for the message removed above. Sent rather than posted, it has been handled by the
    // time the control is read.
    log_.SendMessage(WM_TERMLOG_REFRESH);
    EXPECT_EQ(EditText(log_), u"0123456789" + std::u16string(100, u'x'));
    int start = -1, end = -1;
    log_.Edit().GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    // After a refresh the next text posts again.
    log_.AppendText("y", TRUE);
    // The removed refresh was replaced by a sent one, so a message found here can only come from
    // "y": handling a refresh must allow the next post.
    EXPECT_TRUE(::PeekMessageW(&msg, log_.m_hWnd, WM_TERMLOG_REFRESH, WM_TERMLOG_REFRESH, PM_NOREMOVE));
}

TEST_F(TermLogTest, AppendsFromAnotherThreadWhileTheWindowRefreshes) {
    constexpr int kTexts = 3000;
    std::atomic<bool> done{false};
    std::string expected;
    for (int i = 0; i < kTexts; ++i)
        expected += "record " + std::to_string(i) + "\r\n";
    std::thread link([&] {
        for (int i = 0; i < kTexts; ++i)
            log_.AppendText(("record " + std::to_string(i) + "\r\n").c_str(), TRUE);
        done = true;
    });
    // The window belongs to this thread, so refreshes are handled only while it pumps. That makes
    // appending and refreshing overlap.
    while (!done)
        tk::Pump();
    link.join();
    // The last texts may arrive after the loop's final pump. Once the thread is joined nothing
    // more can come, and this pump brings the control up to date.
    tk::Pump();
    const std::u16string wide = qx::FromUtf8(expected);
    // Log and control are compared separately: a text lost or doubled between the two would show
    // in the control alone.
    EXPECT_EQ(std::u16string(log_.LogText()), wide);
    EXPECT_EQ(EditText(log_), wide);
}

TEST_F(TermLogTest, FollowingTheEndOrKeepingTheFirstVisibleLine) {
    log_.ToggleVisible();
    AppendLines(0, 300);
    CAdvEdit& edit = log_.Edit();
    // 300 lines with a closing line break make 301 lines in the control, so the bound holds while
    // fewer than about fifty fit in the window.
    EXPECT_GT(edit.GetFirstVisibleLine(), 250) << "auto-scroll shows the end";

    ::SendMessageW(tk::FindControl(log_.m_hWnd, IDC_TERMLOG_AUTOSCROLL), BM_CLICK, 0, 0);
    EXPECT_FALSE(edit.IsFollowingEnd());
    edit.LineScroll(40 - edit.GetFirstVisibleLine());
    ASSERT_EQ(edit.GetFirstVisibleLine(), 40);
    AppendLines(300, 50);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 40);
    // The whole text set at once keeps the line too.
    edit.SetTextKeepScroll(log_.LogText());
    EXPECT_EQ(edit.GetFirstVisibleLine(), 40);

    ::SendMessageW(tk::FindControl(log_.m_hWnd, IDC_TERMLOG_AUTOSCROLL), BM_CLICK, 0, 0);
    AppendLines(350, 10);
    EXPECT_GT(edit.GetFirstVisibleLine(), 300);
}

TEST_F(TermLogTest, EscapeAndTheCloseBoxHideAndTheToggleShowsAgain) {
    log_.ToggleVisible();
    EXPECT_TRUE(log_.IsWindowVisible());
    // The key goes to the focused window, so this checks that Escape hides the log even while the
    // edit control has the focus.
    log_.Edit().SetFocus();
    tk::PressKey(VK_ESCAPE);
    tk::Pump();
    EXPECT_FALSE(log_.IsWindowVisible());
    EXPECT_FALSE(log_.IsShown());
    log_.ToggleVisible();
    EXPECT_TRUE(log_.IsWindowVisible());
    log_.SendMessage(WM_CLOSE);
    EXPECT_FALSE(log_.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(log_.m_hWnd)) << "the window lives until its view deletes it";
    // The window is already hidden by WM_CLOSE here. A second hide must not upset the state, so
    // that one toggle still shows it.
    tk::Click(tk::FindControl(log_.m_hWnd, IDOK));
    log_.ToggleVisible();
    EXPECT_TRUE(log_.IsWindowVisible());
    tk::Click(tk::FindControl(log_.m_hWnd, IDOK));
    tk::Pump();
    EXPECT_FALSE(log_.IsWindowVisible());
    EXPECT_FALSE(log_.IsShown());
}

TEST_F(TermLogTest, SavesUtf16WithoutByteOrderMark) {
    log_.AppendText("ab\r\nCaf\xE9", TRUE);
    const fs::path saved = root_ / "log.txt";
    // Longer than the 16 bytes saved later, so a file overwritten without being cut would keep a
    // visible tail.
    const std::string older = "an older and much longer content than the log";
    std::ofstream(saved) << older;
    // Binary mode keeps line breaks and NUL bytes as they are on disk.
    auto bytesOf = [&saved] {
        std::ifstream in(saved, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // The file there is replaced only when the user says so, the name typed
    // with its extension or without.
    for (const auto& [typed, answer] : {std::pair{WinPath(root_ / "log"), IDNO}, {WinPath(saved), IDYES}}) {
        tk::MessageBoxSeen question;
        tk::FileDialogSeen seen;
        tk::AnswerFileDialogAndQuestion(typed, answer, &question, &seen);
        log_.SendMessage(WM_COMMAND, IDC_TERMLOG_SAVE);
        EXPECT_EQ(seen.title, u"Save Log File");
        EXPECT_EQ(question.text, u"log.txt already exists.\nDo you want to replace it?");
        if (answer == IDNO) {
            EXPECT_EQ(bytesOf(), older);
        }
    }
    // The length is given because the literal contains NULs: eight characters of two bytes each,
    // low byte first.
    EXPECT_EQ(bytesOf(), std::string("a\0b\0\r\0\n\0C\0a\0f\0\xE9\0", 16));
    EXPECT_TRUE(Boxes().empty());

    // A file that cannot be written is reported with its path: a folder
    // that is not there with the system's reason, a file that may not be
    // written with the program's own sentence.
    const fs::path missing = root_ / "missing" / "log.txt";
    tk::OnNextModal([&](HWND dlg) {
        ::SetDlgItemTextW(dlg, edt1, WinPath(missing).c_str());
        tk::Click(tk::FindControl(dlg, IDOK));
    });
    log_.SendMessage(WM_COMMAND, IDC_TERMLOG_SAVE);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{qx::FromUtf8(missing.string()) + u" contains an incorrect path."});
    // Emptied so that the next comparison sees only the box of the second failure.
    Boxes().clear();
    // Reading stays allowed, so the content can still be compared after the refused save.
    fs::permissions(saved, fs::perms::owner_read);
    const std::string kept = bytesOf();
    tk::AnswerFileDialogAndQuestion(WinPath(saved), IDYES, nullptr);
    log_.SendMessage(WM_COMMAND, IDC_TERMLOG_SAVE);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{
                           u"Le fichier ne peut etre ouvert, il est probablement protege en ecriture.\n" +
                           qx::FromUtf8(saved.string())});
    EXPECT_EQ(bytesOf(), kept);
}

TEST_F(TermLogTest, FillsFromTheInformationRecordsOfATrace) {
    const fs::path path = root_ / "t.qtf";
    ASSERT_TRUE(trace_files::Write(path, {{STRACE_INFO_TEXT, {'a', 'b', '\r', '\n'}},
                                          {0x50, {1, 2, 3}},
                                          {STRACE_INFO_TEXT, {'c', 'd', 0, 'z'}},
                                          {STRACE_INFO_TEXT, {'e'}}}));
    // This text must be gone from the result: filling replaces the log instead of adding to it.
    log_.AppendText("live text before the first show", TRUE);
    CTraceFile file;
    _STraceDevice devices[TRACEFILE_MAX_DEVICES];
    _STraceDevice* slots[TRACEFILE_MAX_DEVICES];
    for (int i = 0; i < TRACEFILE_MAX_DEVICES; ++i)
        slots[i] = &devices[i];
    int count = TRACEFILE_MAX_DEVICES;
    ASSERT_TRUE(file.Open(WinPath(path).c_str(), slots, &count, TRUE, FALSE, FALSE));
    // Three of the four records are information texts; the 0x50 record is passed over. The third
    // text ends at its NUL, so "cd" is kept and "z" dropped.
    EXPECT_EQ(log_.FillFromTrace(file), 3);
    tk::Pump();
    EXPECT_EQ(EditText(log_), u"ab\r\ncde") << "each text with its length, up to a NUL";
    file.Close();
}

// ---- the advanced edit control --------------------------------------------------------------

TEST_F(StartupFixture, AdvancedEditFiltersAndLimitsTypedCharacters) {
    ASSERT_TRUE(Start());
    struct Case {
        int filter, limit;
        const char16_t *start, *typed, *expected;
    };
    // A limit of -1 cuts nothing, and filter 7 lets nothing through. At the limit a character is
    // refused but Backspace still works: "abcd" with Backspace, x, y becomes "abc", then "abcx",
    // and y is refused.
    const Case cases[] = {
        {CAdvEdit::kHexDigits, -1, u"", u"gF1z", u"F1"},
        {CAdvEdit::kDecimalDigits, -1, u"", u"a1b2", u"12"},
        {CAdvEdit::kAnyCharacter, -1, u"", u"x y", u"x y"},
        {CAdvEdit::kAnyCharacter, 4, u"abcd", u"e", u"abcd"},
        {CAdvEdit::kAnyCharacter, 4, u"abcd", u"\b", u"abc"},
        {CAdvEdit::kAnyCharacter, 4, u"abcd", u"\bxy", u"abcx"},
        {CAdvEdit::kHexDigits, 2, u"", u"abc", u"ab"},
        {7, -1, u"", u"a1", u""},
    };
    for (const Case& c : cases) {
        CAdvEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 200, 24),
                                app_->m_pMainWnd, 4711));
        edit.SetFilter(c.filter);
        edit.SetLengthLimit(c.limit);
        edit.SetWindowText(c.start);
        // The caret is put behind the start text, so typing appends and Backspace removes the last
        // character.
        const int end = edit.GetWindowTextLength();
        edit.SetSel(end, end);
        edit.SetFocus();
        for (const char16_t* ch = c.typed; *ch; ++ch)
            if (*ch == u'\b')
                tk::PressKey(VK_BACK);
            else
                tk::TypeText(std::u16string(1, *ch));
        tk::Pump();
        EXPECT_EQ(tk::Text(edit.m_hWnd), c.expected) << qx::ToUtf8(c.typed) << " filter " << c.filter;
        // Every case creates its control with the same ID on the same parent, so this one goes
        // before the next is made.
        edit.DestroyWindow();
    }
}

} // namespace
} // namespace termlog_test
