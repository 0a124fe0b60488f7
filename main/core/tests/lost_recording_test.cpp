// A recording whose file stops taking records, whatever the way (a full
// disk, its folder removed, its disk taken away, the file-size limit, the
// file cut or written over by another program), is kept whole by every way
// of keeping it (save, save elsewhere, close and new, close with Yes, quit
// with Yes): the copy holds every numbered record that the file or the
// memory still holds, in order, nothing else stands in for those lost, and
// the user is told once what happened, with the paths and the count, even
// when the trace closes right after.
#include "numbered_recording_fixture.h"

#include "testkit/small_disk.h"
#include "testkit/testkit_filedialog.h"
#include "win/shown_path.h"

#include <fstream>
#include <sys/mount.h>
#include <sys/resource.h>

using namespace trace_test;

namespace lost_recording_test {
namespace {

namespace tk = qx::testkit;

constexpr int kFirst = 1000, kAll = 3002, kCutAt = 2000;
// Written over with zeros by another program: the numbered records
// kOverFrom to kOverTo - 1, or every record.
constexpr int kOverFrom = 1000, kOverTo = 2001;

enum class Fault {
    FullDisk,
    FolderRemoved,
    DiskUnmounted,
    SizeLimit,
    FileCut,
    OverwrittenInPart,
    OverwrittenWhole
};
enum class Keep { Save, SaveElsewhere, CloseAndNew, CloseYes, QuitYes };

const std::pair<Fault, const char*> kFaults[] = {{Fault::FullDisk, "FullDisk"},
                                                 {Fault::FolderRemoved, "FolderRemoved"},
                                                 {Fault::DiskUnmounted, "DiskUnmountedLazily"},
                                                 {Fault::SizeLimit, "FileSizeLimit"},
                                                 {Fault::FileCut, "FileCutByAnotherProgram"},
                                                 {Fault::OverwrittenInPart, "FileWrittenOverInPart"},
                                                 {Fault::OverwrittenWhole, "FileWrittenOverWhole"}};
const std::pair<Keep, const char*> kKeeps[] = {{Keep::Save, "Save"},
                                               {Keep::SaveElsewhere, "SaveElsewhere"},
                                               {Keep::CloseAndNew, "CloseAndNew"},
                                               {Keep::CloseYes, "CloseYes"},
                                               {Keep::QuitYes, "QuitYes"}};

// Writes zeros over the bytes from..to - 1 of file, as another program may.
void WriteZeros(const fs::path& file, uintmax_t from, uintmax_t to) {
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(std::streamoff(from));
    const std::string zeros(size_t(to - from), '\0');
    io.write(zeros.data(), std::streamsize(zeros.size()));
}

// The process's file-size limit, lowered while the object lives.
class SizeLimit {
public:
    // 0: no limit is set.
    explicit SizeLimit(rlim_t bytes) {
        if (!bytes) return;
        ok_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
        struct rlimit lim = old_;
        lim.rlim_cur = bytes;
        ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~SizeLimit() { Lift(); }
    void Lift() {
        if (ok_) setrlimit(RLIMIT_FSIZE, &old_);
        ok_ = false;
    }
    bool Set() const { return ok_; }

private:
    struct rlimit old_ {};
    bool ok_ = false;
};

class LostRecordingTest : public NumberedRecordingFixture,
                          public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    std::vector<std::u16string> BoxesFrom(size_t at) {
        std::vector<std::u16string> out;
        for (size_t i = at; i < OwnedBoxes().size(); ++i)
            out.push_back(OwnedBoxes()[i].text);
        return out;
    }
};

TEST_P(LostRecordingTest, TheCopyHoldsEveryRecordThatIsLeftInOrder) {
    const Fault fault = kFaults[std::get<0>(GetParam())].first;
    const Keep keep = kKeeps[std::get<1>(GetParam())].first;
    tk::SmallDisk disk(256 * 1024);
    if ((fault == Fault::FullDisk || fault == Fault::DiskUnmounted) && !disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const fs::path folder = fault == Fault::FullDisk || fault == Fault::DiskUnmounted ? fs::path(disk.Path())
                                                                                      : root_ / "recordings";
    fs::create_directories(folder);
    CTraceMDIDoc* doc = StartRecordingIn(folder);
    ASSERT_NE(doc, nullptr);
    const std::u16string file = doc->TraceFile().GetPath().GetString();
    ASSERT_EQ(file.rfind(WinPath(folder), 0), 0u) << qx::ToUtf8(file);
    const fs::path onDisk = folder / qx::ToUtf8(file.substr(file.rfind(u'\\') + 1));

    Send(0, kFirst);
    ASSERT_TRUE(OwnedBoxes().empty());
    SizeLimit limit(fault == Fault::SizeLimit ? rlim_t(fs::file_size(onDisk)) : 0);
    switch (fault) {
    case Fault::FullDisk:
        ASSERT_TRUE(disk.Fill());
        break;
    case Fault::FolderRemoved:
        fs::remove_all(folder);
        break;
    case Fault::DiskUnmounted:
        ASSERT_EQ(::umount2(disk.Path().c_str(), MNT_DETACH), 0) << strerror(errno);
        break;
    case Fault::SizeLimit:
        ASSERT_TRUE(limit.Set());
        break;
    case Fault::FileCut:
        break;
    }
    Send(kFirst, kAll);
    const rlim_t limited = fault == Fault::SizeLimit ? rlim_t(fs::file_size(onDisk)) : 0;
    limit.Lift();
    EXPECT_EQ(Numbers(DocRecords(doc)), Range(0, kAll)) << "the trace shows every record";
    std::vector<int> expected = Range(0, kAll);
    // The records of the file another program took, told with their count.
    DWORD taken = 0;
    // Where numbered record k starts on disk (each 20 + 2 bytes, the last
    // records of the file).
    auto startOf = [&](int k) {
        return fs::file_size(onDisk) - uintmax_t(kAll - k) * (STRACE_HEADER_SIZE + 2);
    };
    if (fault == Fault::FileCut) {
        // Cut behind record kCutAt - 1.
        std::error_code ec;
        fs::resize_file(onDisk, startOf(kCutAt), ec);
        ASSERT_FALSE(ec) << ec.message();
        expected = Range(0, kCutAt);
        taken = kAll - kCutAt;
    }
    if (fault == Fault::OverwrittenInPart) {
        WriteZeros(onDisk, startOf(kOverFrom), startOf(kOverTo));
        expected = Range(0, kOverFrom);
        for (int k = kOverTo; k < kAll; ++k)
            expected.push_back(k);
        taken = kOverTo - kOverFrom;
    }
    if (fault == Fault::OverwrittenWhole) {
        // Every record, from where the header says the first one starts.
        STraceFileHeader header;
        std::ifstream(onDisk, std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header);
        WriteZeros(onDisk, header.qwFirst, fs::file_size(onDisk));
        expected.clear();
        taken = doc->TraceFile().GetRecordCount();
    }

    // Told once, with the file, and where the recording goes on (the move
    // runs beside the intake: its box comes when the copy is done).
    if (fault == Fault::FolderRemoved || fault == Fault::DiskUnmounted)
        ASSERT_TRUE(WaitUntil([&] { return !BoxesFrom(0).empty(); }));
    const std::vector<std::u16string> told = BoxesFrom(0);
    const std::u16string shown = qx::ShownPath(file);
    switch (fault) {
    case Fault::FullDisk:
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(Has(told[0], shown) && Has(told[0], u"disque plein")) << qx::ToUtf8(told[0]);
        EXPECT_GT(doc->HeldRecordCount(), 0u);
        break;
    case Fault::SizeLimit:
        // Told as the limit, with the size, and with no promise of a save
        // elsewhere: no file of the program takes more.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(Has(told[0], shown) && Has(told[0], u"taille maximale") &&
                    Has(told[0], qx::FromUtf8(std::to_string(limited) + " octets")) &&
                    Has(told[0], u"aucun fichier"))
            << qx::ToUtf8(told[0]);
        EXPECT_FALSE(Has(told[0], u"disque plein") || Has(told[0], u"ailleurs")) << qx::ToUtf8(told[0]);
        EXPECT_GT(doc->HeldRecordCount(), 0u);
        break;
    case Fault::FolderRemoved:
    case Fault::DiskUnmounted: {
        ASSERT_EQ(told.size(), 1u);
        const std::u16string now = doc->TraceFile().GetPath().GetString();
        EXPECT_EQ(now.rfind(WinPath(root_ / "systemp"), 0), 0u) << qx::ToUtf8(now);
        EXPECT_TRUE(Has(told[0], shown) && Has(told[0], qx::ShownPath(now)) &&
                    Has(told[0], u"n'est plus accessible"))
            << qx::ToUtf8(told[0]);
        EXPECT_EQ(doc->HeldRecordCount(), 0u);
        break;
    }
    case Fault::FileCut:
    case Fault::OverwrittenInPart:
    case Fault::OverwrittenWhole:
        EXPECT_TRUE(told.empty()) << qx::ToUtf8(told[0]);
        break;
    }

    const fs::path saved = root_ / (keep == Keep::SaveElsewhere ? "elsewhere" : "kept") / "saved.qtf";
    fs::create_directories(saved.parent_path());
    const size_t before = OwnedBoxes().size();
    const bool held = doc->HeldRecordCount() > 0;
    tk::AnswerFileDialog(WinPath(saved));
    switch (keep) {
    case Keep::Save:
        ASSERT_TRUE(doc->DoFileSave());
        break;
    case Keep::SaveElsewhere:
        ASSERT_TRUE(doc->DoSave(nullptr));
        break;
    case Keep::CloseAndNew:
        Answers() = {IDYES};
        doc->CloseAndNew();
        break;
    case Keep::CloseYes:
        // The trace closes right after the question, as the window's close
        // does: what the copy missed is told all the same.
        Answers() = {IDYES};
        ASSERT_TRUE(doc->SaveModified());
        doc->OnCloseDocument();
        break;
    case Keep::QuitYes:
        Answers() = {IDYES};
        ASSERT_TRUE(app_->SaveAllModified());
        app_->CloseAllDocuments(FALSE);
        break;
    }
    const bool closed = keep == Keep::CloseYes || keep == Keep::QuitYes;
    qx::testkit::Pump();
    EXPECT_EQ(Numbers(trace_files::Read(saved)), expected);
    std::vector<std::u16string> after = BoxesFrom(before);
    if (keep == Keep::CloseAndNew || closed) {
        // The question says, in the language of the program's boxes, that
        // held records exist only in memory.
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(Has(after[0], u"n'existent qu'en mémoire"), held) << qx::ToUtf8(after[0]);
        if (held) {
            EXPECT_TRUE(Has(after[0], u"Voulez vous enregistrer")) << qx::ToUtf8(after[0]);
        }
        after.erase(after.begin());
    }
    if (taken) {
        // What the other program took is told once, with the file, the copy
        // and the count.
        ASSERT_EQ(after.size(), 1u);
        EXPECT_TRUE(Has(after[0], shown) && Has(after[0], qx::ShownPath(WinPath(saved))) &&
                    Has(after[0], qx::FromUtf8(std::to_string(taken) + " enregistrements")))
            << qx::ToUtf8(after[0]);
    } else {
        EXPECT_TRUE(after.empty()) << qx::ToUtf8(after[0]);
    }
    if (!closed) doc->SetModifiedFlag(FALSE);
}

INSTANTIATE_TEST_SUITE_P(Lost, LostRecordingTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kFaults))),
                                            ::testing::Range(0, int(std::size(kKeeps)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(kFaults[std::get<0>(info.param)].second) + "_" +
                                    kKeeps[std::get<1>(info.param)].second;
                         });

// A recording that cannot start in the automatic-save folder, because the
// folder gives no file or because its disk is full, starts in the fallback
// folder and says so once, with the folder, the reason and the new file.
class StartElsewhereTest : public LostRecordingTest {};

// Whether a trace was recording when each box came: a box that waits for
// its answer before the recording starts holds up the tester.
std::vector<bool>& RecordingAtBox() {
    static std::vector<bool> at;
    return at;
}
int RecordWhileRecording(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    bool recording = false;
    if (auto* app = dynamic_cast<CZodovMDIApp*>(AfxGetApp()))
        for (CTraceMDIDoc* doc : app->TraceDocuments())
            recording = recording || doc->IsRecording();
    RecordingAtBox().push_back(recording);
    return RecordOwnedBox(owner, text, caption, type);
}

TEST_F(StartElsewhereTest, AFolderThatTakesNoFileGivesWayToTheFallbackFolder) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "a full disk" : "no folder");
        tk::SmallDisk disk(64 * 1024);
        if (full && !disk.Mounted()) GTEST_SKIP() << disk.Why();
        std::ofstream(root_ / "plain") << "x";
        const fs::path folder = full ? fs::path(disk.Path()) : root_ / "plain" / "AutoSave";
        if (full) {
            ASSERT_TRUE(disk.Fill());
        }
        OwnedBoxes().clear();
        RecordingAtBox().clear();
        qx::SetMessageBoxHandler(RecordWhileRecording);
        CTraceMDIDoc* doc = StartRecordingIn(folder);
        ASSERT_NE(doc, nullptr);
        const std::u16string file = doc->TraceFile().GetPath().GetString();
        EXPECT_EQ(file.rfind(WinPath(root_ / "systemp"), 0), 0u) << qx::ToUtf8(file);
        Send(0, 10);
        EXPECT_EQ(Numbers(DocRecords(doc)), Range(0, 10));
        std::vector<std::u16string> told;
        for (const OwnedBox& b : OwnedBoxes())
            told.push_back(b.text);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(RecordingAtBox(), std::vector<bool>{true});
        EXPECT_TRUE(Has(told[0], qx::ShownPath(WinPath(folder))) && Has(told[0], qx::ShownPath(file)))
            << qx::ToUtf8(told[0]);
        if (full) {
            // The reason in the sentence's own language.
            EXPECT_TRUE(Has(told[0], u"(disque plein)")) << qx::ToUtf8(told[0]);
        }
        doc->SetModifiedFlag(FALSE);
        Stop();
    }
}

} // namespace
} // namespace lost_recording_test
