// Commands whose code has not been written yet. Each answers, after its
// arguments have been read, that it is not available; a subsystem that brings
// a command's code defines it beside its own code and deletes it here.
#include "app/dispatch/not_available.h"
#include "files/files_commands.h"
#include "store/store_commands.h"

namespace corvastel_lib {

using dispatch::not_available;
using platform::App;
using platform::CommandResult;
using platform::Window;

namespace store {
CommandResult doc_get(App&, Store&, std::string) { return not_available("doc_get"); }
CommandResult doc_set(App&, Window&, Store&, std::string, platform::Json, bool) {
  return not_available("doc_set");
}
}  // namespace store

}  // namespace corvastel_lib
