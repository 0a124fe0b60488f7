// The EnumSerialPorts kit on a fake machine with a pseudo-terminal as COM7.
#include "../../win/tests/comm_fake_sysfs.h"

#include "kits/enum_serial_ports.h"
#include "win/comm_map.h"
#include "win/io_object.h"

#include <condition_variable>
#include <mutex>
#include <pty.h>
#include <unistd.h>

namespace {

class EnumPorts : public ::testing::Test {
protected:
    // Leaves two ports to find: the adapter, which the tests expect as COM1, and a pseudo-terminal
    // that can really be opened, as COM7.
    void SetUp() override {
        // The adapter's tty does not exist under the fake /dev, so it cannot be opened.
        m_.Usb("ttyUSB0", "1-2", "0403", "6001", "FT232R USB UART", "FTDI", "A1", "188:0");
        AddPty(7, u"Tester simulator");
    }
    void TearDown() override {
        for (int fd : fds_)
            close(fd);
    }
    // Registers the path openpty reports, the slave's, as the port's device. Both ends stay open
    // until TearDown, since closing the master would hang up the slave. A failed ASSERT here
    // leaves this helper and not the calling test.
    void AddPty(DWORD number, const char16_t* name) {
        int master = -1, slave = -1;
        char path[256];
        ASSERT_EQ(openpty(&master, &slave, path, nullptr, nullptr), 0);
        fds_.push_back(master);
        fds_.push_back(slave);
        ASSERT_TRUE(qx::AddComPort(number, path, name));
    }
    static std::vector<CString> Names(CArray<SSerInfo, SSerInfo&>& asi) {
        std::vector<CString> out;
        for (INT_PTR i = 0; i < asi.GetSize(); ++i)
            out.push_back(asi[i].strPortName);
        return out;
    }

    qxtest::FakeMachine m_;
    std::vector<int> fds_;
};

TEST_F(EnumPorts, ListsEveryPortAndLeavesOutBusyOnes) {
    CArray<SSerInfo, SSerInfo&> asi;
    SSerInfo stale;
    asi.Add(stale); // the list is refilled, not appended to
    // FALSE keeps ports that cannot be opened in the list, so the adapter shows up here.
    EnumSerialPorts(asi, FALSE);
    ASSERT_EQ(asi.GetSize(), 2);
    EXPECT_EQ(asi[0].strPortName, CString(u"COM1"));
    EXPECT_EQ(asi[0].strFriendlyName, CString(u"FT232R USB UART (COM1)"));
    EXPECT_EQ(asi[0].strPortDesc, CString(u"FT232R USB UART"));
    EXPECT_EQ(asi[0].strDevPath, CString(qx::FromUtf8(m_.Dev("ttyUSB0")).c_str()));
    EXPECT_TRUE(asi[0].bUsbDevice);
    EXPECT_EQ(asi[1].strPortName, CString(u"COM7"));
    EXPECT_EQ(asi[1].strFriendlyName, CString(u"Tester simulator (COM7)"));
    EXPECT_EQ(asi[1].strPortDesc, CString(u"Tester simulator"));
    EXPECT_FALSE(asi[1].bUsbDevice);

    // The adapter cannot be opened; COM7 can, until someone holds it.
    EnumSerialPorts(asi);
    EXPECT_EQ(Names(asi), std::vector<CString>{CString(u"COM7")});
    // Holding COM7 makes the trial open fail, and as the adapter fails too the list comes out
    // empty.
    HANDLE h =
        CreateFileW(u"\\\\.\\COM7", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EnumSerialPorts(asi);
    EXPECT_EQ(asi.GetSize(), 0);
    CloseHandle(h);
}

// A trial open that does not end in time: no port is left out.
TEST_F(EnumPorts, SlowTrialsLeaveOutNothing) {
    AddPty(9, u"Slow port");
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        bool open = false, entered = false;
    };
    // The trial may still be inside the opener when EnumSerialPorts returns, so the lambda shares
    // ownership of the gate and does not refer to a local.
    auto gate = std::make_shared<Gate>();
    qx::RegisterDeviceOpener(u"COM9", [gate](const char16_t*, DWORD, DWORD, DWORD, DWORD) {
        std::unique_lock<std::mutex> lk(gate->m);
        gate->entered = true;
        gate->cv.notify_all();
        // Waiting releases the mutex, which lets the test below take it and open the gate. The
        // opener then fails, but too late to affect the list.
        gate->cv.wait(lk, [&] { return gate->open; });
        SetLastError(ERROR_ACCESS_DENIED);
        return std::shared_ptr<qx::IoObject>();
    });
    DWORD old = qx::SetSerialPortTrialLimit(300);
    CArray<SSerInfo, SSerInfo&> asi;
    EnumSerialPorts(asi);
    qx::SetSerialPortTrialLimit(old);
    // COM1 is listed although it cannot be opened: one trial past the limit switches the filtering
    // off for the whole list.
    EXPECT_EQ(Names(asi), (std::vector<CString>{CString(u"COM1"), CString(u"COM7"), CString(u"COM9")}));
    {
        std::unique_lock<std::mutex> lk(gate->m);
        // Proves that the trial did start; without this the list could be full because COM9 was
        // never tried.
        EXPECT_TRUE(gate->cv.wait_for(lk, std::chrono::seconds(10), [&] { return gate->entered; }));
        gate->open = true;
        gate->cv.notify_all();
    }
    qx::RegisterDeviceOpener(u"COM9", nullptr);
}

} // namespace
