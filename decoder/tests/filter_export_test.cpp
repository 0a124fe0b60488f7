// The decoder's Filter export on records the decoder parses itself, with a
// filter settings record reset by the filter library from the decoder's own
// value lists: both libraries loaded by name, as the host binds them.
#include "decoder_harness.h"

#include "../../filter/filter_settings.h"

#include <memory>

using namespace dectest;

namespace filter_export_test {

namespace {

// kSetup of the export tests: I frame SAPI 0 TEI 64; Q.931 SETUP, call
// reference 5; Sending complete, Bearer capability, Channel identification,
// Called party number.
const Bytes kSetup = {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x05, 0xA1, 0x04, 0x03, 0x80,
                      0x90, 0xA3, 0x18, 0x01, 0x89, 0x70, 0x04, 0x81, 0x31, 0x32, 0x33};
const Bytes kConnect = {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x85, 0x07};

using ResDataFn = void (*)(FILTER_SETTINGS*, const void* const*, HWND);

class FilterExport : public ::testing::Test {
protected:
    std::unique_ptr<FILTER_SETTINGS> s = std::make_unique<FILTER_SETTINGS>();

    void SetUp() override {
        Lib(); // sets the library path
        HMODULE filter = LoadLibraryW(u"QXFilter.dll");
        ASSERT_NE(filter, nullptr);
        auto resData = reinterpret_cast<ResDataFn>(GetProcAddress(filter, "ResData"));
        ASSERT_NE(resData, nullptr);
        std::memset(s.get(), 0, sizeof *s);
        resData(s.get(), Lib().tFilterInfo, nullptr);
        FreeLibrary(filter);
        s->protocolActive = s->frameActive = 1;
    }

    DWORD Judge(const Record& rec, BYTE protocol = 0, DWORD preset = 0) {
        const std::vector<BYTE> bytes = rec.Build();
        tDecodeSettings settings = {protocol, 0, nullptr};
        tDecodeParam p = {};
        p.rec = reinterpret_cast<const _STRACE*>(bytes.data());
        p.settings = &settings;
        p.mask = DCAT_TEXT;
        p.result = preset;
        DWORD r = Lib().Filter(&p, s.get());
        EXPECT_EQ(r, p.result);
        return r;
    }

    // Every ISDN level on, each with its defaults.
    void AllIsdnLevelsOn() {
        s->layer1Active = s->layer2Active = s->sapiActive = s->typeActive = 1;
        s->layer3Active = s->basicCallActive = s->pdActive = 1;
        s->messagesActive = s->infoElementsActive = 1;
        for (FILTER_MESSAGES& m : s->messages)
            m.active = 1;
        for (FILTER_INFO_ELEMENTS& ie : s->infoElements)
            ie.active = 1;
    }
};

} // namespace

// With the defaults that the decoder's lists give, every level lets a
// SETUP through; the TEI level, whose defaults are all off, does not.
TEST_F(FilterExport, DefaultsFromTheDecoderListsPassAKnownMessage) {
    AllIsdnLevelsOn();
    EXPECT_EQ(Judge(Frame(kSetup)), 1u);
    EXPECT_EQ(Judge(Frame(kConnect)), 0u); // a message without elements
    s->teiActive = 1;
    EXPECT_EQ(Judge(Frame(kSetup)), 0u);
    s->teiPass[64] = 1;
    EXPECT_EQ(Judge(Frame(kSetup)), 1u);
}

TEST_F(FilterExport, EachLevelOnTheDecodersParse) {
    s->layer2Active = s->sapiActive = 1;
    s->sapiPass[0] = 0;
    EXPECT_EQ(Judge(Frame(kSetup)), 0u);
    s->sapiPass[0] = 1;
    EXPECT_EQ(Judge(Frame(kSetup)), 1u);

    s->layer3Active = s->basicCallActive = s->messagesActive = 1;
    FILTER_MESSAGES& q931 = s->messages[FILTER_PROT_Q931];
    q931.active = 1;
    q931.standard[0x05] = 0;
    EXPECT_EQ(Judge(Frame(kSetup)), 0u);
    EXPECT_EQ(Judge(Frame(kConnect)), 1u);
    q931.standard[0x05] = 1;

    // Elements: only Sending complete (noted as 0x21) chosen.
    s->infoElementsActive = 1;
    FILTER_CODESET& cs0 = s->infoElements[FILTER_PROT_Q931].codeset[0];
    std::memset(&cs0, 0, sizeof cs0);
    s->infoElements[FILTER_PROT_Q931].active = 1;
    EXPECT_EQ(Judge(Frame(kSetup)), 0u);
    cs0.singleOctet[0x21] = 1;
    EXPECT_EQ(Judge(Frame(kSetup)), 1u);
    s->infoElementsActive = 0;

    // Call reference 5 hidden.
    s->crActive = 1;
    s->crMode = 1;
    s->crEntries[0] = {1, 0, 1, 5};
    EXPECT_EQ(Judge(Frame(kSetup)), 0u);
    s->crEntries[0].value = 6;
    EXPECT_EQ(Judge(Frame(kSetup)), 1u);
}

TEST_F(FilterExport, Layer1AndProtocols) {
    s->layer1Active = 1;
    s->layer1StatusPass = 0;
    s->crcErrorPass = 0;
    Record l1on;
    l1on.type = STRACE_L1_ON;
    EXPECT_EQ(Judge(l1on), 0u);
    Record bad = Frame(kSetup);
    bad.flag = 1;
    EXPECT_EQ(Judge(bad), 0u);
    EXPECT_EQ(Judge(Frame(kSetup)), 1u);

    // V5: the envelope-function class of a BCC frame is not selected.
    s->ef.active = 1;
    s->ef.pass[V5EF_BCC] = 0;
    const Bytes bcc = {0xFC, 0xE5, 0xFC, 0xE5, 0x03, 0x48, 0x00, 0x03, 0x20};
    const Bytes pstn = {0xFC, 0xE1, 0xFC, 0xE1, 0x03, 0x48, 0x00, 0x03, 0x02};
    EXPECT_EQ(Judge(Frame(bcc), 1), 0u);
    EXPECT_EQ(Judge(Frame(pstn), 1), 1u);

    // Another decoder protocol is not evaluated: the result stays as set.
    EXPECT_EQ(Judge(Frame(bcc), 2, 0), 0u);
    EXPECT_EQ(Judge(Frame(bcc), 2, 1), 1u);
}

} // namespace filter_export_test
