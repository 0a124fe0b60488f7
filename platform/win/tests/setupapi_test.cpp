// Port enumeration through the device-installation calls, on a fake machine.
#include "comm_fake_sysfs.h"

#include "win/comm_map.h"
#include "win/setupapi.h"

#include <pty.h>
#include <unistd.h>

namespace {

// The fake machine has three ports: a built-in UART, a USB adapter and a pseudo-terminal added by
// hand as number 7. The tests expect them in that order as COM1, COM2 and COM7.
class SetupApi : public ::testing::Test {
protected:
    void SetUp() override {
        m_.Uart(0, 4);
        m_.Usb("ttyUSB0", "1-2", "0403", "6001", "FT232R USB UART", "FTDI", "A1B2C3", "188:0");
        // This record belongs to the USB adapter, matched by the device number 188:0. The tests
        // expect the manufacturer text given with the device itself, so the longer database name
        // must not replace it.
        m_.Udev("188:0", "E:ID_VENDOR_FROM_DATABASE=Future Technology Devices International, Ltd\n");
        char name[256];
        // The port added below needs a terminal path that exists. Both ends stay open until
        // TearDown, so the path lasts for the whole test.
        ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        pts_ = name;
        ASSERT_TRUE(qx::AddComPort(7, name, u"Tester simulator"));
    }
    void TearDown() override {
        // If SetUp stopped before openpty succeeded these are still -1, and close merely fails.
        close(master_);
        close(slave_);
    }
    // A property as text (a multi-string with its NULs as '|').
    static std::u16string Property(HDEVINFO set, SP_DEVINFO_DATA& d, DWORD property, DWORD* type = nullptr) {
        WCHAR buf[256];
        DWORD size = 0;
        // The error number becomes part of the text, so a table of expected strings can also say
        // that a property is absent: "<error 13>" is ERROR_INVALID_DATA.
        if (!SetupDiGetDeviceRegistryPropertyW(set, &d, property, type, reinterpret_cast<BYTE*>(buf),
                                               sizeof buf, &size))
            return u"<error " + qx::FromUtf8(std::to_string(GetLastError())) + u">";
        // size is in bytes with the closing NUL, so "Ports" gives 12 / 2 - 1 = 5 characters. From
        // a multi-string only the last NUL goes: "QX\TTY" with its two NULs is 8 units and becomes
        // "QX\TTY|".
        std::u16string s(buf, size / 2 - 1);
        for (auto& c : s)
            if (!c) c = u'|';
        return s;
    }
    static std::u16string PortName(HDEVINFO set, SP_DEVINFO_DATA& d) {
        HKEY k = SetupDiOpenDevRegKey(set, &d, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        // This call reports failure with INVALID_HANDLE_VALUE and not with null, unlike the
        // registry calls that open keys.
        if (k == static_cast<HKEY>(INVALID_HANDLE_VALUE)) return u"<no key>";
        WCHAR buf[32] = {};
        // Two bytes less than the buffer, so its last zero is never overwritten and the text ends
        // even if the value was stored without a NUL.
        DWORD type = 0, cb = sizeof buf - 2;
        LSTATUS r = RegQueryValueExW(k, u"PortName", nullptr, &type, reinterpret_cast<BYTE*>(buf), &cb);
        RegCloseKey(k);
        return r == ERROR_SUCCESS ? std::u16string(buf) : u"<none>";
    }

    qxtest::FakeMachine m_;
    int master_ = -1, slave_ = -1;
    // The path of the slave end, which is expected back as the physical object name of COM7.
    std::string pts_;
};

TEST_F(SetupApi, ListsThePortsWithTheirProperties) {
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    ASSERT_NE(set, INVALID_HANDLE_VALUE);
    // One row for each port, in the order of enumeration. The added port has no manufacturer, so
    // its row expects the error text from Property.
    struct Want {
        const char16_t* port;
        const char16_t* friendly;
        const char16_t* desc;
        const char16_t* hardware;
        const char16_t* mfg;
        std::string path;
    } want[] = {
        {u"COM1", u"Communications Port (COM1)", u"Communications Port", u"ACPI\\PNP0501|*PNP0501|",
         u"(Standard port types)", m_.Dev("ttyS0")},
        {u"COM2", u"FT232R USB UART (COM2)", u"FT232R USB UART",
         u"USB\\VID_0403&PID_6001&REV_0600|USB\\VID_0403&PID_6001|", u"FTDI", m_.Dev("ttyUSB0")},
        {u"COM7", u"Tester simulator (COM7)", u"Tester simulator", u"QX\\TTY|", u"<error 13>", pts_},
    };
    DWORD i = 0;
    for (; i < 3; ++i) {
        SCOPED_TRACE(i);
        SP_DEVINFO_DATA d{};
        // The caller states the size of its structure before the call; a wrong size is refused, as
        // the next test shows.
        d.cbSize = sizeof d;
        ASSERT_TRUE(SetupDiEnumDeviceInfo(set, i, &d));
        EXPECT_EQ(memcmp(&d.ClassGuid, &GUID_DEVCLASS_PORTS, sizeof(GUID)), 0);
        EXPECT_EQ(PortName(set, d), want[i].port);
        DWORD type = 0;
        EXPECT_EQ(Property(set, d, SPDRP_FRIENDLYNAME, &type), want[i].friendly);
        EXPECT_EQ(type, DWORD(REG_SZ));
        EXPECT_EQ(Property(set, d, SPDRP_DEVICEDESC), want[i].desc);
        EXPECT_EQ(Property(set, d, SPDRP_HARDWAREID, &type), want[i].hardware);
        EXPECT_EQ(type, DWORD(REG_MULTI_SZ));
        EXPECT_EQ(Property(set, d, SPDRP_MFG), want[i].mfg);
        EXPECT_EQ(Property(set, d, SPDRP_PHYSICAL_DEVICE_OBJECT_NAME), qx::FromUtf8(want[i].path));
        EXPECT_EQ(Property(set, d, SPDRP_CLASS), u"Ports");
    }
    SP_DEVINFO_DATA d{};
    d.cbSize = sizeof d;
    // i was declared outside the loop and is now 3, one past the last device.
    EXPECT_FALSE(SetupDiEnumDeviceInfo(set, i, &d));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_ITEMS));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
}

TEST_F(SetupApi, FiltersAndRefusals) {
    // By enumerator, by interface class; other classes are empty.
    HDEVINFO usb = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, u"usb", nullptr, DIGCF_PRESENT);
    HDEVINFO iface = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                                          DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    GUID other = GUID_DEVCLASS_PORTS;
    // One flipped bit gives a class that is not the ports class. Such a class yields a valid empty
    // set, which must be destroyed like the others, and not a failure.
    other.Data1 ^= 1;
    HDEVINFO none = SetupDiGetClassDevsW(&other, nullptr, nullptr, DIGCF_PRESENT);
    // Counts by enumerating until the call fails. It doesn't look at the reason, so a wrong cbSize
    // would make every set seem empty.
    auto count = [](HDEVINFO s) {
        DWORD n = 0;
        SP_DEVINFO_DATA d{};
        d.cbSize = sizeof d;
        while (SetupDiEnumDeviceInfo(s, n, &d))
            ++n;
        return n;
    };
    EXPECT_EQ(count(usb), 1u);
    EXPECT_EQ(count(iface), 3u);
    EXPECT_EQ(count(none), 0u);
    // Without a class the caller would have to ask for all classes by flag; DIGCF_PRESENT alone is
    // not enough.
    EXPECT_EQ(SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_PRESENT), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    SP_DEVINFO_DATA d{};
    d.cbSize = sizeof d;
    // The one device of this set is the USB adapter, and d stands for it in the calls below.
    ASSERT_TRUE(SetupDiEnumDeviceInfo(usb, 0, &d));
    // Sizes: the required size comes back with ERROR_INSUFFICIENT_BUFFER.
    DWORD required = 0;
    EXPECT_FALSE(
        SetupDiGetDeviceRegistryPropertyW(usb, &d, SPDRP_FRIENDLYNAME, nullptr, nullptr, 0, &required));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // sizeof counts the NUL: 22 characters and one more, 2 bytes each, make 46.
    EXPECT_EQ(required, sizeof(u"FT232R USB UART (COM2)"));
    BYTE small[8];
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(usb, &d, SPDRP_FRIENDLYNAME, nullptr, small, sizeof small,
                                                   nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // The adapter has no service. The buffer is as small as before but the error differs, so an
    // absent property is told from one that doesn't fit.
    EXPECT_FALSE(
        SetupDiGetDeviceRegistryPropertyW(usb, &d, SPDRP_SERVICE, nullptr, small, sizeof small, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
    // The driver key is refused, while PortName opens the device key of the same devices with
    // DIREG_DEV.
    EXPECT_EQ(SetupDiOpenDevRegKey(usb, &d, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ),
              static_cast<HKEY>(INVALID_HANDLE_VALUE));

    SP_DEVINFO_DATA wrong = d;
    wrong.cbSize = 12;
    EXPECT_FALSE(SetupDiEnumDeviceInfo(usb, 0, &wrong));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_USER_BUFFER));
    wrong = d;
    // Otherwise the copy equals d, so the refusal can only come from this field, which ties the
    // entry to its set.
    wrong.Reserved = 99; // names no device of the set
    EXPECT_FALSE(
        SetupDiGetDeviceRegistryPropertyW(usb, &wrong, SPDRP_FRIENDLYNAME, nullptr, small, 8, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    for (HDEVINFO s : {usb, iface, none})
        EXPECT_TRUE(SetupDiDestroyDeviceInfoList(s));
    // Destroyed and made-up sets are refused, not followed.
    int bogus = 0;
    for (HDEVINFO s : {usb, static_cast<HDEVINFO>(&bogus)}) {
        EXPECT_FALSE(SetupDiEnumDeviceInfo(s, 0, &d));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(SetupDiDestroyDeviceInfoList(s));
    }
}

} // namespace
