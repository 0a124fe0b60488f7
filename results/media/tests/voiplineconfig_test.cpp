// The VoIP line configuration page: the 24 record layouts and 16 SIP
// layouts in the four grids, the codec list, the byte order of the oldest
// types and the CSV lines.
#include "media_host.h"

#include "testkit/testkit.h"

#include "mediaresource.h"
#include "voip/voiplineconfigpage.h"

#include <algorithm>
#include <map>
#include <memory>

namespace mediatest {
namespace voiplineconfig_test {

using Labels = std::vector<std::u16string>;

// Joins the lists in the order given and keeps duplicates; that order is the row order the grids
// are compared with.
Labels Cat(std::initializer_list<Labels> parts) {
    Labels all;
    for (const Labels& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Row labels of the SIP row kinds.
const Labels kReg{u"Use registrar:", u"Registrar:"};
// One kind can stand for several rows that appear together: with only SIP flag 0x1 set, layout 331
// shows both registrar rows.
const Labels kProxy{u"Use Outbound proxy / SBC:", u"Outbound proxy / SBC:"};
const Labels kPort{u"Outbound proxy / SBC port:"};
const Labels kDns{u"DNS resolution:"};
const Labels kStun{u"Use stun server:", u"Stun server:"};
const Labels kDomain{u"SIP domain:"};
const Labels kRealm{u"SIP realm:"};
const Labels kListen{u"Listen port:"};
const Labels kRemote{u"Remote port:"};
const Labels kAuth{u"Authentification name:"};
const Labels kAgent{u"User agent name:"};
const Labels kTos{u"Type of service:"};
const Labels kQualify{u"Qualify:"};
const Labels kExpiry{u"Expiry:"};
const Labels kDtmf{u"DTMF mode:", u"Pulse time:"};
const Labels kBindings{u"Remove all bindings:"};
const Labels kTrunk{u"Use SIP trunking:", u"Own basic number:", u"Own extension (DDI):", u"CLIR:"};
const Labels kPpi{u"P-Preferred identity header:"};
const Labels kRange{u"Use number range:", u"Start number:", u"End number:"};
const Labels kTls{u"Use TLS:", u"TCP fallback:"};
const Labels kTransport{u"Transport protocol:"};
// These are the rows while no account is in use. An account in use adds username, password and
// realm rows after its own, as SipSettingsCases expects.
const Labels kNt{u"SIP NT mode:",        u"SIP NT mode authentification:", u"1. NT mode account:",
                 u"2. NT mode account:", u"3. NT mode account:",           u"4. NT mode account:",
                 u"5. NT mode account:"};
const Labels kVia{u"Via header IP:"};
const Labels kOnly{u"Only accept calls from registrar:"};
const Labels kClip{u"Use CLIP no screening:", u"CLIP no screening number:"};

// Every row of each SIP layout, in its order.
const std::map<int, Labels>& SipLabels() {
    // Built once, on the first call. The order of the assignments matters, because later layouts
    // copy earlier ones: reading s[93] before it is filled would silently insert an empty list
    // instead of failing.
    static const std::map<int, Labels> m = [] {
        std::map<int, Labels> s;
        s[77] = Cat({kReg, kAgent, kDomain, kListen, kStun, kAuth});
        s[93] = Cat({kReg, kProxy, kAgent, kDomain, kListen, kStun, kAuth, kTos});
        s[97] = Cat({s[93], kQualify, kExpiry});
        s[105] = s[97];
        s[119] = Cat({kReg, kProxy, kPort, kStun, kDomain, kListen, kRemote, kAuth, kAgent, kTos, kQualify,
                      kExpiry, kDtmf});
        s[138] = Cat({s[119], kBindings});
        // Not an extension of 138: the type of service row is gone, while the bindings row stays
        // at the end.
        s[347] = Cat({kReg, kProxy, kPort, kStun, kDomain, kListen, kRemote, kAuth, kAgent, kQualify, kExpiry,
                      kDtmf, kBindings});
        s[331] = s[347];
        s[387] = Cat({s[347], kTrunk, kTls});
        s[525] = Cat({s[347], kTrunk, kTransport});
        s[418] = s[525];
        // The 462 family is split here because from 482 on the realm row sits between the domain
        // and the listen port.
        const Labels head462 = Cat({kReg, kProxy, kPort, kDns, kStun, kDomain});
        const Labels tail462 = Cat({kListen, kRemote, kAuth, kAgent, kQualify, kExpiry, kDtmf, kBindings});
        s[462] = Cat({head462, tail462, kTrunk, kTransport, kNt});
        s[482] = Cat({head462, kRealm, tail462, kTrunk, kTransport, kNt});
        s[502] = Cat({head462, kRealm, tail462, kTrunk, kPpi, kTransport, kNt});
        s[508] = Cat({s[502], kVia});
        s[557] = Cat({head462, kRealm, tail462, kTrunk, kPpi, kRange, kTransport, kNt, kVia, kOnly, kClip});
        return s;
    }();
    return m;
}

// One record type: its body size, where flags, codecs and the SIP block sit
// (body offsets; the oldest types from record byte 4), the SIP layout and
// flag width, and its general and telephone row labels with every flag set.
struct TypeCase {
    WORD type;
    size_t size;
    int flagsAt; // -1: none
    // Start of the codec list, two bytes per entry: code, then in-use mark. In the table the SIP
    // block follows directly, so sipAt is codecsAt + 2 * codecs, for example 143 + 2 * 14 = 171
    // for type 358.
    size_t codecsAt;
    int codecs;
    size_t sipAt;
    // Key into SipLabels, not always the record type: 161, 274, 292 and 324 use layout 138, and
    // 232 uses 557.
    int sipLayout;
    // Bytes of the SIP flag word: 2, 4, or 0 where the block has none and its rows show
    // unconditionally.
    int sipFlagWidth;
    Labels general;
    Labels telephone;
};

const Labels kAccount{u"Protocol:", u"User Name:", u"Password:"};
const Labels kJitterOld{u"Jitter buffer type:", u"Jitter buffer min:", u"Jitter buffer max:"};
const Labels kJitter{u"Jitter buffer type:", u"Jitter buffer nom:", u"Jitter buffer min:",
                     u"Jitter buffer init:", u"Jitter buffer max:"};
const Labels kRtp{u"RTP port range begin:", u"RTP port range end:"};
const Labels kRated{u"MOS rated value:", u"Jitter rated value:", u"RTP Loss rated value:"};
const Labels kProfile{u"Profile name:"};
const Labels kProvider{u"Provider:"};
const Labels kCaller{u"Caller ID:"};
const Labels kSilence{u"Silence detection:"};
const Labels kMos{u"MOS rated value:"};

std::vector<TypeCase> Cases() {
    const Labels old = Cat({kCaller, {u"Answer call:"}, kSilence});
    const Labels profile1 = Cat({kCaller, kRtp, kSilence, kJitter, kMos});
    const Labels profile4 = Cat({kCaller, kRtp, kSilence, kJitter, kRated});
    const Labels withProvider = Cat({kProfile, kProvider, kAccount});
    // A new type needs a row here and, if its SIP block differs, a list in SipLabels. The first
    // row doubles as the fallback of CaseOf.
    return {
        {77, 287, -1, 79, 7, 93, 77, 0, kAccount, Cat({{u"Answer call:"}, kSilence, kJitterOld})},
        {93, 389, -1, 129, 7, 143, 93, 0, kAccount, Cat({old, kJitterOld})},
        {97, 392, -1, 129, 7, 143, 97, 0, kAccount, Cat({old, kJitterOld})},
        {105, 398, 1, 131, 8, 147, 105, 2, kAccount, Cat({old, kJitterOld})},
        {119, 419, 1, 135, 8, 151, 119, 2, kAccount, Cat({old, kJitter})},
        {138, 420, 1, 135, 8, 151, 138, 2, kAccount, Cat({old, kJitter})},
        {161, 420, 1, 135, 8, 151, 138, 2, kAccount, Cat({old, kJitter})},
        {274, 459, 0, 133, 8, 149, 138, 2, Cat({kProfile, kAccount}),
         Cat({kCaller, kSilence, kJitter, kMos})},
        {292, 463, 0, 137, 8, 153, 138, 2, Cat({kProfile, kAccount}), profile1},
        {324, 469, 0, 143, 8, 159, 138, 2, Cat({kProfile, kAccount}), profile1},
        {331, 530, 0, 143, 8, 159, 331, 2, Cat({kProfile, kAccount}), profile1},
        {347, 570, 0, 143, 8, 159, 347, 2, Cat({kProfile, kAccount}), profile1},
        {358, 582, 0, 143, 14, 171, 347, 2, Cat({kProfile, kAccount}), profile1},
        {374, 585, 0, 143, 14, 171, 347, 2, Cat({kProfile, kAccount}), profile4},
        {387, 635, 0, 168, 14, 196, 387, 2, Cat({kProfile, kAccount}), profile4},
        {514, 636, 0, 169, 14, 197, 387, 2, withProvider, profile4},
        {525, 635, 0, 169, 14, 197, 525, 2, withProvider, profile4},
        {418, 636, 0, 169, 14, 197, 418, 2, withProvider, profile4},
        {462, 965, 0, 169, 14, 197, 462, 4, withProvider, profile4},
        {482, 1015, 0, 169, 14, 197, 482, 4, withProvider, profile4},
        {502, 1016, 0, 169, 14, 197, 502, 4, withProvider, profile4},
        {508, 1017, 0, 169, 14, 197, 508, 4, withProvider, profile4},
        {557, 1101, 0, 169, 14, 197, 557, 4, withProvider, profile4},
        {232, 1102, 0, 169, 14, 197, 557, 4, Cat({kProfile, {u"Use TR-069 Data:"}, kProvider, kAccount}),
         profile4},
    };
}

// Widens the digits one by one, which works because they are plain ASCII. Number(8, u"Codec ",
// u":") gives "Codec 8:".
std::u16string Number(int n, const std::u16string& before = {}, const std::u16string& after = {}) {
    const std::string digits = std::to_string(n);
    return before + std::u16string(digits.begin(), digits.end()) + after;
}

// Type 161 shares the layout of 138 but is built with the normal record header, so the limit lies
// between the two.
bool FromByte4(WORD type) {
    return type <= 138;
}
// A subset of FromByte4: 119 and 138 also start at byte 4, but go in without the flag and with
// little-endian fields.
bool Flagged(WORD type) {
    return type == 77 || type == 93 || type == 97 || type == 105;
}

// A record whose data starts at record byte 4 in either container version.
Bytes OldRecord(WORD type, const Bytes& data) {
    // Four header bytes: length, then type, both little-endian. The type may carry kFlagged, which
    // is why it is split into two bytes here.
    Bytes r{0, 0, BYTE(type), BYTE(type >> 8)};
    r.insert(r.end(), data.begin(), data.end());
    // Set last, because the length counts the header too: a 389-byte body of type 93 gives 393.
    PutLittleW(r, 0, WORD(r.size()));
    return r;
}

// A u16 field in the record's byte order.
void PutW(Bytes& b, WORD type, size_t at, WORD v) {
    if (Flagged(type))
        viewerhost::PutBigW(b, at, v);
    else
        PutLittleW(b, at, v);
}

// Skips the header row, so a grid holding only its header gives an empty list. A missing cell
// becomes an empty text, which keeps the result aligned with the rows.
Labels Column(const Rows& rows, size_t column) {
    Labels out;
    for (size_t r = 1; r < rows.size(); ++r)
        out.push_back(column < rows[r].size() ? rows[r][column] : u"");
    return out;
}

class LineConfig : public MediaPages {
protected:
    // Records of each type, old types flagged from record byte 4.
    CMeasProtView* OpenRecords(const std::vector<std::pair<WORD, Bytes>>& records) {
        std::vector<Bytes> recs;
        // Bodies are passed without a header; the type decides which one is put in front and
        // whether the type word is flagged.
        for (const auto& [type, body] : records)
            recs.push_back(FromByte4(type) ? OldRecord(Flagged(type) ? WORD(kFlagged | type) : type, body)
                                           : viewerhost::Rec(GetParam(), type, body));
        return OpenProtocol(GetParam(), recs);
    }
    CMDlgView* ShowType(WORD type, int nth = 0) {
        // The page is listed under a different name for types up to 161. The CSV sections are
        // called "VoIP" on both sides of that limit.
        return Show(type <= 161 ? u"VoIP call" : u"VoIP", type, nth);
    }
    Rows G(int id) { return GridTexts(Grid(id)); }
    bool CodecGridVisible() {
        CSpreadSheet* g = Grid(IDC_VOIP_LINE_CODECS);
        // Tests the grid's own style bit rather than IsWindowVisible, so a hidden parent window
        // does not change the answer. A missing grid counts as not visible.
        return g && (g->GetStyle() & WS_VISIBLE) != 0;
    }
};

// A body with the flags and SIP flags given, the codec list full.
Bytes FullBody(const TypeCase& c, DWORD flags, DWORD sipFlags) {
    // Fields that are not written below stay zero, and the tests count on how zero reads: protocol
    // SIP, DTMF mode Auto, empty texts.
    Bytes b(c.size, 0);
    // The flags word of type 105 stays in its stored order.
    if (c.flagsAt >= 0) PutLittleW(b, size_t(c.flagsAt), WORD(flags));
    // Narrowed to 16 bits here, so a SIP flag such as 0x10000 reaches the record only in layouts
    // with the four-byte word.
    if (c.sipFlagWidth == 2) PutW(b, c.type, c.sipAt, WORD(sipFlags));
    if (c.sipFlagWidth == 4) PutLittleD(b, c.sipAt, sipFlags);
    // Entry i gets code i and the in-use mark 1. The lists hold at most 14 entries, so the modulo
    // does not repeat a code.
    for (int i = 0; i < c.codecs; ++i) {
        b[c.codecsAt + 2 * size_t(i)] = BYTE(i % 14);
        b[c.codecsAt + 2 * size_t(i) + 1] = 1;
    }
    return b;
}

TEST_P(LineConfig, EveryTypeWithEveryFlagShowsItsRowsInOrder) {
    for (const TypeCase& c : Cases()) {
        SCOPED_TRACE(c.type);
        // Opens a separate file for each type, so a row left over from another record cannot
        // satisfy the checks.
        ASSERT_NE(OpenRecords({{c.type, FullBody(c, 0x7FFF, 0xFFFFFFFF)}}), nullptr);
        ASSERT_NE(dynamic_cast<CVoipLineConfig*>(ShowType(c.type)), nullptr);
        const Rows general = G(IDC_VOIP_LINE_GENERAL);
        ASSERT_FALSE(general.empty());
        EXPECT_EQ(general[0], (Labels{u"Parameter", u"Value"}));
        EXPECT_EQ(Column(general, 0), c.general);
        const Rows telephone = G(IDC_VOIP_LINE_TELEPHONE);
        ASSERT_FALSE(telephone.empty());
        EXPECT_EQ(telephone[0], (Labels{u"Telephone parameter", u"Value"}));
        EXPECT_EQ(Column(telephone, 0), c.telephone);
        const Rows sip = G(IDC_VOIP_LINE_SIP);
        ASSERT_FALSE(sip.empty());
        EXPECT_EQ(sip[0], (Labels{u"SIP parameter", u"Value"}));
        // Layout 418 keeps its DNS byte hidden: its flag word has 16 bits.
        EXPECT_EQ(Column(sip, 0), SipLabels().at(c.sipLayout));
        const Rows codecs = G(IDC_VOIP_LINE_CODECS);
        EXPECT_TRUE(CodecGridVisible());
        // One row of headings and one of codec names; the codecs run across the columns.
        ASSERT_EQ(codecs.size(), 2u);
        ASSERT_EQ(codecs[0].size(), size_t(c.codecs));
        EXPECT_EQ(codecs[0].back(), Number(c.codecs, u"Codec ", u":"));
        EXPECT_EQ(codecs[1][0], u"G.711 \u00b5Law");
        // Values that move between layouts: zeroed fields read as code 0.
        EXPECT_EQ(general[general.size() - 3][1], u"SIP");
        // The account rows close each general list, so the password is last and the protocol third
        // from the end. The body's password is all zeros, and the mask shows all the same.
        EXPECT_EQ(general.back()[1], u"*****");
    }
}

// The table is static, so the returned reference stays valid for the whole run. A type that is not
// listed yields the first row, type 77.
const TypeCase& CaseOf(WORD type) {
    static const std::vector<TypeCase> all = Cases();
    for (const TypeCase& c : all)
        if (c.type == type) return c;
    return all.front();
}

Rows Tail(const Rows& rows, size_t n) {
    // Limited to the number of rows, since going further back than begin() would be undefined.
    return Rows(rows.end() - long(std::min(n, rows.size())), rows.end());
}

// Returns the first match. "(none)" means there is no such row, which differs from a row whose
// value is empty.
std::u16string Value(const Rows& rows, const std::u16string& label) {
    for (const auto& row : rows)
        if (row.size() > 1 && row[0] == label) return row[1];
    return u"(none)";
}

TEST_P(LineConfig, EmptyFlagWordsShowNothingToDisplay) {
    // Flag 0x400 turns the SIP block on while its own flag word is 0. That makes the SIP grid say
    // "Nothing to display"; with 0x400 off it keeps only its header.
    Bytes sipOff = FullBody(CaseOf(105), 0x400, 0);
    ASSERT_NE(OpenRecords({{161, FullBody(CaseOf(161), 0, 0xFFFF)},
                           {274, FullBody(CaseOf(274), 0, 0xFFFF)},
                           {105, sipOff}}),
              nullptr);
    const Rows nothing{{u"", u"Nothing to display"}};
    ASSERT_NE(ShowType(161), nullptr);
    EXPECT_EQ(Tail(G(IDC_VOIP_LINE_GENERAL), 1), nothing);
    EXPECT_EQ(Tail(G(IDC_VOIP_LINE_TELEPHONE), 1), nothing);
    // The SIP flags are all set in this record, but without 0x400 in the main word they have no
    // effect.
    EXPECT_EQ(G(IDC_VOIP_LINE_SIP).size(), 1u);
    EXPECT_FALSE(CodecGridVisible());

    ASSERT_NE(ShowType(274), nullptr);
    // Profile name and the MOS value hang on no flag, so type 274 shows them even with a flag word
    // of 0 and the "Nothing to display" row does not appear.
    EXPECT_EQ(Column(G(IDC_VOIP_LINE_GENERAL), 0), kProfile);
    EXPECT_EQ(Column(G(IDC_VOIP_LINE_TELEPHONE), 0), kMos);
    EXPECT_EQ(G(IDC_VOIP_LINE_SIP).size(), 1u);
    EXPECT_FALSE(CodecGridVisible());

    ASSERT_NE(ShowType(105), nullptr);
    EXPECT_EQ(Tail(G(IDC_VOIP_LINE_SIP), 1), nothing);

    const std::u16string csv = ExportCsv();
    // Section 0 is type 161 and section 1 type 274; type 105 is not exported.
    EXPECT_EQ(viewerhost::CsvSectionLines(csv, u"VoIP", 0), (Labels{u"VoIP;", u";Nothing to display;"}));
    EXPECT_EQ(viewerhost::CsvSectionLines(csv, u"VoIP", 1),
              (Labels{u"VoIP;", u";Profile name:;", u";MOS rated value:;0.0;"}));
}

TEST_P(LineConfig, CsvLinesDifferFromRowsWhereTheyShould) {
    auto body = [](WORD type) {
        const TypeCase& c = CaseOf(type);
        // 0x200 is the codec list and 0x400 the SIP block. The provider flag 0x4000 is left out,
        // so no provider line is expected.
        Bytes b = FullBody(c, 0x200 | 0x1 | 0x2 | 0x4 | 0x20 | 0x800 | 0x400, 0x100 | 0x1000);
        // Codes 1, 6 and 4 are in use. Code 2 is not and ends the list, so code 3 stays hidden
        // although it is marked.
        const Bytes list{1, 1, 6, 1, 4, 1, 2, 0, 3, 1};
        std::copy(list.begin(), list.end(), b.begin() + long(c.codecsAt));
        // Nine bytes before the codec list in both cases: 143 - 9 = 134 and 169 - 9 = 160.
        const size_t jitter = type == 358 || type == 347 ? 134 : 160;
        PutLittleW(b, jitter, 40);
        // Chosen because screen and export disagree on code 2: the grid says "Unused", the CSV
        // line the unknown-value text.
        b[jitter - 1] = 2; // silence detection
        const size_t sip = c.sipAt;
        // Offsets within the SIP block: expiry in seconds, then after one byte left at 0 the pulse
        // time in milliseconds.
        PutLittleW(b, sip + (type == 232 ? 418 : 364), 3600);
        PutLittleW(b, sip + (type == 232 ? 421 : 367), 80);
        return b;
    };
    Bytes b232 = body(232);
    // Type 232 is one byte longer than 557, 1102 against 1101, and that last byte answers the
    // TR-069 row.
    b232[1101] = 1;
    b232[1057] = 'P';
    ASSERT_NE(OpenRecords({{358, body(358)}, {347, body(347)}, {232, b232}}), nullptr);
    ASSERT_NE(ShowType(358), nullptr);
    // The grid joins number and unit in one cell, whereas the CSV line below has them in separate
    // columns.
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_TELEPHONE), u"Jitter buffer nom:"), u"40 ms");
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_TELEPHONE), u"Silence detection:"), u"Unused");
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_SIP), u"Expiry:"), u"3600 s");
    EXPECT_EQ(G(IDC_VOIP_LINE_CODECS),
              (Rows{{u"Codec 1:", u"Codec 2:", u"Codec 3:"}, {u"G.711 ALaw", u"G.726-32", u"G.729 A"}}));
    ASSERT_NE(ShowType(347), nullptr);
    // The same code 6 reads "G.726-32" in type 358 and plain "G.726" in 347, so the codec names
    // depend on the record type.
    EXPECT_EQ(G(IDC_VOIP_LINE_CODECS)[1][1], u"G.726");
    ASSERT_NE(ShowType(232), nullptr);
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_GENERAL), u"Use TR-069 Data:"), u"Yes");

    const std::u16string csv = ExportCsv();
    // Records export in the order of the types' factory rows: 347, 358, 232.
    const Labels l358 = viewerhost::CsvSectionLines(csv, u"VoIP", 1);
    const Labels expected358{u"VoIP;",
                             u";Profile name:;",
                             u";Protocol:;SIP;",
                             u";User Name:;",
                             u";Password:;*****;",
                             u";Silence detection:;!!! Unknown value !!!;",
                             u";Jitter buffer nom:;40;ms;",
                             u";Expiry:;3600;s;",
                             u";DTMF mode:;Auto;",
                             u";Pulse time:;80;ms;",
                             u";MOS rated value:;0.0;",
                             u";Used codecs:;G.711 ALaw;G.726-32;G.729 A;"};
    EXPECT_EQ(l358, expected358);
    EXPECT_EQ(viewerhost::CsvSectionLines(csv, u"VoIP", 0).back(),
              u";Used codecs:;G.711 ALaw;G.726;G.729 A;");
    // Type 232 writes what its page shows: the type-557 lines with the
    // TR-069 line after the profile name.
    const Labels l232 = viewerhost::CsvSectionLines(csv, u"VoIP", 2);
    // Guards the indexing that follows.
    ASSERT_GE(l232.size(), 4u);
    EXPECT_EQ(l232[1], u";Profile name:;P;");
    EXPECT_EQ(l232[2], u";Use TR-069 Data:;Yes;");
    EXPECT_EQ(l232[3], u";Protocol:;SIP;");
    EXPECT_EQ(l232.back(), u";Used codecs:;G.711 ALaw;G.726-32;G.729 A;");
}

TEST_P(LineConfig, OldTypesAreConvertedOnceAtIntake) {
    Bytes b93(389, 0);
    b93[124] = 0x00;
    // Big-endian 20 is the bytes 00 14. Read without conversion, or after two, they would give
    // 0x1400 = 5120 ms.
    b93[125] = 0x14; // jitter minimum 20 in tester order
    b93[129] = 1;
    b93[130] = 1;
    Bytes b105(398, 0);
    PutLittleW(b105, 1, 0x400);           // flags: as stored
    viewerhost::PutBigW(b105, 147, 0x10); // SIP flags: listen port only
    // The listen port lies 144 bytes into the SIP block. 5060 is 0x13C4; the wrong byte order
    // would show 50195.
    viewerhost::PutBigW(b105, 147 + 144, 5060);
    ASSERT_NE(OpenRecords({{93, b93}, {105, b105}}), nullptr);
    // Types 93 and 105 are shown in turn and then again, so a conversion made at display time
    // would change the value on the second pass.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_NE(ShowType(93), nullptr);
        EXPECT_EQ(Value(G(IDC_VOIP_LINE_TELEPHONE), u"Jitter buffer min:"), u"20 ms");
        ASSERT_NE(ShowType(105), nullptr);
    }
    // Only the header: the flag word is 0x400 rather than 0, so "Nothing to display" does not
    // appear, yet no general row is selected.
    EXPECT_EQ(G(IDC_VOIP_LINE_GENERAL).size(), 1u);
    EXPECT_EQ(Column(G(IDC_VOIP_LINE_SIP), 1), (Labels{u"5060"}));
    EXPECT_FALSE(CodecGridVisible());
    ExportCsv();
    ASSERT_NE(ShowType(93), nullptr);
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_TELEPHONE), u"Jitter buffer min:"), u"20 ms");
}

TEST_P(LineConfig, RatingsProvidersAndPasswords) {
    auto rated = [](WORD type, BYTE provider, BYTE mos, BYTE jitter, WORD loss) {
        const TypeCase& c = CaseOf(type);
        // 0x4000 selects the provider row and 0x4 the password row. The rated values need no flag.
        Bytes b = FullBody(c, 0x4000 | 0x4, 0);
        b[2] = provider;
        // The rated values are the last four bytes of the body: 631 to 634 of 635 in type 525, 632
        // to 635 of 636 in 418 and 514.
        const size_t at = type == 525 ? 631 : 632;
        b[at] = mos;
        b[at + 1] = jitter;
        PutLittleW(b, at + 2, loss);
        return b;
    };
    Bytes b274 = FullBody(CaseOf(274), 0x4, 0);
    b274[458] = 255;
    Bytes b77 = FullBody(CaseOf(77), 0, 0);
    std::copy_n("secret7", 7, b77.begin() + 52);
    ASSERT_NE(OpenRecords({{418, rated(418, 12, 251, 30, 0xFFFD)},
                           {525, rated(525, 12, 253, 251, 25)},
                           {514, rated(514, 9, 38, 253, 0xFFFB)},
                           {274, b274},
                           {77, b77}}),
              nullptr);
    ASSERT_NE(ShowType(418), nullptr);
    // Provider codes are looked up per record type: 12 has a name in 418 but is unknown in 525.
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_GENERAL), u"Provider:"), u"Versatel WIA-Gate");
    // 251, or 0xFFFB for the loss, suppresses a row, and 253, or 0xFFFD, reads "Not used (n/u)".
    // The three records move these codes around so that each rated field meets both.
    EXPECT_EQ(Tail(G(IDC_VOIP_LINE_TELEPHONE), 2),
              (Rows{{u"Jitter rated value:", u"30 ms"}, {u"RTP Loss rated value:", u"Not used (n/u)"}}));
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_TELEPHONE), u"MOS rated value:"), u"(none)");
    ASSERT_NE(ShowType(525), nullptr);
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_GENERAL), u"Provider:"), u"!!! Unknown value !!!");
    EXPECT_EQ(Tail(G(IDC_VOIP_LINE_TELEPHONE), 2),
              (Rows{{u"MOS rated value:", u"Not used (n/u)"}, {u"RTP Loss rated value:", u"2.5 %"}}));
    ASSERT_NE(ShowType(514), nullptr);
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_GENERAL), u"Provider:"), u"!!! Unknown value !!!");
    EXPECT_EQ(Tail(G(IDC_VOIP_LINE_TELEPHONE), 2),
              (Rows{{u"MOS rated value:", u"3.8"}, {u"Jitter rated value:", u"Not used (n/u)"}}));
    ASSERT_NE(ShowType(274), nullptr);
    // In type 274 the value 255 is an ordinary number of tenths and not a special code.
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_TELEPHONE), u"MOS rated value:"), u"25.5");
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_GENERAL), u"Password:"), u"*****");
    ASSERT_NE(ShowType(77), nullptr);
    // The stored password must not appear; the mask hides its length as well.
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_GENERAL), u"Password:"), u"*****");

    // The CSV writes the rated values as the screen shows them.
    const std::u16string csv = ExportCsv();
    // 418 exports after 274, 514 and 525.
    const Labels l418 = viewerhost::CsvSectionLines(csv, u"VoIP", 3);
    ASSERT_GE(l418.size(), 2u);
    // Unlike the jitter buffer lines, these keep value and unit in one column.
    EXPECT_EQ(Labels(l418.end() - 2, l418.end()),
              (Labels{u";Jitter rated value:;30 ms;", u";RTP Loss rated value:;Not used (n/u);"}));
}

TEST_P(LineConfig, SipSettingsCases) {
    // NT accounts with only account 3 in use, in layout 557.
    Bytes b557 = FullBody(CaseOf(557), 0x400, 0x10000);
    // Start of the NT settings within the SIP block at 197; byte 5 marks account 3 as in use.
    const size_t nt = 197 + 482;
    b557[nt + 5] = 1;
    // The account entries start at 492 in the SIP block and take 63 bytes, three texts of 21.
    // Account 3 has index 2, so its username is at 197 + 492 + 126 = 815, the password 21 and the
    // realm 42 bytes further.
    std::copy_n("alice", 5, b557.begin() + long(197 + 492 + 2 * 63));
    std::copy_n("pw", 2, b557.begin() + long(197 + 492 + 2 * 63 + 21));
    std::copy_n("realm3", 6, b557.begin() + long(197 + 492 + 2 * 63 + 42));
    // Type of service 184 and remove all bindings in layout 138.
    Bytes b138 = FullBody(CaseOf(138), 0x400, 0x200);
    // 184 is 0xB8. The page shows the byte in hex followed by a space, which the expected text
    // includes.
    b138[151 + 268] = 184;
    // Registrar address blocks of kind 0 and 3 in layout 331.
    Bytes b331 = FullBody(CaseOf(331), 0x400, 0x1);
    // Kind 0, then the four address bytes with the last part first, so 1, 0, 168, 192 reads as
    // 192.168.0.1.
    const Bytes v4{0, 1, 0, 168, 192};
    std::copy(v4.begin(), v4.end(), b331.begin() + 159 + 3);
    Bytes b331b = FullBody(CaseOf(331), 0x400, 0x1);
    // Only the kind byte is changed. The row stays and its value becomes the unknown-value text.
    b331b[159 + 3] = 3;
    // DNS resolution byte 2 in 418 and 462 with every flag.
    Bytes b418 = FullBody(CaseOf(418), 0x400, 0xFFFF);
    b418[197 + 168] = 2;
    Bytes b462 = FullBody(CaseOf(462), 0x400, 0x20000);
    // Two bytes later than in 418, because the flag word of 462 is two bytes wider. Its DNS flag
    // 0x20000 does not fit in 16 bits, so 418 has no such row.
    b462[197 + 170] = 2;
    ASSERT_NE(OpenRecords({{557, b557}, {138, b138}, {331, b331}, {331, b331b}, {418, b418}, {462, b462}}),
              nullptr);
    ASSERT_NE(ShowType(557), nullptr);
    const Rows ntRows{{u"SIP parameter", u"Value"},
                      {u"SIP NT mode:", u"No"},
                      {u"SIP NT mode authentification:", u"No"},
                      {u"1. NT mode account:", u"No"},
                      {u"2. NT mode account:", u"No"},
                      {u"3. NT mode account:", u"Yes"},
                      {u"3. NT mode username:", u"alice"},
                      {u"3. NT mode password:", u"*****"},
                      {u"3. NT mode realm:", u"realm3"},
                      {u"4. NT mode account:", u"No"},
                      {u"5. NT mode account:", u"No"}};
    // Compares the whole grid, which also proves that the unused accounts add no username,
    // password or realm rows.
    EXPECT_EQ(G(IDC_VOIP_LINE_SIP), ntRows);
    ASSERT_NE(ShowType(138), nullptr);
    EXPECT_EQ(G(IDC_VOIP_LINE_SIP), (Rows{{u"SIP parameter", u"Value"}, {u"Type of service:", u"B8 "}}));
    ASSERT_NE(ShowType(331), nullptr);
    EXPECT_EQ(Column(G(IDC_VOIP_LINE_SIP), 1), (Labels{u"No", u"192.168.0.1"}));
    ASSERT_NE(ShowType(331, 1), nullptr);
    EXPECT_EQ(Column(G(IDC_VOIP_LINE_SIP), 1), (Labels{u"No", u"!!! Unknown value !!!"}));
    ASSERT_NE(ShowType(418), nullptr);
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_SIP), u"DNS resolution:"), u"(none)");
    ASSERT_NE(ShowType(462), nullptr);
    EXPECT_EQ(G(IDC_VOIP_LINE_SIP),
              (Rows{{u"SIP parameter", u"Value"}, {u"DNS resolution:", u"NAPTR record"}}));

    const std::u16string csv = ExportCsv();
    // 557 exports after 138, 331 (twice), 418 and 462.
    const Labels l557 = viewerhost::CsvSectionLines(csv, u"VoIP", 5);
    // The password is masked in the export as well as on the page.
    EXPECT_NE(std::find(l557.begin(), l557.end(), u";3. NT mode password:;*****;"), l557.end());
    EXPECT_NE(std::find(l557.begin(), l557.end(), u";2. NT mode account:;No;"), l557.end());
}

TEST_P(LineConfig, CodecListEndsAtItsFirstUnusedEntry) {
    auto list = [](WORD type, DWORD flags, const Bytes& entries) {
        const TypeCase& c = CaseOf(type);
        Bytes b = FullBody(c, flags, 0);
        // FullBody marks the full list as used, so it has to be cleared first; otherwise its
        // entries would show up behind the given ones.
        std::fill(b.begin() + long(c.codecsAt), b.begin() + long(c.codecsAt) + 2 * c.codecs, BYTE(0));
        std::copy(entries.begin(), entries.end(), b.begin() + long(c.codecsAt));
        return b;
    };
    Bytes all14;
    for (BYTE code = 0; code < 14; ++code)
        all14.insert(all14.end(), {code, 1});
    ASSERT_NE(OpenRecords({{77, list(77, 0, {4, 0, 1, 1})},
                           {105, list(105, 0x200, {1, 1, 2, 0, 3, 1})},
                           {358, list(358, 0x200, all14)},
                           {347, list(347, 0x200, {14, 1, 255, 1, 6, 1})}}),
              nullptr);
    ASSERT_NE(ShowType(77), nullptr);
    // Type 77 has no flag word to switch the list off, so the grid stays visible even though the
    // first entry is unused and both rows are empty.
    EXPECT_TRUE(CodecGridVisible());
    EXPECT_EQ(G(IDC_VOIP_LINE_CODECS), (Rows{{}, {}}));
    ASSERT_NE(ShowType(105), nullptr);
    EXPECT_EQ(G(IDC_VOIP_LINE_CODECS), (Rows{{u"Codec 1:"}, {u"G.711 ALaw"}}));
    ASSERT_NE(ShowType(358), nullptr);
    const Rows codecs = G(IDC_VOIP_LINE_CODECS);
    ASSERT_EQ(codecs.size(), 2u);
    ASSERT_EQ(codecs[1].size(), 14u);
    EXPECT_EQ(codecs[0][13], u"Codec 14:");
    EXPECT_EQ(codecs[1][6], u"G.726-32");
    EXPECT_EQ(codecs[1][13], u"G.726-40");
    ASSERT_NE(ShowType(347), nullptr);
    // Codes without a name, 14 and 255, take their place in the list and do not end it; only the
    // in-use byte does.
    EXPECT_EQ(G(IDC_VOIP_LINE_CODECS)[1],
              (Labels{u"!!! Unknown value !!!", u"!!! Unknown value !!!", u"G.726"}));
    const std::u16string csv = ExportCsv();
    // The export writes types 138 and later: 347, then 358.
    EXPECT_EQ(viewerhost::CsvSectionLines(csv, u"VoIP", 0).back(),
              u";Used codecs:;!!! Unknown value !!!;!!! Unknown value !!!;G.726;");
}

TEST_P(LineConfig, ShortRecordsReadNothingOutsideThemselves) {
    // A 462 cut inside its SIP flag word: the line rows up to the cut, no
    // SIP rows, no rated values.
    Bytes cut = FullBody(CaseOf(462), 0x7FFF, 0xFFFFFFFF);
    // The SIP block starts at 197, so two of its four flag bytes remain. The codec list fills 169
    // to 196 and is still complete, hence the 14 headings below.
    cut.resize(199);
    std::copy_n("bob", 3, cut.begin() + 4);
    ASSERT_NE(OpenProtocol(GetParam(), {viewerhost::Rec(GetParam(), 462, cut)}), nullptr);
    ASSERT_NE(ShowType(462), nullptr);
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_GENERAL), u"User Name:"), u"bob");
    // The row is dropped altogether because its field lies beyond the cut, whereas an empty name
    // would still give a row.
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_GENERAL), u"Profile name:"), u"(none)");
    EXPECT_EQ(Value(G(IDC_VOIP_LINE_TELEPHONE), u"MOS rated value:"), u"(none)");
    EXPECT_EQ(G(IDC_VOIP_LINE_SIP).size(), 1u);
    EXPECT_EQ(G(IDC_VOIP_LINE_CODECS)[0].size(), 14u);
}

INSTANTIATE_TEST_SUITE_P(Versions, LineConfig, ::testing::Values(5, 6));

} // namespace voiplineconfig_test
} // namespace mediatest

namespace mediatest {
namespace voiplineconfig_test {

class LineConfigPrint : public LineConfig {
protected:
    void SetUp() override {
        // The base fixture goes first, as the printer is built with tmp. GTEST_SKIP leaves SetUp
        // before the printer exists and keeps the test body from running.
        LineConfig::SetUp();
        if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
        printer = std::make_unique<viewerhost::PdfPrinter>(tmp);
    }
    void TearDown() override {
        // Also runs after a skipped SetUp; resetting the empty pointer then does nothing. The
        // printer is released only after the base fixture is done.
        LineConfig::TearDown();
        printer.reset();
    }
    std::unique_ptr<viewerhost::PdfPrinter> printer;
};

TEST_P(LineConfigPrint, RowsOfTheFourGridsArePrinted) {
    // SIP flag 0x1 alone limits the SIP grid to its registrar rows, one of which is looked for in
    // the print.
    Bytes b = FullBody(CaseOf(557), 0x7FFF, 0x1);
    std::copy_n("Office line", 11, b.begin() + 1057);
    ASSERT_NE(OpenRecords({{557, b}}), nullptr);
    // SendMessage returns only after the command has been handled, so the text can be fetched on
    // the next line.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const std::string text = printer->Text();
    for (const char* expected :
         {"Office line", "Jitter buffer nom:", "Codec 14:", "G.726-32", "Use registrar:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Runs the print test with version 6 only. The tests written for LineConfig are not repeated for
// this derived fixture.
INSTANTIATE_TEST_SUITE_P(Versions, LineConfigPrint, ::testing::Values(6));

} // namespace voiplineconfig_test
} // namespace mediatest
