#include "platform/desktop/clipboard.h"

#include <gtk/gtk.h>

#include <memory>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {
namespace {

using Formats = std::vector<std::pair<std::string, std::string>>;

void give(GtkClipboard*, GtkSelectionData* selection, guint index, gpointer data) {
  const auto& formats = *static_cast<Formats*>(data);
  if (index >= formats.size()) return;
  const std::string& bytes = formats[index].second;
  gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                         reinterpret_cast<const guchar*>(bytes.data()),
                         static_cast<gint>(bytes.size()));
}

void forget(GtkClipboard*, gpointer data) {
  std::unique_ptr<Formats> gone(static_cast<Formats*>(data));
}

using Done = std::function<void(std::optional<std::string>)>;

void received(GtkClipboard*, GtkSelectionData* selection, gpointer data) {
  std::unique_ptr<Done> done(static_cast<Done*>(data));
  const gint length = selection ? gtk_selection_data_get_length(selection) : -1;
  if (length < 0) return (*done)(std::nullopt);
  const auto* bytes = gtk_selection_data_get_data(selection);
  (*done)(std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)));
}

}  // namespace

bool offer_clipboard(Formats formats) {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // GTK keeps the formats until the clipboard changes hands, then calls forget.
  auto owned = std::make_unique<Formats>(std::move(formats));
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  for (size_t i = 0; i < owned->size(); ++i)
    gtk_target_list_add(list, gdk_atom_intern((*owned)[i].first.c_str(), FALSE), 0,
                        static_cast<guint>(i));
  gint count = 0;
  GtkTargetEntry* table = gtk_target_table_new_from_list(list, &count);
  gtk_target_list_unref(list);
  const bool taken = gtk_clipboard_set_with_data(clipboard, table, static_cast<guint>(count), give,
                                                 forget, owned.get());
  gtk_target_table_free(table, count);
  if (taken) owned.release();  // forget frees it
  return taken;
}

void request_clipboard(const std::string& target, Done done) {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  auto held = std::make_unique<Done>(std::move(done));
  gtk_clipboard_request_contents(clipboard, gdk_atom_intern(target.c_str(), FALSE), received,
                                 held.release());
}

std::string file_uri(const std::string& path) {
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  return uri ? uri.get() : "";
}

std::optional<std::string> path_of_file_uri(const std::string& uri) {
  GCharPtr path(g_filename_from_uri(uri.c_str(), nullptr, nullptr));
  if (!path) return std::nullopt;
  return std::string(path.get());
}

}  // namespace corvastel::platform
