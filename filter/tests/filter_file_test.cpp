// Filter files on disk: saving, loading with the loader's questions, and the
// conversion of the two older layouts.
#include "filter_test_support.h"

#include "../filter_file.h"

#include "testkit/small_disk.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace filtertest;

namespace filter_file_test {

// Prompts with scripted answers that record what was asked.
class ScriptedPrompts : public qx::FilterFilePrompts {
public:
    std::map<UINT, bool> answers; // unlisted questions are answered OK
    std::vector<UINT> asked;
    std::vector<std::u16string> texts;
    std::vector<Icon> icons;
    std::u16string openPath, savePath;
    std::vector<std::u16string> folders;

    bool AskOkCancel(UINT id, const std::u16string& text, Icon icon) override {
        asked.push_back(id);
        texts.push_back(text);
        icons.push_back(icon);
        auto it = answers.find(id);
        return it == answers.end() || it->second;
    }
    std::u16string ChooseOpenPath(LPCWSTR folder) override {
        folders.push_back(folder ? folder : u"");
        return openPath;
    }
    std::u16string ChooseSavePath(LPCWSTR folder) override {
        folders.push_back(folder ? folder : u"");
        return savePath;
    }
    std::vector<UINT> toldIds;
    std::vector<std::u16string> told;
    std::vector<Icon> toldIcons;
    void Tell(UINT id, const std::u16string& text, Icon icon) override {
        toldIds.push_back(id);
        told.push_back(text);
        toldIcons.push_back(icon);
    }
};

std::unique_ptr<FILTER_SETTINGS> Record(BYTE fill = 0) {
    auto s = std::make_unique<FILTER_SETTINGS>();
    std::memset(s.get(), fill, sizeof *s);
    return s;
}

std::unique_ptr<FILTER_SETTINGS> PatternRecord() {
    auto s = Record();
    std::vector<BYTE> p = Pattern(kFilterSettingsSize);
    std::memcpy(s.get(), p.data(), p.size());
    return s;
}

bool SameRecord(const FILTER_SETTINGS& a, const FILTER_SETTINGS& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class FilterFiles : public ::testing::Test {
protected:
    TempFolder folder;
    ScriptedPrompts prompts;
    CFilterFile file{&prompts};

    std::u16string Path(const std::string& name) { return Wide(folder.File(name)); }
};

TEST_F(FilterFiles, ARecordRoundTripsThroughAFileWithoutQuestions) {
    auto saved = PatternRecord();
    ASSERT_TRUE(CFilterFile::SaveFile(saved.get(), Path("a.flt").c_str()));
    std::vector<BYTE> bytes = ReadBytes(folder.File("a.flt"));
    ASSERT_EQ(bytes.size(), kFilterSettingsSize);
    EXPECT_EQ(std::memcmp(bytes.data(), saved.get(), bytes.size()), 0);

    // A record of the same protocol whose slots start with the same
    // characters takes the file over without a question.
    auto loaded = Record(0x5A);
    loaded->protocol = saved->protocol;
    for (int i = 0; i < 32; ++i)
        loaded->sources[i].name[0] = saved->sources[i].name[0];
    EXPECT_TRUE(file.LoadFile(loaded.get(), Path("a.flt").c_str()));
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(SameRecord(*loaded, *saved));
}

TEST_F(FilterFiles, SaveReplacesTheOldFileOnlyWhenComplete) {
    // An existing longer file is replaced whole, and nothing is left beside it.
    // Its mode stays, and a link to it stays a link.
    std::vector<BYTE> old(100000, 0x77);
    WriteBytes(folder.File("f.flt"), old.data(), old.size());
    chmod(folder.File("f.flt").c_str(), 0600);
    auto s = PatternRecord();
    ASSERT_TRUE(CFilterFile::SaveFile(s.get(), Path("f.flt").c_str()));
    EXPECT_EQ(ReadBytes(folder.File("f.flt")).size(), kFilterSettingsSize);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"f.flt"});
    struct stat st {};
    ASSERT_EQ(stat(folder.File("f.flt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(symlink("f.flt", folder.File("link.flt").c_str()), 0);
    WriteBytes(folder.File("f.flt"), old.data(), 10);
    ASSERT_TRUE(CFilterFile::SaveFile(s.get(), Path("link.flt").c_str()));
    EXPECT_EQ(ReadBytes(folder.File("f.flt")).size(), kFilterSettingsSize);
    ASSERT_EQ(lstat(folder.File("link.flt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(unlink(folder.File("link.flt").c_str()), 0);

    // A save that cannot replace the target (read-only) fails and keeps it,
    // and leaves no temporary file behind.
    WriteBytes(folder.File("ro.flt"), old.data(), 10);
    chmod(folder.File("ro.flt").c_str(), 0444);
    EXPECT_FALSE(CFilterFile::SaveFile(s.get(), Path("ro.flt").c_str()));
    EXPECT_EQ(ReadBytes(folder.File("ro.flt")).size(), 10u);
    EXPECT_EQ(folder.Names().size(), 2u);
    chmod(folder.File("ro.flt").c_str(), 0644);

    // A folder that does not exist.
    EXPECT_FALSE(CFilterFile::SaveFile(s.get(), Path("no/such/x.flt").c_str()));
    EXPECT_EQ(folder.Names().size(), 2u);
}

// A save the disk or the file refuses is told with the path and the system's reason;
// the file there keeps its old bytes and no other file is left.
TEST_F(FilterFiles, AFailedSaveIsToldWithThePathAndTheReason) {
    qx::testkit::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const std::string target = disk.Path() + "/f.flt";
    std::vector<BYTE> old(10, 0x77);
    WriteBytes(target, old.data(), old.size());
    ASSERT_TRUE(disk.Fill());
    const std::string readOnly = folder.File("ro.flt");
    WriteBytes(readOnly, old.data(), old.size());
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const struct {
        std::string path;
        const char16_t* reason;
    } cases[] = {
        {target, u"There is not enough space on the disk."},
        {readOnly, u"Access is denied."},
        {disk.Path() + "/new.flt", u"There is not enough space on the disk."},
        {folder.File("no/such/x.flt"), u"The system cannot find the path specified."},
    };
    auto s = PatternRecord();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        prompts.toldIds.clear();
        prompts.told.clear();
        prompts.toldIcons.clear();
        prompts.savePath = Wide(c.path);
        EXPECT_FALSE(file.SaveDialog(s.get(), u"/filters"));
        ASSERT_EQ(prompts.toldIds, std::vector<UINT>{IDS_FILTER_SAVE_FAILED});
        EXPECT_EQ(prompts.toldIcons, std::vector<qx::FilterFilePrompts::Icon>{qx::FilterFilePrompts::kError});
        EXPECT_EQ(prompts.told[0],
                  u"The filter could not be saved as \"" + Wide(c.path) + u"\":\n" + c.reason);
    }
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(ReadBytes(readOnly), old);
    disk.Unfill();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(disk.Path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"f.flt"});
}

TEST_F(FilterFiles, DialogsPassTheFolderAndCancelChangesNothing) {
    auto s = PatternRecord();
    prompts.savePath = Path("d.flt");
    EXPECT_TRUE(file.SaveDialog(s.get(), u"/filters"));
    EXPECT_EQ(ReadBytes(folder.File("d.flt")).size(), kFilterSettingsSize);

    auto target = Record();
    target->protocol = s->protocol;
    for (int i = 0; i < 32; ++i)
        target->sources[i].name[0] = s->sources[i].name[0];
    prompts.openPath = Path("d.flt");
    EXPECT_TRUE(file.OpenDialog(target.get(), u"/filters"));
    EXPECT_TRUE(SameRecord(*target, *s));
    EXPECT_EQ(prompts.folders, (std::vector<std::u16string>{u"/filters", u"/filters"}));

    // Cancel in either dialog.
    prompts.savePath.clear();
    prompts.openPath.clear();
    auto untouched = Record(0x33);
    EXPECT_FALSE(file.SaveDialog(untouched.get(), u"/filters"));
    EXPECT_FALSE(file.OpenDialog(untouched.get(), u"/filters"));
    EXPECT_EQ(+untouched->protocolActive, 0x33333333u);
    EXPECT_EQ(folder.Names().size(), 1u);
}

// A file of no version's size (empty, cut short, text, over-long) is told
// as no filter file, with its path, and nothing is loaded or asked.
TEST_F(FilterFiles, FilesOfOtherSizesAreRefused) {
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    const std::string text = "[Filter]\r\nActive=1\r\n";
    std::vector<BYTE> longer = Pattern(kFilterLayout1Size);
    longer.push_back(0);
    const Case cases[] = {
        {"empty", {}},
        {"a current file one byte short", Pattern(kFilterSettingsSize - 1)},
        {"a current file one byte long", Pattern(kFilterSettingsSize + 1)},
        {"an older file cut short", Pattern(kFilterLayout0Size - 100)},
        {"between the layouts", Pattern(70000)},
        {"text", std::vector<BYTE>(text.begin(), text.end())},
        {"one byte over the largest layout", longer},
        {"far over", Pattern(200000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(folder.File("bad.flt"), c.bytes.data(), c.bytes.size());
        prompts.asked.clear();
        prompts.told.clear();
        prompts.toldIcons.clear();
        auto s = Record(0x42);
        EXPECT_FALSE(file.LoadFile(s.get(), Path("bad.flt").c_str()));
        EXPECT_TRUE(SameRecord(*s, *Record(0x42)));
        EXPECT_TRUE(prompts.asked.empty()) << "no conversion question";
        ASSERT_EQ(prompts.told.size(), 1u);
        std::u16string shown = Path("bad.flt");
        std::replace(shown.begin(), shown.end(), u'\\', u'/');
        EXPECT_EQ(prompts.told[0], u"The file \"" + shown +
                                       u"\" is not a filter file of any Quorix version. Nothing was loaded.");
        EXPECT_EQ(prompts.toldIcons,
                  std::vector<qx::FilterFilePrompts::Icon>{qx::FilterFilePrompts::kExclamation});
    }
    // A file that cannot be opened is no such case: nothing is told.
    prompts.told.clear();
    EXPECT_FALSE(file.LoadFile(Record().get(), Path("missing.flt").c_str()));
    EXPECT_TRUE(prompts.told.empty());
    // The files of the older versions are still converted after the question.
    for (UINT size : {kFilterLayout0Size, kFilterLayout1Size}) {
        std::vector<BYTE> old = Pattern(size);
        WriteBytes(folder.File("old.flt"), old.data(), old.size());
        prompts.asked.clear();
        auto s = Record();
        EXPECT_TRUE(file.LoadFile(s.get(), Path("old.flt").c_str())) << size;
        ASSERT_FALSE(prompts.asked.empty());
        EXPECT_EQ(prompts.asked[0], 61576u);
        EXPECT_TRUE(prompts.told.empty());
    }
}

// Version 1 (72327 bytes, 64 slots, no Sarnic words): every block of the
// old file lands at its place in the current layout.
TEST_F(FilterFiles, Layout1IsConvertedFieldByField) {
    std::vector<BYTE> old = Pattern(kFilterLayout1Size);
    old[10] = 1; // V5
    WriteBytes(folder.File("v1.flt"), old.data(), old.size());

    auto s = Record();
    s->protocol = 1;
    prompts.answers[61483] = false; // keep the file's slots, to see where they land
    ASSERT_TRUE(file.LoadFile(s.get(), Path("v1.flt").c_str()));
    EXPECT_EQ(prompts.asked, (std::vector<UINT>{61576, 61483}));

    const BYTE* n = reinterpret_cast<const BYTE*>(s.get());
    auto same = [&](size_t to, size_t from, size_t count) {
        return std::memcmp(n + to, old.data() + from, count) == 0;
    };
    EXPECT_TRUE(same(0, 0, 8)); // root active and handle
    EXPECT_EQ(+s->version, 2);
    EXPECT_EQ(+s->protocol, 1);
    EXPECT_TRUE(same(11, 11, 8456));        // device switch and the first 32 slots
    EXPECT_TRUE(same(8467, 16915, 64));     // range, date/time, record numbers
    EXPECT_TRUE(same(8531, 16979, 4));      // record count
    EXPECT_TRUE(same(8535, 16983, 8));      // Data switch
    EXPECT_TRUE(same(8543, 16991, 36));     // protocol, frame switches, layer 1
    EXPECT_TRUE(same(8579, 17027, 76));     // Layer 2 EF
    EXPECT_TRUE(same(8655, 17103, 1168));   // layer 2 DL
    EXPECT_TRUE(same(9823, 18271, 42776));  // ISDN layer 3
    EXPECT_TRUE(same(52599, 61047, 10988)); // V5 layer 3
    EXPECT_TRUE(same(63587, 72035, 272));   // text
    EXPECT_TRUE(same(63859, 72307, 20));    // Other active, handle, three pass words
    EXPECT_EQ(+s->sarnicStartPass, 1u);
    EXPECT_EQ(+s->sarnicResultPass, 1u);
    EXPECT_EQ(+s->sarnicStopPass, 1u);
}

// The oldest layout (61260 bytes, no version, no EF and V5 blocks) goes
// through both conversions; the EF and V5 parts get their defaults.
TEST_F(FilterFiles, Layout0IsConvertedFieldByField) {
    std::vector<BYTE> old = Pattern(kFilterLayout0Size);
    WriteBytes(folder.File("v0.flt"), old.data(), old.size());

    auto s = Record();
    s->protocol = 0;
    prompts.answers[61483] = false;
    ASSERT_TRUE(file.LoadFile(s.get(), Path("v0.flt").c_str()));
    EXPECT_EQ(prompts.asked, (std::vector<UINT>{61576, 61483}));

    const BYTE* n = reinterpret_cast<const BYTE*>(s.get());
    auto same = [&](size_t to, size_t from, size_t count) {
        return std::memcmp(n + to, old.data() + from, count) == 0;
    };
    EXPECT_TRUE(same(0, 0, 4)); // root active
    EXPECT_EQ(+s->version, 2);
    EXPECT_EQ(+s->protocol, 0);
    EXPECT_TRUE(same(11, 8, 4));           // device active
    EXPECT_TRUE(same(19, 16, 8448));       // the first 32 of 64 slots
    EXPECT_TRUE(same(8467, 16912, 64));    // range, date/time, record numbers
    EXPECT_TRUE(same(8531, 16976, 4));     // record count
    EXPECT_TRUE(same(8543, 16988, 4));     // Protocol oriented
    EXPECT_TRUE(same(8551, 16996, 4));     // Frame oriented
    EXPECT_TRUE(same(8559, 17004, 20));    // layer 1 active, handle, status, CRC ok, CRC error
    EXPECT_TRUE(same(8655, 17024, 1168));  // layer 2 DL
    EXPECT_TRUE(same(9823, 18192, 42776)); // ISDN layer 3
    EXPECT_TRUE(same(63587, 60968, 272));  // text
    EXPECT_TRUE(same(63859, 61240, 4));    // Other active
    EXPECT_TRUE(same(63867, 61248, 12));   // user-to-network, network-to-user, tester
    EXPECT_EQ(+s->sarnicStartPass + s->sarnicResultPass + s->sarnicStopPass, 3u);

    // EF: off, every class passes, no address.
    EXPECT_EQ(+s->ef.active + s->ef.mode + s->ef.isdnAddr[0].on + s->ef.isdnAddr[2].value, 0u);
    for (size_t i_ = 0; i_ < _countof(s->ef.pass); ++i_) {
        DWORD f = s->ef.pass[i_];
        EXPECT_EQ(f, 1u);
    }
    // V5: off, every message and element passes, the Control port words on.
    EXPECT_EQ(+s->v5Layer3Active, 0u);
    for (int p = 0; p < V5_PROTOCOLS; ++p) {
        const FILTER_V5_PROTOCOL& b = s->v5[p];
        EXPECT_EQ(+b.active + +b.addrActive + +b.msgActive + +b.ieActive + +b.addr[0].on, 0u) << p;
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(DWORD{b.standard[i]}, 1u) << i;
        for (int i = 0; i < 128; ++i)
            EXPECT_EQ(+b.singleOctet[i] + +b.variable[i], 2u);
        DWORD ports = p == V5EF_CONTROL ? 1 : 0;
        EXPECT_EQ(+b.isdnPorts, ports);
        EXPECT_EQ(+b.pstnPorts, ports);
        EXPECT_EQ(+b.commonControl, ports);
    }
}

TEST_F(FilterFiles, ConvertersRefuseOtherSizes) {
    std::vector<BYTE> buffer = Pattern(kFilterLayout1Size);
    std::vector<BYTE> copy = buffer;
    EXPECT_EQ(CFilterFile::ConvertLayout0(buffer.data(), kFilterLayout1Size, kFilterLayout1Size), 0u);
    EXPECT_EQ(CFilterFile::ConvertLayout0(buffer.data(), kFilterLayout0Size, kFilterLayout0Size),
              0u); // no room
    EXPECT_EQ(CFilterFile::ConvertLayout1(buffer.data(), kFilterSettingsSize), 0u);
    EXPECT_EQ(buffer, copy);
    EXPECT_EQ(CFilterFile::ConvertLayout0(buffer.data(), kFilterLayout0Size, kFilterLayout1Size),
              kFilterLayout1Size);
    EXPECT_EQ(CFilterFile::ConvertLayout1(buffer.data(), kFilterLayout1Size), kFilterSettingsSize);
}

TEST_F(FilterFiles, CancelAtTheConversionQuestionKeepsTheRecord) {
    std::vector<BYTE> old = Pattern(kFilterLayout1Size);
    WriteBytes(folder.File("v1.flt"), old.data(), old.size());
    prompts.answers[61576] = false;
    auto s = Record(0x21);
    EXPECT_FALSE(file.LoadFile(s.get(), Path("v1.flt").c_str()));
    EXPECT_TRUE(SameRecord(*s, *Record(0x21)));
}

// A file of the other protocol: Cancel restores the whole record, OK takes
// the file but keeps the trace's protocol byte.
TEST_F(FilterFiles, ProtocolQuestion) {
    auto saved = PatternRecord();
    saved->protocol = 1;
    ASSERT_TRUE(CFilterFile::SaveFile(saved.get(), Path("v5.flt").c_str()));

    auto s = Record(0x10);
    s->protocol = 0;
    for (int i = 0; i < 32; ++i)
        s->sources[i].name[0] = saved->sources[i].name[0];
    auto before = std::make_unique<FILTER_SETTINGS>(*s);
    prompts.answers[61577] = false;
    EXPECT_FALSE(file.LoadFile(s.get(), Path("v5.flt").c_str()));
    EXPECT_TRUE(SameRecord(*s, *before));
    EXPECT_EQ(prompts.icons.back(), qx::FilterFilePrompts::kQuestion);

    prompts.answers[61577] = true;
    EXPECT_TRUE(file.LoadFile(s.get(), Path("v5.flt").c_str()));
    EXPECT_EQ(+s->protocol, 0);
    saved->protocol = 0;
    EXPECT_TRUE(SameRecord(*s, *saved));
    EXPECT_EQ(prompts.asked, (std::vector<UINT>{61577, 61577}));
}

// Slots are compared by the first character of their names; the question
// is asked once at most. OK keeps all current slots, Cancel the file's.
TEST_F(FilterFiles, DeviceQuestion) {
    auto saved = PatternRecord();
    saved->protocol = 0;
    std::u16string names[] = {u"Zodov COM3 \\ Line 1", u"", u"Zodov COM4 \\ Line 1"};
    for (int i = 0; i < 3; ++i)
        std::memcpy(saved->sources[i].name, names[i].c_str(), (names[i].size() + 1) * 2);
    ASSERT_TRUE(CFilterFile::SaveFile(saved.get(), Path("dev.flt").c_str()));

    auto current = PatternRecord();
    current->protocol = 0;
    std::u16string same[] = {u"Zonk", u"", u"Z"}; // equal first characters
    for (int i = 0; i < 3; ++i)
        std::memcpy(current->sources[i].name, same[i].c_str(), (same[i].size() + 1) * 2);
    current->sources[20].devId = 0x12345678;
    EXPECT_TRUE(file.LoadFile(current.get(), Path("dev.flt").c_str()));
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(+current->sources[20].devId, +saved->sources[20].devId); // the file's slots

    struct Case {
        bool ok;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ok);
        auto s = PatternRecord();
        s->protocol = 0;
        s->sources[1].name[0] = u'X'; // an empty name and a non-empty one differ
        s->sources[5].name[0] = u'Y'; // a second difference: still one question
        s->sources[7].devId = 0xCAFE;
        auto kept = std::make_unique<FILTER_SETTINGS>(*s);
        prompts.asked.clear();
        prompts.answers[61483] = c.ok;
        EXPECT_TRUE(file.LoadFile(s.get(), Path("dev.flt").c_str()));
        EXPECT_EQ(prompts.asked, std::vector<UINT>{61483});
        const FILTER_SETTINGS& slotsFrom = c.ok ? *kept : *saved;
        EXPECT_EQ(std::memcmp(s->sources, slotsFrom.sources, sizeof s->sources), 0);
        EXPECT_EQ(std::memcmp(&s->rangeActive, &saved->rangeActive, kFilterSettingsSize - 8467), 0);
    }
}

} // namespace filter_file_test
