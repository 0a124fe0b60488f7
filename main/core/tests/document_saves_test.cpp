// A measurement protocol changed by the user and saved with Ctrl+S onto a
// file that cannot take it: a read-only file, a full disk, a folder that
// went away. The protocol stays changed, its file keeps what it held, and
// closing the program asks before the change goes.
#include "protocol_files.h"
#include "resource.h"
#include "startup_fixture.h"

#include "testkit/small_disk.h"
#include "ui/commdlg.h"

#include <functional>

using namespace startup_test;

namespace document_saves_test {
namespace {

namespace tk = qx::testkit;

struct Asked {
    std::vector<std::u16string> texts;
    int answer = IDOK;
};
Asked& Questions() {
    static Asked asked;
    return asked;
}
int AnswerBox(HWND, LPCWSTR text, LPCWSTR, UINT) {
    Questions().texts.push_back(text ? text : u"");
    return Questions().answer;
}

TEST_F(StartupFixture, AProtocolWhoseSaveFailsStaysChangedAndClosingAsks) {
    tk::SmallDisk disk(64 * 1024);
    ASSERT_TRUE(Start());
    CDocTemplate* results = app_->GetResultTemplate();
    ASSERT_NE(results, nullptr);
    const struct {
        const char* what;
        fs::path file;
        std::function<bool()> spoil;
        const char16_t* told; // the box, or null where Save asks for another name
    } cases[] = {
        {"read-only file", root_ / "ro" / "site.hmp",
         [&] {
             fs::permissions(root_ / "ro" / "site.hmp", fs::perms::owner_read, fs::perm_options::replace);
             return true;
         },
         nullptr},
        {"full disk", fs::path(disk.Path()) / "site.hmp", [&] { return disk.Fill(); }, u"Disk full"},
        {"folder gone", root_ / "gone" / "site.hmp", [&] { return fs::remove_all(root_ / "gone") > 0; },
         u"site.hmp"},
    };
    qx::SetMessageBoxHandler(AnswerBox);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file.parent_path() == disk.Path() && !disk.Mounted()) {
            ADD_FAILURE() << "no full disk: " << disk.Why();
            continue;
        }
        fs::create_directories(c.file.parent_path());
        protocol_files::WriteFile(c.file, protocol_files::Protocol(6, "Proto A"));
        const protocol_files::Bytes before = protocol_files::ReadFile(c.file);
        CDocument* doc = results->OpenDocumentFile(CString(c.file.u16string().c_str()));
        ASSERT_NE(doc, nullptr);
        // What a header edit in the protocol's view does.
        doc->SetModifiedFlag(TRUE);
        ASSERT_TRUE(c.spoil());
        Questions() = Asked{};
        bool offeredSaveAs = false;
        if (!c.told)
            tk::OnNextModal([&](HWND dlg) {
                offeredSaveAs = true;
                tk::Click(::GetDlgItem(dlg, IDCANCEL));
            });
        tk::Pump();
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        tk::Pump();
        if (c.told) {
            ASSERT_EQ(Questions().texts.size(), 1u);
            EXPECT_NE(Questions().texts[0].find(c.told), std::u16string::npos)
                << qx::ToUtf8(Questions().texts[0]);
        } else {
            EXPECT_TRUE(offeredSaveAs) << "a read-only file asks for another name";
        }
        EXPECT_TRUE(doc->IsModified());
        if (fs::exists(c.file.parent_path())) {
            EXPECT_EQ(protocol_files::ReadFile(c.file), before);
            for (const auto& e : fs::directory_iterator(c.file.parent_path()))
                EXPECT_TRUE(e.path().filename() == "site.hmp" || e.path().filename() == "filler") << e.path();
        }
        // The end of the program asks; Cancel keeps it and the protocol.
        Questions() = Asked{};
        Questions().answer = IDCANCEL;
        Frame()->SendMessage(WM_CLOSE);
        tk::Pump();
        ASSERT_EQ(Questions().texts.size(), 1u);
        EXPECT_NE(Questions().texts[0].find(u"site.hmp"), std::u16string::npos) << qx::ToUtf8(Questions().texts[0]);
        ASSERT_NE(Frame(), nullptr);
        EXPECT_EQ(protocol_files::OpenDocuments(results), 1u);
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
        if (disk.Mounted()) disk.Unfill();
    }
}

} // namespace
} // namespace document_saves_test
