// The settings store while another program holds it past the bound: its
// file or its lock file, with every kind of lock. A start reads the settings
// as they stand, a change is kept and shown, the end tries it again and
// notes it with its reason when it still cannot be written, and nothing of
// it is lost once the other program lets go.
#include <windows.h>

#include "child_process.h"
#include "testkit/lock_holder.h"
#include "win/codepage.h"
#include "win/lock_wait.h"
#include "win/registry_failures.h"
#include "win/registry_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <utility>

namespace registry_held_test {
namespace {

namespace fs = std::filesystem;
using qx::testkit::ForeignLock;
using qx::testkit::LockHolder;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kBound{300};
// What a busy machine may add to a wait of the bound.
constexpr milliseconds kSlack{3000};

class RegistryHeld : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qx_regheld_XXXXXX";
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
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static HKEY Open() {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Held", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    static LSTATUS Set(HKEY key, const char16_t* name, DWORD v) {
        return RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE*)&v, 4);
    }
    static DWORD Get(HKEY key, const char16_t* name) {
        DWORD v = 0, size = 4;
        return RegQueryValueExW(key, name, nullptr, nullptr, (BYTE*)&v, &size) == ERROR_SUCCESS ? v : 0;
    }
    // The settings a run left: "a"=1 and "b"=2.
    void Known() {
        HKEY key = Open();
        ASSERT_EQ(Set(key, u"a", 1), ERROR_SUCCESS);
        ASSERT_EQ(Set(key, u"b", 2), ERROR_SUCCESS);
        RegCloseKey(key);
        std::ofstream(Hive().string() + ".lock", std::ios::app).close();
        qx::ResetRegistryStoreForTests(); // the next run of the program
    }
    // What a new run of the program reads: these values, each.
    static void ExpectStored(std::initializer_list<std::pair<const char16_t*, DWORD>> values) {
        qx::ResetRegistryStoreForTests();
        HKEY key = Open();
        for (const auto& [name, value] : values)
            EXPECT_EQ(Get(key, name), value) << qx::ToUtf8(name);
        RegCloseKey(key);
    }
    fs::path dir_;
};

// Whether a holder of that kind keeps our writes out: a flock of the lock
// file; any lock of the settings file itself.
bool KeepsWritesOut(bool onLockFile, ForeignLock kind) {
    return !onLockFile || kind == ForeignLock::FlockShared || kind == ForeignLock::FlockExclusive;
}

// Start, a change, the end and the end again after the holder let go, for
// every holder of the file and of its lock file.
TEST_F(RegistryHeld, AChangeIsKeptTriedAgainAndToldWhenItCannotBeWritten) {
    for (const bool onLockFile : {false, true}) {
        for (const ForeignLock kind : qx::testkit::kEveryForeignLock) {
            SCOPED_TRACE(std::string(qx::testkit::NameOf(kind)) + (onLockFile ? " of the lock file" : " of the file"));
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            qx::ResetRegistryStoreForTests();
            Known();
            const std::string before = Bytes(Hive());
            auto holder = std::make_unique<LockHolder>(Hive().string() + (onLockFile ? ".lock" : ""), kind);
            ASSERT_TRUE(holder->Held()) << "errno " << holder->Error();
            const bool out = KeepsWritesOut(onLockFile, kind);

            // Start: read as they stand, nothing set aside.
            HKEY key = Open();
            EXPECT_EQ(Get(key, u"a"), 1u);
            EXPECT_EQ(Get(key, u"b"), 2u);
            EXPECT_TRUE(qx::TakeRegistrySetAsides().empty());

            // Save: each change returns within the bound, kept and shown.
            const Clock::time_point start = Clock::now();
            EXPECT_EQ(Set(key, u"b", 20), ERROR_SUCCESS);
            EXPECT_EQ(Set(key, u"c", 30), ERROR_SUCCESS);
            EXPECT_LT(Clock::now() - start, kBound + kSlack) << "a run of changes waits the bound once";
            EXPECT_EQ(Get(key, u"b"), 20u);
            EXPECT_EQ(Get(key, u"c"), 30u);
            EXPECT_TRUE(qx::TakeRegistryWriteFailures().empty()) << "nothing lost yet";
            if (out) {
                EXPECT_EQ(Bytes(Hive()), before);
            }

            // Quit while it is held: not written, told once with its reason.
            const DWORD end = qx::WriteHeldRegistryChanges();
            const auto failures = qx::TakeRegistryWriteFailures();
            if (out) {
                EXPECT_EQ(end, DWORD(ERROR_SHARING_VIOLATION));
                ASSERT_EQ(failures.size(), 1u);
                EXPECT_EQ(failures[0].file, qx::FromUtf8(Hive().string()));
                EXPECT_EQ(failures[0].error, DWORD(ERROR_SHARING_VIOLATION));
                EXPECT_EQ(Bytes(Hive()), before) << "the file is as it was";
            } else {
                EXPECT_EQ(end, DWORD(ERROR_SUCCESS));
                EXPECT_TRUE(failures.empty());
            }

            // The holder lets go: tried again, every value written.
            holder.reset();
            EXPECT_EQ(qx::WriteHeldRegistryChanges(), DWORD(ERROR_SUCCESS));
            EXPECT_TRUE(qx::TakeRegistryWriteFailures().empty());
            RegCloseKey(key);
            ExpectStored({{u"a", 1}, {u"b", 20}, {u"c", 30}});
        }
    }
}

// Changes held back are applied again to what another program wrote
// meanwhile, and written with the next change that has the file: neither
// side's values are lost, and a key made while held keeps its handle.
TEST_F(RegistryHeld, HeldChangesMeetAnotherProgramsWrite) {
    Known();
    auto holder = std::make_unique<LockHolder>(Hive().string(), ForeignLock::PosixWrite);
    ASSERT_TRUE(holder->Held());
    HKEY key = Open();
    ASSERT_EQ(Set(key, u"mine", 7), ERROR_SUCCESS);
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExW(key, u"Made\\Deeper", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(Set(made, u"deep", 8), ERROR_SUCCESS);
    holder.reset();
    // Another program writes its own value into the file meanwhile.
    ASSERT_EQ(qxtest::RunInChild([] {
                  qx::ResetRegistryStoreForTests();
                  HKEY theirs = Open();
                  CHILD_CHECK(Set(theirs, u"theirs", 5) == ERROR_SUCCESS);
                  RegCloseKey(theirs);
                  return 0;
              }),
              0);
    // The held changes go out with the end's write.
    EXPECT_EQ(qx::WriteHeldRegistryChanges(), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(Set(made, u"after", 9), ERROR_SUCCESS) << "the handle of the key made while held still names it";
    RegCloseKey(made);
    RegCloseKey(key);
    ExpectStored({{u"a", 1}, {u"mine", 7}, {u"theirs", 5}});
    key = Open();
    ASSERT_EQ(RegOpenKeyExW(key, u"Made\\Deeper", 0, KEY_READ, &made), ERROR_SUCCESS);
    EXPECT_EQ(Get(made, u"deep"), 8u);
    EXPECT_EQ(Get(made, u"after"), 9u);
    RegCloseKey(made);
    RegCloseKey(key);
}

// A settings file that does not read whole while another program keeps
// its lock past the bound (it may be writing it in place) is not declared
// damaged: what reads of it is used, nothing is set aside, and the file is
// read again once the other program is done.
TEST_F(RegistryHeld, AFileCutWhileItsLockIsHeldIsReadAsItStands) {
    Known();
    const std::string whole = Bytes(Hive());
    const std::string cut = whole.substr(0, whole.find("\"b\""));
    ASSERT_LT(cut.size(), whole.size());
    auto holder = std::make_unique<LockHolder>(Hive().string() + ".lock", ForeignLock::FlockExclusive);
    ASSERT_TRUE(holder->Held());
    std::ofstream(Hive(), std::ios::binary | std::ios::trunc) << cut;
    HKEY key = Open();
    EXPECT_EQ(Get(key, u"a"), 1u) << "read as it stands";
    EXPECT_TRUE(qx::TakeRegistrySetAsides().empty()) << "not declared damaged";
    EXPECT_EQ(Bytes(Hive()), cut) << "left where it is";
    // The other program finishes its write and lets go.
    std::ofstream(Hive(), std::ios::binary | std::ios::trunc) << whole;
    holder.reset();
    EXPECT_EQ(Get(key, u"b"), 2u);
    EXPECT_EQ(Set(key, u"c", 3), ERROR_SUCCESS);
    RegCloseKey(key);
    ExpectStored({{u"a", 1}, {u"b", 2}, {u"c", 3}});
}

} // namespace
} // namespace registry_held_test
