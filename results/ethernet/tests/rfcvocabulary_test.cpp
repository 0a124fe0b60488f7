// The RFC 2544 vocabulary on records: frame-size lists, rate settings and
// addresses, with what a short record leaves out.
#include "eth_records.h"
#include "mprecord.h"
#include "rfcconfig_data.h"
#include "rfcvocabulary.h"

#include <gtest/gtest.h>

namespace rfcvocabulary_test {

using namespace ethtest;

// Fixed at version 6; the version 5 records of the rate test get a reader of their own.
CMpRecordReader Reader(const Bytes& record) {
    return CMpRecordReader(record.data(), 6);
}

TEST(RfcVocabulary, FrameSizesListInListOrder) {
    struct Case {
        Bytes list; // index, used pairs
        // -1 when the indexes pick from the fixed sizes, otherwise the body offset of the table
        // that holds the sizes.
        int tableAt;
        std::u16string text;
    } cases[] = {
        {{}, -1, u" Byte"},
        {{0, 1, 1, 1, 7, 1}, -1, u"64, 128, 1518 Byte"},
        {{7, 1, 0, 1}, -1, u"1518, 64 Byte"},
        {{3, 0, 2, 1}, -1, u"256 Byte"},
        {{9, 1, 1, 1}, -1, u"!!! Unknown value !!!, 128 Byte"},
        // From a table of 22-byte entries: sizes as stored.
        {{1, 1, 0, 1}, 16, u"9000, 100 Byte"},
    };
    for (const Case& c : cases) {
        // Eight index and used pairs fill the first 16 bytes; eight table entries of 22 bytes
        // follow.
        Bytes body(16 + 8 * 22, 0);
        SetBytes(body, 0, c.list);
        // Entry 1 holds 9000 and entry 0 holds 100, so the list {1, 1, 0, 1} gives 9000 first: the
        // list sets the order, not the table.
        SetW(body, 16 + 22 * 1, 9000);
        SetW(body, 16, 100);
        const Bytes record = RecordBytes(6, 446, body);
        EXPECT_EQ(std::u16string(RfcFrameSizesText(Reader(record), 0, c.tableAt, 22).GetString()), c.text);
    }
}

TEST(RfcVocabulary, RateSettingByMode) {
    struct Case {
        BYTE mode;
        DWORD kbits;
        WORD hundredths;
        std::u16string text;
    } cases[] = {
        {0, 0, 10000, u"100.00 %"},
        {1, 1000000, 0, u"1000.000 Mbit/s"},
        {1, 999, 0, u"0.999 Mbit/s"},
        {2, 1000, 100, u"!!! Unknown value !!!"},
    };
    for (const Case& c : cases) {
        // Mode at 0, kbit/s at 1 to 4, hundredths of a percent at 5 and 6.
        Bytes body(7, 0);
        body[0] = c.mode;
        SetD(body, 1, c.kbits);
        SetW(body, 5, c.hundredths);
        const Bytes record = RecordBytes(5, 334, body);
        EXPECT_EQ(std::u16string(RfcRateSettingText(CMpRecordReader(record.data(), 5), 0).GetString()),
                  c.text);
    }
    // A setting the record does not hold wholly shows nothing.
    const Bytes shortRecord = RecordBytes(6, 334, Bytes(6, 1));
    // Mode 1 shows only the kbit/s, which these six bytes do hold, yet the missing seventh byte
    // empties the whole text.
    EXPECT_TRUE(RfcRateSettingText(Reader(shortRecord), 0).IsEmpty());
}

TEST(RfcVocabulary, AddressesAndCodes) {
    // The IPv4 address is stored last part first, the MAC address in the order shown.
    const Bytes record = RecordBytes(6, 446, {1, 0, 168, 192, 0x00, 0x1A, 0x3C, 0x4D, 0x5E, 0x6F});
    const CMpRecordReader r = Reader(record);
    EXPECT_EQ(RfcIpv4Text(r, 0), CString(u"192.168.0.1"));
    EXPECT_EQ(RfcMacText(r, 4), CString(u"00:1a:3c:4d:5e:6f"));
    // From offset 5 only five of the six MAC bytes are left.
    EXPECT_TRUE(RfcMacText(r, 5).IsEmpty());
    EXPECT_TRUE(RfcIpv6Text(r, 0).IsEmpty());
    EXPECT_EQ(RfcOwnMacCheckText(3), CString(u"In source or destination"));
    EXPECT_EQ(RfcRateSourceText(4), CString(u"!!! Unknown value !!!"));
    EXPECT_EQ(RfcLayerText(4), CString(u"!!! Unknown value !!!"));
    EXPECT_EQ(RfcPortDirectionText(2), CString(u"RFC Port2>1"));
    // An unknown port direction gives an empty text, unlike an unknown rate source or layer.
    EXPECT_TRUE(RfcPortDirectionText(5).IsEmpty());
}

} // namespace rfcvocabulary_test
