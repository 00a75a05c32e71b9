// The plug-in details cache (kept per path, size and time) and the tip text and markers made
// from the details.
#include <gtest/gtest.h>

#include "framework/Strings.h"
#include "plugininfo/PluginInfoCache.h"
#include "plugininfo/PluginTip.h"

using plugininfo::PluginDetails;
using plugininfo::PluginMarker;

namespace {

TEST(PluginInfoCache, KeptPerPathSizeAndTime) {
  auto details = [](const char* name) {
    PluginDetails d;
    d.name = name;
    return d;
  };
  // Turns a failed lookup into readable text, so a wrong answer shows in the failure message
  // instead of dereferencing null.
  auto name = [](const PluginDetails* d) { return d ? d->name : std::string("(unknown)"); };
  plugininfo::PluginInfoCache cache;
  // An empty cache answers null for any key.
  EXPECT_EQ(cache.Find({L"a.8bf", 10, 100}), nullptr);
  cache.Store({L"a.8bf", 10, 100}, details("a1"));
  cache.Store({L"b.8bf", 10, 100}, details("b1"));
  // Two paths with the same size and time are kept apart, so each finds its own details.
  EXPECT_EQ(name(cache.Find({L"a.8bf", 10, 100})), "a1");  // a rebuild or a switch back
  EXPECT_EQ(name(cache.Find({L"b.8bf", 10, 100})), "b1");
  // A changed file is not answered: other size, other time.
  EXPECT_EQ(cache.Find({L"a.8bf", 11, 100}), nullptr);
  // One field off in size or time is enough to miss.
  EXPECT_EQ(cache.Find({L"a.8bf", 10, 101}), nullptr);
  // Its new details take the old ones' place.
  cache.Store({L"a.8bf", 11, 101}, details("a2"));
  EXPECT_EQ(name(cache.Find({L"a.8bf", 11, 101})), "a2");
  // Storing under the same path with a new size and time leaves the old key unanswered.
  EXPECT_EQ(cache.Find({L"a.8bf", 10, 100}), nullptr);
  // Two entries, one per path: the replacement did not add a third.
  EXPECT_EQ(cache.Count(), 2u);
}

TEST(PluginInfoCache, MissingFileIsNotValid) {
  // A path that cannot be opened still returns details, marked invalid with a reason.
  const PluginDetails d = plugininfo::ReadPluginFile("/nonexistent/folder/none.8bf");
  EXPECT_FALSE(d.valid);
  EXPECT_FALSE(d.problem.empty());
}

// Only the validity and platform flags are set; an invalid one also gets the reason that the tip
// shows in brackets.
PluginDetails Details(bool valid, bool loads32, bool loads64) {
  PluginDetails d;
  d.valid = valid;
  d.loads32 = loads32;
  d.loads64 = loads64;
  if (!valid) d.problem = L"no executable header";
  return d;
}

TEST(PluginTip, MarkersAndPlatforms) {
  struct Case {
    PluginDetails details;
    PluginMarker marker;
    const wchar_t* platform;
  } cases[] = {
      {Details(true, false, true), PluginMarker::kNone, L"64-bit"},
      {Details(true, true, false), PluginMarker::kNot64Bit, L"32-bit"},
      {Details(true, true, true), PluginMarker::kNone, L"32-bit and 64-bit"},
      {Details(false, false, false), PluginMarker::kInvalid, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.details.loads32 << c.details.loads64 << c.details.valid);
    EXPECT_EQ(plugininfo::MarkerFor(c.details), c.marker);
    EXPECT_EQ(plugininfo::PlatformText(c.details), c.platform);
  }
}

TEST(PluginTip, TextLines) {
  // Names and categories are narrow code-page bytes; the tip converts them with the function it is
  // given, so "Caf\xe9" becomes a wide é.
  auto latin = [](std::string_view text) { return bv::AnsiToWide(text); };
  PluginDetails d = Details(true, false, true);
  d.hasPropertyList = true;
  d.name = "Caf\xe9";
  d.category = "Stylize";
  d.fileVersion = L"2.1";
  d.company = L"Maker";
  // With a property list, the name and category lines take its place, so this text must not
  // appear.
  d.description = L"not shown when the property list names the filter";
  EXPECT_EQ(plugininfo::PluginTipText(d, latin, L"5 KB"),
            L"Name: Caf\u00e9\r\nCategory: Stylize\r\nPlatform: 64-bit\r\nVersion: 2.1\r\nMaker: Maker\r\nSize: 5 KB");

  PluginDetails old = Details(true, true, false);
  old.description = L"Old filter";
  // Without a property list, the description leads, and the version and maker lines are left out
  // because they are empty.
  EXPECT_EQ(plugininfo::PluginTipText(old, latin, L"1 KB"), L"Description: Old filter\r\nPlatform: 32-bit\r\nSize: 1 KB");

  EXPECT_EQ(plugininfo::PluginTipText(Details(false, false, false), latin, L"1 KB"),
            L"Not a valid plug-in (no executable header)\r\nSize: 1 KB");
}

}  // namespace
