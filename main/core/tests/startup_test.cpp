// The program's start-up in the test process: what a first start writes,
// migration from an older version, and the starts that fail or go on
// without a library.
#include "installerdlg.h"
#include "resource.h"
#include "startup_fixture.h"
#include "trace_files.h"

#include <fstream>
#include <functional>

using namespace startup_test;

namespace {

// SetUp has already created the version key with a start-up delay and an installer address, so the
// mere existence of that key must not count as an earlier start. The expected values below are the
// program's defaults. Changing a default in the program means changing it here too.
TEST_F(StartupFixture, AFirstStartWritesEveryDefaultAndMakesTheDirectories) {
    // A registration of an earlier installation is replaced.
    PutString(u"Software\\Classes\\ZodovMessprotokoll.Document", u"", u"old");
    // The splash stays its default time, 2500 ms.
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kVersionKey.c_str(), 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
    // SetUp stored 0 here to suppress the splash. While that value stands, the start has no reason
    // to write its default, and the check for 2500 below would read 0.
    RegDeleteValueW(k, u"StartUpDelay");
    RegCloseKey(k);
    // The splash is modal for 2500 ms, so the limit for dialogs without an answer has to lie well
    // above that.
    qx::testkit::SetUnansweredTimeout(20000);
    // The caption names the product while the splash shows, too.
    std::u16string captionDuringSplash;
    // Registered before Start because the splash runs inside it. The caption is copied within the
    // handler since the splash is gone when Start returns. If the handler never runs, the string
    // stays empty and the comparison with "Quorix" fails.
    qx::testkit::OnNextModal([&captionDuringSplash](HWND) {
        if (CWnd* main = AfxGetMainWnd()) captionDuringSplash = qx::testkit::Text(main->m_hWnd);
    });
    ASSERT_TRUE(Start());
    // Frame gives null when the main window is missing or of another class. The assertion ends the
    // test here, before the lines below dereference it.
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Dword(kVersionKey, u"StartUpDelay"), 2500u);
    EXPECT_EQ(captionDuringSplash, u"Quorix");
    EXPECT_EQ(qx::testkit::Text(Frame()->m_hWnd), u"Quorix");
    EXPECT_TRUE(::IsWindowVisible(Frame()->m_hWnd));
    EXPECT_NE(::GetMenu(Frame()->m_hWnd), nullptr);
    EXPECT_TRUE(app_->IsFirstStart());
    // The result viewer is bound without a message.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(app_->GetResultTemplate(), nullptr);
    EXPECT_EQ(app_->GetOpenDocumentCount(), 0) << "a plain start opens no empty trace";

    // Dword returns 0xDEADBEEF for a value that is missing or not four bytes long, so reading 0
    // proves that the start really wrote a 0.
    for (const char16_t* name : {u"AutoConnectZodov", u"AutoSaveMPToXML", u"SetNo"})
        EXPECT_EQ(Dword(kVersionKey, name), 0u) << qx::ToUtf8(name);
    EXPECT_EQ(Dword(kVersionKey, u"MaxSet"), 10u);
    EXPECT_TRUE(Raw(kVersionKey, u"DecHori").empty()) << "read, never written";
    EXPECT_TRUE(Raw(kVersionKey, u"ShowRemSignals").empty());

    // The base ends in a backslash. OpenFile and AutoSavePath keep that ending, while the Hmp,
    // Hcn, Qtf and Filter folders are stored without one; the comparisons are exact, so the
    // difference matters.
    const std::u16string base = WinPath(docs_) + u"\\Quorix(Plovex)\\";
    EXPECT_EQ(std::u16string(app_->GetBaseDirectory()), base);
    const std::u16string dirKey = kVersionKey + u"\\Directory";
    EXPECT_EQ(String(dirKey, u"OpenFile"), base);
    EXPECT_EQ(String(dirKey, u"HmpDir"), base + u"Hmp");
    EXPECT_EQ(String(dirKey, u"HcnDir"), base + u"Hcn");
    EXPECT_EQ(String(dirKey, u"QtfDir"), base + u"Qtf");
    EXPECT_EQ(String(dirKey, u"FltDir"), base + u"Filter");
    for (const char* sub : {"Hmp", "Hcn", "Qtf", "Filter", "AutoSave"})
        EXPECT_TRUE(fs::is_directory(docs_ / "Quorix(Plovex)" / sub)) << sub;

    const std::u16string autoKey = kVersionKey + u"\\AutoSave";
    EXPECT_EQ(String(autoKey, u"AutoSavePath"), base + u"AutoSave\\");
    const std::pair<const char16_t*, DWORD> autoSave[] = {
        {u"AutoSaveFrameEnable", 0}, {u"AutoSaveFrameNo", 100000}, {u"AutoSaveFrameFlush", 25},
        {u"AutoSaveTimeEnabled", 0}, {u"AutoSaveTimeHour", 24},    {u"AutoSaveTimeDay", 0}};
    for (auto& [name, value] : autoSave)
        EXPECT_EQ(Dword(autoKey, name), value) << qx::ToUtf8(name);
    DWORD type = 0;
    // Raw reports the registry type through the pointer. The size is asserted before the copy
    // because memcpy takes eight bytes whatever the vector holds.
    auto time = Raw(autoKey, u"AutoSaveTime", &type);
    EXPECT_EQ(type, (DWORD)REG_BINARY);
    ASSERT_EQ(time.size(), 8u);
    DWORD words[2];
    memcpy(words, time.data(), 8);
    EXPECT_EQ(words[0], 126000u);
    EXPECT_EQ(words[1], 0u);

    EXPECT_EQ(String(kVersionKey + u"\\0\\Window", u"SetName"), u"Standard");
    // MaxSet is 10 and sets count from 0, so the names end at key 9. Set 0 is "Standard", sets 1
    // to 9 carry their own number, and key 10 must not exist.
    for (int n = 1; n < 10; ++n) {
        std::u16string key = kVersionKey + u"\\" + qx::FromUtf8(std::to_string(n)) + u"\\Window";
        EXPECT_EQ(String(key, u"SetName"), u"User defined " + qx::FromUtf8(std::to_string(n)));
    }
    EXPECT_EQ(String(kVersionKey + u"\\10\\Window", u"SetName"), u"<missing>");

    // The shell's file types, in the user's own classes.
    EXPECT_EQ(String(u"Software\\Classes\\.qtf", u""), u"ZodovMDI.Document");
    EXPECT_EQ(String(u"Software\\Classes\\ZodovMessprotokoll.Document", u""), u"<missing>");
    EXPECT_NE(String(kVersionKey, u"InstalledBuild"), u"<missing>");

    // The next start is not a first start and writes nothing new.
    Stop();
    // Start builds a new application object over the same registry folder, so what the first run
    // stored is all that tells the two starts apart.
    ASSERT_TRUE(Start());
    EXPECT_FALSE(app_->IsFirstStart());
}

TEST_F(StartupFixture, AUserOfAnOlderVersionKeepsValuesMigratedOnce) {
    // These values go under the 3.40.0 key only. The running version's key holds just what SetUp
    // put there, which must not keep the migration from happening.
    PutDword(kOldKey, u"DecHori", 1);
    PutDword(kOldKey, u"MaxSet", 3);
    PutString(kOldKey + u"\\1\\Window", u"SetName", u"Mine");
    // The older values are checked, not copied blindly: 150 frames and 0 hours come out as the
    // defaults 100000 and 24, while a flush value of 40 is accepted as it is.
    PutDword(kOldKey + u"\\AutoSave", u"AutoSaveFrameNo", 150);
    PutDword(kOldKey + u"\\AutoSave", u"AutoSaveTimeHour", 0);
    PutDword(kOldKey + u"\\AutoSave", u"AutoSaveFrameFlush", 40);
    ASSERT_TRUE(Start());
    EXPECT_EQ(app_->m_dwDecHori, 1u);
    EXPECT_EQ(app_->m_dwMaxSet, 3u);
    EXPECT_EQ(std::u16string(app_->m_strSetNames[1]), u"Mine");
    // The older key names set 1 only, so set 2 falls back to its default name.
    EXPECT_EQ(std::u16string(app_->m_strSetNames[2]), u"User defined 2");
    EXPECT_EQ(app_->m_dwAutoSaveFrameNo, 100000u);
    EXPECT_EQ(app_->m_dwAutoSaveTimeHour, 24u);
    EXPECT_EQ(app_->m_dwAutoSaveFrameFlush, 40u);
    EXPECT_EQ(Dword(kVersionKey, u"DecHori"), 1u) << "written into the running version's key";
    Stop();

    // A later change of the older key is not taken over again.
    PutDword(kOldKey, u"DecHori", 0);
    ASSERT_TRUE(Start());
    // The first start stored 1 under the running version's key, and that copy wins over the 0 now
    // in the older key.
    EXPECT_EQ(app_->m_dwDecHori, 1u);
}

TEST_F(StartupFixture, WindowSetCountAndCurrentSetAreKeptInRange) {
    // A count of 20 is cut to 16. Set 12 does not exist among 10 sets, so the current set falls
    // back to 0, not to the last one. Set 15 is the last of 16 and stays.
    struct {
        DWORD maxSet, setNo, wantMax, wantNo;
    } cases[] = {{20, 3, 16, 3}, {10, 12, 10, 0}, {16, 15, 16, 15}};
    for (auto& c : cases) {
        PutDword(kVersionKey, u"MaxSet", c.maxSet);
        PutDword(kVersionKey, u"SetNo", c.setNo);
        ASSERT_TRUE(Start());
        EXPECT_EQ(app_->m_dwMaxSet, c.wantMax) << c.maxSet;
        EXPECT_EQ(app_->m_dwSetNo, c.wantNo) << c.setNo;
        // The highest index still in range must have a name: for a count of 16 that is index 15.
        EXPECT_FALSE(app_->m_strSetNames[c.wantMax - 1].IsEmpty());
        // Each round needs its own full shutdown. Stop also removes the queued WM_QUIT, which
        // would end the next start's first modal loop.
        Stop();
    }
}

TEST_F(StartupFixture, AnUnwritableHiveEndsTheStart) {
    fs::path blocked = root_ / "blocked";
    // A regular file stands where the registry folder should be. No hive can be created below it,
    // even by a user whom file permissions would not stop.
    std::ofstream(blocked) << "";
    setenv("QX_REGISTRY_DIR", blocked.c_str(), 1);
    // The variable alone is not enough, as the store was already used by SetUp; the reset follows
    // the change, in the same order as there.
    qx::ResetRegistryStoreForTests();
    EXPECT_FALSE(Start());
    EXPECT_EQ(Boxes(),
              (std::vector<std::u16string>{u"Current user have not enough access rights to the registry!"}));
    // A failed Start leaves app_ in place, so it can still be examined. Stop accepts an
    // application without a main window.
    EXPECT_EQ(app_->m_pMainWnd, nullptr);
}

// Without an installer address a start asks for it, unless another
// instance is asking at that moment: then only that one asks.
TEST_F(StartupFixture, OnlyOneInstanceAsksForTheInstallerAddress) {
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (kVersionKey + u"\\Installer").c_str(), 0, KEY_ALL_ACCESS, &k),
              ERROR_SUCCESS);
    RegDeleteValueW(k, u"Installer0");
    RegCloseKey(k);
    {
        // Another instance shows its dialog.
        CAInstallerDlg::AskingTurn other;
        ASSERT_TRUE(other.Taken());
        CAInstallerDlg::AskingTurn second;
        EXPECT_FALSE(second.Taken());
        ASSERT_TRUE(Start());
        // No handler is registered for this start, so a dialog shown here would go unanswered and
        // be reported as a problem. Taking the list also empties it before TearDown looks.
        EXPECT_TRUE(qx::testkit::TakeProblems().empty()) << "a second instance asked";
        Stop();
    }
    // Alone, it asks; its answer is stored.
    bool asked = false;
    // With the start-up delay at 0 there is no splash, so the next modal window is the installer
    // dialog. Looking for its first line confirms that before the answer is typed.
    qx::testkit::OnNextModal([&](HWND dlg) {
        asked = ::GetDlgItem(dlg, IDC_INSTALLER_LINE0) != nullptr;
        ::SetDlgItemTextW(dlg, IDC_INSTALLER_LINE0, u"Pose et Cie");
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    ASSERT_TRUE(Start());
    EXPECT_TRUE(asked);
    EXPECT_EQ(String(kVersionKey + u"\\Installer", u"Installer0"), u"Pose et Cie");
}

// A settings store that cannot be read whole, cut at several places: it is
// kept aside under a name the user is told, and the start goes on with what
// still reads of it (the installer address asked for only when it is lost).
TEST_F(StartupFixture, ASettingsStoreCutShortIsKeptAsideAndTold) {
    // A complete start and stop produces an intact hive. Every cut below is taken from this one
    // copy, so a round does not depend on what the previous one left in the file.
    ASSERT_TRUE(Start());
    Stop();
    const fs::path reg = root_ / "reg";
    const fs::path hive = reg / "current-user.hive";
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string whole = read(hive);
    const size_t installer = whole.find("Installateur");
    ASSERT_NE(installer, std::string::npos);
    struct Cut {
        const char* what;
        size_t at;
        bool installerLost;
    };
    // The first cut keeps only what precedes the first section. The second ends just before the
    // line holding "Installateur", so that line is lost whole. The third leaves "Inst" of the
    // string, which must count as lost, not as a short address. The last drops only the end mark:
    // the address survives, yet the store still counts as damaged.
    const Cut cuts[] = {
        {"after the header", whole.find("\n[") + 1, true},
        {"at the end of a line", whole.rfind('\n', installer) + 1, true},
        {"inside a string", installer + 4, true},
        {"before the end mark", whole.rfind("; end of hive"), false},
    };
    const std::u16string base = WinPath(docs_) + u"\\Quorix(Plovex)\\";
    qx::testkit::SetUnansweredTimeout(20000);
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        // The temporary stream is closed at the end of this statement, so the shortened file is on
        // disk before the store is reset and read again.
        std::ofstream(hive, std::ios::binary | std::ios::trunc) << whole.substr(0, c.at);
        qx::ResetRegistryStoreForTests();
        Boxes().clear();
        // The splash runs its default time; the installer address is not given.
        bool askedInstaller = false;
        // The splash may come before the installer dialog. A modal window without the installer
        // line is left alone and the handler registers itself again for the next one; a
        // std::function is used so that the lambda can refer to itself.
        std::function<void(HWND)> answer = [&](HWND dlg) {
            if (!::GetDlgItem(dlg, IDC_INSTALLER_LINE0)) return qx::testkit::OnNextModal(answer);
            askedInstaller = true;
            qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
        };
        // Registered only when the dialog is expected, since an unused handler would stay waiting
        // and answer a window of a later round.
        if (c.installerLost) qx::testkit::OnNextModal(answer);
        ASSERT_TRUE(Start());
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(reg))
            if (e.path().filename().string().rfind("current-user.hive.damaged-", 0) == 0)
                aside.push_back(e.path());
        // One damaged start makes one copy. The assertion also protects the accesses to aside[0]
        // below.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read(aside[0]), whole.substr(0, c.at)) << "kept as it was";
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_NE(Boxes()[0].find(qx::FromUtf8(aside[0].string())), std::u16string::npos)
            << qx::ToUtf8(Boxes()[0]);
        EXPECT_NE(Boxes()[0].find(u"Ce qui a pu être lu est conservé"), std::u16string::npos);
        EXPECT_EQ(askedInstaller, c.installerLost);
        // Whether this entry was read from the remains or written anew as a default, the result
        // must be the same folder.
        EXPECT_EQ(String(kVersionKey + u"\\Directory", u"QtfDir"), base + u"Qtf");
        Stop();
        // The next round again expects a single copy in this folder.
        fs::remove(aside[0]);
    }
}

// A folder holding only the given libraries (links to the built ones),
// named as the program asks for them.
class LibraryFolder {
public:
    explicit LibraryFolder(const fs::path& dir) : dir_(dir) { fs::create_directories(dir_); }
    // The built file can have another name than the one the program looks for, which lets a test
    // decoder stand in as QXDecode.so.
    void Link(const char* builtName, const char* asName) {
        fs::create_symlink(fs::path(QX_TEST_BIN_DIR) / builtName, dir_ / asName);
    }
    void Junk(const char* asName) { std::ofstream(dir_ / asName) << "not a library"; }
    // Replaces the library path instead of extending it, so a library not linked here is missing
    // for the program. It has to be called before Start; SetUp restores the path for the next
    // test.
    void Use() const { setenv("QX_DLL_PATH", dir_.c_str(), 1); }

private:
    fs::path dir_;
};

TEST_F(StartupFixture, WithoutAUsableDecoderTheStartEnds) {
    struct Case {
        const char* what;
        const char* builtDecoder; // nullptr: none; "" junk
        std::vector<std::u16string> extra;
    } cases[] = {
        {"no decoder", nullptr, {}},
        {"a file that does not load", "", {}},
        {"a decoder without Version", "QxTestNoVersionLib.so", {}},
        {"a newer decoder", "QxTestNewerLib.so", {u"conflict"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A folder for each case, libs0 to libs3, because a link cannot be created over the name
        // left by the case before.
        LibraryFolder libs(root_ / ("libs" + std::to_string(n++)));
        if (c.builtDecoder && *c.builtDecoder)
            libs.Link(c.builtDecoder, "QXDecode.so");
        else if (c.builtDecoder)
            libs.Junk("QXDecode.so");
        libs.Use();
        Boxes().clear();
        EXPECT_FALSE(Start()) << c.what;
        EXPECT_EQ(app_->m_pMainWnd, nullptr) << c.what;
        // The folder never holds the QXMEASPROT library, so its message comes first in each case.
        // That one alone does not end the start; the decoder's does.
        std::vector<std::u16string> want{Missing(u"QXMEASPROT.DLL")};
        if (!c.extra.empty()) {
            WCHAR path[MAX_PATH] = {};
            // The message names the module by its full path. Loading it by the program's name for
            // it, with the same library path still set, yields the path as the loader spells it.
            HMODULE h = ::LoadLibraryW(u"QXDecode.dll");
            ASSERT_NE(h, nullptr);
            ::GetModuleFileNameW(h, path, MAX_PATH);
            ::FreeLibrary(h);
            // The versions hold the major number in the upper 16 bits and the minor in the lower:
            // 0x3002C is 3 and 0x2C = 44, matching the 3.44.0 registry key, and 0x3002D is 3.45.
            // The conflict message comes before the one about the missing decoder.
            want.push_back(u"Version conflict in module [" + std::u16string(path) +
                           u"]!\nApplication version: 0x3002C\nModule version: 0x3002D");
        }
        want.push_back(Missing(u"QXDECODE.DLL"));
        EXPECT_EQ(Boxes(), want) << c.what;
        Stop();
    }
}

TEST_F(StartupFixture, WithoutTheSplashLibraryTheStartGoesOn) {
    LibraryFolder libs(root_ / "libs");
    libs.Link("QXDecode.so", "QXDecode.so");
    libs.Use();
    ASSERT_TRUE(Start());
    // Both messages are shown and the start still succeeds: of the three libraries, only the
    // decoder is indispensable.
    EXPECT_EQ(Boxes(), (std::vector<std::u16string>{Missing(u"QXMEASPROT.DLL"), Missing(u"QXSPLASH.DLL")}));
    EXPECT_TRUE(::IsWindowVisible(Frame()->m_hWnd));
}

TEST_F(StartupFixture, ADdeStartShowsNoSplashAndStaysHidden) {
    ASSERT_TRUE(Start({"/dde"}));
    EXPECT_TRUE(app_->WasDdeStart());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(::IsWindowVisible(Frame()->m_hWnd)) << "hidden until the shell's request comes";
}

TEST_F(StartupFixture, AutoSaveMPToXMLStartsMinimized) {
    PutDword(kVersionKey, u"AutoSaveMPToXML", 1);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(::IsIconic(Frame()->m_hWnd));
}

// A new user's first start copies the installation's sample trace,
// protocols and configuration into the standard folders, where the open
// dialogs and the configuration management list them.
TEST_F(StartupFixture, AFirstStartCopiesTheInstalledSamplesIntoTheStandardFolders) {
    // Has to be a named object made before Start: it holds the program folder's lock and removes
    // its samples when it is destroyed at the end of the test.
    const SamplesBesideProgram installed;
    ASSERT_TRUE(Start());
    const fs::path base = docs_ / "Quorix(Plovex)";
    for (const char* sub : SamplesBesideProgram::kFolders)
        EXPECT_TRUE(fs::is_regular_file(base / sub / SamplesBesideProgram::FileOf(sub))) << sub;
    EXPECT_EQ(std::u16string(app_->m_strHcnDir.GetString()), WinPath(base / "Hcn"));
}

TEST_F(StartupFixture, TheBaseIsAlwaysAUsersFolderNeverTheProgramsOwn) {
    // No other test process puts samples beside the program meanwhile.
    const ProgramFolderLock held;
    const fs::path besideProgram = held.Folder() / "Quorix(Plovex)";
    // The folder may already be there from the build, so the test compares before and after
    // instead of demanding that it is absent.
    const bool existedBefore = fs::exists(besideProgram);
    // A path below a regular file cannot be created, which forces the second case to fall back to
    // the folder under XDG_DATA_HOME.
    std::ofstream(root_ / "file") << "not a folder";
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    const struct {
        fs::path documents; // XDG_DOCUMENTS_DIR
        fs::path base;      // where the standard folders go
    } cases[] = {
        {root_ / "new docs", root_ / "new docs" / "Quorix(Plovex)"}, // created when missing
        {root_ / "file" / "docs", root_ / "data" / "Quorix(Plovex)"}, // cannot be made
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.documents.string());
        setenv("XDG_DOCUMENTS_DIR", c.documents.c_str(), 1);
        ASSERT_TRUE(Start());
        EXPECT_EQ(std::u16string(app_->GetBaseDirectory()), WinPath(c.base) + u"\\");
        for (const char* sub : {"Hmp", "Hcn", "Qtf", "Filter", "AutoSave"})
            EXPECT_TRUE(fs::is_directory(c.base / sub)) << sub;
        // The folders chosen in this round are stored in the registry. Unless both keys are
        // deleted after the stop, the second case would find the first one's paths there.
        Stop();
        // The next start chooses its folders anew.
        for (const char16_t* key : {u"\\Directory", u"\\AutoSave"})
            ::RegDeleteKeyW(HKEY_CURRENT_USER, (kVersionKey + key).c_str());
    }
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(fs::exists(besideProgram), existedBefore) << "nothing written beside the program";
}

TEST_F(StartupFixture, AFileOnTheCommandLineIsOpenedBesideTheSwitches) {
    fs::path trace = root_ / "a.qtf";
    ASSERT_TRUE(trace_files::Write(trace, {{0x50, {1, 2}}}));
    // /WT and then /RC each open the source selection; both are cancelled.
    int selections = 0;
    // One handler is queued for each expected dialog. Control 1056 identifies the source
    // selection, so another modal window would be cancelled too but not counted.
    for (int i = 0; i < 2; ++i)
        qx::testkit::OnNextModal([&selections](HWND dlg) {
            if (::GetDlgItem(dlg, 1056)) ++selections;
            ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
        });
    // The file stands between two switches and must be recognised there. The second switch is
    // given in lower case and still has to take effect.
    ASSERT_TRUE(Start({"/WT:213", trace.string(), "/rc"}));
    EXPECT_EQ(selections, 2);
    EXPECT_EQ(app_->GetOpenDocumentCount(), 1);
    // The switches keep what the command line asked for, while the option block holds what is
    // still pending. That is why the serial preselection is true here and already 0 in the block.
    const StartSwitches& sw = app_->GetStartSwitches();
    EXPECT_TRUE(sw.bWT);
    EXPECT_TRUE(sw.bSerialPreselect);
    const QX_OPTION_BLOCK& block = app_->GetOptionBlock();
    EXPECT_EQ(block.dwAutoSelect, 0u);
    EXPECT_EQ(block.dwNewTrace, 0u);
    EXPECT_EQ(block.dwFreeDevices, 0u);
    EXPECT_EQ(block.dwSingleShot, 0u);
    // The source selection took the serial preselection (it acts once).
    EXPECT_EQ(block.dwSerialPreselect, 0u);
}

} // namespace
