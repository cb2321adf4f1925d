// A binary away from its source folder still has the string table: its built-in copy is used
// when the asset folder lacks the file, and a file in the folder comes first.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/Resources.h"
#include "scenes/BuiltInAssets.h"
#include "support/TempFolder.h"

namespace {

TEST(BuiltInAssets, TheStringTableIsThereWithoutTheAssetFolderAndTheFolderComesFirst) {
  std::ifstream in(std::string(GLOOPERY_SOURCE_DIR) + "/assets/lang.txt", std::ios::binary);
  std::ostringstream source;
  source << in.rdbuf();
  ASSERT_FALSE(source.str().empty());

  const std::string before = engine::Resources::assetFolder();
  const TempFolder empty;
  engine::Resources::SetAssetFolder(empty.path());  // as for a binary moved away from its source
  scenes::RegisterBuiltInAssets();
  EXPECT_EQ(engine::Resources::LoadText("lang"), source.str());

  std::ofstream(empty / "lang.txt") << "title=标题=Title\n";
  EXPECT_EQ(engine::Resources::LoadText("lang"), "title=标题=Title\n");
  engine::Resources::SetAssetFolder(before);
}

}  // namespace
