// Every failure a file operation can give is told with its own reason, in
// the program's language: the reasons of the table one by one, and a
// recording whose automatic-save folder fails on real file systems (a
// read-only one, a FAT volume refusing the name, a loop of links; a name
// too long is refused before, as a folder setting past MAX_PATH).
#include "numbered_recording_fixture.h"

#include "utilities.h"

#include "testkit/mounted_disks.h"
#include "win/file_too_large.h"
#include "win/link_loop.h"
#include "win/shown_path.h"

#include <set>
#include <unistd.h>

using namespace trace_test;

namespace failure_reasons_test {
namespace {

namespace tk = qx::testkit;

// The reasons the program tells for the failures of files and folders.
TEST(FailureReasons, EachFailureHasItsOwnReasonInTheProgramsLanguage) {
    struct Case {
        DWORD error;
        const char16_t* reason;
    } const cases[] = {
        {ERROR_DISK_FULL, u"disque plein"},
        {ERROR_HANDLE_DISK_FULL, u"disque plein"},
        {ERROR_ACCESS_DENIED, u"accès refusé"},
        {ERROR_WRITE_PROTECT, u"support protégé en écriture"},
        {ERROR_FILE_NOT_FOUND, u"fichier introuvable"},
        {ERROR_PATH_NOT_FOUND, u"dossier introuvable"},
        {ERROR_FILE_TOO_LARGE, u"taille maximale permise aux fichiers de ce programme atteinte"},
        {ERROR_INVALID_NAME, u"nom refusé par le système de fichiers"},
        {ERROR_FILENAME_EXCED_RANGE, u"nom de fichier ou chemin trop long"},
        {ERROR_CANT_RESOLVE_FILENAME, u"boucle de liens symboliques dans le chemin"},
        {ERROR_LOCK_FAILED, u"le système de fichiers n'a pas pu verrouiller le fichier"},
        {ERROR_SHARING_VIOLATION, u"utilisé par un autre programme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(std::u16string(SystemErrorText(c.error).GetString()), c.reason);
    }
    EXPECT_EQ(std::u16string(SystemErrorText(4711).GetString()), u"erreur système 4711");
}

// The folder of each case, and the reason told for it.
enum class Fault { ReadOnly, NameRefused, LinkLoop };

class RecordingFolderFails : public NumberedRecordingFixture, public ::testing::WithParamInterface<Fault> {};

// A recording whose automatic-save folder fails goes on elsewhere, and the
// box says why the folder failed.
TEST_P(RecordingFolderFails, TheBoxTellsTheFoldersOwnReason) {
    tk::ReadOnlyDisk readOnly;
    tk::FatDisk fat;
    fs::path folder;
    const char16_t* reason = nullptr;
    switch (GetParam()) {
    case Fault::ReadOnly:
        if (!readOnly.Mounted()) GTEST_SKIP() << readOnly.Why();
        folder = readOnly.Path();
        reason = u"support protégé en écriture";
        break;
    case Fault::NameRefused:
        if (!fat.Mounted()) GTEST_SKIP() << fat.Why();
        folder = fs::path(fat.Path()) / "a?b";
        reason = u"nom refusé par le système de fichiers";
        break;
    case Fault::LinkLoop:
        fs::create_directories(root_ / "links");
        ASSERT_EQ(symlink((root_ / "links" / "b").c_str(), (root_ / "links" / "a").c_str()), 0);
        ASSERT_EQ(symlink((root_ / "links" / "a").c_str(), (root_ / "links" / "b").c_str()), 0);
        folder = root_ / "links" / "a" / "recordings";
        reason = u"boucle de liens symboliques dans le chemin";
        break;
    }
    CTraceMDIDoc* doc = StartRecordingIn(folder);
    ASSERT_NE(doc, nullptr);
    Send(0, 10);
    ASSERT_TRUE(tk::RunUntil([] { return !OwnedBoxes().empty(); }, 10000));
    const std::u16string& told = OwnedBoxes()[0].text;
    EXPECT_TRUE(Has(told, reason)) << qx::ToUtf8(told);
    EXPECT_FALSE(Has(told, u"erreur système") || Has(told, u"accès refusé")) << qx::ToUtf8(told);
    // The records went into the file the recording goes on in.
    EXPECT_EQ(Numbers(DocRecords(doc)), Range(0, 10));
    EXPECT_TRUE(doc->TraceFile().IsOpen());
    doc->SetModifiedFlag(FALSE);
}

std::string FaultName(const ::testing::TestParamInfo<Fault>& info) {
    static const char* const kNames[] = {"ReadOnly", "NameRefused", "LinkLoop"};
    return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Folders, RecordingFolderFails,
                         ::testing::Values(Fault::ReadOnly, Fault::NameRefused, Fault::LinkLoop), FaultName);

} // namespace
} // namespace failure_reasons_test
