// The message channel's wire form: what a page may send, what it gets back,
// and which addresses count as our own origin.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/runtime/origin.h"
#include "platform/runtime/page_message.h"

namespace corvastel::platform {
namespace {

TEST(PageMessage, ReadsCommandsAndOperationsWithTheirArguments) {
  auto command = read_page_message(R"({"command":"list_folder","args":{"path":"/tmp"}})");
  ASSERT_TRUE(std::holds_alternative<PageMessage>(command));
  EXPECT_EQ(std::get<PageMessage>(command).kind, PageMessage::Kind::Command);
  EXPECT_EQ(std::get<PageMessage>(command).name, "list_folder");
  EXPECT_EQ(std::get<PageMessage>(command).args, Json({{"path", "/tmp"}}));

  // Absent or null arguments read as an empty object, as an empty HTTP body does.
  for (const char* text :
       {R"({"operation":"app:version"})", R"({"operation":"app:version","args":null})"}) {
    auto operation = read_page_message(text);
    ASSERT_TRUE(std::holds_alternative<PageMessage>(operation)) << text;
    EXPECT_EQ(std::get<PageMessage>(operation).kind, PageMessage::Kind::Operation);
    EXPECT_EQ(std::get<PageMessage>(operation).args, Json::object());
  }
}

TEST(PageMessage, RefusesWhatIsNotOneCallWithAnError) {
  for (const char* text : {"", "not json", "[]", "\"os_locale\"", R"({"args":{}})",
                           R"({"command":"a","operation":"b:c"})", R"({"command":5})"}) {
    auto read = read_page_message(text);
    EXPECT_TRUE(std::holds_alternative<std::string>(read)) << text;
  }
}

TEST(PageMessage, MessagesNestedTooDeepAreRefusedWithAnError) {
  const std::string deep = R"({"command":"doc_set","args":{"name":"layout","value":)" +
                           std::string(40000, '[') + std::string(40000, ']') + "}}";
  const auto read = read_page_message(deep);
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  EXPECT_NE(std::get<std::string>(read).find("deeper than"), std::string::npos)
      << std::get<std::string>(read);
}

TEST(PageMessage, RepliesCarryTheResultOrTheBareErrorText) {
  EXPECT_EQ(page_reply_text(OrderedJson({{"b", 1}, {"a", 2}})), R"({"ok":{"b":1,"a":2}})");
  EXPECT_EQ(page_reply_text(OrderedJson(nullptr)), R"({"ok":null})");
  EXPECT_EQ(page_reply_text(CommandError{"command x not found"}),
            R"({"error":"command x not found"})");
  // A name that is not UTF-8 cannot break the reply.
  EXPECT_EQ(page_reply_text(CommandError{"bad \xff name"}),
            "{\"error\":\"bad \xef\xbf\xbd name\"}");
}

TEST(Origin, OnlyOurOwnOriginIsOurs) {
  const std::string origin = "http://127.0.0.1:5000";
  struct Case {
    const char* address;
    bool ours;
  };
  for (const auto& c :
       {Case{"http://127.0.0.1:5000", true}, Case{"http://127.0.0.1:5000/desk", true},
        Case{"http://127.0.0.1:5000?x=1", true}, Case{"http://127.0.0.1:5000#top", true},
        Case{"http://127.0.0.1:50001/desk", false},
        Case{"http://127.0.0.1:5000@evil.example/", false},
        Case{"http://127.0.0.1:5000.evil.example/", false},
        Case{"https://127.0.0.1:5000/desk", false}, Case{"http://localhost:5000/", false},
        Case{"file:///etc/passwd", false}, Case{"about:blank", false}, Case{"", false}}) {
    EXPECT_EQ(is_on_origin(c.address, origin), c.ours) << c.address;
  }
  EXPECT_FALSE(is_on_origin("http://127.0.0.1:5000/", ""));
}

}  // namespace
}  // namespace corvastel::platform
