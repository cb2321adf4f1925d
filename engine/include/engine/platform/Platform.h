#pragma once
// Which platform's services the engine's faces use: the camera, the gallery, the share, the
// toasts, the opener of web addresses, the error mail's transport, the data and pictures
// folders, the display's and the device's facts. The runtime starts on the null set; the
// app installs its platform's set once, before anything asks for a folder or a scene loads.
// Game code never asks which one is in use.

namespace engine {

// This computer's: the webcam, an in-game picker of the pictures folder, a share chooser that
// keeps the picture in the pictures folder, the desktop's opener, mail over SMTP, the XDG
// folders, the window's display.
void InstallDesktopPlatform();
// The platform this build is made for: the desktop's in a desktop build, the browser's in the
// web build (the app calls it, so its code is the same for both).
void InstallBuildPlatform();
// Reaches nothing outside the game: no camera, a gallery that answers "no pictures here", a
// share that keeps the last picture in memory, addresses that go nowhere, no mail, folders
// of its own, plain device facts. Tests start on it.
void InstallNullPlatform();
// The name of the set in use: "desktop", "null", ...
const char* PlatformName();

}  // namespace engine
