// The files the program opens, held by another program or another user
// with every kind of lock, or only kept open: start-up, opening a trace and
// saving one each end without waiting for the holder to let go, the user
// is told where a file of the user's choosing is in use, and a recording
// another program holds is neither offered nor written.
#include "recordingfolders.h"
#include "recovery_fixture.h"

#include "testkit/lock_holder.h"
#include "win/lock_wait.h"
#include "win/registry_store.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>

using namespace trace_test;

namespace foreign_holders_test {
namespace {

using qx::testkit::ForeignLock;
using qx::testkit::LockHolder;
using std::chrono::milliseconds;

constexpr milliseconds kBound{300};

const std::u16string kTmpKey = startup_test::kVersionKey + u"\\TmpFile";

bool Has(const std::u16string& text, const std::u16string& part) {
    return text.find(part) != std::u16string::npos;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether a thread of this process sits in a lock call that waits (flock
// without LOCK_NB, F_SETLKW, F_OFD_SETLKW) on a descriptor of the file: it
// waits on whoever holds the file, for as long as they hold it.
bool WaitsOnLockOf(const fs::path& file) {
    std::error_code ec;
    const fs::path target = fs::canonical(file, ec);
    if (ec) return false;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
        std::ifstream in(task.path() / "syscall");
        long number = -1;
        unsigned long long fd = 0, how = 0;
        // "running", or the call's number and its arguments in hex.
        if (!(in >> number >> std::hex >> fd >> how)) continue;
        const bool waits = (number == SYS_flock && !(how & LOCK_NB)) ||
                           (number == SYS_fcntl && (how == F_SETLKW || how == F_OFD_SETLKW));
        if (waits && fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec) == target) return true;
    }
    return false;
}

// A holder that is ended when the program waits on its lock while a step
// runs (the step runs on the user-interface thread): the step then returns,
// and counts as having waited on the holder. Whether the program waits is
// seen in its threads' state, not in how long the step takes.
class Watched {
public:
    Watched(const fs::path& file, ForeignLock kind, uid_t uid = uid_t(-1))
        : file_(file), holder_(std::make_unique<LockHolder>(file.string(), kind, uid)) {}
    ~Watched() { End(); }
    bool Held() const { return holder_ && holder_->Held(); }
    int Error() const { return holder_ ? holder_->Error() : 0; }
    // Runs step; false when the program waited on the holder meanwhile.
    bool Within(const std::function<void()>& step) {
        bool done = false;
        std::thread watcher([this, &done] {
            std::unique_lock<std::mutex> guard(lock_);
            // Looked at again and again until the step returns: a wait on
            // the lock lasts as long as the holder, so none is missed.
            while (!ended_.wait_for(guard, milliseconds(2), [&done] { return done; }))
                if (WaitsOnLockOf(file_)) {
                    fired_ = true;
                    holder_.reset();
                    return;
                }
        });
        step();
        {
            std::lock_guard<std::mutex> guard(lock_);
            done = true;
        }
        ended_.notify_all();
        watcher.join();
        return !fired_;
    }
    void End() {
        std::lock_guard<std::mutex> guard(lock_);
        holder_.reset();
    }

private:
    const fs::path file_;
    std::mutex lock_;
    std::condition_variable ended_;
    std::unique_ptr<LockHolder> holder_;
    bool fired_ = false;
};

class ForeignHolders : public AnsweredFixture {
protected:
    void SetUp() override {
        AnsweredFixture::SetUp();
        qx::SetLockWaitBoundForTests(kBound);
    }
    void TearDown() override {
        AnsweredFixture::TearDown();
        qx::SetLockWaitBoundForTests(milliseconds(0));
    }
    // The boxes that name this file.
    std::vector<std::u16string> BoxesOf(const fs::path& file) const {
        std::vector<std::u16string> out;
        for (const auto& box : startup_test::Boxes())
            if (Has(box, qx::FromUtf8(file.filename().string()))) out.push_back(box);
        return out;
    }
};

// Who holds the file: this user's other program, or another user's (the
// file is then readable and writable by all, as on a shared folder).
struct Holder {
    ForeignLock kind;
    bool otherUser;
};
std::vector<Holder> EveryHolder() {
    std::vector<Holder> all;
    for (const ForeignLock kind : qx::testkit::kEveryForeignLock)
        for (const bool other : {false, true})
            if (!other || ::geteuid() == 0) all.push_back({kind, other});
    return all;
}
std::string NameOf(const Holder& h) {
    return std::string(qx::testkit::NameOf(h.kind)) + (h.otherUser ? " by another user" : "");
}
uid_t UidOf(const Holder& h) {
    return h.otherUser ? qx::testkit::NobodyUid() : uid_t(-1);
}

// A recording a crash left, held by another program at the next start: the
// start ends, the recording is neither offered nor changed, and it is
// offered at the start after the program let it go.
TEST_F(ForeignHolders, ARecordingHeldAtStartUpIsLeftAloneAndOfferedLater) {
    const fs::path dir = root_ / "tmp";
    fs::create_directories(dir);
    // Another user reaches it (a recording an earlier version left readable).
    ::chmod(root_.c_str(), 0755);
    ::chmod(dir.c_str(), 0755);
    std::vector<Holder> holders = EveryHolder();
    holders.push_back({ForeignLock::None, false}); // open, without a lock
    if (::geteuid() == 0) holders.push_back({ForeignLock::None, true});
    int n = 0;
    for (const Holder& h : holders) {
        SCOPED_TRACE(NameOf(h));
        const fs::path temp = LeaveRecording(dir, ("qtfH" + std::to_string(++n) + ".tmp").c_str(), 7);
        ASSERT_FALSE(temp.empty());
        ::chmod(temp.c_str(), 0666);
        PutString(kTmpKey, u"TmpFile1", WinPath(temp));
        const std::string before = Bytes(temp);
        struct stat was {};
        ::stat(temp.c_str(), &was);
        startup_test::Boxes().clear();
        {
            Watched holder(temp, h.kind, UidOf(h));
            ASSERT_TRUE(holder.Held()) << "errno " << holder.Error();
            Answers() = {IDYES};
            BOOL started = FALSE;
            EXPECT_TRUE(holder.Within([&] { started = Start(); })) << "the start waited on the holder";
            ASSERT_TRUE(started);
            EXPECT_TRUE(BoxesOf(temp).empty()) << "neither offered nor told";
            EXPECT_TRUE(Traces().empty());
            EXPECT_EQ(Bytes(temp), before) << "not written";
            struct stat now {};
            ::stat(temp.c_str(), &now);
            EXPECT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec);
            EXPECT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
            EXPECT_EQ(TmpValue(1), WinPath(temp)) << "kept for a later start";
            Stop();
        }
        // Let go: offered with every record.
        startup_test::Boxes().clear();
        Answers() = {IDYES};
        ASSERT_TRUE(Start());
        EXPECT_EQ(BoxesOf(temp).size(), 1u);
        auto traces = Traces();
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_EQ(traces[0]->GetRecordCount(), 7u);
        Stop();
    }
}

// A trace the user opens, and a trace the user saves over, that another
// program holds: each ends without waiting on the holder, is told once
// with the file's path and that it is in use, and the file is as it was;
// beside a program that only reads it, it opens.
TEST_F(ForeignHolders, OpeningOrSavingOverAHeldTraceIsToldAsInUse) {
    const fs::path source = root_ / "source.qtf";
    ASSERT_TRUE(trace_files::Write(source, {{STRACE_DCH_TN, {1, 2, 3}}, {STRACE_DCH_NT, {4}}}));
    ASSERT_TRUE(Start());
    CTraceMDIDoc* doc = dynamic_cast<CTraceMDIDoc*>(app_->OpenDocumentFile(WinPath(source).c_str()));
    ASSERT_NE(doc, nullptr);
    const fs::path held = root_ / "held.qtf";
    ASSERT_TRUE(trace_files::Write(held, {{STRACE_DCH_TN, {9}}}));
    ::chmod(held.c_str(), 0666);
    ::chmod(root_.c_str(), 0755);
    const std::string before = Bytes(held);
    for (const Holder& h : EveryHolder()) {
        SCOPED_TRACE(NameOf(h));
        Watched holder(held, h.kind, UidOf(h));
        ASSERT_TRUE(holder.Held()) << "errno " << holder.Error();
        // Opened: beside a program that only reads it, it opens.
        const bool onlyReads = h.kind == ForeignLock::FlockShared || h.kind == ForeignLock::OfdRead ||
                               h.kind == ForeignLock::PosixRead;
        startup_test::Boxes().clear();
        CDocument* opened = nullptr;
        EXPECT_TRUE(holder.Within([&] { opened = app_->OpenDocumentFile(WinPath(held).c_str()); }));
        qx::testkit::Pump();
        if (onlyReads) {
            EXPECT_NE(opened, nullptr);
            EXPECT_TRUE(BoxesOf(held).empty());
            if (opened) opened->OnCloseDocument();
        } else {
            EXPECT_EQ(opened, nullptr);
            ASSERT_EQ(BoxesOf(held).size(), 1u);
            EXPECT_TRUE(Has(BoxesOf(held)[0], u"utilisé par un autre programme")) << qx::ToUtf8(BoxesOf(held)[0]);
        }
        EXPECT_EQ(Traces().size(), 1u);
        // Saved over.
        startup_test::Boxes().clear();
        BOOL saved = TRUE;
        EXPECT_TRUE(holder.Within([&] { saved = doc->DoSave(WinPath(held).c_str()); }));
        EXPECT_FALSE(saved);
        qx::testkit::Pump();
        ASSERT_EQ(BoxesOf(held).size(), 1u);
        EXPECT_TRUE(Has(BoxesOf(held)[0], u"utilisé par un autre programme") &&
                    !Has(BoxesOf(held)[0], u"sharing violation"))
            << qx::ToUtf8(BoxesOf(held)[0]);
        EXPECT_EQ(Bytes(held), before);
    }
    // Let go, it opens.
    EXPECT_NE(app_->OpenDocumentFile(WinPath(held).c_str()), nullptr);
}

// The settings store's lock kept by another program through a whole start
// and a recording: the start ends without waiting on the holder, the
// changes it could not write are told once as the store in use, and the
// recording starts.
TEST_F(ForeignHolders, TheSettingsStoresLockKeptThroughAStart) {
    const fs::path lock = root_ / "reg" / "current-user.hive.lock";
    std::ofstream(lock).close();
    for (const ForeignLock kind : {ForeignLock::FlockShared, ForeignLock::FlockExclusive}) {
        SCOPED_TRACE(qx::testkit::NameOf(kind));
        startup_test::Boxes().clear();
        qx::ResetRegistryStoreForTests(); // as a new run of the program
        Watched holder(lock, kind);
        ASSERT_TRUE(holder.Held());
        CTraceMDIDoc* doc = nullptr;
        EXPECT_TRUE(holder.Within([&] { doc = StartRecordingCard(); })) << "the start waited on the holder";
        EXPECT_NE(doc, nullptr) << "the recording starts";
        // Told when the program is idle, or at its end.
        Stop();
        size_t told = 0;
        for (const auto& box : startup_test::Boxes())
            told += Has(box, u"réglages") && Has(box, u"utilisé par un autre programme");
        EXPECT_EQ(told, 1u);
    }
}

// The list of the folders recordings were put in, or its lock, held by
// another program with any lock: a start still finds the recording a folder
// of the list holds, and a recording starts without waiting on the holder.
TEST_F(ForeignHolders, TheFolderListHeldElsewhere) {
    const fs::path list = root_ / "reg" / "recording-folders.txt";
    const fs::path folder = root_ / "custom";
    fs::create_directories(folder);
    int n = 0;
    for (const bool lockFile : {false, true}) {
        for (const ForeignLock kind : qx::testkit::kEveryForeignLock) {
            if (lockFile && kind != ForeignLock::FlockShared && kind != ForeignLock::FlockExclusive) continue;
            SCOPED_TRACE(std::string(qx::testkit::NameOf(kind)) + (lockFile ? " of its lock" : ""));
            std::ofstream(list) << qx::ToUtf8(WinPath(folder)) << "\n";
            std::ofstream(list.string() + ".lock").close();
            const fs::path left = LeaveRecording(folder, ("qtfL" + std::to_string(++n) + ".tmp").c_str(), 3);
            ASSERT_FALSE(left.empty());
            startup_test::Boxes().clear();
            // The last start's folder written, if it was left waiting.
            ASSERT_TRUE(recording_folders::WaitForWriter(std::chrono::seconds(10)));
            Watched holder(lockFile ? fs::path(list.string() + ".lock") : list, kind);
            ASSERT_TRUE(holder.Held()) << "errno " << holder.Error();
            Answers() = {IDYES};
            CTraceMDIDoc* doc = nullptr;
            EXPECT_TRUE(holder.Within([&] { doc = StartRecordingCard(); }))
                << "the start waited on the holder";
            EXPECT_EQ(BoxesOf(left).size(), 1u) << "found and offered";
            EXPECT_EQ(Traces().size(), 2u) << "the recovered trace and the recording";
            Stop();
            // The recovered trace, closed unsaved, kept its file and value:
            // both go, so that the next start offers only the next one.
            std::error_code ec;
            fs::remove(left, ec);
            HKEY key = nullptr;
            if (RegOpenKeyExW(HKEY_CURRENT_USER, (startup_test::kVersionKey + u"\\TmpFile").c_str(), 0,
                              KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
                for (int v = 1; v <= 8; ++v)
                    RegDeleteValueW(key, (u"TmpFile" + qx::FromUtf8(std::to_string(v))).c_str());
                RegCloseKey(key);
            }
        }
    }
}

} // namespace
} // namespace foreign_holders_test
