// Starts the program's application object in the test process, headless,
// with its own registry folder, documents folder and library folder, and
// records the message boxes it shows.
#pragma once

#include "mainfrm.h"
#include "zodovmdi.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace startup_test {

namespace fs = std::filesystem;

inline std::vector<std::u16string>& Boxes() {
    static std::vector<std::u16string> boxes;
    return boxes;
}

inline int RecordBox(HWND, LPCWSTR text, LPCWSTR, UINT) {
    Boxes().push_back(text ? text : u"");
    return IDOK;
}

// The Windows form of a Linux path (backslashes).
inline std::u16string WinPath(const fs::path& p) {
    std::u16string s = qx::FromUtf8(p.string());
    for (auto& c : s)
        if (c == u'/') c = u'\\';
    return s;
}

inline const std::u16string kVersionKey = u"SOFTWARE\\Tarvo GmbH Vornel\\Quorix(Plovex)\\3.44.0";
inline const std::u16string kOldKey = u"SOFTWARE\\Tarvo GmbH Vornel\\Quorix(Plovex)\\3.40.0";

// The folder of the test program, which every test process of this build
// shares. A test that puts a file there, or expects one missing, holds this
// for its run: the same test of another process running at the same time
// waits for it, and so never sees the other one's file. The lock is taken
// on the folder itself, so that no file is left behind.
class ProgramFolderLock {
public:
    ProgramFolderLock() {
        WCHAR program[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, program, MAX_PATH);
        folder_ = fs::path(qx::ToUtf8(program)).parent_path();
        lock_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock_ >= 0) ::flock(lock_, LOCK_EX);
    }
    ~ProgramFolderLock() {
        if (lock_ >= 0) ::close(lock_); // ends the lock
    }
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_;
    int lock_ = -1;
};

// The manual's place beside the test program; a manual it put there goes
// with it.
class ManualBesideProgram : public ProgramFolderLock {
public:
    ManualBesideProgram() : path_(Folder() / "Quorix_Manual.pdf") {}
    ~ManualBesideProgram() {
        std::error_code ec;
        if (put_) fs::remove(path_, ec);
    }

    const fs::path& Path() const { return path_; }
    bool Put() {
        put_ = true;
        return static_cast<bool>(std::ofstream(path_) << "%PDF");
    }

private:
    fs::path path_;
    bool put_ = false;
};

// The installation's sample folders beside the test program, as the build
// writes them beside the main program: one file in each of "Hmp", "Qtf" and
// "Hcn" below "Quorix(Plovex)", gone with the object.
class SamplesBesideProgram : public ProgramFolderLock {
public:
    static constexpr const char* kFolders[] = {"Hmp", "Qtf", "Hcn"};
    static std::string FileOf(const char* folder) { return std::string("sample.") + folder; }

    SamplesBesideProgram() : product_(Folder() / "Quorix(Plovex)") {
        made_ = !fs::exists(product_);
        for (const char* sub : kFolders) {
            fs::create_directories(product_ / sub);
            std::ofstream(product_ / sub / FileOf(sub)) << sub;
        }
    }
    ~SamplesBesideProgram() {
        std::error_code ec;
        if (made_) {
            fs::remove_all(product_, ec);
            return;
        }
        for (const char* sub : kFolders)
            fs::remove(product_ / sub / FileOf(sub), ec);
    }

private:
    fs::path product_;
    bool made_ = false;
};

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qxstart-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        cwd_ = fs::current_path(); // the file dialogs change it
        docs_ = root_ / "docs";
        fs::create_directories(docs_);
        fs::create_directories(root_ / "reg");
        setenv("QX_REGISTRY_DIR", (root_ / "reg").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", docs_.c_str(), 1);
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        setenv("QX_DISPLAY", "headless", 1);
        // A system temporary folder of the test's own: start-up looks for
        // recordings left there.
        fs::create_directories(root_ / "systemp");
        setenv("TMPDIR", (root_ / "systemp").c_str(), 1);
        qx::ResetRegistryStoreForTests();
        qx::testkit::Reset();
        Boxes().clear();
        previous_ = qx::SetMessageBoxHandler(RecordBox);
        // No splash time unless a test asks for it.
        PutDword(kVersionKey, u"StartUpDelay", 0);
        // An installer address, so that the frame does not ask for one.
        PutString(kVersionKey + u"\\Installer", u"Installer0", u"Installateur");
    }

    void TearDown() override {
        Stop();
        qx::SetMessageBoxHandler(previous_);
        for (auto& problem : qx::testkit::TakeProblems())
            ADD_FAILURE() << problem;
        unsetenv("QX_DLL_PATH");
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("TMPDIR");
        qx::ResetRegistryStoreForTests();
        std::error_code ec;
        fs::current_path(cwd_, ec);
        fs::remove_all(root_, ec);
    }

    // Runs the start-up with these command-line arguments.
    BOOL Start(std::initializer_list<std::string> args = {}) {
        std::string name = "ZodovMDITest" + std::to_string(::getpid());
        app_ = std::make_unique<CZodovMDIApp>(qx::FromUtf8(name).c_str());
        std::vector<std::string> storage{"ZodovMDI"};
        storage.insert(storage.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : storage)
            argv.push_back(a.data());
        qx::SetCommandLineArguments((int)argv.size(), argv.data());
        if (!app_->InitApplication()) return FALSE;
        BOOL ok = app_->InitInstance();
        qx::testkit::Pump();
        return ok;
    }

    void Stop() {
        if (!app_) return;
        if (app_->m_pMainWnd && app_->m_pMainWnd->m_hWnd) {
            for (POSITION t = app_->GetFirstDocTemplatePosition(); t;) {
                CDocTemplate* pTemplate = app_->GetNextDocTemplate(t);
                for (POSITION d = pTemplate->GetFirstDocPosition(); d;)
                    pTemplate->GetNextDoc(d)->SetModifiedFlag(FALSE);
            }
            app_->m_pMainWnd->SendMessage(WM_CLOSE);
        }
        qx::testkit::Pump();
        app_->ExitInstance();
        app_.reset();
        qx::testkit::Pump();
        // The closed frame posted WM_QUIT for a loop that does not run here;
        // left queued it would end the next test's first modal loop.
        MSG quit;
        while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    CMainFrame* Frame() const { return app_ ? dynamic_cast<CMainFrame*>(app_->m_pMainWnd) : nullptr; }

    static std::u16string Missing(const char16_t* library) {
        return u"Program installation incomplete!\nNe peut pas ouvrir le fichier [" +
               std::u16string(library) + u"]";
    }

    // ---- the registry, raw ----
    static void PutDword(const std::u16string& path, const char16_t* name, DWORD v) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(k, name, 0, REG_DWORD, (const BYTE*)&v, 4);
        RegCloseKey(k);
    }
    static void PutString(const std::u16string& path, const char16_t* name, const std::u16string& s) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(k, name, 0, REG_SZ, (const BYTE*)s.c_str(), DWORD((s.size() + 1) * 2));
        RegCloseKey(k);
    }
    // The value's bytes, or "<missing>" as text.
    static std::vector<BYTE> Raw(const std::u16string& path, const char16_t* name, DWORD* type = nullptr) {
        HKEY k = nullptr;
        std::vector<BYTE> out;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return out;
        DWORD t = 0, size = 0;
        if (RegQueryValueExW(k, name, nullptr, &t, nullptr, &size) == ERROR_SUCCESS) {
            out.resize(size);
            RegQueryValueExW(k, name, nullptr, &t, out.data(), &size);
        }
        if (type) *type = t;
        RegCloseKey(k);
        return out;
    }
    static DWORD Dword(const std::u16string& path, const char16_t* name) {
        auto raw = Raw(path, name);
        DWORD v = 0xDEADBEEF;
        if (raw.size() == 4) memcpy(&v, raw.data(), 4);
        return v;
    }
    static std::u16string String(const std::u16string& path, const char16_t* name) {
        auto raw = Raw(path, name);
        if (raw.size() < 2) return u"<missing>";
        std::u16string s((const char16_t*)raw.data(), raw.size() / 2);
        while (!s.empty() && s.back() == 0)
            s.pop_back();
        return s;
    }

    fs::path root_, docs_, cwd_;
    std::unique_ptr<CZodovMDIApp> app_;
    qx::MessageBoxHandler previous_ = nullptr;
};

} // namespace startup_test
