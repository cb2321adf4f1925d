#pragma once
// The browser's services, one file each in this folder; WebSet (WebPlatform.cpp) puts them
// together. The page around the game (app/web) does the browser's side of each.

#include <memory>
#include <string>

#include "platform/PlatformSet.h"

namespace engine::platform {

std::shared_ptr<OpenerService> MakeWebOpener();
std::shared_ptr<FolderService> MakeWebFolders();
std::shared_ptr<DisplayService> MakeWebDisplay();
std::shared_ptr<DeviceService> MakeWebDevice();
std::shared_ptr<MailService> MakeWebMail();
std::shared_ptr<CameraService> MakeWebCamera();
std::shared_ptr<GalleryService> MakeWebGallery();

// The player's home in the browser's storage (the page mounts it before the game starts).
inline const std::string kWebHome = "/home/web_user";

// Where the gallery copies the file the player chose: the page's memory, not its storage.
inline const std::string kWebGalleryFolder = "/tmp/gallery";

// The browser's pictures folder: shared screenshots are kept there too.
std::string WebPicturesFolder();

PlatformSet WebSet();

}  // namespace engine::platform
