// The script wrapper: without an engine, creating one fails.
#include <gtest/gtest.h>

#include "core/vbamacro.h"

using namespace mirelo;

TEST(VBAMacro, CreatingTheEngineFails) {
  EXPECT_THROW(TVBAMacro(), TScriptHostError);
  EXPECT_THROW(TVBAMacroEx(), TScriptHostError);
  EXPECT_FALSE(TVBAMacroEx::ResultCheck(TScriptValue()));
  EXPECT_FALSE(TVBAMacroEx::ResultCheck(TScriptValue::Null()));
  EXPECT_TRUE(TVBAMacroEx::ResultCheck(TScriptValue::Of("")));
}
