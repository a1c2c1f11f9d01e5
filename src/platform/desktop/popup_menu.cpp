#include "platform/desktop/popup_menu.h"

#include <gtk/gtk.h>

#include <cmath>
#include <memory>

#include "platform/runtime/windows.h"

namespace corvastel::platform {
namespace {

constexpr const char* kShownMenuKey = "corvastel-shown-menu";

// One shown menu: the choice made in it and who waits for it.
struct Tracking {
  GtkWidget* menu = nullptr;   // owned until finished
  GtkWidget* owner = nullptr;  // null once the owner is gone
  gulong owner_gone = 0;
  GdkDisplay* display = nullptr;
  bool finishing = false;  // finish() is due
  bool dismissed = false;  // closed from outside: nothing chosen counts
  std::optional<std::string> chosen;
  std::function<void(std::optional<std::string>)> done;
};

Tracking* shown_menu(GdkDisplay* display) {
  return static_cast<Tracking*>(g_object_get_data(G_OBJECT(display), kShownMenuKey));
}

void fill(GtkWidget* menu, std::vector<PopupItem>& items, Tracking* tracking) {
  for (auto& item : items) {
    GtkWidget* widget = gtk_menu_item_new_with_label(item.label.c_str());
    if (!item.children.empty()) {
      GtkWidget* sub = gtk_menu_new();
      fill(sub, item.children, tracking);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), sub);
    } else {
      g_object_set_data_full(G_OBJECT(widget), "corvastel-id", g_strdup(item.id.c_str()), g_free);
      g_signal_connect(
          widget, "activate", G_CALLBACK(+[](GtkMenuItem* self, gpointer data) {
            auto* t = static_cast<Tracking*>(data);
            if (t->dismissed) return;
            t->chosen = static_cast<const char*>(g_object_get_data(G_OBJECT(self), "corvastel-id"));
          }),
          tracking);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
  }
}

// The chosen item is activated after the menu deactivates: finish once the
// loop is idle again.
gboolean finish(gpointer data) {
  std::unique_ptr<Tracking> tracking(static_cast<Tracking*>(data));
  if (shown_menu(tracking->display) == tracking.get())
    g_object_set_data(G_OBJECT(tracking->display), kShownMenuKey, nullptr);
  if (tracking->owner) g_signal_handler_disconnect(tracking->owner, tracking->owner_gone);
  if (tracking->dismissed) tracking->chosen.reset();
  gtk_widget_destroy(tracking->menu);
  g_object_unref(tracking->menu);
  g_object_unref(tracking->display);
  tracking->done(std::move(tracking->chosen));
  return G_SOURCE_REMOVE;
}

void on_deactivate(GtkMenuShell*, gpointer data);

// Once: a menu deactivates only once, and one that never showed not at all.
void finish_later(Tracking* tracking) {
  if (tracking->finishing) return;
  tracking->finishing = true;
  g_signal_handlers_disconnect_by_func(tracking->menu, reinterpret_cast<gpointer>(on_deactivate),
                                       tracking);
  g_idle_add(finish, tracking);
}

void on_deactivate(GtkMenuShell*, gpointer data) { finish_later(static_cast<Tracking*>(data)); }

// Takes the menu off the screen (with its pointer and keyboard grab) and
// answers nothing chosen.
void end_without_choice(Tracking* tracking) {
  tracking->dismissed = true;
  tracking->chosen.reset();
  if (tracking->finishing) return;
  finish_later(tracking);
  gtk_menu_popdown(GTK_MENU(tracking->menu));
}

// The window the menu belongs to is going (the monitors changed, say).
void on_owner_gone(GtkWidget*, gpointer data) {
  auto* tracking = static_cast<Tracking*>(data);
  tracking->owner = nullptr;  // its handlers go with it
  end_without_choice(tracking);
}

}  // namespace

void show_popup_menu(Window& window, int32_t screen_x, int32_t screen_y,
                     std::vector<PopupItem> items,
                     std::function<void(std::optional<std::string>)> done) {
  GtkWidget* owner = GTK_WIDGET(window.gtk());
  GdkWindow* gdk_window = gtk_widget_get_window(owner);
  if (!gdk_window || !gtk_widget_get_mapped(owner) || items.empty()) return done(std::nullopt);
  int origin_x = 0;
  int origin_y = 0;
  gdk_window_get_origin(gdk_window, &origin_x, &origin_y);
  const double scale = std::max(1, gtk_widget_get_scale_factor(owner));

  // One host menu at a time: a new one closes the one still up.
  GdkDisplay* display = gtk_widget_get_display(owner);
  if (Tracking* earlier = shown_menu(display)) end_without_choice(earlier);

  auto tracking = std::make_unique<Tracking>();
  tracking->done = std::move(done);
  tracking->owner = owner;
  tracking->display = GDK_DISPLAY(g_object_ref(display));
  tracking->menu = gtk_menu_new();
  g_object_ref_sink(tracking->menu);
  fill(tracking->menu, items, tracking.get());
  gtk_widget_show_all(tracking->menu);
  gtk_menu_attach_to_widget(GTK_MENU(tracking->menu), owner, nullptr);

  // GTK places menus in logical pixels relative to the owner's window.
  const GdkRectangle at{static_cast<int>(std::floor(screen_x / scale)) - origin_x,
                        static_cast<int>(std::floor(screen_y / scale)) - origin_y, 1, 1};
  Tracking* raw = tracking.release();  // finish() takes it back
  raw->owner_gone = g_signal_connect(owner, "destroy", G_CALLBACK(on_owner_gone), raw);
  g_object_set_data(G_OBJECT(display), kShownMenuKey, raw);
  g_signal_connect(raw->menu, "deactivate", G_CALLBACK(on_deactivate), raw);
  gtk_menu_popup_at_rect(GTK_MENU(raw->menu), gdk_window, &at, GDK_GRAVITY_NORTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, nullptr);
  // A menu that could not take the pointer and keyboard never shows.
  if (!gtk_widget_get_visible(raw->menu)) end_without_choice(raw);
}

}  // namespace corvastel::platform
