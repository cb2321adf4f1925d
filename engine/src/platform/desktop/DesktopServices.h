#pragma once
// The desktop's services, one file each in this folder; DesktopSet (DesktopPlatform.cpp)
// puts them together.

#include <memory>
#include <string>

#include "platform/PlatformSet.h"

namespace engine::platform {

std::shared_ptr<CameraService> MakeDesktopCamera();
std::shared_ptr<OpenerService> MakeDesktopOpener();
std::shared_ptr<FolderService> MakeDesktopFolders();
std::shared_ptr<DisplayService> MakeSdlDisplay();
std::shared_ptr<DeviceService> MakeDesktopDevice();
std::shared_ptr<MailService> MakeSmtpMail();

// The folder the desktop's gallery lists: the setting "gallery.folder", else the desktop's
// pictures folder.
std::string DesktopGalleryFolder();

// The desktop's pictures folder: XDG_PICTURES_DIR from the environment, else from the
// user-dirs file (~/.config/user-dirs.dirs), else ~/Pictures (the data folder's Pictures
// without a home). The gallery lists it; shared screenshots go into its Gloopery folder.
std::string DesktopPicturesFolder();

}  // namespace engine::platform
