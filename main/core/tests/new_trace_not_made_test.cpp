// Close and new whose new file cannot be made, and a recording whose name
// cannot be checked for a while: the user learns which file failed and
// why, the window holds only the new trace, and saving still works.
#include "numbered_recording_fixture.h"

#include "testkit/testkit_filedialog.h"
#include "win/shown_path.h"

#include "testkit/lock_holder.h"

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using namespace trace_test;

namespace new_trace_not_made_test {
namespace {

namespace tk = qx::testkit;

class NewTraceNotMadeTest : public NumberedRecordingFixture {
protected:
    // While it lives, no folder takes a recording's file: the
    // automatic-save folder root/recordings and the system's temporary
    // folder (where the fallback folder lies) are plain files.
    struct NoFolder {
        fs::path temp;
        explicit NoFolder(const fs::path& root) : temp(root / "systemp") {
            std::ofstream(root / "recordings") << "not a folder";
            fs::remove_all(temp);
            std::ofstream(temp) << "not a folder";
        }
        ~NoFolder() {
            fs::remove(temp);
            fs::create_directories(temp);
        }
    };

    // A recording in its own folder with the numbered records 0 to 99, its
    // folder then replaced by a plain file, so that neither the recording's
    // file nor the folder can be made again; close and new saves it to
    // root_/saved.qtf.
    CTraceMDIDoc* RecordThenCloseAndNewWithoutFolder(std::u16string* pFile) {
        const fs::path folder = root_ / "recordings";
        fs::create_directories(folder);
        CTraceMDIDoc* doc = StartRecordingIn(folder);
        if (!doc) return nullptr;
        *pFile = doc->TraceFile().GetPath().GetString();
        Send(0, 100);
        fs::remove_all(folder);
        std::ofstream(folder) << "not a folder";
        OwnedBoxes().clear();
        Answers() = {IDYES};
        tk::AnswerFileDialog(WinPath(root_ / "saved.qtf"));
        doc->CloseAndNew();
        tk::Pump();
        return doc;
    }
};

// The fallback folder takes the new trace: told with the file that could
// not be made, the reason and the new file.
TEST_F(NewTraceNotMadeTest, TheNewTraceGoesToTheFallbackFolderAndSaysWhere) {
    std::u16string file;
    CTraceMDIDoc* doc = RecordThenCloseAndNewWithoutFolder(&file);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Numbers(trace_files::Read(root_ / "saved.qtf")), Range(0, 100));
    const std::u16string now = doc->TraceFile().GetPath().GetString();
    EXPECT_TRUE(doc->TraceFile().IsOpen());
    EXPECT_EQ(now.rfind(WinPath(root_ / "systemp"), 0), 0u) << qx::ToUtf8(now);
    ASSERT_EQ(OwnedBoxes().size(), 2u); // the question, then what happened
    const std::u16string& told = OwnedBoxes()[1].text;
    EXPECT_TRUE(Has(told, qx::ShownPath(file)) && Has(told, qx::ShownPath(now)) &&
                Has(told, u"nouvelle trace"))
        << qx::ToUtf8(told);
    EXPECT_FALSE(Has(told, qx::ShownPath(WinPath(root_ / "saved.qtf")))) << "the copy did not fail";
    // The window holds the new trace only, and it records and saves.
    EXPECT_TRUE(Numbers(DocRecords(doc)).empty());
    Send(100, 110);
    EXPECT_EQ(Numbers(DocRecords(doc)), Range(100, 110));
    const fs::path again = root_ / "again.qtf";
    ASSERT_TRUE(doc->OnSaveDocument(WinPath(again).c_str()));
    EXPECT_EQ(Numbers(trace_files::Read(again)), Range(100, 110));
    doc->SetModifiedFlag(FALSE);
}

// No folder takes a file: the new trace's records are kept in memory and
// shown, told so; Save As keeps them; once the folder is back they go into
// the file.
TEST_F(NewTraceNotMadeTest, WithoutAnyFileTheNewTraceIsKeptInMemoryAndSaves) {
    // The fallback folder made impossible: a plain file in its place.
    fs::remove_all(root_ / "systemp");
    std::ofstream(root_ / "systemp") << "not a folder";
    struct Restore {
        fs::path temp;
        ~Restore() {
            fs::remove(temp);
            fs::create_directories(temp);
        }
    } restore{root_ / "systemp"};
    std::u16string file;
    CTraceMDIDoc* doc = RecordThenCloseAndNewWithoutFolder(&file);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Numbers(trace_files::Read(root_ / "saved.qtf")), Range(0, 100));
    ASSERT_EQ(OwnedBoxes().size(), 2u);
    const std::u16string& told = OwnedBoxes()[1].text;
    EXPECT_TRUE(Has(told, qx::ShownPath(file)) && Has(told, u"en mémoire")) << qx::ToUtf8(told);
    EXPECT_TRUE(Numbers(DocRecords(doc)).empty());
    Send(100, 110);
    EXPECT_EQ(Numbers(DocRecords(doc)), Range(100, 110));
    EXPECT_EQ(OwnedBoxes().size(), 2u) << "the records held are not told again";
    const fs::path again = root_ / "again.qtf";
    ASSERT_TRUE(doc->OnSaveDocument(WinPath(again).c_str()));
    EXPECT_EQ(Numbers(trace_files::Read(again)), Range(100, 110));
    // The folder back: the file is made and takes them, in order.
    fs::remove(root_ / "recordings");
    fs::create_directories(root_ / "recordings");
    Send(110, 111);
    ASSERT_TRUE(WaitUntil([&] { return doc->HeldRecordCount() == 0; }));
    EXPECT_EQ(doc->TraceFile().GetPath().GetString(), file);
    std::vector<int> inFile;
    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
    for (DWORD i = 0; doc->TraceFile().ReadRecord(i, buffer.data(), STRACE_BUFFER_SIZE); ++i) {
        auto* rec = reinterpret_cast<_STRACE*>(buffer.data());
        if (rec->bType == STRACE_DCH_TN && rec->wLen == 2)
            inFile.push_back(rec->abData[0] | rec->abData[1] << 8);
    }
    EXPECT_EQ(inFile, Range(100, 111));
    doc->SetModifiedFlag(FALSE);
}

// A new trace whose file no folder takes (the automatic-save folder and
// the fallback folder both plain files): it records all the same, its
// records kept in memory and shown, one box names each folder with its
// reason in the program's words, Save As writes every record, and once a
// folder takes a file the records go into it, in order.
TEST_F(NewTraceNotMadeTest, ATraceThatStartsWithoutAnyFolderRecordsInMemoryAndSaves) {
    const fs::path folder = root_ / "recordings";
    const NoFolder none(root_);
    CTraceMDIDoc* doc = StartRecordingIn(folder);
    ASSERT_NE(doc, nullptr) << "the trace is there";
    EXPECT_TRUE(doc->IsRecording());
    EXPECT_FALSE(doc->TraceFile().IsOpen());
    Send(0, 300);
    EXPECT_EQ(Numbers(DocRecords(doc)), Range(0, 300));
    ASSERT_EQ(OwnedBoxes().size(), 1u);
    const std::u16string& told = OwnedBoxes()[0].text;
    EXPECT_TRUE(Has(told, qx::ShownPath(WinPath(folder))) && Has(told, u"quorix-recordings-") &&
                Has(told, u"en mémoire") && Has(told, u"le fichier existe déjà") &&
                Has(told, u"dossier introuvable"))
        << qx::ToUtf8(told);
    // A start after a crash now would learn of them: their count is noted
    // in the settings.
    const std::u16string tmpKey = startup_test::kVersionKey + u"\\TmpFile";
    EXPECT_TRUE(WaitUntil([&] {
        tk::Pump();
        return Dword(tmpKey, u"HeldInMemory1") == doc->HeldRecordCount();
    })) << Dword(tmpKey, u"HeldInMemory1");
    EXPECT_GE(Dword(tmpKey, u"HeldInMemory1"), 300u);
    EXPECT_EQ(Dword(tmpKey, u"HeldInMemoryBy1"), DWORD(::getpid()));
    // Save As writes them.
    const fs::path saved = root_ / "saved.qtf";
    tk::AnswerFileDialog(WinPath(saved));
    ASSERT_TRUE(doc->DoSave(nullptr));
    EXPECT_EQ(Numbers(trace_files::Read(saved)), Range(0, 300));
    EXPECT_EQ(OwnedBoxes().size(), 1u) << "nothing more told";
    // The folder back: a file is made there and takes them.
    fs::remove(folder);
    fs::create_directories(folder);
    Send(300, 301);
    ASSERT_TRUE(WaitUntil([&] { return doc->HeldRecordCount() == 0; }));
    const std::u16string now = doc->TraceFile().GetPath().GetString();
    EXPECT_EQ(now.rfind(WinPath(folder), 0), 0u) << qx::ToUtf8(now);
    std::vector<int> inFile;
    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
    for (DWORD i = 0; doc->TraceFile().ReadRecord(i, buffer.data(), STRACE_BUFFER_SIZE); ++i) {
        auto* rec = reinterpret_cast<_STRACE*>(buffer.data());
        if (rec->bType == STRACE_DCH_TN && rec->wLen == 2) inFile.push_back(rec->abData[0] | rec->abData[1] << 8);
    }
    EXPECT_EQ(inFile, Range(0, 301));
    EXPECT_EQ(TmpValue(1), now) << "registered for the next start";
    EXPECT_TRUE(WaitUntil([&] {
        tk::Pump();
        return Dword(tmpKey, u"HeldInMemory1") == 0xDEADBEEFu;
    })) << "the note goes once the file holds them";
    doc->SetModifiedFlag(FALSE);
}

// Close and new of a trace that never had a file, no folder taking one
// still: the copy holds its records, the new trace records in memory again,
// and the box names the folders once more.
TEST_F(NewTraceNotMadeTest, CloseAndNewOfATraceWithoutAFileKeepsBothTraces) {
    const fs::path folder = root_ / "recordings";
    const NoFolder none(root_);
    CTraceMDIDoc* doc = StartRecordingIn(folder);
    ASSERT_NE(doc, nullptr);
    Send(0, 50);
    OwnedBoxes().clear();
    Answers() = {IDYES};
    tk::AnswerFileDialog(WinPath(root_ / "first.qtf"));
    doc->CloseAndNew();
    tk::Pump();
    EXPECT_EQ(Numbers(trace_files::Read(root_ / "first.qtf")), Range(0, 50));
    ASSERT_EQ(OwnedBoxes().size(), 2u); // the question, then where the new trace goes
    EXPECT_TRUE(Has(OwnedBoxes()[1].text, qx::ShownPath(WinPath(folder))) &&
                Has(OwnedBoxes()[1].text, u"en mémoire"))
        << qx::ToUtf8(OwnedBoxes()[1].text);
    EXPECT_TRUE(Numbers(DocRecords(doc)).empty());
    Send(50, 60);
    EXPECT_EQ(Numbers(DocRecords(doc)), Range(50, 60));
    doc->SetModifiedFlag(FALSE);
}

// Save As onto a file another program holds, and past the file-size limit:
// one box each, with the program's own reason, and the file as it was.
TEST_F(NewTraceNotMadeTest, SaveAsToldWithItsOwnReason) {
    CTraceMDIDoc* doc = StartRecordingIn(root_ / "recordings");
    ASSERT_NE(doc, nullptr);
    Send(0, 2000);
    const fs::path target = root_ / "target.qtf";
    std::ofstream(target) << "the user's file";
    {
        qx::testkit::LockHolder holder(target.string(), qx::testkit::ForeignLock::FlockExclusive);
        ASSERT_TRUE(holder.Held());
        OwnedBoxes().clear();
        EXPECT_FALSE(doc->OnSaveDocument(WinPath(target).c_str()));
        tk::Pump();
        ASSERT_EQ(OwnedBoxes().size(), 1u);
        EXPECT_TRUE(Has(OwnedBoxes()[0].text, u"utilisé par un autre programme") &&
                    !Has(OwnedBoxes()[0].text, u"sharing violation"))
            << qx::ToUtf8(OwnedBoxes()[0].text);
    }
    // The limit below the copy's size.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit low = old;
    low.rlim_cur = 4096;
    const fs::path big = root_ / "big.qtf";
    OwnedBoxes().clear();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    const BOOL saved = doc->OnSaveDocument(WinPath(big).c_str());
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    tk::Pump();
    ASSERT_EQ(OwnedBoxes().size(), 1u);
    const std::u16string& told = OwnedBoxes()[0].text;
    EXPECT_TRUE(Has(told, u"taille maximale") && Has(told, u"4096 octets") && !Has(told, u"Disk full"))
        << qx::ToUtf8(told);
    EXPECT_FALSE(fs::exists(big));
    EXPECT_EQ(fs::file_size(target), std::string("the user's file").size());
    doc->SetModifiedFlag(FALSE);
}

// A name that cannot be checked for another reason than "gone" (here a
// loop of links where the folder was) is checked again later: the
// recording stays in its file, nothing is told, and every record is there
// once the folder is back.
TEST_F(NewTraceNotMadeTest, ANameThatCannotBeCheckedForAWhileMovesNothing) {
    const fs::path folder = root_ / "looped";
    fs::create_directories(folder);
    CTraceMDIDoc* doc = StartRecordingIn(folder);
    ASSERT_NE(doc, nullptr);
    const std::u16string file = doc->TraceFile().GetPath().GetString();
    Send(0, 100);
    fs::rename(folder, root_ / "away");
    fs::create_directory_symlink(folder, folder); // a loop: the name cannot be followed
    Send(100, 500);                               // the name is checked every 32 records
    tk::Pump();
    EXPECT_TRUE(OwnedBoxes().empty()) << qx::ToUtf8(OwnedBoxes()[0].text);
    EXPECT_EQ(doc->TraceFile().GetPath().GetString(), file);
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "systemp"))
        EXPECT_NE(entry.path().filename().string().rfind("qtf", 0), 0u)
            << "nothing is copied to the fallback folder: " << entry.path();
    fs::remove(folder);
    fs::rename(root_ / "away", folder);
    Send(500, 600);
    EXPECT_EQ(doc->TraceFile().GetPath().GetString(), file);
    EXPECT_EQ(Numbers(DocRecords(doc)), Range(0, 600));
    doc->SetModifiedFlag(FALSE);
}

// Something else put at the recording's name while it records (a FIFO,
// whose open would wait for a writer, a socket, a folder, a link to
// another file): the name is looked at without opening what is there, so
// every record still comes in at once; it is told as the recording's file
// gone, and the recording goes on, with every record, in the fallback
// folder.
TEST_F(NewTraceNotMadeTest, AnythingButItsOwnFileAtTheNameIsToldAsGoneAndTheRecordsGoOn) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> put;
    } cases[] = {
        {"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"a socket",
         [](const fs::path& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             if (p.string().size() >= sizeof addr.sun_path) return false;
             std::strcpy(addr.sun_path, p.c_str());
             const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
             if (fd >= 0) ::close(fd);
             return bound;
         }},
        {"a folder", [](const fs::path& p) { return fs::create_directory(p); }},
        {"a link to a file of the same content", [&](const fs::path& p) {
             fs::copy_file(root_ / "away.tmp", root_ / "copy.tmp", fs::copy_options::overwrite_existing);
             fs::create_symlink(root_ / "copy.tmp", p);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = root_ / "odd";
        fs::remove_all(folder);
        fs::create_directories(folder);
        OwnedBoxes().clear();
        CTraceMDIDoc* doc = StartRecordingIn(folder);
        ASSERT_NE(doc, nullptr);
        const std::u16string file = doc->TraceFile().GetPath().GetString();
        const fs::path onDisk = folder / qx::ToUtf8(file.substr(file.rfind(u'\\') + 1));
        Send(0, 100);
        fs::rename(onDisk, root_ / "away.tmp");
        ASSERT_TRUE(c.put(onDisk)) << strerror(errno);
        auto sent = std::async(std::launch::async, [&] { Send(100, 600); });
        const bool inTime = sent.wait_for(std::chrono::seconds(15)) == std::future_status::ready;
        if (!inTime) {
            // Lets a lookup waiting on the FIFO go on, so that the test ends.
            const int writer = ::open(onDisk.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
        }
        sent.wait();
        EXPECT_TRUE(inTime) << "the records waited for the name";
        ASSERT_TRUE(WaitUntil([&] {
            tk::Pump();
            return !OwnedBoxes().empty();
        })) << "the file lost its name and nothing was told";
        const std::u16string now = doc->TraceFile().GetPath().GetString();
        EXPECT_EQ(now.rfind(WinPath(root_ / "systemp"), 0), 0u) << qx::ToUtf8(now);
        const std::u16string& told = OwnedBoxes()[0].text;
        EXPECT_TRUE(Has(told, qx::ShownPath(file)) && Has(told, qx::ShownPath(now)) &&
                    Has(told, u"n'est plus accessible"))
            << qx::ToUtf8(told);
        Send(600, 650);
        EXPECT_EQ(Numbers(DocRecords(doc)), Range(0, 650));
        const fs::path saved = root_ / "saved.qtf";
        ASSERT_TRUE(doc->OnSaveDocument(WinPath(saved).c_str()));
        EXPECT_EQ(Numbers(trace_files::Read(saved)), Range(0, 650));
        Stop();
        std::error_code ec;
        fs::remove_all(onDisk, ec);
        fs::remove(root_ / "away.tmp", ec);
    }
}

} // namespace
} // namespace new_trace_not_made_test
