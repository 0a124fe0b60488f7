// The recovery at start-up of recordings that a crash left: offered,
// deleted at the user's word, deleted only when missing or damaged, kept
// for the next start when they cannot be opened now, still found whatever
// became of the settings store, and saved under a new name.
#include "recovery_fixture.h"
#include "resource.h"

#include "testkit/lock_holder.h"
#include "ui/commdlg.h"
#include "win/shown_path.h"

#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace trace_test;

namespace recovery_test {

namespace {

using RecoveryTest = AnsweredFixture;

const std::u16string kTmpKey = startup_test::kVersionKey + u"\\TmpFile";

bool Has(const std::u16string& text, const std::u16string& part) {
    return text.find(part) != std::u16string::npos;
}

// The boxes that name this file.
std::vector<std::u16string> BoxesOf(const fs::path& file) {
    std::vector<std::u16string> out;
    for (const auto& box : startup_test::Boxes())
        if (Has(box, qx::FromUtf8(file.filename().string()))) out.push_back(box);
    return out;
}

TEST_F(RecoveryTest, RecoveryOffersOnlyRecordingsAndKeepsFilesInUse) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    // 1: reopened (Yes); 2: deleted (No); 3: held by another handle; 4: not
    // a recording's name.
    const fs::path yes = LeaveRecording(dir, "qtfA1.tmp", 3);
    const fs::path no = LeaveRecording(dir, "qtfB2.tmp", 2);
    const fs::path held = dir / "qtfD4.tmp";
    std::ofstream(held) << "x";
    HANDLE holder = ::CreateFileW(WinPath(held).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const fs::path foreign = root_ / "important.txt";
    std::ofstream(foreign) << "keep";
    PutString(kTmpKey, u"TmpFile1", WinPath(yes));
    PutString(kTmpKey, u"TmpFile2", WinPath(no));
    PutString(kTmpKey, u"TmpFile3", WinPath(held));
    PutString(kTmpKey, u"TmpFile4", WinPath(foreign));

    Answers() = {IDYES, IDNO, IDYES}; // the second: not now, and delete it
    ASSERT_TRUE(Start());
    ::CloseHandle(holder);

    // Yes: opened, repaired, unsaved.
    auto traces = Traces();
    ASSERT_EQ(traces.size(), 1u);
    CTraceMDIDoc* doc = traces[0];
    EXPECT_EQ(doc->GetRecordCount(), 3u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->IsLive());
    EXPECT_TRUE(fs::exists(yes));
    EXPECT_EQ(String(kTmpKey, u"TmpFile1"), WinPath(yes));
    // No: deleted with its value.
    EXPECT_FALSE(fs::exists(no));
    EXPECT_EQ(String(kTmpKey, u"TmpFile2"), u"<missing>");
    // In use: left alone.
    EXPECT_TRUE(fs::exists(held));
    EXPECT_EQ(String(kTmpKey, u"TmpFile3"), WinPath(held));
    // Foreign: the value goes, the file stays.
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_EQ(String(kTmpKey, u"TmpFile4"), u"<missing>");
    EXPECT_EQ(startup_test::Boxes().size(), 3u);

    // Closing the recovered trace unsaved keeps it and its value: its
    // records are nowhere else.
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    EXPECT_TRUE(fs::exists(yes));
    EXPECT_EQ(String(kTmpKey, u"TmpFile1"), WinPath(yes));
}

// Not now: No to the offer asks whether to delete the file, naming it; No
// again keeps the file and its value, and the next start offers it again;
// Yes deletes it.
TEST_F(RecoveryTest, NoToTheOfferDeletesOnlyAtTheUsersWord) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    const fs::path kept = LeaveRecording(dir, "qtfK1.tmp", 4);
    const fs::path gone = LeaveRecording(dir, "qtfG2.tmp", 5);
    PutString(kTmpKey, u"TmpFile1", WinPath(kept));
    PutString(kTmpKey, u"TmpFile2", WinPath(gone));
    Answers() = {IDNO, IDNO, IDNO, IDYES};
    ASSERT_TRUE(Start());
    const auto boxes = startup_test::Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_TRUE(Has(boxes[1], u"qtfK1.tmp") && Has(boxes[1], u"Should Quorix delete it?"))
        << qx::ToUtf8(boxes[1]);
    EXPECT_TRUE(Has(boxes[1], u"offered again at the next program start")) << qx::ToUtf8(boxes[1]);
    EXPECT_TRUE(Traces().empty());
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(TmpValue(1), WinPath(kept));
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_EQ(TmpValue(2), u"<missing>");
    Stop();
    startup_test::Boxes().clear();
    Answers() = {IDYES};
    ASSERT_TRUE(Start());
    ASSERT_EQ(Traces().size(), 1u);
    EXPECT_EQ(Traces()[0]->GetRecordCount(), 4u);
}

// Return alone, at every question that would remove a recording, keeps
// it: the delete question after "not now", and the question over a damaged
// recording, both have No as their default.
TEST_F(RecoveryTest, ReturnAloneDeletesNoRecording) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    const fs::path notNow = LeaveRecording(dir, "qtfL1.tmp", 4);
    const fs::path damaged = dir / "qtfX2.tmp";
    std::ofstream(damaged) << "not a trace file at all, but the user's bytes";
    PutString(kTmpKey, u"TmpFile1", WinPath(notNow));
    PutString(kTmpKey, u"TmpFile2", WinPath(damaged));
    // "Not now" to the offer, then Return: the default button of each box.
    qx::SetMessageBoxHandler([](HWND, LPCWSTR text, LPCWSTR, UINT type) {
        const std::u16string said = text ? text : u"";
        startup_test::Boxes().push_back(said);
        if (Has(said, u"Would you like to open")) return IDNO;
        const UINT buttons = type & MB_TYPEMASK;
        const bool secondIsDefault = (type & MB_DEFMASK) == MB_DEFBUTTON2;
        if (buttons == MB_YESNO) return secondIsDefault ? IDNO : IDYES;
        return IDOK;
    });
    ASSERT_TRUE(Start());
    ASSERT_EQ(startup_test::Boxes().size(), 3u);
    EXPECT_TRUE(fs::exists(notNow)) << "the delete question's Return keeps it";
    EXPECT_EQ(TmpValue(1), WinPath(notNow));
    EXPECT_TRUE(fs::exists(damaged)) << "the damaged file's question's Return keeps it";
}

// Yes to the delete question, while another program took the recording up
// as the question waited: it is looked at again, kept, and that is told.
TEST_F(RecoveryTest, ARecordingTakenUpWhileTheQuestionWaitedIsNotDeleted) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    const fs::path file = LeaveRecording(dir, "qtfT1.tmp", 4);
    PutString(kTmpKey, u"TmpFile1", WinPath(file));
    static std::unique_ptr<qx::testkit::LockHolder> holder;
    static std::string path;
    path = file.string();
    qx::SetMessageBoxHandler([](HWND, LPCWSTR text, LPCWSTR, UINT) {
        const std::u16string said = text ? text : u"";
        startup_test::Boxes().push_back(said);
        if (Has(said, u"Would you like to open")) return IDNO;
        if (Has(said, u"Should Quorix delete it?")) {
            holder = std::make_unique<qx::testkit::LockHolder>(path, qx::testkit::ForeignLock::None);
            return IDYES;
        }
        return IDOK;
    });
    ASSERT_TRUE(Start());
    ASSERT_TRUE(holder && holder->Held());
    holder.reset();
    ASSERT_EQ(startup_test::Boxes().size(), 3u);
    EXPECT_TRUE(Has(startup_test::Boxes()[2], u"maintenant utilisé par un autre programme")) << qx::ToUtf8(startup_test::Boxes()[2]);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(TmpValue(1), WinPath(file)) << "offered again at the next start";
}

// Message boxes answered by the file they name (IDOK for any other), each
// text kept in startup_test::Boxes().
std::map<std::string, int>& AnswersByName() {
    static std::map<std::string, int> answers;
    return answers;
}
void AnswerByName(std::map<std::string, int> answers) {
    AnswersByName() = std::move(answers);
    qx::SetMessageBoxHandler([](HWND, LPCWSTR text, LPCWSTR, UINT) {
        startup_test::Boxes().push_back(text ? text : u"");
        for (const auto& [name, answer] : AnswersByName())
            if (Has(startup_test::Boxes().back(), qx::FromUtf8(name))) return answer;
        return IDOK;
    });
}

// Only a recording that is missing goes with its value at once; a damaged
// one is deleted only when the user says so. One that cannot be opened now
// is told with the reason and kept with its value; the next start tells it
// again, and once it opens it is offered with every record.
TEST_F(RecoveryTest, OnlyAMissingOrDamagedRecordingIsDeleted) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    struct Case {
        const char* what;
        std::function<fs::path()> make;
        bool valueGoes;
        bool fileGoes;
        const char16_t* reason;                    // in the box: the error's code and text
        const char16_t* told;                      // and what it says
        std::function<void(const fs::path&)> mend; // makes a kept one open again
    };
    const char16_t* kept = u"it is kept and offered again";
    const char16_t* damaged = u"it was damaged since then!\n\nError message: [13] ";
    const bool root = ::geteuid() == 0;
    const Case cases[] = {
        {"read-only",
         [&] {
             const fs::path p = LeaveRecording(dir, "qtfR1.tmp", 40);
             ::chmod(p.c_str(), 0444);
             return p;
         },
         false, false, u"[5] Access is denied.", kept, [](const fs::path& p) { ::chmod(p.c_str(), 0644); }},
        {"no access",
         [&] {
             const fs::path p = LeaveRecording(dir, "qtfN2.tmp", 41);
             ::chmod(p.c_str(), 0);
             return p;
         },
         false, false, u"[5] Access is denied.", kept, [](const fs::path& p) { ::chmod(p.c_str(), 0644); }},
        {"in a folder without access",
         [&] {
             fs::create_directories(dir / "closed");
             const fs::path p = LeaveRecording(dir / "closed", "qtfF3.tmp", 42);
             ::chmod((dir / "closed").c_str(), 0);
             return p;
         },
         false, false, u"[5] Access is denied.", kept,
         [&](const fs::path&) { ::chmod((dir / "closed").c_str(), 0755); }},
        {"missing", [&] { return dir / "qtfM4.tmp"; }, true, true, u"[2] ", u"it is no longer there",
         nullptr},
        // A folder on a medium not mounted now: kept until it comes back.
        {"in a missing folder", [&] { return dir / "gone" / "qtfM5.tmp"; }, false, false, u"[3] ", kept,
         [&](const fs::path&) {
             fs::create_directories(dir / "gone");
             LeaveRecording(dir / "gone", "qtfM5.tmp", 43);
         }},
        // Damaged: asked; deleted at Yes, left where it is at No.
        {"cut short, deleted",
         [&] {
             const fs::path p = LeaveRecording(dir, "qtfC6.tmp", 4);
             fs::resize_file(p, 30);
             return p;
         },
         true, true, u"[13] ", damaged, nullptr},
        {"not a trace, kept",
         [&] {
             const fs::path p = dir / "qtfT7.tmp";
             std::ofstream(p) << "not a trace at all, but long enough to hold a header and more";
             return p;
         },
         true, false, u"[13] ", damaged, nullptr},
    };
    std::vector<fs::path> paths;
    int n = 0;
    for (const Case& c : cases) {
        paths.push_back(c.make());
        PutString(kTmpKey, (u"TmpFile" + qx::FromUtf8(std::to_string(++n))).c_str(), WinPath(paths.back()));
    }
    // A folder without access is open to root, and so is the file in it.
    const bool folderRefuses = !root;

    AnswerByName({{"qtfC6.tmp", IDYES}, {"qtfT7.tmp", IDNO}});
    ASSERT_TRUE(Start());
    qx::SetMessageBoxHandler(AnswerFromQueue);
    n = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        ++n;
        if (i == 2 && !folderRefuses) {
            // Root opens it: it was offered and, not answered Yes, kept.
            continue;
        }
        const auto boxes = BoxesOf(paths[i]);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(Has(boxes[0], c.reason)) << qx::ToUtf8(boxes[0]);
        EXPECT_TRUE(Has(boxes[0], c.told)) << qx::ToUtf8(boxes[0]);
        if (c.told == damaged)
            EXPECT_TRUE(Has(boxes[0], u"Should Quorix delete the file?")) << qx::ToUtf8(boxes[0]);
        EXPECT_EQ(TmpValue(n), c.valueGoes ? u"<missing>" : WinPath(paths[i]));
        if (!c.fileGoes && i != 4) EXPECT_TRUE(fs::exists(paths[i]));
        if (c.fileGoes) EXPECT_FALSE(fs::exists(paths[i]));
    }
    EXPECT_TRUE(Traces().empty());

    // The next start tells the kept ones again; mended, they are offered
    // with every record.
    Stop();
    startup_test::Boxes().clear();
    ASSERT_TRUE(Start());
    for (size_t i = 0; i < std::size(cases); ++i)
        if (i != 2 || folderRefuses)
            EXPECT_EQ(BoxesOf(paths[i]).size(), cases[i].valueGoes ? 0u : 1u) << cases[i].what;
    Stop();
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].mend) cases[i].mend(paths[i]);
    startup_test::Boxes().clear();
    Answers() = {IDYES, IDYES, IDYES, IDYES};
    ASSERT_TRUE(Start());
    std::vector<DWORD> counts;
    for (CTraceMDIDoc* doc : Traces())
        counts.push_back(doc->GetRecordCount());
    EXPECT_EQ(counts, (std::vector<DWORD>{40, 41, 42, 43}));
}

// The shared temporary folder, and the values of the store, may name files
// that are not this user's recordings: another user's recording, a file
// named like one that is no trace, a FIFO, a link to a recording. None is
// registered, offered, told, changed or deleted; this user's own recording
// beside them is offered.
TEST_F(RecoveryTest, OnlyThisUsersRecordingsAreTouched) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
    const fs::path shared = root_ / "systemp"; // the system's temporary folder of the test
    const fs::path named = root_ / "named";
    fs::create_directories(named);
    const fs::path elsewhere = LeaveRecording(root_, "elsewhere.qtf", 4);
    ASSERT_FALSE(elsewhere.empty());
    struct Kind {
        const char* what;
        std::function<bool(const fs::path&)> make;
        bool inStore; // also named by a value of the store
    };
    const Kind kinds[] = {
        {"another user's recording",
         [](const fs::path& p) {
             return !LeaveRecording(p.parent_path(), p.filename().c_str(), 3).empty() &&
                    ::chown(p.c_str(), qx::testkit::NobodyUid(), qx::testkit::NobodyUid()) == 0;
         },
         true},
        {"not a trace",
         [](const fs::path& p) {
             std::ofstream(p) << "not a trace at all, but long enough to hold a header and more";
             return fs::exists(p);
         },
         false},
        {"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, true},
        {"a link to a recording",
         [&](const fs::path& p) {
             std::error_code ec;
             fs::create_symlink(elsewhere, p, ec);
             return !ec;
         },
         true},
    };
    struct Made {
        fs::path path;
        fs::file_type type;
        std::string bytes;
    };
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::vector<Made> made;
    int value = 0;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const std::string name = "qtfK" + std::to_string(made.size()) + ".TMP";
        std::vector<fs::path> where{shared / name};
        if (k.inStore) where.push_back(named / name);
        for (const fs::path& p : where) {
            ASSERT_TRUE(k.make(p));
            const auto type = fs::symlink_status(p).type();
            made.push_back({p, type, type == fs::file_type::regular ? bytes(p) : std::string()});
        }
        if (k.inStore)
            PutString(kTmpKey, (u"TmpFile" + qx::FromUtf8(std::to_string(++value))).c_str(),
                      WinPath(where[1]));
    }
    const fs::path own = LeaveRecording(shared, "qtfOwn.TMP", 5);
    ASSERT_FALSE(own.empty());
    const std::string elsewhereBytes = bytes(elsewhere);

    Answers() = {IDYES};
    ASSERT_TRUE(Start());
    for (const Made& m : made) {
        SCOPED_TRACE(m.path.string());
        EXPECT_EQ(fs::symlink_status(m.path).type(), m.type) << "left as it was";
        if (m.type == fs::file_type::regular) EXPECT_EQ(bytes(m.path), m.bytes);
        EXPECT_TRUE(BoxesOf(m.path).empty()) << "neither offered nor told";
        for (int n = 1; n <= 8; ++n)
            EXPECT_NE(TmpValue(n), WinPath(m.path)) << "not registered";
    }
    EXPECT_EQ(bytes(elsewhere), elsewhereBytes);
    ASSERT_EQ(BoxesOf(own).size(), 1u) << "this user's recording is offered";
    auto traces = Traces();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0]->GetRecordCount(), 5u);
}

// The list of the folders recordings were put in, damaged or replaced by
// something that is no file: start-up neither waits on it nor hides a
// recording that a line it can read names, and tells once that it is
// damaged, with its place.
TEST_F(RecoveryTest, ADamagedFolderListIsToldAndItsFoldersStillCount) {
    const fs::path list = root_ / "reg" / "recording-folders.txt";
    const fs::path folder = root_ / "custom";
    fs::create_directories(folder);
    const std::string line = qx::ToUtf8(WinPath(folder)) + "\n";
    struct Case {
        const char* what;
        std::function<void()> make;
        bool offered; // the recording in the folder
    };
    const Case cases[] = {
        {"cut short inside a character", [&] { std::ofstream(list) << line << "\\cut\\caf\xc3"; }, true},
        {"a first line of a megabyte",
         [&] { std::ofstream(list) << std::string(1 << 20, 'x') << "\n"
                                   << line; }, true},
        {"a FIFO", [&] { ::mkfifo(list.c_str(), 0600); }, false},
        {"a symlink loop",
         [&] {
             fs::create_symlink(root_ / "reg" / "loop", list);
             fs::create_symlink(list, root_ / "reg" / "loop");
         },
         false},
    };
    qx::SetMessageBoxHandler([](HWND, LPCWSTR text, LPCWSTR, UINT) {
        startup_test::Boxes().push_back(text ? text : u"");
        return Has(startup_test::Boxes().back(), u"Would you like to open") ? IDYES : IDOK;
    });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& p : {list, root_ / "reg" / "loop"})
            fs::remove(p);
        c.make();
        const fs::path left = LeaveRecording(folder, ("qtfL" + std::to_string(++n) + ".TMP").c_str(), 7);
        ASSERT_FALSE(left.empty());
        startup_test::Boxes().clear();
        ASSERT_TRUE(Start());
        size_t told = 0;
        for (const auto& box : startup_test::Boxes())
            told += Has(box, u"recording-folders.txt") && Has(box, u"cannot be read whole");
        EXPECT_EQ(told, 1u);
        EXPECT_EQ(BoxesOf(left).size(), c.offered ? 1u : 0u);
        EXPECT_EQ(Traces().size(), c.offered ? 1u : 0u);
        for (CTraceMDIDoc* doc : Traces())
            EXPECT_EQ(doc->GetRecordCount(), 7u);
        Stop();
        std::error_code ec;
        fs::remove(left, ec);
    }
}

// Descriptors for the open, as many as free are left: the process's limit is
// lowered and every descriptor under it taken but free of them. Undone by
// the destructor.
class FreeDescriptors {
public:
    explicit FreeDescriptors(int free) {
        getrlimit(RLIMIT_NOFILE, &before_);
        int highest = 0;
        for (const auto& e : fs::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::atoi(e.path().filename().c_str()));
        rlimit low = before_;
        low.rlim_cur = rlim_t(highest + 64);
        setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::fcntl(0, F_DUPFD_CLOEXEC, 0)) >= 0;)
            taken_.push_back(fd);
        for (int i = 0; i < free && !taken_.empty(); ++i) {
            ::close(taken_.back());
            taken_.pop_back();
        }
    }
    ~FreeDescriptors() {
        for (int fd : taken_)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &before_);
    }

private:
    rlimit before_{};
    std::vector<int> taken_;
};

// Too many open files is a passing cause: with every count of free
// descriptors the recording stays, with its value, unless it opened; the
// counts at which its open fails tell so with the system's reason.
TEST_F(RecoveryTest, TooManyOpenFilesKeepsTheRecording) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' own checks need descriptors the test takes away";
#endif
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    ASSERT_TRUE(Start());
    bool told = false;
    for (int free = 0; free <= 8; ++free) {
        SCOPED_TRACE(free);
        const fs::path temp = LeaveRecording(dir, "qtfE1.tmp", 25);
        PutString(kTmpKey, u"TmpFile1", WinPath(temp));
        startup_test::Boxes().clear();
        Answers() = {IDYES};
        {
            FreeDescriptors few(free);
            app_->RecoverTmpFiles();
        }
        qx::testkit::Pump();
        ASSERT_TRUE(fs::exists(temp));
        for (const auto& box : startup_test::Boxes()) {
            EXPECT_FALSE(Has(box, u"damaged")) << qx::ToUtf8(box);
            // Told before the question, or by the opening that failed.
            if ((Has(box, u"it is kept") && Has(box, u"[4] ")) || Has(box, u"trop de fichiers ouverts")) told = true;
        }
        auto traces = Traces();
        if (traces.empty()) {
            EXPECT_EQ(TmpValue(1), WinPath(temp));
        } else {
            ASSERT_EQ(traces.size(), 1u);
            EXPECT_EQ(traces[0]->GetRecordCount(), 25u);
            traces[0]->SetModifiedFlag(FALSE);
            traces[0]->OnCloseDocument();
        }
        std::error_code ec;
        fs::remove(temp, ec);
    }
    EXPECT_TRUE(told) << "some count of free descriptors fails the open";
}

// The installer's address, asked again once the store is gone, is not given.
void CancelTheInstallerDialog(HWND dlg) {
    if (!::GetDlgItem(dlg, IDC_INSTALLER_LINE0)) return qx::testkit::OnNextModal(CancelTheInstallerDialog);
    qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
}

// A start after the store was damaged or deleted: the recording offered is
// opened, any other box (a store set aside) acknowledged, the installer's
// address not given.
void AnswerTheStartAfterTheStore() {
    startup_test::Boxes().clear();
    qx::SetMessageBoxHandler([](HWND, LPCWSTR text, LPCWSTR, UINT) {
        startup_test::Boxes().push_back(text ? text : u"");
        return Has(startup_test::Boxes().back(), u"Would you like to open") ? IDYES : IDOK;
    });
    qx::testkit::OnNextModal(CancelTheInstallerDialog);
}

// A settings store that cannot be read whole is set aside; the recordings
// that did not end are still offered, with every record: those the store
// named (in its automatic-save folder, or in one that only the set-aside
// store names), and those in the automatic-save folder that nothing names.
// A file another instance is recording into is left alone.
// Whatever became of the settings store (cut, garbled, emptied, deleted or
// kept without the recording's value), the recording is offered whole.
enum class Store { Cut, Garbled, Emptied, Deleted, Kept };
enum class Folder { AutoSave, Elsewhere, SystemTemp };
struct StoreCase {
    const char* name;
    Folder folder;
    bool named;       // its value is in the store
    bool folderNamed; // the store names the folder as "AutoSavePath"
    Store store;
};
const StoreCase kStoreCases[] = {
    {"NamedInTheAutoSaveFolder_StoreCut", Folder::AutoSave, true, false, Store::Cut},
    {"NamedInAFolderTheStoreNames_StoreCut", Folder::Elsewhere, true, true, Store::Cut},
    {"InAFolderTheStoreNamesNotNamed_StoreCut", Folder::Elsewhere, false, true, Store::Cut},
    {"InTheAutoSaveFolder_StoreGarbled", Folder::AutoSave, true, false, Store::Garbled},
    {"InTheAutoSaveFolder_StoreEmptied", Folder::AutoSave, true, false, Store::Emptied},
    {"InTheAutoSaveFolder_StoreDeleted", Folder::AutoSave, true, false, Store::Deleted},
    {"InTheAutoSaveFolder_ValueGoneFromTheStore", Folder::AutoSave, false, false, Store::Kept},
    {"InTheSystemsTemporaryFolder_StoreDeleted", Folder::SystemTemp, false, false, Store::Deleted},
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreStateTest : public AnsweredFixture, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreStateTest, NoStateOfTheStoreHidesARecording) {
    const StoreCase& c = GetParam();
    const fs::path autoSave = docs_ / "Quorix(Plovex)" / "AutoSave";
    const fs::path elsewhere = root_ / "elsewhere";
    const fs::path folder = c.folder == Folder::AutoSave    ? autoSave
                            : c.folder == Folder::Elsewhere ? elsewhere
                                                            : root_ / "systemp";
    const fs::path hive = root_ / "reg" / "current-user.hive";
    qx::testkit::SetUnansweredTimeout(20000);
    ASSERT_TRUE(Start());
    Stop();
    fs::create_directories(folder);
    const fs::path temp = LeaveRecording(folder, "qtfS1.TMP", 5003);
    ASSERT_FALSE(temp.empty());
    // Another instance's recording beside it.
    const fs::path busy = LeaveRecording(folder, "qtfB2.TMP", 2);
    HANDLE holder = ::CreateFileW(WinPath(busy).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // And one whose name another instance has just made, before its
    // recording opened it: still empty.
    const fs::path fresh = folder / "qtfN3.TMP";
    std::ofstream(fresh).close();
    if (c.named) PutString(kTmpKey, u"TmpFile1", WinPath(temp));
    if (c.folderNamed)
        PutString(startup_test::kVersionKey + u"\\AutoSave", u"AutoSavePath", WinPath(elsewhere) + u"\\");
    qx::ResetRegistryStoreForTests();
    // The store damaged: its last line taken away, or all of it but a few
    // lines garbled.
    std::string text;
    {
        std::ifstream in(hive, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(text.size(), 2u);
    if (c.store == Store::Cut) text.erase(text.rfind('\n', text.size() - 2) + 1);
    if (c.store == Store::Garbled) text = "not a hive\n[\n\"x\n";
    if (c.store == Store::Emptied) text.clear();
    if (c.store == Store::Deleted)
        fs::remove(hive);
    else
        std::ofstream(hive, std::ios::binary | std::ios::trunc) << text;
    qx::ResetRegistryStoreForTests();

    AnswerTheStartAfterTheStore();
    ASSERT_TRUE(Start());
    ::CloseHandle(holder);
    ASSERT_GE(startup_test::Boxes().size(), 1u);
    if (c.store == Store::Cut || c.store == Store::Garbled)
        EXPECT_TRUE(Has(startup_test::Boxes()[0], u"Ce qui a pu être lu est conservé"))
            << qx::ToUtf8(startup_test::Boxes()[0]);
    const auto asked = BoxesOf(temp);
    ASSERT_EQ(asked.size(), 1u) << "offered once";
    EXPECT_TRUE(Has(asked[0], u"Would you like to open")) << qx::ToUtf8(asked[0]);
    EXPECT_TRUE(BoxesOf(busy).empty());
    EXPECT_TRUE(BoxesOf(fresh).empty());
    EXPECT_TRUE(fs::exists(fresh)) << "left alone";
    auto traces = Traces();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0]->GetRecordCount(), 5003u);
    const auto recs = DocRecords(traces[0]);
    ASSERT_EQ(recs.size(), 5003u);
    EXPECT_EQ(recs.back().data, (std::vector<BYTE>{BYTE(5002), BYTE(5002 >> 8)}));
    EXPECT_TRUE(traces[0]->IsModified());
    // The busy one is not registered for this instance to delete.
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(TmpValue(n), WinPath(busy));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreStateTest, ::testing::ValuesIn(kStoreCases),
                         [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

// A recording the program put in a folder of the user's choosing, or in the
// system's temporary folder because the automatic-save folder took no file,
// is offered with every record after a crash and the settings store's
// deletion: the folders recordings went to are remembered outside the store.
// The temporary folder may be another at the next start (another session).
struct FolderCase {
    const char* name;
    bool custom;         // else the automatic-save folder takes no file
    bool otherTempAfter; // the next start has another system temporary folder
};
const FolderCase kFolderCases[] = {
    {"ACustomAutoSaveFolder", true, false},
    {"TheFallbackTemporaryFolder", false, false},
    {"TheFallbackTemporaryFolder_AnotherOneAtTheNextStart", false, true},
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordingFolderTest : public AnsweredFixture, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(RecordingFolderTest, ARecordingIsFoundAfterTheStoreWasDeleted) {
    const FolderCase& c = GetParam();
    qx::testkit::SetUnansweredTimeout(20000);
    const fs::path custom = root_ / "custom";
    fs::create_directories(custom);
    std::ofstream(root_ / "plain") << "x";
    const fs::path autoSave = c.custom ? custom : root_ / "plain" / "AutoSave";
    PutString(startup_test::kVersionKey + u"\\AutoSave", u"AutoSavePath", WinPath(autoSave) + u"\\");
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    const std::u16string recording = doc->TraceFile().GetPath().GetString();
    // This user's own folder in the system's temporary folder.
    const fs::path folder =
        c.custom ? custom : root_ / "systemp" / ("quorix-recordings-" + std::to_string(::geteuid()));
    ASSERT_EQ(recording.substr(0, recording.rfind(u'\\')), WinPath(folder));
    Stop();
    // What a crash of that recording leaves in its folder; then the store
    // goes.
    const fs::path left = LeaveRecording(folder, "qtfC1.TMP", 3003);
    ASSERT_FALSE(left.empty());
    qx::ResetRegistryStoreForTests();
    fs::remove(root_ / "reg" / "current-user.hive");
    qx::ResetRegistryStoreForTests();
    if (c.otherTempAfter) {
        fs::create_directories(root_ / "systemp2");
        setenv("TMPDIR", (root_ / "systemp2").c_str(), 1);
    }

    AnswerTheStartAfterTheStore();
    ASSERT_TRUE(Start());
    const auto asked = BoxesOf(left);
    ASSERT_EQ(asked.size(), 1u) << "offered once";
    EXPECT_TRUE(Has(asked[0], u"Would you like to open")) << qx::ToUtf8(asked[0]);
    auto traces = Traces();
    ASSERT_EQ(traces.size(), 1u);
    const auto recs = DocRecords(traces[0]);
    ASSERT_EQ(recs.size(), 3003u);
    EXPECT_EQ(recs.back().data, (std::vector<BYTE>{BYTE(3002), BYTE(3002 >> 8)}));
}

INSTANTIATE_TEST_SUITE_P(Folders, RecordingFolderTest, ::testing::ValuesIn(kFolderCases),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// A recording whose folder is not there at the start (a medium away) is
// kept and told as not there now, never as damaged, although the start makes
// the automatic-save folder again; the user may let it go, and the folder
// scan still finds the file once it is back.
TEST_F(RecoveryTest, ARecordingsFolderNotThereIsKeptUntilTheUserLetsItGo) {
    const fs::path autoSave = docs_ / "Quorix(Plovex)" / "AutoSave";
    const fs::path away = root_ / "away";
    ASSERT_TRUE(Start());
    Stop();
    const fs::path temp = LeaveRecording(autoSave, "qtfM1.TMP", 30);
    ASSERT_FALSE(temp.empty());
    PutString(kTmpKey, u"TmpFile1", WinPath(temp));
    fs::rename(autoSave, away);
    struct Step {
        const char* what;
        int answer;        // to the box that names the file
        bool back;         // the folder is back
        bool keptAfter;    // the value is still there afterwards
        const char* told;  // what the box says
    };
    const Step steps[] = {
        {"not there, kept", IDOK, false, true, "it is kept"},
        {"not there, let go", IDNO, false, false, "it is kept"},
        {"back, offered again", IDYES, true, true, "Would you like to open"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::error_code ec;
        fs::remove(autoSave, ec); // the empty folder the last start made
        if (step.back) fs::rename(away, autoSave);
        startup_test::Boxes().clear();
        Answers() = {step.answer};
        ASSERT_TRUE(Start());
        const auto told = BoxesOf(temp);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(Has(told[0], qx::FromUtf8(step.told))) << qx::ToUtf8(told[0]);
        EXPECT_FALSE(Has(told[0], u"damaged")) << qx::ToUtf8(told[0]);
        if (!step.back) EXPECT_TRUE(Has(told[0], u"[3] ")) << qx::ToUtf8(told[0]);
        EXPECT_EQ(TmpValue(1) == WinPath(temp), step.keptAfter);
        EXPECT_TRUE(fs::exists(step.back ? temp : away / temp.filename()));
        if (step.back) {
            auto traces = Traces();
            ASSERT_EQ(traces.size(), 1u);
            EXPECT_EQ(traces[0]->GetRecordCount(), 30u);
        }
        Stop();
    }
}

// An automatic-save folder that takes no file: the recording goes to the
// system's temporary folder, and the user is told where.
TEST_F(RecoveryTest, ARecordingOutsideTheAutoSaveFolderIsTold) {
    std::ofstream(root_ / "plain") << "x";
    const fs::path folder = root_ / "plain" / "AutoSave";
    PutString(startup_test::kVersionKey + u"\\AutoSave", u"AutoSavePath", WinPath(folder) + u"\\");
    CTraceMDIDoc* doc = StartRecordingCard();
    ASSERT_NE(doc, nullptr);
    const std::u16string path = doc->TraceFile().GetPath().GetString();
    EXPECT_EQ(path.rfind(WinPath(root_ / "systemp"), 0), 0u) << qx::ToUtf8(path);
    size_t told = 0;
    for (const auto& box : startup_test::Boxes())
        told += Has(box, u"sauvegarde automatique") && Has(box, qx::ShownPath(WinPath(folder))) &&
                Has(box, qx::ShownPath(path));
    EXPECT_EQ(told, 1u);
}

// Two recovered traces do not hide each other.
TEST_F(RecoveryTest, RecoveredTracesOpenFannedOut) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    PutString(kTmpKey, u"TmpFile1", WinPath(LeaveRecording(dir, "qtfH8.tmp", 2)));
    PutString(kTmpKey, u"TmpFile2", WinPath(LeaveRecording(dir, "qtfI9.tmp", 3)));
    Answers() = {IDYES, IDYES};
    ASSERT_TRUE(Start());
    auto traces = Traces();
    ASSERT_EQ(traces.size(), 2u);
    std::vector<CRect> places;
    for (CTraceMDIDoc* doc : traces) {
        POSITION pos = doc->GetFirstViewPosition();
        ASSERT_NE(pos, nullptr);
        CFrameWnd* child = doc->GetNextView(pos)->GetParentFrame();
        ASSERT_NE(child, nullptr);
        CRect rc;
        child->GetWindowRect(&rc);
        places.push_back(rc);
    }
    EXPECT_NE(places[0].TopLeft(), places[1].TopLeft());
}

// Whatever saves a recovered trace asks for a name and leaves the
// temporary file as it is: the close prompt, the program's end, Save.
TEST_F(RecoveryTest, ARecoveredTraceIsSavedUnderANewName) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    const fs::path temp = LeaveRecording(dir, "qtfJ1.tmp", 3);
    PutString(kTmpKey, u"TmpFile1", WinPath(temp));
    Answers() = {IDYES};
    ASSERT_TRUE(Start());
    ASSERT_EQ(Traces().size(), 1u);
    CTraceMDIDoc* doc = Traces()[0];
    POSITION pos = doc->GetFirstViewPosition();
    CFrameWnd* child = doc->GetNextView(pos)->GetParentFrame();
    ASSERT_NE(child, nullptr);
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string repaired = bytes(temp);
    ASSERT_FALSE(repaired.empty());

    struct Way {
        const char* what;
        bool prompt; // asks "Save changes ...?" first
        std::function<void()> save;
    };
    // Cancelled, in the prompt or in the file dialog, every way keeps the
    // recovered trace's name: in its window and in the questions after it.
    const CString name = doc->GetTitle(), path = doc->GetPathName();
    EXPECT_EQ(name, CString(u"qtfJ1.tmp"));
    const Way cancelled[] = {
        {"the save command", false, [&] { child->SendMessage(WM_COMMAND, ID_FILE_SAVE); }},
        {"save as", false, [&] { child->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS); }},
        {"the program's end", true, [&] { app_->SaveAllModified(); }},
        {"the close prompt", true, [&] { child->SendMessage(WM_CLOSE); }},
    };
    for (const Way& way : cancelled) {
        for (const bool inPrompt : {false, true}) {
            if (inPrompt && !way.prompt) continue;
            SCOPED_TRACE(std::string(way.what) + (inPrompt ? ", in the prompt" : ", in the file dialog"));
            startup_test::Boxes().clear();
            Answers() = {way.prompt ? (inPrompt ? IDCANCEL : IDYES) : IDOK};
            bool dialog = false;
            CString during;
            if (!inPrompt)
                qx::testkit::OnNextModal([&](HWND dlg) {
                    dialog = true;
                    child->GetWindowText(during);
                    qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
                });
            way.save();
            qx::testkit::Pump();
            EXPECT_EQ(dialog, !inPrompt);
            if (dialog)
                EXPECT_NE(during.Find(name), -1)
                    << "named while the dialog asks: " << qx::ToUtf8(during.GetString());
            ASSERT_EQ(Traces().size(), 1u);
            EXPECT_EQ(doc->GetTitle(), name);
            EXPECT_EQ(doc->GetPathName(), path);
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(bytes(temp), repaired);
            if (way.prompt)
                EXPECT_EQ(startup_test::Boxes(), std::vector<std::u16string>{u"Save changes to qtfJ1.tmp?"});
            CString caption;
            child->GetWindowText(caption);
            EXPECT_NE(caption.Find(u"qtfJ1.tmp"), -1) << qx::ToUtf8(caption.GetString());
        }
    }
    Answers().clear();

    const Way ways[] = {
        {"the save command", false, [&] { child->SendMessage(WM_COMMAND, ID_FILE_SAVE); }},
        {"the program's end", true, [&] { app_->SaveAllModified(); }},
        {"the close prompt", true, [&] { child->SendMessage(WM_CLOSE); }},
    };
    int asked = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        doc->SetModifiedFlag(TRUE);
        // Cancel in the file dialog: nothing written, the trace stays open.
        if (way.prompt) Answers() = {IDYES};
        bool dialog = false;
        qx::testkit::OnNextModal([&](HWND dlg) {
            dialog = true;
            qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
        });
        way.save();
        qx::testkit::Pump();
        EXPECT_TRUE(dialog);
        ASSERT_EQ(Traces().size(), 1u);
        EXPECT_EQ(bytes(temp), repaired);
        EXPECT_TRUE(doc->IsModified());
        // A name: the trace is written there.
        const fs::path saved = root_ / ("saved" + std::to_string(++asked) + ".qtf");
        if (way.prompt) Answers() = {IDYES};
        qx::testkit::OnNextModal([&](HWND dlg) {
            ::SetDlgItemTextW(dlg, edt1, WinPath(saved).c_str());
            qx::testkit::Click(::GetDlgItem(dlg, IDOK));
        });
        way.save();
        qx::testkit::Pump();
        EXPECT_EQ(trace_files::Read(saved).size(), 3u);
        if (!Traces().empty()) {
            EXPECT_EQ(bytes(temp), repaired);
        }
        for (const auto& box : startup_test::Boxes())
            EXPECT_EQ(box.find(u"error"), std::u16string::npos) << qx::ToUtf8(box);
        EXPECT_TRUE(Answers().empty());
    }
    // The close prompt saved and closed it: the temporary file went with its value.
    EXPECT_TRUE(Traces().empty());
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(String(kTmpKey, u"TmpFile1"), u"<missing>");
}

// A recording a crash left, which another program then damaged, recovered
// as a user does (Yes at the question), shown, saved, closed and left at
// the program's end: every record that stands whole is shown and saved, in
// order and none twice, with a line where records are missing that counts
// them; the file stays until a save holds every record, and then goes.
TEST_F(RecoveryTest, ADamagedRecordingGivesBackEveryWholeRecord) {
    constexpr int kRecords = 1000;
    constexpr UINT64 kRecordSize = STRACE_HEADER_SIZE + 2;
    auto start = [](int k) { return UINT64(TraceDevicesEnd(1)) + UINT64(k) * kRecordSize; };
    const UINT64 end = start(kRecords);
    enum Fill { Zeros, Garbage, Cut, Append };
    struct Spot {
        UINT64 from, to;
        Fill fill;
    };
    struct Case {
        const char* what;
        std::vector<Spot> spots;
    } cases[] = {
        {"zeros at the first record", {{start(0), start(0) + 4096, Zeros}}},
        {"garbage at the first record", {{start(0), start(0) + 4096, Garbage}}},
        {"zeros at record 300", {{start(300), start(300) + 4096, Zeros}}},
        {"garbage at record 300", {{start(300), start(300) + 4096, Garbage}}},
        {"zeros at the end", {{end - 4096, end, Zeros}}},
        {"garbage at the end", {{end - 4096, end, Garbage}}},
        {"the last record cut short", {{start(kRecords - 1) + 9, 0, Cut}}},
        {"a tail of zeros", {{end, end + 8192, Append}}},
        {"zeros at record 300 and garbage at record 700",
         {{start(300), start(300) + 4096, Zeros}, {start(700), start(700) + 2000, Garbage}}},
    };
    unsigned seed = 183;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = root_ / "tmp";
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path temp = LeaveRecording(dir, "qtfD1.tmp", kRecords);
        ASSERT_FALSE(temp.empty());
        // As a crash leaves it: no table behind the records.
        ASSERT_GT(fs::file_size(temp), end);
        fs::resize_file(temp, end);
        std::vector<bool> lost(kRecords, false);
        // A record whose only damaged bytes are its device id, or its data,
        // reads as whole (nothing tells it from one): the damage reaches the
        // number of the record it ends in, and starts with the record it
        // starts in.
        std::vector<Spot> spots = c.spots;
        for (Spot& spot : spots)
            for (int k = 0; k < kRecords; ++k) {
                if (spot.fill == Cut || spot.fill == Append) continue;
                if (spot.to > start(k) && spot.to < start(k) + 8) spot.to = start(k) + 8;
                if (spot.from > start(k) && spot.from < start(k + 1)) spot.from = start(k);
            }
        {
            std::fstream f(temp, std::ios::in | std::ios::out | std::ios::binary);
            for (const Spot& spot : spots) {
                if (spot.fill == Cut || spot.fill == Append) continue;
                std::string bytes(size_t(spot.to - spot.from), '\0');
                if (spot.fill == Garbage)
                    for (char& b : bytes)
                        b = char((seed = seed * 1103515245u + 12345u) >> 16);
                f.seekp(std::streamoff(spot.from));
                f.write(bytes.data(), std::streamsize(bytes.size()));
            }
        }
        for (const Spot& spot : spots) {
            if (spot.fill == Cut) fs::resize_file(temp, spot.from);
            if (spot.fill == Append) {
                std::ofstream(temp, std::ios::binary | std::ios::app) << std::string(size_t(spot.to - spot.from), '\0');
                continue;
            }
            const UINT64 to = spot.fill == Cut ? end : spot.to;
            for (int k = 0; k < kRecords; ++k)
                if (start(k) < to && start(k + 1) > spot.from) lost[k] = true;
        }
        // The whole records, and the missing ones that whole ones follow,
        // counted as the lines say.
        std::vector<int> whole;
        std::vector<int> gaps;
        for (int k = 0; k < kRecords;) {
            if (!lost[k]) {
                whole.push_back(k++);
                continue;
            }
            int n = 0;
            while (k < kRecords && lost[k])
                ++k, ++n;
            if (k < kRecords) gaps.push_back(n);
        }
        auto lines = [](const std::vector<trace_files::Rec>& recs) {
            std::vector<int> counts;
            for (const auto& r : recs)
                if (r.type == STRACE_INFO_TEXT) counts.push_back(std::atoi(reinterpret_cast<const char*>(r.data.data())));
            return counts;
        };
        auto numbers = [](const std::vector<trace_files::Rec>& recs) {
            std::vector<int> out;
            for (const auto& r : recs)
                if (r.type == STRACE_DCH_TN && r.data.size() == 2) out.push_back(r.data[0] | r.data[1] << 8);
            return out;
        };
        auto check = [&](const std::vector<trace_files::Rec>& recs, const char* where) {
            EXPECT_EQ(numbers(recs), whole) << where;
            EXPECT_EQ(lines(recs), gaps) << where;
        };
        const std::string left = [&] {
            std::ifstream in(temp, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        PutString(kTmpKey, u"TmpFile1", WinPath(temp));

        // Not now, and not deleted: the file stays as the crash left it.
        Answers() = {IDNO, IDNO};
        ASSERT_TRUE(Start());
        EXPECT_TRUE(Traces().empty());
        Stop();
        {
            std::ifstream in(temp, std::ios::binary);
            EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == left) << "written at a No";
        }
        EXPECT_EQ(TmpValue(1), WinPath(temp));

        // Recovered and shown, then left at the program's end: kept.
        startup_test::Boxes().clear();
        Answers() = {IDYES};
        ASSERT_TRUE(Start());
        ASSERT_EQ(Traces().size(), 1u);
        check(DocRecords(Traces()[0]), "shown");
        Stop();
        EXPECT_TRUE(fs::exists(temp)) << "deleted at the program's end, unsaved";
        EXPECT_EQ(TmpValue(1), WinPath(temp));

        // Offered again; closed with No at the question: kept.
        Answers() = {IDYES};
        ASSERT_TRUE(Start());
        ASSERT_EQ(Traces().size(), 1u);
        CTraceMDIDoc* doc = Traces()[0];
        POSITION pos = doc->GetFirstViewPosition();
        CFrameWnd* child = doc->GetNextView(pos)->GetParentFrame();
        ASSERT_NE(child, nullptr);
        Answers() = {IDNO};
        child->SendMessage(WM_CLOSE);
        qx::testkit::Pump();
        EXPECT_TRUE(Traces().empty());
        EXPECT_TRUE(fs::exists(temp)) << "deleted at a No";
        EXPECT_EQ(TmpValue(1), WinPath(temp));
        Stop();

        // Offered again, saved, closed: every whole record in the copy,
        // and only then the file goes.
        Answers() = {IDYES};
        ASSERT_TRUE(Start());
        ASSERT_EQ(Traces().size(), 1u);
        doc = Traces()[0];
        // A save that fails leaves the trace changed, and its file.
        EXPECT_FALSE(doc->OnSaveDocument(WinPath(root_ / "no folder" / "x.qtf").c_str()));
        EXPECT_TRUE(doc->IsModified());
        const fs::path saved = root_ / "saved.qtf";
        ASSERT_TRUE(doc->OnSaveDocument(WinPath(saved).c_str()));
        check(trace_files::Read(saved), "saved");
        EXPECT_TRUE(fs::exists(temp));
        if (!gaps.empty()) {
            // Whole records behind damage: the file was not written.
            std::ifstream in(temp, std::ios::binary);
            EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == left) << "written on disk";
        }
        pos = doc->GetFirstViewPosition();
        child = doc->GetNextView(pos)->GetParentFrame();
        child->SendMessage(WM_CLOSE);
        qx::testkit::Pump();
        EXPECT_TRUE(Traces().empty());
        EXPECT_FALSE(fs::exists(temp)) << "kept after a save that holds every record";
        EXPECT_EQ(TmpValue(1), u"<missing>");
        Stop();
        fs::remove(saved);
    }
}

// A program that ended while a trace without a file held its records in
// memory left a note of their count in the settings: the next start tells
// it and removes it; the note of an instance that still runs stays.
TEST_F(RecoveryTest, RecordsOnlyInMemoryAtACrashAreToldWithTheirCount) {
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    PutDword(kTmpKey, u"HeldInMemory3", 4321);
    PutDword(kTmpKey, u"HeldInMemoryBy3", DWORD(gone));
    PutDword(kTmpKey, u"HeldInMemory5", 77);
    PutDword(kTmpKey, u"HeldInMemoryBy5", DWORD(::getppid())); // runs
    ASSERT_TRUE(Start());
    std::vector<std::u16string> told;
    for (const auto& box : startup_test::Boxes())
        if (Has(box, u"mémoire")) told.push_back(box);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(Has(told[0], u"4321 enregistrements")) << qx::ToUtf8(told[0]);
    EXPECT_EQ(Dword(kTmpKey, u"HeldInMemory3"), 0xDEADBEEFu) << "removed";
    EXPECT_EQ(Dword(kTmpKey, u"HeldInMemory5"), 77u) << "another instance's";
}

} // namespace

} // namespace recovery_test
