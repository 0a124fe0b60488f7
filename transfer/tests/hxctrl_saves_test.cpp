// Save as and rename in the configuration window when the disk or the name
// does not allow them: the user is told (path and the system's reason, or
// why the name is no name), the files stay as they were and the list shows
// what the folder holds.
#include "config_records.h"
#include "hxctrl_host.h"
#include "hxctrlconfigs_ids.h"

#include "testkit/small_disk.h"
#include "win/codepage.h"

#include <fstream>

using namespace xfertest;

namespace hxctrl_saves_test {
namespace {

class SavesTest : public HostTest {
protected:
    void Command(int id) {
        ::SendMessageW(dlg.load()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    void Put(const std::string& name, const std::vector<Bytes>& records) {
        CHxcfgConfigWrap file;
        Fill(file, records);
        ASSERT_TRUE(file.Save(File(name).c_str()));
    }
    // Sorted: the list's order follows the file times.
    std::vector<std::u16string> Listed() {
        std::vector<std::u16string> names = ListedNames(dlg.load()->GetGrid());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The .hcn files the folder holds, by name.
    std::vector<std::u16string> OnDisk() {
        std::vector<std::u16string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".hcn") names.push_back(entry.path().filename().u16string());
        std::sort(names.begin(), names.end());
        return names;
    }
    Bytes FileBytes(const std::string& name) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // The name dialog: typed is refused with a box (seen) and the dialog
    // stays open until Cancel.
    void TypeRefusedName(const std::u16string& typed, qx::testkit::MessageBoxSeen* seen) {
        qx::testkit::OnNextModal([typed, seen](HWND dialog) {
            SetDlgItemTextW(dialog, IDC_XFER_NAME, typed.c_str());
            qx::testkit::AnswerMessageBox(IDOK, seen);
            // Still open after the refusal: closed with its Cancel.
            qx::testkit::OnNextModal([dialog](HWND again) {
                EXPECT_EQ(again, dialog);
                qx::testkit::Click(GetDlgItem(again, IDCANCEL));
            });
            qx::testkit::Click(GetDlgItem(dialog, IDOK));
        });
    }

    const std::vector<Bytes> records = {Record(0x61, 0, 20), Record(0x02, 0, 30)};
};

// A path or a name longer than the system takes is refused as a name, in
// rename and in Save as alike; nothing is written or moved.
TEST_F(SavesTest, NamesWithAPathOrTooLongAreRefusedBeforeAnythingIsWritten) {
    Put("a.hcn", records);
    std::filesystem::create_directory(folder + "/sub");
    const Bytes before = FileBytes("a.hcn");
    const struct {
        std::u16string typed;
        const char16_t* why;
    } names[] = {
        {u"../../moved.hcn", u"no puede contener '/' ni '\\'"},
        {u"sub/x", u"no puede contener '/' ni '\\'"},
        {u"..\\moved", u"no puede contener '/' ni '\\'"},
        {std::u16string(300, u'n'), u"es demasiado largo: ocupa 304 bytes y el sistema admite 255"},
        {std::u16string(200, u'\u00e9'), u"es demasiado largo: ocupa 404 bytes"},
    };
    OpenDialog();
    TakeRemote();
    for (const int command : {IDC_CFG_RENAME, IDC_CFG_SAVE_AS}) {
        for (const auto& n : names) {
            SCOPED_TRACE(command);
            SCOPED_TRACE(qx::ToUtf8(n.typed.substr(0, 20)));
            dlg.load()->GetGrid().SelectPath(File("a.hcn").c_str());
            if (command == IDC_CFG_SAVE_AS) AnswerBlockChoice({});
            qx::testkit::MessageBoxSeen box;
            TypeRefusedName(n.typed, &box);
            Command(command);
            EXPECT_TRUE(box.seen);
            EXPECT_NE(box.text.find(n.why), std::u16string::npos) << qx::ToUtf8(box.text);
            EXPECT_EQ(box.caption, u"Rename Configuration file");
            EXPECT_EQ(OnDisk(), std::vector<std::u16string>{u"a.hcn"});
            EXPECT_EQ(Listed(), std::vector<std::u16string>{u"a.hcn"});
            EXPECT_EQ(FileBytes("a.hcn"), before);
            EXPECT_TRUE(std::filesystem::is_empty(folder + "/sub"));
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder).parent_path().parent_path() /
                                                 "moved.hcn"));
            for (const std::string& problem : qx::testkit::TakeProblems())
                ADD_FAILURE() << problem;
        }
    }
}

// A rename the system refuses (here onto a folder of that name) is told
// with both paths and the reason; the file keeps its name in the list.
TEST_F(SavesTest, ARenameTheSystemRefusesIsToldAndTheListKeepsTheFile) {
    Put("a.hcn", records);
    std::filesystem::create_directory(folder + "/b.hcn");
    std::ofstream(folder + "/b.hcn/inside") << "x";
    OpenDialog();
    TakeRemote();
    dlg.load()->GetGrid().SelectPath(File("a.hcn").c_str());
    qx::testkit::MessageBoxSeen failed;
    qx::testkit::OnNextModal([&](HWND rename) {
        SetDlgItemTextW(rename, IDC_XFER_NAME, u"b");
        qx::testkit::AnswerMessageBox(IDYES); // the name is taken: go on
        qx::testkit::AnswerMessageBox(IDOK, &failed);
        qx::testkit::Click(GetDlgItem(rename, IDOK));
    });
    Command(IDC_CFG_RENAME);
    ASSERT_TRUE(failed.seen);
    EXPECT_NE(failed.text.find(u"'" + File("a.hcn") + u"' no se puede renombrar a '" + File("b.hcn") + u"'"),
              std::u16string::npos)
        << qx::ToUtf8(failed.text);
    const size_t bang = failed.text.find(u"!\n");
    ASSERT_NE(bang, std::u16string::npos);
    EXPECT_GT(failed.text.size(), bang + 3); // a reason follows
    EXPECT_EQ(failed.style & MB_ICONERROR, UINT(MB_ICONERROR));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/a.hcn"));
    EXPECT_EQ(Listed(), std::vector<std::u16string>{u"a.hcn"});
}

// Save as onto a full disk: told with the path and the system's reason; no
// new file, none listed, the source as it was.
TEST_F(SavesTest, SaveAsOntoAFullDiskIsToldAndListsNoFile) {
    qx::testkit::SmallDisk disk(256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    std::filesystem::remove_all(folder);
    folder = disk.Path() + "/cfg";
    std::filesystem::create_directory(folder);
    Put("src.hcn", {Record(0x61, 0, 2000), Record(0x02, 0, 3000)});
    const Bytes before = FileBytes("src.hcn");
    ASSERT_TRUE(disk.Fill());
    OpenDialog();
    TakeRemote();
    dlg.load()->GetGrid().SelectPath(File("src.hcn").c_str());
    AnswerBlockChoice({});
    qx::testkit::MessageBoxSeen failed;
    qx::testkit::OnNextModal([&](HWND rename) {
        SetDlgItemTextW(rename, IDC_XFER_NAME, u"copia");
        qx::testkit::AnswerMessageBox(IDOK, &failed);
        qx::testkit::Click(GetDlgItem(rename, IDOK));
    });
    Command(IDC_CFG_SAVE_AS);
    ASSERT_TRUE(failed.seen);
    EXPECT_EQ(failed.text, u"¡El fichero '" + File("copia.hcn") +
                               u"' no se puede guardar!\nThere is not enough space on the disk.");
    EXPECT_EQ(failed.caption, u"Guardar config. en nuevo archivo" + PortSuffix());
    EXPECT_EQ(OnDisk(), std::vector<std::u16string>{u"src.hcn"});
    EXPECT_EQ(Listed(), std::vector<std::u16string>{u"src.hcn"});
    EXPECT_EQ(FileBytes("src.hcn"), before);
    // With room again the same Save as writes the file and lists it.
    disk.Unfill();
    dlg.load()->GetGrid().SelectPath(File("src.hcn").c_str());
    AnswerBlockChoice({});
    qx::testkit::OnNextModal([&](HWND rename) {
        SetDlgItemTextW(rename, IDC_XFER_NAME, u"copia");
        qx::testkit::Click(GetDlgItem(rename, IDOK));
    });
    Command(IDC_CFG_SAVE_AS);
    EXPECT_EQ(OnDisk(), (std::vector<std::u16string>{u"copia.hcn", u"src.hcn"}));
    EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"copia.hcn", u"src.hcn"}));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace hxctrl_saves_test
