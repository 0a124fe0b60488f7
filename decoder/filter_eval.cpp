// The protocol-oriented filter evaluation. A level whose active word is 0
// lets every record pass; a level judges only the fields the record has
// (a frame that ends early is judged on what was read of it).
#include "filter_eval.h"
#include "filter_parse.h"

namespace qx {
namespace {

// Judges a parsed record against the filter settings, layer by layer. EvaluateFilter parses a raw
// record first, while EvaluateParsedFilter takes a finished parse; both end in the same chain of
// layer 1, layer 2 and layer 3 checks. The first layer that rejects the record ends the chain, and
// the parse's level stops it where the record was no longer understood. For V5 the
// envelope-function class decides whether the ISDN rules or the V5 rules apply.
bool On(DWORD word) {
    return word != 0;
}

// A match result against a mode word: the record passes when they differ
// (mode 0: pass on a match; mode 1: pass when nothing matches).
bool PassesMode(bool match, DWORD mode) {
    // With mode 0 a match gives 1 != 0 and passes; with mode 1 it gives 1 != 1 and fails. A mode
    // above 1 differs from both, so everything passes.
    return DWORD(match ? 1 : 0) != mode;
}

int Layer1(const FILTER_SETTINGS& s, const FilterFrameInfo& f) {
    if (!On(s.layer1Active)) return 1;
    if (f.isFrame) return On(f.crcError ? s.crcErrorPass : s.crcOkPass) ? 1 : 0;
    switch (f.type) {
    case 0xF1:
    case 0x66:
    case 0x67:
        return On(s.layer1StatusPass) ? 1 : 0;
    default:
        return 1;
    }
}

int FrameType(const FILTER_SETTINGS& s, const FilterFrameInfo& f) {
    if (!On(s.typeActive) || !f.typeDecoded) return 1;
    switch (f.format) {
    case 0:
        // The masks here and below keep the index within 2, 4 or 64 entries, whatever the parse
        // delivered.
        return On(s.iPass[f.frameType & 1]) ? 1 : 0;
    case 1:
        return On(s.sPass[f.frameType & 3]) ? 1 : 0;
    case 3:
        return On(s.uPass[f.frameType & 63]) ? 1 : 0;
    default:
        return 1;
    }
}

int IsdnLayer2(const FILTER_SETTINGS& s, const FilterFrameInfo& f) {
    if (!On(s.layer2Active)) return 1;
    if (f.addressDecoded) {
        if (On(s.sapiActive) && !On(s.sapiPass[f.sapi & 63])) return 0;
        // The TEI and frame-type levels judge only these SAPIs.
        if (f.sapi != 0 && f.sapi != 16 && f.sapi != 63) return 1;
    }
    // A frame that ended before its TEI is not rejected here; FrameType then passes it as well
    // unless its type was read.
    if (On(s.teiActive) && f.teiDecoded && !On(s.teiPass[f.tei & 127])) return 0;
    return FrameType(s, f);
}

bool EnvelopeAddressPasses(const FILTER_SETTINGS& s, const FilterFrameInfo& f) {
    const FILTER_EF_BLOCK& ef = s.ef;
    if (!On(ef.active) || !f.efDecoded) return true;
    if (f.efClass == V5EF_ISDN) {
        bool anyOn = false, match = false;
        for (const FILTER_ADDR_ENTRY& a : ef.isdnAddr) {
            if (!On(a.on)) continue;
            anyOn = true;
            match = match || a.value == f.efAddress;
        }
        // The address list decides only if at least one entry is on. Otherwise the ISDN class
        // falls through to its plain class switch below.
        if (anyOn) return PassesMode(match, ef.mode);
    }
    return On(ef.pass[f.efClass]);
}

int V5Layer2(const FILTER_SETTINGS& s, const FilterFrameInfo& f) {
    if (!EnvelopeAddressPasses(s, f)) return 0;
    // Frames of the V5 protocols have no SAPI or TEI, so only the frame type is left to judge for
    // them. ISDN user ports, and frames whose envelope address was not read, take the full ISDN
    // check.
    if (!f.efDecoded || f.efClass == V5EF_ISDN) return IsdnLayer2(s, f);
    if (!On(s.layer2Active)) return 1;
    return FrameType(s, f);
}

bool CallReferenceMatches(const FILTER_SETTINGS& s, const FilterFrameInfo& f) {
    // Length must be tested before value: a reference of length 0 also has crValue 0 in the
    // filter's own parse and would otherwise count as the global one.
    if (f.crLength == 0) return On(s.crDummy);
    if (f.crLength > 2) return false;
    if (f.crValue == 0) return On(s.crGlobal);
    // Length and value must both agree, so value 5 in one octet does not match an entry for value
    // 5 in two octets.
    for (const FILTER_CR_ENTRY& e : s.crEntries)
        if (On(e.on) && e.length == f.crLength && e.value == f.crValue) return true;
    return false;
}

int MessageType(const FILTER_SETTINGS& s, const FilterFrameInfo& f) {
    int p = FilterProtocolOfDiscriminator(f.pd);
    if (p < 0 || !f.messageDecoded) return 1;
    const FILTER_MESSAGES& m = s.messages[p];
    if (!On(m.active)) return 1;
    if (!On(m.standard[f.messageType])) return 0;
    // Type 0 is the escape to a national type. It must pass standard[0] first and then its
    // national entry; if the frame ended before the national type, the first check is enough.
    if (f.messageType != 0 || !f.nationalDecoded) return 1;
    return On(m.national[f.nationalType]) ? 1 : 0;
}

int Elements(const FILTER_SETTINGS& s, const FilterFrameInfo& f) {
    int p = FilterProtocolOfDiscriminator(f.pd);
    if (p < 0) return 1;
    const FILTER_INFO_ELEMENTS& region = s.infoElements[p];
    if (!On(region.active)) return 1;
    // One enabled element is enough to pass the message, in whichever codeset it was noted. The
    // masks bound the indexes to 8 codesets and 128 values.
    for (int i = 0; i < f.variableCount; ++i) {
        const FilterNotedIe& ie = f.variable[i];
        if (On(region.codeset[ie.codeset & 7].variable[ie.value & 127])) return 1;
    }
    for (int i = 0; i < f.singleCount; ++i) {
        const FilterNotedIe& ie = f.single[i];
        if (On(region.codeset[ie.codeset & 7].singleOctet[ie.value & 127])) return 1;
    }
    return 0; // also a message without elements
}

int IsdnLayer3(const FILTER_SETTINGS& s, const FilterFrameInfo& f) {
    if (!f.carriesLayer3 || !On(s.layer3Active)) return 1;
    if (!f.addressDecoded || f.sapi != 0 || !On(s.basicCallActive)) return 1;
    if (!f.pdDecoded) return 1;
    if (On(s.pdActive) && !On(s.pdPass[f.pd])) return 0;
    // Mode 0 hides the references that do not match, mode 1 those that do.
    if (On(s.crActive) && f.crDecoded && !PassesMode(CallReferenceMatches(s, f), s.crMode)) return 0;
    if (On(s.messagesActive) && !MessageType(s, f)) return 0;
    // Stands last because its answer is final, while the checks before it can only reject.
    if (On(s.infoElementsActive)) return Elements(s, f);
    return 1;
}

bool V5AddressPasses(const FILTER_V5_PROTOCOL& b, const FilterFrameInfo& f) {
    // The third result, -1, lets each caller choose its own fallback when no entry is on. The
    // entries are used in two groups: 0 to 2 and 3 to 5.
    auto judge = [&](int first) -> int { // -1 when no entry of the three is on
        bool anyOn = false, match = false;
        for (int i = first; i < first + 3; ++i) {
            if (!On(b.addr[i].on)) continue;
            anyOn = true;
            match = match || b.addr[i].value == f.v5Address;
        }
        return anyOn ? PassesMode(match, b.addrMode) : -1;
    };
    if (f.efClass != V5EF_CONTROL) {
        // With no entry on nothing matches: show mode hides every frame,
        // hide mode shows every one.
        int r = judge(0);
        return r >= 0 ? r == 1 : PassesMode(false, b.addrMode);
    }
    if (f.v5AddressType == 1) { // PSTN user port
        int r = judge(3);
        return r >= 0 ? r == 1 : On(b.pstnPorts);
    }
    // This address is ruled by its own switch alone and never reaches the entry list, so addrMode
    // does not affect it.
    if (f.v5Address == 8177) return On(b.commonControl);
    int r = judge(0);
    return r >= 0 ? r == 1 : On(b.isdnPorts);
}

int V5Layer3Passes(const FILTER_SETTINGS& s, const FilterFrameInfo& f) {
    if (!On(s.v5Layer3Active) || !f.efDecoded) return 1;
    if (f.efClass == V5EF_ISDN) return IsdnLayer3(s, f);
    // Must precede the lookup below, since efClass indexes s.v5 directly.
    if (f.efClass >= V5_PROTOCOLS) return 1; // reserved envelope-function addresses
    const FILTER_V5_PROTOCOL& b = s.v5[f.efClass];
    if (!On(b.active)) return 1;
    if (On(b.addrActive) && f.v5AddressDecoded && !V5AddressPasses(b, f)) return 0;
    if (On(b.msgActive) && f.messageDecoded && !On(b.standard[f.messageType])) return 0;
    // Unlike the ISDN check, the noted codeset plays no part here. A message with no enabled
    // element, or with no elements at all, is rejected.
    if (On(b.ieActive)) {
        for (int i = 0; i < f.variableCount; ++i)
            if (On(b.variable[f.variable[i].value & 127])) return 1;
        for (int i = 0; i < f.singleCount; ++i)
            if (On(b.singleOctet[f.single[i].value & 127])) return 1;
        return 0;
    }
    return 1;
}

} // namespace

int EvaluateParsedFilter(const FILTER_SETTINGS& s, const FilterFrameInfo& f, int protocol) {
    // The result -1 is neither pass nor reject; FilterByLevel treats anything but 0 as a pass.
    if (protocol != 0 && protocol != 1) return -1;
    // All protocol-oriented rules hang below these two switches.
    if (!On(s.protocolActive) || !On(s.frameActive)) return 1;
    if (f.level < 1) return 1;
    if (!Layer1(s, f)) return 0;
    // Layer-1 state records end here, as do frames without a layer 2 that could be read.
    if (!f.isFrame || f.level < 2) return 1;
    if (!(protocol == 1 ? V5Layer2(s, f) : IsdnLayer2(s, f))) return 0;
    if (f.level < 3) return 1;
    return protocol == 1 ? V5Layer3Passes(s, f) : IsdnLayer3(s, f);
}

int EvaluateFilter(const FILTER_SETTINGS* settings, const _STRACE* record, size_t recordBytes, int protocol) {
    if (protocol != 0 && protocol != 1) return -1;
    if (!settings || !record) return 1;
    // The same switches are tested again after parsing; testing them here spares the parse when
    // they already settle the answer.
    if (!On(settings->protocolActive) || !On(settings->frameActive)) return 1;
    FilterFrameInfo frame;
    ParseRecordForFilter(record, recordBytes, protocol, &frame);
    return EvaluateParsedFilter(*settings, frame, protocol);
}

} // namespace qx
