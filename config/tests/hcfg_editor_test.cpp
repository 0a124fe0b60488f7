// The editor library hcfg.so loaded by name and driven as the transfer
// library drives it (through the hcfghost core), on real configuration
// files, its windows rendered headless.
#include "hcfg_config_builder.h"
#include "hcfg_editor_steps.h"
#include "hcfghost.h"
#include "../rows/passwordscramble.h"

#include "grid/GridCtrl.h"

#include "testkit/test_environment.h"
#include "testkit/modal_audit.h"
#include "testkit/focus_marks.h"
#include "testkit/testkit.h"
#include "testkit/testkit_filedialog.h"
#include "testkit/small_disk.h"
#include "ui/commdlg.h"
#include "ui/dlg_modal.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/shown_path.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <tuple>
#include <sys/stat.h>

namespace tk = qx::testkit;
namespace fs = std::filesystem;

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new tk::PrivateFoldersEnvironment("hcfg_editor_test", QX_TEST_BIN_DIR));

constexpr int kTree = 1000, kPlaceHolder = 1009, kHexView = 1010;
constexpr UINT kApply = 32777, kSave = 32797, kDiscardAll = 32802;

std::vector<BYTE> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using qx::testkit::ItemText;

HTREEITEM RootItem(HWND tree) {
    return (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
}

using hcfg_editor_steps::RunSteps;
using hcfg_editor_steps::Step;

struct EditorFixture : ::testing::Test {
    CHcfgHost host;
    fs::path dir;
    fs::path file;
    std::vector<BYTE> original;
    fs::path current;

    void SetUp() override {
        tk::Reset();
        // The file dialogs make the chosen folder current; it goes with dir.
        current = fs::current_path();
        ASSERT_TRUE(host.m_Editor.Load());
        dir = fs::temp_directory_path() / ("hcfg-editor-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / "tester.hcn";
        HcfgConfigBuilder b;
        b.Block(0x10, {1, 2, 3, 4}).Block(0x06, {0x11, 0x22, 0x33, 0x44, 0x55});
        ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
        original = ReadAll(file);
    }
    void TearDown() override {
        fs::current_path(current);
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
        tk::DestroyThreadWindows();
        EXPECT_TRUE(tk::TakeProblems().empty());
    }
    int Edit() { return host.Edit(CString(file.u16string().c_str())); }

    // The steps that show the page of the unknown block and type two bytes
    // into its hexadecimal view (the instance byte and the first payload byte).
    static std::vector<Step> EditUnknownBlock() {
        return {
            [](HWND dlg) {
                HWND tree = tk::FindControl(dlg, kTree);
                ASSERT_NE(tree, nullptr);
                ASSERT_NE(tk::ChooseTreeItem(tree, {ItemText(tree, RootItem(tree)), u"0x06"}), nullptr);
            },
            [](HWND dlg) {
                HWND hex = tk::FindControl(tk::FindControl(dlg, kPlaceHolder), kHexView);
                ASSERT_NE(hex, nullptr);
                ::SetFocus(hex);
                tk::TypeText(u"abcd");
            },
        };
    }
    static std::vector<Step> Then(std::vector<Step> steps, std::initializer_list<Step> more) {
        steps.insert(steps.end(), more);
        return steps;
    }
    static void Close(HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0); }
    // The offsets where the file differs from what it was.
    std::vector<size_t> ChangedOffsets() const {
        const std::vector<BYTE> now = ReadAll(file);
        std::vector<size_t> changed;
        if (now.size() != original.size()) return {SIZE_MAX};
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != original[i]) changed.push_back(i);
        return changed;
    }
};

} // namespace

TEST(HcfgExports, AnswerAsTheHostExpects) {
    CHxCfgDLL dll;
    ASSERT_TRUE(dll.Load());
    EXPECT_EQ(dll.Version(), 196652u);
    EXPECT_EQ(dll.HcfgDestroyDlg(nullptr), 0);
    EXPECT_EQ(dll.HcfgDoModal(nullptr), 0);
    const BYTE image[8] = {4, 0, 0, 0};
    EXPECT_EQ(dll.HcfgSetCurrentConfig(nullptr, 29, image, "x"), 0);
    void* editor = dll.HcfgCreateDlg(nullptr, nullptr, nullptr);
    ASSERT_NE(editor, nullptr);
    // Outside the modal run there is no window and no tree to build into.
    EXPECT_EQ(dll.HcfgSetCurrentConfig(editor, 29, image, "x"), 0);
    EXPECT_EQ(dll.HcfgDestroyDlg(editor), 1);
}

TEST_F(EditorFixture, HexEditsSavedWithCtrlSChangeExactlyThoseBytes) {
    tk::AnswerMessageBox(IDOK); // unknown blocks are reported once
    RunSteps(Then(EditUnknownBlock(), {[](HWND) { tk::PressKey('S', tk::kCtrl); }, Close}));
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(host.m_nRereads, 1);
    const std::vector<size_t> changed = ChangedOffsets();
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[1], changed[0] + 1);
    const std::vector<BYTE> now = ReadAll(file);
    EXPECT_EQ(now[changed[0]], 0xAB);
    EXPECT_EQ(now[changed[1]], 0xCD);
    CHxcfgConfigWrap again;
    ASSERT_TRUE(again.LoadFile(CString(file.u16string().c_str())));
    const BYTE* block = again.FindRecord(0x06, 0xAB);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 10); // its length kept
    EXPECT_EQ(block[4], 0xAB);
    EXPECT_EQ(block[5], 0xCD);
}

TEST_F(EditorFixture, ApplyOnTheLiveRootAsksThenWritesThroughTheHost) {
    tk::AnswerMessageBox(IDOK);
    tk::MessageBoxSeen question;
    RunSteps(Then(EditUnknownBlock(), {[&](HWND dlg) {
                                           tk::AnswerMessageBox(IDOK, &question);
                                           ::PostMessageW(dlg, WM_COMMAND, kApply, 0);
                                       },
                                       Close}));
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_TRUE(question.seen);
    EXPECT_EQ(question.text, u"<" + fs::path(file).u16string() + u"> will be written to Zodov");
    EXPECT_EQ(host.m_nWrites, 1);
    EXPECT_EQ(ChangedOffsets().size(), 2u);
}

TEST_F(EditorFixture, ClosingWithChangesAsksFirst) {
    struct Case {
        int answer;
        size_t changedBytes;
    };
    for (const Case c : {Case{IDNO, 0}, Case{IDYES, 2}}) {
        SCOPED_TRACE(c.answer);
        std::ofstream(file, std::ios::binary)
            .write((const char*)original.data(), (std::streamsize)original.size());
        tk::AnswerMessageBox(IDOK);
        tk::MessageBoxSeen seen, again;
        bool openAfterCancel = false;
        RunSteps(Then(EditUnknownBlock(), {[&](HWND dlg) {
                                               // Cancel keeps the editor open with its edits.
                                               tk::AnswerMessageBox(IDCANCEL, &seen);
                                               Close(dlg);
                                           },
                                           [&](HWND dlg) {
                                               openAfterCancel = ::IsWindowVisible(dlg);
                                               tk::AnswerMessageBox(c.answer, &again);
                                               Close(dlg);
                                           }}));
        EXPECT_EQ(Edit(), IDOK);
        EXPECT_TRUE(openAfterCancel);
        EXPECT_EQ(seen.text, u"Would you like to save the changes?");
        EXPECT_EQ(seen.caption, u"Zodov Configuration");
        EXPECT_TRUE(again.seen);
        EXPECT_EQ(ChangedOffsets().size(), c.changedBytes);
        EXPECT_EQ(tk::PendingAnswers(), 0u);
    }
}

TEST_F(EditorFixture, AFailedSaveKeepsTheEditorOpen) {
    tk::AnswerMessageBox(IDOK);
    bool openAfterFailure = false;
    tk::MessageBoxSeen told;
    RunSteps(Then(EditUnknownBlock(),
                  {[&](HWND dlg) {
                       fs::permissions(
                           file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                           fs::perm_options::remove);
                       tk::AnswerMessageBox(IDYES);
                       // The failed write is told, with the file.
                       tk::AnswerMessageBox(IDOK, &told);
                       Close(dlg);
                   },
                   [&](HWND dlg) {
                       openAfterFailure = ::IsWindowVisible(dlg);
                       fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
                       tk::AnswerMessageBox(IDNO);
                       Close(dlg);
                   }}));
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(told.text, u"Access to " + file.u16string() + u" was denied.");
    EXPECT_TRUE(ChangedOffsets().empty());
}

// Ctrl+S onto a file that cannot take the save: a read-only file, a full
// disk, a folder that went away. The failure is told with the file and the
// reason, the file keeps what it held, the tree keeps its marks, the edit
// can still be saved elsewhere, and closing asks before the edit goes (its
// Yes still means the file in the tree).
TEST_F(EditorFixture, ASaveThatFailsLeavesTheConfigurationChangedAndClosingAsks) {
    constexpr UINT kSaveAsButton = 33048;
    tk::SmallDisk disk(64 * 1024);
    const fs::path home = file;
    const struct {
        const char* what;
        fs::path place;
        std::function<bool()> spoil;
        std::u16string reason;
    } cases[] = {
        {"read-only file", dir / "ro" / "tester.hcn",
         [&] {
             fs::permissions(dir / "ro" / "tester.hcn",
                             fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
             return true;
         },
         u"Access to %s was denied."},
        {"full disk", fs::path(disk.Path()) / "tester.hcn", [&] { return disk.Mounted() && disk.Fill(); },
         u"Disk full while accessing %s."},
        {"folder gone", dir / "gone" / "tester.hcn",
         [&] {
             fs::remove_all(dir / "gone");
             return true;
         },
         u"%s contains an incorrect path."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "full disk" && !disk.Mounted()) {
            ADD_FAILURE() << "no full disk: " << disk.Why();
            continue;
        }
        tk::Reset();
        file = c.place;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write((const char*)original.data(), (std::streamsize)original.size());
        const fs::path elsewhere = dir / (std::string("elsewhere-") + std::to_string(&c - cases) + ".hcn");
        bool spoiled = false;
        std::u16string marked, markedAfterSaveAs;
        tk::MessageBoxSeen told, asked, toldAgain;
        tk::AnswerMessageBox(IDOK); // unknown blocks are reported once
        RunSteps(Then(EditUnknownBlock(),
                      {[&](HWND) {
                           spoiled = c.spoil();
                           tk::AnswerMessageBox(IDOK, &told);
                           tk::PressKey('S', tk::kCtrl);
                       },
                       [&](HWND dlg) {
                           HWND tree = tk::FindControl(dlg, kTree);
                           marked = ItemText(tree, RootItem(tree));
                           tk::AnswerFileDialog(elsewhere.u16string());
                           ::PostMessageW(dlg, WM_COMMAND, kSaveAsButton, 0);
                       },
                       [&](HWND dlg) {
                           HWND tree = tk::FindControl(dlg, kTree);
                           markedAfterSaveAs = ItemText(tree, RootItem(tree));
                           // Yes still means the file in the tree, not the copy.
                           tk::AnswerMessageBox(IDYES, &asked);
                           tk::AnswerMessageBox(IDOK, &toldAgain);
                           Close(dlg);
                       },
                       [&](HWND dlg) {
                           tk::AnswerMessageBox(IDNO);
                           Close(dlg);
                       }}));
        EXPECT_EQ(Edit(), IDOK);
        ASSERT_TRUE(spoiled);
        std::u16string reason = c.reason;
        reason.replace(reason.find(u"%s"), 2, file.u16string());
        EXPECT_EQ(told.text, reason);
        EXPECT_EQ(toldAgain.text, reason);
        EXPECT_NE(marked.find(u" *"), std::u16string::npos) << qx::ToUtf8(marked);
        EXPECT_NE(markedAfterSaveAs.find(u" *"), std::u16string::npos);
        EXPECT_TRUE(asked.seen) << "closing asks";
        EXPECT_EQ(asked.text, u"Would you like to save the changes?");
        EXPECT_EQ(tk::PendingAnswers(), 0u);
        if (fs::exists(file.parent_path())) EXPECT_EQ(ReadAll(file), original);
        if (fs::exists(file.parent_path()))
            for (const auto& entry : fs::directory_iterator(file.parent_path()))
                EXPECT_TRUE(entry.path().filename() == "tester.hcn" || entry.path().filename() == "filler")
                    << "left beside it: " << entry.path();
        // Saved elsewhere: the edit (two bytes typed) is in that file.
        EXPECT_EQ(hcfg_editor_steps::ChangedOffsets(original, ReadAll(elsewhere)).size(), 2u);
        if (disk.Mounted()) disk.Unfill();
        if (fs::exists(file)) fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        file = home;
    }
}

TEST_F(EditorFixture, ToolbarButtonsAct) {
    tk::AnswerMessageBox(IDOK);
    std::vector<size_t> afterDiscard, afterSave;
    const auto click = [](UINT command) {
        return [command](HWND dlg) {
            HWND toolbar = tk::FindControl(dlg, 0xE800);
            ASSERT_NE(toolbar, nullptr);
            const int index = (int)::SendMessageW(toolbar, TB_COMMANDTOINDEX, command, 0);
            RECT r{};
            ASSERT_TRUE(::SendMessageW(toolbar, TB_GETITEMRECT, (WPARAM)index, (LPARAM)&r));
            ASSERT_TRUE(tk::ClickAt(toolbar, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        };
    };
    std::vector<Step> steps = EditUnknownBlock();
    steps = Then(steps, {click(kDiscardAll), click(kSave), [&](HWND) { afterDiscard = ChangedOffsets(); }});
    for (const Step& s : EditUnknownBlock())
        steps.push_back(s);
    steps = Then(steps, {click(kSave), [&](HWND) { afterSave = ChangedOffsets(); }, click(IDOK)});
    RunSteps(steps);
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_TRUE(afterDiscard.empty());
    EXPECT_EQ(afterSave.size(), 2u);
}

TEST_F(EditorFixture, WithoutARereadCallbackThereIsNoLiveRoot) {
    host.m_bGiveReread = false;
    int roots = -1;
    RunSteps({[&](HWND dlg) { roots = (int)::SendMessageW(tk::FindControl(dlg, kTree), TVM_GETCOUNT, 0, 0); },
              Close});
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(host.m_nRereads, 0);
    EXPECT_EQ(roots, 0);
}

TEST_F(EditorFixture, ASecondRereadReplacesTheLiveRoot) {
    tk::AnswerMessageBox(IDOK);
    int items = -1;
    RunSteps({[&](HWND dlg) {
                  // The host answers the reload from an image it frees right after.
                  HcfgConfigBuilder b;
                  b.Block(0x10, {9, 9});
                  auto* fresh = new CHxcfgConfigWrap;
                  ASSERT_TRUE(b.Build(*fresh));
                  host.m_File = *fresh;
                  delete fresh;
                  ::PostMessageW(dlg, WM_COMMAND, 32803, 0); // reload
              },
              [&](HWND dlg) {
                  items = (int)::SendMessageW(tk::FindControl(dlg, kTree), TVM_GETCOUNT, 0, 0);
                  Close(dlg);
              }});
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(host.m_nRereads, 2);
    EXPECT_EQ(items, 3); // the root, the BERT group and its block
}

TEST_F(EditorFixture, TheEditorRendersWithAGridPage) {
    tk::AnswerMessageBox(IDOK);
    const std::string png = (dir / "editor.png").string();
    bool rendered = false;
    RunSteps({[](HWND dlg) {
                  HWND tree = tk::FindControl(dlg, kTree);
                  ASSERT_NE(tk::ChooseTreeItem(tree, {ItemText(tree, RootItem(tree))}), nullptr);
              },
              [&](HWND dlg) {
                  EXPECT_NE(tk::FindByClass(u"MFCGridCtrl", tk::FindControl(dlg, kPlaceHolder)), nullptr);
                  rendered = tk::RenderToPng(dlg, png);
              },
              Close});
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_TRUE(rendered);
    EXPECT_GT(fs::file_size(png), 1000u);
}

namespace {

CRect ClientRectOf(HWND h) {
    RECT r{};
    ::GetClientRect(h, &r);
    return r;
}
CRect WindowRectOf(HWND h) {
    RECT r{};
    ::GetWindowRect(h, &r);
    return r;
}
int BarHeights(HWND dlg) {
    return WindowRectOf(tk::FindControl(dlg, 0xE800)).Height() +
           WindowRectOf(tk::FindControl(dlg, 0xE801)).Height();
}

} // namespace

TEST_F(EditorFixture, PanesKeepTheirMinimaAndGrowthGoesToThePage) {
    tk::AnswerMessageBox(IDOK);
    struct Sizing {
        int edge, dx, dy;
    };
    std::vector<Step> steps;
    int treeWidthBefore = 0, pageWidthBefore = 0, treeAfterGrow = 0, pageAfterGrow = 0;
    steps.push_back([&](HWND dlg) {
        treeWidthBefore = WindowRectOf(tk::FindControl(dlg, kTree)).Width();
        pageWidthBefore = WindowRectOf(tk::FindControl(dlg, kPlaceHolder)).Width();
        EXPECT_TRUE(tk::DragBorder(dlg, WMSZ_RIGHT, 120, 0));
    });
    steps.push_back([&](HWND dlg) {
        treeAfterGrow = WindowRectOf(tk::FindControl(dlg, kTree)).Width();
        pageAfterGrow = WindowRectOf(tk::FindControl(dlg, kPlaceHolder)).Width();
    });
    // The split bar dragged far to either side stops 105 pixels from the edge.
    const auto dragBar = [](int toX) {
        return [toX](HWND dlg) {
            const CRect tree = WindowRectOf(tk::FindControl(dlg, kTree));
            CPoint bar(tree.right + 2, tree.CenterPoint().y);
            ::ScreenToClient(dlg, &bar);
            EXPECT_TRUE(tk::Drag(dlg, bar, CPoint(toX, bar.y)));
        };
    };
    int leftmost = 0, rightmostPage = 0;
    steps.push_back(dragBar(-400));
    steps.push_back([&](HWND dlg) { leftmost = WindowRectOf(tk::FindControl(dlg, kTree)).Width(); });
    steps.push_back(dragBar(5000));
    steps.push_back(
        [&](HWND dlg) { rightmostPage = WindowRectOf(tk::FindControl(dlg, kPlaceHolder)).Width(); });
    // Sizing the dialog down at every edge and corner stops at the minimum.
    std::vector<CRect> clients;
    for (const Sizing s : {Sizing{WMSZ_LEFT, 3000, 0}, Sizing{WMSZ_RIGHT, -3000, 0},
                           Sizing{WMSZ_TOP, 0, 3000}, Sizing{WMSZ_BOTTOM, 0, -3000},
                           Sizing{WMSZ_TOPLEFT, 3000, 3000}, Sizing{WMSZ_BOTTOMRIGHT, -3000, -3000}}) {
        steps.push_back([s](HWND dlg) { EXPECT_TRUE(tk::DragBorder(dlg, s.edge, s.dx, s.dy)); });
        steps.push_back([&](HWND dlg) { clients.push_back(ClientRectOf(dlg)); });
    }
    int bars = 0;
    steps.push_back([&](HWND dlg) { bars = BarHeights(dlg); });
    steps.push_back(Close);
    RunSteps(steps);
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(treeAfterGrow, treeWidthBefore);
    EXPECT_EQ(pageAfterGrow, pageWidthBefore + 120);
    EXPECT_EQ(leftmost, 105);
    EXPECT_EQ(rightmostPage, 105);
    ASSERT_EQ(clients.size(), 6u);
    for (const CRect& c : clients) {
        EXPECT_GE(c.Width(), 215);
        EXPECT_GE(c.Height(), 110 + bars);
    }
}

TEST_F(EditorFixture, StatusBarPromptsFallBackOnTheirTimer) {
    tk::AnswerMessageBox(IDOK);
    std::vector<std::u16string> texts;
    const auto status = [](HWND dlg) { return tk::FindControl(dlg, 0xE801); };
    const auto record = [&](HWND dlg) { texts.push_back(tk::Text(status(dlg))); };
    RunSteps({
        [&](HWND dlg) {
            // A prompt for a toolbar button, then a new default text from
            // the tree: the prompt stays until its timer ends.
            ::SendMessageW(dlg, WM_SETMESSAGESTRING, 33044, 0);
            record(dlg);
            HWND tree = tk::FindControl(dlg, kTree);
            tk::ChooseTreeItem(tree, {ItemText(tree, RootItem(tree)), u"0x06"});
        },
        [&](HWND dlg) {
            record(dlg);
            ::SendMessageW(status(dlg), WM_TIMER, 1, 0);
            record(dlg);
            // A timer that is not the fall-back's changes nothing.
            ::SendMessageW(status(dlg), WM_TIMER, 7, 0);
            record(dlg);
        },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], u"Copy one profile onto another");
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_NE(texts[2].find(u"0x06/"), std::u16string::npos);
    EXPECT_EQ(texts[3], texts[2]);
}

// The configuration's file, given with the layer's "\\", is shown with "/"
// in the tree's root, the status bar and the configuration page.
TEST_F(EditorFixture, TheFileIsShownWithSlashesWhereverItShows) {
    tk::AnswerMessageBox(IDOK);
    const std::u16string layerPath = qx::WinPath(file.string());
    ASSERT_NE(layerPath.find(u'\\'), std::u16string::npos);
    std::u16string root, status, fileRow;
    RunSteps({
        [&](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            root = ItemText(tree, RootItem(tree));
            ASSERT_NE(tk::ChooseTreeItem(tree, {root}), nullptr);
        },
        [&](HWND dlg) {
            auto* grid = dynamic_cast<CGridCtrl*>(
                CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), 1019)));
            ASSERT_NE(grid, nullptr);
            for (int row = 0; row < grid->GetRowCount(); ++row)
                if (grid->GetItemText(row, 0) == CString(u"File name:"))
                    fileRow = grid->GetItemText(row, 1).GetString();
            HWND tree = tk::FindControl(dlg, kTree);
            ASSERT_NE(tk::ChooseTreeItem(tree, {root, u"0x06"}), nullptr);
        },
        [&](HWND dlg) { status = tk::Text(tk::FindControl(dlg, 0xE801)); },
        Close,
    });
    EXPECT_EQ(host.Edit(CString(layerPath.c_str())), IDOK);
    const std::u16string shown = qx::ShownPath(layerPath);
    const struct {
        const char* where;
        const std::u16string& text;
        std::u16string expected; // a part of the text
    } places[] = {
        {"tree root (its end)", root, shown.substr(shown.size() - 20)},
        {"status bar", status, shown.substr(shown.size() - 20) + u"/0x06/"},
        {"configuration page", fileRow, shown},
    };
    for (const auto& p : places) {
        EXPECT_EQ(p.text.find(u'\\'), std::u16string::npos) << p.where << ": " << qx::ToUtf8(p.text);
        EXPECT_NE(p.text.find(p.expected), std::u16string::npos) << p.where << ": " << qx::ToUtf8(p.text);
    }
}

TEST_F(EditorFixture, ToolTipsAreTheTextAfterTheNewlineInBothForms) {
    tk::AnswerMessageBox(IDOK);
    struct Case {
        UINT id;
        std::u16string tip;
    };
    // A command without a string leaves the buffer alone.
    const Case cases[] = {{33044, u"Copy profile"},
                          {33048, u"Save as ..."},
                          {1, u"Exits the application"},
                          {33045, u""},
                          {4242, u"?"}};
    std::vector<std::u16string> wide, narrow;
    RunSteps({[&](HWND dlg) {
                  HWND toolbar = tk::FindControl(dlg, 0xE800);
                  for (const Case& c : cases) {
                      NMTTDISPINFOW w{};
                      w.hdr = {toolbar, c.id, TTN_NEEDTEXTW};
                      w.szText[0] = u'?';
                      ::SendMessageW(dlg, WM_NOTIFY, c.id, (LPARAM)&w);
                      wide.push_back(w.szText);
                      NMTTDISPINFOA a{};
                      a.hdr = {toolbar, c.id, TTN_NEEDTEXTA};
                      a.szText[0] = '?';
                      ::SendMessageW(dlg, WM_NOTIFY, c.id, (LPARAM)&a);
                      narrow.push_back(std::u16string(a.szText, a.szText + strlen(a.szText)));
                  }
              },
              Close});
    EXPECT_EQ(Edit(), IDOK);
    ASSERT_EQ(wide.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(wide[i], cases[i].tip);
        EXPECT_EQ(narrow[i], cases[i].tip);
    }
}

TEST_F(EditorFixture, YesSavesEveryModifiedConfigurationBeforeClosing) {
    // The options page's history names the folder; the user then asks for
    // files and the current configuration.
    const fs::path other = dir / "other.hcf";
    HcfgConfigBuilder b;
    b.Block(0x06, {0x61, 0x62, 0x63});
    ASSERT_TRUE(b.SaveAs(CString(other.u16string().c_str())));
    const std::vector<BYTE> otherBefore = ReadAll(other);
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                                u"SOFTWARE\\Tarvo GmbH Vornel\\Quorix(Plovex)\\3.44.0\\CHcfgDefaultDlg", 0,
                                nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const CString folder = CString(dir.u16string().c_str()) + u"\\";
    const DWORD one = 1, zero = 0;
    ::RegSetValueExW(key, u"CHcfgDefaultDlg.m_Path(number entries)", 0, REG_DWORD, (const BYTE*)&one, 4);
    ::RegSetValueExW(key, u"CHcfgDefaultDlg.m_Path_0", 0, REG_SZ, (const BYTE*)static_cast<LPCWSTR>(folder),
                     (DWORD)((folder.GetLength() + 1) * 2));
    ::RegSetValueExW(key, u"CHcfgDefaultDlg.m_Path(selection)", 0, REG_DWORD, (const BYTE*)&zero, 4);
    ::RegCloseKey(key);

    tk::AnswerMessageBox(IDOK); // the live configuration's unknown block
    std::vector<std::u16string> roots;
    const auto editBlock = [](int rootIndex) {
        return [rootIndex](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            HTREEITEM root = RootItem(tree);
            for (int i = 0; i < rootIndex; ++i)
                root = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)root);
            // Roots have no button (a user opens one with a double click).
            ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)root);
            ASSERT_NE(tk::ChooseTreeItem(tree, {ItemText(tree, root), u"0x06"}), nullptr);
        };
    };
    const auto type = [](HWND dlg) {
        HWND hex = tk::FindControl(tk::FindControl(dlg, kPlaceHolder), kHexView);
        ASSERT_NE(hex, nullptr);
        ::SetFocus(hex);
        tk::TypeText(u"ef");
    };
    RunSteps({
        [](HWND dlg) {
            tk::AnswerMessageBox(IDOK); // the file's unknown block
            HWND options = tk::FindControl(tk::FindControl(dlg, kPlaceHolder), 1004);
            ASSERT_NE(options, nullptr);
            ::SendMessageW(options, CB_SETCURSEL, 0, 0);
            ::PostMessageW(::GetParent(options), WM_COMMAND, MAKEWPARAM(1004, CBN_SELCHANGE),
                           (LPARAM)options);
        },
        [&](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            for (HTREEITEM r = RootItem(tree); r;
                 r = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)r))
                roots.push_back(ItemText(tree, r));
        },
        editBlock(0),
        type,
        editBlock(1),
        type,
        [](HWND dlg) {
            tk::AnswerMessageBox(IDYES);
            Close(dlg);
        },
    });
    EXPECT_EQ(Edit(), IDOK);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1], u"other.hcf");
    EXPECT_EQ(ChangedOffsets().size(), 1u);
    const std::vector<BYTE> otherAfter = ReadAll(other);
    ASSERT_EQ(otherAfter.size(), otherBefore.size());
    int differing = 0;
    for (size_t i = 0; i < otherAfter.size(); ++i)
        differing += otherAfter[i] != otherBefore[i];
    EXPECT_EQ(differing, 1);
}

namespace {

constexpr UINT kConfigure = 32779, kSaveAs = 33048, kMenuDiscard = 32780;
constexpr int kBrowse = 1006, kTreeOption = 1004, kDirectory = 1011;
const WCHAR kOptionsKey[] = u"SOFTWARE\\Tarvo GmbH Vornel\\Quorix(Plovex)\\3.44.0\\CHcfgDefaultDlg";

std::vector<std::u16string> RootTexts(HWND tree) {
    std::vector<std::u16string> roots;
    for (HTREEITEM r = RootItem(tree); r;
         r = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)r))
        roots.push_back(ItemText(tree, r));
    return roots;
}

// No folder chosen before, and a folder holding one configuration file.
void FreshOptionsAndAFolderWith(const fs::path& folder, const char* file) {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kOptionsKey);
    fs::create_directories(folder);
    HcfgConfigBuilder b;
    b.Block(0x10, {1, 2});
    ASSERT_TRUE(b.SaveAs(CString((folder / file).u16string().c_str())));
}

// Chooses a tree option on the options page, as its combo box tells it.
void ChooseTreeOption(HWND dlg, int option) {
    HWND options = tk::FindControl(tk::FindControl(dlg, kPlaceHolder), kTreeOption);
    ASSERT_NE(options, nullptr);
    ::SendMessageW(options, CB_SETCURSEL, option, 0);
    ::PostMessageW(::GetParent(options), WM_COMMAND, MAKEWPARAM(kTreeOption, CBN_SELCHANGE), (LPARAM)options);
}

// Right-clicks an item's label and chooses the command from the context menu.
void ChooseFromContextMenu(HWND tree, HTREEITEM item, UINT command) {
    RECT label{};
    *reinterpret_cast<HTREEITEM*>(&label) = item;
    ASSERT_TRUE(::SendMessageW(tree, TVM_GETITEMRECT, TRUE, (LPARAM)&label));
    tk::AnswerPopupMenu(command);
    ASSERT_TRUE(tk::RightClickAt(tree, label.left + 3, (label.top + label.bottom) / 2));
}

} // namespace

TEST_F(EditorFixture, SaveAsWritesTheEditsToTheChosenFileOnly) {
    tk::AnswerMessageBox(IDOK);
    const fs::path copy = dir / "copy.hcn";
    tk::FileDialogSeen seen;
    RunSteps(Then(EditUnknownBlock(), {[&](HWND dlg) {
                                           tk::AnswerFileDialog(copy.u16string(), &seen);
                                           ::PostMessageW(dlg, WM_COMMAND, kSaveAs, 0);
                                       },
                                       [](HWND dlg) {
                                           // The edits are still unsaved in the editor.
                                           tk::AnswerMessageBox(IDNO);
                                           Close(dlg);
                                       }}));
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.types, std::vector<std::u16string>{u"Zodov Configuration (*.hcn)"});
    EXPECT_TRUE(ChangedOffsets().empty());
    const std::vector<BYTE> saved = ReadAll(copy);
    ASSERT_EQ(saved.size(), original.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i] != original[i]) changed.push_back(i);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(saved[changed[0]], 0xAB);
    EXPECT_EQ(saved[changed[1]], 0xCD);
}

TEST_F(EditorFixture, BrowseChoosesTheFolderWhoseFilesTheTreeShowsAndClosingStoresIt) {
    const fs::path folder = dir / "files";
    FreshOptionsAndAFolderWith(folder, "a.hcf");
    tk::AnswerMessageBox(IDOK);
    std::vector<std::u16string> before, after;
    std::u16string shown;
    RunSteps({
        [](HWND dlg) {
            ChooseTreeOption(dlg, 0); // files and the current configuration
        },
        [&](HWND dlg) {
            before = RootTexts(tk::FindControl(dlg, kTree));
            tk::OnNextModal([&](HWND browse) {
                ::SetDlgItemTextW(browse, edt1, qx::WinPath(folder.string()).c_str());
                tk::Click(tk::FindControl(browse, IDOK));
            });
            tk::Click(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), kBrowse));
        },
        [&](HWND dlg) {
            after = RootTexts(tk::FindControl(dlg, kTree));
            shown = tk::Text(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), kDirectory));
        },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);
    ASSERT_EQ(before.size(), 1u); // no "*.hcf" beside the file
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], u"a.hcf");
    EXPECT_EQ(shown, folder.u16string() + u"/") << "the folder shown with /";
    // Closing the editor with the options page shown stored the history
    // as the layer keeps paths.
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kOptionsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD count = 0, selection = 7, size = sizeof count;
    ::RegQueryValueExW(key, u"CHcfgDefaultDlg.m_Path(number entries)", nullptr, nullptr, (BYTE*)&count,
                       &size);
    size = sizeof selection;
    ::RegQueryValueExW(key, u"CHcfgDefaultDlg.m_Path(selection)", nullptr, nullptr, (BYTE*)&selection, &size);
    WCHAR first[MAX_PATH] = {};
    size = sizeof first - sizeof(WCHAR);
    ::RegQueryValueExW(key, u"CHcfgDefaultDlg.m_Path_0", nullptr, nullptr, (BYTE*)first, &size);
    ::RegCloseKey(key);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(selection, 0u);
    EXPECT_EQ(std::u16string(first), qx::WinPath(folder.string()) + u"\\");
}

// A first start, before any folder was chosen: the folder box names the
// folder of the file the tree shows (not the current one, which holds
// another configuration), and the tree lists that folder's files.
TEST_F(EditorFixture, OnAFirstStartTheFolderBoxNamesTheFolderOfTheFileInTheTree) {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kOptionsKey);
    tk::AnswerMessageBox(IDOK);
    // A configuration beside the edited file, another in the current folder.
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    HcfgConfigBuilder b;
    b.Block(0x10, {1, 2});
    ASSERT_TRUE(b.SaveAs(CString((dir / "b.hcf").u16string().c_str())));
    ASSERT_TRUE(b.SaveAs(CString((elsewhere / "c.hcf").u16string().c_str())));
    fs::current_path(elsewhere);
    std::u16string shown;
    std::vector<std::u16string> listed;
    auto showFiles = [](HWND dlg, int option) {
        HWND options = tk::FindControl(tk::FindControl(dlg, kPlaceHolder), kTreeOption);
        ASSERT_NE(options, nullptr);
        ::SendMessageW(options, CB_SETCURSEL, option, 0);
        ::PostMessageW(::GetParent(options), WM_COMMAND, MAKEWPARAM(kTreeOption, CBN_SELCHANGE),
                       (LPARAM)options);
    };
    RunSteps({
        [&](HWND dlg) {
            shown = tk::Text(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), kDirectory));
            showFiles(dlg, 1); // files only
        },
        [&](HWND dlg) {
            listed = RootTexts(tk::FindControl(dlg, kTree));
            Close(dlg);
        },
    });
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(shown, dir.u16string() + u"/");
    EXPECT_EQ(listed, std::vector<std::u16string>{u"b.hcf"});
}

// The folder browser of the options page starts at the folder the box
// names (a first start: the folder of the edited file, not the current
// one), is owned by the editor and locks it: a second click on the browse
// button opens no second browser.
TEST_F(EditorFixture, TheFolderBrowserLocksTheEditorAndStartsAtTheFolderTheBoxNames) {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kOptionsKey);
    tk::AnswerMessageBox(IDOK);
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    fs::current_path(elsewhere);
    HWND editor = nullptr, browser = nullptr, owner = nullptr, again = nullptr;
    bool editorEnabled = true;
    size_t loops = 0;
    std::u16string start;
    RunSteps({
        [&](HWND dlg) {
            editor = dlg;
            HWND browse = tk::FindControl(tk::FindControl(dlg, kPlaceHolder), kBrowse);
            tk::OnNextModal([&, browse](HWND modal) {
                browser = modal;
                owner = ::GetWindow(modal, GW_OWNER);
                editorEnabled = ::IsWindowEnabled(editor);
                start = tk::Text(tk::FindControl(modal, edt1));
                // Out of the way of the button, then the button clicked again.
                RECT button{};
                ::GetWindowRect(browse, &button);
                ::SetWindowPos(modal, nullptr, button.right + 20, button.bottom + 20, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                tk::Click(browse);
                ::PostMessageW(modal, WM_NULL, 0, 0);
            });
            tk::OnNextModal([&](HWND modal) {
                again = modal;
                loops = qx::ui::ThreadModalLoops().size();
                tk::Click(tk::FindControl(modal, IDCANCEL));
            });
            tk::Click(browse);
        },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(start, dir.u16string()) << "the browser started elsewhere";
    EXPECT_EQ(owner, editor) << "the browser has no owner";
    EXPECT_FALSE(editorEnabled) << "the editor took input under its browser";
    EXPECT_EQ(again, browser) << "a second browser opened";
    EXPECT_EQ(loops, 2u);
}

TEST_F(EditorFixture, ConfigureShowsTheOptionsPageInsteadOfTheBlockPage) {
    tk::AnswerMessageBox(IDOK);
    bool hexShown = false, optionsShown = false, hexGone = false;
    HTREEITEM selected = (HTREEITEM)1;
    RunSteps(Then(EditUnknownBlock(), {[&](HWND dlg) {
                                           hexShown = tk::FindControl(dlg, kHexView) != nullptr;
                                           ::PostMessageW(dlg, WM_COMMAND, kConfigure, 0);
                                       },
                                       [&](HWND dlg) {
                                           HWND pane = tk::FindControl(dlg, kPlaceHolder);
                                           optionsShown =
                                               ::IsWindowVisible(tk::FindControl(pane, kTreeOption));
                                           hexGone = tk::FindControl(pane, kHexView) == nullptr;
                                           selected = (HTREEITEM)::SendMessageW(
                                               tk::FindControl(dlg, kTree), TVM_GETNEXTITEM, TVGN_CARET, 0);
                                           // The typed bytes went into the block when its page went.
                                           tk::AnswerMessageBox(IDNO);
                                           Close(dlg);
                                       }}));
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_TRUE(hexShown);
    EXPECT_TRUE(optionsShown);
    EXPECT_TRUE(hexGone);
    EXPECT_EQ(selected, nullptr);
    EXPECT_EQ(tk::PendingAnswers(), 0u) << "closing asked about the edits";
}

TEST_F(EditorFixture, DiscardFromTheContextMenuDropsTheEditsOfItsItem) {
    tk::AnswerMessageBox(IDOK);
    std::u16string rootEdited, rootAfterBlock, rootAfterRoot;
    // The edit reaches the block once its page goes: the root is chosen.
    const Step chooseRoot = [](HWND dlg) {
        HWND tree = tk::FindControl(dlg, kTree);
        ASSERT_NE(tk::ChooseTreeItem(tree, {ItemText(tree, RootItem(tree))}), nullptr);
    };
    const auto unknownBlock = [](HWND tree) {
        HTREEITEM item = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)RootItem(tree));
        while (item && ItemText(tree, item).rfind(u"0x06", 0) != 0)
            item = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item);
        return item;
    };
    std::vector<Step> steps = Then(EditUnknownBlock(), {chooseRoot});
    steps = Then(steps, {[&](HWND dlg) {
                             HWND tree = tk::FindControl(dlg, kTree);
                             rootEdited = ItemText(tree, RootItem(tree));
                             HTREEITEM block = unknownBlock(tree);
                             ASSERT_NE(block, nullptr);
                             ChooseFromContextMenu(tree, block, kMenuDiscard);
                         },
                         [&](HWND dlg) {
                             HWND tree = tk::FindControl(dlg, kTree);
                             rootAfterBlock = ItemText(tree, RootItem(tree));
                         }});
    for (const Step& s : EditUnknownBlock())
        steps.push_back(s);
    steps = Then(steps, {chooseRoot,
                         [&](HWND dlg) {
                             // The live root itself: built again from the host, its
                             // unknown block reported again.
                             HWND tree = tk::FindControl(dlg, kTree);
                             ChooseFromContextMenu(tree, RootItem(tree), kMenuDiscard);
                             tk::AnswerMessageBox(IDOK);
                         },
                         [&](HWND dlg) {
                             HWND tree = tk::FindControl(dlg, kTree);
                             rootAfterRoot = ItemText(tree, RootItem(tree));
                         },
                         Close});
    RunSteps(steps);
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_NE(rootEdited.find(u" *"), std::u16string::npos);
    EXPECT_EQ(rootAfterBlock + u" *", rootEdited) << "the block's edit went";
    EXPECT_EQ(rootAfterRoot, rootAfterBlock);
    EXPECT_EQ(host.m_nRereads, 2);
    EXPECT_TRUE(ChangedOffsets().empty());
}

// A virtual-line page inside the library: its tree node selected, a value
// typed into its grid, the file saved by the toolbar's command.
TEST_F(EditorFixture, AVirtualLinePageEditReachesTheFile) {
    HcfgConfigBuilder b;
    std::vector<BYTE> name = {'O', 'f', 'f', 'i', 'c', 'e'};
    name.resize(24, ' ');
    b.SubBlock(0xF9, 0, 0x11, name).SubBlock(0xF9, 0, 0x05, {1, 2, 3, 4});
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    std::u16string shown;
    RunSteps({
        [](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            ASSERT_NE(tree, nullptr);
            HTREEITEM item = RootItem(tree);
            for (const char16_t* text : {u"Virtual line profiles", u"Office", u"PPTP"}) {
                item = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)item);
                while (item && ItemText(tree, item) != text)
                    item = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item);
                ASSERT_NE(item, nullptr);
            }
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
        },
        [&](HWND dlg) {
            auto* grid = dynamic_cast<CGridCtrl*>(
                CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), 1021)));
            ASSERT_NE(grid, nullptr);
            const CString value = grid->GetItemText(1, 1);
            shown.assign(static_cast<LPCWSTR>(value), size_t(value.GetLength()));
            grid->SetFocus();
            grid->SetFocusCell(1, 1);
            tk::TypeText(u"192.168.1.10");
            tk::PressKey(VK_RETURN);
        },
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(shown, u"4.3.2.1");
    // The PPTP block is the file's last: its four address bytes end it.
    const std::vector<size_t> changed = ChangedOffsets();
    const std::vector<BYTE> saved = ReadAll(file);
    ASSERT_EQ(changed.size(), 4u);
    EXPECT_EQ(changed.front(), saved.size() - 4);
    EXPECT_EQ(std::vector<BYTE>(saved.end() - 4, saved.end()), (std::vector<BYTE>{10, 1, 168, 192}));
}

namespace {

// Tab and Shift+Tab from the tree go round the tree and every input of the
// page shown (there are inputs of them), each once, and back to the tree;
// then the steps after.
Step GoRoundThen(size_t inputs, std::vector<Step> after) {
    return [inputs, after](HWND dlg) {
        HWND tree = tk::FindControl(dlg, kTree);
        HWND page = ::GetWindow(tk::FindControl(dlg, kPlaceHolder), GW_CHILD);
        while (page && !(::GetWindowLongW(page, GWL_STYLE) & WS_VISIBLE))
            page = ::GetWindow(page, GW_HWNDNEXT);
        ASSERT_NE(page, nullptr);
        std::vector<HWND> controls = tk::DialogInputs(page);
        EXPECT_EQ(controls.size(), inputs);
        controls.insert(controls.begin(), tree);
        std::vector<HWND> forward = controls, backward = controls;
        forward.push_back(tree);
        std::reverse(backward.begin() + 1, backward.end());
        backward.push_back(tree);
        tk::TabCyclesInModal(dlg, controls, 200, [=](std::vector<HWND> tab, std::vector<HWND> shiftTab) {
            EXPECT_EQ(tab, forward) << "Tab";
            EXPECT_EQ(shiftTab, backward) << "Shift+Tab";
            RunSteps(after);
        });
    };
}

// Selects the item at path under the root item.
Step Choose(std::vector<std::u16string> path) {
    return [path](HWND dlg) {
        HWND tree = tk::FindControl(dlg, kTree);
        HTREEITEM item = RootItem(tree);
        for (const std::u16string& text : path) {
            item = tk::ChildWithText(tree, item, text);
            ASSERT_NE(item, nullptr) << qx::ToUtf8(text);
        }
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
    };
}

} // namespace

// The tree and the inputs of each kind of page (the options page, a
// configuration's page, an unknown block's page, a grid page) make one
// cycle for Tab and for Shift+Tab.
TEST_F(EditorFixture, TabAndShiftTabGoRoundTheTreeAndEveryInputOfThePage) {
    HcfgConfigBuilder b = hcfg_editor_steps::VirtualLineWithAVpi();
    b.Block(0x06, {0x11, 0x22, 0x33, 0x44, 0x55});
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);
    const Step grid = GoRoundThen(1, {Close});
    const Step unknown = GoRoundThen(1, {Choose({u"Virtual line profiles", u"Office", u"ATM"}), grid});
    const Step config = GoRoundThen(2, {Choose({u"0x06"}), unknown});
    tk::AnswerMessageBox(IDOK);
    RunSteps({GoRoundThen(3, {Choose({}), config})});
    EXPECT_EQ(Edit(), IDOK);
}

// Tab and Shift+Tab round the tree and the options page (the tree option,
// the folder box, the folder button), then round the tree and an unknown
// block's page (its hexadecimal field): after every key the editor shows
// exactly one focus mark, on the control that has the keys; the folder
// button's frame goes with the keys, the folder box's caret is in view.
TEST_F(EditorFixture, EveryTabShowsOneFocusMarkWhereTheKeysAre) {
    std::vector<Step> steps;
    auto check = [](std::string where) {
        return [where](HWND) { EXPECT_EQ(tk::FocusMarkProblem(), "") << where; };
    };
    auto keys = [&](const char* page) {
        for (UINT modifiers : {0u, (UINT)tk::kShift})
            for (int i = 0; i < 6; ++i) {
                const std::string where =
                    std::string(page) + (modifiers ? ", Shift+Tab " : ", Tab ") + std::to_string(i + 1);
                steps.push_back([modifiers](HWND) { tk::PressKey(VK_TAB, modifiers); });
                steps.push_back(check(where));
            }
    };
    steps.push_back(check("options page at the start"));
    keys("options page");
    steps.push_back([](HWND dlg) {
        HWND tree = tk::FindControl(dlg, kTree);
        ::SetFocus(tree);
        ASSERT_NE(tk::ChooseTreeItem(tree, {ItemText(tree, RootItem(tree)), u"0x06"}), nullptr);
    });
    keys("an unknown block's page");
    steps.push_back(Close);
    tk::AnswerMessageBox(IDOK);
    RunSteps(steps);
    EXPECT_EQ(Edit(), IDOK);
}

// A user's keys over a value of the grid, in one burst: the cell clicked,
// Ctrl+A, Backspace, "45", Return, then Ctrl+S saves the file with the
// value typed (the host program gives the same keys the same result).
TEST_F(EditorFixture, KeysOverAValueReplaceItAndCtrlSSavesIt) {
    ASSERT_TRUE(hcfg_editor_steps::VirtualLineWithAVpi().SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);
    std::vector<BYTE> saved;
    RunSteps(hcfg_editor_steps::TypeOverTheVpiAndSave([&] { saved = ReadAll(file); }));
    Edit();
    const std::vector<size_t> changed = hcfg_editor_steps::ChangedOffsets(original, saved);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(original[changed[0]], hcfg_editor_steps::kVpi);
    EXPECT_EQ(saved[changed[0]], 45);
}

namespace {

// The first item from from on (depth first) with the text.
HTREEITEM FindItemByText(HWND tree, HTREEITEM from, const std::u16string& text) {
    for (HTREEITEM h = from; h; h = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)h)) {
        if (ItemText(tree, h) == text) return h;
        const auto child = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)h);
        if (HTREEITEM found = FindItemByText(tree, child, text)) return found;
    }
    return nullptr;
}

// The steps that select the item with the text, type text into the value
// cell of the page's grid row (its label into *label), save with the
// toolbar and close the editor.
std::vector<Step> TypeIntoPageAndSave(const std::u16string& itemText, int row, const std::u16string& text,
                                      std::u16string* label) {
    return {
        [itemText](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            ASSERT_NE(tree, nullptr);
            HTREEITEM item = FindItemByText(tree, RootItem(tree), itemText);
            ASSERT_NE(item, nullptr);
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
        },
        [row, text, label](HWND dlg) {
            auto* grid = dynamic_cast<CGridCtrl*>(
                CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), 1021)));
            ASSERT_NE(grid, nullptr);
            const CString shown = grid->GetItemText(row, 0);
            label->assign(static_cast<LPCWSTR>(shown), size_t(shown.GetLength()));
            grid->SetFocus();
            grid->SetFocusCell(row, 1);
            tk::TypeText(text);
            tk::PressKey(VK_RETURN);
        },
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); },
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0); },
    };
}

} // namespace

// A traffic generator page inside the library: the IP protocol typed in
// hexadecimal, the page saved and refilled, the file saved by the toolbar.
TEST_F(EditorFixture, ATrafficGeneratorPageEditReachesTheFile) {
    HcfgConfigBuilder b;
    std::vector<BYTE> payload(59, 0); // layout 06, block offsets 7 to 65
    payload[42 - 7] = 64;             // TTL
    b.SubBlock(0xA5, 0, 0x94, payload);
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    std::u16string label;
    RunSteps(TypeIntoPageAndSave(u"Traffic gen.", 9, u"0x11", &label));
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(label, u"L3 - IPv4 - IP protocol:");
    // The block is the file's only record of 66 bytes: the protocol is its byte 22.
    const std::vector<BYTE> saved = ReadAll(file);
    ASSERT_EQ(ChangedOffsets(), std::vector<size_t>{saved.size() - 66 + 22});
    EXPECT_EQ(saved[saved.size() - 66 + 22], 0x11);
}

// An auto-test profile page inside the library: the node named by the
// profile, a wait typed into its first step, the page saved and refilled,
// the file saved by the toolbar.
TEST_F(EditorFixture, AnAutoTestProfileEditReachesTheFile) {
    constexpr int kLength = 0x569, kStep = 0x24, kName = 0x4f2;
    std::vector<BYTE> block(kLength, 0); // from +0; the builder takes +5 on
    for (int e = 0; e < 15; ++e) {
        block[size_t(6 + 2 * e)] = BYTE(e);
        block[size_t(7 + 2 * e)] = e == 0 ? 1 : 2; // one dedicated position
    }
    for (int s = 0; s < 15; ++s) {
        block[size_t(kStep + 82 * s)] = s == 0 ? 3 : 255; // R
        block[size_t(kStep + 82 * s + 3)] = 100;
    }
    std::fill(block.begin() + 0x53d, block.end(), BYTE(0xff)); // everything offered
    const std::string name = "Line check";
    std::fill_n(block.begin() + kName, 24, BYTE(' '));
    std::copy(name.begin(), name.end(), block.begin() + kName);
    HcfgConfigBuilder b;
    b.Block(0x139, std::vector<BYTE>(block.begin() + 5, block.end()));
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    std::u16string label;
    RunSteps(TypeIntoPageAndSave(u"Line check", 7, u"2500", &label));
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(label, u"1. Wait for the next test:");
    // The block is the file's only record: the wait is the u16 at +0x27.
    const std::vector<BYTE> saved = ReadAll(file);
    const size_t at = saved.size() - kLength + kStep + 3;
    ASSERT_EQ(ChangedOffsets(), (std::vector<size_t>{at, at + 1}));
    EXPECT_EQ(saved[at] | saved[at + 1] << 8, 2500);
}

namespace {

// The password scramble with the editor's default key, written out apart
// from the library: byte i = previous result + (byte i XOR key i) - addend.
std::vector<BYTE> ScrambledWithDefaultKey(const std::string& text, size_t n) {
    const std::u16string hex = HCFG_SCRAMBLE_KEY_DEFAULT;
    auto byteAt = [](const std::u16string& digits, size_t i) {
        return BYTE(
            std::stoi(std::string(digits.begin() + long(i), digits.begin() + long(i) + 2), nullptr, 16));
    };
    const BYTE addend = byteAt(HCFG_SCRAMBLE_ADDEND_DEFAULT, 0);
    std::vector<BYTE> out(text.begin(), text.end());
    out.resize(n, 0);
    BYTE previous = 0;
    for (size_t i = 0; i < n; ++i)
        previous = out[i] = BYTE(previous + (out[i] ^ byteAt(hex, 2 * (i % 50))) - addend);
    return out;
}

} // namespace

// A cloud server profile's password and a call number edited inside the
// library, the file saved by the toolbar: only those fields change.
TEST_F(EditorFixture, ACloudProfilePasswordAndACallNumberReachTheFile) {
    std::vector<BYTE> profile(196, 0); // layout 01 from +5: server, user, password, name
    const std::string name = "CloudA";
    std::copy(name.begin(), name.end(), profile.begin() + (176 - 5));
    std::fill(profile.begin() + (176 - 5) + long(name.size()), profile.begin() + (176 - 5) + 24, ' ');
    std::vector<BYTE> numbers(249, 0); // the call numbers from +5 (+4 is the first byte of the own number)
    HcfgConfigBuilder b;
    b.Block(0xCB, numbers).Block(0x132, profile);
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    auto typeInto = [](HWND dlg, int row, const std::u16string& text) {
        auto* grid = dynamic_cast<CGridCtrl*>(
            CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), 1021)));
        ASSERT_NE(grid, nullptr);
        grid->SetFocus();
        grid->SetFocusCell(row, 1);
        tk::TypeText(text);
        tk::PressKey(VK_RETURN);
    };
    auto choose = [](const std::u16string& text) {
        return [text](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            ASSERT_NE(tree, nullptr);
            HTREEITEM item = FindItemByText(tree, RootItem(tree), text);
            ASSERT_NE(item, nullptr);
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
        };
    };
    RunSteps({
        choose(u"CloudA"),
        [&](HWND dlg) { typeInto(dlg, 3, u"n3w-secret"); },
        choose(u"Call numbers"),
        [&](HWND dlg) { typeInto(dlg, 2, u"+49 (30) 1234-5"); },
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);
    // The profile is the file's last record (201 bytes), the call numbers
    // (254 bytes) stand in front of it.
    const std::vector<BYTE> saved = ReadAll(file);
    ASSERT_EQ(saved.size(), original.size());
    const size_t profileAt = saved.size() - 201, numbersAt = profileAt - 254;
    std::vector<BYTE> expected = original;
    const std::vector<BYTE> password = ScrambledWithDefaultKey("n3w-secret", 41);
    std::copy(password.begin(), password.end(), expected.begin() + long(profileAt + 135));
    const std::string digits = "493012345";
    std::copy(digits.begin(), digits.end(), expected.begin() + long(numbersAt + 29));
    EXPECT_EQ(saved, expected);
}

// An RFC 2544 common settings page inside the library: a BGP AS number
// typed, the VLAN mode chosen, the file saved by the toolbar.
TEST_F(EditorFixture, AnRfcCommonPageEditReachesTheFile) {
    HcfgConfigBuilder b;
    std::vector<BYTE> payload(112, 0); // layout 09, block offsets 7 to 118
    payload[9 - 7] = 1;                // throughput test on
    b.SubBlock(0x10D, 0, 0x16, payload);
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    std::u16string asLabel;
    std::vector<Step> steps = TypeIntoPageAndSave(u"Common", 27, u"65000", &asLabel); // no VLAN: one VLAN row
    const auto grid = [](HWND dlg) {
        return dynamic_cast<CGridCtrl*>(
            CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), 1021)));
    };
    // Before the save: the VLAN mode's list opened, then "VLAN 1" picked.
    steps.insert(steps.begin() + 2, {[&](HWND dlg) {
                                         CGridCtrl* g = grid(dlg);
                                         ASSERT_NE(g, nullptr);
                                         EXPECT_EQ(g->GetItemText(7, 0), CString(u"L2 - VLAN mode:"));
                                         g->SetFocus();
                                         g->SetFocusCell(7, 1);
                                         tk::PressKey(VK_F2);
                                     },
                                     [&](HWND dlg) {
                                         CGridCtrl* g = grid(dlg);
                                         ASSERT_NE(g, nullptr);
                                         HWND list = tk::FindByClass(u"ComboBox", g->m_hWnd);
                                         ASSERT_NE(list, nullptr);
                                         ::SendMessageW(list, CB_SETCURSEL, 1, 0);
                                         tk::PressKey(VK_RETURN);
                                     }});
    RunSteps(steps);
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(asLabel, u"L3 - BGP - AS number ZODOV:");
    // The block is the file's only record of 119 bytes: the mode is its byte
    // 21, the own AS number the u32 at 104.
    const std::vector<BYTE> saved = ReadAll(file);
    const size_t block = saved.size() - 119;
    ASSERT_EQ(ChangedOffsets(), (std::vector<size_t>{block + 21, block + 104, block + 105}));
    EXPECT_EQ(saved[block + 21], 1);
    EXPECT_EQ(saved[block + 104] | saved[block + 105] << 8, 65000);
}

// The SIP pages of a VoIP profile inside the library: a server text, a
// domain, a password, an expiry and an option edited through their grids,
// the file saved by the toolbar; only the edited bytes change.
TEST_F(EditorFixture, SipPageEditsReachTheFile) {
    HcfgConfigBuilder b;
    std::vector<BYTE> name = {'H', 'o', 'm', 'e'};
    name.resize(15, ' ');
    std::vector<BYTE> registrar(51, 0), domain(20, 'x'), user(70, 0), expiry = {0x10, 0x0E}, qualify = {0};
    domain[19] = 0;
    b.SubBlock(0xA0, 0, 0x12, name)
        .SubBlock(0xA0, 0, 0x07, registrar)
        .SubBlock(0xA0, 0, 0x0a, domain)
        .SubBlock(0xA0, 0, 0x1d, user)
        .SubBlock(0xA0, 0, 0x0f, expiry)
        .SubBlock(0xA0, 0, 0x0e, qualify);
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    // Selects the node with the title and ends an edit of the row's value:
    // text typed, or (chosen) an entry of the drop-down list picked.
    auto edit = [](const char16_t* title, int row, std::u16string text, bool chosen) -> std::vector<Step> {
        auto grid = [](HWND dlg) {
            return dynamic_cast<CGridCtrl*>(
                CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), 1021)));
        };
        std::vector<Step> steps = {
            [title](HWND dlg) {
                HWND tree = tk::FindControl(dlg, kTree);
                ASSERT_NE(tree, nullptr);
                HTREEITEM item = FindItemByText(tree, RootItem(tree), title);
                ASSERT_NE(item, nullptr);
                ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
            },
            [=](HWND dlg) {
                CGridCtrl* g = grid(dlg);
                ASSERT_NE(g, nullptr);
                g->SetFocus();
                g->SetFocusCell(row, 1);
                if (chosen)
                    tk::PressKey(VK_F2); // the list opens with the next turn
                else {
                    tk::TypeText(text);
                    tk::PressKey(VK_RETURN);
                }
            },
        };
        if (chosen)
            steps.push_back([=](HWND dlg) {
                CGridCtrl* g = grid(dlg);
                ASSERT_NE(g, nullptr);
                HWND list = tk::FindByClass(u"ComboBox", g->m_hWnd);
                ASSERT_NE(list, nullptr);
                const LRESULT index =
                    ::SendMessageW(list, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text.c_str()));
                ASSERT_NE(index, CB_ERR);
                ::SendMessageW(list, CB_SETCURSEL, WPARAM(index), 0);
                tk::PressKey(VK_RETURN);
            });
        return steps;
    };
    std::vector<Step> steps;
    for (auto part : {edit(u"SIP registrar", 2, u"sip.example", false), edit(u"SIP domain", 1, u"ab", false),
                      edit(u"SIP user data", 2, u"secret", false), edit(u"SIP expiry", 1, u"7000", false),
                      edit(u"SIP qualify", 1, u"Yes", true)})
        steps.insert(steps.end(), part.begin(), part.end());
    steps.push_back([](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); });
    steps.push_back(Close);
    RunSteps(steps);
    EXPECT_EQ(Edit(), IDOK);

    // Each block's bytes in the saved file, found behind its head.
    const std::vector<BYTE> saved = ReadAll(file);
    ASSERT_EQ(saved.size(), original.size());
    auto payload = [&](WORD subId) {
        for (size_t at = 0; at + 7 <= saved.size(); ++at)
            if (saved[at + 2] == 0xA0 && saved[at + 3] == 0 && saved[at + 5] == subId && saved[at + 6] == 0 &&
                at + (saved[at] | saved[at + 1] << 8) <= saved.size())
                return std::vector<BYTE>(saved.begin() + long(at) + 7,
                                         saved.begin() + long(at) + (saved[at] | saved[at + 1] << 8));
        return std::vector<BYTE>();
    };
    std::vector<BYTE> server = registrar;
    const std::string host = "sip.example";
    std::copy(host.begin(), host.end(), server.begin() + 1);
    EXPECT_EQ(payload(0x07), server);
    std::vector<BYTE> dom = domain;
    dom[0] = 'a';
    dom[1] = 'b';
    dom[2] = 0; // the tail behind the terminator stays
    EXPECT_EQ(payload(0x0a), dom);
    const std::vector<BYTE> scrambled = {0x67, 0x09, 0x9E, 0xA3, 0x44, 0x32, 0x77, 0xE3, 0x36, 0x8A,
                                         0x2C, 0xE8, 0x4A, 0xB1, 0x66, 0x14, 0xB8, 0x45, 0xE4, 0xEE};
    const std::vector<BYTE> userData = payload(0x1d);
    ASSERT_EQ(userData.size(), 70u);
    EXPECT_EQ(std::vector<BYTE>(userData.begin() + 50, userData.end()), scrambled);
    EXPECT_EQ(payload(0x0f), (std::vector<BYTE>{0x70, 0x17})); // 6000 s
    EXPECT_EQ(payload(0x0e), std::vector<BYTE>{1});
}

// Main-table VoIP and PESQ pages and VoIP-profile media, quality, trunking
// and NT account pages inside the library: one edit each, the file saved by
// the toolbar, each block compared with what the edit should leave.
TEST_F(EditorFixture, VoipPageEditsReachTheFile) {
    using Bytes = std::vector<BYTE>;
    HcfgConfigBuilder b;
    Bytes name = {'L', 'a', 'b'};
    name.resize(15, ' ');
    Bytes codecs;
    for (int i = 0; i < 8; ++i)
        codecs.insert(codecs.end(), {BYTE(i ? 255 : 1), BYTE(i ? 0 : 1)});
    b.Block(0x125, Bytes(499, 0), 0)
        .Block(0xAE, Bytes(108, 0))
        .Block(0x71, {}, 0)
        .SubBlock(0xA0, 0, 0x12, name)
        .SubBlock(0xA0, 0, 0x06, codecs)
        .SubBlock(0xA0, 0, 0x13, {30})
        .SubBlock(0xA0, 0, 0x27, {0})
        .SubBlock(0xA0, 0, 0x36, Bytes(5 * 63, 0));
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    const auto grid = [](HWND dlg) {
        return dynamic_cast<CGridCtrl*>(
            CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), 1021)));
    };
    const auto select = [](const char16_t* title) -> Step {
        return [title](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            ASSERT_NE(tree, nullptr);
            HTREEITEM item = FindItemByText(tree, RootItem(tree), title);
            ASSERT_NE(item, nullptr);
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
        };
    };
    const auto type = [&](int row, std::u16string text) -> Step {
        return [=](HWND dlg) {
            CGridCtrl* g = grid(dlg);
            ASSERT_NE(g, nullptr);
            g->SetFocus();
            g->SetFocusCell(row, 1);
            tk::TypeText(text);
            tk::PressKey(VK_RETURN);
        };
    };
    const auto open = [&](int row) -> Step {
        return [=](HWND dlg) {
            CGridCtrl* g = grid(dlg);
            ASSERT_NE(g, nullptr);
            g->SetFocus();
            g->SetFocusCell(row, 1);
            tk::PressKey(VK_F2);
        };
    };
    const auto pick = [&](std::u16string entry) -> Step {
        return [=](HWND dlg) {
            CGridCtrl* g = grid(dlg);
            ASSERT_NE(g, nullptr);
            HWND list = tk::FindByClass(u"ComboBox", g->m_hWnd);
            ASSERT_NE(list, nullptr);
            const LRESULT index = ::SendMessageW(list, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(entry.c_str()));
            ASSERT_NE(index, CB_ERR);
            ::SendMessageW(list, CB_SETCURSEL, WPARAM(index), 0);
            tk::PressKey(VK_RETURN);
        };
    };
    RunSteps({
        select(u"Destination table"),
        type(1, u"home"),
        select(u"Common"),
        type(8, u"1500"),
        select(u"Mode"),
        open(1),
        pick(u"Send"),
        select(u"Codecs"),
        open(1),
        pick(u"Not used"),
        select(u"MOS"),
        type(1, u"5.7"),
        select(u"Trunking"),
        open(1),
        pick(u"Yes"),
        select(u"SIP NT mode accounts"),
        type(1, u"anna"),
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);

    const Bytes saved = ReadAll(file);
    ASSERT_EQ(saved.size(), original.size());
    // A block's bytes from offset 4 (main table) or 7 (VoIP profile, by sub id).
    auto fields = [&](WORD id, int subId) {
        for (size_t at = 0; at + 7 <= saved.size(); ++at) {
            const size_t length = saved[at] | saved[at + 1] << 8;
            if ((saved[at + 2] | saved[at + 3] << 8) != id || length < 4 || at + length > saved.size())
                continue;
            if (subId >= 0 && (saved[at + 5] | saved[at + 6] << 8) != subId) continue;
            const size_t from = subId >= 0 ? 7 : 4;
            return Bytes(saved.begin() + long(at + from), saved.begin() + long(at + length));
        }
        return Bytes();
    };
    Bytes table(500, 0);
    std::copy_n("home", 4, table.begin());
    EXPECT_EQ(fields(0x125, -1), table);
    Bytes common(109, 0);
    common[78 - 4] = 0xE7; // 999
    common[79 - 4] = 0x03;
    // The empty profile name, not edited, keeps its zeros.
    EXPECT_EQ(fields(0xAE, -1), common);
    EXPECT_EQ(fields(0x71, -1), Bytes{1});
    Bytes ranked = codecs;
    ranked[0] = 0; // "Not used" in row 1 becomes the default codec
    EXPECT_EQ(fields(0xA0, 0x06), ranked);
    EXPECT_EQ(fields(0xA0, 0x13), Bytes{50});
    EXPECT_EQ(fields(0xA0, 0x27), Bytes{1});
    Bytes accounts(5 * 63, 0);
    std::copy_n("anna", 4, accounts.begin());
    EXPECT_EQ(fields(0xA0, 0x36), accounts);
}

// A provider list and an access profile's VoIP test page inside the
// library: "Not used" ends the list, the call acceptance is chosen.
TEST_F(EditorFixture, ProviderListAndVoipTestEditsReachTheFile) {
    using Bytes = std::vector<BYTE>;
    Bytes list = {1, 1, 1, 4, 1, 255, 0}; // entry 0 (its value is the instance byte) to entry 3
    for (int k = 4; k < 10; ++k)
        list.insert(list.end(), {255, 0});
    HcfgConfigBuilder b;
    b.Block(0x12B, list, 0).SubBlock(0xA5, 0, 0x6a, {0});
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    const auto grid = [](HWND dlg) {
        return dynamic_cast<CGridCtrl*>(
            CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), 1021)));
    };
    const auto select = [](const char16_t* title) -> Step {
        return [title](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            ASSERT_NE(tree, nullptr);
            HTREEITEM item = FindItemByText(tree, RootItem(tree), title);
            ASSERT_NE(item, nullptr);
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
        };
    };
    const auto open = [&](int row) -> Step {
        return [=](HWND dlg) {
            CGridCtrl* g = grid(dlg);
            ASSERT_NE(g, nullptr);
            g->SetFocus();
            g->SetFocusCell(row, 1);
            tk::PressKey(VK_F2);
        };
    };
    const auto pick = [&](std::u16string entry) -> Step {
        return [=](HWND dlg) {
            CGridCtrl* g = grid(dlg);
            ASSERT_NE(g, nullptr);
            HWND combo = tk::FindByClass(u"ComboBox", g->m_hWnd);
            ASSERT_NE(combo, nullptr);
            const LRESULT index =
                ::SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(entry.c_str()));
            ASSERT_NE(index, CB_ERR);
            ::SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
            tk::PressKey(VK_RETURN);
        };
    };
    RunSteps({
        select(u"VoIP provider list"),
        open(3),
        pick(u"Not used"),
        select(u"VoIP wait"),
        open(1),
        pick(u"Echo test"),
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);
    const Bytes saved = ReadAll(file);
    ASSERT_EQ(saved.size(), original.size());
    // The list's entry 2 (record offsets 8 and 9) and the VoIP wait byte
    // (the last record's offset 7) are the only changes.
    size_t listAt = 0;
    while (listAt + 4 <= saved.size() && (saved[listAt + 2] | saved[listAt + 3] << 8) != 0x12B)
        ++listAt;
    ASSERT_LT(listAt + 9, saved.size());
    EXPECT_EQ(ChangedOffsets(), (std::vector<size_t>{listAt + 8, listAt + 9, saved.size() - 1}));
    EXPECT_EQ(saved[listAt + 8], 255);
    EXPECT_EQ(saved[listAt + 9], 0);
    EXPECT_EQ(saved.back(), 1);
}

// The first SIP settings layout and the PESQ configuration block inside the
// library: the port limited, the mode chosen from the rows its mask shows.
TEST_F(EditorFixture, SipSettingsAndPesqEditsReachTheFile) {
    using Bytes = std::vector<BYTE>;
    HcfgConfigBuilder b;
    b.Block(0xAF, Bytes(194, 0), 0).Block(0x75, {0, 7, 7, 7}, 0x01);
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    const auto grid = [](HWND dlg) {
        return dynamic_cast<CGridCtrl*>(
            CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), 1021)));
    };
    const auto select = [](const char16_t* title) -> Step {
        return [title](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            ASSERT_NE(tree, nullptr);
            HTREEITEM item = FindItemByText(tree, RootItem(tree), title);
            ASSERT_NE(item, nullptr);
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
        };
    };
    RunSteps({
        select(u"SIP"),
        [&](HWND dlg) {
            CGridCtrl* g = grid(dlg);
            ASSERT_NE(g, nullptr);
            g->SetFocus();
            g->SetFocusCell(5, 1);
            tk::TypeText(u"70000");
            tk::PressKey(VK_RETURN);
        },
        select(u"Config"),
        [&](HWND dlg) {
            CGridCtrl* g = grid(dlg);
            ASSERT_NE(g, nullptr);
            g->SetFocus();
            g->SetFocusCell(1, 1);
            tk::PressKey(VK_F2);
        },
        [&](HWND dlg) {
            CGridCtrl* g = grid(dlg);
            ASSERT_NE(g, nullptr);
            HWND combo = tk::FindByClass(u"ComboBox", g->m_hWnd);
            ASSERT_NE(combo, nullptr);
            const LRESULT index = ::SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(u"Send"));
            ASSERT_NE(index, CB_ERR);
            ::SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
            tk::PressKey(VK_RETURN);
        },
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);
    // The PESQ block is the file's last record (9 bytes): its mode at offset 5;
    // the SIP block (199 bytes) stands in front, its port at offset 96.
    const Bytes saved = ReadAll(file);
    ASSERT_EQ(saved.size(), original.size());
    const size_t pesqAt = saved.size() - 9, sipAt = pesqAt - 199;
    EXPECT_EQ(ChangedOffsets(), (std::vector<size_t>{sipAt + 96, sipAt + 97, pesqAt + 5}));
    EXPECT_EQ(saved[sipAt + 96] | saved[sipAt + 97] << 8, 65535);
    EXPECT_EQ(saved[pesqAt + 5], 1);
}

namespace {

// Steps on the ADSL, ATM, VDSL and SHDSL pages: select the tree item with
// the title, type into or pick in the value cell of a grid row.
CGridCtrl* PageGrid(HWND dlg) {
    return dynamic_cast<CGridCtrl*>(
        CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), 1021)));
}
Step SelectTitled(std::u16string title) {
    return [title](HWND dlg) {
        HWND tree = tk::FindControl(dlg, kTree);
        ASSERT_NE(tree, nullptr);
        HTREEITEM item = FindItemByText(tree, RootItem(tree), title);
        ASSERT_NE(item, nullptr);
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
    };
}
// Types the text, or with an empty text opens the row's drop-down list.
Step IntoRow(int row, std::u16string text = {}) {
    return [row, text](HWND dlg) {
        CGridCtrl* grid = PageGrid(dlg);
        ASSERT_NE(grid, nullptr);
        grid->SetFocus();
        grid->SetFocusCell(row, 1);
        if (text.empty()) {
            tk::PressKey(VK_F2);
            return;
        }
        tk::TypeText(text);
        tk::PressKey(VK_RETURN);
    };
}
// Picks the entry of the open drop-down list.
Step PickEntry(std::u16string entry) {
    return [entry](HWND dlg) {
        CGridCtrl* grid = PageGrid(dlg);
        ASSERT_NE(grid, nullptr);
        HWND combo = tk::FindByClass(u"ComboBox", grid->m_hWnd);
        ASSERT_NE(combo, nullptr);
        const LRESULT index = ::SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(entry.c_str()));
        ASSERT_NE(index, CB_ERR);
        ::SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
        tk::PressKey(VK_RETURN);
    };
}
// The bytes of the first record with the id (and sub id) from offset 4.
std::vector<BYTE> RecordFromFour(const std::vector<BYTE>& image, WORD id, int subId) {
    for (size_t at = 0; at + 7 <= image.size(); ++at) {
        const size_t length = image[at] | image[at + 1] << 8;
        if (length < 7 || at + length > image.size() || (image[at + 2] | image[at + 3] << 8) != id) continue;
        if (subId >= 0 && (image[at + 5] | image[at + 6] << 8) != subId) continue;
        return std::vector<BYTE>(image.begin() + long(at + 4), image.begin() + long(at + length));
    }
    return {};
}

} // namespace

// The link time, profile properties, ATM BERT, VDSL carrier-set, SHDSL
// spectrum and interop pages inside the library, in main-table and
// sub-block form.
TEST_F(EditorFixture, XdslOptionPageEditsReachTheFile) {
    using Bytes = std::vector<BYTE>;
    Bytes name = {0, 1, 'O', 'l', 'd'};
    name.resize(17, ' ');
    Bytes bert(19, 0);
    bert[20 - 7] = 0x40; // a data rate of 64 bit/s, shown as 0 kBit/s
    HcfgConfigBuilder b;
    b.Block(0xA3, {3, 2, 1}, 0)
        .SubBlock(0xA5, 0, 0x01, name)
        .SubBlock(0xA5, 0, 0x1D, bert)
        .SubBlock(0xA5, 0, 0x57, {0, 1, 1, 1, 2, 1})
        .SubBlock(0xA5, 0, 0x20, {0})
        .SubBlock(0xA5, 0, 0x60, {0, 0, 0, 2});
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    RunSteps({
        SelectTitled(u"Link time"),
        IntoRow(2, u"01:02:03"),
        IntoRow(1),
        PickEntry(u"User defined"),
        SelectTitled(u"Properties"),
        IntoRow(1, u"Lab"),
        SelectTitled(u"ATM-Bert"),
        IntoRow(8, u"1000"),
        SelectTitled(u"Carrier set"),
        IntoRow(2),
        PickEntry(u"No"),
        SelectTitled(u"Spectrum mode"),
        IntoRow(1),
        PickEntry(u"Annex B"),
        SelectTitled(u"Interopbits"),
        IntoRow(4),
        PickEntry(u"Elcon COCO 10M"),
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);

    const Bytes saved = ReadAll(file);
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(RecordFromFour(saved, 0xA3, -1), (Bytes{4, 3, 2, 1}));
    Bytes named = {0, 1, 0, 0, 1, 'L', 'a', 'b'};
    named.resize(20, ' ');
    EXPECT_EQ(RecordFromFour(saved, 0xA5, 0x01), named);
    // The edited data rate (+20) is limited to 640 x 1024; the VCI (+12),
    // not edited, keeps its 0 below the range.
    Bytes rated(22, 0);
    rated[1] = 0x1D;
    rated[22 - 4] = 0x0A;
    EXPECT_EQ(RecordFromFour(saved, 0xA5, 0x1D), rated);
    EXPECT_EQ(RecordFromFour(saved, 0xA5, 0x57), (Bytes{0, 0x57, 0, 0, 1, 1, 0, 2, 1}));
    EXPECT_EQ(RecordFromFour(saved, 0xA5, 0x20), (Bytes{0, 0x20, 0, 1}));
    EXPECT_EQ(RecordFromFour(saved, 0xA5, 0x60), (Bytes{0, 0x60, 0, 0, 0, 0, 1}));
}

// An iPerf client page inside the library: a port typed into the "-" row of
// its version 2 list and its server chosen from the IP table; the file saved
// by the toolbar changes those bytes only.
TEST_F(EditorFixture, AnIPerfPortListAndAnIpTableEntryReachTheFile) {
    using Bytes = std::vector<BYTE>;
    Bytes table; // fifteen 71-byte entries: 10.0.0.1, then the name "server.lab"
    for (int e = 0; e < 15; ++e) {
        Bytes entry(71, 0);
        if (e == 0) entry = {0, 1, 0, 0, 10};
        if (e == 1) {
            const std::string name = "server.lab";
            entry[0] = 2;
            std::copy(name.begin(), name.end(), entry.begin() + 21);
        }
        entry.resize(71, 0);
        table.insert(table.end(), entry.begin(), entry.end());
    }
    Bytes client(272 - 7, 0); // sub-block 0xae from +7: lists empty, entry k naming slot k
    for (int k = 0; k < 20; ++k) {
        client[size_t(152 - 7 + 2 * k)] = BYTE(k);
        client[size_t(232 - 7 + 2 * k)] = BYTE(k);
    }
    HcfgConfigBuilder b;
    b.Block(0x14D, Bytes(table.begin() + 1, table.end()), table.front());
    b.SubBlock(0xA5, 0, 0xAE, client);
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    std::u16string label, after;
    auto readCell = [](int row, int col, std::u16string* out) {
        return [=](HWND dlg) {
            CGridCtrl* grid = PageGrid(dlg);
            ASSERT_NE(grid, nullptr);
            const CString text = grid->GetItemText(row, col);
            out->assign(static_cast<LPCWSTR>(text), size_t(text.GetLength()));
        };
    };
    RunSteps({
        SelectTitled(u"iPerf Client"),
        readCell(14, 0, &label),
        IntoRow(14, u"6000"),
        readCell(15, 1, &after),
        IntoRow(1),
        PickEntry(u"server.lab"),
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(label, u"Port v2 No. 1:");
    EXPECT_EQ(after, u"-"); // the next port's row below the new one
    // The client is the file's last record (272 bytes): the entry number at
    // 7, the port in slot 0 at 112 and entry 0 in use at 153.
    const Bytes saved = ReadAll(file);
    const size_t at = saved.size() - 272;
    EXPECT_EQ(ChangedOffsets(), (std::vector<size_t>{at + 7, at + 112, at + 113, at + 153}));
    EXPECT_EQ(saved[at + 7], 1);
    EXPECT_EQ(saved[at + 112] | saved[at + 113] << 8, 6000);
    EXPECT_EQ(saved[at + 153], 1);
}

namespace {

// A cell of any column typed into, and where the record with a head
// starts in a file.
namespace xdsl_steps {

Step TypeInColumn(int row, int col, std::u16string text) {
    return [=](HWND dlg) {
        CGridCtrl* g = PageGrid(dlg);
        ASSERT_NE(g, nullptr);
        g->SetFocus();
        g->SetFocusCell(row, col);
        tk::TypeText(text);
        tk::PressKey(VK_RETURN);
    };
}
size_t RecordAt(const std::vector<BYTE>& bytes, const std::vector<BYTE>& head) {
    return size_t(std::search(bytes.begin(), bytes.end(), head.begin(), head.end()) - bytes.begin());
}

} // namespace xdsl_steps

} // namespace

// Rated values, auto detection, the SHDSL data rate and the wire selection
// inside the library: each edit corrected as its page does and only its
// bytes changed in the saved file.
TEST_F(EditorFixture, XdslPageEditsReachTheFile) {
    using namespace xdsl_steps;
    using Bytes = std::vector<BYTE>;
    Bytes autoDetect(30, 0);
    autoDetect[16 - 4] = 1;
    autoDetect[17 - 4] = 5;
    Bytes rated;
    for (int i = 0; i < 22; ++i) {
        const WORD v = i == 1 ? 0xFFEC : i == 12 ? 45 : (i % 11 >= 1 && i % 11 <= 3) ? 0x7FFF : 0xFFFF;
        rated.insert(rated.end(), {BYTE(v), BYTE(v >> 8)});
    }
    HcfgConfigBuilder b;
    b.Block(0xE1, Bytes(autoDetect.begin() + 1, autoDetect.end()), autoDetect[0])
        .Block(0xA4, Bytes(rated.begin() + 1, rated.end()), rated[0])
        .SubBlock(0xA5, 0, 0x3C, {10})
        .SubBlock(0xA5, 0, 0x47, {0, 1, 1, 1, 2, 1, 3, 1});
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    RunSteps({
        SelectTitled(u"xDSL auto detect"),
        IntoRow(5, u"0:10"),
        SelectTitled(u"Rated values"),
        TypeInColumn(1, 2, u"70"),
        SelectTitled(u"Data rate (ATM)"),
        IntoRow(1, u"200"),
        SelectTitled(u"Wire select"),
        IntoRow(1),
        PickEntry(u"Wire 1/2"),
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);

    const Bytes saved = ReadAll(file);
    ASSERT_EQ(saved.size(), original.size());
    const size_t detectAt = RecordAt(original, {34, 0, 0xE1, 0}),
                 ratedAt = RecordAt(original, {48, 0, 0xA4, 0}),
                 rateAt = RecordAt(original, {8, 0, 0xA5, 0, 0, 0x3C, 0}),
                 wireAt = RecordAt(original, {15, 0, 0xA5, 0, 0, 0x47, 0});
    ASSERT_LT(std::max({detectAt, ratedAt, rateAt, wireAt}), original.size());
    std::vector<size_t> expected = {detectAt + 16, detectAt + 17, ratedAt + 28, ratedAt + 29,
                                    rateAt + 7,    wireAt + 7,    wireAt + 9};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ChangedOffsets(), expected);
    EXPECT_EQ(saved[detectAt + 16], 0); // 0:10 became 0:30
    EXPECT_EQ(saved[detectAt + 17], 30);
    EXPECT_EQ(saved[ratedAt + 28] | saved[ratedAt + 29] << 8, 635); // 63.5 dB, the noise margin's maximum
    EXPECT_EQ(saved[rateAt + 7], 3);                                // 200 kbit/s in steps of 64
    EXPECT_EQ(saved[wireAt + 7], 1);                                // master on 1/2
    EXPECT_EQ(saved[wireAt + 9], 0);                                // slave 1 took the master's 4/5
}

// The IPTV, video-on-demand and service-selection pages inside the library:
// one edit on a page of each kind, the file saved by the toolbar; every
// record must equal its original with the edit's bytes written.
TEST_F(EditorFixture, IptvAndServicePageEditsReachTheFile) {
    using Bytes = std::vector<BYTE>;
    const auto name = [](const std::string& text, size_t width) {
        Bytes out(text.begin(), text.end());
        out.resize(width, ' ');
        return out;
    };
    // Records from offset 4 (main table) or 7 (access profile sub-blocks).
    Bytes scan = {0, 2, 10};
    scan.resize(3 + 20, 0);
    for (BYTE b : name("ScanA", 15))
        scan.push_back(b);
    scan.push_back(0);
    Bytes list;
    for (int n = 1; n <= 10; ++n) {
        const Bytes entry = {1, 0, 0, 239, 0x88, 0x13};
        list.insert(list.end(), entry.begin(), entry.end());
        for (BYTE b : name("Chan" + std::to_string(n), 15))
            list.push_back(b);
    }
    Bytes vod(156 - 4, 0);
    for (BYTE b : name("VodA", 15))
        vod.push_back(b);
    vod.push_back(0);
    Bytes stream(163 - 4, 0);
    stream[158 - 4] = 2;
    for (BYTE b : name("StreamA", 15))
        stream.push_back(b);
    stream.push_back(0);
    Bytes full(47 - 4, 0);
    full[5 - 4] = 0x01;
    for (BYTE b : name("FullA", 15))
        full.push_back(b);
    full.push_back(0);
    const std::vector<std::pair<WORD, Bytes>> main = {
        {0xbd, scan}, {0xbe, list}, {0xfe, vod}, {0xf5, stream}, {0xfd, full}};
    const std::vector<std::pair<WORD, Bytes>> access = {
        {0x5d, {0, 0, 0, 40, 0}}, {0x70, {1}}, {0x9c, {1, 0, 0, 0}}, {0x61, Bytes(20, 0)}};
    HcfgConfigBuilder b;
    size_t total = 0;
    for (const auto& [id, fields] : main) {
        b.Block(id, Bytes(fields.begin() + 1, fields.end()), fields.front());
        total += 4 + fields.size();
    }
    for (const auto& [sub, fields] : access) {
        b.SubBlock(0xA5, 0, sub, fields);
        total += 7 + fields.size();
    }
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);
    ASSERT_GT(original.size(), total);

    // Each page: its node selected, a text typed or (a leading "?") an entry picked.
    std::vector<Step> steps;
    const std::vector<std::tuple<const char16_t*, int, std::u16string>> edits = {
        {u"IPTV Channels", 2, u"0"},
        {u"ScanA", 3, u"?Chan2"},
        {u"VodA", 9, u"150"},
        {u"StreamA", 9, u"7"},
        {u"FullA", 1, u"?Chan3"},
        {u"IPTV config", 3, u"2500"},
        {u"IPTV selection", 1, u"?FullA          "},
        {u"IPTV QoS", 3, u"0x7F"},
        {u"Service data", 1, u"?Virtual profile 4"},
    };
    for (const auto& [title, row, text] : edits) {
        steps.push_back(SelectTitled(title));
        const bool picked = !text.empty() && text[0] == u'?';
        steps.push_back(IntoRow(row, picked ? std::u16string() : text));
        if (picked) steps.push_back(PickEntry(text.substr(1)));
    }
    steps.push_back([](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); });
    steps.push_back(Close);
    RunSteps(steps);
    EXPECT_EQ(Edit(), IDOK);

    // The records stand at the file's end in the order built.
    const Bytes saved = ReadAll(file);
    ASSERT_EQ(saved.size(), original.size());
    std::vector<std::pair<size_t, Bytes>> patches; // file offsets from the first record
    const size_t first = saved.size() - total;
    const size_t listAt = first + 4 + scan.size(), vodAt = listAt + 4 + list.size(),
                 streamAt = vodAt + 4 + vod.size(), fullAt = streamAt + 4 + stream.size(),
                 basicAt = fullAt + 4 + full.size(), selAt = basicAt + 12, qosAt = selAt + 8,
                 serviceAt = qosAt + 11;
    patches.push_back({first + 7, {1, 1}});          // scan slot 1: Chan2
    patches.push_back({listAt + 8, {1, 0}});         // channel 1's port 0 became 1
    patches.push_back({vodAt + 154, {0xE8, 0x03}});  // 100.0 %
    patches.push_back({streamAt + 158, {3}});        // IGMP version
    patches.push_back({fullAt + 8, {2}});            // Chan3
    patches.push_back({basicAt + 10, {0xD0, 0x07}}); // 2000 ms
    patches.push_back({selAt + 7, {0}});             // the full profile's slot
    patches.push_back({qosAt + 9, {63}});            // DSCP
    patches.push_back({serviceAt + 7, {3, 1, 0, 0, 1, 0, 2, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0}});
    Bytes expected = original;
    for (const auto& [at, bytes] : patches)
        std::copy(bytes.begin(), bytes.end(), expected.begin() + long(at));
    std::vector<size_t> differing;
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i] != expected[i]) differing.push_back(i - first);
    EXPECT_EQ(differing, std::vector<size_t>());
}

// An IP table entry edited inside the library: the first entry's IPv4
// address typed, the whole table saved and refilled, the file saved by the
// toolbar: only the address bytes change.
TEST_F(EditorFixture, AnIpTableEntryEditReachesTheFile) {
    constexpr size_t kLength = 5 + 2 * 71; // byte 4: last entry 1, then two entries
    std::vector<BYTE> entries(2 * 71, 0);
    entries[0] = 0;  // entry 1: an IPv4 address
    entries[71] = 2; // entry 2: a name
    std::copy_n("host", 4, entries.begin() + 71 + 21);
    HcfgConfigBuilder b;
    b.Block(0xD5, entries, 1);
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    std::u16string label;
    RunSteps(TypeIntoPageAndSave(u"IP table", 2, u"192.168.1.10", &label));
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(label, u"1. IPv4 number:");
    // The block is the file's only record: the address is entry 1's +1 to +4.
    const std::vector<BYTE> saved = ReadAll(file);
    const size_t at = saved.size() - kLength + 6;
    ASSERT_EQ(ChangedOffsets(), (std::vector<size_t>{at, at + 1, at + 2, at + 3}));
    EXPECT_EQ(std::vector<BYTE>(saved.begin() + long(at), saved.begin() + long(at) + 4),
              (std::vector<BYTE>{10, 1, 168, 192}));
}

// An access profile's LAN range and a PPP profile's password edited inside
// the library, the file saved by the toolbar: the range rule applied, the
// password stored scrambled, and nothing else changed.
TEST_F(EditorFixture, APppProfilePasswordAndALanRangeReachTheFile) {
    using Bytes = std::vector<BYTE>;
    constexpr size_t kProfile = 123, kPassword = 55, kLan = 84; // PPP profile layout 4, LAN layout 2
    Bytes profile(kProfile, 0);                                 // from +0; the builder takes +5 on
    const std::string user = "user", name = "Dial-in";
    std::copy(user.begin(), user.end(), profile.begin() + 5);
    const Bytes stored = ScrambledWithDefaultKey("pw", 41);
    std::copy(stored.begin(), stored.end(), profile.begin() + kPassword);
    profile[96] = 1; // set IP
    profile[97] = 5; // delay
    std::fill_n(profile.begin() + 98, 24, BYTE(' '));
    std::copy(name.begin(), name.end(), profile.begin() + 98);
    Bytes lan(kLan, 0); // from +0; the builder takes +7 on
    lan[7] = 2;         // DHCP server
    const Bytes addresses = {1, 1, 168, 192, 0,   255, 255, 255, 0,   0,
                             0, 0, 100, 1,   168, 192, 200, 1,   168, 192};
    std::copy(addresses.begin(), addresses.end(), lan.begin() + 8);
    lan[78] = 0x10; // reserve time 3600 s
    lan[79] = 0x0E;
    lan[82] = 60; // timeout
    HcfgConfigBuilder b;
    b.Block(0x113, Bytes(profile.begin() + 5, profile.end()));
    b.SubBlock(0xA5, 0, 0x13, Bytes(lan.begin() + 7, lan.end()));
    ASSERT_TRUE(b.SaveAs(CString(file.u16string().c_str())));
    original = ReadAll(file);

    std::u16string passwordShown, endShown;
    auto readCell = [](int row, std::u16string* out) {
        return [=](HWND dlg) {
            CGridCtrl* grid = PageGrid(dlg);
            ASSERT_NE(grid, nullptr);
            const CString text = grid->GetItemText(row, 1);
            out->assign(static_cast<LPCWSTR>(text), size_t(text.GetLength()));
        };
    };
    RunSteps({
        SelectTitled(u"Dial-in"),
        readCell(2, &passwordShown),
        IntoRow(2, u"n3w-secret"),
        SelectTitled(u"Lan"),
        IntoRow(5, u"192.168.1.20"),
        IntoRow(6, u"192.168.1.10"), // below the start: becomes the start
        readCell(6, &endShown),
        [](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, kSave, 0); },
        Close,
    });
    EXPECT_EQ(Edit(), IDOK);
    EXPECT_EQ(passwordShown, u"*****");
    EXPECT_EQ(endShown, u"192.168.1.20");
    // The LAN sub-block is the file's last record, the profile stands in
    // front of it.
    const Bytes saved = ReadAll(file);
    ASSERT_EQ(saved.size(), original.size());
    const size_t lanAt = saved.size() - kLan, profileAt = lanAt - kProfile;
    Bytes expected = original;
    const Bytes password = ScrambledWithDefaultKey("n3w-secret", 41);
    std::copy(password.begin(), password.end(), expected.begin() + long(profileAt + kPassword));
    const Bytes range = {20, 1, 168, 192, 20, 1, 168, 192};
    std::copy(range.begin(), range.end(), expected.begin() + long(lanAt + 20));
    EXPECT_EQ(saved, expected);
}

namespace {

constexpr UINT kImportIptv = 33049;
constexpr int kStatusBar = 0xE801;

// The live configuration with an IPTV channel list (0xd8: 250 entries of
// 21 bytes from offset 4) beside a BERT block.
void SaveWithChannelList(const fs::path& path) {
    HcfgConfigBuilder b;
    b.Block(0x10, {1, 2, 3, 4}).Block(0xd8, std::vector<BYTE>(250 * 21 - 1, 0));
    ASSERT_TRUE(b.SaveAs(CString(path.u16string().c_str())));
}

// Where a window's close box is, in its client coordinates, as its frame
// answers the hit test; false when it has none.
bool FindCloseBox(HWND window, POINT& where) {
    RECT r{};
    ::GetWindowRect(window, &r);
    for (int y = r.top; y < r.top + 40; ++y)
        for (int x = r.right - 1; x > r.right - 60; --x)
            if (::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                where = POINT{x, y};
                ::ScreenToClient(window, &where);
                return true;
            }
    return false;
}

} // namespace

TEST_F(EditorFixture, AfterAnIptvImportTheEditorClosesOnNoAndOnYes) {
    SaveWithChannelList(file);
    original = ReadAll(file);
    const fs::path csv = dir / "channels.csv";
    std::ofstream(csv) << "Address;Port;Name\n239.1.2.3;5000;News\n";
    struct Case {
        int answer;
        bool saved;
    };
    for (const Case c : {Case{IDNO, false}, Case{IDYES, true}}) {
        SCOPED_TRACE(c.answer);
        std::ofstream(file, std::ios::binary)
            .write((const char*)original.data(), (std::streamsize)original.size());
        tk::MessageBoxSeen question;
        std::u16string success;
        bool ownedByEditor = false, editorEnabled = true, closeBoxFound = false;
        int closeAttempts = 0;
        RunSteps({[&](HWND dlg) {
                      POINT closeBox{};
                      closeBoxFound = FindCloseBox(dlg, closeBox);
                      tk::AnswerFileDialog(csv.u16string());
                      tk::OnNextModal([&, dlg, closeBox](HWND box) {
                          success = tk::Text(tk::FindControl(box, qx::ui::kMessageBoxTextId));
                          ownedByEditor = ::GetWindow(box, GW_OWNER) == dlg;
                          editorEnabled = ::IsWindowEnabled(dlg);
                          // The user clicks the editor's close box before OK:
                          // the editor waits for the message's answer.
                          tk::ClickAt(dlg, closeBox.x, closeBox.y);
                          tk::Click(tk::FindControl(box, IDOK));
                      });
                      ::PostMessageW(dlg, WM_COMMAND, kImportIptv, 0);
                  },
                  [&](HWND dlg) {
                      tk::AnswerMessageBox(c.answer, &question);
                      ++closeAttempts;
                      Close(dlg);
                  },
                  [&](HWND dlg) {
                      // Still open: a second try, as a user would.
                      tk::AnswerMessageBox(IDNO);
                      ++closeAttempts;
                      Close(dlg);
                  }});
        EXPECT_EQ(Edit(), IDOK);
        EXPECT_EQ(success, u"The import of the IPTV channel list completed successfully.");
        EXPECT_TRUE(ownedByEditor);
        EXPECT_FALSE(editorEnabled);
        EXPECT_TRUE(closeBoxFound);
        EXPECT_EQ(question.text, u"Would you like to save the changes?");
        EXPECT_EQ(closeAttempts, 1) << "the first close ends the editor";
        EXPECT_EQ(!ChangedOffsets().empty(), c.saved);
        tk::Reset();
    }
}

namespace {

std::u16string StatusText(HWND dlg) {
    return tk::Text(tk::FindControl(dlg, kStatusBar));
}

HTREEITEM SelectedItem(HWND tree) {
    return (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
}

// The path text of the selected item as the status bar shows it.
std::u16string SelectedPath(HWND tree) {
    std::u16string path;
    for (HTREEITEM i = SelectedItem(tree); i;
         i = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)i))
        path = ItemText(tree, i) + u"/" + path;
    return path;
}

} // namespace

TEST_F(EditorFixture, DiscardOnTheRootRebuildsTheTreeAndShowsTheSelectedPage) {
    // The edit reaches the block once its page goes; then the place asked
    // for is selected (nothing: the options page) and the root discarded.
    enum Place { Block, Root, Nothing };
    struct Case {
        Place place;
        std::u16string selected; // the selected item's text afterwards, empty for none
        int pageControl;         // a control of the page shown afterwards
    };
    const Case cases[] = {
        {Block, u"0x06", kHexView},
        {Root, u"root", 0},
        {Nothing, u"", kTreeOption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        tk::Reset();
        const int rereads = host.m_nRereads;
        tk::AnswerMessageBox(IDOK);
        std::u16string selected, status, path, rootText;
        bool expanded = false, pageShown = false;
        int items = 0;
        std::vector<Step> steps =
            Then(EditUnknownBlock(), {[](HWND dlg) {
                     HWND tree = tk::FindControl(dlg, kTree);
                     ASSERT_NE(tk::ChooseTreeItem(tree, {ItemText(tree, RootItem(tree))}), nullptr);
                 }});
        steps.push_back([&c](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            if (c.place == Block)
                ASSERT_NE(tk::ChooseTreeItem(tree, {ItemText(tree, RootItem(tree)), u"0x06 *"}), nullptr);
            if (c.place == Nothing) ::PostMessageW(dlg, WM_COMMAND, kConfigure, 0);
        });
        steps.push_back([](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            ChooseFromContextMenu(tree, RootItem(tree), kMenuDiscard);
            tk::AnswerMessageBox(IDOK); // the rebuilt root's unknown block
        });
        steps.push_back([&](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            HTREEITEM root = RootItem(tree);
            rootText = ItemText(tree, root);
            expanded = ::SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)root, TVIS_EXPANDED) & TVIS_EXPANDED;
            items = (int)::SendMessageW(tree, TVM_GETCOUNT, 0, 0);
            HTREEITEM sel = SelectedItem(tree);
            selected = sel == root ? u"root" : sel ? ItemText(tree, sel) : u"";
            HWND pane = tk::FindControl(dlg, kPlaceHolder);
            pageShown = c.pageControl ? tk::FindControl(pane, c.pageControl) != nullptr
                                      : ::GetWindow(pane, GW_CHILD) != nullptr;
            status = StatusText(dlg);
            path = SelectedPath(tree);
        });
        steps.push_back(Close);
        RunSteps(steps);
        EXPECT_EQ(Edit(), IDOK);
        EXPECT_EQ(host.m_nRereads, rereads + 2);
        EXPECT_EQ(rootText.find(u" *"), std::u16string::npos);
        EXPECT_TRUE(expanded) << "the rebuilt root shows its blocks";
        EXPECT_EQ(items, 4); // the root, the BERT group and its block, 0x06
        EXPECT_EQ(selected, c.selected);
        EXPECT_TRUE(pageShown);
        if (c.place != Nothing) EXPECT_EQ(status, path);
        EXPECT_TRUE(ChangedOffsets().empty());
        EXPECT_EQ(tk::PendingAnswers(), 0u);
    }
}

TEST_F(EditorFixture, TheStatusBarMarkFollowsSaveAndDiscard) {
    struct Case {
        const char* name;
        UINT command;
        size_t changedBytes;
    };
    for (const Case c : {Case{"save", kSave, 2}, Case{"discard all", kDiscardAll, 0}}) {
        SCOPED_TRACE(c.name);
        tk::Reset();
        std::ofstream(file, std::ios::binary)
            .write((const char*)original.data(), (std::streamsize)original.size());
        tk::AnswerMessageBox(IDOK);
        std::u16string edited, after, afterPath;
        std::vector<Step> steps =
            Then(EditUnknownBlock(), {[](HWND dlg) {
                     // Another block: the edit goes into its block.
                     HWND tree = tk::FindControl(dlg, kTree);
                     ::SendMessageW(
                         tree, TVM_EXPAND, TVE_EXPAND,
                         (LPARAM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)RootItem(tree)));
                     ASSERT_NE(tk::ChooseTreeItem(tree, {ItemText(tree, RootItem(tree))}), nullptr);
                 }});
        steps.push_back([&](HWND dlg) {
            edited = StatusText(dlg);
            ::PostMessageW(dlg, WM_COMMAND, c.command, 0);
        });
        steps.push_back([&](HWND dlg) {
            after = StatusText(dlg);
            afterPath = SelectedPath(tk::FindControl(dlg, kTree));
        });
        steps.push_back(Close);
        RunSteps(steps);
        EXPECT_EQ(Edit(), IDOK);
        EXPECT_NE(edited.find(u" *"), std::u16string::npos) << "the edit shows";
        EXPECT_EQ(after.find(u" *"), std::u16string::npos);
        EXPECT_EQ(after, afterPath);
        EXPECT_EQ(ChangedOffsets().size(), c.changedBytes);
    }
}

namespace hcfg_editor_test {
namespace {

HTREEITEM TreeNext(HWND tree, UINT how, HTREEITEM from) {
    return (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, how, (LPARAM)from);
}

bool Expanded(HWND tree, HTREEITEM item) {
    return (::SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

} // namespace
} // namespace hcfg_editor_test

// Keys typed in one burst in the tree apply in order, each on the tree the
// one before left: Down reaches the collapsed profile (its page opens),
// Right expands it, Down then goes to its first page, Left back up to it.
TEST_F(EditorFixture, KeysInOneBurstMoveAndExpandTheTreeInOrder) {
    using namespace hcfg_editor_test;
    ASSERT_TRUE(hcfg_editor_steps::VirtualLineWithAVpi().SaveAs(CString(file.u16string().c_str())));
    HTREEITEM profiles = nullptr, office = nullptr, firstPage = nullptr;
    struct Seen {
        HTREEITEM selected = nullptr;
        bool officeExpanded = false;
    };
    std::vector<Seen> seen;
    auto look = [&](HWND dlg) {
        HWND tree = tk::FindControl(dlg, kTree);
        seen.push_back({TreeNext(tree, TVGN_CARET, nullptr), Expanded(tree, office)});
    };
    RunSteps({
        [&](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            ASSERT_NE(tree, nullptr);
            profiles = tk::ChildWithText(tree, RootItem(tree), u"Virtual line profiles");
            ASSERT_NE(profiles, nullptr);
            office = tk::ChildWithText(tree, profiles, u"Office");
            ASSERT_NE(office, nullptr);
            ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)profiles);
            ::SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)office);
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)profiles);
            ::SetFocus(tree);
            ASSERT_EQ(TreeNext(tree, TVGN_NEXTVISIBLE, profiles), office);
        },
        [](HWND) {
            tk::PressKey(VK_DOWN);
            tk::PressKey(VK_RIGHT);
            tk::PressKey(VK_DOWN);
        },
        [&](HWND dlg) {
            look(dlg);
            firstPage = TreeNext(tk::FindControl(dlg, kTree), TVGN_CHILD, office);
            tk::PressKey(VK_LEFT);
        },
        [&](HWND dlg) {
            look(dlg);
            Close(dlg);
        },
    });
    Edit();
    ASSERT_NE(firstPage, nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].selected, firstPage) << "Down, Right, Down: the profile's first page";
    EXPECT_TRUE(seen[0].officeExpanded);
    EXPECT_EQ(seen[1].selected, office) << "Left: back to the profile";
}
