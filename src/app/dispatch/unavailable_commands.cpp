// Commands whose code has not been written yet. Each answers, after its
// arguments have been read, that it is not available; a subsystem that brings
// a command's code defines it beside its own code and deletes it here.
#include "app/dispatch/not_available.h"
#include "files/files_commands.h"
#include "shell/shell_commands.h"

namespace corvastel_lib {

using dispatch::not_available;
using platform::App;
using platform::CommandResult;
using platform::Window;
using Texts = std::vector<std::string>;

namespace shell {
CommandResult open_item(App&, std::string, std::optional<std::string>) {
  return not_available("open_item");
}
CommandResult shell_menu(App&, Window&, Texts, std::optional<std::string>, double, double, bool) {
  return not_available("shell_menu");
}
CommandResult clipboard_copy(App&, Texts, bool) { return not_available("clipboard_copy"); }
CommandResult clipboard_paste(App&, std::string) { return not_available("clipboard_paste"); }
CommandResult start_native_drag(App&, Window&, Texts) { return not_available("start_native_drag"); }
}  // namespace shell

}  // namespace corvastel_lib
