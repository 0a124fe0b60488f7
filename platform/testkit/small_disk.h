// A small disk for tests of what a full disk does: a tmpfs of the given
// size mounted on a new folder under /tmp while the object lives. Mounting
// needs root; where it is not possible Mounted() is false and Why() says why,
// and the test skips.
//
//   qx::testkit::SmallDisk disk(64 * 1024);
//   if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
//   ...files under disk.Path()...
//   ASSERT_TRUE(disk.Fill());   // the file "filler" takes every byte left
//   disk.Unfill();              // and gives them back
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace qx::testkit {

class SmallDisk {
public:
    explicit SmallDisk(size_t bytes) {
        char tmpl[] = "/tmp/qx_small_disk_XXXXXX";
        if (!mkdtemp(tmpl)) {
            why_ = std::string("no folder to mount on: ") + strerror(errno);
            return;
        }
        path_ = tmpl;
        std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (mount("qx_small_disk", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            why_ = std::string("a tmpfs cannot be mounted here: ") + strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty()) rmdir(path_.c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    const std::string& Path() const { return path_; }

    // Writes the file "filler" until the disk refuses a byte more; true
    // when it did so for want of space.
    bool Fill() const {
        int fd = open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        static const char block[4096] = {};
        ssize_t n;
        while ((n = write(fd, block, sizeof block)) > 0 || (n < 0 && errno == EINTR)) {
        }
        bool full = n < 0 && errno == ENOSPC;
        close(fd);
        return full;
    }
    void Unfill() const { unlink((path_ + "/filler").c_str()); }

private:
    std::string path_;
    std::string why_;
    bool mounted_ = false;
};

} // namespace qx::testkit
