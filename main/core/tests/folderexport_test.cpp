// The folder CSV export on a tree made by code, through the real program
// and the result viewer loaded by name: the dialog, the counting pass that
// builds the destination tree, the export pass, the closing message.
#include "exporthmptocsvmain.h"
#include "folderexport.h"
#include "protocol_files.h"
#include "resource.h"
#include "setdocument.h"
#include "trace_fixture.h"

#include "ui/commdlg.h"

namespace folderexport_test {
namespace {

using namespace trace_test;
using protocol_files::Bytes;
using startup_test::Boxes;

// Every test starts from the tree built here, in which only a.hmp and sub/deeper/c.hmp are
// expected to be exported. The expected totals rest on that: 2 with subfolders, 1 without. Another
// exportable protocol added to SetUp changes the numbers in the tests below.
class FolderExportTest : public TraceFixture {
protected:
    void SetUp() override {
        TraceFixture::SetUp();
        src_ = root_ / "hmp";
        fs::create_directories(src_ / "sub" / "deeper");
        fs::create_directories(src_ / "empty");
        protocol_files::WriteFile(src_ / "a.hmp", protocol_files::Protocol(6, "Alpha"));
        protocol_files::WriteFile(src_ / "sub" / "deeper" / "c.hmp", protocol_files::Protocol(5, "Gamma"));
        // The content is a valid protocol, as in a.hmp, so only the name, an extension with
        // nothing before it, can be why no .csv appears for it.
        protocol_files::WriteFile(src_ / ".hmp", protocol_files::Protocol(6, "Hidden"));
        // Also valid content. The tests expect an extension in capitals to be passed over, so
        // B.csv must not appear.
        protocol_files::WriteFile(src_ / "B.HMP", protocol_files::Protocol(6, "Capitals"));
        protocol_files::WriteFile(src_ / "note.txt", {1, 2});
        PutString(startup_test::kVersionKey + u"\\Directory", u"HmpDir", WinPath(src_));
    }

    // Runs the command, answering its dialog with these folders.
    void RunExport(const fs::path& source, const fs::path& destination, bool subfolders) {
        // Registered before the command is sent, because the dialog's modal loop runs inside that
        // SendMessage. IDOK is posted, not sent, so this handler returns before the dialog starts
        // to close.
        qx::testkit::OnNextModal([=](HWND dlg) {
            ::SetDlgItemTextW(dlg, IDC_EXPORT_SOURCE, WinPath(source).c_str());
            ::SetDlgItemTextW(dlg, IDC_EXPORT_DESTINATION, WinPath(destination).c_str());
            ::CheckDlgButton(dlg, IDC_EXPORT_SUBFOLDERS, subfolders ? BST_CHECKED : BST_UNCHECKED);
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        // Sent, so the call returns only when the command has been handled; callers can check
        // files and boxes straight afterwards.
        Frame()->SendMessage(WM_COMMAND, ID_EXPORT_MP_FOLDER);
    }
    size_t ResultDocuments() { return protocol_files::OpenDocuments(app_->GetResultTemplate()); }
    // The viewer's own export of a protocol.
    Bytes ViewerExport(const fs::path& protocol) {
        // One fixed file, written over by each call and read back before returning.
        const fs::path csv = root_ / "viewer.csv";
        auto* doc = dynamic_cast<CSetDocument*>(app_->OpenDocumentFile(WinPath(protocol).c_str()));
        // Empty bytes mean the protocol did not open as a result document.
        if (!doc) return {};
        doc->ExportCsv(3, WinPath(csv).c_str());
        doc->OnCloseDocument();
        return protocol_files::ReadFile(csv);
    }
    // The wording is the plural for every number: Done(1) gives "1 fichiers exportés vers format
    // csv."
    static std::u16string Done(int n) {
        return u"" + qx::FromUtf8(std::to_string(n)) + u" fichiers exportés vers format csv.";
    }

    fs::path src_;
};

TEST_F(FolderExportTest, ExportsTheTreeIntoTheDestinationAndSkipsWhatItCannot) {
    // Five bytes under a matching name: the file is taken up for export and fails there, unlike
    // the files that are passed over by name.
    protocol_files::WriteFile(src_ / "sub" / "damaged.hmp", {0x2A, 0, 1, 2, 3});
    ASSERT_TRUE(Start());
    const fs::path dest = root_ / "csv";
    fs::create_directories(dest);
    RunExport(src_, dest, true);

    ASSERT_FALSE(Boxes().empty());
    // a.hmp and c.hmp make the 2; the damaged file is not counted but is named after a blank line.
    EXPECT_EQ(Boxes().back(), Done(2) + u"\n\n" + WinPath(src_ / "sub" / "damaged.hmp"));
    EXPECT_EQ(Boxes().size(), 1u) << "no message per file";
    EXPECT_TRUE(fs::exists(dest / "a.csv"));
    EXPECT_TRUE(fs::exists(dest / "sub" / "deeper" / "c.csv"));
    EXPECT_TRUE(fs::is_directory(dest / "empty")) << "empty folders are made too";
    EXPECT_FALSE(fs::exists(dest / "sub" / "damaged.csv"));
    EXPECT_FALSE(fs::exists(dest / ".csv"));
    EXPECT_FALSE(fs::exists(dest / "B.csv"));
    // Checked before ViewerExport below opens a result document of its own.
    EXPECT_EQ(ResultDocuments(), 0u) << "every document closed";
    EXPECT_EQ(::FindWindowW(nullptr, u"Export protocoles de mesure"), nullptr);
    const Bytes exported = protocol_files::ReadFile(dest / "a.csv");
    // Without this, a failed ViewerExport, which returns empty bytes, would match an empty export.
    EXPECT_FALSE(exported.empty());
    EXPECT_EQ(exported, ViewerExport(src_ / "a.hmp"));
}

TEST_F(FolderExportTest, WithoutSubfoldersOnlyTheFolderItself) {
    ASSERT_TRUE(Start());
    const fs::path dest = root_ / "flat";
    fs::create_directories(dest);
    RunExport(src_, dest, false);
    // Compares the whole list, so it also proves that no other box was shown.
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{Done(1)});
    EXPECT_TRUE(fs::exists(dest / "a.csv"));
    // Without subfolders the destination tree is not built either, not even as empty folders.
    EXPECT_FALSE(fs::exists(dest / "sub"));
}

TEST_F(FolderExportTest, ADestinationInsideTheSourceIsNotWalked) {
    // A link back to the source is entered once too.
    fs::create_directory_symlink(src_, src_ / "sub" / "loop");
    ASSERT_TRUE(Start());
    const fs::path dest = src_ / "out";
    fs::create_directories(dest);
    RunExport(src_, dest, true);
    // Files reached a second time through the link, or through the destination, would raise this
    // above 2.
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{Done(2)});
    EXPECT_TRUE(fs::exists(dest / "a.csv"));
    EXPECT_TRUE(fs::exists(dest / "sub" / "deeper" / "c.csv"));
    EXPECT_FALSE(fs::exists(dest / "out")) << "the destination is not its own source";
    EXPECT_FALSE(fs::exists(dest / "sub" / "loop" / "sub"));
}

// CSV files already in the destination: one question before the export;
// Yes replaces them, No keeps them byte for byte and exports the others,
// Cancel exports nothing.
TEST_F(FolderExportTest, CsvFilesAlreadyThereAreReplacedOnlyWhenTheUserSaysSo) {
    ASSERT_TRUE(Start());
    const Bytes old = {'o', 'l', 'd'};
    // Only a.csv exists beforehand in each case, so c.csv is never in question. No therefore still
    // exports c.hmp and reports 1, Yes reports 2, and Cancel ends without a closing message.
    const struct {
        const char* what;
        int answer;
        bool aReplaced, cWritten;
        std::vector<std::u16string> boxesAfterQuestion;
    } cases[] = {
        {"Cancel", IDCANCEL, false, false, {}},
        {"No", IDNO, false, true, {Done(1)}},
        {"Yes", IDYES, true, true, {Done(2)}},
    };
    // Static, so that the handlers below can read it without capturing anything.
    static int answer = IDOK;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dest = root_ / (std::string("dest-") + c.what);
        fs::create_directories(dest);
        protocol_files::WriteFile(dest / "a.csv", old);
        answer = c.answer;
        // Records the text in the same list as the fixture does, then gives the chosen answer. The
        // closing message passes through it too.
        const qx::MessageBoxHandler before = qx::SetMessageBoxHandler([](HWND, LPCWSTR text, LPCWSTR, UINT) {
            Boxes().push_back(text ? text : u"");
            return answer;
        });
        Boxes().clear();
        RunExport(src_, dest, true);
        // Put back before the assertions, since a failing ASSERT leaves the test at once.
        qx::SetMessageBoxHandler(before);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().front(),
                  qx::FromUtf8((dest / "a.csv").string()) + u" already exists.\nDo you want to replace it?");
        // What follows the question: the closing message, or nothing after Cancel.
        EXPECT_EQ(std::vector<std::u16string>(Boxes().begin() + 1, Boxes().end()), c.boxesAfterQuestion);
        if (c.aReplaced)
            EXPECT_EQ(protocol_files::ReadFile(dest / "a.csv"), ViewerExport(src_ / "a.hmp"));
        else
            EXPECT_EQ(protocol_files::ReadFile(dest / "a.csv"), old);
        EXPECT_EQ(fs::exists(dest / "sub" / "deeper" / "c.csv"), c.cWritten);
    }

    // Several files are named in one question.
    const fs::path dest = root_ / "several";
    fs::create_directories(dest / "sub" / "deeper");
    protocol_files::WriteFile(dest / "a.csv", old);
    protocol_files::WriteFile(dest / "sub" / "deeper" / "c.csv", old);
    Boxes().clear();
    answer = IDNO;
    const qx::MessageBoxHandler before = qx::SetMessageBoxHandler([](HWND, LPCWSTR text, LPCWSTR, UINT) {
        Boxes().push_back(text ? text : u"");
        return answer;
    });
    RunExport(src_, dest, true);
    qx::SetMessageBoxHandler(before);
    // Both paths stand in one question, a.csv before the one in the subfolder. With both kept
    // nothing is exported, yet the closing message still comes, with 0.
    EXPECT_EQ(Boxes(),
              (std::vector<std::u16string>{qx::FromUtf8((dest / "a.csv").string()) + u"\n" +
                                               qx::FromUtf8((dest / "sub" / "deeper" / "c.csv").string()) +
                                               u"\nalready exist.\nDo you want to replace them?",
                                           Done(0)}));
    EXPECT_EQ(protocol_files::ReadFile(dest / "a.csv"), old);
    EXPECT_EQ(protocol_files::ReadFile(dest / "sub" / "deeper" / "c.csv"), old);
}

TEST_F(FolderExportTest, TheFolderButtonsSetTheFolders) {
    ASSERT_TRUE(Start());
    const fs::path chosen = root_ / "chosen", other = root_ / "other";
    fs::create_directories(chosen);
    fs::create_directories(other);
    CString source = WinPath(src_).c_str(), destination = source;
    int subfolders = 0;
    std::u16string shownSource, afterSource;
    // Each step runs when the modal loop of its window is idle: the export
    // dialog, the folder dialog its button opened, the export dialog again.
    auto press = [](int button) {
        // Posted, so the handler returns before the button opens its folder dialog, which runs a
        // modal loop of its own.
        return [button](HWND dlg) {
            ::PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                           (LPARAM)::GetDlgItem(dlg, button));
        };
    };
    auto choose = [](const fs::path& folder) {
        return [folder](HWND browse) {
            ::SetDlgItemTextW(browse, edt1, WinPath(folder).c_str());
            qx::testkit::Click(::GetDlgItem(browse, IDOK));
        };
    };
    // The five handlers are used up in the order they are registered, one for each time a modal
    // loop goes idle: source button, folder, destination button, folder, OK. Changing the order
    // would answer the wrong window.
    qx::testkit::OnNextModal([&, press](HWND dlg) {
        shownSource = qx::testkit::Text(::GetDlgItem(dlg, IDC_EXPORT_SOURCE));
        press(IDC_EXPORT_SOURCE_BROWSE)(dlg);
    });
    qx::testkit::OnNextModal(choose(chosen));
    qx::testkit::OnNextModal([&, press](HWND dlg) {
        // Read between the two folder choices, while only the source has been picked.
        afterSource = qx::testkit::Text(::GetDlgItem(dlg, IDC_EXPORT_DESTINATION));
        press(IDC_EXPORT_DESTINATION_BROWSE)(dlg);
    });
    qx::testkit::OnNextModal(choose(other));
    qx::testkit::OnNextModal(press(IDOK));
    CExportHmpToCsvMain dialog(Frame());
    // Returns after the last handler's OK, with the final folders written back into source and
    // destination.
    ASSERT_EQ(dialog.Run(source, destination, subfolders), IDOK);
    // Shown with "/" between folders, as every path the program shows.
    EXPECT_EQ(shownSource, qx::FromUtf8(src_.string()));
    EXPECT_EQ(afterSource, qx::FromUtf8(chosen.string())) << "choosing the source sets the destination too";
    EXPECT_EQ(source, CString(WinPath(chosen).c_str()));
    EXPECT_EQ(destination, CString(WinPath(other).c_str()));
}

TEST(FolderWalk, CountsAndSkipsPathsBeyondTheBound) {
    // mkdtemp replaces the X characters in place, so it needs a writable string.
    std::string tmpl = (fs::temp_directory_path() / "qxwalk-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path root = tmpl;
    // Grows by 41 characters a step, a separator and 40 letters, until it reaches 300. Each single
    // name stays short; only the whole path is too long.
    fs::path deep = root / "src";
    // A folder whose path passes 260 characters.
    while (deep.string().size() < 300)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    protocol_files::WriteFile(deep / "far.hmp", {1});
    protocol_files::WriteFile(root / "src" / "near.hmp", {1});
    fs::create_directories(root / "dst");
    std::vector<CString> exported;
    // Takes the place of the real export and only notes the source path, so one byte is enough
    // content for the files.
    CFolderCsvExport walk([&](const CString& from, const CString&) {
        exported.push_back(from);
        return TRUE;
    });
    const CString src = WinPath(root / "src").c_str(), dst = WinPath(root / "dst").c_str();
    int count = 0;
    // The same walk twice, with the last argument TRUE and then FALSE. Both must arrive at 1,
    // while the callback runs in only one of them, as the single entry in exported shows.
    walk.Walk(src, dst, &count, TRUE, TRUE);
    EXPECT_EQ(count, 1) << "the far one is never met";
    // Walk reports through this pointer, so the second pass starts from zero again.
    count = 0;
    walk.Walk(src, dst, &count, TRUE, FALSE);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0], src + u"\\near.hmp");
    fs::remove_all(root);
}

} // namespace
} // namespace folderexport_test
