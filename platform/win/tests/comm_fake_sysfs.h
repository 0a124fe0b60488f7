// A folder that stands for a machine's /sys, /run/udev/data, /dev and
// registry, for the tests of the COM map, the port enumeration and the COM
// ports: the environment points the layer at it while it lives.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qxtest {

namespace fs = std::filesystem;

class FakeMachine {
public:
    FakeMachine() {
        std::string tmpl = (fs::temp_directory_path() / "qxcomm-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp";
        root_ = tmpl;
        for (const char* d : {"reg", "sys/class/tty", "sys/devices", "udev", "dev"})
            fs::create_directories(root_ / d);
        setenv("QX_REGISTRY_DIR", (root_ / "reg").c_str(), 1);
        setenv("QX_SYSFS_ROOT", (root_ / "sys").c_str(), 1);
        setenv("QX_UDEV_DATA", (root_ / "udev").c_str(), 1);
        setenv("QX_DEV_ROOT", (root_ / "dev").c_str(), 1);
        qx::ResetRegistryStoreForTests();
    }
    ~FakeMachine() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::string Dev(const std::string& name) const { return (root_ / "dev" / name).string(); }

    // A UART: ttySk with a port type (0: no UART there) on a PnP device.
    void Uart(int index, int type, const char* pnpId = "PNP0501") {
        std::string name = "ttyS" + std::to_string(index);
        fs::path device = root_ / "sys/devices/pnp0" / ("00:0" + std::to_string(index + 1));
        Put(device / "id", pnpId);
        Tty(name, device, "4:" + std::to_string(64 + index));
        Put(TtyDir(name) / "type", std::to_string(type));
    }
    // A USB adapter: ttyUSBk (or ttyACMk) under interface 0 of a USB device
    // on port usbPort of bus 1.
    void Usb(const std::string& name, const std::string& usbPort, const char* vid, const char* pid,
             const char* product, const char* manufacturer, const char* serial,
             const std::string& devNumbers) {
        fs::path usb = root_ / "sys/devices/pci0000:00/0000:00:14.0/usb1" / usbPort;
        fs::path iface = usb / (usbPort + ":1.0");
        Put(usb / "idVendor", vid);
        Put(usb / "idProduct", pid);
        Put(usb / "bcdDevice", "0600");
        if (product) Put(usb / "product", product);
        if (manufacturer) Put(usb / "manufacturer", manufacturer);
        if (serial) Put(usb / "serial", serial);
        Put(iface / "bInterfaceNumber", "00");
        bool acm = name.rfind("ttyACM", 0) == 0;
        fs::path device = acm ? iface : iface / name;
        fs::create_directories(device);
        Tty(name, device, devNumbers);
    }
    // A tty without a device (a virtual console).
    void Virtual(const std::string& name) {
        fs::create_directories(TtyDir(name));
        Put(TtyDir(name) / "dev", "4:1");
    }
    void Udev(const std::string& devNumbers, const std::string& text) {
        Put(root_ / "udev" / ("c" + devNumbers), text);
    }
    void Unplug(const std::string& name) { fs::remove_all(TtyDir(name)); }

private:
    fs::path TtyDir(const std::string& name) const { return root_ / "sys/class/tty" / name; }
    void Tty(const std::string& name, const fs::path& device, const std::string& devNumbers) {
        fs::create_directories(TtyDir(name));
        fs::create_directories(device);
        fs::create_directory_symlink(device, TtyDir(name) / "device");
        Put(TtyDir(name) / "dev", devNumbers);
    }
    static void Put(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text << "\n";
    }
    fs::path root_;
};

} // namespace qxtest
