// The COM map: numbering of the machine's serial ports in the registry store.
#include "comm_fake_sysfs.h"

#include "win/comm_map.h"

#include <map>
#include <pty.h>
#include <unistd.h>

namespace {

std::map<std::string, DWORD> Numbers() {
    std::map<std::string, DWORD> out;
    for (const auto& p : qx::ListComPorts())
        out[p.path] = p.number;
    return out;
}

// The SERIALCOMM values as a program reading the registry sees them.
std::map<std::u16string, std::u16string> SerialComm() {
    std::map<std::u16string, std::u16string> out;
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &k) !=
        ERROR_SUCCESS)
        return out;
    for (DWORD i = 0;; ++i) {
        WCHAR name[512], data[64];
        DWORD len = 512, type = 0, cb = sizeof data;
        if (RegEnumValueW(k, i, name, &len, nullptr, &type, reinterpret_cast<BYTE*>(data), &cb) !=
            ERROR_SUCCESS)
            break;
        out[std::u16string(name, len)] = std::u16string(data, cb / 2 - 1);
    }
    RegCloseKey(k);
    return out;
}

class ComMap : public ::testing::Test {
protected:
    qxtest::FakeMachine m_;
};

TEST_F(ComMap, NumbersRealPortsAndKeepsThemAcrossRuns) {
    m_.Uart(0, 4);
    m_.Uart(1, 0); // no UART behind ttyS1
    m_.Virtual("tty0");
    m_.Usb("ttyACM0", "1-1", "1d6b", "0104", "Modem", "Maker", nullptr, "166:0");
    m_.Usb("ttyUSB0", "1-2", "0403", "6001", "FT232R USB UART", "FTDI", "A1B2C3", "188:0");

    std::map<std::string, DWORD> first = Numbers();
    EXPECT_EQ(first, (std::map<std::string, DWORD>{
                         {m_.Dev("ttyS0"), 1}, {m_.Dev("ttyACM0"), 2}, {m_.Dev("ttyUSB0"), 3}}));
    auto sc = SerialComm();
    EXPECT_EQ(sc[qx::FromUtf8(m_.Dev("ttyS0"))], u"COM1");
    EXPECT_EQ(sc[qx::FromUtf8(m_.Dev("ttyUSB0"))], u"COM3");
    EXPECT_EQ(qx::ComPortPath(3), m_.Dev("ttyUSB0"));

    // Re-plugged: the FTDI adapter comes back as ttyUSB1 on another USB port,
    // a new adapter appears, the modem is gone. The adapter keeps COM3, the
    // new one does not take the absent modem's COM2.
    m_.Unplug("ttyUSB0");
    m_.Unplug("ttyACM0");
    m_.Usb("ttyUSB1", "1-4", "0403", "6001", "FT232R USB UART", "FTDI", "A1B2C3", "188:1");
    m_.Usb("ttyUSB2", "1-5", "067b", "2303", "USB-Serial Controller", "Prolific", "X9", "188:2");
    EXPECT_EQ(Numbers(), (std::map<std::string, DWORD>{
                             {m_.Dev("ttyS0"), 1}, {m_.Dev("ttyUSB1"), 3}, {m_.Dev("ttyUSB2"), 4}}));
    EXPECT_EQ(SerialComm().size(), 3u);
    EXPECT_TRUE(qx::ComPortPath(2).empty());

    // Another run reads the same store: the modem returns under COM2.
    qx::ResetRegistryStoreForTests();
    m_.Usb("ttyACM0", "1-1", "1d6b", "0104", "Modem", "Maker", nullptr, "166:0");
    EXPECT_EQ(qx::ComPortPath(2), m_.Dev("ttyACM0"));
    EXPECT_EQ(qx::ComPortPath(3), m_.Dev("ttyUSB1"));
}

TEST_F(ComMap, UdevByIdNameIdentifiesADeviceWithoutSerialNumber) {
    m_.Usb("ttyUSB0", "1-2", "1a86", "7523", "USB Serial", nullptr, nullptr, "188:0");
    m_.Udev("188:0", "S:serial/by-id/usb-1a86_USB_Serial-if00-port0\nE:ID_VENDOR_FROM_DATABASE=QinHeng\n");
    m_.Usb("ttyUSB1", "1-3", "1a86", "7523", "USB Serial", nullptr, nullptr, "188:1");
    m_.Udev("188:1", "S:serial/by-id/usb-1a86_USB_Serial_2-if00-port0\n");
    ASSERT_EQ(Numbers()[m_.Dev("ttyUSB0")], 1u);
    ASSERT_EQ(Numbers()[m_.Dev("ttyUSB1")], 2u);
    // Swapped over: each keeps its number by its by-id name.
    m_.Unplug("ttyUSB0");
    m_.Unplug("ttyUSB1");
    m_.Usb("ttyUSB0", "1-3", "1a86", "7523", "USB Serial", nullptr, nullptr, "188:0");
    m_.Udev("188:0", "S:serial/by-id/usb-1a86_USB_Serial_2-if00-port0\n");
    m_.Usb("ttyUSB1", "1-2", "1a86", "7523", "USB Serial", nullptr, nullptr, "188:1");
    m_.Udev("188:1", "S:serial/by-id/usb-1a86_USB_Serial-if00-port0\n");
    EXPECT_EQ(Numbers()[m_.Dev("ttyUSB0")], 2u);
    EXPECT_EQ(Numbers()[m_.Dev("ttyUSB1")], 1u);
}

TEST_F(ComMap, AddedPortTakesItsNumber) {
    m_.Usb("ttyUSB0", "1-2", "0403", "6001", "FT232R USB UART", "FTDI", "A1", "188:0");
    ASSERT_EQ(qx::ComPortPath(1), m_.Dev("ttyUSB0"));
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);

    ASSERT_TRUE(qx::AddComPort(1, name, u"Tester"));
    EXPECT_EQ(qx::ComPortPath(1), name);
    auto ports = qx::ListComPorts();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].friendlyName, u"Tester (COM1)");
    EXPECT_EQ(ports[0].description, u"Tester");
    EXPECT_EQ(ports[1].path, m_.Dev("ttyUSB0")); // the adapter moved on
    EXPECT_EQ(ports[1].number, 2u);

    // Moved to another number, with a friendly name that names it already.
    ASSERT_TRUE(qx::AddComPort(9, name, u"Simulator (COM9)"));
    EXPECT_TRUE(qx::ComPortPath(1).empty());
    ports = qx::ListComPorts();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[1].friendlyName, u"Simulator (COM9)");
    EXPECT_EQ(ports[1].description, u"Simulator");

    ASSERT_TRUE(qx::RemoveComPort(9));
    EXPECT_TRUE(qx::ComPortPath(9).empty());
    EXPECT_FALSE(qx::RemoveComPort(9));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(qx::RemoveComPort(2)); // a scanned device is not removed by hand
    close(master);
    close(slave);

    // A port whose tty has gone is not listed.
    ASSERT_TRUE(qx::AddComPort(5, "/nonexistent/tty", nullptr));
    EXPECT_TRUE(qx::ComPortPath(5).empty());

    struct {
        DWORD n;
        const char* path;
    } bad[] = {{0, name}, {256, name}, {3, nullptr}, {3, ""}};
    for (auto& b : bad) {
        EXPECT_FALSE(qx::AddComPort(b.n, b.path, u"x"));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
}

} // namespace
