// Where a recording's files go and who may read them: the recording's own
// file is this user's alone, in the automatic-save folder (made again when
// it was removed) or in a folder of this user's own inside the system's
// temporary folder; a saved trace takes the mode of any new file.
#include "recovery_fixture.h"

#include "testkit/lock_holder.h"
#include "win/shown_path.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace trace_test;

namespace recording_files_test {
namespace {

constexpr DEVICE_ID kCard = CardId(0, 0, 1);

bool Has(const std::u16string& text, const std::u16string& part) {
    return text.find(part) != std::u16string::npos;
}

mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

fs::path PathOf(CTraceMDIDoc* doc) {
    return qx::LinuxPath(doc->TraceFile().GetPath().GetString());
}

// Sets the process's umask for the test, and back.
class Umask {
public:
    explicit Umask(mode_t mask) : before_(::umask(mask)) {}
    ~Umask() { ::umask(before_); }

private:
    mode_t before_;
};

class RecordingFiles : public AnsweredFixture {
protected:
    fs::path OwnFolder() const {
        return root_ / "systemp" / ("quorix-recordings-" + std::to_string(::geteuid()));
    }
    // A new recording of the card, as the user starts one: its line chosen.
    void NewRecording() {
        qx::testkit::OnNextModal([](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, IDOK, 0); });
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        qx::testkit::Pump();
    }
    void SetAutoSavePath(const fs::path& folder) {
        PutString(startup_test::kVersionKey + u"\\AutoSave", u"AutoSavePath", WinPath(folder) + u"\\");
    }
};

// With a umask that lets everyone read, the recording's file is still this
// user's alone, in the automatic-save folder and in the fallback folder,
// and after an automatic save; the automatic save and a trace saved by the
// user follow the umask.
TEST_F(RecordingFiles, ARecordingIsThisUsersAloneAndASavedTraceFollowsTheUmask) {
    Umask open(0);
    for (const bool fallback : {false, true}) {
        SCOPED_TRACE(fallback ? "in the fallback folder" : "in the automatic-save folder");
        if (fallback) {
            std::ofstream(root_ / "plain") << "x";
            SetAutoSavePath(root_ / "plain" / "AutoSave");
        }
        CTraceMDIDoc* doc = StartRecordingCard();
        ASSERT_NE(doc, nullptr);
        const fs::path temp = PathOf(doc);
        if (fallback) {
            EXPECT_EQ(temp.parent_path(), OwnFolder());
            EXPECT_EQ(ModeOf(OwnFolder()), mode_t(0700));
        }
        EXPECT_EQ(ModeOf(temp), mode_t(0600));
        for (BYTE i = 0; i < 5; ++i)
            Deliver(Record(kCard, STRACE_DCH_TN, {i}));
        if (!fallback) {
            ASSERT_TRUE(doc->AutoSave());
            EXPECT_EQ(ModeOf(PathOf(doc)), mode_t(0600)) << "the file it goes on in";
            size_t saved = 0;
            for (const auto& e : fs::directory_iterator(docs_ / "Quorix(Plovex)" / "AutoSave"))
                if (e.path().extension() == ".qtf") {
                    ++saved;
                    EXPECT_EQ(ModeOf(e.path()), mode_t(0666)) << e.path();
                }
            EXPECT_EQ(saved, 1u);
        }
        const fs::path mine = root_ / (fallback ? "mine2.qtf" : "mine1.qtf");
        EXPECT_TRUE(doc->DoSave(WinPath(mine).c_str()));
        EXPECT_EQ(ModeOf(mine), mode_t(0666));
        Stop();
    }
}

// Only a folder of this user's own takes the fallback: a link in its place,
// or a folder of another user's, is refused and the recording is told as
// not made, with nothing written where they lead; a folder of this user's
// that others may enter is closed to them first.
TEST_F(RecordingFiles, TheFallbackFolderIsThisUsersOwn) {
    std::ofstream(root_ / "plain") << "x";
    SetAutoSavePath(root_ / "plain" / "AutoSave");
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    struct Case {
        const char* what;
        std::function<void()> make;
        bool taken;
    };
    const Case cases[] = {
        {"a link to another folder", [&] { fs::create_directory_symlink(elsewhere, OwnFolder()); }, false},
        {"another user's folder",
         [&] {
             fs::create_directories(OwnFolder());
             ASSERT_EQ(::chown(OwnFolder().c_str(), qx::testkit::NobodyUid(), qx::testkit::NobodyUid()), 0);
         },
         false},
        {"this user's, open to all",
         [&] {
             fs::create_directories(OwnFolder());
             ::chmod(OwnFolder().c_str(), 0777);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another user's folder" && ::geteuid() != 0) continue; // takes root
        std::error_code ec;
        fs::remove_all(OwnFolder(), ec);
        fs::remove(OwnFolder(), ec);
        c.make();
        startup_test::Boxes().clear();
        CTraceMDIDoc* doc = StartRecordingCard();
        const bool recording = doc && !PathOf(doc).empty();
        EXPECT_EQ(recording, c.taken);
        if (recording) {
            EXPECT_EQ(PathOf(doc).parent_path(), OwnFolder());
            EXPECT_EQ(ModeOf(OwnFolder()), mode_t(0700));
        } else {
            size_t told = 0;
            for (const auto& box : startup_test::Boxes())
                told += Has(box, qx::ShownPath(WinPath(OwnFolder())));
            EXPECT_EQ(told, 1u) << "told, with the folder";
            EXPECT_TRUE(fs::is_empty(elsewhere));
        }
        Stop();
    }
}

// The automatic-save folder removed after the start is made again at the
// next recording, which goes there without a word; one that cannot be made
// again is told as missing, with its path, and the recording goes to the
// fallback folder.
TEST_F(RecordingFiles, ARemovedAutoSaveFolderIsMadeAgainOrToldMissing) {
    const fs::path autoSave = docs_ / "Quorix(Plovex)" / "AutoSave";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(fs::is_directory(autoSave));
    Stop();
    InstallCards(1);
    ASSERT_TRUE(Start());
    fs::remove_all(autoSave);
    startup_test::Boxes().clear();
    NewRecording();
    ASSERT_EQ(Traces().size(), 1u);
    EXPECT_EQ(PathOf(Traces()[0]).parent_path(), autoSave);
    EXPECT_TRUE(startup_test::Boxes().empty());
    Stop();

    // Its parent gone too, and a file in the parent's place: not made again.
    const fs::path parent = root_ / "media";
    const fs::path far = parent / "AutoSave";
    fs::create_directories(far);
    SetAutoSavePath(far);
    ASSERT_TRUE(Start());
    fs::remove_all(parent);
    std::ofstream(parent) << "x";
    startup_test::Boxes().clear();
    NewRecording();
    ASSERT_EQ(Traces().size(), 1u);
    EXPECT_EQ(PathOf(Traces()[0]).parent_path(), OwnFolder());
    size_t told = 0;
    for (const auto& box : startup_test::Boxes()) {
        EXPECT_FALSE(Has(box, u"directory name is invalid")) << qx::ToUtf8(box);
        told += Has(box, u"n'existe pas et n'a pas pu être créé") && Has(box, qx::ShownPath(WinPath(far)));
    }
    EXPECT_EQ(told, 1u);
}

} // namespace
} // namespace recording_files_test
