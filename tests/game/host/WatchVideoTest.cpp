// The rewarded-video controller: its start, and opening the pause pop-up with the camera move
// that closing it undoes.

#include "HostFixture.h"

#include "engine/render/Renderers.h"
#include "game/host/WatchVideo.h"

// Drives WatchVideo from its first frame to Paused_Fun, in a scene made of a main camera, a pop-up
// holder found by its name and the controller with children of its own. A test adds the holder and
// the controller, runs one frame so that Start takes the canvas name, and then calls Paused_Fun.
// That call shows child 2 of both objects, saves the camera's position in a static, moves the
// camera to the panel and writes "pause" as 1.
class WatchVideoTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    AddMainCamera();
  }
  // Clears the two statics of WatchVideo, which would otherwise carry values from an earlier test.
  // The camera starts at a place that differs from both the zero vector and the panel, so a saved,
  // a moved and an untouched position can be told apart.
  void AddMainCamera() {
    WatchVideo::initialCamerPosition = glm::vec3(0.0f);
    WatchVideo::nameOfCanvas.clear();
    engine::GameObject* cameraObject = scene().CreateObject("Main Camera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().SetPosition({1.0f, 2.0f, -10.0f});
    camera = cameraObject;
  }
  // The scene's pop-up holder: the pause pop-up is its child at index 2.
  engine::GameObject* AddCaller(int children) {
    engine::GameObject* caller = scene().CreateObject("RewardedVideoCaller");
    // The children start hidden, so one found active later was shown by the call under test.
    for (int i = 0; i < children; ++i) caller->CreateChild("Child" + std::to_string(i))->SetActive(false);
    return caller;
  }
  WatchVideo* AddController(int children) {
    engine::GameObject* object = scene().CreateObject("WatchVideo");
    for (int i = 0; i < children; ++i) object->CreateChild("Own" + std::to_string(i))->SetActive(false);
    auto* controller = object->AddComponent<WatchVideo>();
    controller->positionOfPanel = {0.0f, 30.0f, -5.0f};
    controller->canvasName = "MainCanvas";
    return controller;
  }

  engine::GameObject* camera = nullptr;
};

TEST_F(WatchVideoTest, StartKeepsTheCanvasNameSurvivesLoadsAndErasesOnlyWhenSwitchedOn) {
  for (bool erase : {false, true}) {
    SCOPED_TRACE(erase ? "erase switch on" : "erase switch off");
    engine::PlayerPrefs::SetInt("coins", 120);
    WatchVideo* controller = AddController(0);
    // Must be set before the frame below, in which Start reads it.
    controller->deleteAllPrefs = erase;
    Frames(1);
    EXPECT_EQ(WatchVideo::nameOfCanvas, "MainCanvas");
    EXPECT_TRUE(controller->gameObject().survivesSceneLoad());
    EXPECT_EQ(engine::PlayerPrefs::HasKey("coins"), !erase);
  }
}

TEST_F(WatchVideoTest, PausedFunShowsBothPopUpsAndMovesTheCameraToThePanel) {
  engine::GameObject* caller = AddCaller(3);
  WatchVideo* controller = AddController(3);
  Frames(1);
  log.clear();
  controller->Paused_Fun();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Paused Fun Activate", "move PausePopUp"}));
  EXPECT_TRUE(caller->GetChild(2)->activeSelf());
  EXPECT_FALSE(caller->GetChild(1)->activeSelf());
  EXPECT_TRUE(controller->gameObject().GetChild(2)->activeSelf());
  EXPECT_EQ(WatchVideo::initialCamerPosition, glm::vec3(1.0f, 2.0f, -10.0f));
  EXPECT_EQ(camera->transform().position(), glm::vec3(0.0f, 30.0f, -5.0f));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("pause", 0), 1);
}

TEST_F(WatchVideoTest, PausedFunStopsWhenThePopUpIsMissing) {
  // Without its pop-up the camera would sit at the panel with nothing there to close it.
  struct Case {
    const char* what;
    int callerChildren;  // -1: no object "RewardedVideoCaller"
    int ownChildren;
  };
  const Case cases[] = {{"no caller", -1, 3}, {"caller without child 2", 2, 3}, {"controller without child 2", 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Fresh has reset the engine and its scene, so each row needs a new camera.
    AddMainCamera();
    if (c.callerChildren >= 0) AddCaller(c.callerChildren);
    WatchVideo* controller = AddController(c.ownChildren);
    Frames(1);
    EXPECT_THROW(controller->Paused_Fun(), std::runtime_error);
    // The throw has to come before the camera moves and before "pause" is written, so a failed
    // call leaves neither half done.
    EXPECT_EQ(camera->transform().position(), glm::vec3(1.0f, 2.0f, -10.0f));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("pause"));
  }
}
