// The protocol-oriented filter evaluation on hand-built trace records: for
// each criterion a record that passes and one that is filtered out.
#include "filter_test_support.h"

#include "../../decoder/filter_eval.h"
#include "../../decoder/filter_parse.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace filtertest;

namespace filter_eval_test {

// A trace record with the given type, flag and frame octets (after the
// line byte).
struct Rec {
    _STRACE r{};
    Rec(BYTE type, std::initializer_list<int> octets, BYTE flag = 0) {
        r.bType = type;
        r.bFlag = flag;
        r.abData[0] = 1; // line
        size_t n = 1;
        for (int o : octets)
            r.abData[n++] = BYTE(o);
        r.wLen = WORD(n);
    }
    void Append(std::initializer_list<int> octets) {
        for (int o : octets)
            r.abData[r.wLen++] = BYTE(o);
    }
};

// LAPD address octets of SAPI and TEI (C/R 0).
constexpr int Sapi(int sapi) {
    return sapi << 2;
}
constexpr int Tei(int tei) {
    return (tei << 1) | 1;
}

// A Q.931-family I frame: SAPI 0, TEI 64, then the layer-3 octets.
Rec IFrame(std::initializer_list<int> layer3, int sapi = 0, int tei = 64) {
    Rec rec(0x50, {Sapi(sapi), Tei(tei), 0x00, 0x00});
    rec.Append(layer3);
    return rec;
}

// V5: the envelope-function (or data-link) address as two octets.
void AddV5Address(Rec& rec, int address) {
    rec.Append({(address >> 7) << 2, ((address & 0x7F) << 1) | 1});
}

// A V5 protocol frame: EF address, DL address, UI control, PD 0x48, the
// layer-3 address octets, the message type and the elements.
Rec V5Frame(int ef, std::initializer_list<int> l3Address, int message,
            std::initializer_list<int> elements = {}) {
    Rec rec(0x60, {});
    AddV5Address(rec, ef);
    AddV5Address(rec, ef);
    rec.Append({0x03, 0x48});
    rec.Append(l3Address);
    rec.Append({message});
    rec.Append(elements);
    return rec;
}

class Evaluation : public ::testing::Test {
protected:
    FilterInfoFixture lists;
    std::unique_ptr<FILTER_SETTINGS> s = std::make_unique<FILTER_SETTINGS>();

    void SetUp() override {
        std::memset(s.get(), 0, sizeof *s);
        ResetSettings(s.get(), lists.info);
        s->protocolActive = 1;
        s->frameActive = 1;
    }
    int Judge(const Rec& rec, int protocol = 0) {
        return qx::EvaluateFilter(s.get(), &rec.r, sizeof rec.r, protocol);
    }
    // Layer 3 of ISDN call control on, nothing selected yet.
    void Layer3On() {
        s->layer3Active = 1;
        s->basicCallActive = 1;
    }
};

TEST_F(Evaluation, NothingIsJudgedUnlessBothProtocolSwitchesAreOn) {
    s->layer1Active = 1;
    s->crcErrorPass = 0;
    Rec bad(0x50, {Sapi(0), Tei(64), 0x03}, 1);
    EXPECT_EQ(Judge(bad), 0);
    s->frameActive = 0;
    EXPECT_EQ(Judge(bad), 1);
    s->frameActive = 1;
    s->protocolActive = 0;
    EXPECT_EQ(Judge(bad), 1);
    // Another decoder protocol is not evaluated.
    EXPECT_EQ(Judge(bad, 2), -1);
    // Records that no protocol rule judges pass.
    s->protocolActive = 1;
    EXPECT_EQ(Judge(Rec(0x51, {'h', 'i', 0})), 1);
    EXPECT_EQ(Judge(Rec(0xCC, {2, 0})), 1);
}

TEST_F(Evaluation, Layer1CrcAndLayer1States) {
    s->layer1Active = 1;
    struct Case {
        Rec rec;
        DWORD statusPass, okPass, errorPass;
        int verdict;
    } cases[] = {
        {Rec(0x50, {Sapi(0), Tei(64), 0x03}), 1, 1, 0, 1},
        {Rec(0x50, {Sapi(0), Tei(64), 0x03}), 1, 0, 1, 0},
        {Rec(0x60, {Sapi(0), Tei(64), 0x03}, 1), 1, 1, 0, 0},
        {Rec(0x60, {Sapi(0), Tei(64), 0x03}, 1), 0, 0, 1, 1},
        // A frame record with a trailer: the CRC state is the trailer's.
        {Rec(0x52, {Sapi(0), Tei(64), 0x03, 0, 0, 4, 0, 1, 6}), 1, 1, 0, 0},
        {Rec(0x52, {Sapi(0), Tei(64), 0x03, 0, 0, 4, 0, 0, 6}, 1), 1, 1, 0, 1},
        // A frame without octets is still judged by its CRC.
        {Rec(0x50, {}, 1), 1, 1, 0, 0},
        {Rec(0x66, {}), 1, 0, 0, 1},
        {Rec(0x66, {}), 0, 1, 1, 0},
        {Rec(0x67, {}), 0, 1, 1, 0},
        {Rec(0xF1, {0, 0}), 0, 1, 1, 0},
        {Rec(0xF1, {0, 0}), 1, 0, 0, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        s->layer1StatusPass = cases[i].statusPass;
        s->crcOkPass = cases[i].okPass;
        s->crcErrorPass = cases[i].errorPass;
        EXPECT_EQ(Judge(cases[i].rec), cases[i].verdict);
    }
    s->layer1Active = 0;
    EXPECT_EQ(Judge(Rec(0x66, {})), 1);
}

TEST_F(Evaluation, SapiTeiAndFrameType) {
    s->layer2Active = 1;
    s->sapiActive = 1;
    s->teiActive = 1;
    s->teiPass[64] = 1;
    s->typeActive = 1;
    s->sPass[1] = 0;    // RNR hidden
    s->uPass[0x1B] = 0; // SABME hidden
    struct Case {
        Rec rec;
        int verdict;
    } cases[] = {
        {Rec(0x50, {Sapi(0), Tei(64), 0x03}), 1},       // UI
        {Rec(0x50, {Sapi(2), Tei(64), 0x03}), 0},       // SAPI 2 not selected
        {Rec(0x50, {Sapi(63), Tei(65), 0x03}), 0},      // TEI 65 not selected
        {Rec(0x50, {Sapi(0), Tei(64), 0x00, 0x00}), 1}, // I
        {Rec(0x50, {Sapi(0), Tei(64), 0x01, 0x00}), 1}, // RR
        {Rec(0x50, {Sapi(0), Tei(64), 0x05, 0x00}), 0}, // RNR
        {Rec(0x50, {Sapi(0), Tei(64), 0x7F}), 0},       // SABME
        {Rec(0x50, {Sapi(0), Tei(64), 0x73}), 1},       // UA
        {Rec(0x50, {Sapi(0), Tei(64), 0xEF}), 0},       // U code 0x3B is in no list
        {Rec(0x50, {Sapi(0), Tei(64)}), 1},             // no control field: no type to judge
        {Rec(0x50, {Sapi(0)}), 1},                      // no TEI either
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Judge(cases[i].rec), cases[i].verdict);
    }

    // Frames of a SAPI other than 0, 16 and 63 pass the TEI and type levels.
    s->sapiPass[5] = 1;
    EXPECT_EQ(Judge(Rec(0x50, {Sapi(5), Tei(99), 0x7F})), 1);
    // With the SAPI level off every SAPI reaches the TEI level.
    s->sapiActive = 0;
    EXPECT_EQ(Judge(Rec(0x50, {Sapi(2), Tei(64), 0x03})), 1);
    EXPECT_EQ(Judge(Rec(0x50, {Sapi(16), Tei(1), 0x03})), 0);
    // Layer 2 DL off: nothing below it is judged.
    s->layer2Active = 0;
    EXPECT_EQ(Judge(Rec(0x50, {Sapi(16), Tei(1), 0x7F})), 1);
}

TEST_F(Evaluation, ProtocolDiscriminatorAndBasicCall) {
    Layer3On();
    s->pdActive = 1;
    s->pdPass[0x40] = 0;
    EXPECT_EQ(Judge(IFrame({0x08, 0x01, 0x05, 0x05})), 1);
    EXPECT_EQ(Judge(IFrame({0x40, 0x01, 0x05, 0x61})), 0);
    EXPECT_EQ(Judge(IFrame({0x33, 0x01, 0x05, 0x05})), 0); // 0x33 is no list code
    // Only SAPI 0 frames, and only while Basic call is on.
    EXPECT_EQ(Judge(IFrame({0x40, 0x01, 0x05, 0x61}, 1)), 1);
    s->basicCallActive = 0;
    EXPECT_EQ(Judge(IFrame({0x40, 0x01, 0x05, 0x61})), 1);
    s->basicCallActive = 1;
    s->layer3Active = 0;
    EXPECT_EQ(Judge(IFrame({0x40, 0x01, 0x05, 0x61})), 1);
}

TEST_F(Evaluation, CallReference) {
    Layer3On();
    s->crActive = 1;
    s->crEntries[0] = {1, 0, 1, 5};
    s->crEntries[1] = {1, 0, 2, 0x1234};
    s->crEntries[2] = {0, 0, 1, 6}; // off
    struct Case {
        std::initializer_list<int> layer3;
        bool matches;
    } cases[] = {
        {{0x08, 0x01, 0x05, 0x05}, true},              // length 1, value 5
        {{0x08, 0x01, 0x85, 0x05}, true},              // the flag bit is not part of the value
        {{0x08, 0x01, 0x06, 0x05}, false},             // entry of 6 is off
        {{0x08, 0x02, 0x12, 0x34, 0x05}, true},        // length 2
        {{0x08, 0x02, 0x00, 0x05, 0x05}, false},       // value 5 but length 2
        {{0x08, 0x00, 0x05}, false},                   // dummy reference, not selected
        {{0x08, 0x01, 0x00, 0x05}, false},             // global reference, not selected
        {{0x08, 0x03, 0x00, 0x00, 0x05, 0x05}, false}, // longer than 2: never
    };
    for (DWORD mode : {0u, 1u}) {
        s->crMode = mode;
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " case " << i);
            // Mode 0 shows the matching references, mode 1 hides them.
            EXPECT_EQ(Judge(IFrame(cases[i].layer3)), cases[i].matches == (mode == 0) ? 1 : 0);
        }
    }
    s->crMode = 0;
    s->crDummy = 1;
    s->crGlobal = 1;
    EXPECT_EQ(Judge(IFrame({0x08, 0x00, 0x05})), 1);
    EXPECT_EQ(Judge(IFrame({0x08, 0x02, 0x80, 0x00, 0x05})), 1);
}

TEST_F(Evaluation, MessageTypes) {
    Layer3On();
    s->messagesActive = 1;
    FILTER_MESSAGES& q931 = s->messages[FILTER_PROT_Q931];
    q931.active = 1;
    q931.standard[0x07] = 0;                               // CONNECT hidden
    EXPECT_EQ(Judge(IFrame({0x08, 0x01, 0x05, 0x05})), 1); // SETUP
    EXPECT_EQ(Judge(IFrame({0x08, 0x01, 0x05, 0x07})), 0); // CONNECT
    EXPECT_EQ(Judge(IFrame({0x08, 0x01, 0x05, 0x45})), 0); // not in the list
    // Escape: the national type must pass too.
    EXPECT_EQ(Judge(IFrame({0x08, 0x01, 0x05, 0x00, 0x64})), 1);
    EXPECT_EQ(Judge(IFrame({0x08, 0x01, 0x05, 0x00, 0x65})), 0);
    // CorNet by both of its discriminators; 1TR6 N0 has no escape in its list.
    s->messages[FILTER_PROT_CORNET].active = 1;
    s->messages[FILTER_PROT_CORNET].standard[0x05] = 0;
    EXPECT_EQ(Judge(IFrame({0x0B, 0x01, 0x05, 0x05})), 0);
    EXPECT_EQ(Judge(IFrame({0x0C, 0x01, 0x05, 0x05})), 0);
    EXPECT_EQ(Judge(IFrame({0x0C, 0x01, 0x05, 0x01})), 1);
    s->messages[FILTER_PROT_1TR6_N0].active = 1;
    EXPECT_EQ(Judge(IFrame({0x40, 0x01, 0x05, 0x61})), 1);
    EXPECT_EQ(Judge(IFrame({0x40, 0x01, 0x05, 0x00, 0x64})), 0);
    // Another discriminator passes; an inactive block passes.
    EXPECT_EQ(Judge(IFrame({0x20, 0x01, 0x05, 0x07})), 1);
    q931.active = 0;
    EXPECT_EQ(Judge(IFrame({0x08, 0x01, 0x05, 0x07})), 1);
    // The Messages switch gates every block.
    q931.active = 1;
    s->messagesActive = 0;
    EXPECT_EQ(Judge(IFrame({0x08, 0x01, 0x05, 0x07})), 1);
}

TEST_F(Evaluation, InformationElements) {
    Layer3On();
    s->infoElementsActive = 1;
    FILTER_INFO_ELEMENTS& q931 = s->infoElements[FILTER_PROT_Q931];
    q931.active = 1;
    for (FILTER_CODESET& cs : q931.codeset) {
        // The record is packed: its word arrays are cleared bytewise.
        std::memset(cs.singleOctet, 0, sizeof cs.singleOctet);
        std::memset(cs.variable, 0, sizeof cs.variable);
    }
    auto setup = [](std::initializer_list<int> elements) {
        Rec rec = IFrame({0x08, 0x01, 0x05, 0x05});
        rec.Append(elements);
        return rec;
    };
    Rec bearer = setup({0x04, 0x02, 0x88, 0x90});
    Rec complete = setup({0xA1});
    Rec shifted = setup({0x96, 0x01, 0x01, 0x00});                // locking shift to 6, element 1 there
    Rec nonLocking = setup({0x9E, 0x7B, 0x00, 0x01, 0x01, 0x00}); // one element in 6, then back to 0
    Rec none = setup({});

    EXPECT_EQ(Judge(bearer), 0);
    EXPECT_EQ(Judge(none), 0); // no element: never passes while the region is active
    q931.codeset[0].variable[0x04] = 1;
    EXPECT_EQ(Judge(bearer), 1);
    // Sending complete is noted with its code 0x21.
    EXPECT_EQ(Judge(complete), 0);
    q931.codeset[0].singleOctet[0x21] = 1;
    EXPECT_EQ(Judge(complete), 1);
    // A locking shift is noted as 0x10 in the codeset it stands in.
    EXPECT_EQ(Judge(shifted), 0);
    q931.codeset[6].variable[0x01] = 1;
    EXPECT_EQ(Judge(shifted), 1);
    q931.codeset[6].variable[0x01] = 0;
    q931.codeset[0].singleOctet[0x10] = 1;
    EXPECT_EQ(Judge(shifted), 1);
    q931.codeset[0].singleOctet[0x10] = 0;
    // After a non-locking shift only the next element is in codeset 6.
    q931.codeset[0].variable[0x01] = 1;
    EXPECT_EQ(Judge(nonLocking), 1);
    EXPECT_EQ(Judge(shifted), 0); // its element 1 stays in codeset 6
    EXPECT_EQ(Judge(none), 0);
}

// Only the first 50 elements of each kind are noted.
TEST_F(Evaluation, AtMostFiftyElementsAreNoted) {
    Layer3On();
    s->infoElementsActive = 1;
    FILTER_INFO_ELEMENTS& q931 = s->infoElements[FILTER_PROT_Q931];
    q931.active = 1;
    std::memset(q931.codeset[0].variable, 0, sizeof q931.codeset[0].variable);
    Rec rec = IFrame({0x08, 0x01, 0x05, 0x05});
    for (int i = 1; i <= 60; ++i)
        rec.Append({i, 0}); // elements 1 to 60, empty
    q931.codeset[0].variable[55] = 1;
    EXPECT_EQ(Judge(rec), 0);
    q931.codeset[0].variable[50] = 1;
    EXPECT_EQ(Judge(rec), 1);
}

TEST_F(Evaluation, V5EnvelopeFunction) {
    s->protocol = 1;
    s->ef.active = 1;
    s->ef.pass[V5EF_BCC] = 0;
    Rec pstn = V5Frame(8176, {0x00, 0x03}, 0x02);
    Rec bcc = V5Frame(8178, {0x00, 0x03}, 0x20);
    EXPECT_EQ(Judge(pstn, 1), 1);
    EXPECT_EQ(Judge(bcc, 1), 0);

    // ISDN user ports by their envelope-function address.
    Rec port100(0x50, {});
    AddV5Address(port100, 100);
    port100.Append({Sapi(0), Tei(64), 0x03});
    Rec port101(0x50, {});
    AddV5Address(port101, 101);
    port101.Append({Sapi(0), Tei(64), 0x03});
    EXPECT_EQ(Judge(port100, 1), 1); // no entry on: the class flag
    s->ef.pass[V5EF_ISDN] = 0;
    EXPECT_EQ(Judge(port100, 1), 0);
    s->ef.isdnAddr[1] = {1, 0, 100};
    EXPECT_EQ(Judge(port100, 1), 1);
    EXPECT_EQ(Judge(port101, 1), 0);
    s->ef.mode = 1; // hide the listed ports
    EXPECT_EQ(Judge(port100, 1), 0);
    EXPECT_EQ(Judge(port101, 1), 1);

    // An ISDN user port's frame goes on to the LAPD levels.
    s->ef.mode = 0;
    s->ef.isdnAddr[1].value = 101;
    s->layer2Active = 1;
    s->sapiActive = 1;
    s->sapiPass[0] = 0;
    EXPECT_EQ(Judge(port101, 1), 0);
}

TEST_F(Evaluation, V5Layer3Blocks) {
    s->protocol = 1;
    s->v5Layer3Active = 1;
    FILTER_V5_PROTOCOL& pstn = s->v5[V5EF_PSTN];
    pstn.active = 1;

    // Messages.
    pstn.msgActive = 1;
    pstn.standard[0x08] = 0; // DISCONNECT
    EXPECT_EQ(Judge(V5Frame(8176, {0x00, 0x03}, 0x02), 1), 1);
    EXPECT_EQ(Judge(V5Frame(8176, {0x00, 0x03}, 0x08), 1), 0);
    pstn.msgActive = 0;

    // Elements: State (0x91) is noted as 0x10, Line-information (0x80) as 0x00.
    pstn.ieActive = 1;
    std::memset(pstn.singleOctet, 0, sizeof pstn.singleOctet);
    std::memset(pstn.variable, 0, sizeof pstn.variable);
    pstn.singleOctet[0x10] = 1;
    EXPECT_EQ(Judge(V5Frame(8176, {0x00, 0x03}, 0x02, {0x91}), 1), 1);
    EXPECT_EQ(Judge(V5Frame(8176, {0x00, 0x03}, 0x02, {0x80}), 1), 0);
    EXPECT_EQ(Judge(V5Frame(8176, {0x00, 0x03}, 0x02), 1), 0); // no element
    pstn.variable[0x04] = 1;
    EXPECT_EQ(Judge(V5Frame(8176, {0x00, 0x03}, 0x02, {0x80, 0x04, 0x01, 0x85}), 1), 1);
    pstn.ieActive = 0;

    // Address: the PSTN user port of the frame against the page's entries.
    pstn.addrActive = 1;
    Rec port5 = V5Frame(8176, {(5 >> 8) << 1 | 1, 5 & 0xFF}, 0x02);
    Rec port6 = V5Frame(8176, {(6 >> 8) << 1 | 1, 6 & 0xFF}, 0x02);
    EXPECT_EQ(Judge(port5, 1), 0); // show mode, nothing listed
    pstn.addrMode = 1;
    EXPECT_EQ(Judge(port5, 1), 1); // hide mode, nothing listed
    pstn.addr[2] = {1, 0, 5};
    EXPECT_EQ(Judge(port5, 1), 0);
    EXPECT_EQ(Judge(port6, 1), 1);
    pstn.addrMode = 0;
    EXPECT_EQ(Judge(port5, 1), 1);
    EXPECT_EQ(Judge(port6, 1), 0);

    // A block that is off, a reserved envelope-function address, and the
    // V5 layer-3 switch.
    pstn.active = 0;
    EXPECT_EQ(Judge(port6, 1), 1);
    pstn.active = 1;
    EXPECT_EQ(Judge(V5Frame(8185, {0x00, 0x03}, 0x02), 1), 1);
    s->v5Layer3Active = 0;
    EXPECT_EQ(Judge(port6, 1), 1);
}

TEST_F(Evaluation, V5ControlAndLinkAddresses) {
    s->protocol = 1;
    s->v5Layer3Active = 1;
    FILTER_V5_PROTOCOL& control = s->v5[V5EF_CONTROL];
    control.active = 1;
    control.addrActive = 1;
    Rec common = V5Frame(8177, {(8177 >> 7) << 2, ((8177 & 0x7F) << 1) | 1}, 0x12);
    Rec isdnPort = V5Frame(8177, {(300 >> 7) << 2, ((300 & 0x7F) << 1) | 1}, 0x10);
    Rec pstnPort = V5Frame(8177, {(7 >> 8) << 1 | 1, 7}, 0x10);

    // Without entries the port-kind words decide; 8177 the common word alone.
    control.commonControl = 0;
    EXPECT_EQ(Judge(common, 1), 0);
    EXPECT_EQ(Judge(isdnPort, 1), 1);
    control.isdnPorts = 0;
    EXPECT_EQ(Judge(isdnPort, 1), 0);
    EXPECT_EQ(Judge(pstnPort, 1), 1);
    control.pstnPorts = 0;
    EXPECT_EQ(Judge(pstnPort, 1), 0);
    // Entries 1 to 3 judge ISDN-type addresses, 4 to 6 PSTN ones.
    control.addr[0] = {1, 0, 300};
    control.addr[4] = {1, 0, 7};
    EXPECT_EQ(Judge(isdnPort, 1), 1);
    EXPECT_EQ(Judge(pstnPort, 1), 1);
    control.addr[0].value = 7; // an ISDN entry does not judge the PSTN port
    control.addr[4].value = 300;
    EXPECT_EQ(Judge(isdnPort, 1), 0);
    EXPECT_EQ(Judge(pstnPort, 1), 0);
    control.commonControl = 1;
    control.addr[1] = {1, 0, 9};
    EXPECT_EQ(Judge(common, 1), 1);

    // Link control: with no entry on, show mode hides every frame and hide
    // mode shows every one.
    FILTER_V5_PROTOCOL& link = s->v5[V5EF_LINK];
    link.active = 1;
    link.addrActive = 1;
    Rec linkFrame = V5Frame(8180, {0x00, 0x02}, 0x30);
    EXPECT_EQ(Judge(linkFrame, 1), 0);
    link.addrMode = 1;
    EXPECT_EQ(Judge(linkFrame, 1), 1);
    link.addrMode = 0;
    link.addr[0] = {1, 0, 2};
    EXPECT_EQ(Judge(linkFrame, 1), 1);
}

// A V5 ISDN user port's layer 3 goes to the ISDN call-control levels, under
// the V5 layer-3 switch.
TEST_F(Evaluation, V5IsdnUserPortLayer3) {
    s->protocol = 1;
    Layer3On();
    s->pdActive = 1;
    Rec rec(0x50, {});
    AddV5Address(rec, 42);
    rec.Append({Sapi(0), Tei(64), 0x00, 0x00, 0x41, 0x01, 0x05, 0x05});
    s->pdPass[0x41] = 0;
    EXPECT_EQ(Judge(rec, 1), 1); // V5 layer 3 off
    s->v5Layer3Active = 1;
    EXPECT_EQ(Judge(rec, 1), 0);
    s->pdPass[0x41] = 1;
    EXPECT_EQ(Judge(rec, 1), 1);
}

// Every prefix of a full frame, in both protocols, is judged without
// reading past the record: the record is cut right at its end.
TEST_F(Evaluation, TruncatedFramesAreJudgedOnWhatTheyHave) {
    Layer3On();
    s->layer2Active = 1;
    s->sapiActive = 1;
    s->teiActive = 1;
    s->typeActive = 1;
    s->teiPass[64] = 1;
    s->pdActive = 1;
    s->crActive = 1;
    s->messagesActive = 1;
    s->infoElementsActive = 1;
    s->crEntries[0] = {1, 0, 1, 5};
    s->messages[FILTER_PROT_Q931].active = 1;
    s->infoElements[FILTER_PROT_Q931].active = 1;
    s->v5Layer3Active = 1;
    s->ef.active = 1;
    for (int p = 0; p < V5_PROTOCOLS; ++p) {
        s->v5[p].active = 1;
        s->v5[p].addrActive = 1;
        s->v5[p].msgActive = 1;
        s->v5[p].ieActive = 1;
    }
    Rec full =
        IFrame({0x08, 0x01, 0x05, 0x05, 0x0D, 0x82, 0x00, 0x03, 1, 2, 3, 0x96, 0x01, 0x05, 9, 9, 9, 9, 9});
    Rec v5 = V5Frame(8177, {0x00, 0x03}, 0x10, {0x20, 0x01, 0x81, 0xE0});
    for (const Rec* r : {&full, &v5}) {
        for (int len = 0; len <= r->r.wLen; ++len) {
            auto cut = std::make_unique<BYTE[]>(20 + len);
            std::memcpy(cut.get(), &r->r, 20 + len);
            auto* rec = reinterpret_cast<_STRACE*>(cut.get());
            rec->wLen = 2048; // claims more than there is
            int verdict = qx::EvaluateFilter(s.get(), rec, 20 + len, r == &v5 ? 1 : 0);
            EXPECT_TRUE(verdict == 0 || verdict == 1) << len;
        }
    }
    // The whole frame passes each level; cut before its elements it is
    // rejected by the element level only.
    EXPECT_EQ(Judge(full), 1);
    qx::FilterFrameInfo info;
    qx::ParseRecordForFilter(&full.r, 20 + 9, 0, &info);
    EXPECT_TRUE(info.messageDecoded);
    EXPECT_EQ(info.variableCount, 0);
    EXPECT_EQ(qx::EvaluateParsedFilter(*s, info, 0), 0);
    s->infoElementsActive = 0;
    EXPECT_EQ(qx::EvaluateParsedFilter(*s, info, 0), 1);
}

} // namespace filter_eval_test
