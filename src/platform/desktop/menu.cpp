/*
 * Builds GTK menus from items whose handles the caller keeps. The two make functions wrap a new
 * widget in a GtkItem; Menu::make appends the items in entry order and points them at the handler
 * stored in Menu::Parts. A choice then goes from GTK to on_activate and through that pointer to
 * the handler, with the item's id. Items are shared between the caller and the menu, so one may
 * outlive its menu; the link to the handler is cut when the menu goes.
 */
#include "platform/desktop/menu.h"

#include <gtk/gtk.h>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {
namespace {

// A GTK menu item under our MenuItem handle. Choosing it reports its id to
// whatever the menu set; our own check-mark changes are not reported, since
// GTK announces them as an activation too.
class GtkItem final : public MenuItem {
 public:
  // Sinking the widget's floating reference gives this item its own share, so the widget lives as
  // long as the handle, in a menu or not.
  GtkItem(std::string id, GtkWidget* widget)
      : id_(std::move(id)), widget_(GTK_WIDGET(g_object_ref_sink(widget))) {
    activated_ = g_signal_connect(widget_.get(), "activate", G_CALLBACK(on_activate), this);
  }
  // The handler carries `this` as its data, and a menu may keep the widget alive longer than the
  // item, so it must not stay connected.
  ~GtkItem() override {
    // A destroyed menu has already dropped its children's handlers.
    if (g_signal_handler_is_connected(widget_.get(), activated_))
      g_signal_handler_disconnect(widget_.get(), activated_);
  }
  GtkItem(const GtkItem&) = delete;
  GtkItem& operator=(const GtkItem&) = delete;

  std::string id() const override { return id_; }

  std::optional<std::string> set_text(std::string text) override {
    gtk_menu_item_set_label(GTK_MENU_ITEM(widget_.get()), text.c_str());
    return std::nullopt;
  }

  std::optional<std::string> set_checked(bool checked) override {
    if (!GTK_IS_CHECK_MENU_ITEM(widget_.get())) return "the item " + id_ + " is not a check item";
    // Blocking rather than disconnecting keeps `activated_` valid for later calls and for the
    // destructor.
    g_signal_handler_block(widget_.get(), activated_);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget_.get()), checked);
    g_signal_handler_unblock(widget_.get(), activated_);
    return std::nullopt;
  }

  GtkWidget* widget() const { return widget_.get(); }
  void report_to(Menu::Handler* handler) { handler_ = handler; }

 private:
  static void on_activate(GtkMenuItem*, gpointer self) {
    auto* item = static_cast<GtkItem*>(self);
    // The pointer is null while the item is in no menu, and the function behind it is empty until
    // set_handler; either way the choice goes unreported.
    if (item->handler_ && *item->handler_) (*item->handler_)(item->id_);
  }

  std::string id_;
  GObjectPtr<GtkWidget> widget_;
  gulong activated_ = 0;
  Menu::Handler* handler_ = nullptr;  // the owning menu's, which outlives its use here
};

// The last step for both kinds of item: a null widget becomes an error text, which is dropped when
// the caller passed no `error`.
std::shared_ptr<MenuItem> finish_item(const std::string& id, GtkWidget* widget, bool enabled,
                                      std::string* error) {
  if (!widget) {
    if (error) *error = "the menu item " + id + " cannot be made";
    return nullptr;
  }
  gtk_widget_set_sensitive(widget, enabled);
  gtk_widget_show(widget);
  return std::make_shared<GtkItem>(id, widget);
}

}  // namespace

struct Menu::Parts {
  GObjectPtr<GtkWidget> menu;
  std::vector<std::shared_ptr<MenuItem>> items;  // the menu reports through them
  Handler handler;

  // Runs before the members are destroyed, so an item the caller still holds ends up with a null
  // pointer rather than one into a handler that is gone.
  ~Parts() {
    for (const auto& item : items) static_cast<GtkItem&>(*item).report_to(nullptr);
  }
};

std::shared_ptr<MenuItem> make_menu_item(const std::string& id, const std::string& text,
                                         bool enabled, std::string* error) {
  return finish_item(id, gtk_menu_item_new_with_label(text.c_str()), enabled, error);
}

std::shared_ptr<MenuItem> make_check_menu_item(const std::string& id, const std::string& text,
                                               bool enabled, bool checked, std::string* error) {
  GtkWidget* widget = gtk_check_menu_item_new_with_label(text.c_str());
  // The first mark is set before finish_item connects the signal, so it is not reported as a
  // choice.
  if (widget) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), checked);
  return finish_item(id, widget, enabled, error);
}

std::unique_ptr<Menu> Menu::make(const std::vector<MenuEntry>& entries, std::string* error) {
  auto fail = [error](std::string text) -> std::unique_ptr<Menu> {
    if (error) *error = std::move(text);
    return nullptr;
  };
  GtkWidget* menu = gtk_menu_new();
  if (!menu) return fail("the menu cannot be made");
  auto parts = std::make_unique<Parts>();
  parts->menu.reset(GTK_WIDGET(g_object_ref_sink(menu)));
  for (const auto& entry : entries) {
    GtkWidget* child = nullptr;
    if (const auto* item = std::get_if<std::shared_ptr<MenuItem>>(&entry)) {
      auto* gtk_item = dynamic_cast<GtkItem*>(item->get());
      // A null item pointer also casts to null and is refused here.
      if (!gtk_item) return fail("a menu holds only items made for menus");
      // This also catches an item listed twice in `entries`: its first append gave it a parent.
      if (gtk_widget_get_parent(gtk_item->widget()))
        return fail("the menu item " + gtk_item->id() + " already belongs to a menu");
      child = gtk_item->widget();
      parts->items.push_back(*item);
    } else {
      child = gtk_separator_menu_item_new();
      if (!child) return fail("the separator cannot be made");
      gtk_widget_show(child);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), child);
  }
  // Linked only once the whole list is accepted. The address is that of a field inside the
  // heap-held Parts, so it stays good when `parts` moves into the Menu, and set_handler can
  // replace the function without touching the items.
  for (const auto& item : parts->items) static_cast<GtkItem&>(*item).report_to(&parts->handler);
  return std::unique_ptr<Menu>(new Menu(std::move(parts)));
}

Menu::Menu(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Menu::~Menu() = default;

void Menu::set_handler(Handler handler) { parts_->handler = std::move(handler); }

GtkWidget* Menu::widget() const { return parts_->menu.get(); }

// Separators are not in `items` and cannot be found. If two items share an id, the upper one is
// returned; an unknown id gives null.
GtkWidget* Menu::item_widget(const std::string& id) const {
  for (const auto& item : parts_->items) {
    if (item->id() == id) return static_cast<GtkItem&>(*item).widget();
  }
  return nullptr;
}

}  // namespace corvastel::platform
