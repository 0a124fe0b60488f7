// The selection dialog as a user drives it: map files of the folder, the
// list of a map's records, the selection buttons and the make-map button,
// on a configuration file and maps on disk.
#include "config_records.h"
#include "confloadselection.h"

#include "testkit/small_disk.h"
#include "testkit/modal_audit.h"
#include "testkit/testkit.h"
#include "ui/commdlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace xfertest;

namespace confloadselection_test {
namespace {

// Eight bytes: length word, block id, instance, sub-block id and a state byte of 1, words low byte
// first. MapRecord(0xa5, 0, 1) gives 8, 0, 0xa5, 0, 0, 1, 0, 1.
Bytes MapRecord(WORD id, BYTE instance, WORD sub = 0) {
    return Bytes{8, 0, BYTE(id), BYTE(id >> 8), instance, BYTE(sub), BYTE(sub >> 8), 1};
}
// The sub-block id opens the payload and so lands at bytes 5 and 6 of the record, the same place
// where a map record keeps it.
Bytes Container(WORD id, BYTE instance, WORD sub) {
    Bytes payload(20, 0);
    payload[0] = BYTE(sub);
    payload[1] = BYTE(sub >> 8);
    return testersim::MakeConfigRecord(id, instance, payload);
}

// The configuration's blocks are numbered from 1 in the order SetUp adds them: 1 and 2 are the two
// 0x61 records, 3 is 0xa5 with sub-block 2, 4 is 0xa5 with sub-block 1, and 5 is 0x01. The index
// lists expected by the tests rest on this order, so a record added in the middle shifts them.
class SelectionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name into its argument, which therefore has to be a writable
        // array and not a literal.
        char tmpl[] = "/tmp/xfer_sel_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
        // ISDN protocol twice, an xDSL profile with a sub-group, a BERT time.
        Fill(config, {Record(0x61, 0, 10), Record(0x61, 1, 10), Container(0xa5, 0, 2), Container(0xa5, 0, 1),
                      Record(0x01, 0, 9)});
        config.SetPath(Path("a.hcn").c_str());
    }
    void TearDown() override {
        qx::testkit::Reset();
        std::filesystem::remove_all(folder);
    }
    std::u16string Path(const std::string& name) const {
        return std::filesystem::path(folder + "/" + name).u16string();
    }
    std::u16string Folder() const { return std::filesystem::path(folder + "/").u16string(); }
    // A failed assertion here leaves this helper but not the calling test, which would then go on
    // without the map.
    void SaveMap(const std::string& name, const std::vector<Bytes>& records) {
        CHxcfgSelection file;
        file.SetText("-");
        Fill(file, records);
        ASSERT_TRUE(file.Save(Path(name).c_str()));
    }
    // Runs the dialog; the step sees it, then it closes with `button`.
    INT_PTR Run(const std::function<void(HWND, CConfLoadSelection&)>& step, int button) {
        CConfLoadSelection dialog;
        // The answer has to be in place before DoModal, which does not return until the dialog is
        // closed. Capturing by reference is fine because DoModal runs inside this call, while
        // dialog and step still exist.
        qx::testkit::OnNextModal([&](HWND modal) {
            step(modal, dialog);
            // Posted rather than sent, so the closing command is handled after the step has
            // returned and not in the middle of it.
            PostMessageW(modal, WM_COMMAND, button, 0);
        });
        return dialog.DoModal(&config, &map, CString(Folder().c_str()));
    }
    // Checked leaves by their block index.
    static std::vector<int> Checked(CTreeCtrl& tree) {
        std::vector<int> out;
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
            for (; item; item = tree.GetNextSiblingItem(item)) {
                if (tree.GetItemData(item) && tree.GetCheck(item)) out.push_back(int(tree.GetItemData(item)));
                walk(tree.GetChildItem(item));
            }
        };
        walk(tree.GetRootItem());
        std::sort(out.begin(), out.end());
        return out;
    }
    static void ChooseMap(HWND modal, const std::u16string& name) {
        HWND combo = GetDlgItem(modal, IDC_SEL_MAP_FILES);
        const LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str()));
        SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
        // CB_SETCURSEL does not notify the parent, so the change a user's choice would cause is
        // sent by hand. Because it is sent and not posted, tree and list can be read as soon as
        // this returns.
        SendMessageW(modal, WM_COMMAND, MAKEWPARAM(IDC_SEL_MAP_FILES, CBN_SELCHANGE), LPARAM(combo));
    }
    // A button's click as the dialog receives it, handled before this returns.
    static void Press(HWND modal, int id) {
        SendMessageW(modal, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(modal, id)));
    }
    // Reads the control's own style bit. IsWindowVisible would also depend on the parent windows
    // being visible.
    static bool Shown(HWND modal, int id) {
        return (GetWindowLongW(GetDlgItem(modal, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }

    std::string folder;
    CHxcfgConfigWrap config;
    // Passed to the dialog by pointer; tests load it beforehand to set the starting selection and
    // read it afterwards to see what the dialog left in it.
    CHxcfgSelection map;
};

TEST_F(SelectionDialogTest, AnEmptyMapChecksNothing) {
    // The starting values are the opposite of what is expected, so the test fails if the step does
    // not run at all.
    std::vector<int> checked{-1};
    bool rootOpen = false, notice = true;
    size_t listed = 99;
    Run(
        [&](HWND modal, CConfLoadSelection& dialog) {
            checked = Checked(dialog.GetTree());
            HTREEITEM root = dialog.GetTree().GetRootItem();
            rootOpen = dialog.GetTree().GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED;
            listed = ListBoxTexts(GetDlgItem(modal, IDC_SEL_MAP_RECORDS)).size();
            notice = Shown(modal, IDC_SEL_NOT_FOUND);
        },
        IDCANCEL);
    EXPECT_TRUE(checked.empty());
    EXPECT_TRUE(rootOpen);
    EXPECT_EQ(listed, 0u);
    EXPECT_FALSE(notice);
}

// Cancel does not bring the earlier map back: once another file is chosen, its records are in the
// caller's map and stay there.
TEST_F(SelectionDialogTest, AnotherMapChosenStaysInTheCallersMapOnCancel) {
    SaveMap("default.cmf", {MapRecord(0x01, 0)});
    // Instance 4 of 0x61 is not in the configuration, yet the record checks block 1; sub-block 1
    // of 0xa5 is block 4. Nothing matches 0x44, so it is listed by number with a star and makes
    // the notice appear.
    SaveMap("other.cmf", {MapRecord(0x61, 4), MapRecord(0xa5, 0, 1), MapRecord(0x44, 0)});
    ASSERT_TRUE(map.Load(Path("default.cmf").c_str()));
    std::vector<int> before, after;
    std::u16string firstShown;
    std::vector<std::u16string> listed;
    bool notice = false;
    Run(
        [&](HWND modal, CConfLoadSelection& dialog) {
            firstShown = qx::testkit::Text(GetDlgItem(modal, IDC_SEL_MAP_FILES));
            before = Checked(dialog.GetTree());
            ChooseMap(modal, u"other.cmf");
            after = Checked(dialog.GetTree());
            listed = ListBoxTexts(GetDlgItem(modal, IDC_SEL_MAP_RECORDS));
            notice = Shown(modal, IDC_SEL_NOT_FOUND);
        },
        IDCANCEL);
    EXPECT_EQ(firstShown, u"default.cmf");
    EXPECT_EQ(before, std::vector<int>{5});
    // The ISDN record names the first ISDN block only; 0x44 is not there.
    EXPECT_EQ(after, (std::vector<int>{1, 4}));
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"Protocolo", u"Nombre- XDSL Profile 1", u"* [0x0044]"}));
    EXPECT_TRUE(notice);
    // The chosen file's records, those shown as found in state 2 (in memory).
    std::vector<Bytes> chosen = {MapRecord(0x61, 4), MapRecord(0xa5, 0, 1), MapRecord(0x44, 0)};
    // Byte 7 is the state. The two matched records go from 1 to 2 and 0x44 stays at 1. The
    // comparison below is unsorted, so the file's order must be kept as well.
    chosen[0][7] = chosen[1][7] = 2;
    EXPECT_EQ(RecordsOf(map), chosen);
}

TEST_F(SelectionDialogTest, SavingUnderTheMapInUseReloadsIt) {
    SaveMap("default.cmf", {MapRecord(0x44, 0)});
    ASSERT_TRUE(map.Load(Path("default.cmf").c_str()));
    std::vector<std::u16string> listedBefore, listedAfter;
    bool noticeAfter = true;
    qx::testkit::MessageBoxSeen question;
    // Run is not used here because the selection dialog has to be answered twice, before the save
    // and after it, with other dialogs in between.
    CConfLoadSelection dialog;
    qx::testkit::OnNextModal([&](HWND modal) {
        listedBefore = ListBoxTexts(GetDlgItem(modal, IDC_SEL_MAP_RECORDS));
        Press(modal, IDC_SEL_ALL);
        // The save dialog, then the selection dialog again.
        // The name typed without its extension: the map there is replaced
        // after the question.
        qx::testkit::OnNextModal([&](HWND save) {
            // edt1 is the file name field of the common file dialogs.
            SetDlgItemTextW(save, edt1, Path("default").c_str());
            qx::testkit::Click(GetDlgItem(save, IDOK));
        });
        qx::testkit::AnswerMessageBox(IDYES, &question);
        qx::testkit::OnNextModal([&](HWND again) {
            listedAfter = ListBoxTexts(GetDlgItem(again, IDC_SEL_MAP_RECORDS));
            noticeAfter = Shown(again, IDC_SEL_NOT_FOUND);
            PostMessageW(again, WM_COMMAND, IDCANCEL, 0);
        });
        // Posted after the answers for the save dialog, the question and the second look are all
        // queued. A sent click would open the save dialog while this callback is still running.
        PostMessageW(modal, WM_COMMAND, MAKEWPARAM(IDC_SEL_MAKE_MAP, BN_CLICKED),
                     LPARAM(GetDlgItem(modal, IDC_SEL_MAKE_MAP)));
    });
    dialog.DoModal(&config, &map, CString(Folder().c_str()));
    EXPECT_EQ(listedBefore, std::vector<std::u16string>{u"* [0x0044]"});
    EXPECT_EQ(question.text, u"default.cmf already exists.\nDo you want to replace it?");
    // Selecting all put one record per block into the new map, five in total, and the list shows
    // them without 0x44, which came from the replaced file. That it changes at all proves that the
    // map was read again under the same name.
    EXPECT_EQ(listedAfter,
              (std::vector<std::u16string>{u"Protocolo", u"Protocolo", u"Modo xDSL- XDSL Profile 1",
                                           u"Nombre- XDSL Profile 1", u"Tiem."}));
    EXPECT_FALSE(noticeAfter);
    CHxcfgSelection saved;
    ASSERT_TRUE(saved.Load(Path("default.cmf").c_str()));
    EXPECT_EQ(saved.GetRecordCount(), 5);
}

// Making a map onto a full file system: told with the path and the reason,
// the map that was there kept byte for byte, the dialog still open.
TEST_F(SelectionDialogTest, MakingAMapOntoAFullDiskIsTold) {
    qx::testkit::SmallDisk disk(64 * 1024);
    // Where the small file system cannot be mounted the test is skipped, not failed.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    // The folder made by SetUp is exchanged for one on the small disk, so that SaveMap, Path and
    // the dialog all work there. TearDown then removes the new folder.
    std::filesystem::remove_all(folder);
    folder = disk.Path() + "/maps";
    std::filesystem::create_directory(folder);
    SaveMap("default.cmf", {MapRecord(0x44, 0)});
    ASSERT_TRUE(map.Load(Path("default.cmf").c_str()));
    // Reads the whole file in binary, so the check after the failed save compares every byte and
    // not just the records.
    auto bytes = [this] {
        std::ifstream in(folder + "/default.cmf", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    // The disk is filled after the old map has been written and read back; done earlier, SaveMap
    // itself would run out of space.
    ASSERT_TRUE(disk.Fill());
    qx::testkit::MessageBoxSeen question, failure;
    bool stillOpen = false;
    CConfLoadSelection dialog;
    qx::testkit::OnNextModal([&](HWND modal) {
        Press(modal, IDC_SEL_ALL);
        qx::testkit::OnNextModal([&](HWND save) {
            SetDlgItemTextW(save, edt1, Path("default").c_str());
            qx::testkit::Click(GetDlgItem(save, IDOK));
        });
        qx::testkit::AnswerMessageBox(IDYES, &question);
        // Two message boxes come in this order: the question about replacing the file, then the
        // report of the failed write.
        qx::testkit::AnswerMessageBox(IDOK, &failure);
        // modal is captured by value because it is a parameter of the outer callback, which has
        // returned by the time this one runs. An equal handle shows that the same dialog is still
        // there and was not closed and opened anew.
        qx::testkit::OnNextModal([&, modal](HWND again) {
            stillOpen = again == modal;
            PostMessageW(again, WM_COMMAND, IDCANCEL, 0);
        });
        PostMessageW(modal, WM_COMMAND, MAKEWPARAM(IDC_SEL_MAKE_MAP, BN_CLICKED),
                     LPARAM(GetDlgItem(modal, IDC_SEL_MAKE_MAP)));
    });
    dialog.DoModal(&config, &map, CString(Folder().c_str()));
    EXPECT_EQ(question.text, u"default.cmf already exists.\nDo you want to replace it?");
    ASSERT_TRUE(failure.seen);
    EXPECT_EQ(failure.text, u"Disk full while accessing " + Path("default.cmf") + u".");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(bytes(), before);
    disk.Unfill();
}

TEST_F(SelectionDialogTest, CheckingTheRootBranchLeavesOutEveryBlock) {
    SaveMap("default.cmf", {MapRecord(0x01, 0)});
    ASSERT_TRUE(map.Load(Path("default.cmf").c_str()));
    std::vector<int> checked;
    const INT_PTR result = Run(
        [&](HWND modal, CConfLoadSelection& dialog) {
            CTreeCtrl& tree = dialog.GetTree();
            // The root is selected first, so the branch that the button checks is the whole tree.
            tree.SelectItem(tree.GetRootItem());
            Press(modal, IDC_SEL_CHECK_BRANCH);
            checked = Checked(tree);
        },
        IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(checked, (std::vector<int>{1, 2, 3, 4, 5}));
    // The map holds one record per block, in tree order, state 1.
    std::vector<Bytes> expected;
    for (const Bytes& block : RecordsOf(config)) {
        // The expected record is the block's first eight bytes with the length set to 8 and the
        // state to 1. Bytes 5 and 6 are taken over for plain blocks too, although there they are
        // ordinary payload and not a sub-block id. Both lists are sorted below, so the order in
        // the map is not tested.
        Bytes record(block.begin(), block.begin() + 8);
        record[0] = 8;
        record[1] = 0;
        record[7] = 1;
        expected.push_back(record);
    }
    EXPECT_EQ(Sorted(RecordsOf(map)), Sorted(expected));
}

TEST_F(SelectionDialogTest, NoneUnchecksAndCollapsesTheGroups) {
    SaveMap("default.cmf", {MapRecord(0x61, 0), MapRecord(0xa5, 0, 2)});
    ASSERT_TRUE(map.Load(Path("default.cmf").c_str()));
    std::vector<int> checkedBefore, checkedAfter;
    // Stays at -1 if the step does not run, which the check for 0 would catch.
    int openGroups = -1;
    Run(
        [&](HWND modal, CConfLoadSelection& dialog) {
            CTreeCtrl& tree = dialog.GetTree();
            checkedBefore = Checked(tree);
            Press(modal, IDC_SEL_NONE);
            checkedAfter = Checked(tree);
            openGroups = 0;
            // Looks at the root's direct children; groups nested deeper are not counted.
            for (HTREEITEM group = tree.GetChildItem(tree.GetRootItem()); group;
                 group = tree.GetNextSiblingItem(group))
                openGroups += (tree.GetItemState(group, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        },
        IDCANCEL);
    // A 0x61 record with instance 0 checks both blocks of that id, 1 and 2, unlike the one with
    // instance 4 in the earlier test, which checks block 1 alone.
    EXPECT_EQ(checkedBefore, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(checkedAfter.empty());
    EXPECT_EQ(openGroups, 0);
}

} // namespace
} // namespace confloadselection_test
