// Tree commands on real configuration files: the directory scan, the
// question before a rescan drops a modified file, saving, and writing a
// file's configuration to the tester.
#include "hcfgtreectrl.h"
#include "profilecopy.h"

#include "testkit/testkit.h"
#include "testkit/small_disk.h"
#include "testkit/testkit_filedialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tk = qx::testkit;
namespace fs = std::filesystem;

namespace hcfgtreecommands_test {

namespace {

std::vector<BYTE> DeviceInfo() {
    std::vector<BYTE> b(76, 0);
    b[0] = 1;
    b[12] = 3;
    b[14] = 20;
    b[20] = 'A';
    b[33] = 39;
    return b;
}
void MakeImage(CHxcfgConfigWrap& image, const char16_t* name, BYTE value) {
    const std::vector<BYTE> info = DeviceInfo();
    ASSERT_TRUE(image.SetData(info.data(), (int)info.size()));
    // A record of 7 bytes: length 7, id 0x01, index 0, then the value at offset 5. The tests edit
    // and read that byte to tell one state of a configuration from another.
    const BYTE block[] = {7, 0, 0x01, 0, 0, value, 0};
    ASSERT_TRUE(image.AddRecords(block, 1));
    image.m_strName = name;
}
CString Wide(const fs::path& p) {
    const std::u16string s = p.u16string();
    return CString(s.c_str());
}
std::string Narrow(const CString& s) {
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i)
        out += s[i] < 0x80 ? (char)s[i] : '?';
    return out;
}

struct Written {
    int calls = 0;
    std::vector<BYTE> image;
};

// Reread and Write take the tester's place. They are static because the tree calls them through
// plain function pointers, and they find the fixture through m_pContext. A test changes liveImage
// before a rescan to choose the live configuration, and reads written to see what was sent.
struct CommandFixture : ::testing::Test {
    CWnd frame;
    CHcfgTreeCtrl tree;
    fs::path dir, current;
    CHxcfgConfigWrap liveImage;
    Written written;

    static int Reread(void* context) {
        auto* self = static_cast<CommandFixture*>(context);
        self->tree.BuildTree(&self->liveImage, TRUE);
        return 1;
    }
    static int Write(void* context, DWORD size, const BYTE* image) {
        auto* self = static_cast<CommandFixture*>(context);
        ++self->written.calls;
        self->written.image.assign(image, image + size);
        return 1;
    }

    void SetUp() override {
        tk::Reset();
        // The file dialog makes the chosen folder current; it goes with dir.
        current = fs::current_path();
        // The process id keeps test processes running at the same time apart, and the Cyrillic
        // folder makes the paths below it non-ASCII.
        dir = fs::temp_directory_path() / ("hcfgtree-" + std::to_string(::getpid())) / u8"конфиг";
        fs::create_directories(dir);
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"editor", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                                   400, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &frame, 1000));
        MakeImage(liveImage, u"Tester", 1);
        // The callbacks and the folder, with its closing slash, must be in place before the first
        // rescan; the tree has no roots until then.
        tree.m_pContext = this;
        tree.m_pfnReread = &Reread;
        tree.m_pfnWrite = &Write;
        tree.m_strConfigDir = Wide(dir) + u"/";
    }
    void TearDown() override {
        tree.DestroyWindow();
        frame.DestroyWindow();
        tk::Pump();
        EXPECT_TRUE(tk::TakeProblems().empty());
        std::error_code ec;
        // The folder is left before it is deleted, and the error codes keep a failure from
        // throwing out of TearDown. Removing the parent takes both levels that SetUp made.
        fs::current_path(current, ec);
        fs::remove_all(dir.parent_path(), ec);
    }
    void SaveFile(const char16_t* name, BYTE value) {
        CHxcfgConfigWrap file;
        MakeImage(file, name, value);
        ASSERT_TRUE(file.Save(Wide(dir / name)));
    }
    std::vector<std::string> RootTexts() {
        std::vector<std::string> out;
        for (HTREEITEM r = tree.GetRootItem(); r; r = tree.GetNextSiblingItem(r))
            out.push_back(Narrow(tree.GetItemText(r)));
        return out;
    }
    // The text must match exactly, mark included: a modified root whose label was refreshed is
    // found as "five.hcf *" and not as "five.hcf". Gives null when no root matches.
    HTREEITEM RootNamed(const char* text) {
        for (HTREEITEM r = tree.GetRootItem(); r; r = tree.GetNextSiblingItem(r))
            if (Narrow(tree.GetItemText(r)) == text) return r;
        return nullptr;
    }
    CHcfgConfigNode* Root(HTREEITEM item) { return dynamic_cast<CHcfgConfigNode*>(tree.NodeOf(item)); }
    // Points straight into the root's working copy. Writing through it modifies the configuration
    // without telling the tree, so the label shows no mark until RefreshLabels or a command
    // updates it. The pointer must be fetched again once the root is rebuilt.
    BYTE* FirstBlock(HTREEITEM root) { return Root(root)->m_WorkConfig.NextRecord(nullptr); }
    // Loads the file anew, so the result is what was really written and not what the tree holds. A
    // file without records gives 0, a value that no test here stores.
    BYTE OnDisk(const char16_t* name) {
        CHxcfgConfigWrap file;
        EXPECT_TRUE(file.LoadFile(static_cast<LPCWSTR>(Wide(dir / name))));
        const BYTE* r = file.NextRecord(nullptr);
        return r ? r[5] : 0;
    }
};

} // namespace

TEST_F(CommandFixture, OptionsChooseTheRootsAndTheScanIgnoresCase) {
    SaveFile(u"A.HCF", 1);
    SaveFile(u"b.hcf", 2);
    SaveFile(u"c.hcn", 3);
    fs::create_directories(dir / "d.hcf");
    const struct {
        // Option 0 shows the live root and the files, 1 the files alone, 2 the live root alone.
        // c.hcn and the folder d.hcf appear under none of them. Option 0 comes again after 1 to
        // see the live root return.
        int option;
        std::vector<std::string> roots;
    } cases[] = {
        {2, {"Tester"}},
        {0, {"A.HCF", "Tester", "b.hcf"}},
        {1, {"A.HCF", "b.hcf"}},
        {0, {"A.HCF", "Tester", "b.hcf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        tree.m_nTreeOption = c.option;
        tree.Rescan();
        std::vector<std::string> roots = RootTexts();
        std::sort(roots.begin(), roots.end());
        EXPECT_EQ(roots, c.roots);
        EXPECT_EQ(tree.m_hLiveRoot != nullptr, c.option != 1);
    }
    EXPECT_FALSE(tree.IsAnyModified());
}

TEST_F(CommandFixture, ARescanAsksBeforeDroppingAModifiedFile) {
    SaveFile(u"one.hcf", 5);
    tree.m_nTreeOption = 1;
    tree.Rescan();
    // No comes first: it leaves 5 on disk, so the edit to 9 is a change again in the second round.
    // After Yes the file holds 9, and the same edit would change nothing.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        FirstBlock(RootNamed("one.hcf"))[5] = 9;
        EXPECT_TRUE(tree.IsAnyModified());
        tk::MessageBoxSeen seen;
        tk::AnswerMessageBox(answer, &seen);
        tree.Rescan();
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(seen.text, u"Would you like to save the changes?");
        EXPECT_EQ(OnDisk(u"one.hcf"), answer == IDYES ? 9 : 5);
        EXPECT_FALSE(tree.IsAnyModified());
    }
}

// A rescan offers to save a modified file; one whose save fails stays in
// the tree, once, with its edits and its mark, and is offered again.
TEST_F(CommandFixture, ARescanKeepsAFileWhoseSaveFailed) {
    SaveFile(u"five.hcf", 5);
    tree.m_nTreeOption = 0;
    tree.Rescan();
    FirstBlock(RootNamed("five.hcf"))[5] = 55;
    tree.RefreshLabels(tree.GetRootItem());
    fs::permissions(dir / "five.hcf", fs::perms::owner_read, fs::perm_options::replace);
    tk::MessageBoxSeen asked, told;
    // The answers are queued in the order in which the boxes come: first the question about
    // saving, then the box that tells of the failure.
    tk::AnswerMessageBox(IDYES, &asked);
    tk::AnswerMessageBox(IDOK, &told);
    // Option 1 drops the live root and reads the files again, yet the unsaved root must appear
    // exactly once and not beside a fresh copy from disk.
    tree.m_nTreeOption = 1;
    tree.Rescan();
    EXPECT_EQ(asked.text, u"Would you like to save the changes?");
    EXPECT_EQ(told.text, u"Access to " + (dir / "five.hcf").u16string() + u" was denied.");
    EXPECT_EQ(RootTexts(), std::vector<std::string>{"five.hcf *"});
    EXPECT_TRUE(tree.IsAnyModified());
    ASSERT_NE(RootNamed("five.hcf *"), nullptr);
    EXPECT_EQ(FirstBlock(RootNamed("five.hcf *"))[5], 55);
    EXPECT_EQ(OnDisk(u"five.hcf"), 5);
    // Asked again at the next rescan; No lets the edits go.
    tk::MessageBoxSeen again;
    tk::AnswerMessageBox(IDNO, &again);
    tree.Rescan();
    EXPECT_TRUE(again.seen);
    EXPECT_EQ(RootTexts(), std::vector<std::string>{"five.hcf"});
    EXPECT_FALSE(tree.IsAnyModified());
    EXPECT_EQ(tk::PendingAnswers(), 0u);
}

TEST_F(CommandFixture, SaveWritesTheRecordedPathAndAppliesTheLiveConfiguration) {
    SaveFile(u"two.hcf", 5);
    tree.m_nTreeOption = 0;
    tree.Rescan();
    // Two roots are modified but the command names just the file. The save must write 8 to the
    // file and also make the live configuration's 7 its accepted state. The file root is still
    // found without a mark, as a direct edit does not refresh the label.
    FirstBlock(tree.m_hLiveRoot)[5] = 7;
    FirstBlock(RootNamed("two.hcf"))[5] = 8;
    tree.m_hCmdItem = RootNamed("two.hcf");
    tree.OnSave();
    EXPECT_EQ(OnDisk(u"two.hcf"), 8);
    EXPECT_FALSE(tree.IsAnyModified()); // live applied, file rebuilt from disk
    EXPECT_EQ(FirstBlock(tree.m_hLiveRoot)[5], 7);
}

TEST_F(CommandFixture, AFailedSaveIsToldAndLeavesTheConfigurationModifiedUnderItsName) {
    // Each command saves a modified root to a place that cannot be written:
    // a folder of the kernel's, or the folder the file came from, gone. The
    // box names the file and the reason.
    const struct {
        const char* name;
        const char* root;
        // A plain function pointer, so the lambdas capture nothing and get the fixture as a
        // parameter. They queue the answers before they call the command, because the boxes open
        // during the call.
        void (*save)(CommandFixture&, HTREEITEM, tk::MessageBoxSeen*);
        std::u16string told;
    } cases[] = {
        {"save as into /proc", "Tester",
         [](CommandFixture& t, HTREEITEM root, tk::MessageBoxSeen* told) {
             tk::AnswerFileDialog(u"/proc/nope.hcn");
             tk::AnswerMessageBox(IDOK, told);
             t.tree.m_hCmdItem = root;
             t.tree.OnSaveAs();
         },
         u"/proc/nope.hcn was not found."},
        {"save of a file whose folder went away", "four.hcf",
         [](CommandFixture& t, HTREEITEM root, tk::MessageBoxSeen* told) {
             tk::AnswerMessageBox(IDOK, told);
             t.tree.m_hCmdItem = root;
             t.tree.OnSave();
         },
         (dir / "four.hcf").u16string() + u" contains an incorrect path."},
        {"apply on a file whose folder went away", "four.hcf",
         [](CommandFixture& t, HTREEITEM root, tk::MessageBoxSeen* told) {
             // Apply on a file root asks first: the first OK lets it go on, the second answers the
             // box with the failure, whose text goes to told.
             tk::AnswerMessageBox(IDOK);
             tk::AnswerMessageBox(IDOK, told);
             t.tree.m_hCmdItem = root;
             t.tree.OnApply();
         },
         (dir / "four.hcf").u16string() + u" contains an incorrect path."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Edits left by the previous case would make the reload ask about saving, and no answer is
        // queued for that. The folder has to be made again too, since each case deletes it.
        for (HTREEITEM r = tree.GetRootItem(); r; r = tree.GetNextSiblingItem(r))
            Root(r)->Discard();
        fs::create_directories(dir);
        SaveFile(u"four.hcf", 4);
        tree.m_nTreeOption = 0;
        tree.OnReloadAll();
        HTREEITEM root = RootNamed(c.root);
        ASSERT_NE(root, nullptr);
        FirstBlock(root)[5] = 44;
        tree.RefreshLabels(tree.GetRootItem());
        // The folder goes after the root is loaded and edited: the tree still has the root, but
        // its recorded path leads nowhere.
        fs::remove_all(dir);
        tk::MessageBoxSeen told;
        c.save(*this, root, &told);
        EXPECT_EQ(told.text, c.told);
        EXPECT_EQ(told.style & 0xF0u, UINT(MB_ICONEXCLAMATION));
        EXPECT_NE(Root(root)->IsModified(), 0);
        EXPECT_EQ(Narrow(tree.GetItemText(root)), std::string(c.root) + " *");
        // Save as must not leave the root with the name of the file it failed to write.
        EXPECT_EQ(Root(root)->m_WorkConfig.m_strName, CString(c.root));
        EXPECT_EQ(FirstBlock(root)[5], 44);
        EXPECT_FALSE(fs::exists("/proc/nope.hcn"));
        EXPECT_FALSE(fs::exists(dir));
    }
}

// The boxes of the editor (not those of the file dialog) while it lives.
class ToldBoxes {
public:
    // The handler installed before is kept and put back by the destructor. The handler is a plain
    // function without a context, so the lists are static; they are emptied here, and two objects
    // alive at once would share them.
    ToldBoxes() : before_(qx::SetMessageBoxHandler(Record)) {
        Texts().clear();
        Owners().clear();
    }
    ~ToldBoxes() { qx::SetMessageBoxHandler(before_); }
    static std::vector<std::u16string>& Texts() {
        static std::vector<std::u16string> texts;
        return texts;
    }
    // The owner of each box told.
    static std::vector<HWND>& Owners() {
        static std::vector<HWND> owners;
        return owners;
    }

private:
    // Answers at once with OK and does not pass the box on to the earlier handler, so no queued
    // answer is used up. A null text is kept as an empty one.
    static int Record(HWND owner, LPCWSTR text, LPCWSTR, UINT) {
        Texts().push_back(text ? text : u"");
        Owners().push_back(owner);
        return IDOK;
    }
    qx::MessageBoxHandler before_;
};

// Stream buffer iterators read raw bytes without skipping white space. A file that cannot be
// opened gives an empty vector.
std::vector<BYTE> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// However the name is typed, the target is copy.hcn: the extension must be added before the check
// for an existing file. Otherwise "copy" would look free and copy.hcn would be replaced unasked.
TEST_F(CommandFixture, SaveAsAsksBeforeReplacingAFileTypedWithOrWithoutItsExtension) {
    const fs::path copy = dir / "copy.hcn";
    const std::vector<BYTE> old = {'o', 'l', 'd'};
    const struct {
        const char* what;
        std::u16string typed;
        int answer;
    } cases[] = {
        {"name alone, No", u"copy", IDNO},
        {"name with extension, No", u"copy.hcn", IDNO},
        {"full path without extension, No", (dir / "copy").u16string(), IDNO},
        {"name alone, Yes", u"copy", IDYES},
    };
    tree.m_nTreeOption = 0;
    tree.OnReloadAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(copy, std::ios::binary).write("old", 3);
        tk::MessageBoxSeen question;
        tk::AnswerFileDialogAndQuestion(c.typed, c.answer, &question);
        tree.m_hCmdItem = RootNamed("Tester");
        tree.OnSaveAs();
        EXPECT_EQ(question.text, u"copy.hcn already exists.\nDo you want to replace it?");
        if (c.answer == IDNO)
            EXPECT_EQ(Bytes(copy), old);
        else
            EXPECT_EQ(OnDisk(u"copy.hcn"), 1);
        EXPECT_EQ(tk::PendingAnswers(), 0u);
    }
}

// Save and Save as onto a full file system: told with the path and the
// reason, the file that was there stays as it was, the root keeps its "*".
TEST_F(CommandFixture, SavingOntoAFullDiskIsToldAndKeepsTheOldFile) {
    // A file system of 65536 bytes can be filled without touching the rest of the machine. Where
    // it cannot be mounted the test is skipped.
    qx::testkit::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path full = disk.Path();
    {
        // Both files are written while there is room. kept.hcf becomes a root; other.hcn is not
        // scanned and is there to be replaced.
        CHxcfgConfigWrap file;
        MakeImage(file, u"kept.hcf", 4);
        ASSERT_TRUE(file.Save(Wide(full / "kept.hcf")));
        ASSERT_TRUE(file.Save(Wide(full / "other.hcn")));
    }
    tree.m_strConfigDir = Wide(full) + u"/";
    tree.m_nTreeOption = 0;
    tree.OnReloadAll();
    HTREEITEM root = RootNamed("kept.hcf");
    ASSERT_NE(root, nullptr);
    FirstBlock(root)[5] = 44;
    tree.RefreshLabels(tree.GetRootItem());
    const std::vector<BYTE> kept = Bytes(full / "kept.hcf"), other = Bytes(full / "other.hcn");
    ASSERT_TRUE(disk.Fill());

    const struct {
        const char* what;
        std::function<void()> save;
        fs::path target;
    } cases[] = {
        {"save",
         [&] {
             tree.m_hCmdItem = root;
             tree.OnSave();
         },
         full / "kept.hcf"},
        {"save as over a file",
         [&] {
             tk::AnswerFileDialogAndQuestion(u"other", IDYES, nullptr);
             tree.m_hCmdItem = root;
             tree.OnSaveAs();
         },
         full / "other.hcn"},
        {"save as under a new name",
         [&] {
             tk::AnswerFileDialog(u"new");
             tree.m_hCmdItem = root;
             tree.OnSaveAs();
         },
         full / "new.hcn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made for each case, so it starts with empty lists, and the comparison below demands
        // exactly one box per save. The file dialog's own question is not among them.
        ToldBoxes told;
        c.save();
        EXPECT_EQ(told.Texts(),
                  std::vector<std::u16string>{u"Disk full while accessing " + c.target.u16string() + u"."});
        // In front of the editor's own window, wherever that stands.
        EXPECT_EQ(told.Owners(), std::vector<HWND>{::GetAncestor(tree.m_hWnd, GA_ROOT)});
        EXPECT_EQ(Narrow(tree.GetItemText(root)), "kept.hcf *");
        EXPECT_EQ(FirstBlock(root)[5], 44);
        EXPECT_EQ(tk::PendingAnswers(), 0u);
    }
    // Looked at after all three cases: the two old files must be unchanged byte for byte, and the
    // new name must leave no partial file behind.
    EXPECT_EQ(Bytes(full / "kept.hcf"), kept);
    EXPECT_EQ(Bytes(full / "other.hcn"), other);
    EXPECT_FALSE(fs::exists(full / "new.hcn"));
    disk.Unfill();
    // With room again the same save works.
    {
        ToldBoxes told;
        tree.m_hCmdItem = root;
        tree.OnSave();
        EXPECT_TRUE(told.Texts().empty());
    }
    CHxcfgConfigWrap saved;
    ASSERT_TRUE(saved.LoadFile(static_cast<LPCWSTR>(Wide(full / "kept.hcf"))));
    const BYTE* record = saved.NextRecord(nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record[5], 44);
}

TEST_F(CommandFixture, WriteFromAFileRootRebuildsTheLiveRoot) {
    SaveFile(u"three.hcf", 6);
    tree.m_nTreeOption = 0;
    tree.Rescan();
    HTREEITEM file = RootNamed("three.hcf");
    FirstBlock(file)[5] = 42; // unsaved edits go with it

    tk::MessageBoxSeen seen;
    tk::AnswerMessageBox(IDCANCEL, &seen);
    tree.m_hCmdItem = file;
    tree.OnWriteConfig();
    EXPECT_EQ(seen.text, u"<three.hcf> will be written to Zodov");
    EXPECT_EQ(written.calls, 0);
    EXPECT_EQ(Narrow(tree.GetItemText(tree.m_hLiveRoot)), "Tester");

    tk::AnswerMessageBox(IDOK);
    tree.m_hCmdItem = file;
    tree.OnWriteConfig();
    ASSERT_EQ(written.calls, 1);
    CHcfgConfigNode* live = Root(tree.m_hLiveRoot);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->m_WorkConfig.m_strName, CString(u"three.hcf"));
    EXPECT_EQ(FirstBlock(tree.m_hLiveRoot)[5], 42);
    // The image sent starts at the body and is GetBodyLength() + 4 bytes long, so the length that
    // the body reports does not cover all that is sent.
    const BYTE* body = live->m_WorkConfig.GetBody();
    EXPECT_EQ(written.image, std::vector<BYTE>(body, body + live->m_WorkConfig.GetBodyLength() + 4));
    // The live root's nodes point into its own copies.
    HTREEITEM bert = tree.GetChildItem(tree.m_hLiveRoot);
    auto* block = dynamic_cast<CHcfgBlockNode*>(tree.NodeOf(tree.GetChildItem(bert)));
    ASSERT_NE(block, nullptr);
    // The same address, not just the same bytes: a node still pointing into the file root's copy
    // would dangle once that root is deleted.
    EXPECT_EQ(reinterpret_cast<BYTE*>(block->m_pBlock), FirstBlock(tree.m_hLiveRoot));
    EXPECT_EQ(block->IsModified(), 0);
}

TEST_F(CommandFixture, IptvImportFillsTheLiveChannelList) {
    // The live configuration gets a channel list of three 21-byte entries.
    std::vector<BYTE> list(4 + 3 * 21, ' ');
    list[0] = (BYTE)list.size();
    list[1] = 0;
    list[2] = 0xd8;
    list[3] = 0;
    ASSERT_TRUE(liveImage.AddRecords(list.data(), 1));
    SaveFile(u"file.hcf", 1); // files are never the target
    tree.m_nTreeOption = 0;
    tree.Rescan();

    const fs::path csv = dir / u8"kanäle.csv";
    {
        FILE* f = fopen(csv.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The first line holds column titles and is not imported, so One lands in the first entry
        // and Two in the second.
        fputs("Address;Port;Name\r\n239.0.0.1;5000;One\r\n239.0.0.2;5002;Two\r\n", f);
        fclose(f);
    }
    const struct {
        fs::path file;
        const char16_t* message;
    } cases[] = {
        {csv, u"The import of the IPTV channel list completed successfully."},
        {dir / "missing.csv", u"The selected file cannot be opened!"},
    };
    // The missing file comes second, so the checks after the loop also show that a failed import
    // leaves the channels of the first one in place.
    for (const auto& c : cases) {
        tk::MessageBoxSeen seen;
        tk::AnswerMessageBox(IDOK, &seen);
        tree.ImportIptvFile(Wide(c.file));
        EXPECT_EQ(seen.text, c.message);
        EXPECT_EQ(seen.caption, u"Import IPTV channel list");
    }
    CHcfgConfigNode* live = Root(tree.m_hLiveRoot);
    BYTE* block = live->m_WorkConfig.NextRecord(live->m_WorkConfig.NextRecord(nullptr));
    ASSERT_EQ(block[2], 0xd8);
    EXPECT_EQ(block[4 + 21 + 0], 2); // second entry, address 239.0.0.2
    EXPECT_EQ(block[4 + 21 + 3], 239);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block) + 4 + 6, 15), "One            ");
    EXPECT_TRUE(tree.IsAnyModified());
    EXPECT_EQ(Narrow(tree.GetItemText(tree.m_hLiveRoot)), "Tester *");

    // Without a channel list in the live configuration nothing is imported.
    CHxcfgConfigWrap plain;
    MakeImage(plain, u"Plain", 1);
    tree.BuildTree(&plain, TRUE);
    tk::MessageBoxSeen seen;
    tk::AnswerMessageBox(IDOK, &seen);
    EXPECT_FALSE(tree.ImportIptvFile(Wide(csv)));
    EXPECT_EQ(seen.text,
              u"No IPTV channel list import struct found!  Please check the current ZODOV configuration.");
}

namespace {
struct DialogSeen {
    WORD kind = 0;
    int source = -2;
    size_t kinds = 0;
};
DialogSeen g_dialog;
int g_answerTarget = -1;
// Takes the place of the real dialog: notes what it is offered, then picks g_answerTarget, a
// position in the list of names. A negative target means Cancel.
INT_PTR TestCopyDialog(CWnd*, WORD& kind, int& source, int& target,
                       const std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE>& kinds) {
    g_dialog = {kind, source, kinds.size()};
    target = g_answerTarget;
    return target >= 0 ? IDOK : IDCANCEL;
}
// With a name, value is ignored and the block has 7 + 15 = 22 bytes with the name at offset 7.
// Without one it has 8 bytes and the value at offset 7. The length fits in one byte, so byte 1
// stays zero.
std::vector<BYTE> VoipSub(BYTE index, WORD subId, BYTE value, const char* name = nullptr) {
    std::vector<BYTE> r{0, 0, 0xa0, 0, index, (BYTE)subId, (BYTE)(subId >> 8)};
    if (name) {
        r.resize(7 + 15, 0);
        std::copy(name, name + strlen(name), r.begin() + 7);
    } else {
        r.push_back(value);
    }
    r[0] = (BYTE)r.size();
    return r;
}
} // namespace

TEST_F(CommandFixture, CopyProfileCopiesInsideTheLiveConfiguration) {
    // VoIP profiles 0 and 2 have names, profile 1 none.
    for (const auto& r : {VoipSub(0, 0x12, 0, "Zero"), VoipSub(0, 0x06, 10), VoipSub(1, 0x06, 11),
                          VoipSub(2, 0x12, 0, "Two"), VoipSub(2, 0x06, 12)})
        ASSERT_TRUE(liveImage.AddRecords(r.data(), 1));
    tree.m_nTreeOption = 2;
    tree.Rescan();
    // A file root with the same kind: its selected block is only the proposal.
    CHxcfgConfigWrap fileImage;
    MakeImage(fileImage, u"file.hcf", 1);
    const std::vector<BYTE> fileBlock = VoipSub(2, 0x06, 99);
    ASSERT_TRUE(fileImage.AddRecords(fileBlock.data(), 1));
    ASSERT_TRUE(tree.BuildTree(&fileImage, FALSE));
    HTREEITEM fileRoot = tree.GetNextSiblingItem(tree.m_hLiveRoot);
    // Below BERT: Profiles, VoIP profiles, Voip Profile 3, the block.
    HTREEITEM item = tree.GetNextSiblingItem(tree.GetChildItem(fileRoot));
    while (item && tree.ItemHasChildren(item))
        item = tree.GetChildItem(item);
    auto* selected = dynamic_cast<CHcfgBlockNode*>(tree.NodeOf(item));
    ASSERT_TRUE(selected && selected->m_pBlock->wBlockId == 0xa0);
    ASSERT_TRUE(tree.SelectItem(item));
    ASSERT_EQ(tree.GetSelectedItem(), item);

    HcfgCopyProfileDialogFn saved = HcfgCopyProfileDialog;
    HcfgCopyProfileDialog = &TestCopyDialog;
    g_answerTarget = 0; // onto the first name: profile 0
    tree.OnCopyProfile();
    g_answerTarget = -1;
    HcfgCopyProfileDialog = saved;

    EXPECT_EQ(g_dialog.kind, 0xa0);
    EXPECT_EQ(g_dialog.source, 1); // profile 2 stands second in the list
    EXPECT_EQ(g_dialog.kinds, 1u);
    CHcfgConfigNode* live = Root(tree.m_hLiveRoot);
    std::vector<BYTE> values;
    for (BYTE* r = live->m_WorkConfig.NextRecord(nullptr); r; r = live->m_WorkConfig.NextRecord(r))
        if (r[2] == 0xa0 && r[5] == 0x06) values.push_back(r[7]);
    // Profile 0 had 10 and now has the 12 of live profile 2; profile 1 keeps 11. A 99 would mean
    // that the source was taken from the file root.
    EXPECT_EQ(values, (std::vector<BYTE>{12, 11, 12}));
    EXPECT_EQ(FirstBlock(fileRoot)[5], 1); // the file is not touched
    EXPECT_TRUE(live->IsModified());
}

namespace {
// A block of that id and profile index, length bytes long, with a name at
// nameOffset and the sub-block id (for containers) at offset 5.
std::vector<BYTE> ProfileBlock(WORD id, BYTE index, WORD subId, size_t length, const char* name = "",
                               size_t nameOffset = 7) {
    // The caller gives the whole length, and the name must end within it: 24 leaves 15 bytes from
    // offset 9, and 31 leaves 24 from offset 7.
    std::vector<BYTE> r(length, 0);
    r[0] = (BYTE)length;
    r[1] = (BYTE)(length >> 8);
    r[2] = (BYTE)id;
    r[3] = (BYTE)(id >> 8);
    r[4] = index;
    r[5] = (BYTE)subId;
    r[6] = (BYTE)(subId >> 8);
    std::copy(name, name + strlen(name), r.begin() + (long)nameOffset);
    return r;
}
void Rename(BYTE* block, size_t offset, const char* name, size_t width) {
    // Cleared first, so that a shorter name keeps no end of the longer one.
    std::fill(block + offset, block + offset + width, 0);
    std::copy(name, name + strlen(name), block + offset);
}
} // namespace

TEST_F(CommandFixture, SavesNameProfileGroupsAgainFromTheBlocksThatMadeThem) {
    // Each profile's first block made its group; the later name block of
    // access profile 1 did not.
    const std::vector<std::vector<BYTE>> blocks = {
        ProfileBlock(0xa5, 0, 0x01, 24, "Home", 9),  // 0: access 0
        ProfileBlock(0xa5, 1, 0x02, 8),              // 1: access 1, "Profil 2"
        ProfileBlock(0xa5, 1, 0x01, 24, "Later", 9), // 2
        ProfileBlock(0xa0, 0, 0x12, 22, "Voice"),    // 3: VoIP 0
        ProfileBlock(0xaf, 1, 0, 120, "Old", 98),    // 4: VoIP 1
        ProfileBlock(0xf9, 2, 0x01, 8),              // 5: virtual line 2, "VL 3"
        ProfileBlock(0xf9, 3, 0x11, 31, "Line"),     // 6: virtual line 3
        ProfileBlock(0x10d, 0, 0x05, 31, "Rfc"),     // 7: RFC 2544 profile 0
        ProfileBlock(0x10d, 1, 0x01, 8),             // 8: RFC 2544 profile 1, "RFC2544 2"
    };
    const struct {
        // Save renews the texts of all four kinds; save as renews those of access and VoIP
        // profiles and leaves virtual lines and RFC 2544 as built. Access 1 keeps Profil 2,
        // because its group came from a block without a name. VoIP 1, built from block 0xaf, gets
        // its number and not the new name. On a save, VL 3 becomes VL Profile 3 and RFC2544 2
        // becomes Rfc Profile 2.
        bool saveAs;
        std::vector<std::string> names; // access 0, 1, VoIP 0, 1, VL 2, 3, RFC 0, 1
    } cases[] = {
        {false,
         {"Office", "Profil 2", "Phone", "Voip Profile 2", "VL Profile 3", "Trunk", "Bench",
          "Rfc Profile 2"}},
        {true, {"Office", "Profil 2", "Phone", "Voip Profile 2", "VL 3", "Line", "Rfc", "RFC2544 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saveAs ? "save as" : "save");
        CHxcfgConfigWrap image;
        MakeImage(image, u"Tester", 1);
        for (const auto& b : blocks)
            ASSERT_TRUE(image.AddRecords(b.data(), 1));
        image.SetPath(static_cast<LPCWSTR>(Wide(dir / "live.hcn")));
        liveImage = image;
        tree.m_nTreeOption = 2;
        tree.OnReloadAll();
        CHcfgConfigNode* live = Root(tree.m_hLiveRoot);
        ASSERT_NE(live, nullptr);
        const HcfgProfileSlots& slots = live->m_ProfileSlots;
        // The slots hold each group's item by profile index; the order here is that of names. The
        // handles are used again after the save, so it must change the texts of these items and
        // not build new ones.
        const HTREEITEM groups[] = {slots.access[0].hGroup,      slots.access[1].hGroup,
                                    slots.voip[0].hGroup,        slots.voip[1].hGroup,
                                    slots.virtualLine[2].hGroup, slots.virtualLine[3].hGroup,
                                    slots.rfc2544[0].hGroup,     slots.rfc2544[1].hGroup};
        std::vector<std::string> built;
        for (HTREEITEM g : groups)
            built.push_back(Narrow(tree.GetItemText(g)));
        EXPECT_EQ(built, (std::vector<std::string>{"Home", "Profil 2", "Voice", "Old", "VL 3", "Line", "Rfc",
                                                   "RFC2544 2"}));

        // A longer comment moves every record before the names are edited.
        ASSERT_TRUE(live->m_WorkConfig.SetText("A comment that moves the records"));
        // The block nodes point into the configuration, so they must be set again after the
        // records have moved and before a command uses them. WorkRecords is called after the move
        // for the same reason.
        live->RepointBlockNodes();
        std::vector<tagSTF_RUBRIC*> records = live->WorkRecords();
        ASSERT_EQ(records.size(), blocks.size() + 1);
        // Record 0 is the block that MakeImage adds, so blocks[i] is found at records[i + 1].
        const auto at = [&](int i) { return reinterpret_cast<BYTE*>(records[(size_t)i + 1]); };
        Rename(at(0), 9, "Office", 15);
        Rename(at(2), 9, "Not the first", 15);
        Rename(at(3), 7, "Phone", 15);
        Rename(at(4), 98, "Newer", 15);
        Rename(at(6), 7, "Trunk", 24);
        Rename(at(7), 7, "Bench", 24);
        if (c.saveAs) {
            tk::FileDialogSeen seen;
            tk::AnswerFileDialog(Wide(dir / "copy.hcn").GetString(), &seen);
            tree.m_hCmdItem = tree.m_hLiveRoot;
            tree.OnSaveAs();
            EXPECT_EQ(seen.proposedName, u"Tester");
            EXPECT_TRUE(fs::exists(dir / "copy.hcn"));
        } else {
            tree.OnSave();
            EXPECT_TRUE(fs::exists(dir / "live.hcn"));
        }
        std::vector<std::string> renamed;
        for (HTREEITEM g : groups) {
            std::string text = Narrow(tree.GetItemText(g));
            if (text.size() > 2 && text.substr(text.size() - 2) == " *") text.resize(text.size() - 2);
            renamed.push_back(text);
        }
        EXPECT_EQ(renamed, c.names);
    }
}

} // namespace hcfgtreecommands_test
