// What sysfs tells of a port's adapter, on a sysfs tree of the test's own: the USB
// chip's latency timer lowered to 1 ms and put back, the driver found above the serial
// core's own devices, and the facts in words.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/serial_adapter.h"
#include "support/temporary_folder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

class FakeSysfs : public test::TemporaryFolderTest {
protected:
    // class/tty/NAME/device, a folder of devices/ with a driver link to bus/DRIVER.
    fs::path addPort(const std::string& name, const std::string& devicePath, const std::string& driver) {
        fs::path device = folder_ / "devices" / devicePath;
        fs::create_directories(device);
        fs::create_directories(folder_ / "bus" / driver);
        fs::create_symlink(folder_ / "bus" / driver, device / "driver");
        fs::create_directories(folder_ / "class/tty" / name);
        fs::create_directory_symlink(device, folder_ / "class/tty" / name / "device");
        return device;
    }
    std::string sysfs() const { return folder_.string(); }
};

TEST_F(FakeSysfs, TheLatencyTimerIsLoweredToOneAndPutBack) {
    const fs::path device = addPort("ttyUSB0", "usb1/ttyUSB0", "usb-serial/drivers/ftdi_sio");
    std::ofstream(device / "latency_timer") << "16\n";
    LatencyTimer timer("/dev/ttyUSB0", sysfs());
    EXPECT_EQ(timer.value(), 16);
    EXPECT_TRUE(timer.lower());
    EXPECT_EQ(timer.value(), 1);
    EXPECT_FALSE(timer.lower());  // nothing left to lower; the value found stays 16
    timer.restore();
    EXPECT_EQ(timer.value(), 16);

    SerialAdapter adapter;
    adapter.path = "/dev/ttyUSB0";
    ReadAdapterFacts(adapter, sysfs());
    EXPECT_EQ(adapter.driver, "ftdi_sio");
    EXPECT_EQ(adapter.latencyMs, 16);
}

TEST_F(FakeSysfs, ABuiltInPortNamesTheDriverAboveTheSerialCoresDevices) {
    addPort("ttyS0", "pnp0/00:00/00:00:0/00:00:0.0", "serial-base/drivers/port");
    fs::create_directories(folder_ / "bus/serial-base/drivers/ctrl");
    fs::create_symlink(folder_ / "bus/serial-base/drivers/ctrl", folder_ / "devices/pnp0/00:00/00:00:0/driver");
    fs::create_directories(folder_ / "bus/pnp/drivers/serial");
    fs::create_symlink(folder_ / "bus/pnp/drivers/serial", folder_ / "devices/pnp0/00:00/driver");
    SerialAdapter adapter;
    adapter.path = "/dev/ttyS0";
    ReadAdapterFacts(adapter, sysfs());
    EXPECT_EQ(adapter.driver, "serial");
    EXPECT_EQ(adapter.latencyMs, std::nullopt);
    EXPECT_FALSE(LatencyTimer("/dev/ttyS0", sysfs()).lower());
}

TEST(SerialAdapterDetails, WhatIsKnownInItsOrder) {
    SerialAdapter usb;
    usb.driver = "ftdi_sio";
    usb.usbVendor = 0x0403;
    usb.usbProduct = 0x6001;
    usb.serialNumber = "A10KZ3";
    usb.rs485 = false;
    usb.latencyMs = 16;
    EXPECT_EQ(usb.details(),
              "driver ftdi_sio, USB 0403:6001, serial A10KZ3, RS-485 mode no, latency timer 16 ms "
              "(cannot be lowered: no write access)");
    usb.latencyWritable = true;
    EXPECT_EQ(usb.details(), "driver ftdi_sio, USB 0403:6001, serial A10KZ3, RS-485 mode no, latency timer 16 ms");
    EXPECT_EQ(SerialAdapter{}.details(), "");
}

}  // namespace
}  // namespace vantor
