// The host's allocator settings: a screenful freed goes back to the system.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/os/free_heap.h"

namespace corvastel::platform {
namespace {

// Bytes held in blocks mapped on their own, which freeing unmaps.
size_t own_mappings() { return mallinfo2().hblkhd; }

TEST(Heap, EveryScreenfulIsMappedOnItsOwnAndUnmappedWhenFreed) {
  keep_heap_lean();
  constexpr size_t kScreenful = size_t{1920} * 1080 * 4;
  // The allocator left to itself maps the first one alone, then serves the
  // same size from its heap once it has been freed.
  for (int round = 0; round < 3; ++round) {
    const size_t before = own_mappings();
    auto block = std::make_unique<uint8_t[]>(kScreenful);
    std::memset(block.get(), round + 1, kScreenful);
    EXPECT_GE(own_mappings(), before + kScreenful) << "round " << round;
    block.reset();
    EXPECT_LT(own_mappings(), before + kScreenful) << "round " << round;
  }
}

}  // namespace
}  // namespace corvastel::platform
