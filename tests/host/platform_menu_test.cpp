// Menus made for the application, on real GTK menu items.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/desktop/menu.h"
#include "support/test_app.h"

namespace corvastel {
namespace {

class PlatformMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    app_ = testing::build_test_app({}, &error);  // GTK itself, on the display
    // A skip in SetUp also keeps the test body from running, so the tests may use menu_ unchecked.
    if (!app_) GTEST_SKIP() << "no display: " << error;
    check_ = platform::make_check_menu_item("windows_icons", "Show", true, false);
    plain_ = platform::make_menu_item("quit", "Quit", true);
    ASSERT_TRUE(check_ && plain_);
    menu_ = platform::Menu::make({check_, platform::MenuSeparator{}, plain_}, &error);
    ASSERT_TRUE(menu_) << error;
    menu_->set_handler([this](const std::string& id) {
      // The mark is read at the moment of the report, which shows whether GTK toggled it before
      // the handler ran. The suffix is about windows_icons even when the id is "quit".
      chosen_.push_back(id + (mark() ? " checked" : " unchecked"));
    });
  }

  bool mark() const {
    return gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(menu_->item_widget("windows_icons")));
  }
  // What a click does: the item activates as GTK activates it.
  void click(const std::string& id) {
    gtk_menu_item_activate(GTK_MENU_ITEM(menu_->item_widget(id)));
  }

  // Members are destroyed in reverse order, so the menu and its items go before the application
  // that brought GTK up.
  std::unique_ptr<platform::App> app_;
  std::shared_ptr<platform::MenuItem> check_;
  std::shared_ptr<platform::MenuItem> plain_;
  std::unique_ptr<platform::Menu> menu_;
  std::vector<std::string> chosen_;
};

TEST_F(PlatformMenu, EntriesStandInOrderWithTheirTexts) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu_->widget()));
  std::vector<std::string> seen;
  for (GList* c = children; c; c = c->next) {
    GtkWidget* child = GTK_WIDGET(c->data);
    seen.push_back(
        GTK_IS_SEPARATOR_MENU_ITEM(child) ? "---" : gtk_menu_item_get_label(GTK_MENU_ITEM(child)));
  }
  // Frees only the list; the widgets still belong to the menu.
  g_list_free(children);
  EXPECT_EQ(seen, (std::vector<std::string>{"Show", "---", "Quit"}));
  EXPECT_FALSE(mark());
}

TEST_F(PlatformMenu, AClickReportsTheIdAfterTheMarkToggled) {
  click("windows_icons");
  click("quit");
  click("windows_icons");
  // The mark starts off: the first click sets it, "quit" leaves it set, and the third clears it.
  EXPECT_EQ(chosen_, (std::vector<std::string>{"windows_icons checked", "quit checked",
                                               "windows_icons unchecked"}));
}

TEST_F(PlatformMenu, OurOwnChangesAreNotReportedAsChoices) {
  // nullopt means success. GTK activates a check item when its mark is set from code too, so the
  // menu has to tell that from a click.
  EXPECT_EQ(check_->set_checked(true), std::nullopt);
  EXPECT_TRUE(mark());
  EXPECT_EQ(check_->set_checked(false), std::nullopt);
  EXPECT_FALSE(mark());
  EXPECT_EQ(check_->set_text("Visa"), std::nullopt);
  EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(menu_->item_widget("windows_icons"))), "Visa");
  EXPECT_TRUE(chosen_.empty());

  // The handler that set the mark from within a click sees no second click.
  menu_->set_handler([this](const std::string& id) {
    chosen_.push_back(id);
    // The click has set the mark, so clearing it here activates the item again inside the handler.
    // Were that reported, the id would be in chosen_ twice.
    check_->set_checked(false);
  });
  click("windows_icons");
  EXPECT_EQ(chosen_, std::vector<std::string>{"windows_icons"});
  EXPECT_FALSE(mark());
}

TEST_F(PlatformMenu, APlainItemHasNoMarkAndAnItemBelongsToOneMenu) {
  // Here a value comes back, the error, as a plain item has nothing to check.
  EXPECT_TRUE(plain_->set_checked(true).has_value());
  std::string error;
  // plain_ is already in menu_, so no second menu is made and the error names its id.
  EXPECT_EQ(platform::Menu::make({plain_}, &error), nullptr);
  EXPECT_NE(error.find("quit"), std::string::npos) << error;
}

TEST_F(PlatformMenu, ItemsOutliveTheirMenuQuietly) {
  // The fixture still shares ownership of the items, so their setters must go on succeeding once
  // the menu is gone.
  menu_.reset();
  EXPECT_EQ(check_->set_text("Visa"), std::nullopt);
  EXPECT_EQ(check_->set_checked(true), std::nullopt);
  EXPECT_EQ(check_->id(), "windows_icons");
}

}  // namespace
}  // namespace corvastel
