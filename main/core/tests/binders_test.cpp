// The suite binders against the built libraries: the decoder binder and its
// growing output buffer, the card link binder with a simulated card, the
// serial link binder.
#include "binders.h"

#include "win/card_driver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Runs the decoder, card and serial binders against the built libraries, which QX_DLL_PATH makes
// findable. The fixture removes the simulated card before and after each test, so a test sees only
// a card it installs itself, and it must do so before loading the card binder. SetupRecord
// supplies the record for the decoding test.
class Binders : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        qx::card::Remove();
    }
    void TearDown() override {
        qx::card::Remove();
        unsetenv("QX_DLL_PATH");
    }
};

// A Q.931 SETUP in an I frame, user to network.
std::vector<BYTE> SetupRecord() {
    const BYTE frame[] = {0x00, 0x02, 0x01, 0x00, 0x00, 0x08, 0x01, 0x05, 0x05, 0xA1, 0x04, 0x03,
                          0x80, 0x90, 0xA3, 0x18, 0x01, 0x89, 0x70, 0x04, 0x81, 0x31, 0x32, 0x33};
    // A 20-byte header, then the frame: 44 bytes for the 24 of this frame. Device id is at 0,
    // record number at 4, type at 16 and data length at 18; setting one byte of the length is
    // enough for 24.
    std::vector<BYTE> r(20 + sizeof frame, 0);
    const DWORD devId = 0x01000101, nr = 7;
    memcpy(&r[0], &devId, 4);
    memcpy(&r[4], &nr, 4);
    r[16] = STRACE_DCH_TN;
    r[18] = sizeof frame;
    memcpy(&r[20], frame, sizeof frame);
    return r;
}

TEST_F(Binders, DecodeBufferReserveKeepsOrReplaces) {
    CDecodeBuffer buf;
    ASSERT_TRUE(buf.Reserve(100));
    BYTE* first = buf.m_pData;
    EXPECT_EQ(buf.m_dwCapacity, 100u);
    EXPECT_TRUE(buf.Reserve(50));
    EXPECT_EQ(buf.m_pData, first) << "a capacity of at least n stays";
    EXPECT_EQ(buf.m_dwCapacity, 100u);
    // A request of -1 grows the buffer by one step of 4096 from its present capacity: 100 + 4096 =
    // 4196. The larger request below is taken exactly.
    EXPECT_TRUE(buf.Reserve(-1));
    EXPECT_EQ(buf.m_dwCapacity, 4196u);
    EXPECT_TRUE(buf.Reserve(5000));
    EXPECT_EQ(buf.m_dwCapacity, 5000u);
}

TEST_F(Binders, DecodeToBufferGrowsASmallBufferToTheWholeText) {
    CDecodeDLL dll;
    EXPECT_TRUE(dll.IsAvailable());
    ASSERT_TRUE(dll.Load());
    HMODULE loaded = dll.GetModule();
    EXPECT_TRUE(dll.IsAvailable());
    EXPECT_EQ(dll.GetModule(), loaded) << "a loaded binder is not reloaded";
    ASSERT_NE(dll.m_ptFilterInfo, nullptr);

    std::vector<BYTE> rec = SetupRecord();
    // Many text parts are switched on so that the output exceeds the 600 bytes of the small
    // buffer.
    const DWORD mask = DCAT_TEXT | DCAT_HEADER | DCAT_HEX | DCAT_L2 | DCAT_L2_BITS | DCAT_L3 | DCAT_IE |
                       DCAT_IE_HEX | DCAT_L3_BITS;
    // Each call starts with its own segment counter and settings, so the two results differ only
    // in the starting capacity.
    auto decode = [&](int capacity, CDecodeBuffer& out) {
        DWORD segment = 0;
        tDecodeSettings settings{0, 0, &segment};
        EXPECT_TRUE(out.Reserve(capacity));
        return dll.DecodeToBuffer(nullptr, reinterpret_cast<const _STRACE*>(rec.data()), mask, out, nullptr,
                                  0, FALSE, &settings);
    };
    CDecodeBuffer big, small;
    ASSERT_EQ(decode(1 << 20, big), 0);
    ASSERT_EQ(decode(600, small), 0);
    ASSERT_GT(big.m_dwUsed, 600u) << "the record must not fit the small buffer";
    EXPECT_GT(small.m_dwCapacity, 600u);
    // Capacities such as 4696 or 8792 pass.
    EXPECT_EQ((small.m_dwCapacity - 600) % 4096, 0u) << "grown in steps of 4096";
    ASSERT_EQ(small.m_dwUsed, big.m_dwUsed);
    EXPECT_EQ(memcmp(small.m_pData, big.m_pData, big.m_dwUsed), 0) << "decoded again from the start";
    // Clears the lowest bit, so 1001 becomes 1000; the two zero bytes checked from there form one
    // 16-bit terminator.
    DWORD end = small.m_dwUsed & ~1u;
    EXPECT_EQ(small.m_pData[end], 0);
    EXPECT_EQ(small.m_pData[end + 1], 0);

    // A buffer that never had Reserve called gives 1 instead of the 0 of a successful decode.
    CDecodeBuffer none;
    DWORD segment = 0;
    tDecodeSettings settings{0, 0, &segment};
    EXPECT_EQ(dll.DecodeToBuffer(nullptr, reinterpret_cast<const _STRACE*>(rec.data()), mask, none, nullptr,
                                 0, FALSE, &settings),
              1);
}

TEST_F(Binders, TheCardLinkBinderNeedsACardAndChecksDevicesByMode) {
    // SetUp removed the card, so this load has no device to find.
    CDriverDevWdmDLL noCard;
    EXPECT_FALSE(noCard.Load()) << "a card link that reports no device fails";

    qx::card::Setup setup;
    // The card is installed before a new binder loads, because Load itself fails without a device.
    qx::card::AddCard(setup, 20, 1, 5, 0x7, 3, 0x300);
    qx::card::Install(setup);
    CDriverDevWdmDLL dll;
    ASSERT_TRUE(dll.Load());
    EXPECT_EQ(dll.GetKind(), 1);
    const DWORD line = 0x01000000;
    // Mode 0 accepts the line although mode 1 rejects it below: it asks only whether the device is
    // known, not whether it is present.
    EXPECT_TRUE(dll.CheckDevice(line, 0));
    EXPECT_FALSE(dll.CheckDevice(line, 1)) << "the driver does not report the line as present";
    EXPECT_FALSE(dll.CheckDevice(line, 2)) << "mode 2 is never a match";
    EXPECT_FALSE(dll.CheckDevice(0x02000100, 0)) << "no such device";
}

TEST_F(Binders, DeviceBinderKinds) {
    CSerialDevDLL serial;
    ASSERT_TRUE(serial.Load());
    EXPECT_EQ(serial.GetKind(), 2);
    // Mode 0, which accepted a card line, still rejects an id the serial library does not have.
    EXPECT_FALSE(serial.CheckDevice(0, 0));
    CSerialV0DevDLL v0;
    EXPECT_FALSE(v0.Load()) << "not installed";
    // The kind is answered even after a failed Load, so it does not depend on the library.
    EXPECT_EQ(v0.GetKind(), 3);
}

} // namespace
