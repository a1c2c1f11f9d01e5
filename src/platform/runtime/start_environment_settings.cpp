#include "platform/runtime/start_environment_settings.h"

#include "platform/x11/compositing_manager.h"

namespace corvastel::platform {
namespace {

// Painting a frame allocates and frees pictures of hundreds of kilobytes;
// with the default settings each is mapped afresh, or the heap shrinks and
// grows again, and the kernel clears the pages every time (a game's thirty
// frames a second spent a fifth of the web process's time there). So in the
// page processes pictures up to 8 MB come from the heap, which keeps 8 MB
// spare when it grows and gives memory back only when 32 MB lie free at its
// top. glibc reads them as a process starts: this process's own allocator
// is not changed by them.
constexpr const char* kPageProcessAllocator =
    "glibc.malloc.mmap_threshold=8388608:glibc.malloc.top_pad=8388608:"
    "glibc.malloc.trim_threshold=33554432";

// The script engine of a page process sizes its heap for a browser's pages:
// it lets the heap grow to 32 MB before it first collects. Building a desk
// of thousands of items leaves megabytes of garbage that it kept for good;
// collecting from 8 MB on, the web process of a 2,000-file desk is about
// 1 MB smaller. The engine's small mode, which also collects once the heap
// has grown by about a quarter, took about 4 MB more off but cost a compact
// game a fifth more CPU (about four points of a core) and the desk's first
// frame about 150 ms: left out.
constexpr const char* kScriptHeapFirstCollection = "8388608";

}  // namespace

std::vector<EnvironmentSetting> start_environment_settings(const DrawingFacts& facts,
                                                           bool compositing_manager) {
  std::vector<EnvironmentSetting> out{{"GLIBC_TUNABLES", kPageProcessAllocator},
                                      {"JSC_largeHeapSize", kScriptHeapFirstCollection}};
  bool never_composited = facts.compositing_disabled;
  // Without a GPU and without a compositing manager nothing can show through
  // a window, so every page is drawn directly and nothing is ever
  // composited: the engine is told so before GTK starts, so that GTK and the
  // engine agree even if a manager starts later. And the first GTK program
  // to meet an X server (at login often this one) looks for the visuals
  // that suit GL, which loads and starts the software GL driver for nothing:
  // GDK is told to leave GL alone (while it starts only).
  if (!views_may_composite(facts, compositing_manager)) {
    out.push_back({"WEBKIT_DISABLE_COMPOSITING_MODE", "1"});
    out.push_back({"GDK_GL", "disable"});
    never_composited = true;
  } else {
    // Whether the engine is to be told never to composite may be known only
    // once GL has been asked, with other threads running by then. "0" tells
    // the engine nothing, and holds the variable's place, so that telling it
    // later replaces a value in place instead of growing the environment.
    out.push_back({"WEBKIT_DISABLE_COMPOSITING_MODE", "0"});
  }
  // As it starts a page process the engine asks GL, in this process, whether
  // pages could hand it their frames as GPU buffers and which GPU device they
  // should draw with: without a GPU that loads and starts the software GL
  // driver (tens of megabytes) for answers nothing uses when no page is ever
  // composited. The engine is told that no page hands it such buffers, and
  // given a device name that names no device, which it would open only to
  // draw with a GPU.
  if (never_composited && !facts.gpu_device) {
    out.push_back({"WEBKIT_DISABLE_DMABUF_RENDERER", "1"});
    out.push_back({"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/dri/none"});
  }
  return out;
}

void set_start_environment() {
  add_to_start_environment(start_environment_settings(
      read_machine_facts(), compositing_manager_running().value_or(true)));
}

}  // namespace corvastel::platform
