#pragma once
// Whether the user reads Swedish, by the session's message languages.
namespace corvastel_lib::platform {

// True when the first language the session prefers for messages is Swedish.
bool user_reads_swedish();

}  // namespace corvastel_lib::platform
