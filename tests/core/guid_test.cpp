// New GUID texts: the registry form in upper case, and no two alike.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/guid.h"

namespace {

TEST(Guid, RegistryFormInUpperCaseAndNeverTwice) {
  const std::regex form(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})");
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string guid = mirelo::NewGuidText();
    ASSERT_TRUE(std::regex_match(guid, form)) << guid;
    ASSERT_TRUE(seen.insert(guid).second) << guid;
  }
}

}  // namespace
