// Downloaded protocols saved automatically (modes 2 and 3): a name that is
// taken gets the next free number, so no file is ever replaced, and each
// file reads back as the protocol received; a save onto a full disk names
// the file and the reason, leaves the file there as it was and the
// document modified.
#include "viewer_host.h"
#include "testkit/modal_audit.h"

#include "mpentry.h"
#include "testkit/small_disk.h"
#include "testkit/testkit.h"

#include <cstring>

namespace autosave_test {
namespace {

using namespace viewerhost;
namespace fs = std::filesystem;

constexpr DWORD kTester = 0x01020304;

// A version-6 protocol in one start frame: its name record when a name is
// given, and a record that tells the protocols apart.
Bytes ProtocolFrame(const char* name, BYTE mark) {
    std::vector<Bytes> records;
    if (name) {
        Bytes body(25, ' ');
        std::memcpy(body.data(), name, std::min<size_t>(std::strlen(name), 25));
        records.push_back(RecV6(153, 0, body));
    }
    records.push_back(RecV6(778, 0, {mark, 2, 3}));
    records.push_back(RecV6(15, 0, {15, mark, 0, 0}));
    return Frame(0xFD, Join({{6, 0, 0, 0}, Join(records)}));
}

// The mark record's first byte of a saved file; -1 when it has none.
int MarkOf(const fs::path& file) {
    CHmp5 saved;
    if (!saved.LoadFromFile(CStringA(CString(file.u16string().c_str())))) return -1;
    const BYTE* record = saved.FindRecord(778, 0);
    return record ? record[6] : -1;
}

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AutoSave : public ViewerHost {
protected:
    // Receives the protocol in the mode; the path the document was saved
    // under (empty when none) and the document, still open.
    CMeasProtDoc* Download(const char* name, BYTE mark, int mode) {
        CMeasProtDoc* doc = NewDocument();
        if (doc && Receive(doc, kTester, ProtocolFrame(name, mark), mode) != 2) return nullptr;
        return doc;
    }
    // A file of the protocol folder as the document names it.
    CString InFolder(const std::string& name) const {
        return CString(hmpDir.u16string().c_str()) + u"\\" + CString(fs::path(name).u16string().c_str());
    }
};

TEST_F(AutoSave, DownloadsNeverReplaceAFile) {
    StartHost();
    const struct {
        const char* title;
        std::vector<const char*> names; // the protocols' name records, in order
        int mode;
        std::vector<std::string> before; // files there before
        std::vector<std::string> saved;  // the .hmp each protocol is saved as
    } cases[] = {
        {"several with one name",
         {"Site", "Site", "Site"},
         2,
         {},
         {"Site.hmp", "Site(1).hmp", "Site(2).hmp"}},
        {"without a name", {nullptr, nullptr}, 2, {}, {"AutoSave.hmp", "AutoSave(1).hmp"}},
        {"a file of that name there", {"Site"}, 2, {"Site.hmp"}, {"Site(1).hmp"}},
        {"numbered names taken too", {"Site"}, 2, {"Site.hmp", "Site(1).hmp"}, {"Site(2).hmp"}},
        {"with CSV, one name", {"Site", "Site"}, 3, {}, {"Site.hmp", "Site(1).hmp"}},
        {"with CSV, its CSV name taken", {"Site"}, 3, {"Site.csv"}, {"Site(1).hmp"}},
        {"another name is free", {"Cabinet"}, 2, {"Site.hmp"}, {"Cabinet.hmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove_all(hmpDir);
        fs::create_directories(hmpDir);
        const Bytes old = {'o', 'l', 'd'};
        for (const std::string& f : c.before)
            WriteFile(hmpDir / f, old);
        std::vector<std::string> expected = c.before;
        for (size_t i = 0; i < c.names.size(); ++i) {
            CMeasProtDoc* doc = Download(c.names[i], BYTE(10 + i), c.mode);
            ASSERT_NE(doc, nullptr);
            const fs::path saved = hmpDir / c.saved[i];
            EXPECT_EQ(doc->GetPathName(), InFolder(c.saved[i])) << "the name it was saved under";
            EXPECT_FALSE(doc->IsModified());
            EXPECT_EQ(MarkOf(saved), int(10 + i)) << "read back as received";
            expected.push_back(c.saved[i]);
            if (c.mode == 3) expected.push_back(fs::path(c.saved[i]).replace_extension(".csv").string());
            // The command that saves every open protocol still finds the
            // protocol's own name taken and asks.
            EXPECT_EQ(doc->GetAutoSaveName(u".hmp"),
                      InFolder(std::string(c.names[i] ? c.names[i] : "AutoSave") + ".hmp"));
            doc->OnCloseDocument();
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesIn(hmpDir), expected);
        for (const std::string& f : c.before)
            EXPECT_EQ(ReadFile(hmpDir / f), old) << f << " is as it was";
    }
}

TEST_F(AutoSave, AFullDiskIsToldWithThePathAndTheOldFileStays) {
    qx::testkit::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    StartHost();
    const fs::path folder = disk.Path();
    const CString previousDir = g_strProtocolDir;
    g_strProtocolDir = CString(folder.u16string().c_str());
    const Bytes old = {'o', 'l', 'd'};
    WriteFile(folder / "Site.hmp", old);
    ASSERT_TRUE(disk.Fill());

    // A download: told, nothing written, the protocol kept in its document.
    qx::testkit::MessageBoxSeen seen;
    qx::testkit::AnswerMessageBox(IDOK, &seen);
    CMeasProtDoc* doc = Download("Site", 7, 2);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(seen.seen);
    const std::u16string target = (folder / "Site(1).hmp").u16string();
    EXPECT_EQ(seen.text, u"Disk full while accessing " + target + u".");
    EXPECT_TRUE(doc->IsModified()) << "the protocol is not lost";
    EXPECT_TRUE(doc->GetPathName().IsEmpty());

    // With its CSV: each file is told.
    qx::testkit::MessageBoxSeen hmpSeen, csvSeen;
    qx::testkit::AnswerMessageBox(IDOK, &hmpSeen);
    qx::testkit::AnswerMessageBox(IDOK, &csvSeen);
    CMeasProtDoc* withCsv = Download("Site", 8, 3);
    ASSERT_NE(withCsv, nullptr);
    EXPECT_EQ(hmpSeen.text, u"Disk full while accessing " + target + u".");
    EXPECT_EQ(csvSeen.text, u"Disk full while accessing " + (folder / "Site(1).csv").u16string() + u".");
    EXPECT_TRUE(withCsv->IsModified());
    withCsv->SetModifiedFlag(FALSE);
    withCsv->OnCloseDocument();

    // A save over the old file: told with its path, the old file stays.
    qx::testkit::MessageBoxSeen over;
    qx::testkit::AnswerMessageBox(IDOK, &over);
    EXPECT_FALSE(doc->OnSaveDocument(CString((folder / "Site.hmp").u16string().c_str())));
    EXPECT_EQ(over.text, u"Disk full while accessing " + (folder / "Site.hmp").u16string() + u".");
    disk.Unfill();
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Site.hmp"}) << "no file left behind";
    EXPECT_EQ(ReadFile(folder / "Site.hmp"), old);
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    g_strProtocolDir = previousDir;
}

} // namespace
} // namespace autosave_test
