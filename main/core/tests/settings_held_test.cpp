// The settings store held by another program through a start and a quit,
// with every kind of lock on the store's file or its lock file: the start
// reads the settings as they stand and says nothing of damage, the quit
// writes what the start could not, or tells, once and with its reason, that
// it could not; no setting the store had is lost.
#include "startup_fixture.h"

// Xlib's None, from a test compiled in the same unit, would replace the
// holder's enumerator of that name.
#ifdef None
#undef None
#endif
#include "testkit/lock_holder.h"
#include "win/lock_wait.h"

#include <chrono>
#include <memory>

namespace settings_held_test {
namespace {

using namespace startup_test;
using qx::testkit::ForeignLock;
using qx::testkit::LockHolder;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kBound{300};

class SettingsHeld : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        qx::SetLockWaitBoundForTests(kBound);
    }
    void TearDown() override {
        StartupFixture::TearDown();
        qx::SetLockWaitBoundForTests(milliseconds(0));
    }
    static void DropValue(const std::u16string& path, const char16_t* name) {
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
        RegDeleteValueW(k, name);
        RegCloseKey(k);
    }
    static size_t Told(const std::u16string& part) {
        size_t n = 0;
        for (const auto& box : Boxes())
            n += box.find(part) != std::u16string::npos;
        return n;
    }
};

TEST_F(SettingsHeld, AStartAndAQuitWhileAnotherProgramHoldsTheStore) {
    const fs::path hive = root_ / "reg" / "current-user.hive";
    const std::u16string traces = WinPath(root_ / "my traces");
    fs::create_directories(root_ / "my traces");
    PutString(kVersionKey + u"\\Directory", u"QtfDir", traces);
    std::ofstream(hive.string() + ".lock", std::ios::app).close();
    for (const bool onLockFile : {false, true}) {
        for (const ForeignLock kind : qx::testkit::kEveryForeignLock) {
            // A holder of the lock file that takes no flock() keeps nothing out.
            const bool keepsOut =
                !onLockFile || kind == ForeignLock::FlockShared || kind == ForeignLock::FlockExclusive;
            for (const bool letGoBeforeQuit : {false, true}) {
                SCOPED_TRACE(std::string(qx::testkit::NameOf(kind)) + (onLockFile ? " of the lock file" : " of the file") +
                             (letGoBeforeQuit ? ", let go before the quit" : ", held through the quit"));
                // A setting the start writes back when it is missing.
                DropValue(kVersionKey, u"AutoConnectZodov");
                qx::ResetRegistryStoreForTests();     // as a new run of the program
                Boxes().clear();
                auto holder = std::make_unique<LockHolder>(hive.string() + (onLockFile ? ".lock" : ""), kind);
                ASSERT_TRUE(holder->Held()) << "errno " << holder->Error();

                const Clock::time_point start = Clock::now();
                ASSERT_TRUE(Start());
                EXPECT_LT(Clock::now() - start, milliseconds(8000));
                EXPECT_EQ(app_->m_strQtfDir, traces.c_str()) << "read as it stands";
                EXPECT_EQ(Told(u"ne peuvent être lus"), 0u) << "nothing declared damaged";

                if (letGoBeforeQuit) holder.reset();
                Stop();
                const bool lost = keepsOut && !letGoBeforeQuit;
                EXPECT_EQ(Told(u"réglages"), lost ? 1u : 0u);
                EXPECT_EQ(Told(u"utilisé par un autre programme"), lost ? 1u : 0u);
                holder.reset();
                qx::ResetRegistryStoreForTests();
                EXPECT_EQ(String(kVersionKey + u"\\Directory", u"QtfDir"), traces) << "nothing the store had is lost";
                EXPECT_EQ(Dword(kVersionKey, u"AutoConnectZodov"), lost ? 0xDEADBEEF : 0u)
                    << "written when it could be";
            }
        }
    }
}

} // namespace
} // namespace settings_held_test
