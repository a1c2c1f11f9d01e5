#include "platform/runtime/page_process_environment.h"

namespace corvastel::platform {
namespace {

// Pictures up to 8 MB come from the heap, which keeps 8 MB spare when it
// grows and gives memory back only when 32 MB lie free at its top (why the
// page processes want that: where they are started).
constexpr const char* kPageProcessAllocator =
    "glibc.malloc.mmap_threshold=8388608:glibc.malloc.top_pad=8388608:"
    "glibc.malloc.trim_threshold=33554432";

}  // namespace

std::vector<EnvironmentSetting> page_process_environment(const DrawingFacts& facts) {
  std::vector<EnvironmentSetting> out{{"GLIBC_TUNABLES", kPageProcessAllocator}};
  // As it starts its first page process the engine asks GL, in this
  // process, whether pages could hand it their frames as GPU buffers, and
  // which GPU device they should draw with: on a machine without a GPU that
  // loads and starts the software GL driver (tens of megabytes) for
  // answers nothing uses when no page is ever composited. The engine is told
  // that no page hands it such buffers, and given a device name that names
  // no device, which it would open only to draw with a GPU.
  if (facts.compositing_disabled && !facts.gpu_device) {
    out.push_back({"WEBKIT_DISABLE_DMABUF_RENDERER", "1"});
    out.push_back({"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/dri/none"});
  }
  return out;
}

}  // namespace corvastel::platform
