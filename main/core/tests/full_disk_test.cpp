// Every write of the program onto a full file system: the user is told in a
// box that names the file and the reason, owned by (so in front of) the
// window the user worked in, and the file that was there keeps every byte.
#include "recovery_fixture.h"

#include "decodedisplay.h"
#include "decodeexport.h"
#include "exportsubdlg.h"
#include "optiondlg_ids.h"
#include "resource.h"
#include "termlogdlg.h"
#include "tracemdiview.h"
#include "winsetdlgs.h"

#include "testkit/small_disk.h"
#include "testkit/testkit_filedialog.h"
#include "ui/commdlg.h"

#include <functional>

using namespace trace_test;

namespace full_disk_test {
namespace {

namespace tk = qx::testkit;

constexpr DEVICE_ID kCard = CardId(0, 0, 1);

std::string BytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

using FullDiskTest = AnsweredFixture;

TEST_F(FullDiskTest, EveryWriteTellsTheFileAndTheReasonInFrontAndKeepsTheOldFile) {
    tk::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    for (BYTE i = 0; i < 40; ++i)
        Deliver(Record(kCard, STRACE_DCH_TN, {i, BYTE(i + 1), BYTE(i + 2)}));
    CHlxTermLogDlg log;

    struct Write {
        const char* what;
        const char* name;
        std::function<void(const std::u16string& path)> run;
        std::function<HWND()> worked; // the window the user worked in
    };
    const Write writes[] = {
        {"close and new of a live recording", "trace.qtf",
         [&](const std::u16string& path) {
             Answers() = {IDYES};
             tk::AnswerFileDialogAndQuestion(path, IDYES, nullptr);
             doc->CloseAndNew();
         },
         [&] { return Frame()->m_hWnd; }},
        {"export of the trace data", "data.txt",
         [&](const std::u16string& path) {
             // The file, the question about the file there, then the records.
             tk::OnNextModal([path](HWND files) {
                 tk::AnswerMessageBox(IDYES);
                 tk::OnNextModal([](HWND options) { ::PostMessageW(options, WM_COMMAND, IDOK, 0); });
                 tk::AnswerFileDialogNow(files, path);
             });
             CDocRecordSource records(*doc);
             const std::vector<DWORD> all;
             RunDecodeExport(doc->FirstTableView(), *app_->GetDecoder(), records, DecodeTextOptions{}, &all);
         },
         [&] { return Frame()->m_hWnd; }},
        {"the terminal log", "log.txt",
         [&](const std::u16string& path) {
             ASSERT_TRUE(log.Create(Frame()));
             log.ShowWindow(SW_SHOW);
             log.AppendText("a line of the tester's terminal\r\n", TRUE);
             tk::AnswerFileDialogAndQuestion(path, IDYES, nullptr);
             log.SendMessage(WM_COMMAND, IDC_TERMLOG_SAVE);
         },
         [&] { return log.m_hWnd; }},
        {"export of a window set", "set.zws",
         [&](const std::u16string& path) {
             Answers() = {IDYES};
             // The user chooses the frame's menu: the frame is active, not
             // the log window shown before (the dialog belongs to the
             // active window, and the keys go back there).
             Frame()->SetActiveWindow();
             tk::OnNextModal([path](HWND dlg) {
                 ::SetDlgItemTextW(dlg, IDC_WINSET_FILE, path.c_str());
                 tk::Click(tk::FindControl(dlg, IDOK));
             });
             Frame()->SendMessage(WM_COMMAND, ID_EXPORT_WINDOW_SET);
         },
         [&] { return Frame()->m_hWnd; }},
    };
    const fs::path full = disk.Path();
    for (const Write& w : writes)
        std::ofstream(full / w.name, std::ios::binary) << "the file that was there: " << w.name;
    ASSERT_TRUE(disk.Fill());
    qx::SetMessageBoxHandler(RecordOwnedBox);

    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        const fs::path file = full / w.name;
        const std::string before = BytesOf(file);
        OwnedBoxes().clear();
        w.run(WinPath(file));
        tk::Pump();
        std::vector<OwnedBox> failures;
        for (const OwnedBox& box : OwnedBoxes())
            if (box.text.find(qx::FromUtf8(file.string())) != std::u16string::npos) failures.push_back(box);
        std::string all;
        for (const OwnedBox& box : OwnedBoxes())
            all += qx::ToUtf8(box.text) + "\n";
        ASSERT_EQ(failures.size(), 1u) << all;
        EXPECT_NE(failures[0].text.find(u"Disk full"), std::u16string::npos) << qx::ToUtf8(failures[0].text);
        EXPECT_EQ(failures[0].owner, w.worked()) << "in front of the window the user worked in";
        EXPECT_EQ(BytesOf(file), before);
        EXPECT_EQ(tk::PendingAnswers(), 0u);
    }
    EXPECT_TRUE(doc->IsRecording()) << "the recording goes on";
    disk.Unfill();
    log.DestroyWindow();
}

} // namespace
} // namespace full_disk_test
