// The IPTV channel list import into each kind of channel-list block.
#include "iptvimport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A channel-list record of that id with room for `room` entries, filled with fill.
std::vector<BYTE> ChannelRecord(WORD id, int room, int count, BYTE fill = 0xAA) {
    // Only 0xfb has a count byte, at offset 4, so its entries begin at 5. The other kinds begin
    // theirs right behind the four-byte head.
    const int first = id == 0xfb ? 5 : 4;
    // An entry is a 4-byte address, a 2-byte port and a name: 4 + 2 + 15 = 21, or 31 for 0xdc with
    // its 25-byte name. 0x137 puts a second address before the port, which makes 35.
    const int size = id == 0xdc ? 31 : id == 0x137 ? 35 : 21;
    std::vector<BYTE> r((size_t)(first + room * size), fill);
    // The length counts the head too and is stored low byte first, like the id.
    r[0] = (BYTE)r.size();
    r[1] = (BYTE)(r.size() >> 8);
    r[2] = (BYTE)id;
    r[3] = (BYTE)(id >> 8);
    // For the other kinds the count argument has no effect.
    if (id == 0xfb) r[4] = (BYTE)count;
    return r;
}
// The name field has a fixed size and no terminator, so its padding blanks are part of the
// comparison.
std::string Name(const BYTE* entry, int offset, int size) {
    return std::string(reinterpret_cast<const char*>(entry + offset), (size_t)size);
}

} // namespace

TEST(IptvImport, EntriesOfEachBlockKind) {
    // The second line mixes the odd inputs: address parts too long or above 255, only three parts,
    // port 0, a name longer than either field and an empty source.
    const std::string file = "Address;Port;Name;Source\n"
                             "239.1.2.3;1234;News;10.0.0.1\n"
                             "1234.300.7;0;A very long channel name indeed;\n";
    struct Case {
        WORD id;
        int addressAt, portAt, nameAt, nameSize;
        std::string firstName, secondName;
    } cases[] = {
        {0xfb, 0, 4, 6, 15, "News           ", "A very long cha"},
        {0xd8, 0, 4, 6, 15, "News           ", "A very long cha"},
        {0xdc, 0, 4, 6, 25, "News                     ", "A very long channel name "},
        {0x137, 0, 8, 10, 25, "News                     ", "A very long channel name "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Room for four entries leaves two behind the imported ones, so a write past the second
        // entry would show in the fill bytes.
        std::vector<BYTE> record = ChannelRecord(c.id, 4, 4);
        IPTV_CHANNEL_TABLE table;
        ASSERT_TRUE(IptvChannelTableOf(record.data(), table));
        int imported = -1;
        EXPECT_EQ(ImportIptvChannels(table, file, &imported), IptvImportEnd::Imported);
        EXPECT_EQ(imported, 2);
        const BYTE* e1 = table.pFirstEntry;
        const BYTE* e2 = e1 + table.nEntrySize;
        EXPECT_EQ(std::vector<BYTE>(e1, e1 + 4), (std::vector<BYTE>{3, 2, 1, 239}));
        EXPECT_EQ(e1[c.portAt] | e1[c.portAt + 1] << 8, 1234);
        EXPECT_EQ(Name(e1, c.nameAt, c.nameSize), c.firstName);
        // 1234 reads as 123, 300 as 44; the missing fourth part stays as it was.
        EXPECT_EQ(std::vector<BYTE>(e2, e2 + 4), (std::vector<BYTE>{0xAA, 7, 44, 123}));
        EXPECT_EQ(e2[c.portAt] | e2[c.portAt + 1] << 8, 1); // port 0
        // A 15-byte name field is filled to its last byte, while a 25-byte one takes 24 characters
        // and ends in a blank.
        EXPECT_EQ(Name(e2, c.nameAt, c.nameSize), c.secondName);
        if (c.id == 0x137) {
            // Only 0x137 keeps the source address, at offsets 4 to 7. An empty source field clears
            // all four bytes, unlike the missing part of the channel address above.
            EXPECT_EQ(std::vector<BYTE>(e1 + 4, e1 + 8), (std::vector<BYTE>{1, 0, 0, 10}));
            EXPECT_EQ(std::vector<BYTE>(e2 + 4, e2 + 8), (std::vector<BYTE>{0, 0, 0, 0}));
        }
        // The entries behind the imported ones keep their contents.
        const BYTE* e3 = e2 + table.nEntrySize;
        EXPECT_EQ(e3[0], 0xAA);
    }
}

TEST(IptvImport, LinesEndsAndLimits) {
    const struct {
        const char* what;
        std::string file;
        int count; // the block's count (0xfb)
        IptvImportEnd end;
        int imported;
    } cases[] = {
        {"heading only", "h\n", 3, IptvImportEnd::Imported, 0},
        {"empty file", "", 3, IptvImportEnd::Imported, 0},
        {"no break after the last line", "h\n1.2.3.4;5;a", 3, IptvImportEnd::Imported, 1},
        {"crlf lines", "h\r\n1.2.3.4;5;a\r\n1.2.3.4;6;b\r\n", 3, IptvImportEnd::Imported, 2},
        {"empty line after the heading", "h\n\n1.2.3.4;5;a\n", 3, IptvImportEnd::FormatError, 0},
        {"empty line before the end", "h\n1.2.3.4;5;a\n\n", 3, IptvImportEnd::FormatError, 1},
        {"no port field", "h\n1.2.3.4;5;a\n1.2.3.4\n", 3, IptvImportEnd::FormatError, 1},
        {"exactly the count", "h\n1.1.1.1;1;a\n2.2.2.2;2;b\n", 2, IptvImportEnd::LimitReached, 2},
        {"more than the count", "h\n1.1.1.1;1;a\n2.2.2.2;2;b\n3.3.3.3;3;c\n", 2, IptvImportEnd::LimitReached,
         2},
        {"a line too long ends the file", "h\n1.1.1.1;1;a\n" + std::string(4096, 'x') + "\n2.2.2.2;2;b\n", 3,
         IptvImportEnd::Imported, 1},
        {"a line of 4095 characters is read", "h\n1.1.1.1;1;" + std::string(4095 - 10, 'n') + "\n", 3,
         IptvImportEnd::Imported, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Room for four is more than any count used here, so the count byte alone sets the limit.
        std::vector<BYTE> record = ChannelRecord(0xfb, 4, c.count);
        IPTV_CHANNEL_TABLE table;
        ASSERT_TRUE(IptvChannelTableOf(record.data(), table));
        int imported = -1;
        EXPECT_EQ(ImportIptvChannels(table, c.file, &imported), c.end);
        EXPECT_EQ(imported, c.imported);
    }
}

TEST(IptvImport, PortsAndTheBlocksRoom) {
    // Ports keep their low 16 bits, and a result of 0 becomes 1: 70000 - 65536 = 4464, 65537 wraps
    // to 1, and "tv" holds no number and ends as 1 too.
    for (auto [text, port] : std::vector<std::pair<std::string, int>>{
             {"0", 1}, {"tv", 1}, {"65537", 1}, {"70000", 4464}, {"80", 80}}) {
        std::vector<BYTE> record = ChannelRecord(0xd8, 1, 0);
        IPTV_CHANNEL_TABLE table;
        ASSERT_TRUE(IptvChannelTableOf(record.data(), table));
        int imported = 0;
        ImportIptvChannels(table, "h\n1.2.3.4;" + text + ";n\n", &imported);
        EXPECT_EQ(table.pFirstEntry[4] | table.pFirstEntry[5] << 8, port) << text;
    }
    // The count is bounded by the entries the block holds, also for the fixed 250.
    for (WORD id : {0xfb, 0xd8, 0xdc, 0x137}) {
        // The 200 reaches only the 0xfb record. There the length gives (68 - 5) / 21 = 3 entries,
        // and the smaller number wins.
        std::vector<BYTE> record = ChannelRecord(id, 3, 200);
        IPTV_CHANNEL_TABLE table;
        ASSERT_TRUE(IptvChannelTableOf(record.data(), table));
        EXPECT_EQ(table.nEntries, 3) << id;
        std::string file = "h\n";
        for (int i = 0; i < 10; ++i)
            file += "1.2.3.4;5;n;6.7.8.9\n";
        int imported = 0;
        EXPECT_EQ(ImportIptvChannels(table, file, &imported), IptvImportEnd::LimitReached);
        EXPECT_EQ(imported, 3);
    }
    // No room, or a count of 0, is no table.
    std::vector<BYTE> none = ChannelRecord(0xfb, 3, 0), tiny = ChannelRecord(0x137, 0, 0);
    IPTV_CHANNEL_TABLE table;
    // The first record has room for three entries but a count of 0; the second is just its
    // four-byte head.
    EXPECT_FALSE(IptvChannelTableOf(none.data(), table));
    EXPECT_FALSE(IptvChannelTableOf(tiny.data(), table));
}

TEST(IptvImport, LongFieldsAreCut) {
    std::vector<BYTE> record = ChannelRecord(0x137, 1, 0);
    IPTV_CHANNEL_TABLE table;
    ASSERT_TRUE(IptvChannelTableOf(record.data(), table));
    int imported = 0;
    // A 300-character address field keeps its first three characters; a
    // 300-character name is cut to its field.
    const std::string file = "h\n" + std::string(300, '9') + ";5;" + std::string(300, 'n') + ";1.2.3.4\n";
    // The single line fills the only entry, hence LimitReached and not Imported.
    EXPECT_EQ(ImportIptvChannels(table, file, &imported), IptvImportEnd::LimitReached);
    // 999 does not fit a byte and keeps its low eight bits, 999 - 768 = 231. As the first address
    // part it lies at offset 3.
    EXPECT_EQ(table.pFirstEntry[3], (BYTE)999);
    EXPECT_EQ(Name(table.pFirstEntry, 10, 25), std::string(24, 'n') + " ");
    // The source is still read from its own field, so the overlong fields before it did not shift
    // the split.
    EXPECT_EQ(table.pFirstEntry[7], 1);
}
