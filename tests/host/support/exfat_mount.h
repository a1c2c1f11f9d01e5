#pragma once
// A real exFAT file system, mounted through FUSE from an image in a folder of
// its own, and unmounted with the image removed afterwards. It behaves as a
// USB stick does: no hard links, letter case ignored, and no kernel
// no-replace rename. Making one needs root, a loop device and the exFAT FUSE
// driver; where any of them is missing, made() is false and reason() says why.
#include <chrono>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

namespace corvastel::testing {

class ExfatMount {
 public:
  ExfatMount() {
    if (!dir_.made()) {
      fail("no temporary folder");
      return;
    }
    const std::string image = dir_ / "stick.img";
    mount_point_ = dir_ / "stick";
    if (!run({"truncate", "-s", "32M", image}) || !run({"mkfs.exfat", image})) {
      fail("mkfs.exfat failed (exfatprogs missing?)");
      return;
    }
    std::string device;
    if (!run({"losetup", "--find", "--show", image}, &device) || device.empty()) {
      fail("no loop device");
      return;
    }
    while (!device.empty() && (device.back() == '\n' || device.back() == ' ')) device.pop_back();
    device_ = device;
    run({"mkdir", mount_point_});
    if (!run({"mount.exfat-fuse", device_, mount_point_})) {
      fail("mount.exfat-fuse failed (exfat-fuse missing, or no FUSE)");
      return;
    }
    mounted_ = true;
  }
  ~ExfatMount() {
    if (mounted_) run({"umount", mount_point_});
    if (!device_.empty()) run({"losetup", "--detach", device_});
  }
  ExfatMount(const ExfatMount&) = delete;
  ExfatMount& operator=(const ExfatMount&) = delete;

  bool made() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  // The mounted file system's top folder.
  const std::string& path() const { return mount_point_; }
  std::string operator/(const std::string& name) const { return mount_point_ + "/" + name; }

 private:
  void fail(std::string reason) { reason_ = std::move(reason); }

  // Runs a program to its end; answers whether it ended with 0.
  static bool run(const std::vector<std::string>& argv, std::string* output = nullptr) {
    auto child = corvastel_test::ChildProcess::start(argv);
    if (!child) return false;
    const auto status = child->wait_for_exit(std::chrono::seconds(60));
    if (output) *output = child->take_output();
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
  }

  TempDir dir_;
  std::string mount_point_;
  std::string device_;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace corvastel::testing
