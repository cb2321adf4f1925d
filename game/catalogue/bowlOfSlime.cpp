/*
 * Dresses one catalogue bowl and makes its slime the selected one when tapped. RestoreSlimeObject
 * keeps the record and sets the caption, picture, tint and decoration. OnBtnClick later writes
 * that kept record into the slime file as the selection and loads the play scene. Both catch and
 * report their own errors, so a bowl that cannot be dressed does not stop the list from filling
 * the next one.
 */
#include "game/catalogue/bowlOfSlime.h"

#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/catalogue/SelectionScrollView.h"
#include "game/data/SaveData.h"
#include "game/diagnostics/StaticScript.h"
#include "game/body/HtmlColor.h"

namespace {

// Shows the whole of `texture` at `pixelsPerUnit`, pivot in the centre, and sizes the image
// to the picture.
void ShowWhole(engine::Image& image, std::shared_ptr<engine::Texture2D> texture, float pixelsPerUnit) {
  if (!texture) throw std::runtime_error(fmt::format("no picture for the image '{}'", image.gameObject().name));
  // The size is read first, because the texture is moved into the sprite on the next line.
  const glm::vec2 size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  image.sprite = engine::Sprite::FromTexture(std::move(texture), pixelsPerUnit);
  image.sprite->pivot = {0.5f, 0.5f};
  // A picture 200 pixels wide at 100 pixels per unit is 2 sprite units, so its rect becomes 2 *
  // kCanvasUnitsPerSpriteUnit wide. An image without a RectTransform keeps its size.
  if (auto* rect = image.gameObject().GetComponent<engine::RectTransform>())
    rect->sizeDelta = size * (bowlOfSlime::kCanvasUnitsPerSpriteUnit / pixelsPerUnit);
}

// The catalogue this bowl belongs to (the bowls are rows of its list).
SelectionScrollView* CatalogueOf(const engine::GameObject& bowl) {
  // Climbs from the parent upwards and returns the nearest catalogue, or null when the bowl is
  // under none.
  for (engine::GameObject* o = bowl.parent(); o; o = o->parent())
    if (auto* view = o->GetComponent<SelectionScrollView>()) return view;
  return nullptr;
}

}  // namespace

void bowlOfSlime::RestoreSlimeObject(std::shared_ptr<UserSlimeData> slime,
                                     std::shared_ptr<engine::Texture2D> textureSlime,
                                     std::shared_ptr<engine::Texture2D> textureDecoration, bool isDecorationOn) {
  // Stored before anything can throw, so a tap still opens the right slime when dressing fails
  // halfway.
  slimeObj = std::move(slime);
  try {
    if (engine::Text* caption = nameText.Get()) caption->text = slimeObj ? slimeObj->slimeName : std::string();
    engine::Image* picture = slimeImage.Get();
    if (!picture) throw std::runtime_error(fmt::format("the bowl '{}' has no slimeImage", gameObject().name));
    ShowWhole(*picture, std::move(textureSlime), kSlimePixelsPerUnit);

    // Only the slime's picture is tinted, not the decoration. Without a record the colour is that
    // of a fresh one.
    picture->color = slimeObj ? SlimeColorOfCode(slimeObj->colorCode, slimeObj->slimeName)
                              : SlimeColorOfCode(UserSlimeData{}.colorCode, {});

    engine::Image* decoration = decorationImage.Get();
    if (!decoration) throw std::runtime_error(fmt::format("the bowl '{}' has no decorationImage", gameObject().name));
    // The decoration picture is needed only when the decoration is on; when off, a null one does
    // no harm.
    if (isDecorationOn) {
      decoration->gameObject().SetActive(true);
      ShowWhole(*decoration, std::move(textureDecoration), kDecorationPixelsPerUnit);
    } else {
      decoration->gameObject().SetActive(false);
    }
  } catch (const std::exception& error) {
    StaticScript::ReportCaught(error.what(), "RestoreSlimeObject");
  }
}

void bowlOfSlime::OnBtnClick() {
  StaticScript::PlayClick();
  try {
    // A bowl outside any catalogue skips this check and goes straight to the load.
    if (SelectionScrollView* catalogue = CatalogueOf(gameObject()); catalogue && catalogue->slimeFileUnreadable) {
      // Reported once when the list was built; reading it again would only repeat the report.
      engine::Log::Warning("The slime file cannot be read, so no slime can be chosen; it was reported when the list "
                           "was built");
      return;
    }
    // Loads the file afresh, so the save below writes back its present content with just the
    // selection replaced.
    std::shared_ptr<UserSlimes> root = SaveData::LoadSlimes();
    if (!root) return;
    if (!slimeObj) {
      engine::Log::Error(fmt::format("The bowl '{}' has no slime record to open", gameObject().name));
      return;
    }
    root->SelectedSlime = slimeObj;
    // Saving comes before the scene change, so if it throws, the player stays in the catalogue and
    // the error is reported.
    SaveData::SaveSlimes(*root);
    engine::SceneManager::LoadScene("Scene");
  } catch (const std::exception& error) {
    StaticScript::ReportCaught(error.what(), "OnBtnClick");
  }
}

const engine::OperationTable& bowlOfSlime::Operations() const {
  static const engine::OperationTable table{
      {"OnBtnClick", &bowlOfSlime::OnBtnClick},
  };
  return table;
}
