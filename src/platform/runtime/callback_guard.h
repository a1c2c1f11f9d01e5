#pragma once
// Toolkit callbacks are C code: an exception that reached them would end the
// process. Each callback runs its body through one of these guards.
#include <exception>
#include <string_view>
#include <utility>

namespace corvastel::platform {

// Writes one line to standard error: where the failure was caught and why.
void report_callback_failure(std::string_view where, std::string_view why) noexcept;

// Runs `body`; an exception is reported, then `on_failure` runs (guarded too).
template <class Body, class OnFailure>
void guard_callback(std::string_view where, Body&& body, OnFailure&& on_failure) noexcept {
  try {
    body();
    return;
  } catch (const std::exception& e) {
    report_callback_failure(where, e.what());
  } catch (...) {
    report_callback_failure(where, "an unknown exception");
  }
  try {
    on_failure();
  } catch (...) {
    report_callback_failure(where, "its failure handling failed too");
  }
}

template <class Body>
void guard_callback(std::string_view where, Body&& body) noexcept {
  guard_callback(where, std::forward<Body>(body), [] {});
}

}  // namespace corvastel::platform
