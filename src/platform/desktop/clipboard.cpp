/*
 * Offers data on the GTK clipboard and fetches data from its current owner within a deadline. For
 * an offer, GTK holds a heap copy of the formats, reads it through give and releases it through
 * forget. For a request, the GTK callback and a timer share one Pending, and answer lets whichever
 * comes first call done. Each of the two owns its share on the heap, so Pending lasts until both
 * are finished.
 */
#include "platform/desktop/clipboard.h"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {
namespace {

using Formats = std::vector<std::pair<std::string, std::string>>;

// The index is the position in formats that offer_clipboard registered with the target; the pair
// holds the target's name and its bytes. The 8 is the unit size in bits.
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

// One request: answered by the owner or by the deadline, whichever is first.
struct Pending {
  Done done;
  guint timer = 0;
  bool answered = false;
};
using Shared = std::shared_ptr<Pending>;

void answer(Pending& pending, std::optional<std::string> bytes) {
  if (pending.answered) return;
  pending.answered = true;
  // Removing the source runs drop_share, which frees the timer's share; the caller's own share
  // keeps pending valid.
  if (pending.timer) g_source_remove(std::exchange(pending.timer, 0));
  // The state is settled before done runs, so a callback that leads back here finds the request
  // answered.
  auto done = std::move(pending.done);
  done(std::move(bytes));
}

void received(GtkClipboard*, GtkSelectionData* selection, gpointer data) {
  std::unique_ptr<Shared> pending(static_cast<Shared*>(data));
  // A negative length means the owner had nothing to give in this format; a length of 0 is a real
  // answer, an empty string.
  const gint length = selection ? gtk_selection_data_get_length(selection) : -1;
  if (length < 0) return answer(**pending, std::nullopt);
  const auto* bytes = gtk_selection_data_get_data(selection);
  answer(**pending, std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)));
}

gboolean too_late(gpointer data) {
  // GLib calls drop_share after this function has returned, so the reference holds throughout.
  Pending& pending = **static_cast<Shared*>(data);
  pending.timer = 0;  // this source ends as it returns
  answer(pending, std::nullopt);
  return G_SOURCE_REMOVE;
}

void drop_share(gpointer data) { std::unique_ptr<Shared> gone(static_cast<Shared*>(data)); }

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
  // If GTK refuses, it never calls forget, and owned still frees the formats at the end of this
  // function.
  const bool taken = gtk_clipboard_set_with_data(clipboard, table, static_cast<guint>(count), give,
                                                 forget, owned.get());
  // Every target may go to the clipboard manager at exit.
  if (taken) gtk_clipboard_set_can_store(clipboard, nullptr, 0);
  gtk_target_table_free(table, count);
  if (taken) owned.release();  // forget frees it
  return taken;
}

void request_clipboard(const std::string& target, std::chrono::steady_clock::time_point deadline,
                       Done done) {
  // Rounding up keeps a short remainder alive: 0.4 ms left becomes a 1 ms timer, not an expired
  // deadline.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // With no time left, done runs before this function returns, so callers must be ready for that.
  if (left.count() <= 0) return done(std::nullopt);
  auto pending = std::make_shared<Pending>();
  pending->done = std::move(done);
  // The timer is stored before the clipboard is asked, so that received finds it to remove however
  // soon it comes.
  pending->timer =
      g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(left.count()), too_late,
                         std::make_unique<Shared>(pending).release(), drop_share);
  // GTK answers a hung owner only after half a minute; the callback then
  // finds the request answered already.
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // A second share, which received takes over and frees even when the deadline has already
  // answered.
  gtk_clipboard_request_contents(clipboard, gdk_atom_intern(target.c_str(), FALSE), received,
                                 std::make_unique<Shared>(pending).release());
}

void hand_clipboard_to_manager() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !gdk_display_supports_clipboard_persistence(display)) return;
  gtk_clipboard_store(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
}

std::string file_uri(const std::string& path) {
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  return uri ? uri.get() : "";
}

std::optional<std::string> path_of_file_uri(const std::string& uri) {
  GCharPtr path(g_filename_from_uri(uri.c_str(), nullptr, nullptr));
  // GLib answers null for what is no valid file URI, such as one with an http scheme.
  if (!path) return std::nullopt;
  return std::string(path.get());
}

}  // namespace corvastel::platform
