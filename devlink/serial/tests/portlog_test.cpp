// The port log's bound: with a small limit in the link's settings the log
// starts anew before it outgrows it and keeps one previous file.
#include "link_fixture.h"

#include "serialthread.h"

#include "win/registry.h"

#include <fstream>
#include <iterator>

namespace {

// The 8-bit text of a UTF-16LE file; empty when the file is missing.
std::string ReadLog(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string text;
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        text += raw[i];
    return text;
}

class PortLogTest : public LinkTest {
protected:
    void SetLimit(DWORD bytes) {
        HKEY key = NULL;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SERIAL_SETTINGS_KEY, 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                  &key, NULL),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, SERIAL_LOG_LIMIT_VALUE, 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&bytes), sizeof bytes),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override {
        HKEY key = NULL;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, SERIAL_SETTINGS_KEY, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, SERIAL_LOG_LIMIT_VALUE);
            RegCloseKey(key);
        }
        LinkTest::TearDown();
    }
};

TEST_F(PortLogTest, StartsAnewAtTheLimitKeepingThePreviousFile) {
    const DWORD kLimit = 4096;
    SetLimit(kLimit);
    OpenAndConnect();
    // About 21 KB of log: each record's 108 bytes take about 650 bytes.
    const int kRecords = 32;
    for (int i = 0; i < kRecords; ++i)
        sim.SendRecord(0x50, Bytes(100, uint8_t(0xA0 + i)));
    ASSERT_TRUE(rec.WaitData(size_t(kRecords) + 1));
    ASSERT_TRUE(dll.CloseDevice(devId));

    const std::string path = LogFolder() + "/COM_" + std::to_string(com) + ".LOG";
    const std::string head = "Tarvo GmbH VornelCom port log file\n";
    std::string current = ReadLog(path), previous = ReadLog(path + ".1");
    for (const std::string* text : {&current, &previous}) {
        EXPECT_LE(text->size() * 2, kLimit);
        EXPECT_EQ(text->rfind(head, 0), 0u) << "each file starts with the header";
    }
    EXPECT_NE(previous.find(" \n"), std::string::npos) << "the previous file holds entries";
    std::string both = previous + current;
    EXPECT_NE(both.find("BF BF BF "), std::string::npos) << "the last record is kept";
    EXPECT_EQ(both.find("A0 A0 A0 "), std::string::npos) << "the first record is gone";
}

} // namespace
