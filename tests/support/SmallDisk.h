#pragma once
// A really full disk for the tests of failed saves: a small tmpfs mounted at a folder (mounting
// needs root; `why` says when it could not be had, and the test skips with it).
//
//   sktest::SmallDisk disk(dir / "disk");
//   if (!disk.mounted()) GTEST_SKIP() << disk.why();
//   disk.Fill();      // no room left
//   disk.Free();      // room again

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace sktest {

class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path at, const std::string& size = "512k") : at_(std::move(at)) {
        if (::geteuid() != 0) {
            why_ = "mounting a small tmpfs needs root";
            return;
        }
        std::filesystem::create_directories(at_);
        if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
            why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return at_; }

    // Fills what is left of the disk with one file.
    void Fill() {
        std::ofstream f(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (f.write(block.data(), static_cast<std::streamsize>(block.size())) && f.flush()) {}
    }
    void Free() { std::filesystem::remove(at_ / "filler"); }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace sktest
