#pragma once
// Set once the catalogue has built its rows; the main menu reads it (as
// `mainMenuScript::dataLoaded`) to know the main scene finished loading. Process-wide.

struct CatalogueLoaded {
  static inline bool dataLoaded = false;
};
