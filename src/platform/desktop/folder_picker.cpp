/*
 * Shows GTK's native folder chooser without blocking and passes the answer to a callback.
 * pick_folder sets the chooser up and ties a heap record holding the callback to its "response"
 * signal; on_response later turns the answer into text and calls back. The chooser's first
 * reference stays open until that answer adopts it, so the chooser outlives pick_folder.
 */
#include "platform/desktop/folder_picker.h"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

#include "platform/runtime/gobject_ptr.h"
#include "platform/os/os_name.h"

namespace corvastel::platform {
namespace {

struct PendingPick {
  std::function<void(std::optional<std::string>)> done;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // The chooser's first reference was handed to this answer; it goes when the
  // answer has been given (the emission holds its own reference meanwhile).
  auto chooser = adopt(dialog);
  auto& pending = *static_cast<PendingPick*>(data);
  std::optional<std::string> folder;
  if (response == GTK_RESPONSE_ACCEPT) {
    GCharPtr name(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    // An accepted answer without a file name leaves `folder` empty, so the caller sees the same as
    // a cancel.
    if (name) folder = text_from_os_name(name.get());
  }
  // The callback leaves the record before it runs, so the record can no longer start it a second
  // time.
  if (auto done = std::exchange(pending.done, nullptr)) done(std::move(folder));
}

void free_pending(gpointer data, GClosure*) {
  std::unique_ptr<PendingPick>(static_cast<PendingPick*>(data));
}

}  // namespace

void pick_folder(const FolderPickerRequest& request,
                 std::function<void(std::optional<std::string>)> done) {
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      request.title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  // Here `done` runs before pick_folder returns.
  if (!chooser) return done(std::nullopt);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), FALSE);
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
  if (!request.start_folder.empty()) {
    const std::string start = os_name_from_text(request.start_folder);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), start.c_str());
  }
  auto pending = std::make_unique<PendingPick>(PendingPick{std::move(done)});
  // The signal's closure owns the record from here on; GLib calls free_pending once the handler is
  // gone.
  g_signal_connect_data(chooser, "response", G_CALLBACK(on_response), pending.release(),
                        free_pending, GConnectFlags{});
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace corvastel::platform
