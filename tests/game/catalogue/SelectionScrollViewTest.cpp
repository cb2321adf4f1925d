/*
 * Runs the catalogue's build from end to end and checks the rows it leaves on screen. Each test
 * sizes the pools, adds ready-made groups, writes a slime file or leaves it out, then shows the
 * list and lets enough frames pass for the delayed build. The player's slimes come first under one
 * header, followed by a header and rows for each ready-made group, all drawn from the same two
 * pools. Results are read as the text list of Shown(), as error counts per operation, and from
 * mainMenuScript::dataLoaded, which the build raises even when a section fails.
 */
#include "game/catalogue/CatalogueFixture.h"

#include "game/catalogue/CatalogueTitle.h"
#include "game/interface/LocalizationManager.h"

using Rows = std::vector<std::string>;

TEST_F(CatalogueTest, MoreSlimesThanTheListShowsLeaveTheOldestOutSayItAndTheFileKeepsThemAll) {
  const std::size_t most = SelectionScrollView::kMostPlayerSlimesShown;
  // The pool has four rows more than the capped list needs, so it is the cap and not an empty pool
  // that ends the section.
  Build(2, static_cast<int>(most / 2 + 4));
  std::vector<std::string> records;
  // With a cap of 10000 the names run from s0 to s10002. The three oldest, s0 to s2, drop out, so
  // the rows start with s3|s4 and end with s10001|s10002.
  for (std::size_t i = 0; i < most + 3; ++i) records.push_back(Record("s" + std::to_string(i), 0, 0));
  WriteSlimes(records);
  ShowAndBuild();

  ASSERT_TRUE(mainMenuScript::dataLoaded);
  EXPECT_EQ(view->slimeIndex, static_cast<int>(most / 2)) << "a row for each pair of the newest";
  const Rows shown = Shown();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[1], "R:s3|s4");
  EXPECT_EQ(shown.back(), "R:s" + std::to_string(most + 1) + "|s" + std::to_string(most + 2));
  EXPECT_TRUE(Logged("The slime file holds 10003 of the player's slimes; the catalogue shows the newest 10000 "
                     "(the file keeps them all)"));
  // The cap limits the rows, not the loaded root. A tap saves that root, so trimming it here would
  // delete the player's oldest slimes from the file.
  EXPECT_EQ(view->userSlimes->UserCreatedSlimes->size(), most + 3);

  // Opening one saves the file with every slime still in it.
  view->rowSlime[0].Get()->GetComponent<SlimesRow>()->slimeObj1.Get()->OnBtnClick();
  // Reads the file again from disk, so the check covers what was stored and not the list still in
  // memory.
  const auto back = SaveData::LoadSlimes();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->UserCreatedSlimes->size(), most + 3);
  EXPECT_EQ(back->SelectedSlime->slimeName, "s3");
}

TEST_F(CatalogueTest, ThreePlayerSlimesTakeOneHeaderAndTwoRowsBeforeTheReadyMadeGroups) {
  Build();
  view->definedSlimes.push_back(Category(SlimeType::Lava, {{0, 0}, {1, 0}}));
  view->definedSlimes.push_back(Category(SlimeType::Slime, {{2, 0}}));
  WriteSlimes({Record("a", 0, 1), Record("b", 2, 0), Record("c", 8, 3)});
  ShowAndBuild();

  // A section never shares a row with the next one: three slimes take two rows and leave the right
  // bowl of the second hidden.
  EXPECT_EQ(Shown(), (Rows{"H:Created Slimes", "R:a|b", "R:c|-", "H:Lava Slimes", "R:ready 0|ready 1",
                           "H:Slime Slimes", "R:ready 2|-"}));
  // childIndex counts headers and rows together, 3 + 4 = 7. slimeIndex counts rows and not slimes,
  // so six slimes give 4.
  EXPECT_EQ(view->childIndex, 7);
  EXPECT_EQ(view->headerIndex, 3);
  EXPECT_EQ(view->slimeIndex, 4);
  EXPECT_TRUE(mainMenuScript::dataLoaded);
  // The bowls keep the very records of the loaded root and of the groups.
  auto* firstRow = view->rowSlime[0].Get()->GetComponent<SlimesRow>();
  // Compares pointers: the bowl shares the record with the loaded root instead of holding a copy.
  EXPECT_EQ(firstRow->slimeObj1.Get()->slimeObj, (*view->userSlimes->UserCreatedSlimes)[0]);
  auto* lavaRow = view->rowSlime[2].Get()->GetComponent<SlimesRow>();
  EXPECT_EQ(lavaRow->slimeObj2.Get()->slimeObj, (*view->definedSlimes[0].slimes)[1]);
  EXPECT_EQ(Reports("UserSlimeBowls"), 0);
}

TEST_F(CatalogueTest, TheBuildWaitsHalfASecondAfterTheFirstShowingAndHappensOnce) {
  Build();
  view->definedSlimes.push_back(Category(SlimeType::Classic, {{0, 0}}));
  list->SetActive(true);
  // A frame lasts 0.02 s here, so 24 frames stay just under the half second and the next two pass
  // it at 0.52 s.
  Frames(24);  // 0.48 s
  EXPECT_FALSE(mainMenuScript::dataLoaded);
  EXPECT_TRUE(Shown().empty());
  Frames(2);
  EXPECT_TRUE(mainMenuScript::dataLoaded);
  const Rows built = Shown();
  EXPECT_EQ(built, (Rows{"H:Classic Slimes", "R:ready 0|-"}));

  // Lowered by hand so that a second build would show itself by raising it again. The 40 frames
  // after the second showing are 0.8 s, well past the delay.
  mainMenuScript::dataLoaded = false;
  list->SetActive(false);
  list->SetActive(true);
  Frames(40);
  EXPECT_FALSE(mainMenuScript::dataLoaded);
  EXPECT_EQ(Shown(), built);
}

TEST_F(CatalogueTest, WithoutASlimeFileTheListStartsWithTheFirstReadyMadeHeader) {
  Build();
  view->definedSlimes.push_back(Category(SlimeType::Flare, {{0, 0}}));
  ShowAndBuild();
  EXPECT_EQ(Shown(), (Rows{"H:Flare Slimes", "R:ready 0|-"}));
  EXPECT_TRUE(std::filesystem::exists(folder + "/CharacterData.txt"));
  // A first visit without a file is a normal case: the load makes the file, reports nothing and
  // does not mark it unreadable.
  EXPECT_EQ(Reports("LoadCharacter"), 0);
  EXPECT_FALSE(view->slimeFileUnreadable);

}

TEST_F(CatalogueTest, AnEmptyListInTheFileTakesNoHeader) {
  Build();
  view->definedSlimes.push_back(Category(SlimeType::Flare, {{0, 0}}));
  // Writes a valid file with an empty list and a selected slime; the selected one alone must not
  // bring up the player's header.
  WriteSlimes({});
  ShowAndBuild();
  EXPECT_EQ(Shown(), (Rows{"H:Flare Slimes", "R:ready 0|-"}));
  EXPECT_EQ(view->headerIndex, 1);
}

TEST_F(CatalogueTest, WithNoReadyMadeGroupsTheFlagIsStillRaised) {
  Build();
  WriteSlimes({Record("a", 0, 1)});
  ShowAndBuild();
  // The whole text is compared, so a change to this log line has to be made here as well.
  EXPECT_TRUE(Logged("No Slimes define by Users"));
  EXPECT_TRUE(mainMenuScript::dataLoaded);
  EXPECT_EQ(Shown(), (Rows{"H:Created Slimes", "R:a|-"}));
}

TEST_F(CatalogueTest, PicturesFollowTheKindAndTheDecorationRulesOfEachSide) {
  Build();
  view->definedSlimes.push_back(Category(SlimeType::Glitter, {{3, 2}, {5, 0}}));
  // Classic, HighVoltage, Flare (no picture of its own), Lava; decorations 2, 0, 1, 6.
  WriteSlimes({Record("classic", 0, 2), Record("voltage", 1, 0), Record("flare", 10, 1), Record("lava", 4, 6)});
  ShowAndBuild();

  struct Expected {
    int row;
    bool left;
    const char* picture;
    const char* decoration;  // nullptr: hidden
  };
  // The two sides count decorations differently: number 2 shows "decoration 1" for a player's
  // slime but "decoration 2" for a ready-made one. Zero hides the layer on both sides, so element
  // 0 can be reached from the player's side alone.
  const Expected cases[] = {
      {0, true, "user 0", "decoration 1"},   // player's decoration k shows element k - 1
      {0, false, "user 2", nullptr},         // HighVoltage is element 2; decoration 0 hides it
      {1, true, "user 0", "decoration 0"},   // Flare falls back to element 0
      {1, false, "user 5", "decoration 5"},  // Lava is element 5
      {2, true, "ready 3", "decoration 2"},  // a ready-made number d shows element d
      {2, false, "ready 5", nullptr},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << (c.left ? " left" : " right"));
    auto* row = view->rowSlime[c.row].Get()->GetComponent<SlimesRow>();
    bowlOfSlime* bowl = c.left ? row->slimeObj1.Get() : row->slimeObj2.Get();
    EXPECT_EQ(PictureOf(bowl->slimeImage.Get()), c.picture);
    engine::GameObject& decoration = bowl->decorationImage.Get()->gameObject();
    EXPECT_EQ(decoration.activeSelf(), c.decoration != nullptr);
    if (c.decoration) {
      EXPECT_EQ(PictureOf(bowl->decorationImage.Get()), c.decoration);
    }
  }
  // A ready-made record takes its group's kind.
  EXPECT_EQ((*view->definedSlimes[0].slimes)[0]->slimeType, SlimeType::Glitter);
}

TEST_F(CatalogueTest, APlayerRecordOutOfRangeIsReportedAndSkippedAndTheRestStillShows) {
  Build();
  // Six decoration pictures allow the player numbers 0 to 6, so 7 and -1 both fall outside, as
  // does kind 42. A skipped record takes no bowl, which is why "last" moves up beside "first".
  WriteSlimes({Record("first", 0, 1), Record("bad kind", 42, 1), Record("bad decoration", 0, 7),
               Record("negative decoration", 0, -1), Record("last", 7, 0), Record("after", 9, 2)});
  ShowAndBuild();
  EXPECT_EQ(Shown(), (Rows{"H:Created Slimes", "R:first|last", "R:after|-"}));
  EXPECT_EQ(Reports("UserSlimeBowls"), 3);
  EXPECT_TRUE(mainMenuScript::dataLoaded);
}

TEST_F(CatalogueTest, PoolsThatRunOutEndTheirSectionAndTheFlagIsStillRaised) {
  // Two rows for the five player slimes' three, and three headers for four sections.
  Build(/*headers=*/3, /*rows=*/2);
  view->definedSlimes.push_back(Category(SlimeType::Lava, {{0, 0}}));
  view->definedSlimes.push_back(Category(SlimeType::Organic, {{1, 0}}));
  view->definedSlimes.push_back(Category(SlimeType::Slime, {{2, 0}}));
  WriteSlimes({Record("a", 0, 0), Record("b", 0, 0), Record("c", 0, 0), Record("d", 0, 0), Record("e", 0, 0)});
  ShowAndBuild();
  // The player's section uses both rows and one header. Lava and Organic still take the other two
  // headers, and these stay visible with no row beneath them.
  EXPECT_EQ(Shown(), (Rows{"H:Created Slimes", "R:a|b", "R:c|d", "H:Lava Slimes", "H:Organic Slimes"}));
  EXPECT_EQ(Reports("UserSlimeBowls"), 1);
  // Lava and Organic find no row, Slime finds no header.
  EXPECT_EQ(Reports("CreatePreDefineSlimes"), 3);
  EXPECT_TRUE(mainMenuScript::dataLoaded);
}

TEST_F(CatalogueTest, AReadyMadeIdPastThePictureListIsReportedAndTheOtherGroupsStillShow) {
  Build();
  // The ready-made pictures end at element 5, so Id 99 has none. Decorations on this side count
  // from 0, so 6 is already too high, though a player's record may use it.
  view->definedSlimes.push_back(Category(SlimeType::Lava, {{0, 0}, {99, 0}}));
  view->definedSlimes.push_back(Category(SlimeType::Organic, {{1, 6}}));  // decoration 6: past the list
  view->definedSlimes.push_back(Category(SlimeType::Slime, {{2, 0}}));
  ShowAndBuild();
  EXPECT_EQ(Reports("CreatePreDefineSlimes"), 2);
  // Only the last group is checked here: what matters is that two failing groups before it do not
  // stop it.
  EXPECT_EQ(Shown().back(), "R:ready 2|-");
  EXPECT_TRUE(mainMenuScript::dataLoaded);
}

TEST_F(CatalogueTest, ABrokenSlimeFileShowsNoPlayerSectionAndIsReportedOncePerVisit) {
  Build();
  view->definedSlimes.push_back(Category(SlimeType::Lava, {{0, 0}}));
  WriteSlimeFile("{not json");
  ShowAndBuild();
  EXPECT_EQ(Shown(), (Rows{"H:Lava Slimes", "R:ready 0|-"}));
  EXPECT_EQ(Reports("LoadCharacter"), 1);
  EXPECT_TRUE(view->slimeFileUnreadable);

  // With no player section, row 0 holds the ready-made Lava slime. Tapping it must neither report
  // the broken file again nor write over it, and the play scene stays closed.
  view->rowSlime[0].Get()->GetComponent<SlimesRow>()->slimeObj1.Get()->OnBtnClick();
  Frames(2);
  EXPECT_EQ(Reports("LoadCharacter"), 1);
  EXPECT_EQ(SlimeFileText(), "{not json");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), scene().name());
  EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "Scene");
}

TEST_F(CatalogueTest, HeadersShowTheirTitleInThePlayersLanguage) {
  engine::PlayerPrefs::SetString("lang", "zh");
  // Drops what the manager has already loaded, so the language set just above is the one the build
  // uses.
  LocalizationManager::ResetForTests();
  Build();
  // The title component goes on the object that carries the header's Text, since that is the text
  // it translates.
  for (int i = 0; i < 6; ++i) view->rowHeader[i].Get()->GetComponent<TitleRow>()->headerTitle.Get()->gameObject()
                                  .AddComponent<CatalogueTitle>();
  view->definedSlimes.push_back(Category(SlimeType::Slime, {{0, 0}}));
  WriteSlimes({Record("a", 0, 0)});
  ShowAndBuild();
  EXPECT_EQ(Shown(), (Rows{"H:我的史莱姆", "R:a|-", "H:普通史莱姆", "R:ready 0|-"}));

  // Changing the stored language is enough: the titles already on screen follow within a frame,
  // with no new build.
  engine::PlayerPrefs::SetString("lang", "en");
  Frames(1);
  EXPECT_EQ(Shown(), (Rows{"H:Created Slimes", "R:a|-", "H:Slime Slimes", "R:ready 0|-"}));
  // The key is what stands before " Slimes", with a prefix. A title with nothing before that word
  // has no key.
  EXPECT_EQ(CatalogueTitle::KeyOf("Lava Slimes"), "catalogue_Lava");
  EXPECT_EQ(CatalogueTitle::KeyOf("Slimes"), "");
  // The manager's state outlives a test, so it is reset again to keep this language out of later
  // ones.
  LocalizationManager::ResetForTests();
}
