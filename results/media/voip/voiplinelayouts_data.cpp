/*
 * Builds two tables of offsets, each on its first lookup, and finds entries in them by number. A
 * record type leads to a line layout, whose sipLayout is the id for the second lookup and whose
 * sipAt is where that SIP block starts. Offsets in a SIP layout count from the start of the block,
 * not of the body. Many SIP layouts are made by changing the one before, so the order of the steps
 * in the builders matters.
 */
#include "voiplinelayouts_data.h"

#include <algorithm>

namespace {

using K = VoipSipKind;

// A SIP layout with every field absent.
VoipSipLayout Sip(WORD id, BYTE flagWidth, bool addressBlocks, std::vector<VoipSipKind> order) {
    // The braces zero the whole struct, but 0 is a real offset, so the fill sets the run of shorts
    // from useRegistrar to typeOfService to -1. A new offset field has to be declared between
    // these two, or it would seem present in every layout.
    VoipSipLayout l{};
    short* first = &l.useRegistrar;
    short* last = &l.typeOfService;
    std::fill(first, last + 1, short(-1));
    l.id = id;
    l.flagWidth = flagWidth;
    l.addressBlocks = addressBlocks;
    l.order = std::move(order);
    return l;
}

// Order of the rows, which is not the order of the bytes: Qualify comes after TypeOfService here
// although its offset is lower.
const std::vector<K> kOrder119{K::Registrar,  K::OutboundProxy, K::ProxyPort, K::Stun,      K::Domain,
                               K::ListenPort, K::RemotePort,    K::AuthName,  K::UserAgent, K::TypeOfService,
                               K::Qualify,    K::Expiry,        K::Dtmf};
// Leaves out TypeOfService, which has no offset from layout 331 on, and ends with RemoveBindings.
const std::vector<K> kOrder347{K::Registrar,  K::OutboundProxy, K::ProxyPort,     K::Stun,      K::Domain,
                               K::ListenPort, K::RemotePort,    K::AuthName,      K::UserAgent, K::Qualify,
                               K::Expiry,     K::Dtmf,          K::RemoveBindings};

// The list is taken by value, so the shared base orders stay as they are.
std::vector<K> Then(std::vector<K> order, std::initializer_list<K> more) {
    order.insert(order.end(), more);
    return order;
}

// With realm set, its row goes between Domain and ListenPort; layout 462 is the one that passes
// false.
std::vector<K> Order462(bool realm) {
    std::vector<K> o{K::Registrar, K::OutboundProxy, K::ProxyPort, K::Dns, K::Stun, K::Domain};
    if (realm) o.push_back(K::Realm);
    return Then(o, {K::ListenPort, K::RemotePort, K::AuthName, K::UserAgent, K::Qualify, K::Expiry, K::Dtmf,
                    K::RemoveBindings, K::Trunking, K::Transport, K::NtMode});
}

// The fields of layouts 77 to 138, which keep registrar and proxy as texts.
std::vector<VoipSipLayout> OldSipLayouts() {
    // Each push_back stores a copy and l lives on. A step that starts with Sip() begins with all
    // fields absent, while one that only sets l.id keeps each offset it does not overwrite.
    std::vector<VoipSipLayout> v;
    VoipSipLayout l =
        Sip(77, 0, false, {K::Registrar, K::UserAgent, K::Domain, K::ListenPort, K::Stun, K::AuthName});
    l.useRegistrar = 0, l.registrar = 1, l.userAgent = 51, l.userAgentWidth = 20, l.domain = 71;
    l.domainWidth = 20, l.listenPort = 91, l.useStun = 93, l.stun = 94, l.authName = 144;
    v.push_back(l);

    const std::vector<K> order93{K::Registrar,  K::OutboundProxy, K::UserAgent, K::Domain,
                                 K::ListenPort, K::Stun,          K::AuthName,  K::TypeOfService};
    l = Sip(93, 0, false, order93);
    l.useRegistrar = 0, l.registrar = 1, l.useProxy = 51, l.proxy = 52, l.userAgent = 102;
    l.userAgentWidth = 20, l.domain = 122, l.domainWidth = 20, l.listenPort = 142, l.useStun = 144;
    l.stun = 145, l.authName = 195, l.typeOfService = 245;
    v.push_back(l);

    // Layout 93 with qualify (one byte at 245) and expiry (two bytes at 246) put in before
    // typeOfService, which moves from 245 to 248.
    l.id = 97, l.order = Then(order93, {K::Qualify, K::Expiry});
    l.qualify = 245, l.expiry = 246, l.typeOfService = 248;
    v.push_back(l);

    // The fields of layout 97, each two bytes later to make room for the flag word: useRegistrar
    // goes from 0 to 2 and typeOfService from 248 to 250.
    l = Sip(105, 2, false, Then(order93, {K::Qualify, K::Expiry}));
    l.useRegistrar = 2, l.registrar = 3, l.useProxy = 53, l.proxy = 54, l.userAgent = 104;
    l.userAgentWidth = 20, l.domain = 124, l.domainWidth = 20, l.listenPort = 144, l.useStun = 146;
    l.stun = 147, l.authName = 197, l.qualify = 247, l.expiry = 248, l.typeOfService = 250;
    v.push_back(l);

    // The proxy port and the remote port add two bytes each and the domain grows from 20 to 30, so
    // useStun moves by 14 against layout 105, from 146 to 160.
    l = Sip(119, 2, false, kOrder119);
    l.useRegistrar = 2, l.registrar = 3, l.useProxy = 53, l.proxy = 54, l.proxyPort = 104;
    l.userAgent = 106, l.userAgentWidth = 20, l.domain = 126, l.domainWidth = 30, l.listenPort = 156;
    l.remotePort = 158, l.useStun = 160, l.stun = 161, l.authName = 211, l.qualify = 261, l.expiry = 262;
    l.dtmf = 264, l.pulse = 265, l.typeOfService = 267;
    v.push_back(l);

    // The new byte takes offset 267 and pushes typeOfService to 268, yet its row comes last.
    l.id = 138, l.order = Then(kOrder119, {K::RemoveBindings});
    l.removeBindings = 267, l.typeOfService = 268;
    v.push_back(l);
    return v;
}

// Layouts 331 to 418: address blocks, a 16-bit flag word.
std::vector<VoipSipLayout> MiddleSipLayouts() {
    std::vector<VoipSipLayout> v;
    // An address block takes 81 bytes in place of the 50-byte text: the registrar starts at 3 and
    // useProxy follows at 84.
    VoipSipLayout l = Sip(331, 2, true, kOrder347);
    l.useRegistrar = 2, l.registrar = 3, l.useProxy = 84, l.proxy = 85, l.proxyPort = 166;
    l.userAgent = 168, l.userAgentWidth = 20, l.domain = 188, l.domainWidth = 30, l.listenPort = 218;
    l.remotePort = 220, l.useStun = 222, l.stun = 223, l.authName = 273, l.qualify = 323, l.expiry = 324;
    l.dtmf = 326, l.pulse = 327, l.removeBindings = 329;
    v.push_back(l);

    // The user agent and the domain each grow by 20 bytes. The domain therefore moves by 20, from
    // 188 to 208, and the fields after it by 40, such as listenPort from 218 to 258.
    l.id = 347, l.userAgentWidth = 40, l.domain = 208, l.domainWidth = 50, l.listenPort = 258;
    l.remotePort = 260, l.useStun = 262, l.stun = 263, l.authName = 313, l.qualify = 363, l.expiry = 364;
    l.dtmf = 366, l.pulse = 367, l.removeBindings = 369;
    v.push_back(l);

    // The trunking fields and the TLS pair follow removeBindings, so no earlier offset changes.
    // The basic number at 371 is 16 bytes wide, which puts the extension at 387.
    l.id = 387, l.order = Then(kOrder347, {K::Trunking, K::TlsPair});
    l.useTrunking = 370, l.basicNumber = 371, l.basicNumberWidth = 16, l.extension = 387, l.clir = 392;
    l.useTls = 393, l.tcpFallback = 394;
    v.push_back(l);

    // Built here, out of numeric order, because 418 starts from it. One transport byte at 393
    // replaces the TLS pair, whose two offsets must go back to -1 since l still holds those of
    // 387.
    l.id = 525, l.order = Then(kOrder347, {K::Trunking, K::Transport});
    l.useTls = -1, l.tcpFallback = -1, l.transport = 393;
    v.push_back(l);

    // The DNS byte after the proxy port moves every later field by one.
    l.id = 418, l.dns = 168, l.userAgent = 169, l.domain = 209, l.listenPort = 259, l.remotePort = 261;
    l.transport = 394, l.useStun = 263, l.stun = 264, l.authName = 314, l.qualify = 364, l.expiry = 365;
    l.dtmf = 367, l.pulse = 368, l.removeBindings = 370, l.useTrunking = 371, l.basicNumber = 372;
    l.extension = 388, l.clir = 393;
    v.push_back(l);
    return v;
}

// Layouts 462 to 557: a 32-bit flag word and NT mode.
std::vector<VoipSipLayout> NewSipLayouts() {
    std::vector<VoipSipLayout> v;
    // Against layout 418 the wider flag word moves the fields up to remotePort by two. Transport
    // now sits before the STUN fields, so from useStun to clir the shift is three, for example 263
    // to 266.
    VoipSipLayout l = Sip(462, 4, true, Order462(false));
    l.useRegistrar = 4, l.registrar = 5, l.useProxy = 86, l.proxy = 87, l.proxyPort = 168, l.dns = 170;
    l.userAgent = 171, l.userAgentWidth = 40, l.domain = 211, l.domainWidth = 50, l.listenPort = 261;
    l.remotePort = 263, l.transport = 265, l.useStun = 266, l.stun = 267, l.authName = 317, l.qualify = 367;
    l.expiry = 368, l.dtmf = 370, l.pulse = 371, l.removeBindings = 373, l.useTrunking = 374;
    l.basicNumber = 375, l.basicNumberWidth = 16, l.extension = 391, l.clir = 396, l.ntMode = 397;
    l.ntAuth = 398, l.ntUsed = 399, l.ntAccounts = 409;
    v.push_back(l);

    // A 50-byte realm at 261 moves listenPort and all that follows it by 50, so ntAccounts goes
    // from 409 to 459.
    l.id = 482, l.order = Order462(true), l.realm = 261, l.listenPort = 311, l.remotePort = 313;
    l.transport = 315, l.useStun = 316, l.stun = 317, l.authName = 367, l.qualify = 417, l.expiry = 418;
    l.dtmf = 420, l.pulse = 421, l.removeBindings = 423, l.useTrunking = 424, l.basicNumber = 425;
    l.extension = 441, l.clir = 446, l.ntMode = 447, l.ntAuth = 448, l.ntUsed = 449, l.ntAccounts = 459;
    v.push_back(l);

    // The pPreferred byte goes in after clir and moves the four NT fields by one.
    l.id = 502, l.pPreferred = 447, l.ntMode = 448, l.ntAuth = 449, l.ntUsed = 450, l.ntAccounts = 460;
    v.push_back(l);

    // The via byte comes after the NT accounts, so the other offsets stay.
    l.id = 508, l.order = Then(Order462(true), {K::ViaHeader}), l.via = 775;
    v.push_back(l);

    // The basic number widens from 16 to 31 bytes, moving extension, clir and pPreferred by 15.
    // The range mode byte and two 8-byte numbers then add 17, so ntMode moves by 32, from 448 to
    // 480.
    l.id = 557, l.order = Then(Order462(true), {K::ViaHeader, K::OnlyFromRegistrar, K::ClipNoScreening});
    l.basicNumberWidth = 31, l.extension = 456, l.clir = 461, l.pPreferred = 462, l.rangeMode = 463;
    l.startNumber = 464, l.endNumber = 472, l.ntMode = 480, l.ntAuth = 481, l.ntUsed = 482;
    l.ntAccounts = 492, l.via = 807, l.onlyFromRegistrar = 808, l.useClip = 809, l.clipNumber = 810;
    v.push_back(l);
    return v;
}

// Built on the first call and not changed afterwards, so the pointers handed out by
// FindVoipSipLayout stay valid while the program runs.
const std::vector<VoipSipLayout>& SipLayouts() {
    static const std::vector<VoipSipLayout> all = [] {
        std::vector<VoipSipLayout> v = OldSipLayouts();
        for (auto* more : {MiddleSipLayouts, NewSipLayouts})
            for (VoipSipLayout& l : more())
                v.push_back(std::move(l));
        return v;
    }();
    return all;
}

// The main layouts: fields up to the SIP block.
struct Main {
    // The constants below fill these members by position, so a new member needs a value at the
    // same place in each of them.
    short flagsAt, provider, protocol, userName, password, passwordWidth, callerId, answerCall, rtpPorts,
        silence, jitterMin, jitterMax, jitterType, jitter, codecsAt;
    BYTE codecCount;
};
//                   flags prov proto user pw  pww caller answer rtp  sil  jmin jmax jtyp jit  codecs n
constexpr Main k77{-1, -1, 1, 2, 52, 20, -1, 72, -1, 73, 74, 76, 78, -1, 79, 7};
// A 50-byte caller id at 72 moves answerCall to 122 and the later fields by 50 as well.
constexpr Main k93{-1, -1, 1, 2, 52, 20, 72, 122, -1, 123, 124, 126, 128, -1, 129, 7};
constexpr Main k105{1, -1, 3, 4, 54, 20, 74, 124, -1, 125, 126, 128, 130, -1, 131, 8};
// The jitter block at 126 takes nine bytes in place of the three separate fields, which puts the
// codecs at 135.
constexpr Main k119{1, -1, 3, 4, 54, 20, 74, 124, -1, 125, -1, -1, -1, 126, 135, 8};
// The flag word now starts the body, so the fields up to callerId move down by one; without
// answerCall the rest move down by two.
constexpr Main k274{0, -1, 2, 3, 53, 20, 73, -1, -1, 123, -1, -1, -1, 124, 133, 8};
constexpr Main k292{0, -1, 2, 3, 53, 20, 73, -1, 123, 127, -1, -1, -1, 128, 137, 8};
constexpr Main k324{0, -1, 2, 3, 53, 26, 79, -1, 129, 133, -1, -1, -1, 134, 143, 8};
constexpr Main k358{0, -1, 2, 3, 53, 26, 79, -1, 129, 133, -1, -1, -1, 134, 143, 14};
// The password grows from 26 to 51 bytes, so callerId and the later fields move by 25.
constexpr Main k387{0, -1, 2, 3, 53, 51, 104, -1, 154, 158, -1, -1, -1, 159, 168, 14};
// A provider byte at 2 moves protocol and all fields after it by one.
constexpr Main k514{0, 2, 3, 4, 54, 51, 105, -1, 155, 159, -1, -1, -1, 160, 169, 14};

VoipLineLayout MakeLineLayout(WORD type, VoipLineFamily family, const Main& m, WORD sip, short sipAt,
                              short profileAt = -1, short ratingAt = -1, BYTE ratingSize = 0,
                              BYTE providerMax = 15) {
    // Filled by position in the member order of VoipLineLayout. Type 232 shares its other offsets
    // with 557 and adds one field at 1101, right after the four rating bytes at 1097.
    return VoipLineLayout{type,
                          family,
                          type <= 138 && type != 161 ? true : false,
                          m.flagsAt,
                          m.provider,
                          providerMax,
                          m.protocol,
                          m.userName,
                          m.password,
                          m.passwordWidth,
                          m.callerId,
                          m.answerCall,
                          m.rtpPorts,
                          m.silence,
                          m.jitterMin,
                          m.jitterMax,
                          m.jitterType,
                          m.jitter,
                          m.codecsAt,
                          m.codecCount,
                          sip,
                          sipAt,
                          profileAt,
                          ratingAt,
                          ratingSize,
                          short(type == 232 ? 1101 : -1)};
}

const std::vector<VoipLineLayout>& LineLayouts() {
    using F = VoipLineFamily;
    // A codec entry takes two bytes and the SIP block follows the list: for type 77, 79 + 7 * 2 =
    // 93. The profile follows the SIP block, and the rating is 40 bytes after it. The type and the
    // SIP id may differ, as several types share one block; type 274 uses block 138.
    static const std::vector<VoipLineLayout> all{
        MakeLineLayout(77, F::Fixed, k77, 77, 93),
        MakeLineLayout(93, F::Fixed, k93, 93, 143),
        MakeLineLayout(97, F::Fixed, k93, 97, 143),
        MakeLineLayout(105, F::Flagged, k105, 105, 147),
        MakeLineLayout(119, F::Flagged, k119, 119, 151),
        MakeLineLayout(138, F::Flagged, k119, 138, 151),
        MakeLineLayout(161, F::Flagged, k119, 138, 151),
        MakeLineLayout(274, F::Profile, k274, 138, 149, 418, 458, 1),
        MakeLineLayout(292, F::Profile, k292, 138, 153, 422, 462, 1),
        MakeLineLayout(324, F::Profile, k324, 138, 159, 428, 468, 1),
        MakeLineLayout(331, F::Profile, k324, 331, 159, 489, 529, 1),
        MakeLineLayout(347, F::Profile, k324, 347, 159, 529, 569, 1),
        MakeLineLayout(358, F::Profile, k358, 347, 171, 541, 581, 1),
        MakeLineLayout(374, F::Profile, k358, 347, 171, 541, 581, 4),
        MakeLineLayout(387, F::Profile, k387, 387, 196, 591, 631, 4),
        MakeLineLayout(514, F::Profile, k514, 387, 197, 592, 632, 4, 8),
        MakeLineLayout(525, F::Profile, k514, 525, 197, 591, 631, 4, 8),
        MakeLineLayout(418, F::Profile, k514, 418, 197, 592, 632, 4),
        MakeLineLayout(462, F::Profile, k514, 462, 197, 921, 961, 4),
        MakeLineLayout(482, F::Profile, k514, 482, 197, 971, 1011, 4),
        MakeLineLayout(502, F::Profile, k514, 502, 197, 972, 1012, 4),
        MakeLineLayout(508, F::Profile, k514, 508, 197, 973, 1013, 4),
        MakeLineLayout(557, F::Profile, k514, 557, 197, 1057, 1097, 4),
        MakeLineLayout(232, F::Profile, k514, 557, 197, 1057, 1097, 4),
    };
    return all;
}

} // namespace

// The whole word is compared, so the caller has to clear the top bit of a record type first.
const VoipLineLayout* FindVoipLineLayout(WORD type) {
    for (const VoipLineLayout& l : LineLayouts())
        if (l.type == type) return &l;
    return nullptr;
}

// Expects a sipLayout value, not a record type: type 514 uses block 387, and asking for 514 gives
// null.
const VoipSipLayout* FindVoipSipLayout(WORD id) {
    for (const VoipSipLayout& l : SipLayouts())
        if (l.id == id) return &l;
    return nullptr;
}
