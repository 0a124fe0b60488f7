/*
 * Decodes a VoIP line configuration record into a flat list of rows plus a list of codec names,
 * from which both the screen grids and the CSV export are made. DecodeVoipLineConfig first settles
 * where the body starts, then finds the record type's layout, whose offsets tell RowBuilder what
 * to read. LineRows decides by flag bits which fields are wanted and hands the SIP block to
 * SipRows. An offset of -1 or a field outside the body gives no row, so most calls need no check
 * of their own. The order of the calls is the order of the rows.
 */
#include "voiplineconfig_data.h"

#include "../../copper/coppercsv.h"
#include "../../isdn/isdncommon.h"
#include "formatters.h"
#include "mpstrings.h"
#include "resultblocks.h"
#include "resultblocks_out.h"
#include "voiplinelayouts_data.h"

#include <initializer_list>
#include <iterator>

namespace {

// From Protocol on, each kind reads one byte as an index into a list of texts, and an index past
// the list gives the unknown text.
enum class LineFieldKind : BYTE {
    YesNoCode, // 0 "No", 1 "Yes", else unknown
    YesNoFlag, // 0 "No", else "Yes"
    Text,      // 8-bit text of the field's width
    Number,    // "%d"
    Ms,        // "%d ms"; CSV "%d" and "ms"
    Seconds,   // "%d s"; CSV "%d" and "s"
    Hex,       // "%.2X "
    Address,   // address block, or a 50-byte text in the older layouts
    Password,  // "*****" whatever the field holds
    Protocol,
    Provider,
    AnswerCall,
    Silence,
    JitterType,
    Dns,
    Transport,
    Dtmf,
    Via,
    RangeMode,
};

constexpr UINT kLineUnknownId = 59490;
constexpr UINT kNothing = 495;

CString LineText(UINT id) {
    return MpLoadString(id);
}

CString Code(std::initializer_list<UINT> ids, unsigned code) {
    return code < ids.size() ? LineText(ids.begin()[code]) : LineText(kLineUnknownId);
}

CString LineNumberText(const char16_t* format, unsigned v) {
    CString s;
    s.Format(format, v);
    return s;
}

// The value is in tenths, so 42 prints as "4.2".
CString LineTenthsText(const char16_t* format, unsigned v) {
    CString s;
    s.Format(format, double(float(v) / 10.0f));
    return s;
}

// Indexed by the provider code. The layout's providerMax can cut it shorter: with a maximum of 8,
// code 9 gives the unknown text though the table has an entry for it.
const UINT kProviders[] = {6453, 6454, 6455, 6456, 6457, 6458, 6459, 6460,
                           6466, 6547, 6916, 6917, 6918, 6919, 6920, 7690};

// Reads the fields of one record and appends its rows; a field not wholly
// in the body gives no row.
class RowBuilder {
public:
    RowBuilder(const CMpRecordReader& r, const VoipLineLayout& line, VoipLineContents& out)
        : m_r(r), m_line(line), m_out(out) {}

    // A negative offset marks a field the layout lacks. It has to be caught before the cast, which
    // would turn it into a huge size_t.
    bool Holds(short at, size_t width) const { return at >= 0 && m_r.Has(size_t(at), width); }

    // By default the CSV repeats the screen value; a csvValue has no effect unless csvSame is
    // false.
    void Add(VoipLineGrid grid, const CString& label, const CString& value, const CString& csvValue = {},
             const CString& unit = {}, bool csvSame = true) {
        VoipLineRow row{grid, label, value, csvSame ? value : csvValue, unit};
        m_out.rows.push_back(row);
    }

    // One field under its label; false when the record does not hold it.
    bool Field(VoipLineGrid grid, const CString& label, short at, LineFieldKind value, size_t width = 1) {
        const bool word =
            value == LineFieldKind::Number || value == LineFieldKind::Ms || value == LineFieldKind::Seconds;
        const bool block = value == LineFieldKind::Address && m_addressBlocks;
        // Texts need their first byte (they end at the body's end), numbers
        // and address blocks their whole width.
        const size_t size = word ? 2 : block ? size_t(MP_IP_ADDRESS_BLOCK) : 1;
        if (!Holds(at, size)) return false;
        const size_t o = size_t(at);
        const BYTE b = m_r.GetByte(o);
        switch (value) {
        case LineFieldKind::YesNoCode:
            Add(grid, label, Code({60225, 60226}, b));
            break;
        case LineFieldKind::YesNoFlag:
            Add(grid, label, LineText(b ? 59956 : 60457));
            break;
        case LineFieldKind::Text:
            Add(grid, label, m_r.GetText(o, width));
            break;
        case LineFieldKind::Number:
            Add(grid, label, LineNumberText(u"%d", m_r.GetWord(o)));
            break;
        case LineFieldKind::Ms:
        case LineFieldKind::Seconds: {
            const unsigned v = m_r.GetWord(o);
            const bool ms = value == LineFieldKind::Ms;
            // 150 becomes "150 ms" on the screen, and "150" with the unit as a separate value in
            // the CSV.
            Add(grid, label, LineNumberText(ms ? u"%d ms" : u"%d s", v), LineNumberText(u"%d", v),
                ms ? u"ms" : u"s", false);
            break;
        }
        case LineFieldKind::Hex:
            Add(grid, label, LineNumberText(u"%.2X ", b));
            break;
        case LineFieldKind::Address:
            Add(grid, label, m_addressBlocks ? AddressText(o) : m_r.GetText(o, 50));
            break;
        case LineFieldKind::Password:
            Add(grid, label, u"*****");
            break;
        case LineFieldKind::Protocol:
            Add(grid, label, Code({60254, 60255, 60256, 60257}, b));
            break;
        case LineFieldKind::Provider:
            Add(grid, label,
                b <= m_line.providerMax && b < std::size(kProviders) ? LineText(kProviders[b])
                                                                     : LineText(kLineUnknownId));
            break;
        case LineFieldKind::AnswerCall:
            Add(grid, label, Code({60259, 60260, 60261}, b));
            break;
        case LineFieldKind::Silence:
            // Outside the Fixed family the screen has three texts while the CSV keeps two, so code
            // 1 shows 5176 on the screen and 60226 in the CSV.
            if (m_line.family == VoipLineFamily::Fixed)
                Add(grid, label, Code({60225, 60226}, b));
            else
                Add(grid, label, Code({5175, 5176, 5177}, b), Code({60225, 60226}, b), {}, false);
            break;
        case LineFieldKind::JitterType:
            Add(grid, label, Code({60266, 60267}, b));
            break;
        case LineFieldKind::Dns:
            Add(grid, label, Code({6541, 6542, 7527}, b));
            break;
        case LineFieldKind::Transport:
            Add(grid, label, Code({6499, 6500, 6501, 6502}, b));
            break;
        case LineFieldKind::Dtmf:
            Add(grid, label, Code({7586, 7587, 7588, 7589}, b));
            break;
        case LineFieldKind::Via:
            Add(grid, label, Code({7591, 7592}, b));
            break;
        case LineFieldKind::RangeMode:
            Add(grid, label, Code({7691, 7692, 7693}, b));
            break;
        }
        return true;
    }

    bool Field(VoipLineGrid grid, UINT label, short at, LineFieldKind value, size_t width = 1) {
        return Field(grid, LineText(label), at, value, width);
    }

    // Off until SipRows sets it from the SIP layout, so an address is a plain text by default.
    void SetAddressBlocks(bool on) { m_addressBlocks = on; }
    const CMpRecordReader& Reader() const { return m_r; }

private:
    // The first byte tells the form of the rest. Field has checked that the whole block is in the
    // body before it calls this, so there is no further test here.
    CString AddressText(size_t o) const {
        const BYTE* b = m_r.GetBytes(o, MP_IP_ADDRESS_BLOCK);
        switch (b[0]) {
        case 0:
            return MpIpv4Text(b + 1);
        case 1:
            return MpIpv6Text(b + 1);
        case 2:
            return MpNameText(b + 1, 80);
        default:
            return LineText(kLineUnknownId);
        }
    }

    // References, not copies: the reader, the layout and the contents must outlive the builder.
    const CMpRecordReader& m_r;
    const VoipLineLayout& m_line;
    VoipLineContents& m_out;
    bool m_addressBlocks = false;
};

// ---- SIP rows: each kind's bit and rows.

using SipAt = short VoipSipLayout::*;
// at is a member pointer, so one row description serves several layouts, each with its own offset.
// widthAt, where set, wins over width.
struct SipRow {
    UINT label;
    SipAt at;
    LineFieldKind value;
    short width = 1;         // text width
    SipAt widthAt = nullptr; // text width from the layout
};
// bit is a bit number, not a mask. TlsPair and Transport both have bit 15, so the layout's order
// list decides which of them is shown.
struct SipKindRows {
    VoipSipKind kind;
    BYTE bit;
    std::vector<SipRow> rows;
};

using SipLayout = VoipSipLayout;
using SipKind = VoipSipKind;
// Built on the first call and kept. The order of the kinds has no effect on the display, as
// SipRows goes by the layout's order; the rows inside a kind do appear as listed.
const std::vector<SipKindRows>& SipKinds() {
    static const std::vector<SipKindRows> kinds{
        {SipKind::Registrar,
         0,
         {{60224, &SipLayout::useRegistrar, LineFieldKind::YesNoCode},
          {60227, &SipLayout::registrar, LineFieldKind::Address}}},
        {SipKind::OutboundProxy,
         1,
         {{61697, &SipLayout::useProxy, LineFieldKind::YesNoCode},
          {61698, &SipLayout::proxy, LineFieldKind::Address}}},
        {SipKind::ProxyPort, 10, {{583, &SipLayout::proxyPort, LineFieldKind::Number}}},
        {SipKind::Dns, 17, {{6543, &SipLayout::dns, LineFieldKind::Dns}}},
        {SipKind::Stun,
         5,
         {{60231, &SipLayout::useStun, LineFieldKind::YesNoCode},
          {60232, &SipLayout::stun, LineFieldKind::Text, 50}}},
        {SipKind::Domain, 3, {{60229, &SipLayout::domain, LineFieldKind::Text, 0, &SipLayout::domainWidth}}},
        {SipKind::Realm, 18, {{7352, &SipLayout::realm, LineFieldKind::Text, 50}}},
        {SipKind::ListenPort, 4, {{60230, &SipLayout::listenPort, LineFieldKind::Number}}},
        {SipKind::RemotePort, 11, {{7563, &SipLayout::remotePort, LineFieldKind::Number}}},
        {SipKind::AuthName, 6, {{60328, &SipLayout::authName, LineFieldKind::Text, 50}}},
        {SipKind::UserAgent,
         2,
         {{60228, &SipLayout::userAgent, LineFieldKind::Text, 0, &SipLayout::userAgentWidth}}},
        {SipKind::TypeOfService, 9, {{61765, &SipLayout::typeOfService, LineFieldKind::Hex}}},
        {SipKind::Qualify, 7, {{372, &SipLayout::qualify, LineFieldKind::YesNoCode}}},
        {SipKind::Expiry, 8, {{373, &SipLayout::expiry, LineFieldKind::Seconds}}},
        {SipKind::Dtmf,
         12,
         {{7585, &SipLayout::dtmf, LineFieldKind::Dtmf}, {7590, &SipLayout::pulse, LineFieldKind::Ms}}},
        {SipKind::RemoveBindings, 13, {{734, &SipLayout::removeBindings, LineFieldKind::YesNoCode}}},
        {SipKind::Trunking,
         14,
         {{6135, &SipLayout::useTrunking, LineFieldKind::YesNoCode},
          {6136, &SipLayout::basicNumber, LineFieldKind::Text, 0, &SipLayout::basicNumberWidth},
          {6220, &SipLayout::extension, LineFieldKind::Text, 5},
          {6138, &SipLayout::clir, LineFieldKind::YesNoCode},
          {7382, &SipLayout::pPreferred, LineFieldKind::YesNoCode},
          {7521, &SipLayout::rangeMode, LineFieldKind::RangeMode},
          {7522, &SipLayout::startNumber, LineFieldKind::Text, 8},
          {7523, &SipLayout::endNumber, LineFieldKind::Text, 8}}},
        {SipKind::TlsPair,
         15,
         {{6139, &SipLayout::useTls, LineFieldKind::YesNoCode},
          {6186, &SipLayout::tcpFallback, LineFieldKind::YesNoCode}}},
        {SipKind::Transport, 15, {{6498, &SipLayout::transport, LineFieldKind::Transport}}},
        {SipKind::NtMode,
         16,
         {{7247, &SipLayout::ntMode, LineFieldKind::YesNoFlag},
          {7248, &SipLayout::ntAuth, LineFieldKind::YesNoFlag}}},
        {SipKind::ViaHeader, 19, {{7593, &SipLayout::via, LineFieldKind::Via}}},
        {SipKind::OnlyFromRegistrar, 20, {{7524, &SipLayout::onlyFromRegistrar, LineFieldKind::YesNoCode}}},
        {SipKind::ClipNoScreening,
         21,
         {{7525, &SipLayout::useClip, LineFieldKind::YesNoCode},
          {7526, &SipLayout::clipNumber, LineFieldKind::Text, 50}}},
    };
    return kinds;
}

// Keeps -1 as -1. A plain sum would make it base - 1, for example 92 with a base of 93, and a byte
// of another field would be shown.
short SipFieldAt(short base, short field) {
    return field < 0 ? short(-1) : short(base + field);
}

CString Formatted(UINT id, int n) {
    CString s;
    s.Format(LineText(id), n);
    return s;
}

// The five NT accounts: the in-use row of each, and for one in use its user
// name, password and realm.
void NtAccounts(RowBuilder& b, const VoipSipLayout& sip, short base) {
    // Three fields of 21 bytes: user name at 0, password at 21, realm at 42. The second account
    // thus starts 63 bytes in, and its realm 105.
    constexpr short kAccount = 63;
    for (short i = 0; i < 5; ++i) {
        // The in-use flag is the second byte of each pair, at 1, 3, 5, 7 and 9 from ntUsed. An
        // account not in use still gets this row, but no others.
        if (!b.Field(VOIP_LINE_SIP, Formatted(7249, i + 1), SipFieldAt(base, short(sip.ntUsed + 2 * i + 1)),
                     LineFieldKind::YesNoFlag))
            continue;
        if (!b.Reader().GetByte(size_t(base + sip.ntUsed + 2 * i + 1))) continue;
        const short account = SipFieldAt(base, short(sip.ntAccounts + kAccount * i));
        b.Field(VOIP_LINE_SIP, Formatted(7250, i + 1), account, LineFieldKind::Text, 21);
        b.Field(VOIP_LINE_SIP, Formatted(7251, i + 1), short(account + 21), LineFieldKind::Password);
        b.Field(VOIP_LINE_SIP, Formatted(7253, i + 1), short(account + 42), LineFieldKind::Text, 21);
    }
}

void SipRows(RowBuilder& b, const VoipSipLayout& sip, short base) {
    const CMpRecordReader& r = b.Reader();
    // A layout with no flag word shows each kind in its order list, so all bits are set.
    DWORD flags = 0xFFFFFFFF;
    if (sip.flagWidth) {
        if (!b.Holds(base, sip.flagWidth)) return;
        // A two-byte word leaves bits 16 and up clear, so kinds such as Dns (17) or Realm (18)
        // need the four-byte form or a layout without a flag word.
        flags = sip.flagWidth == 2 ? r.GetWord(size_t(base)) : r.GetDword(size_t(base));
        if (flags == 0) {
            b.Add(VOIP_LINE_SIP, {}, LineText(kNothing));
            return;
        }
    }
    // Has to come before the rows, since Field goes by it to read an address and to know how many
    // bytes to require.
    b.SetAddressBlocks(sip.addressBlocks);
    for (const VoipSipKind kind : sip.order)
        for (const SipKindRows& k : SipKinds()) {
            if (k.kind != kind || !(flags & (DWORD(1) << k.bit))) continue;
            for (const SipRow& row : k.rows)
                b.Field(VOIP_LINE_SIP, row.label, SipFieldAt(base, sip.*row.at), row.value,
                        size_t(row.widthAt ? sip.*row.widthAt : row.width));
            if (kind == SipKind::NtMode && sip.ntUsed >= 0) NtAccounts(b, sip, base);
        }
}

// ---- General and telephone rows.

void Rating(RowBuilder& b, const VoipLineLayout& line) {
    const CMpRecordReader& r = b.Reader();
    if (line.ratingSize == 1) {
        if (b.Holds(line.ratingAt, 1))
            b.Add(VOIP_LINE_TELEPHONE, LineText(5043),
                  LineTenthsText(u"%.1f", r.GetByte(size_t(line.ratingAt))));
        return;
    }
    if (line.ratingSize != 4) return;
    // A byte in tenths, a byte in milliseconds and a word in tenths of a percent: 42, 30 and 125
    // give "4.2", "30 ms" and "12.5 %".
    const size_t o = size_t(line.ratingAt);
    // Omitted at 251 (0xFFFB), "Not used (n/u)" at 253 (0xFFFD), on the
    // screen and in the CSV alike.
    if (b.Holds(line.ratingAt, 1) && r.GetByte(o) != 251)
        b.Add(VOIP_LINE_TELEPHONE, LineText(5043),
              r.GetByte(o) == 253 ? MvSentinelText(MV_NOT_USED) : LineTenthsText(u"%.1f", r.GetByte(o)));
    if (b.Holds(short(line.ratingAt + 1), 1) && r.GetByte(o + 1) != 251)
        b.Add(VOIP_LINE_TELEPHONE, LineText(6071),
              r.GetByte(o + 1) == 253 ? MvSentinelText(MV_NOT_USED)
                                      : LineNumberText(u"%d ms", r.GetByte(o + 1)));
    if (b.Holds(short(line.ratingAt + 2), 2) && r.GetWord(o + 2) != 0xFFFB)
        b.Add(VOIP_LINE_TELEPHONE, LineText(6072),
              r.GetWord(o + 2) == 0xFFFD ? MvSentinelText(MV_NOT_USED)
                                         : LineTenthsText(u"%.1f %%", r.GetWord(o + 2)));
}

void LineRows(RowBuilder& b, const VoipLineLayout& line, WORD flags) {
    // Without a flag word each bit counts as set, and the offsets alone decide what is shown.
    const bool all = line.flagsAt < 0;
    auto on = [&](int bit) { return all || (flags & (1u << bit)) != 0; };
    const auto T = VOIP_LINE_TELEPHONE;
    const auto G = VOIP_LINE_GENERAL;
    // This row and the next have no flag bit and appear whenever the record holds them.
    b.Field(G, 60233, line.profileAt, LineFieldKind::Text, 40);
    b.Field(G, 7899, line.tr069At, LineFieldKind::YesNoFlag);
    if (on(14)) b.Field(G, 6452, line.provider, LineFieldKind::Provider);
    if (on(0)) b.Field(G, 60253, line.protocol, LineFieldKind::Protocol);
    if (on(1)) b.Field(G, 60268, line.userName, LineFieldKind::Text, 50);
    if (on(2)) b.Field(G, 60269, line.password, LineFieldKind::Password);
    if (on(3)) b.Field(T, 61778, line.callerId, LineFieldKind::Text, 50);
    if (on(4)) b.Field(T, 60258, line.answerCall, LineFieldKind::AnswerCall);
    // Both ports or neither: four bytes are required, though each row needs only two.
    if (on(13) && b.Holds(line.rtpPorts, 4)) {
        b.Field(T, 5646, line.rtpPorts, LineFieldKind::Number);
        b.Field(T, 5647, short(line.rtpPorts + 2), LineFieldKind::Number);
    }
    if (on(5)) b.Field(T, 60262, line.silence, LineFieldKind::Silence);
    // The jitter block is four words and a type byte, hence the 8. Layouts without the block have
    // the type at an offset of its own.
    if (on(8))
        b.Field(T, 60265, line.jitter >= 0 ? short(line.jitter + 8) : line.jitterType,
                LineFieldKind::JitterType);
    if (on(11)) b.Field(T, 584, line.jitter, LineFieldKind::Ms);
    // The separate minimum and maximum have bits 6 and 7 in type 105.
    if (on(6)) b.Field(T, 60263, line.jitterMin, LineFieldKind::Ms);
    // The words at 2, 4 and 6 belong to 60263, 60264 and 585, and are shown in the order 2, 6, 4.
    // Requiring all 8 bytes gives the three rows together or not at all.
    if (on(12) && b.Holds(line.jitter, 8)) {
        b.Field(T, 60263, short(line.jitter + 2), LineFieldKind::Ms);
        b.Field(T, 585, short(line.jitter + 6), LineFieldKind::Ms);
        b.Field(T, 60264, short(line.jitter + 4), LineFieldKind::Ms);
    }
    if (on(7)) b.Field(T, 60264, line.jitterMax, LineFieldKind::Ms);
    if (on(10))
        if (const VoipSipLayout* sip = FindVoipSipLayout(line.sipLayout)) SipRows(b, *sip, line.sipAt);
    Rating(b, line);
}

void AddLineCodecs(const CMpRecordReader& r, const VoipLineLayout& line, VoipLineContents& out) {
    for (size_t i = 0; i < line.codecCount; ++i) {
        const size_t o = size_t(line.codecsAt) + 2 * i;
        if (!r.Has(o, 2) || !r.GetByte(o + 1)) break;
        const BYTE code = r.GetByte(o);
        // These codes are not those of GetVoipCodecText: 2 is 60239 here and 60238 there. Code 6
        // is G.726, but G.726-32 in layouts with 14 codecs, where codes 11 to 13 are the 16, 24
        // and 40 variants.
        out.codecs.push_back(code == 6 ? LineText(line.codecCount == 14 ? 5932 : 60243)
                                       : Code({60237, 60238, 60239, 60240, 60241, 60242, 60243, 60320, 60324,
                                               5928, 5929, 5930, 5931, 5933},
                                              code));
    }
}

} // namespace

CMpRecordReader VoipLineReader(const CMpRecordReader& r) {
    const VoipLineLayout* line = r.IsValid() ? FindVoipLineLayout(r.GetType()) : nullptr;
    // The number of bytes before the body. At 4 the reader already starts at byte 4, so passing a
    // reader through here twice changes nothing.
    const size_t header = r.GetLength() - r.GetBodySize();
    if (!line || !line->fromByte4 || !r.GetBody() || header == 4) return r;
    // A version-6 body starts behind the line number: read from byte 4, as
    // a version-5 container would.
    return CMpRecordReader(r.GetBody() - header, 5);
}

VoipLineContents DecodeVoipLineConfig(const CMpRecordReader& record) {
    VoipLineContents out;
    const CMpRecordReader r = VoipLineReader(record);
    const VoipLineLayout* line = r.IsValid() && !r.IsBigEndian() ? FindVoipLineLayout(r.GetType()) : nullptr;
    // A record too short for the flag word its layout calls for is treated as unknown: known stays
    // false, and the export writes only its title.
    if (!line || (line->flagsAt >= 0 && !r.Has(size_t(line->flagsAt), 2))) return out;
    out.known = true;
    const WORD flags = line->flagsAt >= 0 ? r.GetWord(size_t(line->flagsAt)) : 0;
    RowBuilder b(r, *line, out);
    // flags is also 0 when the layout has no flag word, so the family is tested as well.
    if (line->family == VoipLineFamily::Flagged && flags == 0) {
        b.Add(VOIP_LINE_GENERAL, {}, LineText(kNothing));
        b.Add(VOIP_LINE_TELEPHONE, {}, LineText(kNothing));
        out.rows.back().inCsv = false; // one line for the record
        out.codecsShown = false;
        return out;
    }
    LineRows(b, *line, flags);
    // Bit 9 stands for the codecs. It is tested here and not in LineRows because they go into a
    // list of their own.
    out.codecsShown = line->flagsAt < 0 || (flags & 0x200) != 0;
    if (out.codecsShown) AddLineCodecs(r, *line, out);
    return out;
}

MediaGrids VoipLineConfigGrids(const CMpRecordReader& record) {
    const VoipLineContents c = DecodeVoipLineConfig(record);
    MediaGrids g;
    // row.grid indexes this list, so its order has to match the values of VoipLineGrid. The grid
    // without headings is for the codecs and gets its columns below.
    g.grids = {MediaGrid({LineText(59466), LineText(59467)}), MediaGrid({LineText(344), LineText(59467)}),
               IsdnGrid{}, MediaGrid({LineText(343), LineText(59467)})};
    for (const VoipLineRow& row : c.rows)
        if (row.onScreen) AddMediaRow(g.grids[row.grid], {row.label, row.value});
    IsdnGrid& codecs = g.grids[VOIP_LINE_CODECS];
    if (c.known && c.codecsShown) {
        // The codecs run sideways: a column for each, with the numbered label in row 0 and the
        // name in row 1. Three codecs give three columns and two rows.
        codecs.columns = int(c.codecs.size());
        codecs.AddRow();
        codecs.AddRow();
        for (size_t i = 0; i < c.codecs.size(); ++i) {
            codecs.rows[0][i].text = Formatted(60270, int(i + 1));
            codecs.rows[1][i].text = c.codecs[i];
        }
    }
    return g;
}

BOOL ExportVoipLineConfigCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    BOOL ok = WriteIsdnCsvTitle(file, 60327);
    const VoipLineContents c =
        DecodeVoipLineConfig(CMpRecordReader(reinterpret_cast<const BYTE*>(record), version));
    // The write stands before ok in the expression, so the remaining lines are still tried after
    // one fails, and the failure is kept.
    for (const VoipLineRow& row : c.rows)
        if (row.inCsv) ok = WriteCopperCsvLine(file, 1, {row.label, row.csvValue, row.unit}) && ok;
    if (!c.known || !c.codecsShown) return ok;
    // One line holds the label and all the codec names; with no codec in use it has the label
    // alone.
    std::vector<CString> line{LineText(971)};
    line.insert(line.end(), c.codecs.begin(), c.codecs.end());
    return WriteCopperCsvLine(file, 1, line) && ok;
}

// The converters take the bytes from record byte 4: the jitter minimum and
// maximum, then the SIP block's ports, expiry and flag word.
void SwapVoipLineRecord77(CMpByteSwapper& body) {
    // The SIP block starts at 93, and its port is 91 bytes in, at 184.
    body.Words(74, 2);
    body.Word(93 + 91);
}
void SwapVoipLineRecord93(CMpByteSwapper& body) {
    body.Words(124, 2);
    body.Word(143 + 142);
}
void SwapVoipLineRecord97(CMpByteSwapper& body) {
    // Has the words of record 93 at the same places and adds the expiry at 143 + 246 = 389.
    SwapVoipLineRecord93(body);
    body.Word(143 + 246);
}
void SwapVoipLineRecord105(CMpByteSwapper& body) {
    body.Words(126, 2);
    // The SIP block at 147 opens with its flag word, so port and expiry lie two bytes further in
    // than in record 97: 144 and 248 against 142 and 246.
    body.Word(147);
    body.Word(147 + 144);
    body.Word(147 + 248);
}
