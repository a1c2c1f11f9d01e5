/*
 * Takes a page call from its name to its answer. dispatch_command resolves the name, builds an
 * ArgumentReader over the call's arguments and passes both to run, whose switch reads what the
 * chosen command needs and then calls its code. The first failed read wins, so the order of the
 * reads decides which error a page sees. Commands that return their result go through answer,
 * while those that answer by themselves mostly get the responder through hand_over. Both test the
 * reader first, which is why the lambdas may dereference pointers that are null after a failed
 * read.
 */
#include "app/dispatch/dispatch_command.h"

#include <utility>

#include "app/app_state.h"
#include "app/dispatch/argument_reader.h"
#include "app/dispatch/command_name.h"
#include "app/host_commands.h"
#include "files/files_commands.h"
#include "platform/runtime/app.h"
#include "shell/desk_backdrop.h"
#include "shell/desk_cover.h"
#include "shell/paste_list.h"
#include "shell/shell_commands.h"
#include "store/store_commands.h"

namespace corvastel::app::dispatch {
namespace {

using dispatch::ArgumentReader;
using dispatch::Command;

// Runs the command's code only when every argument was read; otherwise
// answers the first failure.
template <class Code>
void answer(const ArgumentReader& in, platform::Responder& responder, Code&& code) {
  // A bad argument is rejected before the command's code has run, so the command has changed
  // nothing by then.
  if (!in.ok()) return responder.reject(*in.error());
  responder.respond(std::forward<Code>(code)());
}

// Like answer, for commands that answer through the responder themselves,
// possibly later.
template <class Code>
void hand_over(const ArgumentReader& in, std::shared_ptr<platform::Responder> responder,
               Code&& code) {
  if (!in.ok()) return responder->reject(*in.error());
  // The code takes over the responder and has to answer through it, as nothing is sent here after
  // this call.
  std::forward<Code>(code)(std::move(responder));
}

// Used as the lookup for in.state, where a null result becomes the error "state `state` is not
// managed".
constexpr auto kAppState = [](const platform::StateRegistry& states) {
  return try_app_state(states);
};

// Reads each command's arguments in its order, then calls its code.
void run(Command command, platform::App& app, ArgumentReader& in,
         std::shared_ptr<platform::Responder> responder) {
  // Taken before a branch can move responder away. The branches that use out leave responder in
  // place, so the reference stays valid for them.
  platform::Responder& out = *responder;
  switch (command) {
    case Command::doc_get: {
      auto store = in.state("store", store::try_store);
      auto name = in.text("name");
      return answer(in, out, [&] { return store::doc_get(app, *store, std::move(name)); });
    }
    case Command::doc_set: {
      auto* window = in.calling_window();
      auto store = in.state("store", store::try_store);
      auto name = in.text("name");
      auto value = in.any("value");
      // An absent or null broadcast counts as true. One of the wrong type also gives true here,
      // but the stored error keeps the code from running.
      auto broadcast = in.optional_boolean("broadcast").value_or(true);
      return answer(in, out, [&] {
        return store::doc_set(app, *window, *store, std::move(name), std::move(value), broadcast);
      });
    }
    case Command::os_locale:
      return answer(in, out, [] { return os_locale(); });
    case Command::open_settings:
      // Reads no arguments, so the responder goes straight to the code without the test in
      // hand_over.
      return open_settings(app, std::move(responder));
    case Command::set_tray_locale: {
      auto state = in.state("state", kAppState);
      auto locale = in.text("locale");
      return answer(in, out, [&] { return set_tray_locale(*state, locale); });
    }
    case Command::windows_icons_hidden: {
      auto state = in.state("state", kAppState);
      return answer(in, out, [&] { return windows_icons_hidden(*state); });
    }
    case Command::set_windows_icons_hidden: {
      auto hidden = in.boolean("hidden");
      return answer(in, out, [&] { return set_windows_icons_hidden(app, hidden); });
    }
    case Command::desk_info: {
      auto* window = in.calling_window();
      return answer(in, out, [&] { return shell::desk_info(app, *window); });
    }
    case Command::get_system:
      return answer(in, out, [&] { return shell::get_system(app); });
    case Command::cursor_over_foreign:
      return answer(in, out, [&] { return shell::cursor_over_foreign(app); });
    case Command::open_item: {
      auto path = in.path("path");
      auto verb = in.optional_text("verb");
      return answer(in, out,
                    [&] { return shell::open_item(app, std::move(path), std::move(verb)); });
    }
    case Command::shell_menu: {
      auto* window = in.calling_window();
      auto paths = in.paths("paths");
      auto background_of = in.optional_path("backgroundOf");
      auto x = in.number("x");
      auto y = in.number("y");
      auto extended = in.optional_boolean("extended").value_or(false);
      // The lambda runs inside hand_over, before run returns, even when the answer comes later.
      // That is why it can capture these locals by reference.
      return hand_over(in, std::move(responder), [&](auto later) {
        shell::shell_menu(app, *window, std::move(paths), std::move(background_of), x, y, extended,
                          std::move(later));
      });
    }
    case Command::clipboard_copy: {
      auto paths = in.paths("paths");
      auto cut = in.boolean("cut");
      return answer(in, out, [&] { return shell::clipboard_copy(app, std::move(paths), cut); });
    }
    case Command::clipboard_paste: {
      auto dest_dir = in.path("destDir");
      // With `paths`, one batch of a paste that clipboard_files began.
      if (auto paths = in.optional_paths("paths")) {
        // Looked up for a batch alone, so a paste without paths does not depend on this state
        // being registered.
        auto list = in.state("state", shell::try_paste_list);
        return answer(in, out, [&] {
          return shell::paste_batch(app, *list, std::move(dest_dir), std::move(*paths));
        });
      }
      return hand_over(in, std::move(responder), [&](auto later) {
        shell::clipboard_paste(app, std::move(dest_dir), std::move(later));
      });
    }
    case Command::clipboard_files: {
      auto list = in.state("state", shell::try_paste_list);
      // Passes list itself and not what it points to, unlike the paste_batch call above.
      return hand_over(in, std::move(responder),
                       [&](auto later) { shell::clipboard_files(app, list, std::move(later)); });
    }
    case Command::start_native_drag: {
      auto* window = in.calling_window();
      auto paths = in.paths("paths");
      return hand_over(in, std::move(responder), [&](auto later) {
        shell::start_native_drag(app, *window, std::move(paths), std::move(later));
      });
    }
    case Command::get_folders:
      return answer(in, out, [&] { return files::get_folders(app); });
    case Command::list_desktop:
      return answer(in, out, [&] { return files::list_desktop(app); });
    case Command::list_folder: {
      // "" names no folder: "not-a-folder".
      auto path = in.path("path", true);
      // An absent or null root stays nullopt, but a root of "" fails, because the leave for an
      // empty path is given to path alone.
      auto root = in.optional_path("root");
      return answer(in, out,
                    [&] { return files::list_folder(app, std::move(path), std::move(root)); });
    }
    case Command::watch_set: {
      auto watch = in.state("state", files::try_fs_watch);
      // "" names no folder and watches nothing.
      auto paths = in.paths("paths", true);
      auto root = in.optional_path("root");
      return answer(in, out, [&] {
        return files::watch_set(app, *watch, std::move(paths), std::move(root));
      });
    }
    case Command::rename_item: {
      auto path = in.path("path");
      auto new_name = in.text("newName");
      return answer(in, out,
                    [&] { return files::rename_item(app, std::move(path), std::move(new_name)); });
    }
    case Command::rename_launcher: {
      auto path = in.path("path");
      auto name = in.text("name");
      return answer(in, out,
                    [&] { return files::rename_launcher(app, std::move(path), std::move(name)); });
    }
    case Command::create_folder: {
      auto dir = in.path("dir");
      auto name = in.text("name");
      return answer(in, out,
                    [&] { return files::create_folder(app, std::move(dir), std::move(name)); });
    }
    case Command::move_items: {
      auto paths = in.paths("paths");
      auto dest_dir = in.path("destDir");
      // Read as plain texts and not as paths, so a bare name such as "a.txt" passes where
      // check_path would reject it. The number of names is not compared with that of paths here.
      auto exact_name = in.optional_texts("exactName");
      const bool partly = in.optional_boolean("partly").value_or(false);
      return answer(in, out, [&] {
        return files::move_items(app, std::move(paths), std::move(dest_dir), std::move(exact_name),
                                 partly);
      });
    }
    case Command::trash_items: {
      auto paths = in.paths("paths");
      const bool partly = in.optional_boolean("partly").value_or(false);
      return answer(in, out, [&] { return files::trash_items(app, std::move(paths), partly); });
    }
    case Command::desk_backdrop: {
      auto* window = in.calling_window();
      // Read after the window, so when both are missing the page hears about the window.
      auto backdrop = in.state("backdrop", shell::try_desk_backdrop);
      return answer(in, out, [&] { return shell::desk_backdrop(app, *backdrop, *window); });
    }
    case Command::set_desk_opaque: {
      auto* window = in.calling_window();
      // A required key: unlike partly above, an absent or null value fails the call instead of
      // meaning false.
      auto opaque = in.boolean("opaque");
      return answer(in, out, [&] { return shell::set_desk_opaque(app, *window, opaque); });
    }
    case Command::desk_cover: {
      auto* window = in.calling_window();
      return answer(in, out, [&] { return shell::desk_cover(app, *window); });
    }
  }
}

}  // namespace

bool dispatch_command(platform::App& app, platform::Invocation invocation) {
  const auto command = dispatch::find_command(invocation.command);
  // The responder is still unused at this point, so false tells the caller that no answer was
  // sent.
  if (!command) return false;
  // The reader refers to invocation.args, which lives until this function returns, and moving the
  // responder out below leaves the arguments in place. Code that answers later must not keep the
  // reader.
  ArgumentReader in(
      invocation.command, invocation.args, app.states(),
      [&app](const std::string& label) { return app.windows().get(label); }, invocation.label);
  run(*command, app, in, std::move(invocation.responder));
  return true;
}

}  // namespace corvastel::app::dispatch
