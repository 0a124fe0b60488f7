// The record filter chain with the real decoder and filter libraries: every
// host criterion and its edge cases, the protocol criteria through the
// decoder's Filter, the text criterion through the chain's own trace window,
// and hostile settings.
#include "filter_fixture.h"

#include "testkit/testkit.h"
#include "testkit/testkit_controls.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace filter_fixture;

namespace filterall_test {
namespace {

namespace kit = qx::testkit;

struct Case {
    const char* name;
    std::function<void(FILTER_SETTINGS&)> set;
    RecordShape rec;
    BOOL shown;
};

void Slot(FILTER_SETTINGS& s, int k, DEVICE_ID id, DWORD selected) {
    s.deviceActive = 1;
    s.sources[k].devId = id;
    s.sources[k].selected = selected;
}

void UnusedSlots(FILTER_SETTINGS& s) {
    for (FILTER_SOURCE& slot : s.sources)
        slot = FILTER_SOURCE{kFilterUnusedSource, {}, 0};
}

void Range(FILTER_SETTINGS& s, DWORD first, DWORD last) {
    s.frameNoActive = 1;
    s.firstRecord = first;
    s.lastRecord = last;
}

// The record-type criterion with everything shown but what `off` clears.
void Types(FILTER_SETTINGS& s, DWORD FILTER_SETTINGS::*off) {
    s.otherActive = 1;
    s.userToNetPass = s.netToUserPass = s.testerPass = 1;
    s.sarnicStartPass = s.sarnicResultPass = s.sarnicStopPass = 1;
    // The settings are packed: the field may lie on any address.
    const DWORD zero = 0;
    if (off) std::memcpy(reinterpret_cast<char*>(&(s.*off)), &zero, sizeof zero);
}

void Window(FILTER_SETTINGS& s, TRACE_TIME from, TRACE_TIME to) {
    s.timeActive = 1;
    s.timeFrom = from;
    s.timeTo = to;
}

RecordShape Rec(BYTE type, std::vector<BYTE> data = {}) {
    RecordShape r;
    r.type = type;
    r.data = std::move(data);
    return r;
}
RecordShape FromDevice(DEVICE_ID id) {
    RecordShape r;
    r.dev = id;
    return r;
}
RecordShape Numbered(DWORD n) {
    RecordShape r;
    r.number = n;
    return r;
}
RecordShape At(TRACE_TIME t) {
    RecordShape r;
    r.time = t;
    return r;
}

const TRACE_TIME kFrom = Time(2024, 3, 5, 10, 20, 30, 500), kTo = Time(2024, 3, 5, 11, 45, 10, 100);

const std::vector<Case> kHostCases = {
    {"no criterion", [](FILTER_SETTINGS&) {}, RecordShape{}, TRUE},
    // Source: slots in order, byte 2 not compared, unused slots.
    {"selected slot", [](FILTER_SETTINGS& s) { Slot(s, 0, kDevA, 1); }, FromDevice(kDevA), TRUE},
    {"unselected slot", [](FILTER_SETTINGS& s) { Slot(s, 0, kDevA, 0); }, FromDevice(kDevA), FALSE},
    {"later unselected slot rejects after a selected one",
     [](FILTER_SETTINGS& s) {
         Slot(s, 0, kDevA, 1);
         Slot(s, 5, kDevA, 0);
     },
     FromDevice(kDevA), FALSE},
    {"earlier unselected slot rejects before a selected one",
     [](FILTER_SETTINGS& s) {
         Slot(s, 0, kDevA, 0);
         Slot(s, 1, kDevA, 1);
     },
     FromDevice(kDevA), FALSE},
    {"byte-2 twin is the same source (rejected)", [](FILTER_SETTINGS& s) { Slot(s, 0, kDevA, 0); },
     FromDevice(kDevA2), FALSE},
    {"byte-2 twin is the same source (shown)", [](FILTER_SETTINGS& s) { Slot(s, 0, kDevA2, 1); },
     FromDevice(kDevA), TRUE},
    {"device in no slot", [](FILTER_SETTINGS& s) { Slot(s, 0, kDevA, 0); }, FromDevice(kDevB), TRUE},
    {"0xFE/0xFF id meets the unused slots",
     [](FILTER_SETTINGS& s) {
         UnusedSlots(s);
         s.deviceActive = 1;
     },
     FromDevice(0xFF37FFFE), FALSE},
    {"unused slots with the source criterion off", [](FILTER_SETTINGS& s) { UnusedSlots(s); },
     FromDevice(0xFF37FFFE), TRUE},
    {"inactive source criterion ignores slots",
     [](FILTER_SETTINGS& s) {
         Slot(s, 0, kDevA, 0);
         s.deviceActive = 0;
     },
     FromDevice(kDevA), TRUE},
    // Record range: 1-based, inclusive; start 0 rejects everything.
    {"range start 0", [](FILTER_SETTINGS& s) { Range(s, 0, 100); }, Numbered(0), FALSE},
    {"range start 0, later record", [](FILTER_SETTINGS& s) { Range(s, 0, 100); }, Numbered(50), FALSE},
    {"before the range", [](FILTER_SETTINGS& s) { Range(s, 2, 3); }, Numbered(0), FALSE},
    {"range's first", [](FILTER_SETTINGS& s) { Range(s, 2, 3); }, Numbered(1), TRUE},
    {"range's last", [](FILTER_SETTINGS& s) { Range(s, 2, 3); }, Numbered(2), TRUE},
    {"after the range", [](FILTER_SETTINGS& s) { Range(s, 2, 3); }, Numbered(3), FALSE},
    {"range end 0 wraps to all", [](FILTER_SETTINGS& s) { Range(s, 1, 0); }, Numbered(0xFFFFFFF0), TRUE},
    // Record types.
    {"user to network off: 0x50", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::userToNetPass); },
     Rec(0x50, kSetupFrame), FALSE},
    {"user to network off: 0x52", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::userToNetPass); },
     Rec(0x52, kSetupFrame), FALSE},
    {"user to network off: 0x60 shown", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::userToNetPass); },
     Rec(0x60, kSetupFrame), TRUE},
    {"network to user off: 0x62", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::netToUserPass); },
     Rec(0x62, kSetupFrame), FALSE},
    {"others off: 0x51", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::testerPass); },
     Rec(0x51, {'h', 'i', 0}), FALSE},
    {"others off: 0xF0", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::testerPass); }, Rec(0xF0),
     FALSE},
    {"others off: 0xF2", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::testerPass); }, Rec(0xF2),
     FALSE},
    {"others off: 0x66", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::testerPass); }, Rec(0x66),
     FALSE},
    {"others off: 0x67", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::testerPass); }, Rec(0x67),
     FALSE},
    {"others off: 0xFD", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::testerPass); }, Rec(0xFD),
     FALSE},
    {"others off: 0xFE", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::testerPass); }, Rec(0xFE),
     FALSE},
    {"others off: 0xF1 is not one of them",
     [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::testerPass); }, Rec(0xF1, {0, 0, 0}), TRUE},
    {"inactive type criterion",
     [](FILTER_SETTINGS& s) {
         Types(s, &FILTER_SETTINGS::userToNetPass);
         s.otherActive = 0;
     },
     Rec(0x50, kSetupFrame), TRUE},
    {"BERT start off", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::sarnicStartPass); },
     Rec(0xCC, {2, 2, 0}), FALSE},
    {"BERT start off, result shown", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::sarnicStartPass); },
     Rec(0xCC, {2, 2, 1}), TRUE},
    {"BERT result off", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::sarnicResultPass); },
     Rec(0xCC, {2, 2, 1}), FALSE},
    {"BERT stop off, byte 2 of 3", [](FILTER_SETTINGS& s) { Types(s, &FILTER_SETTINGS::sarnicStopPass); },
     Rec(0xCC, {2, 2, 2}), FALSE},
    {"BERT kind 3 never rejected",
     [](FILTER_SETTINGS& s) {
         Types(s, nullptr);
         s.sarnicStartPass = s.sarnicResultPass = s.sarnicStopPass = 0;
     },
     Rec(0xCC, {2, 2, 3}), TRUE},
    {"BERT without a byte 2",
     [](FILTER_SETTINGS& s) {
         Types(s, nullptr);
         s.sarnicStartPass = s.sarnicResultPass = s.sarnicStopPass = 0;
     },
     Rec(0xCC, {2, 2}), TRUE},
    // Date and time: inclusive to the second, milliseconds ignored.
    {"same second as the start, earlier ms", [](FILTER_SETTINGS& s) { Window(s, kFrom, kTo); },
     At(Time(2024, 3, 5, 10, 20, 30, 0)), TRUE},
    {"same second as the start, later ms", [](FILTER_SETTINGS& s) { Window(s, kFrom, kTo); },
     At(Time(2024, 3, 5, 10, 20, 30, 999)), TRUE},
    {"a second before the start", [](FILTER_SETTINGS& s) { Window(s, kFrom, kTo); },
     At(Time(2024, 3, 5, 10, 20, 29, 999)), FALSE},
    {"same second as the end, later ms", [](FILTER_SETTINGS& s) { Window(s, kFrom, kTo); },
     At(Time(2024, 3, 5, 11, 45, 10, 900)), TRUE},
    {"a second after the end", [](FILTER_SETTINGS& s) { Window(s, kFrom, kTo); },
     At(Time(2024, 3, 5, 11, 45, 11)), FALSE},
    {"later year, earlier month", [](FILTER_SETTINGS& s) { Window(s, kFrom, kTo); },
     At(Time(2025, 1, 1, 0, 0, 0)), FALSE},
    {"earlier day, later hour", [](FILTER_SETTINGS& s) { Window(s, kFrom, kTo); },
     At(Time(2024, 3, 4, 23, 59, 59)), FALSE},
    {"inside, minute order", [](FILTER_SETTINGS& s) { Window(s, kFrom, kTo); },
     At(Time(2024, 3, 5, 10, 59, 0)), TRUE},
};

class FilterChain : public FilterLibraries {};

TEST_F(FilterChain, HostCriteriaTable) {
    for (const Case& c : kHostCases) {
        SCOPED_TRACE(c.name);
        std::memset(&Settings(), 0, sizeof(FILTER_SETTINGS));
        chain_->ResetFilter();
        Settings().filterActive = 1;
        c.set(Settings());
        EXPECT_EQ(Judge(MakeRecord(c.rec)), c.shown);
    }
}

// The protocol criteria go to the decoder's Filter only for records that
// pass the host tests; the direction of the record's source comes from the
// chain's own window.
TEST_F(FilterChain, ProtocolCriteriaThroughTheDecodersFilter) {
    FILTER_SETTINGS& s = Settings();
    s.protocolActive = s.frameActive = s.layer2Active = s.sapiActive = 1;
    std::memset(s.sapiPass, 0, sizeof s.sapiPass);
    s.sapiPass[0] = 1;
    RecordShape tei;
    tei.data = kTeiFrame;
    EXPECT_TRUE(Judge(MakeRecord(RecordShape{})));
    EXPECT_FALSE(Judge(MakeRecord(tei)));
    s.sapiPass[63] = 1;
    EXPECT_TRUE(Judge(MakeRecord(tei)));

    // Layer 1: a CRC error flag hides the frame when CRC errors are off.
    s.sapiActive = 0;
    s.layer1Active = 1;
    s.crcOkPass = 1;
    s.crcErrorPass = 0;
    RecordShape bad;
    bad.flag = 1;
    EXPECT_TRUE(Judge(MakeRecord(RecordShape{})));
    EXPECT_FALSE(Judge(MakeRecord(bad)));
    // A host criterion that rejects comes first.
    s.crcErrorPass = 1;
    Slot(s, 0, kDevA, 0);
    EXPECT_FALSE(Judge(MakeRecord(bad)));
}

// The text criterion decodes through this chain's own window: its devices,
// its decode pane and mask; an active window elsewhere plays no part.
TEST_F(FilterChain, TextCriterionThroughTheOwnWindow) {
    FILTER_SETTINGS& s = Settings();
    s.textActive = 1;
    const std::u16string text = u"setup";
    std::memcpy(s.text, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    RecordShape connect;
    connect.data = kConnectFrame;
    EXPECT_TRUE(Judge(MakeRecord(RecordShape{})));
    EXPECT_FALSE(Judge(MakeRecord(connect)));
    s.textMatchCase = 1;
    EXPECT_FALSE(Judge(MakeRecord(RecordShape{})));
    s.textMatchCase = 0;

    // A second window whose document lacks the device, standing for a
    // trace window that is active meanwhile: its chain rejects, ours not.
    TestWindow other;
    other.paneDecoder = &paneDecoder_;
    other.devices = {Device(kDevB, "COM2", "S0 2")};
    CFilterAll otherChain;
    otherChain.SetHost(&other);
    otherChain.Settings() = s;
    otherChain.PrepareTextSearch();
    const _STRACE setup = MakeRecord(RecordShape{});
    EXPECT_FALSE(otherChain.Pass(&setup, 0));
    otherChain.ReleaseTextSearch();
    EXPECT_TRUE(Judge(MakeRecord(RecordShape{})));

    // The pane's own mask: a hex dump alone holds no message name.
    s.textVisibleOnly = 1;
    window_.paneMask = DCAT_HEX;
    EXPECT_FALSE(Judge(MakeRecord(RecordShape{})));
    window_.paneMask = DCAT_TEXT | DCAT_L3;
    EXPECT_TRUE(Judge(MakeRecord(RecordShape{})));
    // No decode pane, or no prepared pattern: the criterion fails.
    window_.hasPane = FALSE;
    EXPECT_FALSE(Judge(MakeRecord(RecordShape{})));
    window_.hasPane = TRUE;
    EXPECT_FALSE(chain_->Pass(&setup, 0));
}

TEST(DecodeText, EffectiveMaskAddsImpliedLevels) {
    const struct {
        DWORD stored, effective;
    } cases[] = {
        {0, 0},
        {DCAT_L2_BITS, DCAT_L2_BITS | DCAT_L2},
        {DCAT_L3_BITS, DCAT_L3_BITS | DCAT_IE_HEX | DCAT_IE | DCAT_L3},
        {DCAT_IE_HEX, DCAT_IE_HEX | DCAT_IE | DCAT_L3},
        {DCAT_IE, DCAT_IE | DCAT_L3},
        {DCAT_TEXT | DCAT_HEX, DCAT_TEXT | DCAT_HEX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EffectiveDecodeMask(c.stored), c.effective) << std::hex << c.stored;
}

// The search text is the entries' texts joined without line ends, byte for
// character; the direction search stops at the first unused entry.
TEST_F(FilterChain, DecodedTextJoinsEntriesWithoutLineEnds) {
    const _STRACE rec = MakeRecord(RecordShape{});
    const _STraceDevice source = Device(kDevA, "COM1", "S0 1");
    std::u16string text;
    auto keep = [](LPCWSTR t, void* ctx) -> BOOL {
        *static_cast<std::u16string*>(ctx) = t;
        return TRUE;
    };
    ASSERT_TRUE(DecodeRecordText(&paneDecoder_, &rec, source, 0, 0, kSearchDecodeMask, keep, &text));
    EXPECT_NE(text.find(u"SETUP"), std::u16string::npos);
    EXPECT_EQ(text.find(u'\n'), std::u16string::npos);
    EXPECT_FALSE(DecodeRecordText(nullptr, &rec, source, 0, 0, kSearchDecodeMask, keep, &text));

    TraceDirEntry table[3];
    table[0].dwDeviceId = kDevB;
    table[2].dwDeviceId = kDevA2;
    table[2].dwFlags = 1;
    EXPECT_EQ(DirectionFlagsFor(table, 3, kDevA, false), 1u);
    EXPECT_EQ(DirectionFlagsFor(table, 3, kDevA, true), 0u);
}

// Hostile settings from a file: an unterminated text, wild ranges and slot
// ids, every word set. Nothing crashes, and the verdicts stay those of the
// rules.
TEST_F(FilterChain, HostileSettingsAreJudgedSafely) {
    // Loaded from a file: all ones, the text field 'x' to its end.
    std::vector<BYTE> bytes(kFilterSettingsSize, 0xFF);
    for (size_t i = 0; i < sizeof(FILTER_SETTINGS::text); i += 2) {
        bytes[offsetof(FILTER_SETTINGS, text) + i] = 'x';
        bytes[offsetof(FILTER_SETTINGS, text) + i + 1] = 0;
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qx_hostile_" + std::to_string(getpid()) + ".flt"))
            .string();
    // This trace's layout and protocol, so that the loader asks at most
    // whether to take the file's sources; it is told yes.
    bytes[offsetof(FILTER_SETTINGS, version)] = 2;
    bytes[offsetof(FILTER_SETTINGS, version) + 1] = 0;
    bytes[offsetof(FILTER_SETTINGS, protocol)] = 0;
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    kit::Reset();
    kit::AnswerMessageBox(IDOK);
    ASSERT_TRUE(chain_->LoadFilter(CString(std::u16string(path.begin(), path.end()).c_str())));
    for (const std::string& problem : kit::TakeProblems())
        ADD_FAILURE() << problem;
    kit::Reset();
    std::filesystem::remove(path);
    FILTER_SETTINGS& s = Settings();
    ASSERT_EQ(+s.textActive, 0xFFFFFFFFu);
    ASSERT_EQ(char16_t{s.text[127]}, u'x');
    const _STRACE rec = MakeRecord(RecordShape{});
    // A range from record 0xFFFFFFFF rejects record 0.
    EXPECT_FALSE(Judge(rec));
    // Without the range, the text of 128 'x' (no NUL) never occurs.
    s.frameNoActive = 0;
    EXPECT_FALSE(Judge(rec));
    // Without the text, the decoder's Filter judges the all-ones settings;
    // both forms agree (Judge checks).
    s.textActive = 0;
    Judge(rec);
}

// A filter file saved by the filter editor, opened through the chain's
// EditFilter, is judged by a chain that loads it as the editor showed it:
// with "CRC ok" cleared on the layer-1 page, frames without a CRC error are
// hidden and frames with one shown.
TEST_F(FilterChain, FilterFileSavedByTheEditorIsJudgedAsShown) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qx_filterall_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string saved = (dir / "saved.flt").string();
    kit::Reset();
    FILTER_SETTINGS& s = Settings();
    s.protocolActive = s.frameActive = s.layer1Active = 1;
    s.crcOkPass = s.crcErrorPass = 1;
    auto step = [](std::function<void(HWND)> f) {
        kit::OnNextModal([f = std::move(f)](HWND modal) {
            f(modal);
            PostMessageW(modal, WM_NULL, 0, 0);
        });
    };
    step([](HWND dlg) {
        EXPECT_NE(kit::ChooseTreeItem(kit::FindControl(dlg, 1081), {u"Filter", u"Data", u"Protocol oriented",
                                                                    u"Frame oriented", u"Layer 1"}),
                  nullptr);
    });
    step([](HWND dlg) {
        kit::Query q;
        q.templateId = 1210;
        kit::Click(kit::FindControl(kit::Find(q, dlg), 1062)); // CRC ok off
    });
    step([](HWND dlg) { kit::Click(kit::FindControl(dlg, 1052)); }); // Save
    step([&saved](HWND fileDialog) {
        const std::u16string wide(saved.begin(), saved.end());
        SetDlgItemTextW(fileDialog, edt1, wide.c_str());
        kit::Click(GetDlgItem(fileDialog, IDOK));
    });
    step([](HWND dlg) { kit::Click(kit::FindControl(dlg, IDCANCEL)); });
    EXPECT_EQ(chain_->EditFilter(nullptr), IDCANCEL);
    EXPECT_EQ(kit::PendingAnswers(), 0u);
    for (const std::string& problem : kit::TakeProblems())
        ADD_FAILURE() << problem;
    EXPECT_EQ(+Settings().crcOkPass, 1u); // cancelled: this chain's settings stay

    CFilterAll loaded;
    loaded.SetHost(&window_);
    ASSERT_TRUE(loaded.LoadFilter(CString(std::u16string(saved.begin(), saved.end()).c_str())));
    EXPECT_EQ(+loaded.Settings().crcOkPass, 0u);
    RecordShape crcError;
    crcError.flag = 1;
    const _STRACE ok = MakeRecord(RecordShape{}), bad = MakeRecord(crcError);
    EXPECT_FALSE(loaded.Pass(&ok, 0));
    EXPECT_TRUE(loaded.Pass(&bad, 0));
    std::filesystem::remove_all(dir);
}

// Without the libraries: message 1273 at construction, 40043 when the
// filter is edited or loaded; the host criteria still judge and nothing
// else is called.
TEST(FilterChainWithoutLibraries, ReportsAndJudgesTheHostCriteria) {
    unsetenv("QX_DLL_PATH");
    setenv("QX_DISPLAY", "headless", 1);
    kit::Reset();
    kit::MessageBoxSeen missing, menu, load;
    kit::AnswerMessageBox(IDOK, &missing);
    CFilterAll chain;
    EXPECT_TRUE(missing.seen);
    EXPECT_NE(missing.text.find(u"QXFILTER.DLL"), std::u16string::npos);
    ASSERT_FALSE(chain.HasFilterLibrary());
    kit::AnswerMessageBox(IDOK, &menu);
    EXPECT_EQ(chain.EditFilter(nullptr), -1);
    EXPECT_NE(menu.text.find(u"qxfilter.dll"), std::u16string::npos);
    kit::AnswerMessageBox(IDOK, &load);
    EXPECT_FALSE(chain.LoadFilter(u"/nonexistent.flt"));
    EXPECT_TRUE(load.seen);
    chain.ResetFilter(); // nothing to reset with

    TestWindow window;
    chain.SetHost(&window);
    FILTER_SETTINGS& s = chain.Settings();
    s.protocolActive = s.frameActive = s.layer1Active = 1; // no decoder: not judged
    s.deviceActive = 1;
    s.sources[0] = {kDevB, {}, 0};
    const _STRACE fromA = MakeRecord(FromDevice(kDevA)), fromB = MakeRecord(FromDevice(kDevB));
    EXPECT_TRUE(chain.Pass(&fromA, 0));
    EXPECT_FALSE(chain.Pass(&fromB, 0));
    CFilterSnapshot snap;
    chain.TakeSnapshot(0, snap);
    EXPECT_EQ(snap.pDecoder, nullptr);
    EXPECT_TRUE(CFilterAll::PassSnapshot(snap, &fromA, nullptr));
    EXPECT_EQ(kit::PendingAnswers(), 0u);
    for (const std::string& problem : kit::TakeProblems())
        ADD_FAILURE() << problem;
}

} // namespace
} // namespace filterall_test
