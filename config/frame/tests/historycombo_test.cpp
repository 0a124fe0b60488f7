// The history combo boxes of the options page against a private registry
// store and real folders: the ten-entry history, loading and saving under
// HKEY_LOCAL_MACHINE with entries of the wrong type or size, the owner's
// notification, paths shown with "/" but stored and handed out with "\",
// dropped files, folders and links, an unwritable hive.
#include "historycombo.h"

#include "testkit/testkit.h"
#include "ui/shell_api.h"
#include "win/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tk = qx::testkit;
namespace fs = std::filesystem;

namespace historycombo_test {
namespace {

// The tests write or read the values under this key directly, so loading and saving are each
// checked against the stored form and not merely against each other.
const WCHAR kKey[] = u"SOFTWARE\\Test\\History";
// Prefix of the value names: the entries are "Combo.m_Path_0", "Combo.m_Path_1" and so on, beside
// "(number entries)" and "(selection)".
const WCHAR kBase[] = u"Combo.m_Path";

// A path as the layer keeps it ("\") and a folder as a path combo shows it.
CString Wide(const fs::path& p) {
    return CString(qx::WinPath(p.string()).c_str());
}
// The path has no separator at its end, but a path combo shows a folder from its history with one.
CString ShownFolder(const fs::path& p) {
    return CString(p.u16string().c_str()) + u"/";
}

// Records the notify messages it gets.
class CNotifyTarget : public CWnd {
public:
    std::vector<std::pair<CString, int>> seen;
    static constexpr UINT kMessage = WM_USER + 1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kMessage) {
            // wParam points to the entry's text and lParam is its index. The text is copied while
            // the message is being handled, so the record does not depend on the sender's buffer.
            seen.emplace_back(CString(reinterpret_cast<LPCWSTR>(wParam)), (int)lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Gives each test an empty registry store and a host window with two combos: one for paths, which
// reports to the host from the start, and one for plain strings. The static helpers write and read
// registry values without going through the combos.
struct HistoryFixture : ::testing::Test {
    fs::path dir;
    CNotifyTarget host;
    CFileDropComboBox paths;
    CStringDropComboBox strings;

    void SetUp() override {
        tk::Reset();
        // The process id keeps test runs that go on at the same time apart. Whatever an earlier
        // process with the same id left there is removed first.
        dir = fs::temp_directory_path() / ("hcfg-history-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "registry");
        // Has to be set before the test's first registry call, so that the values land in the
        // test's own folder.
        setenv("QX_REGISTRY_DIR", (dir / "registry").c_str(), 1);
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200,
                                  nullptr, nullptr));
        ASSERT_TRUE(
            paths.Create(CBS_DROPDOWN | WS_VSCROLL | WS_VISIBLE, CRect(10, 10, 300, 200), &host, 1011));
        ASSERT_TRUE(
            strings.Create(CBS_DROPDOWN | WS_VSCROLL | WS_VISIBLE, CRect(10, 60, 300, 200), &host, 1004));
        paths.m_pNotifyWnd = &host;
        paths.m_nNotifyMessage = CNotifyTarget::kMessage;
    }
    void TearDown() override {
        // Destroying the host also destroys the combos, which are its child windows.
        host.DestroyWindow();
        tk::Pump();
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // Creates the folder on disk, since a path combo drops stored folders that do not exist. The
    // result has no separator at its end.
    fs::path Folder(const char* name) {
        fs::create_directories(dir / name);
        return dir / name;
    }
    static std::vector<CString> Entries(const CComboBox& combo) {
        std::vector<CString> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            out.push_back(text);
        }
        return out;
    }
    static void SetValue(HKEY key, const CString& name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(::RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }
    static void SetString(HKEY key, const CString& name, const CString& text) {
        // The size is in bytes and counts the terminating null: two characters take (2 + 1) * 2 =
        // 6 bytes.
        SetValue(key, name, REG_SZ, static_cast<LPCWSTR>(text),
                 (DWORD)((text.GetLength() + 1) * sizeof(WCHAR)));
    }
    static void SetDword(HKEY key, const CString& name, DWORD value) {
        SetValue(key, name, REG_DWORD, &value, sizeof value);
    }
    // Reads as many entries as the stored count says, so values left over from a longer list are
    // not returned.
    static std::vector<CString> StoredEntries() {
        std::vector<CString> out;
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
        for (DWORD i = 0; i < ReadDword(CString(kBase) + u"(number entries)"); ++i) {
            WCHAR text[300] = {};
            // Keeps the last character of the zeroed buffer out of reach, so the text ends with a
            // null even if the stored value has none.
            DWORD size = sizeof text - sizeof(WCHAR);
            CString name;
            name.Format(u"%s_%u", kBase, i);
            ::RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
            out.emplace_back(text);
        }
        ::RegCloseKey(key);
        return out;
    }
    static DWORD ReadDword(const CString& name) {
        HKEY key = nullptr;
        // Returned if the key or the value is missing; it differs from each count and selection
        // the tests expect.
        DWORD value = 0xDEAD, size = sizeof value;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            ::RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
            ::RegCloseKey(key);
        }
        return value;
    }
};

} // namespace

// Adds "entry 0" to "entry 10", eleven in all. The eleventh pushes out the oldest, so the list
// runs from "entry 10" down to "entry 1".
TEST_F(HistoryFixture, KeepsTenDistinctEntriesNewestFirst) {
    for (int i = 0; i < 11; ++i) {
        CString text;
        text.Format(u"entry %d", i);
        strings.AddToHistory(text);
    }
    const std::vector<CString> entries = Entries(strings);
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries.front(), CString(u"entry 10"));
    EXPECT_EQ(entries.back(), CString(u"entry 1"));
    // Another letter case finds the entry that is there.
    EXPECT_EQ(strings.AddString(u"ENTRY 4"), strings.FindExact(u"entry 4"));
    EXPECT_EQ(strings.GetCount(), 10);
}

TEST_F(HistoryFixture, LoadingSkipsWhatCannotBeAnEntry) {
    const CString a = Wide(Folder("a")) + u"\\", c = Wide(Folder("c")) + u"\\";
    const CString shownA = ShownFolder(dir / "a"), shownC = ShownFolder(dir / "c");
    const CString gone = Wide(dir / "gone") + u"\\";
    HKEY key = nullptr;
    ASSERT_EQ(
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // Six entries are announced. Number 2 is too long and number 3 is no string, so both combos
    // skip them. The path combo also drops 1 and 5, which are not existing folders, and keeps 0
    // and 4.
    SetDword(key, CString(kBase) + u"(number entries)", 6);
    SetString(key, CString(kBase) + u"_0", a);
    SetString(key, CString(kBase) + u"_1", gone);
    SetString(key, CString(kBase) + u"_2", CString(u'x', 300));
    SetDword(key, CString(kBase) + u"_3", 7);
    SetString(key, CString(kBase) + u"_4", c);
    // With its null this text fills 260 characters, the size of a MAX_PATH buffer, and is still
    // accepted as a string.
    SetString(key, CString(kBase) + u"_5", CString(u'y', 259));
    // The selection counts the entries that were loaded, not those stored. In the path combo index
    // 1 is therefore folder c, stored as number 4, while in the string combo it is the missing
    // folder.
    SetDword(key, CString(kBase) + u"(selection)", 1);
    ::RegCloseKey(key);

    struct Case {
        CExDropComboBox* combo;
        std::vector<CString> expected;
        int selected;
    };
    for (const Case& t :
         {Case{&paths, {shownA, shownC}, 1}, Case{&strings, {a, gone, c, CString(u'y', 259)}, 1}}) {
        ASSERT_TRUE(t.combo->LoadHistory(kKey, kBase));
        EXPECT_EQ(Entries(*t.combo), t.expected);
        EXPECT_EQ(t.combo->GetCurSel(), t.selected);
    }
    EXPECT_FALSE(paths.LoadHistory(kKey, u"Other.m_Path")) << "no count stored";
}

TEST_F(HistoryFixture, SavesNewestFirstWithTheSelectionOrTheTypedEntry) {
    const CString folders[] = {Wide(Folder("one")), Wide(Folder("two")), Wide(Folder("three"))};
    // Each call puts its folder at the top, so the list ends as three, two, one.
    for (const CString& f : folders)
        paths.SetHistoryPath(f);
    // Each chosen folder went to the owner with its backslash, as entry 0.
    ASSERT_EQ(host.seen.size(), 3u);
    // The folder was passed in without a separator at its end; the combo added it before telling
    // the owner.
    EXPECT_EQ(host.seen[2].first, folders[2] + u"\\");
    EXPECT_EQ(host.seen[2].second, 0);
    ASSERT_TRUE(paths.SaveHistory(kKey, kBase));
    EXPECT_EQ(ReadDword(CString(kBase) + u"(number entries)"), 3u);
    EXPECT_EQ(ReadDword(CString(kBase) + u"(selection)"), 0u);
    // A new combo is used so that the list can come only from the registry.
    CFileDropComboBox reloaded;
    ASSERT_TRUE(reloaded.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 100, 200, 300), &host, 1));
    ASSERT_TRUE(reloaded.LoadHistory(kKey, kBase));
    EXPECT_EQ(Entries(reloaded), (std::vector<CString>{ShownFolder(dir / "three"), ShownFolder(dir / "two"),
                                                       ShownFolder(dir / "one")}));

    // Nothing selected: the entry equal to the typed text with either
    // separator, else none.
    struct Case {
        CString typed;
        DWORD stored;
    };
    // "one" is the oldest of the three and so has index 2, and "two" has index 1. The unknown text
    // stores CB_ERR, which is 0xFFFFFFFF as a DWORD.
    for (const Case& t :
         {Case{folders[0] + u"\\", 2}, Case{ShownFolder(dir / "two"), 1}, Case{u"elsewhere", 0xFFFFFFFFu}}) {
        // Comes before the text is set, because removing the selection also clears the edit field.
        paths.SetCurSel(-1);
        paths.SetWindowText(t.typed);
        ASSERT_TRUE(paths.SaveHistory(kKey, kBase));
        EXPECT_EQ(ReadDword(CString(kBase) + u"(selection)"), t.stored);
    }
    CFileDropComboBox none;
    ASSERT_TRUE(none.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 100, 200, 300), &host, 2));
    // The last case above stored no selection. Loading must restore that too, and not fall back to
    // the first entry.
    ASSERT_TRUE(none.LoadHistory(kKey, kBase));
    EXPECT_EQ(none.GetCurSel(), CB_ERR);
}

TEST_F(HistoryFixture, PathsAreShownWithSlashesAndHandedOutWithBackslashes) {
    const fs::path a = Folder("a"), b = Folder("b"), c = Folder("c");
    const CString storedA = Wide(a) + u"\\", storedB = Wide(b) + u"\\", storedC = Wide(c) + u"\\";
    // SetUp connects only the path combo to the host; here both have to report.
    strings.m_pNotifyWnd = &host;
    strings.m_nNotifyMessage = CNotifyTarget::kMessage;

    // Each combo loads the same stored history; the user picks the second
    // entry from the dropped list, types the start of it with "\" (which
    // completes), then types the third folder with "/" and drops the list.
    struct Case {
        const char* name;
        CExDropComboBox* combo;
        std::vector<CString> shown; // the list as loaded
        std::vector<CString> saved; // the stored entries at the end
        DWORD savedSelection;
    };
    // Dropping the list makes the path combo take the typed folder in as its first entry,
    // selected. The string combo does not add it, and as the text equals neither entry, it saves
    // no selection.
    for (const Case& t :
         {Case{"path combo", &paths, {ShownFolder(a), ShownFolder(b)}, {storedC, storedA, storedB}, 0},
          Case{"string combo", &strings, {storedA, storedB}, {storedA, storedB}, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(t.name);
        // The count checked below is per combo, so messages from the combo before must go.
        host.seen.clear();
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                    nullptr),
                  ERROR_SUCCESS);
        // The path combo's run leaves three entries under this key. With the count back at 2, the
        // third one is not read by the string combo.
        SetDword(key, CString(kBase) + u"(number entries)", 2);
        SetString(key, CString(kBase) + u"_0", storedA);
        SetString(key, CString(kBase) + u"_1", storedB);
        SetDword(key, CString(kBase) + u"(selection)", 0);
        ::RegCloseKey(key);
        ASSERT_TRUE(t.combo->LoadHistory(kKey, kBase));
        EXPECT_EQ(Entries(*t.combo), t.shown);
        EXPECT_EQ(tk::Text(t.combo->m_hWnd), t.shown[0].GetString());
        // Both combos hand out the backslash form, whichever form the edit field shows.
        EXPECT_EQ(t.combo->GetSelectedText(), storedA);

        ::SetFocus(t.combo->m_hWnd);
        // F4 opens the list, Down moves from entry 0 to entry 1 and Enter chooses it, which sends
        // exactly one message.
        tk::PressKey(VK_F4);
        tk::PressKey(VK_DOWN);
        tk::PressKey(VK_RETURN);
        ASSERT_EQ(host.seen.size(), 1u);
        EXPECT_EQ(host.seen[0], std::make_pair(storedB, 1));
        CString text;
        int index = -1;
        t.combo->GetSelectedText(text, index);
        EXPECT_EQ(text, storedB);
        EXPECT_EQ(index, 1);

        // Home and then Shift+End select the whole text, so that typing replaces it.
        tk::PressKey(VK_HOME);
        tk::PressKey(VK_END, tk::kShift);
        tk::TypeText(Wide(b).GetString());
        // The folder was typed without a separator at its end. Completion adds it, and the path
        // combo also turns the typed backslashes into slashes.
        EXPECT_EQ(tk::Text(t.combo->m_hWnd), t.shown[1].GetString());

        tk::PressKey(VK_HOME);
        tk::PressKey(VK_END, tk::kShift);
        // This folder is in neither list, so nothing completes it.
        tk::TypeText(c.u16string());
        // Opening the list is the step that makes the path combo take the text in; Escape then
        // closes the list before saving.
        tk::PressKey(VK_F4);
        tk::PressKey(VK_ESCAPE);
        ASSERT_TRUE(t.combo->SaveHistory(kKey, kBase));
        EXPECT_EQ(StoredEntries(), t.saved);
        EXPECT_EQ(ReadDword(CString(kBase) + u"(selection)"), t.savedSelection);
        // The one message is the choice made with Enter. Neither typing nor taking in the typed
        // folder sends another.
        EXPECT_EQ(host.seen.size(), 1u) << "typing told the owner nothing";
    }
}

TEST_F(HistoryFixture, DropsTakeFoldersAndLinkTargetsOnly) {
    // With this off a dropped file is refused and the text stays empty, while a folder is still
    // taken.
    paths.m_bAcceptFiles = FALSE;
    const fs::path folder = Folder("dropped");
    const fs::path file = dir / "plain.hcn";
    { std::ofstream(file) << "x"; }
    const fs::path link = dir / "link";
    // The link points to the same folder, so dropping it has to show the target's path and not the
    // link's own.
    fs::create_directory_symlink(folder, link);
    struct Case {
        fs::path dropped;
        CString shown;
    };
    // A dropped folder appears without the separator that entries from the history carry at their
    // end.
    const CString shown(folder.u16string().c_str());
    for (const Case& t : {Case{file, u""}, Case{folder, shown}, Case{link, shown}}) {
        SCOPED_TRACE(t.dropped.string());
        // Cleared for each case, so that a refused drop shows as empty text and not as the result
        // of the case before.
        paths.SetWindowText(u"");
        RECT r;
        paths.GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, and the drop point lies 5 pixels inside the
        // combo's corner.
        ASSERT_TRUE(qx::ui::InjectDropFiles(paths.m_hWnd, {qx::WinPath(t.dropped.string())},
                                            POINT{r.left + 5, r.top + 5}));
        tk::Pump();
        CString text;
        paths.GetWindowText(text);
        EXPECT_EQ(text, t.shown);
    }
    // Each drop has to be released once it is handled, the refused file included.
    EXPECT_EQ(qx::ui::LiveDropCount(), 0u);
}

TEST_F(HistoryFixture, AnUnwritableHiveLeavesTheComboAsItIs) {
    paths.SetHistoryPath(Wide(Folder("kept")));
    ASSERT_TRUE(paths.SaveHistory(kKey, kBase));
    // The first save has created the hive's files; taking their write permission makes the next
    // save fail.
    for (const auto& entry : fs::directory_iterator(dir / "registry"))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    paths.SetHistoryPath(Wide(Folder("new")));
    EXPECT_FALSE(paths.SaveHistory(kKey, kBase));
    // The failed save costs nothing in memory: the old and the new folder are both still listed.
    EXPECT_EQ(paths.GetCount(), 2);
    // TearDown restores the permissions of the top folder alone, so those of the hive's files are
    // given back here.
    for (const auto& entry : fs::directory_iterator(dir / "registry"))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
}

} // namespace historycombo_test
