// The filter library loaded by name, as the host binds it: Version, ResData
// (the defaults of the filter settings record) and LoadFilt.
#include "filter_test_support.h"

#include <windows.h>

#include "testkit/test_windows.h"
#include "testkit/testkit.h"
#include "win/modules.h"

#include <memory>

using namespace filtertest;

namespace filter_exports_test {

using VersionFn = DWORD (*)();
using ResDataFn = void (*)(FILTER_SETTINGS*, const void* const*, HWND);
using LoadFiltFn = void (*)(FILTER_SETTINGS*, LPCWSTR);

class FilterLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        module_ = LoadLibraryW(u"QXFilter.dll");
        ASSERT_NE(module_, nullptr);
        version_ = reinterpret_cast<VersionFn>(GetProcAddress(module_, "Version"));
        resData_ = reinterpret_cast<ResDataFn>(GetProcAddress(module_, "ResData"));
        loadFilt_ = reinterpret_cast<LoadFiltFn>(GetProcAddress(module_, "LoadFilt"));
        ASSERT_TRUE(version_ && resData_ && loadFilt_);
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
        unsetenv("QX_DLL_PATH");
    }

    HMODULE module_ = nullptr;
    VersionFn version_ = nullptr;
    ResDataFn resData_ = nullptr;
    LoadFiltFn loadFilt_ = nullptr;
};

std::unique_ptr<FILTER_SETTINGS> Garbage() {
    auto s = std::make_unique<FILTER_SETTINGS>();
    std::memset(s.get(), 0xA5, sizeof *s);
    return s;
}

constexpr DWORD kGarbage = 0xA5A5A5A5;

TEST_F(FilterLibrary, VersionIsTheSuiteInterfaceVersion) {
    EXPECT_EQ(version_(), 0x3002Cu);
}

// The reset gives every field of the record its default and keeps the words
// that are not its business (handle words, version, protocol, the slots'
// devices and names, the trace's extent, reserved words).
TEST_F(FilterLibrary, ResDataSetsTheDefaultsAndKeepsTheRest) {
    FilterInfoFixture lists;
    auto s = Garbage();
    s->traceFirst = {0x11111111, 0x22};
    s->traceLast = {0x33333333, 0x44};
    s->recordCount = 500;
    resData_(s.get(), lists.info, nullptr);

    // Every active word of a tree node is off.
    for (UINT offset : {0u,     11u,    8467u,  8475u,  8515u,  8535u,  8543u,  8551u,  8559u,  8579u,
                        8655u,  8663u,  8963u,  9531u,  9823u,  9831u,  9839u,  10883u, 10967u, 10975u,
                        13051u, 15127u, 17203u, 19279u, 19287u, 27615u, 35943u, 44271u, 52599u, 52607u,
                        52615u, 52711u, 53755u, 61391u, 61399u, 61495u, 62539u, 63587u, 63859u})
        EXPECT_EQ(DwordAt(s.get(), offset), 0u) << "active word at " << offset;
    // Handle words, version, protocol and reserved words are kept.
    for (UINT offset : {4u,     15u,    8471u,  8479u,  8519u,  8547u,  8659u,  8967u,  9535u, 9539u, 9827u,
                        10887u, 10971u, 10979u, 19283u, 19291u, 52603u, 52611u, 52619u, 8583u, 63863u})
        EXPECT_EQ(DwordAt(s.get(), offset), kGarbage) << "kept word at " << offset;
    EXPECT_EQ(+s->version, 0xA5A5);
    EXPECT_EQ(+s->protocol, 0xA5);

    // The window and the range cover the trace.
    EXPECT_EQ(DwordAt(s.get(), 8483), 0x11111111u); // from = first record's time
    EXPECT_EQ(DwordAt(s.get(), 8487), 0x22u);
    EXPECT_EQ(DwordAt(s.get(), 8491), 0x33333333u); // to = last record's time
    EXPECT_EQ(DwordAt(s.get(), 8495), 0x44u);
    EXPECT_EQ(+s->firstRecord, 1u);
    EXPECT_EQ(+s->lastRecord, 500u);
    EXPECT_EQ(+s->recordCount, 500u);

    for (const FILTER_SOURCE& src : s->sources) {
        EXPECT_EQ(+src.selected, 1u);
        EXPECT_EQ(+src.devId, kGarbage);
        EXPECT_EQ(+src.name[0], 0xA5A5);
    }
    EXPECT_EQ(+s->layer1StatusPass + s->crcOkPass + s->crcErrorPass, 3u);

    // Pass flags from the lists, and nothing else.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(+s->sapiPass[i], DWORD(i == 0 || i == 1 || i == 16 || i == 63)) << i;
    for (size_t i_ = 0; i_ < _countof(s->teiPass); ++i_) {
        DWORD f = s->teiPass[i_];
        EXPECT_EQ(f, 0u);
    }
    EXPECT_EQ(+s->iPass[0], 1u);
    EXPECT_EQ(+s->iPass[1], 0u);
    EXPECT_EQ(+s->sPass[2], 1u);
    EXPECT_EQ(+s->sPass[3], 0u);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(+s->uPass[i],
                  DWORD(i == 0 || i == 3 || i == 16 || i == 24 || i == 27 || i == 33 || i == 43))
            << i;
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(+s->pdPass[i], DWORD(i == 8 || i == 11 || i == 12 || i == 64 || i == 65)) << i;
    EXPECT_EQ(+s->pdExtraOn + s->pdExtraValue + s->sapiExtraOn[3] + s->teiChecks[9], 0u);

    for (const FILTER_CR_ENTRY& e : s->crEntries) {
        EXPECT_EQ(+e.on, 0u);
        EXPECT_EQ(+e.length, 1u);
        EXPECT_EQ(+e.value, 1u);
        EXPECT_EQ(+e.reserved, kGarbage);
    }

    const FILTER_MESSAGES& q931 = s->messages[FILTER_PROT_Q931];
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(+q931.standard[i], DWORD(i == 0x00 || i == 0x01 || i == 0x05 || i == 0x7D)) << i;
        EXPECT_EQ(+q931.national[i], DWORD(i == 0x64 || i == 0x6C || i == 0x74)) << i;
        EXPECT_EQ(+s->messages[FILTER_PROT_1TR6_N0].national[i], 0u);
        EXPECT_EQ(+s->messages[FILTER_PROT_1TR6_N1].standard[i], 0u); // no table given
    }
    EXPECT_EQ(q931.mode + q931.standardExtraOn + q931.standardExtraType + q931.nationalExtraType, 0u);
    EXPECT_EQ(+s->messages[FILTER_PROT_CORNET].standard[0x05], 1u);

    const FILTER_INFO_ELEMENTS& ie = s->infoElements[FILTER_PROT_Q931];
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(+ie.codeset[0].singleOctet[i],
                  DWORD(i == 0x10 || i == 0x20 || i == 0x21 || i == 0x30 || i == 0x50));
        EXPECT_EQ(+ie.codeset[3].singleOctet[i], DWORD(i == 0x10));
        EXPECT_EQ(+ie.codeset[7].singleOctet[i], DWORD(i == 0x10 || i == 0x50));
        EXPECT_EQ(+ie.codeset[0].variable[i], DWORD(i == 0x04 || i == 0x08 || i == 0x18 || i == 0x70));
        EXPECT_EQ(+ie.codeset[5].variable[i], 0u);
        EXPECT_EQ(+s->infoElements[FILTER_PROT_1TR6_N0].codeset[6].variable[i], DWORD(i == 0x01));
    }
    EXPECT_EQ(+ie.codeset[2].variableExtraOn + +ie.codeset[2].singleOctetExtraCode, 0u);

    // V5: the envelope-function classes pass, every message and element flag
    // is on, address entries are off; only the Control block's port words
    // and its PSTN addresses are reset.
    for (size_t i_ = 0; i_ < _countof(s->ef.pass); ++i_) {
        DWORD f = s->ef.pass[i_];
        EXPECT_EQ(f, 1u);
    }
    for (const FILTER_ADDR_ENTRY& a : s->ef.isdnAddr) {
        EXPECT_EQ(a.on + a.value, 0u);
        EXPECT_EQ(+a.reserved, kGarbage);
    }
    for (int p = 0; p < V5_PROTOCOLS; ++p) {
        const FILTER_V5_PROTOCOL& b = s->v5[p];
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(DWORD{b.standard[i]}, 1u) << i;
        for (int i = 0; i < 128; ++i)
            EXPECT_EQ(+b.singleOctet[i] & +b.variable[i], 1u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(+b.addr[i].on + +b.addr[i].value, 0u);
        EXPECT_EQ(
            +b.addrMode + +b.msgMode + +b.standardExtraOn + +b.singleOctetExtraCode + +b.variableExtraOn, 0u);
        bool control = p == V5EF_CONTROL;
        EXPECT_EQ(+b.isdnPorts, control ? 1u : kGarbage) << p;
        EXPECT_EQ(+b.commonControl, control ? 1u : kGarbage) << p;
        EXPECT_EQ(+b.addr[4].value, control ? 0u : kGarbage) << p;
    }

    for (size_t i_ = 0; i_ < _countof(s->text); ++i_) {
        WCHAR c = s->text[i_];
        EXPECT_EQ(c, 0);
    }
    EXPECT_EQ(+s->textMatchCase + s->textVisibleOnly, 0u);
    EXPECT_EQ(+s->userToNetPass + s->netToUserPass + s->testerPass + s->sarnicStartPass +
                  +s->sarnicResultPass + s->sarnicStopPass,
              6u);
}

TEST_F(FilterLibrary, ResDataOnAZeroedRecordAndWithoutLists) {
    auto s = std::make_unique<FILTER_SETTINGS>();
    std::memset(s.get(), 0, sizeof *s);
    resData_(s.get(), nullptr, nullptr);
    EXPECT_EQ(+s->firstRecord, 1u);
    EXPECT_EQ(+s->lastRecord, 0u);
    EXPECT_EQ(+s->sources[31].selected, 1u);
    for (size_t i_ = 0; i_ < _countof(s->sapiPass); ++i_) {
        DWORD f = s->sapiPass[i_];
        EXPECT_EQ(f, 0u); // no lists, no list-based flags
    }
    EXPECT_EQ(+s->v5[V5EF_LINK].variable[127], 1u);
    resData_(nullptr, nullptr, nullptr); // no record: nothing happens
}

// LoadFilt runs the loader with the library's own prompts; until the user
// interface installs them every question is answered with OK, so an older
// file is converted and the current devices are kept.
// The loader's questions are real message boxes once the library is loaded.
TEST_F(FilterLibrary, LoadFiltConvertsAnOlderFileWithoutTheEditor) {
    namespace kit = qx::testkit;
    setenv("QX_DISPLAY", "headless", 1);
    kit::Reset();
    TempFolder folder;
    std::vector<BYTE> old = Pattern(kFilterLayout1Size);
    old[10] = 0; // ISDN, as the trace
    WriteBytes(folder.File("old.flt"), old.data(), old.size());

    auto s = std::make_unique<FILTER_SETTINGS>();
    std::memset(s.get(), 0, sizeof *s);
    s->sources[0].name[0] = u'Z'; // differs from the file's slot 0

    // Cancel at the conversion question leaves the record as it was.
    auto zeroed = std::make_unique<FILTER_SETTINGS>(*s);
    kit::MessageBoxSeen converted;
    kit::AnswerMessageBox(IDCANCEL, &converted);
    loadFilt_(s.get(), Wide(folder.File("old.flt")).c_str());
    EXPECT_EQ(std::memcmp(s.get(), zeroed.get(), sizeof *s), 0);
    EXPECT_EQ(converted.text,
              u"The selected filter is from an earlier Quorix version. It is converted now into "
              u"the current format!");
    EXPECT_EQ(converted.style & (MB_TYPEMASK | MB_ICONMASK), UINT(MB_OKCANCEL | MB_ICONINFORMATION));

    kit::MessageBoxSeen devices;
    kit::AnswerMessageBox(IDOK);
    kit::AnswerMessageBox(IDOK, &devices);
    loadFilt_(s.get(), Wide(folder.File("old.flt")).c_str());
    EXPECT_EQ(devices.style & (MB_TYPEMASK | MB_ICONMASK), UINT(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_TRUE(devices.text.starts_with(u"In the stored filter you have chosen the devices"));
    EXPECT_EQ(kit::PendingAnswers(), 0u);
    EXPECT_TRUE(kit::TakeProblems().empty());
    EXPECT_EQ(+s->version, 2);
    EXPECT_EQ(+s->sarnicStopPass, 1u);
    EXPECT_EQ(std::memcmp(&s->protocolActive, old.data() + 16991, 63587 - 8543), 0);
    EXPECT_EQ(+s->sources[0].name[0], u'Z'); // OK keeps the current devices

    // A missing file or a null path change nothing.
    auto before = std::make_unique<FILTER_SETTINGS>(*s);
    loadFilt_(s.get(), Wide(folder.File("missing.flt")).c_str());
    loadFilt_(s.get(), nullptr);
    EXPECT_EQ(std::memcmp(s.get(), before.get(), sizeof *s), 0);
}

// A file that is no filter file is told in a message box with its path,
// the conversion question is not asked, and the record stays.
TEST_F(FilterLibrary, LoadFiltTellsAFileThatIsNoFilter) {
    namespace kit = qx::testkit;
    setenv("QX_DISPLAY", "headless", 1);
    kit::Reset();
    TempFolder folder;
    WriteBytes(folder.File("notes.flt"), "some notes\n", 11);
    auto s = Garbage();
    kit::MessageBoxSeen told;
    kit::AnswerMessageBox(IDOK, &told);
    loadFilt_(s.get(), Wide(folder.File("notes.flt")).c_str());
    EXPECT_EQ(std::memcmp(s.get(), Garbage().get(), sizeof *s), 0);
    EXPECT_EQ(told.text, u"The file \"" + Wide(folder.File("notes.flt")) +
                             u"\" is not a filter file of any Quorix version. Nothing was loaded.");
    EXPECT_EQ(told.style & (MB_TYPEMASK | MB_ICONMASK), UINT(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(kit::PendingAnswers(), 0u);
    EXPECT_TRUE(kit::TakeProblems().empty());
}

} // namespace filter_exports_test
