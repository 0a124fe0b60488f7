// File systems that fail as a user's disks fail, for tests of the reasons
// told: a read-only one (a tmpfs mounted read-only, holding one file made
// before) and a FAT volume (an image made by mkfs.vfat, mounted through a
// loop device), whose names refuse characters such as '?'. Mounting needs
// root (and the kernel's vfat); where it is not possible Mounted() is false
// and Why() says why.
#pragma once

#include "testkit/testkit.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace qx::testkit {

// A folder of its own under /tmp for a mount; removed with the object.
class MountedDisk {
public:
    MountedDisk(const MountedDisk&) = delete;
    MountedDisk& operator=(const MountedDisk&) = delete;
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    const std::string& Path() const { return path_; }

protected:
    explicit MountedDisk(const char* stem) {
        std::string tmpl = std::string("/tmp/") + stem + "_XXXXXX";
        if (!mkdtemp(tmpl.data())) {
            why_ = std::string("no folder to mount on: ") + strerror(errno);
            return;
        }
        path_ = tmpl;
    }
    ~MountedDisk() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty()) rmdir(path_.c_str());
    }
    std::string path_, why_;
    bool mounted_ = false;
};

// A read-only file system holding the file "kept" (text "kept").
class ReadOnlyDisk : public MountedDisk {
public:
    ReadOnlyDisk() : MountedDisk("qx_ro_disk") {
        if (path_.empty()) return;
        if (mount("qx_ro_disk", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=65536,mode=0777") != 0) {
            why_ = std::string("a tmpfs cannot be mounted here: ") + strerror(errno);
            return;
        }
        mounted_ = true;
        std::ofstream(path_ + "/kept") << "kept";
        if (mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
            why_ = std::string("the tmpfs cannot be made read-only: ") + strerror(errno), mounted_ = false;
    }
};

// A FAT volume of a megabyte.
class FatDisk : public MountedDisk {
public:
    FatDisk() : MountedDisk("qx_fat_disk"), image_(path_ + ".img") {
        if (path_.empty()) return;
        std::string out;
        if (!ProgramInPath("mkfs.vfat")) {
            why_ = "mkfs.vfat is missing (dosfstools)";
            return;
        }
        if (RunProgram({"mkfs.vfat", "-C", image_, "1024"}, out) != 0) {
            why_ = "mkfs.vfat failed: " + out;
            return;
        }
        if (RunProgram({"mount", "-t", "vfat", "-o", "loop,umask=0", image_, path_}, out) != 0) {
            why_ = "the FAT volume cannot be mounted here: " + out;
            return;
        }
        mounted_ = true;
    }
    ~FatDisk() {
        if (mounted_) {
            std::string out;
            RunProgram({"umount", path_}, out);
            mounted_ = false;
        }
        unlink(image_.c_str());
    }

private:
    std::string image_;
};

} // namespace qx::testkit
