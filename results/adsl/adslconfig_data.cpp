/*
 * Turns modem configuration records into label and value rows and converts the byte order of the
 * flagged types. DecodeAdslConfig finds the layout of the type, collects the bytes that the
 * conditions need into Facts and walks the layout's steps; a RowWriter then writes each group
 * whose condition holds. The steps' order is therefore the order of the rows. The converters work
 * on the same offsets as the long layouts, so a moved field has to change in both places. They
 * build on one another, the later ones calling the earlier.
 */
#include "adslconfig_data.h"

#include "../isdn/bertblocks.h"
#include "errortexts.h"
#include "flaggedswap.h"
#include "formatters.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace {

// Offsets of the records from type 56 on.
enum : size_t {
    // Blocks follow one another without gaps, so a wrong width shifts what comes after it. The
    // list at 359 has three entries of 5 bytes and ends at 374, where the LAN VLAN block starts.
    // The offsets up to kPassword also serve types 42 and 53.
    kMode = 1,
    kProtocol = 2,
    kTest = 3,
    kProfile = 4,
    kUser = 19,
    kPassword = 69,
    kSetWanIp = 89,
    kWanMac = 196,
    kNat = 210,
    // Both vendor offsets are 211 because the record types differ in the size of the option: type
    // 75 has 1 + 16 + 1 + 16 = 34 bytes there, types from 84 on have 1 + 40 + 1 + 32 = 74, which
    // puts kVendorInfo at 285.
    kVendorShort = 211,
    kVendorId = 211,
    kVendorInfo = 285,
    kList = 359,
    kLanVlan = 374,
    kWanVlan = 378,
    kUserClass = 382,
    kUserNumber = 456,
    kUserSpecific = 457,
    kEthernet = 531,
};
// A test byte with this value gets no "Test:" row, although the step itself is unconditional.
constexpr int kNoTest = 255;

// A set of operating modes (all below 64).
using ModeSet = std::uint64_t;
// The shifted 1 must be 64 bits wide, as modes such as 32 and 53 would overflow a 32-bit int.
constexpr ModeSet Modes(std::initializer_list<int> modes) {
    ModeSet set = 0;
    for (int m : modes)
        set |= ModeSet(1) << m;
    return set;
}
// The range check comes before the shift: a missing mode byte is -1, and a shift by a negative
// count or by 64 and more is undefined.
constexpr bool In(ModeSet set, int mode) {
    return mode >= 0 && mode < 64 && ((set >> mode) & 1);
}
constexpr bool CodeOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The mode sets of types 117 and 135.
struct ModeSets {
    // One mode may be in several sets, as each set answers a separate question. In kSets117, mode
    // 42 is in routers and wanVlan, and mode 40 in noProtocol and bridges.
    ModeSet noProtocol, atm, bridges, routers, dhcpWan, wanVlan, ethernet;
};
constexpr ModeSets kSets117{Modes({24, 39, 40, 46}),
                            Modes({14, 33, 34}),
                            Modes({24, 40}),
                            Modes({25, 42, 45}),
                            Modes({14, 33, 34, 44}),
                            Modes({14, 25, 33, 34, 42}),
                            Modes({24, 25, 32, 45, 46, 47})};
// Holds what kSets117 holds and adds modes. Mode 42, for example, is in the ethernet set here but
// not there, so the same mode gets Ethernet rows in type 135 and none in type 117.
constexpr ModeSets kSets135{Modes({24, 39, 40, 46, 50, 51}),
                            Modes({14, 33, 34}),
                            Modes({24, 40}),
                            Modes({25, 42, 45, 53}),
                            Modes({14, 33, 34, 44, 48, 49}),
                            Modes({14, 25, 33, 34, 42, 48, 49, 53}),
                            Modes({24, 25, 32, 40, 42, 45, 46, 47, 51, 53})};
// The ADSL and router modes of types 90 to 102.
constexpr ModeSet kAdsl90 = Modes({14, 33, 34}), kRouter90 = Modes({25, 42});

// What the conditions look at; -1 for a byte the body does not hold.
struct Facts {
    // A missing byte, being -1, matches no listed code but passes negated tests such as p != 6.
    // The sets pointer is null for types before 117, so conditions that follow it may stand only
    // in kSteps117.
    int m, p, t, lanMode, wanMode;
    const ModeSets* sets;
};

enum class Group {
    Mode,
    Protocol,
    Test,
    Profile,
    Ppp,
    Pptp,
    Atm,
    Lan,
    Wan,
    List,
    WanMac,
    Dns,
    Router,
    VendorShort,
    Vendor,
    UserOptions,
    LanVlan,
    WanVlan,
    Ethernet,
};
using Condition = bool (*)(const Facts&);
struct Step {
    Group group;
    Condition when;
};

// For groups whose only limits are those RowWriter applies itself, such as a field that is not
// there or a list entry that is switched off.
bool Always(const Facts&) {
    return true;
}
// Protocol 5 also meets PptpShown, so such a record shows the user name and password rows followed
// by the PPTP server address.
bool PppShown(const Facts& f) {
    return CodeOneOf(f.p, {0, 1, 5});
}
bool PptpShown(const Facts& f) {
    return f.p == 5;
}
// Types 42 to 84.
bool Atm42(const Facts& f) {
    // Mode 25 shows the ATM rows whatever the protocol; mode 14 loses them with protocol 6.
    return (f.m == 14 && f.p != 6) || f.m == 25;
}
bool Lan42(const Facts& f) {
    // Protocol 5 is enough by itself, in whatever mode. Otherwise mode 32 needs protocol 3, and
    // mode 25 needs test 1 with one of the four protocols: mode 25, test 1, protocol 0 shows the
    // LAN rows, the same with test 2 does not.
    return (f.m == 32 && f.p == 3) || f.p == 5 || (f.m == 25 && f.t == 1 && CodeOneOf(f.p, {0, 1, 2, 4}));
}
bool Wan42(const Facts& f) {
    return (f.m == 32 && f.p != 3) || (f.m == 25 && f.t == 1) || (f.m == 14 && f.p != 6);
}
bool Dns42(const Facts& f) {
    return (f.m == 32 && f.p == 3) || (CodeOneOf(f.m, {14, 25}) && CodeOneOf(f.p, {2, 4}));
}
bool Router75(const Facts& f) {
    return f.m == 25;
}
// The options need two things: IP mode 1 or 3 on at least one side, and protocol 3, 4 or 5. LAN
// mode 0 with WAN mode 1 and protocol 4 shows them; with protocol 2 they stay out.
bool DhcpOptions(const Facts& f) {
    return (CodeOneOf(f.lanMode, {1, 3}) || CodeOneOf(f.wanMode, {1, 3})) && CodeOneOf(f.p, {3, 4, 5});
}
// Types 90 to 102.
bool Atm90(const Facts& f) {
    return (In(kAdsl90, f.m) && f.p != 6) || In(kRouter90, f.m);
}
// The rule of Lan42 with mode 42 treated like mode 25.
bool Lan90(const Facts& f) {
    return (f.m == 32 && f.p == 3) || f.p == 5 ||
           (In(kRouter90, f.m) && f.t == 1 && CodeOneOf(f.p, {0, 1, 2, 4}));
}
// Protocol 0 is enough here without looking at mode or test, which Lan90 would demand.
bool Lan102(const Facts& f) {
    return Lan90(f) || f.p == 0;
}
bool Wan90(const Facts& f) {
    return (f.m == 32 && f.p != 3) || (In(kRouter90, f.m) && f.t == 1) || (In(kAdsl90, f.m) && f.p != 6);
}
bool Dns90(const Facts& f) {
    return (f.m == 32 && f.p == 3) || ((In(kAdsl90, f.m) || In(kRouter90, f.m)) && CodeOneOf(f.p, {2, 4}));
}
bool Router90(const Facts& f) {
    return In(kRouter90, f.m);
}
// Types 117 and 135, through their mode sets.
bool Protocol117(const Facts& f) {
    return !In(f.sets->noProtocol, f.m);
}
bool Atm117(const Facts& f) {
    // Modes 24, 40, 25 and 42 show the rows with whatever protocol; only the modes of the atm set
    // depend on it.
    return (In(f.sets->atm, f.m) && f.p != 6) || In(f.sets->bridges, f.m) || CodeOneOf(f.m, {25, 42});
}
// Unlike Lan90 this does not look at the test byte, for which kSteps117 has no row either.
bool Lan117(const Facts& f) {
    return CodeOneOf(f.m, {32, 47}) || (In(f.sets->routers, f.m) && CodeOneOf(f.p, {0, 1, 2, 4}));
}
bool Wan117(const Facts& f) {
    // Three independent ways in. Mode 45 is a router and always qualifies, mode 44 only with
    // protocol 2 or 4, and mode 47 not at all.
    return (f.m == 32 && f.p != 3) || In(f.sets->routers, f.m) ||
           (In(f.sets->dhcpWan, f.m) && CodeOneOf(f.p, {2, 4}));
}
bool WanMac117(const Facts& f) {
    return !CodeOneOf(f.m, {32, 47});
}
bool WanVlan117(const Facts& f) {
    // Modes 44 and 45 are in neither wanVlan set, so the two alternatives never overlap: mode 14
    // qualifies with protocol 0 or 4, mode 44 with 0 or 3.
    return (In(f.sets->wanVlan, f.m) && CodeOneOf(f.p, {0, 4})) ||
           (CodeOneOf(f.m, {44, 45}) && CodeOneOf(f.p, {0, 3}));
}
bool Dns117(const Facts& f) {
    return f.m == 32 || (In(f.sets->dhcpWan, f.m) && f.p != 6) || In(f.sets->routers, f.m);
}
bool Router117(const Facts& f) {
    return In(f.sets->routers, f.m);
}
bool Ethernet117(const Facts& f) {
    return In(f.sets->ethernet, f.m);
}

// Types 42 and 53 share this list; what differs between them is the width of the VCI and the
// offsets after it, both kept in the layout.
const Step kSteps42[] = {
    {Group::Mode, Always},  {Group::Protocol, Always}, {Group::Test, Always}, {Group::Profile, Always},
    {Group::Ppp, PppShown}, {Group::Pptp, PptpShown},  {Group::Atm, Atm42},   {Group::Lan, Lan42},
    {Group::Wan, Wan42},    {Group::Dns, Dns42},
};
const Step kSteps56[] = {
    {Group::Mode, Always},  {Group::Protocol, Always}, {Group::Test, Always}, {Group::Profile, Always},
    {Group::Ppp, PppShown}, {Group::Pptp, PptpShown},  {Group::Atm, Atm42},   {Group::Lan, Lan42},
    {Group::Wan, Wan42},    {Group::WanMac, Always},   {Group::Dns, Dns42},
};
const Step kSteps75[] = {
    {Group::Mode, Always},
    {Group::Protocol, Always},
    {Group::Test, Always},
    {Group::Profile, Always},
    {Group::Ppp, PppShown},
    {Group::Pptp, PptpShown},
    {Group::Atm, Atm42},
    {Group::Lan, Lan42},
    {Group::Wan, Wan42},
    {Group::WanMac, Always},
    {Group::Dns, Dns42},
    {Group::Router, Router75},
    {Group::VendorShort, DhcpOptions},
};
const Step kSteps84[] = {
    {Group::Mode, Always},        {Group::Protocol, Always}, {Group::Test, Always}, {Group::Profile, Always},
    {Group::Ppp, PppShown},       {Group::Pptp, PptpShown},  {Group::Atm, Atm42},   {Group::Lan, Lan42},
    {Group::Wan, Wan42},          {Group::WanMac, Always},   {Group::Dns, Dns42},   {Group::Router, Router75},
    {Group::Vendor, DhcpOptions},
};
const Step kSteps90[] = {
    {Group::Mode, Always},     {Group::Protocol, Always},    {Group::Test, Always},
    {Group::Profile, Always},  {Group::Ppp, PppShown},       {Group::Pptp, PptpShown},
    {Group::Atm, Atm90},       {Group::Lan, Lan90},          {Group::Wan, Wan90},
    {Group::List, Always},     {Group::WanMac, Always},      {Group::Dns, Dns90},
    {Group::Router, Router90}, {Group::Vendor, DhcpOptions},
};
// From here on the lists have no Test step, but Lan90 and Wan90 still read the test byte for modes
// 25 and 42.
const Step kSteps94[] = {
    {Group::Mode, Always},        {Group::Protocol, Always}, {Group::Profile, Always},
    {Group::Ppp, PppShown},       {Group::Pptp, PptpShown},  {Group::Atm, Atm90},
    {Group::Lan, Lan90},          {Group::Wan, Wan90},       {Group::List, Always},
    {Group::WanMac, Always},      {Group::Dns, Dns90},       {Group::Router, Router90},
    {Group::Vendor, DhcpOptions}, {Group::LanVlan, Always},  {Group::WanVlan, Always},
};
const Step kSteps102[] = {
    {Group::Mode, Always},        {Group::Protocol, Always},
    {Group::Profile, Always},     {Group::Ppp, PppShown},
    {Group::Pptp, PptpShown},     {Group::Atm, Atm90},
    {Group::Lan, Lan102},         {Group::Wan, Wan90},
    {Group::List, Always},        {Group::WanMac, Always},
    {Group::Dns, Dns90},          {Group::Router, Router90},
    {Group::Vendor, DhcpOptions}, {Group::UserOptions, DhcpOptions},
    {Group::LanVlan, Always},     {Group::WanVlan, Always},
};
// Serves types 117 and 135, whose differences lie in the mode sets. LanVlan follows Lan under the
// same condition, so the VLAN rows never appear without their LAN group being asked for.
const Step kSteps117[] = {
    {Group::Mode, Always},          {Group::Protocol, Protocol117},
    {Group::Profile, Always},       {Group::Ppp, PppShown},
    {Group::Pptp, PptpShown},       {Group::Atm, Atm117},
    {Group::Lan, Lan117},           {Group::LanVlan, Lan117},
    {Group::Wan, Wan117},           {Group::List, Always},
    {Group::WanMac, WanMac117},     {Group::WanVlan, WanVlan117},
    {Group::Dns, Dns117},           {Group::Router, Router117},
    {Group::Vendor, DhcpOptions},   {Group::UserOptions, DhcpOptions},
    {Group::Ethernet, Ethernet117},
};

// Where a type keeps its blocks and which rows it shows.
struct ConfigLayout {
    // The block offsets count from the start of the body. For type 42 the ATM block takes 3 bytes,
    // 93 to 95, and the LAN block starts at 96; type 53 has a 16-bit VCI, so its LAN, WAN and DNS
    // blocks start one byte later.
    WORD type;
    bool longForm; // from type 56 on
    bool vci8;     // type 42: an 8-bit VCI
    size_t pptp, atm, lan, wan, dns;
    const Step* steps;
    size_t stepCount;
    const ModeSets* sets; // 117 and 135
    bool extendedModes;   // 135: modes 48 to 57 have texts
};
// Takes pointer and count from the same array, so they cannot drift apart when a step is added.
// The argument must be a real array; std::size does not accept a pointer.
#define STEPS(a) a, std::size(a)
const ConfigLayout kConfigLayouts[] = {
    {42, false, true, 89, 93, 96, 109, 122, STEPS(kSteps42), nullptr, false},
    {53, false, false, 89, 93, 97, 110, 123, STEPS(kSteps42), nullptr, false},
    {56, true, false, 90, 94, 98, 181, 202, STEPS(kSteps56), nullptr, false},
    {75, true, false, 90, 94, 98, 181, 202, STEPS(kSteps75), nullptr, false},
    {84, true, false, 90, 94, 98, 181, 202, STEPS(kSteps84), nullptr, false},
    {90, true, false, 90, 94, 98, 181, 202, STEPS(kSteps90), nullptr, false},
    {94, true, false, 90, 94, 98, 181, 202, STEPS(kSteps94), nullptr, false},
    {102, true, false, 90, 94, 98, 181, 202, STEPS(kSteps102), nullptr, false},
    {117, true, false, 90, 94, 98, 181, 202, STEPS(kSteps117), &kSets117, false},
    {135, true, false, 90, 94, 98, 181, 202, STEPS(kSteps117), &kSets135, true},
};
#undef STEPS

// Operating modes 14 to 57; null for a value without text.
const char16_t* const kOperatingModes[] = {
    u"ADSL",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    u"Bridge",
    u"Router",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    u"Ethernet",
    u"SHDSL ATM STU-C",
    u"SHDSL ATM STU-R",
    u"SHDSL TDM STU-C",
    u"SHDSL TDM STU-R",
    u"SHDSL PRI STU-C",
    u"SHDSL PRI STU-R",
    u"SHDSL ATM bridge STU-C",
    u"SHDSL ATM bridge STU-R",
    u"SHDSL ATM router STU-C",
    u"SHDSL ATM router STU-R",
    nullptr,
    u"VTU-R",
    u"VTU-R router",
    u"VTU-R bridge",
    u"Ethernet without protocol",
    u"SHDSL STU-C EFM",
    u"SHDSL STU-R EFM",
    u"SHDSL STU-C bridge EFM",
    u"SHDSL STU-R bridge EFM",
    u"SHDSL STU-C router EFM",
    u"SHDSL STU-R router EFM",
    u"STU-C independent TC",
    u"STU-R independent TC",
    u"Copper test ethernet",
    u"XTU-R",
};
constexpr int kFirstMode = 14, kLastMode = 47, kLastExtendedMode = 57;

// The text is at mode - 14, so 25 reads entry 11, "Router". Mode 50 has a text only when extended
// is set. A missing mode byte (-1) fails the lower bound and, like a null entry, gives the unknown
// text.
CString OperatingModeText(int mode, bool extended) {
    const int last = extended ? kLastExtendedMode : kLastMode;
    if (mode < kFirstMode || mode > last) return MP_UNKNOWN_VALUE_TEXT;
    const char16_t* text = kOperatingModes[mode - kFirstMode];
    return text ? text : MP_UNKNOWN_VALUE_TEXT;
}

CString UnsignedText(unsigned value, const char16_t* format = u"%u") {
    CString text;
    text.Format(format, value);
    return text;
}

CString IpModeText(int mode) {
    return IpCodeText(mode, {u"Static IP", u"DHCP client", u"DHCP server", u"Automatic"});
}

// The rows of one group; each row only for a field the body holds.
class RowWriter {
public:
    // Items, layout and facts are kept by reference and must outlive the writer.
    RowWriter(IpItems& items, IpBytes body, const ConfigLayout& layout, const Facts& facts)
        : m_items(items), m_b(body), m_layout(layout), m_facts(facts) {}

    void Write(Group group);

private:
    void Address(const char16_t* label, size_t at) {
        if (m_b.Has(at, 4)) m_items.Add(label, IpDottedAddress(m_b, at));
    }
    // The address is stored last byte first: the bytes 06 05 04 03 02 01 print as
    // 01:02:03:04:05:06.
    void Mac(const char16_t* label, size_t at) {
        if (!m_b.Has(at, 6)) return;
        const BYTE* p = m_b.data + at;
        CString text;
        text.Format(u"%02x:%02x:%02x:%02x:%02x:%02x", p[5], p[4], p[3], p[2], p[1], p[0]);
        m_items.Add(label, text);
    }
    // Only the first byte has to be there for the row to appear, unlike the number and address
    // rows, which need the whole field.
    void Text(const char16_t* label, size_t at, size_t width) {
        if (m_b.Has(at)) m_items.Add(label, IpFixedText(m_b, at, width));
    }
    void Byte(const char16_t* label, size_t at) {
        if (m_b.Has(at)) m_items.Add(label, UnsignedText(m_b.data[at]));
    }
    void Word(const char16_t* label, size_t at, const char16_t* format = u"%u") {
        if (m_b.Has(at, 2)) m_items.Add(label, UnsignedText(m_b.Word(at), format));
    }
    void Coded(const char16_t* label, size_t at, CString (*text)(int)) {
        if (m_b.Has(at)) m_items.Add(label, text(m_b.data[at]));
    }

    void Ppp();
    void Atm();
    void Lan();
    void Wan();
    void List();
    void Vlan(size_t at, const char16_t* idLabel, const char16_t* priorityLabel);
    void Option(size_t at, size_t textWidth, size_t byteRoom, const char16_t* const labels[3]);
    void Ethernet();

    IpItems& m_items;
    IpBytes m_b;
    const ConfigLayout& m_layout;
    const Facts& m_facts;
};

void RowWriter::Ppp() {
    Text(u"PPP User name:", kUser, 50);
    // A secret shows as the fixed mask, whatever its length.
    if (m_b.Has(kPassword)) m_items.Add(u"PPP Password:", CString(kIpPasswordMask));
    // The form has to be tested first, because in types 42 and 53 byte 89 is the start of the PPTP
    // server address.
    if (m_layout.longForm && m_b.Has(kSetWanIp))
        m_items.Add(u"Set WAN IP:", m_b.data[kSetWanIp] ? u"Yes" : u"No");
}

void RowWriter::Atm() {
    // One byte VPI, then the VCI, then the encapsulation. With the block at 94, the VCI is the
    // word at 95 and the encapsulation is at 97; the 8-bit VCI of type 42 moves the encapsulation
    // one byte forward.
    const size_t at = m_layout.atm;
    Byte(u"VPI:", at);
    if (m_layout.vci8) {
        Byte(u"VCI:", at + 1);
        Coded(u"Encapsulation:", at + 2, IpEncapsulationText);
    } else {
        Word(u"VCI:", at + 1);
        Coded(u"Encapsulation:", at + 3, IpEncapsulationText);
    }
}

void RowWriter::Lan() {
    const size_t at = m_layout.lan;
    if (!m_b.Has(at)) return;
    const int mode = m_b.data[at];
    m_items.Add(u"LAN IP mode:", IpModeText(mode));
    // Mode 1 leaves out the fixed addresses, and a long block then goes on with the timeout.
    if (mode != 1) {
        Address(u"LAN Local IP:", at + 1);
        Address(u"LAN Net mask:", at + 5);
        Address(u"LAN Gateway IP:", at + 9);
    }
    // A short block ends with the gateway after 13 bytes; the offsets below would run into the WAN
    // block. A long one has 83 bytes: from 98 the lease time is at 169, the timeout at 173 and the
    // MAC address at 175 to 180, just before the WAN block at 181.
    if (!m_layout.longForm) return;
    if (mode == 2 || mode == 3) {
        Address(u"LAN DHCP Start IP:", at + 13);
        Address(u"LAN DHCP End IP:", at + 17);
        Text(u"LAN DHCP Domain name:", at + 21, 50);
        if (m_b.Has(at + 71, 4))
            m_items.Add(u"LAN DHCP Lease time:", UnsignedText(m_b.Dword(at + 71), u"%u s"));
    }
    // Mode 3 gets both the server rows above and the timeout, mode 2 only the former.
    if (mode == 1 || mode == 3) Word(u"LAN DHCP Timeout:", at + 75, u"%u s");
    Mac(u"LAN Mac address:", at + 77);
}

void RowWriter::Wan() {
    const size_t at = m_layout.wan;
    // False for the protocols that PppShown accepts. It then holds back the IP mode, the gateway
    // and the timeout, while the local address and mask have a rule of their own in the long form.
    const bool w = !CodeOneOf(m_facts.p, {0, 1, 5});
    // The short form prints the three addresses whatever the IP mode says.
    if (!m_layout.longForm) {
        if (w) Coded(u"WAN IP mode:", at, IpModeText);
        Address(u"WAN Local IP:", at + 1);
        Address(u"WAN Net mask:", at + 5);
        Address(u"WAN Gateway IP:", at + 9);
        return;
    }
    if (!m_b.Has(at)) return;
    const int mode = m_b.data[at];
    if (w) m_items.Add(u"WAN IP mode:", IpModeText(mode));
    if (mode != 1) {
        // With protocol 0, 1 or 5 the local address and mask appear only if the "Set WAN IP" byte
        // is there and not zero.
        if (w || m_b.ByteOr(kSetWanIp, 0) != 0) {
            Address(u"WAN Local IP:", at + 1);
            Address(u"WAN Net mask:", at + 5);
        }
        if (w) Address(u"WAN Gateway IP:", at + 9);
    }
    if ((mode == 1 || mode == 3) && w) Word(u"WAN DHCP Time out:", at + 13, u"%u s");
}

// An entry is a used byte, the VPI, the VCI as a word and the encapsulation. An unused entry is
// skipped but keeps its number: if the second is off, the rows are labelled "1." and "3.".
void RowWriter::List() {
    for (unsigned n = 1; n <= 3; ++n) {
        const size_t at = kList + 5 * (n - 1);
        if (!m_b.Has(at, 5) || m_b.data[at] == 0) continue;
        const CString vpi = UnsignedText(n, u"%u. VPI:"), vci = UnsignedText(n, u"%u. VCI:"),
                      encapsulation = UnsignedText(n, u"%u. Encapsulation:");
        m_items.Add(vpi, UnsignedText(m_b.data[at + 1]));
        m_items.Add(vci, UnsignedText(m_b.Word(at + 2)));
        m_items.Add(encapsulation, IpEncapsulationText(m_b.data[at + 4]));
    }
}

// A zero first byte means no rows. For the LAN block at 374 the ID is the word at 375 and the
// priority the byte at 377.
void RowWriter::Vlan(size_t at, const char16_t* idLabel, const char16_t* priorityLabel) {
    if (!m_b.Has(at, 4) || m_b.data[at] == 0) return;
    m_items.Add(idLabel, UnsignedText(m_b.Word(at + 1)));
    m_items.Add(priorityLabel, UnsignedText(m_b.data[at + 3]));
}

// A DHCP option: kind, text of textWidth, byte count, bytes (byteRoom of
// them). A count beyond the room shows the room's bytes only.
void RowWriter::Option(size_t at, size_t textWidth, size_t byteRoom, const char16_t* const labels[3]) {
    const size_t size = 1 + textWidth + 1 + byteRoom;
    // The option must be present as a whole, even if only its text is shown. At 211 with widths 40
    // and 32, the text starts at 212, the count is at 252 and the bytes run from 253 to 284.
    if (!m_b.Has(at, size)) return;
    switch (m_b.data[at]) {
    case 0:
        m_items.Add(labels[0], IpFixedText(m_b, at + 1, textWidth));
        break;
    case 1: {
        const size_t count = std::min<size_t>(m_b.data[at + 1 + textWidth], byteRoom);
        m_items.Add(labels[1], FormatHexBytes(m_b.data + at + 2 + textWidth, int(count)));
        break;
    }
    // Another kind still gets a row, so the reader sees that an option is there.
    default:
        m_items.Add(labels[2], MP_UNKNOWN_VALUE_TEXT);
        break;
    }
}

const char16_t* const kVendorIdLabels[3] = {u"DHCP Vendor ID ASCII:", u"DHCP Vendor ID Hex:",
                                            u"DHCP Vendor ID Type:"};
const char16_t* const kVendorInfoLabels[3] = {u"DHCP vendor info ASCII:", u"DHCP vendor info Hex:",
                                              u"DHCP vendor info type:"};
const char16_t* const kUserClassLabels[3] = {u"DHCP user class ASCII:", u"DHCP user class HEX:",
                                             u"DHCP user class type:"};
const char16_t* const kUserSpecificLabels[3] = {u"DHCP user specific ASCII:", u"DHCP user specific HEX:",
                                                u"DHCP user specific type:"};

CString OnOff(int code) {
    return IpCodeText(code, {u"On", u"Off"});
}
CString SpeedText(int code) {
    return IpCodeText(code, {u"100 MBit", u"10 MBit"});
}
CString DuplexText(int code) {
    return IpCodeText(code, {u"Full duplex", u"Half duplex"});
}

void RowWriter::Ethernet() {
    if (!m_b.Has(kEthernet, 4)) return;
    const BYTE* p = m_b.data + kEthernet;
    m_items.Add(u"Autonegotiation:", OnOff(p[0]));
    // The three settings below are written only when the first byte is 1.
    if (p[0] != 1) return;
    m_items.Add(u"Ethernet speed:", SpeedText(p[1]));
    m_items.Add(u"Duplex mode:", DuplexText(p[2]));
    m_items.Add(u"Flow control:", OnOff(p[3]));
}

CString ProtocolText(int code) {
    return IpCodeText(code, {u"PPPoE", u"PPPoA", u"IPoA", u"IP", u"EoA", u"PPTP", u"No protocol needed"});
}

CString TestText(int code) {
    return IpCodeText(code, {u"Bridge", u"Router", u"Ping", u"Traceroute", u"Download", u"ATM-OAM-Ping",
                             u"VPI/VCI scanning", u"OAM Loop", u"Upload", u"Ftp server", u"ATM Bert",
                             u"Outgoing VoIP", u"Incoming VoIP", u"HTTP download", u"FTP upload",
                             u"FTP download", u"IPTV", u"VoIP"});
}

void RowWriter::Write(Group group) {
    // Does not look at the step conditions; the caller has checked them. A new Group value needs a
    // case here, otherwise its step writes nothing.
    switch (group) {
    case Group::Mode:
        if (m_b.Has(kMode)) m_items.Add(u"Mode:", OperatingModeText(m_facts.m, m_layout.extendedModes));
        break;
    case Group::Protocol:
        Coded(u"Protocol:", kProtocol, ProtocolText);
        break;
    case Group::Test:
        if (m_b.Has(kTest) && m_facts.t != kNoTest) m_items.Add(u"Test:", TestText(m_facts.t));
        break;
    case Group::Profile:
        Text(u"Profil name:", kProfile, 15);
        break;
    case Group::Ppp:
        Ppp();
        break;
    case Group::Pptp:
        Address(u"PPTP Server IP:", m_layout.pptp);
        break;
    case Group::Atm:
        Atm();
        break;
    case Group::Lan:
        Lan();
        break;
    case Group::Wan:
        Wan();
        break;
    case Group::List:
        List();
        break;
    case Group::WanMac:
        Mac(u"WAN Mac address:", kWanMac);
        break;
    case Group::Dns:
        Address(u"Name Server 1 IP:", m_layout.dns);
        Address(u"Name Server 2 IP:", m_layout.dns + 4);
        break;
    case Group::Router:
        if (m_b.Has(kNat)) m_items.Add(u"Router:", m_b.data[kNat] == 0 ? u"NAT on" : u"NAT off");
        break;
    case Group::VendorShort:
        Option(kVendorShort, 16, 16, kVendorIdLabels);
        break;
    case Group::Vendor:
        Option(kVendorId, 40, 32, kVendorIdLabels);
        Option(kVendorInfo, 40, 32, kVendorInfoLabels);
        break;
    case Group::UserOptions:
        Option(kUserClass, 40, 32, kUserClassLabels);
        Byte(u"DHCP user specific number:", kUserNumber);
        Option(kUserSpecific, 40, 32, kUserSpecificLabels);
        break;
    case Group::LanVlan:
        Vlan(kLanVlan, u"LAN VLAN ID:", u"LAN VLAN priority:");
        break;
    case Group::WanVlan:
        Vlan(kWanVlan, u"WAN VLAN ID:", u"WAN VLAN priority:");
        break;
    case Group::Ethernet:
        Ethernet();
        break;
    }
}

// Only the timeout and the lease time are numbers of several bytes that Lan reads as such.
// Addresses, the domain name and the MAC address are left in their stored order.
void SwapLanBlock(CMpByteSwapper& body, size_t lan) {
    body.Word(lan + 75);
    body.Dword(lan + 71);
}

void SwapWanBlock(CMpByteSwapper& body, size_t wan) {
    body.Word(wan + 13);
}

} // namespace

void DecodeAdslConfig(IpBytes body, WORD wholeType, IpItems& items) {
    const ConfigLayout* layout = nullptr;
    // The type must match exactly, so a type word with extra bits set finds no layout and adds no
    // rows.
    for (const ConfigLayout& l : kConfigLayouts)
        if (l.type == wholeType) layout = &l;
    if (!layout || !body.data) return;
    // The values go in by position and must follow the member order of Facts. The IP modes are the
    // first bytes of the LAN and WAN blocks, hence the layout has to be found first.
    const Facts facts{body.Byte(kMode),       body.Byte(kProtocol),   body.Byte(kTest),
                      body.Byte(layout->lan), body.Byte(layout->wan), layout->sets};
    RowWriter writer(items, body, *layout, facts);
    for (size_t i = 0; i < layout->stepCount; ++i)
        if (layout->steps[i].when(facts)) writer.Write(layout->steps[i].group);
}

// The literal offsets are the ATM, LAN and WAN blocks of the long layouts. They must stay equal to
// the columns of kConfigLayouts.
void SwapAdslConfig56(CMpByteSwapper& body) {
    SwapFlaggedU16(body, 94);
    SwapLanBlock(body, 98);
    SwapWanBlock(body, 181);
}

void SwapAdslConfig90(CMpByteSwapper& body) {
    SwapAdslConfig56(body);
    // The VCI at byte 2 of each list entry, used or not.
    for (size_t entry : {size_t(kList), size_t(kList + 5), size_t(kList + 10)})
        SwapWordAt2(body, entry);
}

// Includes the steps of types 56 and 90. Running one of those converters on the same body as well
// would swap its fields back.
void SwapAdslConfig94(CMpByteSwapper& body) {
    SwapAdslConfig90(body);
    SwapFlaggedU16(body, kLanVlan);
    SwapFlaggedU16(body, kWanVlan);
}

// Types that share a converter differ only in fields read byte by byte: 75 and 84 add the NAT byte
// and vendor options to 56, and 102 adds the user options to 94.
MP_BYTE_ORDER_FROM_BYTE4(56, SwapAdslConfig56);
MP_BYTE_ORDER_FROM_BYTE4(75, SwapAdslConfig56);
MP_BYTE_ORDER_FROM_BYTE4(84, SwapAdslConfig56);
MP_BYTE_ORDER_FROM_BYTE4(90, SwapAdslConfig90);
MP_BYTE_ORDER_FROM_BYTE4(94, SwapAdslConfig94);
MP_BYTE_ORDER_FROM_BYTE4(102, SwapAdslConfig94);
