// The record of paths the pages were given, which alone have images.
#include <gtest/gtest.h>

#include "files/given_paths.h"

namespace corvastel::files {
namespace {

TEST(GivenPaths, EachSourceGivesWhatItListedLast) {
  GivenPaths given;
  given.give("desktop", {"/d/a.txt", "/d/b.txt"});
  given.give("folder /p", {"/p/c.txt", "/d/a.txt"});
  // Listed again without a.txt: the desktop no longer gives it, the portal
  // that lists it still does; b.txt is gone from every listing.
  given.give("desktop", {"/d/new.txt"});
  const struct {
    const char* path;
    bool expected;
  } cases[] = {
      {"/d/a.txt", true},       {"/d/new.txt", true}, {"/p/c.txt", true}, {"/d/b.txt", false},
      {"/d/../d/a.txt", false}, {"/d/a.txt/", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(given.given(c.path), c.expected) << c.path;
  given.give("folder /p", {});
  EXPECT_FALSE(given.given("/d/a.txt"));
  EXPECT_FALSE(given.given("/p/c.txt"));
}

}  // namespace
}  // namespace corvastel::files
