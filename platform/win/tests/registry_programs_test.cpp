// The settings store shared by several programs of the suite, each a
// process of its own (this test program started again as a helper): many
// writing at once, one whose change another program keeps out, one that
// finds the store damaged. Every change a program was told was taken is in
// the store at the next start, also when the program was killed, or the
// program told that it is not.
#include <windows.h>

#include "testkit/lock_holder.h"
#include "win/codepage.h"
#include "win/lock_wait.h"
#include "win/registry_failures.h"
#include "win/registry_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace registry_programs_test {
namespace {

namespace fs = std::filesystem;
using qx::testkit::ForeignLock;
using qx::testkit::LockHolder;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The bound of lock_wait.h in these tests: short, so that a writer of the
// suite that waits in turn behind seven others outlasts it.
constexpr milliseconds kBound{100};
// Values each writer cycles through; its last write of each is the one kept.
constexpr int kNames = 21;

LSTATUS SetDword(HKEY key, const std::u16string& name, DWORD v) {
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, (const BYTE*)&v, 4);
}

HKEY CreateKey(const std::u16string& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

std::u16string U16(const std::string& s) {
    return qx::FromUtf8(s);
}

// ---- the helper program -------------------------------------------------------

// A program of the suite as this test program started again: QX_REG_HELPER
// names what it does, the store folder comes with the environment.
//   writer <name> <count>: writes <count> values into Software\Writers\<name>,
//     value "v<i % kNames>" = i, says "done" and ends (QX_REG_END=tidy) or
//     waits to be killed;
//   held <value>: sets Software\Held "v" = <value>, says "set <code>", then
//     ends as a program of the suite ends when it reads "end" (the held
//     changes written, and "told <n>" for the failures it would tell), or
//     waits to be killed.
int RunHelper(const char* mode) {
    if (const char* bound = getenv("QX_REG_BOUND_MS")) qx::SetLockWaitBoundForTests(milliseconds(atoi(bound)));
    const char* arg = getenv("QX_REG_ARG");
    const bool tidy = getenv("QX_REG_END") && strcmp(getenv("QX_REG_END"), "tidy") == 0;
    if (strcmp(mode, "writer") == 0) {
        const std::string name = arg ? arg : "w";
        const int count = atoi(getenv("QX_REG_COUNT"));
        HKEY key = CreateKey(U16("Software\\Writers\\" + name));
        if (!key) return 10;
        for (int i = 0; i < count; ++i)
            if (SetDword(key, U16("v" + std::to_string(i % kNames)), DWORD(i)) != ERROR_SUCCESS) return 11;
        RegCloseKey(key);
        printf("done\n");
        fflush(stdout);
        if (tidy) exit(0); // as a program that has no end-of-program write
        for (;;)
            pause();
    }
    if (strcmp(mode, "held") == 0) {
        HKEY key = CreateKey(u"Software\\Held");
        const LSTATUS set = key ? SetDword(key, u"v", DWORD(atoi(arg))) : -1;
        printf("set %ld\n", long(set));
        fflush(stdout);
        char line[16] = {};
        if (!fgets(line, sizeof line, stdin) || strncmp(line, "end", 3) != 0) {
            for (;;)
                pause();
        }
        qx::WriteHeldRegistryChanges();
        printf("told %zu\n", qx::TakeRegistryWriteFailures().size());
        fflush(stdout);
        exit(0);
    }
    return 99;
}

[[maybe_unused]] const int kHelper = [] {
    if (const char* mode = getenv("QX_REG_HELPER")) _exit(RunHelper(mode));
    return 0;
}();

// A helper program: its standard input and output are pipes of the test.
class Helper {
public:
    Helper(const char* mode, const std::string& arg, const std::string& end, int count = 0) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            setenv("QX_REG_HELPER", mode, 1);
            setenv("QX_REG_ARG", arg.c_str(), 1);
            setenv("QX_REG_END", end.c_str(), 1);
            setenv("QX_REG_COUNT", std::to_string(count).c_str(), 1);
            setenv("QX_REG_BOUND_MS", std::to_string(kBound.count()).c_str(), 1);
            execl("/proc/self/exe", "registry-helper", nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = fdopen(in[1], "w");
        fromChild_ = fdopen(out[0], "r");
    }
    ~Helper() {
        Kill();
        if (toChild_) fclose(toChild_);
        if (fromChild_) fclose(fromChild_);
    }
    // The helper's next line, without its end; empty when it ended.
    std::string Line() {
        char buf[128] = {};
        if (!fromChild_ || !fgets(buf, sizeof buf, fromChild_)) return {};
        std::string s(buf);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    void Say(const char* line) {
        fputs(line, toChild_);
        fflush(toChild_);
    }
    // Waits for the end: the exit code, or -signal.
    int Wait() {
        if (pid_ <= 0) return -1000;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }

private:
    pid_t pid_ = -1;
    FILE* toChild_ = nullptr;
    FILE* fromChild_ = nullptr;
};

class RegistryPrograms : public ::testing::Test {
public:
    void SetUp() override {
        char tmpl[] = "/tmp/qx_regprog_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        setenv("QX_REGISTRY_DIR", dir_.c_str(), 1);
        qx::SetLockWaitBoundForTests(kBound);
        qx::ResetRegistryStoreForTests();
    }
    void TearDown() override {
        qx::ResetRegistryStoreForTests();
        qx::SetLockWaitBoundForTests(milliseconds(0));
        unsetenv("QX_REGISTRY_DIR");
        fs::remove_all(dir_);
    }
    fs::path Hive() const { return dir_ / "current-user.hive"; }
    const fs::path& Dir() const { return dir_; }
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A value as the next start of a program reads it; -1 when missing.
    static long long Stored(const std::u16string& key, const std::u16string& name) {
        qx::ResetRegistryStoreForTests();
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return -1;
        DWORD v = 0, size = 4;
        const LSTATUS r = RegQueryValueExW(k, name.c_str(), nullptr, nullptr, (BYTE*)&v, &size);
        RegCloseKey(k);
        return r == ERROR_SUCCESS ? (long long)v : -1;
    }
    // Whether the store's file holds Software\Held "v" = value, as a
    // program reading it now would find.
    bool FileHolds(DWORD value) const {
        qx::reg::HiveData data;
        if (!qx::reg::ParseHive(Bytes(Hive()), data, nullptr)) return false;
        const qx::reg::Key* k = data.root.FindSubkey(u"Software");
        k = k ? k->FindSubkey(u"Held") : nullptr;
        const qx::reg::Value* v = k ? k->FindValue(u"v") : nullptr;
        return v && v->data.size() == 4 && memcmp(v->data.data(), &value, 4) == 0;
    }
    fs::path dir_;
};

// Two, three and eight programs writing at once, each ending as a program
// without an end-of-program write ends (tidy), or killed once its last
// write returned: the last write of every value is in the store.
void WriteAtOnce(RegistryPrograms& test, const char* end) {
    struct Row {
        int programs, count;
    };
    for (const Row row : {Row{2, 100}, Row{3, 80}, Row{8, 42}}) {
        SCOPED_TRACE(std::to_string(row.programs) + " programs, ending " + end);
        fs::remove_all(test.Dir());
        fs::create_directories(test.Dir());
        std::vector<std::unique_ptr<Helper>> writers;
        for (int w = 0; w < row.programs; ++w)
            writers.push_back(std::make_unique<Helper>("writer", "w" + std::to_string(w), end, row.count));
        for (auto& writer : writers)
            EXPECT_EQ(writer->Line(), "done");
        for (auto& writer : writers) {
            if (std::string(end) == "kill") writer->Kill();
            else EXPECT_EQ(writer->Wait(), 0);
        }
        int lost = 0;
        for (int w = 0; w < row.programs; ++w) {
            for (int n = 0; n < kNames; ++n) {
                const int last = (row.count - 1 - n) / kNames * kNames + n;
                const long long got = RegistryPrograms::Stored(U16("Software\\Writers\\w" + std::to_string(w)),
                                                               U16("v" + std::to_string(n)));
                if (got != last) ++lost;
            }
        }
        EXPECT_EQ(lost, 0) << "of " << row.programs * kNames << " last writes";
    }
}

TEST_F(RegistryPrograms, ProgramsWritingAtOnceAndEndingTidilyKeepEveryLastWrite) {
    WriteAtOnce(*this, "tidy");
}

TEST_F(RegistryPrograms, ProgramsWritingAtOnceAndKilledKeepEveryLastWrite) {
    WriteAtOnce(*this, "kill");
}

// A change made while another program keeps the store: taken at once, in
// the store as soon as that program lets go (written by the store's own
// thread, the program doing nothing more), so that a program killed later
// loses nothing; a program that ends while the store is still kept says so.
TEST_F(RegistryPrograms, AHeldChangeIsWrittenAsSoonAsTheHolderLetsGo) {
    struct Holder {
        ForeignLock kind;
        bool onLockFile;
    };
    for (const Holder holder : {Holder{ForeignLock::FlockExclusive, true}, Holder{ForeignLock::PosixWrite, false},
                                Holder{ForeignLock::OfdRead, false}}) {
        for (const char* how : {"let go, then tidy end", "let go, then killed", "kept past the end"}) {
            SCOPED_TRACE(std::string(qx::testkit::NameOf(holder.kind)) +
                         (holder.onLockFile ? " of the lock file, " : " of the file, ") + how);
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            qx::ResetRegistryStoreForTests();
            HKEY key = CreateKey(u"Software\\Held");
            ASSERT_EQ(SetDword(key, u"v", 1), ERROR_SUCCESS);
            RegCloseKey(key);
            std::ofstream(Hive().string() + ".lock", std::ios::app).close();
            auto lock = std::make_unique<LockHolder>(Hive().string() + (holder.onLockFile ? ".lock" : ""),
                                                     holder.kind);
            ASSERT_TRUE(lock->Held());

            const bool keptPastEnd = std::string(how) == "kept past the end";
            Helper program("held", "2", keptPastEnd || std::string(how).find("tidy") != std::string::npos
                                            ? "tidy"
                                            : "kill");
            EXPECT_EQ(program.Line(), "set 0") << "the change is taken";
            EXPECT_TRUE(FileHolds(1)) << "not written while kept";
            if (keptPastEnd) {
                program.Say("end\n");
                EXPECT_EQ(program.Line(), "told 1") << "the program says the change is not kept";
                EXPECT_EQ(program.Wait(), 0);
                lock.reset();
                EXPECT_EQ(Stored(u"Software\\Held", u"v"), 1);
                continue;
            }
            lock.reset();
            // The program does nothing more: the store's own thread writes.
            const Clock::time_point start = Clock::now();
            while (!FileHolds(2) && Clock::now() - start < std::chrono::seconds(10))
                std::this_thread::sleep_for(milliseconds(5));
            EXPECT_TRUE(FileHolds(2)) << "written once the holder let go";
            if (std::string(how).find("killed") != std::string::npos) {
                program.Kill();
            } else {
                program.Say("end\n");
                EXPECT_EQ(program.Line(), "told 0");
                EXPECT_EQ(program.Wait(), 0);
            }
            EXPECT_EQ(Stored(u"Software\\Held", u"v"), 2);
        }
    }
}

// A damaged store, cut short or with junk in the middle or at the end,
// found while another program keeps it or not: every value that reads is
// kept, a change made meanwhile goes on top, the store is written whole
// once the lock is had, and the damaged file is kept aside and noted with
// its path. The next start is no first start.
TEST_F(RegistryPrograms, ADamagedStoreKeepsEveryValueThatReads) {
    struct Damage {
        const char* name;
        std::string (*make)(const std::string& whole);
        int readable; // of the values "a" to "e"
    };
    const Damage damages[] = {
        {"cut short", [](const std::string& w) { return w.substr(0, w.find("\"d\"")); }, 3},
        {"junk in the middle",
         [](const std::string& w) {
             const size_t at = w.find("\"c\"");
             return w.substr(0, at) + "\x01\xff junk ]]] \"=\n" + w.substr(at);
         },
         5},
        {"junk at the end", [](const std::string& w) { return w + "[[[ \x02 junk\n\"x\"=dword:zz\n"; }, 5},
    };
    for (const Damage& damage : damages) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(std::string(damage.name) + (held ? ", kept by another program" : ""));
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            qx::ResetRegistryStoreForTests();
            HKEY key = CreateKey(u"Software\\Vendor\\Program");
            for (int i = 0; i < 5; ++i)
                ASSERT_EQ(SetDword(key, std::u16string(1, char16_t(u'a' + i)), DWORD(i + 1)), ERROR_SUCCESS);
            RegCloseKey(key);
            std::ofstream(Hive().string() + ".lock", std::ios::app).close();
            const std::string damaged = damage.make(Bytes(Hive()));
            std::ofstream(Hive(), std::ios::binary | std::ios::trunc) << damaged;
            auto lock = held ? std::make_unique<LockHolder>(Hive().string() + ".lock", ForeignLock::FlockExclusive)
                             : nullptr;

            // The start: every value that reads; a change.
            qx::ResetRegistryStoreForTests();
            key = CreateKey(u"Software\\Vendor\\Program");
            ASSERT_NE(key, nullptr);
            for (int i = 0; i < damage.readable; ++i) {
                DWORD v = 0, size = 4;
                EXPECT_EQ(RegQueryValueExW(key, std::u16string(1, char16_t(u'a' + i)).c_str(), nullptr, nullptr,
                                           (BYTE*)&v, &size),
                          ERROR_SUCCESS);
                EXPECT_EQ(v, DWORD(i + 1));
            }
            EXPECT_EQ(SetDword(key, u"new", 9), ERROR_SUCCESS);
            RegCloseKey(key);
            // The other program lets go; the end of the program.
            lock.reset();
            EXPECT_EQ(qx::WriteHeldRegistryChanges(), DWORD(ERROR_SUCCESS));
            EXPECT_TRUE(qx::TakeRegistryWriteFailures().empty());
            const auto asides = qx::TakeRegistrySetAsides();
            ASSERT_EQ(asides.size(), 1u) << "the damaged file is told";
            EXPECT_EQ(asides[0].file, qx::FromUtf8(Hive().string()));
            ASSERT_FALSE(asides[0].aside.empty());
            EXPECT_EQ(Bytes(qx::ToUtf8(asides[0].aside)), damaged) << "kept aside as it was";
            qx::reg::HiveData whole;
            EXPECT_TRUE(qx::reg::ParseHive(Bytes(Hive()), whole, nullptr)) << "written whole";

            // The next start.
            for (int i = 0; i < damage.readable; ++i)
                EXPECT_EQ(Stored(u"Software\\Vendor\\Program", std::u16string(1, char16_t(u'a' + i))), i + 1);
            EXPECT_EQ(Stored(u"Software\\Vendor\\Program", u"new"), 9);
            EXPECT_TRUE(qx::TakeRegistrySetAsides().empty()) << "nothing more set aside";
        }
    }
}

} // namespace
} // namespace registry_programs_test
