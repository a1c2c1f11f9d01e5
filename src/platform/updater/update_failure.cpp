/*
 * Turns a fault into its fixed word and puts that word before the detail, as in "busy: " followed
 * by the detail.
 */
#include "platform/updater/update_failure.h"

namespace corvastel::platform {

std::string_view fault_word(UpdateFault fault) {
  // Without a default label, compilers that check switches over enums can point out an enumerator
  // added without a word.
  switch (fault) {
    case UpdateFault::Unreachable:
      return "unreachable";
    case UpdateFault::BadAnswer:
      return "bad-answer";
    case UpdateFault::TooLarge:
      return "too-large";
    case UpdateFault::Interrupted:
      return "interrupted";
    case UpdateFault::TooSlow:
      return "too-slow";
    case UpdateFault::Unverified:
      return "unverified";
    case UpdateFault::WrongRelease:
      return "wrong-release";
    case UpdateFault::Unwritable:
      return "unwritable";
    case UpdateFault::Cancelled:
      return "cancelled";
    case UpdateFault::Busy:
      return "busy";
  }
  // Reached only by a value outside the enumerators.
  return "bad-answer";
}

std::string failure_text(const UpdateFailure& failure) {
  return std::string(fault_word(failure.fault)) + ": " + failure.detail;
}

}  // namespace corvastel::platform
