// Files a tester uploads, end to end: the simulator on a pseudo-terminal
// sends 0xE4 segments to the trace the auto-connect scan started; the trace
// view shows the upload's progress window and offers the complete file in
// its save dialog.
#include "protocol_files.h"
#include "simprotocols.h"
#include "trace_fixture.h"
#include "traceview_uploads.h"
#include "tracemdiview.h"
#include "uploadprogress.h"

#include "ui/commdlg.h"

namespace uploads_test {
namespace {

using namespace trace_test;
using protocol_files::Bytes;
using startup_test::Boxes;

// Brings every upload test to the same point: one trace that the start-up scan opened, a connected
// simulator and a 600-byte file to send. Segments go out through Send(), and the tests then poll
// the view's progress window and the slot file, because the view reacts while messages are pumped.
class UploadsTest : public SimulatorFixture {
protected:
    UploadsTest() : SimulatorFixture(46, u"Zodov upload tester") {}

    void SetUp() override {
        SimulatorFixture::SetUp();
        // Stored before Start(), since the scan that opens the trace runs at start-up. A failed
        // ASSERT in SetUp() makes gtest skip the test body, so the tests may use doc_ and view_
        // without checking them.
        PutDword(startup_test::kVersionKey, u"AutoConnectZodov", 1);
        ASSERT_TRUE(Start());
        auto traces = Traces();
        ASSERT_EQ(traces.size(), 1u);
        doc_ = traces[0];
        ASSERT_TRUE(sim.Connect());
        qx::testkit::Pump();
        view_ = doc_->FirstTableView();
        ASSERT_NE(view_, nullptr);
        // 600 bytes at 255 a segment make three segments: 255, 255 and 90. The value i * 7 is cut
        // to a byte, so the segments start with 0, 249 and 242; a swapped or repeated segment
        // would show when the files are compared.
        file_.resize(600);
        for (size_t i = 0; i < file_.size(); ++i)
            file_[i] = uint8_t(i * 7);
    }

    // Sends the half-open range from..to, so Send(segments, 0, 2) followed by Send(segments, 2)
    // delivers a three-segment upload in two parts. The default end is cut to the number of
    // segments.
    void Send(const std::vector<testersim::SimRecord>& segments, size_t from = 0, size_t to = SIZE_MAX) {
        for (size_t i = from; i < segments.size() && i < to; ++i)
            sim.SendRecord(segments[i].type, segments[i].data, 1000);
        // An ASSERT in a helper leaves the helper alone; the calling test goes on with a recorded
        // failure. Acknowledgement says nothing about the windows yet, which is why callers follow
        // with WaitUntil().
        ASSERT_TRUE(sim.WaitAcknowledged(5000));
    }
    // Asks the view anew on each call and gives null when there is no upload window. A test that
    // wants to check the closing has to keep the handle beforehand.
    HWND ProgressWindow() {
        CUploadProgress* p = view_->UploadProgress();
        return p ? p->m_hWnd : nullptr;
    }
    int ProgressPos() {
        return (int)::SendDlgItemMessageW(ProgressWindow(), IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0);
    }
    // A control that is missing, hidden or disabled counts as not visible, so
    // EXPECT_FALSE(Visible(...)) accepts any of the three.
    static bool Visible(HWND dlg, int id) {
        HWND w = ::GetDlgItem(dlg, id);
        return w && ::IsWindowVisible(w) && ::IsWindowEnabled(w);
    }
    // Answers the save dialog: its title, then the name typed or Cancel.
    void AnswerSave(std::u16string* title, const fs::path& target) {
        // Must be called before the segment that completes the upload is sent. The handler runs
        // later: target is copied into it, but title is a pointer, so the caller's string has to
        // outlive the dialog.
        qx::testkit::OnNextModal([title, target](HWND dlg) {
            *title = qx::testkit::Text(dlg);
            // An empty target stands for Cancel. The command is posted, so the dialog handles it
            // after this handler has returned.
            if (target.empty()) {
                ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            ::SetDlgItemTextW(dlg, edt1, WinPath(target).c_str());
            qx::testkit::Click(::GetDlgItem(dlg, IDOK));
        });
    }
    // Whether the file of the upload slot of target 1 is on disk.
    bool SlotFileExists() {
        std::string path = qx::ToUtf8(doc_->Devices()[0]->CaptureFile().GetSlotPath(1).GetString());
        // The slot path is a Windows path; std::filesystem on this host needs forward slashes to
        // find the file.
        std::replace(path.begin(), path.end(), '\\', '/');
        return !path.empty() && fs::exists(path);
    }

    CTraceMDIDoc* doc_ = nullptr;
    CTraceMDIView* view_ = nullptr;
    Bytes file_;
};

TEST_F(UploadsTest, AnUploadShowsItsProgressAndIsSavedWhereTheUserSays) {
    const auto segments = testersim::UploadSegments(file_, {.nominal = 255, .kind = 0, .target = 1});
    ASSERT_EQ(segments.size(), 3u);
    Send(segments, 0, 2);
    // The window can exist before the second segment is counted, so both conditions are polled.
    // Two segments received give position 1, as the bar numbers the segments from 0; the third
    // would be 2, the top of the range.
    ASSERT_TRUE(WaitUntil([&] { return ProgressWindow() && ProgressPos() == 1; }));
    HWND window = ProgressWindow();
    PBRANGE range{};
    ::SendDlgItemMessageW(window, IDC_PROGRESS_BAR, PBM_GETRANGE, FALSE, (LPARAM)&range);
    EXPECT_EQ(range.iHigh, 2) << "600 / 255";
    EXPECT_EQ(qx::testkit::Text(::GetDlgItem(window, IDC_PROGRESS_STATUS)),
              u"Chargement du fichier LOG de l'Zodov! Veuillez patienter...");
    EXPECT_TRUE(Visible(window, IDCANCEL));
    EXPECT_FALSE(Visible(window, IDC_PROGRESS_ACCEPT));

    std::u16string title;
    const fs::path target = root_ / "saved.pcap";
    // The answer is queued while the upload is still one segment short, because the last segment
    // opens the dialog.
    AnswerSave(&title, target);
    Send(segments, 2);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(target); }));
    EXPECT_EQ(title, u"Save LOG file (Ethernet/LAN side) as...");
    EXPECT_FALSE(::IsWindow(window)) << "closed";
    EXPECT_EQ(view_->UploadProgress(), nullptr);
    EXPECT_EQ(protocol_files::ReadFile(target), file_);
    EXPECT_FALSE(SlotFileExists()) << "moved, not copied";

    // Uploaded again with another kind, then the dialog cancelled: the
    // received file is deleted.
    AnswerSave(&title, {});
    Send(testersim::UploadSegments(file_, {.nominal = 255, .kind = 2, .target = 0}));
    // title still holds the text of the first dialog, so this wait ends only when the second one
    // has been seen.
    ASSERT_TRUE(WaitUntil([&] { return title == u"Save uploaded file as..."; }));
    // A condition that stays false uses up the whole wait. The title is noted before Cancel is
    // handled, so the deletion needs this extra time.
    WaitUntil([] { return false; }, 200);
    std::string second = qx::ToUtf8(doc_->Devices()[0]->CaptureFile().GetSlotPath(0).GetString());
    std::replace(second.begin(), second.end(), '\\', '/');
    // Without a path the next check would pass without having looked at any file.
    EXPECT_FALSE(second.empty());
    EXPECT_FALSE(fs::exists(second)) << "deleted on cancel";
    EXPECT_EQ(protocol_files::ReadFile(target), file_) << "the earlier file stays";
}

TEST_F(UploadsTest, AMissingSegmentLeavesOnlyAccepter) {
    Send(testersim::UploadSegments(file_, {.nominal = 255, .drop = 1}));
    ASSERT_TRUE(
        WaitUntil([&] { return ProgressWindow() && Visible(ProgressWindow(), IDC_PROGRESS_ACCEPT); }));
    HWND window = ProgressWindow();
    EXPECT_FALSE(Visible(window, IDCANCEL));
    EXPECT_EQ(qx::testkit::Text(::GetDlgItem(window, IDC_PROGRESS_ERROR)),
              u"Error: Not all blocks are received, 1 blocks missing!");
    qx::testkit::Click(::GetDlgItem(window, IDC_PROGRESS_ACCEPT));
    EXPECT_FALSE(::IsWindow(window));
    // Gives a save dialog that should not come the time to appear before the absence of problems
    // is checked.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
    EXPECT_TRUE(qx::testkit::TakeProblems().empty()) << "no save dialog";
}

TEST_F(UploadsTest, ASingleSegmentIsOfferedAtOnce) {
    std::u16string title;
    const fs::path target = root_ / "one.pcap";
    AnswerSave(&title, target);
    // 100 bytes fit into one segment of 255, so the first segment is also the last and the save
    // dialog follows directly.
    Send(testersim::UploadSegments(Bytes(file_.begin(), file_.begin() + 100), {.nominal = 255, .target = 2}));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(target); }));
    EXPECT_EQ(title, u"Save LOG file (no network) as...");
    EXPECT_EQ(view_->UploadProgress(), nullptr) << "no window for a single segment";
    EXPECT_EQ(protocol_files::ReadFile(target), Bytes(file_.begin(), file_.begin() + 100));
}

TEST_F(UploadsTest, CancelInTheWindowDiscardsTheUpload) {
    const auto segments = testersim::UploadSegments(file_, {.nominal = 255});
    Send(segments, 0, 2);
    ASSERT_TRUE(WaitUntil([&] { return ProgressWindow() && ProgressPos() == 1; }));
    // Shows that the slot file is there while the upload runs; otherwise its absence after Cancel
    // would prove nothing.
    ASSERT_TRUE(SlotFileExists());
    HWND window = ProgressWindow();
    qx::testkit::Click(::GetDlgItem(window, IDCANCEL));
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(SlotFileExists());
    // The sender does not know of the cancel and still delivers the last segment. It must neither
    // create the slot file again nor open a save dialog.
    Send(segments, 2);
    WaitUntil([] { return false; }, 300);
    EXPECT_FALSE(SlotFileExists());
    EXPECT_TRUE(qx::testkit::TakeProblems().empty()) << "the last segment offers nothing";
}

TEST(UploadSaveTitles, ByKindThenByTarget) {
    struct Case {
        LPARAM kindAndTarget;
        UINT title;
    };
    // The high byte is the kind and the low byte the target. Kind 0 chooses the title by target,
    // and target 3 has none (0). Another kind decides alone: 0x0401 is kind 4 with target 1 and
    // still gets the general title, not the LAN one.
    for (const Case& c : {Case{0x0000, IDS_UPLOAD_SAVE_WAN}, Case{0x0001, IDS_UPLOAD_SAVE_LAN},
                          Case{0x0002, IDS_UPLOAD_SAVE_NO_NETWORK}, Case{0x0003, 0u},
                          Case{0x0100, IDS_UPLOAD_SAVE_FILE}, Case{0x0401, IDS_UPLOAD_SAVE_FILE}})
        EXPECT_EQ(UploadSaveTitle(c.kindAndTarget), c.title) << std::hex << c.kindAndTarget;
}

TEST(MoveReceivedFile, ReplacesAnOldFileAndFailsOnlyWhenTheTargetStays) {
    // mkdtemp() writes the final name over the X characters, so it needs a buffer of its own that
    // can be changed.
    std::string tmpl = (fs::temp_directory_path() / "qxmove-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path root = tmpl;
    auto win = [](const fs::path& p) { return CString(WinPath(p).c_str()); };
    protocol_files::WriteFile(root / "received", {1, 2, 3});
    protocol_files::WriteFile(root / "old.pcap", {9});
    EXPECT_TRUE(MoveReceivedFile(win(root / "received"), win(root / "old.pcap")));
    EXPECT_EQ(protocol_files::ReadFile(root / "old.pcap"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(fs::exists(root / "received"));
    // A folder with contents cannot be deleted: both moves fail.
    protocol_files::WriteFile(root / "received", {4});
    // The folder inside makes "busy" non-empty. The received file must survive the failed move, as
    // it is the sole copy of the upload.
    fs::create_directories(root / "busy" / "inner");
    EXPECT_FALSE(MoveReceivedFile(win(root / "received"), win(root / "busy")));
    EXPECT_TRUE(fs::exists(root / "received"));
    fs::remove_all(root);
}

} // namespace
} // namespace uploads_test
