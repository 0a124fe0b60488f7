// The SIP pages of a VoIP profile in the editor's tree on files on disk:
// every class opens on its block, edits typed or chosen in the grid reach
// the file byte for byte, and bytes the page does not own stay as they were.
#include "hcfg_page_fixture.h"
#include "mediapages.h"

#include <functional>
#include <string>
#include <vector>

namespace sippages_test {

namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Patched;
// Block id under which these tests put the SIP sub-blocks. The saved sub-block has its own data
// from offset 7 on, so payload offset 0 is block offset 7.
constexpr WORD kVoip = 0xA0;

// Copies the characters without a closing zero. The zero a text field needs has to come from the
// payload the text is patched into.
Bytes Ascii(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
// A payload (from offset 7) of n bytes of fill with bytes put at payload offsets.
Bytes Payload(size_t n, BYTE fill = 0) {
    return Bytes(n, fill);
}
// The block offset of a payload offset.
constexpr size_t At(size_t blockOffset) {
    // The constants in the cases are block offsets, so the 7 header bytes are taken off: At(58) is
    // 51. An argument below 7 would wrap round, because size_t has no sign.
    return blockOffset - 7;
}

// Puts one sub-block of the VoIP block on disk, opens its page, and reads the sub-block back after
// Save. Show must run before the rows are used, and Save before Saved, or the comparison sees an
// earlier state.
struct SipPages : HcfgPageFixture {
    void Show(WORD subId, const Bytes& payload) { ShowSubBlock(kVoip, subId, payload); }
    Bytes Saved(WORD subId) { return SavedBlock(kVoip, subId); }
    // The block's bytes from offset 7 as saved.
    Bytes SavedPayload(WORD subId) {
        const Bytes block = Saved(subId);
        // A block shorter than its header gives an empty payload, so the comparison fails in the
        // test instead of building an iterator past the end.
        return block.size() < 7 ? Bytes() : Bytes(block.begin() + 7, block.end());
    }
};

// One case for each sub-block id: the class expected to open, the payload written, and the rows as
// label and value. The list is built at the first call and then shared. A new page needs a line
// here to be covered by the round trip.
const std::vector<HcfgPageCase>& EveryPage() {
    // Where a row depends on several bytes the payload sets them all. {0x0E, 0, 2} for 0x20 has
    // bits 2, 4 and 8 for the three address rows, no use row, and type 2, shown as "Name". {0x19,
    // 1, 2} for 0x21 has bits 1, 8 and 0x10, which give the use row, the name row and the port
    // row.
    static const std::vector<HcfgPageCase> cases = {
        {0x07,
         "CVoipSipRegistrar",
         Patched(Payload(51), 0, {1, 'r', 'e', 'g'}),
         {{u"Use registrar:", u"Yes"}, {u"Registrar server type:", u"reg"}}},
        {0x08, "CVoipSipProxy", Payload(51), {{u"Use proxy:", u"No"}, {u"Proxy type:", u""}}},
        {0x16,
         "CVoipSipProxy02",
         Patched(Payload(53), At(58), Le16(5060)),
         {{u"Use proxy:", u"No"}, {u"Proxy type:", u""}, {u"Proxy port:", u"5060"}}},
        {0x0c, "CVoipSipStunServer", Payload(51), {{u"Use STUN server:", u"No"}, {u"STUN server:", u""}}},
        {0x20,
         "CVoipSipRegistrar02",
         Patched(Payload(75), 0, {0x0E, 0, 2}),
         {{u"Registrar server type:", u"Name"},
          {u"IPv4 number", u"0.0.0.0"},
          {u"IPv6 number", u"0000:0000:0000:0000:0000:0000:0000:0000"},
          {u"IP name:", u""}}},
        {0x21,
         "CVoipSipProxy03",
         Patched(Payload(75), 0, {0x19, 1, 2}),
         {{u"Use proxy:", u"Yes"}, {u"Proxy type:", u"Name"}, {u"IP name:", u""}, {u"Proxy port:", u"0"}}},
        {0x0a, "CVoipSipDomain", Patched(Payload(20), 0, Ascii("dom")), {{u"SIP Domain:", u"dom"}}},
        {0x15, "CVoipSipDomain02", Payload(30), {{u"SIP Domain:", u""}}},
        {0x24, "CVoipSipDomain03", Payload(41), {{u"SIP Domain:", u""}}},
        {0x37, "CVoipSipRealm", Patched(Payload(41), 0, Ascii("realm  ")), {{u"SIP Realm:", u"realm  "}}},
        {0x09, "CVoipSipUserAgent", Payload(20), {{u"User agent:", u""}}},
        {0x02, "CVoipCallerId", Payload(50), {{u"Caller ID:", u""}}},
        {0x0d, "CVoipSipAuth", Payload(50), {{u"Authentification name:", u""}}},
        {0x0b, "CVoipSipListenPort", Le16(5060), {{u"Port:", u"5060"}}},
        {0x17, "CVoipSipRemotePort", Le16(5061), {{u"Port:", u"5061"}}},
        {0x0f, "CVoipSipExpiry", Le16(0), {{u"Expiry:", u"0 s"}}},
        {0x32, "CVoipSipExpiry02", Le16(3600), {{u"Expiry:", u"3600 s"}}},
        {0x10, "CVoipSipTos", {1, 0xB8}, {{u"Type of service:", u"B8 "}}},
        {0x0e, "CVoipSipQualify", {1}, {{u"Qualify:", u"Yes"}}},
        {0x1c, "CVoipRemoveAllBindings", {0}, {{u"Remove all bindings:", u"No"}}},
        {0x2a, "CVoipSipClir", {1}, {{u"Use CLIR:", u"Yes"}}},
        {0x2b, "CVoipSipTlsUse", {0}, {{u"Use TLS:", u"No"}}},
        {0x2d, "CVoipTcpFallback", {1}, {{u"TCP fallback:", u"Yes"}}},
        {0x2e, "CVoipRetryAfter", {1}, {{u"Retry after:", u"Ignore"}}},
        {0x31, "CVoipTransportProto", {3}, {{u"Transport protocol:", u"TCP TLS"}}},
        {0x33, "CVoipDnsResolution", {1}, {{u"DNS resolution:", u"A/AAAA record"}}},
        {0x3a, "CVoipSipDnsResolution02", {2}, {{u"DNS resolution:", u"NAPTR record"}}},
        {0x39, "CVoipSipViaHeader", {1}, {{u"Via header IP:", u"Own IP"}}},
        {0x3c, "CVoipSipCallType", {0}, {{u"Accept from registrar only:", u"No"}}},
        {0x3d,
         "CVoipSipClipNoScreening",
         Patched(Payload(51), 0, {1, '1', '2'}),
         {{u"Use CLIP:", u"Yes"}, {u"Start number:", u"12"}}},
        {0x18,
         "CVoipUserData",
         Patched(Payload(70), 0, Ascii("bob")),
         {{u"Username:", u"bob"}, {u"Password:", u""}}},
        {0x1d, "CVoipUserData02", Payload(70), {{u"Username:", u""}, {u"Password:", u"*****"}}},
        {0x22, "CVoipUserData03", Payload(76), {{u"Username:", u""}, {u"Password:", u"*****"}}},
        {0x2c, "CVoipUserData04", Payload(91), {{u"Username:", u""}, {u"Password:", u"*****"}}},
    };
    return cases;
}

} // namespace

// Opens each page and saves it without an edit. Payloads with values that look odd on screen
// matter most here: the blanks behind "realm  " must survive, and an all-zero scrambled password,
// shown as stars, must not be replaced by those stars.
TEST_F(SipPages, EveryClassOpensOnItsBlockAndSavesItUnchanged) {
    for (const HcfgPageCase& c : EveryPage()) {
        SCOPED_TRACE(c.cls);
        Show(c.id, c.payload);
        EXPECT_EQ(PageClass(), c.cls);
        EXPECT_EQ(Shown(), c.shown);
        // Writes the rows back although nothing was edited, so a value that is changed merely by
        // being shown and read again is caught by the comparison below.
        page->Transfer(TRUE);
        Save();
        EXPECT_EQ(SavedPayload(c.id), c.payload);
    }
}

// A field of n bytes takes n - 1 characters and a zero: 25 characters typed into 20 bytes leave 19
// and bring up the message, while 40 characters in 41 bytes fit exactly and bring up none.
TEST_F(SipPages, TextsAreCutWithTheMessageAndKeepTheirTail) {
    const struct {
        const char* what;
        WORD subId;
        // Size of the field in bytes with its closing zero, so a message, where there is one,
        // names width - 1.
        size_t width;
        int row;
        std::string before;
        std::string typed;
        int message; // the most characters the message names; 0: none
        // Block offset of the field: 7 where the text comes first, 8 behind a leading use byte, 30
        // for the host name behind the type and both addresses.
        size_t offset;
    } cases[] = {
        {"a user agent of 25 characters", 0x09, 20, 1, "", std::string(25, 'u'), 19, 7},
        {"a domain of exactly 40", 0x24, 41, 1, "", std::string(40, 'd'), 0, 7},
        {"a shorter realm keeps the tail", 0x37, 41, 1, "realm-fourteen", "ab", 0, 7},
        {"a domain of the middle layout", 0x15, 30, 1, "", std::string(31, 'm'), 29, 7},
        {"an authentication name", 0x0d, 50, 1, "", std::string(50, 'a'), 49, 7},
        {"trailing blanks are stored", 0x02, 50, 1, "", "caller  ", 0, 7},
        {"a server text of 50", 0x07, 50, 2, "", std::string(50, 's'), 49, 8},
        {"a start number shortened", 0x3d, 50, 2, "0123456789", "4711", 0, 8},
        {"a host name of layout B", 0x20, 50, 4, "", std::string(55, 'h'), 49, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two bytes follow the field, so a text written past its end shows up in the comparison.
        // For the host name this is 23 + 50 + 2 = 75 bytes.
        Bytes payload = Payload(c.offset - 7 + c.width + 2, 0);
        // Without these bits the page would have no address rows, and row 4 would not be the host
        // name.
        if (c.subId == 0x20) payload[0] = 0x0E; // address rows: type, IPv4, IPv6, name
        std::copy(c.before.begin(), c.before.end(), payload.begin() + long(c.offset - 7));
        Show(c.subId, payload);
        qx::testkit::MessageBoxSeen seen;
        // The box comes up while the text is being typed, so its answer has to be prepared before
        // Type is called.
        if (c.message) AnswerBox(IDOK, &seen);
        Type(c.row, std::u16string(c.typed.begin(), c.typed.end()));
        // Checks both ways: a text that is cut must bring up the message, and a text that fits
        // must not.
        EXPECT_EQ(seen.seen, c.message != 0);
        if (c.message) {
            const std::string most = std::to_string(c.message);
            EXPECT_EQ(seen.text, u"Only the first " + std::u16string(most.begin(), most.end()) +
                                     u" characters are used.");
        }
        Save();
        // The text as it should reach the file. With message 19 a typed text of 25 is cut to 19,
        // and with message 0 it is taken whole.
        const std::string stored = c.typed.substr(0, c.message ? size_t(c.message) : c.typed.size());
        Bytes expected = payload;
        std::copy(stored.begin(), stored.end(), expected.begin() + long(c.offset - 7));
        // One zero ends the new text and the bytes behind it stay. "ab" typed over
        // "realm-fourteen" leaves "ab", a zero and "lm-fourteen", so a page that cleared the rest
        // of the field would fail here.
        expected[c.offset - 7 + stored.size()] = 0;
        EXPECT_EQ(SavedPayload(c.subId), expected);
    }
}

// A number out of range is not refused but set to the nearest limit, and the cell shows the limit
// at once. The two expiry layouts share the lower limit 10 but not the upper one: 5000 stays in
// 0x0f and becomes 3600 in 0x32.
TEST_F(SipPages, NumbersAreLimitedAndStoredAsSixteenBits) {
    const struct {
        const char* what;
        WORD subId;
        int row;
        const char16_t* typed;
        std::u16string shown;
        WORD stored;
    } cases[] = {
        {"a port above the range", 0x0b, 1, u"70000", u"65535", 65535},
        {"a negative port", 0x17, 1, u"-1", u"0", 0},
        {"an expiry below the range", 0x0f, 1, u"5", u"10 s", 10},
        {"5000 in the first layout", 0x0f, 1, u"5000", u"5000 s", 5000},
        {"5000 in the second layout", 0x32, 1, u"5000", u"3600 s", 3600},
        {"an expiry with its unit", 0x32, 1, u"120 s", u"120 s", 120},
        {"the proxy port of layout A", 0x16, 3, u"70000", u"65535", 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In layout A the port lies at 58, behind the use byte and the 50 bytes of text. The other
        // sub-blocks have their number right behind the header.
        const size_t offset = c.subId == 0x16 ? 58 : 7;
        Show(c.subId, Payload(offset - 7 + 2, 0));
        Type(c.row, c.typed);
        // Read before Save, so the limited number must already be in the cell when the edit ends.
        EXPECT_EQ(Value(c.row), c.shown);
        Save();
        const Bytes saved = Saved(c.subId);
        // Stops here if the block is too short, because the next line reads both bytes by index.
        ASSERT_GT(saved.size(), offset + 1);
        // The low byte comes first: 5000 is 0x1388 and is stored as 0x88, 0x13. The shift is done
        // before the two bytes are joined.
        EXPECT_EQ(saved[offset] | saved[offset + 1] << 8, c.stored);
    }
    // Letters are no port: refused, the port kept.
    Show(0x0b, Payload(2, 0x12));
    // Unlike a number out of range, a text without a number is not turned into a limit. The cell
    // goes back to 4626, which is 0x1212, the two fill bytes.
    TypeRefused(1, u"port");
    EXPECT_EQ(Value(1), u"4626");
    Save();
    EXPECT_EQ(Saved(0x0b)[7] | Saved(0x0b)[8] << 8, 0x1212);
}

// The first byte tells whether a value is present, the second holds it. Fewer than two characters
// set the first byte to 0 and leave the second, so "8" over {1, 0x11} gives {0, 0x11}. Two
// characters that are no digits still count as a byte, and "ZZ" gives {1, 0}.
TEST_F(SipPages, TypeOfServiceKeepsOneByteAndItsCount) {
    const struct {
        const char* what;
        Bytes before;
        const char16_t* typed;
        // Both payload bytes after saving. They are compared together, so a value cleared along
        // with its count would be noticed.
        Bytes after;
    } cases[] = {
        {"one byte", {0, 0x11}, u"B8", {1, 0xB8}},
        {"a single character", {1, 0x11}, u"8", {0, 0x11}},
        {"an empty cell", {1, 0x11}, u"", {0, 0x11}},
        {"only the first of two", {0, 0x11}, u"B8 C0", {1, 0xB8}},
        {"no hexadecimal digits", {0, 0x11}, u"ZZ", {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(0x10, c.before);
        Type(1, c.typed);
        Save();
        EXPECT_EQ(SavedPayload(0x10), c.after);
    }
}

// The stored byte is the place of the entry in the list, counted from 0: "NAPTR record" is third
// and stores 2. A byte beyond the list, such as 7 for the transport, shows an empty cell and must
// survive an edit that ends without a choice.
TEST_F(SipPages, ChoicesStoreAtOnceAndKeepUnknownValues) {
    const struct {
        const char* what;
        WORD subId;
        BYTE before;
        // The whole list in its order. The second DNS layout differs from the first by one more
        // entry at the end, so the numbers of the shared entries stay the same.
        std::vector<std::u16string> entries;
        std::u16string shown;
        const char16_t* chosen; // null: the edit ends unchanged
        BYTE after;
    } cases[] = {
        {"an unknown transport", 0x31, 7, {u"UDP", u"TCP", u"TCP fallback", u"TCP TLS"}, u"", nullptr, 7},
        {"the first DNS layout",
         0x33,
         0,
         {u"SRV record", u"A/AAAA record"},
         u"SRV record",
         u"A/AAAA record",
         1},
        {"NAPTR in the second",
         0x3a,
         0,
         {u"SRV record", u"A/AAAA record", u"NAPTR record"},
         u"SRV record",
         u"NAPTR record",
         2},
        {"retry after", 0x2e, 0, {u"Standard", u"Ignore"}, u"Standard", u"Ignore", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.subId, {c.before});
        EXPECT_EQ(Entries(1), c.entries);
        EXPECT_EQ(Value(1), c.shown);
        // A null choice opens and closes the list without picking anything, which must not store
        // the first entry in place of an unknown value.
        if (c.chosen)
            EXPECT_TRUE(Choose(1, c.chosen));
        else
            Touch(1);
        // Stored in the working copy at once, before any Transfer.
        EXPECT_EQ(PageBlock().at(7), c.after);
        Save();
        EXPECT_EQ(Saved(c.subId).at(7), c.after);
    }
}

// The capability byte decides which rows exist: bit 1 the use row, 2 IPv4, 4 IPv6, 8 the name and
// 0x10 the port. The port bit counts for the proxy 0x21 but not for the registrar 0x20, so 0x12
// gives the registrar just the type and the IPv4 row.
TEST_F(SipPages, LayoutBShowsWhatTheCapabilityByteAllows) {
    const struct {
        const char* what;
        WORD subId;
        BYTE capability;
        // The stored address type: 0 IPv4, 1 IPv6, 2 name. It may name a type the capability byte
        // does not offer, as in the proxy case with type 1 and no address bits.
        BYTE type;
        std::vector<std::u16string> labels;
        // Entries of the type list. It holds the address types whose bits are set, and without an
        // address bit it is empty while the type row itself remains.
        std::vector<std::u16string> typeEntries;
    } cases[] = {
        {"address rows",
         0x20,
         0x0E,
         0,
         {u"Registrar server type:", u"IPv4 number", u"IPv6 number", u"IP name:"},
         {u"IPv4 number", u"IPv6 number", u"Name"}},
        {"the use row first",
         0x20,
         0x0F,
         0,
         {u"Use registrar:", u"Registrar server type:", u"IPv4 number", u"IPv6 number", u"IP name:"},
         {u"IPv4 number", u"IPv6 number", u"Name"}},
        {"no address bits", 0x21, 0x10, 1, {u"Proxy type:", u"Proxy port:"}, {}},
        {"the registrar ignores the port bit",
         0x20,
         0x12,
         0,
         {u"Registrar server type:", u"IPv4 number"},
         {u"IPv4 number"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Addresses that read back as they show; the host name ends inside its field.
        const Bytes payload = Patched(Patched(Payload(75, 0x33), 0, {c.capability, 1, c.type}), At(79), {0});
        Show(c.subId, payload);
        std::vector<std::u16string> labels;
        for (const auto& [label, value] : Shown())
            labels.push_back(label);
        EXPECT_EQ(labels, c.labels);
        // The use row, when present, comes first and moves the type row from 1 to 2.
        const int typeRow = (c.capability & 1) ? 2 : 1;
        EXPECT_EQ(Entries(typeRow), c.typeEntries);
        // Ends an edit of the type row without a choice, which must not exchange a type missing
        // from the list for one that is in it.
        Touch(typeRow);
        Save();
        EXPECT_EQ(SavedPayload(c.subId), payload); // a type not offered is kept
    }
}

// Types into one address row at a time and compares the bytes of that field. An address that does
// not parse is refused and leaves the field as loaded, while a port out of range is set to its
// limit.
TEST_F(SipPages, LayoutBStoresAddressesAndChecksOnlyTheEditedRow) {
    // 0x1E sets all bits but the use row, so the rows are type 1, IPv4 2, IPv6 3, name 4 and port
    // 5.
    const Bytes payload = Patched(Payload(75, 0), 0, {0x1E, 0, 0});
    const struct {
        const char* what;
        int row;
        const char16_t* typed;
        size_t offset;
        Bytes stored;
        bool refused = false;
    } cases[] = {
        {"an IPv4 address", 2, u"192.168.1.20", 10, {20, 1, 168, 192}},
        {"an IPv6 address",
         3,
         u"2001:0db8:0000:0000:0000:0000:0000:0001",
         14,
         {0x01, 0x20, 0xB8, 0x0D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00}},
        {"a long IPv4 text is refused",
         2,
         u"1.2.3.4.......................................................",
         10,
         {0, 0, 0, 0},
         true},
        {"a proxy port above the range", 5, u"70000", 80, {0xFF, 0xFF}},
        {"a negative proxy port", 5, u"-5", 80, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(0x21, payload);
        if (c.refused)
            TypeRefused(c.row, c.typed);
        else
            Type(c.row, c.typed);
        Save();
        const Bytes saved = Saved(0x21);
        // Must hold before the next line builds iterators up to the end of the field.
        ASSERT_GE(saved.size(), c.offset + c.stored.size());
        EXPECT_EQ(Bytes(saved.begin() + long(c.offset), saved.begin() + long(c.offset + c.stored.size())),
                  c.stored);
    }
}

// The password follows the 50 bytes of the user name. Sub-block 0x18 stores it as typed, the other
// three store it scrambled over the whole width of the field. The cell shows five stars instead of
// the text, and those stars coming back from the cell mean no change.
TEST_F(SipPages, UserDataPasswordsUnderTheMaskOrScrambled) {
    const Bytes scrambled20 = {0x67, 0x09, 0x9E, 0xA3, 0x44, 0x32, 0x77, 0xE3, 0x36, 0x8A,
                               0x2C, 0xE8, 0x4A, 0xB1, 0x66, 0x14, 0xB8, 0x45, 0xE4, 0xEE};
    // The same typed text gives the same leading bytes in each width, so the longer results are
    // built from the shorter one: 20 bytes and 6 more make 26.
    Bytes scrambled26 = scrambled20;
    scrambled26.insert(scrambled26.end(), {0x74, 0x1B, 0x76, 0xDB, 0xBC, 0x00});
    Bytes scrambled41 = scrambled26;
    // Byte 25 closes the 26-byte field with a zero but lies in the middle of the 41-byte one, so
    // it gets a value here before the last 15 bytes are added.
    scrambled41.back() = 0x3B;
    scrambled41.insert(scrambled41.end(), {0xCC, 0xD4, 0x00, 0xD7, 0x2F, 0x7A, 0x28, 0x41, 0x6C, 0xDC, 0x8E,
                                           0x46, 0x1F, 0x9C, 0x00});
    const struct {
        const char* what;
        WORD subId;
        size_t width;
        std::string stored;
        // A clear field without a password shows an empty cell. The scrambled layouts show the
        // stars even when the whole field is zero.
        std::u16string shown;
        const char16_t* typed; // null: the edit ends unchanged
        Bytes after;           // empty: the field as it was
    } cases[] = {
        {"a clear password shows the mask", 0x18, 20, "seven77", u"*****", nullptr, {}},
        {"stars typed keep it", 0x18, 20, "seven77", u"*****", u"*****", {}},
        {"none shows an empty cell", 0x18, 20, "", u"", nullptr, {}},
        {"a new clear password", 0x18, 20, "seven77", u"*****", u"secret",
         Bytes{'s', 'e', 'c', 'r', 'e', 't', 0}},
        {"scrambled, 20 bytes", 0x1d, 20, "", u"*****", u"secret", scrambled20},
        {"scrambled, 26 bytes", 0x22, 26, "", u"*****", u"secret", scrambled26},
        {"scrambled, 41 bytes", 0x2c, 41, "", u"*****", u"secret", scrambled41},
        {"the mask keeps a scrambled field", 0x2c, 41, "opaque", u"*****", u"*****", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The user name stays empty, and the field ends with the payload, for example 50 + 41 = 91
        // bytes for 0x2c.
        Bytes payload = Payload(50 + c.width, 0);
        std::copy(c.stored.begin(), c.stored.end(), payload.begin() + 50);
        Show(c.subId, payload);
        EXPECT_EQ(Value(2), c.shown);
        if (c.typed)
            Type(2, c.typed);
        else
            Touch(2);
        Save();
        // With an empty after list the copy does nothing and the loaded payload itself is
        // expected. This covers the untouched cell and the typed stars.
        Bytes expected = payload;
        std::copy(c.after.begin(), c.after.end(), expected.begin() + 50);
        EXPECT_EQ(SavedPayload(c.subId), expected);
    }
}

// Cuts both texts of one page, each with its own message. The limits follow from the field sizes
// 50 and 26, one byte of each being kept for the zero, which gives 49 and 25.
TEST_F(SipPages, LongPasswordsAreCutWithTheMessageAfterTheUserName) {
    Show(0x22, Payload(76, 0));
    qx::testkit::MessageBoxSeen first, second;
    AnswerBox(IDOK, &first);
    Type(1, std::u16string(60, u'n'));
    EXPECT_EQ(first.text, u"Only the first 49 characters are used.");
    // The second box gets its own record, so its text cannot be mistaken for that of the first.
    AnswerBox(IDOK, &second);
    Type(2, std::u16string(30, u'p'));
    EXPECT_EQ(second.text, u"Only the first 25 characters are used.");
    Save();
    const Bytes saved = SavedPayload(0x22);
    ASSERT_EQ(saved.size(), 76u);
    // The name must end with a zero in byte 49, directly in front of the password, and not run on
    // into it.
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 50), Patched(Bytes(50, 0), 0, Bytes(49, 'n')));
    EXPECT_EQ(saved[75], 0); // the field's last byte stays zero
    // Byte 74 is the last one a 25-character password can fill, so a value here shows that the
    // text was cut no shorter than the message says.
    EXPECT_NE(saved[74], 0);
}

} // namespace sippages_test
