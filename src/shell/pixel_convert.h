#pragma once
// Turns rendered pixels (B, G, R, A bytes, colours premultiplied by alpha)
// into the straight R, G, B, A that a PNG holds.
#include <cstdint>
#include <span>

namespace corvastel::shell {

// In place. An image whose alpha bytes are all 0 had no alpha: it becomes
// opaque. Otherwise pixels with alpha 1..254 are divided by it, rounding to
// the nearest and capped at 255; alpha never changes. B and R always swap.
void premultiplied_bgra_to_rgba(std::span<uint8_t> pixels);

}  // namespace corvastel::shell
