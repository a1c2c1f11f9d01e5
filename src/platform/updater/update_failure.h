#pragma once
// Why an update check or installation failed, as a kind the pages can put
// in the user's words, with the technical detail beside it.
#include <string>
#include <string_view>

namespace corvastel::platform {

enum class UpdateFault {
  Unreachable,   // the server did not answer (no connection, no answer in time)
  BadAnswer,     // it answered, but not with a usable manifest or package
  TooLarge,      // the package is larger than an update may be
  Interrupted,   // the download broke off or stalled
  TooSlow,       // the download ran past its overall deadline
  Unverified,    // the package's signature does not hold for the configured key
  WrongRelease,  // signed, but not the release offered, or not newer than this one
  Unwritable,    // the package cannot be written or put in place of the executable
  Cancelled,     // the user stopped it
  Busy,          // another installation is under way
};

struct UpdateFailure {
  UpdateFault fault;
  std::string detail;
};

// The fault's one word, which leads the text a page receives.
std::string_view fault_word(UpdateFault fault);

// "<word>: <detail>", the error text of the page's call.
std::string failure_text(const UpdateFailure& failure);

}  // namespace corvastel::platform
