/*
 * Finds a webcam through Video4Linux2 and takes one picture from it. FindWebcam only probes the
 * devices and closes them again; CaptureWebcamFrame opens the chosen one anew, agrees on a format,
 * maps the driver's buffers, streams a few frames and converts the last to RGBA. Buffers pass back
 * and forth: a queued one belongs to the driver, a dequeued one to this code until it is queued
 * again.
 */
#include "platform/desktop/V4l2Webcam.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

namespace engine::internal {

namespace {

// A signal can interrupt the call before it has done its work, so EINTR means try again, not
// failure.
int Ioctl(int fd, unsigned long request, void* arg) {
  int r;
  do r = ::ioctl(fd, request, arg);
  while (r < 0 && errno == EINTR);
  return r;
}

bool CapturesVideo(int fd, std::string* name) {
  v4l2_capability cap{};
  if (Ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) return false;
  // One driver can serve several device nodes. capabilities covers all of them, device_caps just
  // the opened one, so a node without video capture is told apart where the driver fills it in.
  const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return false;
  if (name) *name = reinterpret_cast<const char*>(cap.card);
  return true;
}

std::uint8_t Clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// YUYV 4:2:2 (BT.601, studio range) to RGBA.
void YuyvToRgba(const std::uint8_t* in, std::size_t bytesPerLine, int width, int height, Texture2D& out) {
  out.Resize(width, height);
  std::uint8_t* px = out.MutablePixels().data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = in + static_cast<std::size_t>(y) * bytesPerLine;
    for (int x = 0; x + 1 < width; x += 2) {
      // Four bytes hold two pixels, as Y0 U Y1 V: each pixel has its own brightness, and both
      // share one colour.
      const int u = row[x * 2 + 1] - 128, v = row[x * 2 + 3] - 128;
      for (int k = 0; k < 2; ++k) {
        // Fixed-point arithmetic scaled by 256, with 128 added for rounding. Without colour, Y =
        // 16 gives 0 and Y = 235 gives (298 * 219 + 128) >> 8 = 255.
        const int c = 298 * (row[(x + k) * 2] - 16);
        std::uint8_t* p = px + (static_cast<std::size_t>(y) * width + x + k) * 4;
        p[0] = Clamp8((c + 409 * v + 128) >> 8);
        p[1] = Clamp8((c - 100 * u - 208 * v + 128) >> 8);
        p[2] = Clamp8((c + 516 * u + 128) >> 8);
        p[3] = 255;
      }
    }
  }
  out.MarkChanged();
}

}  // namespace

std::optional<Webcam> FindWebcam() {
  for (int n = 0; n < 16; ++n) {
    const std::string device = fmt::format("/dev/video{}", n);
    std::error_code ec;
    if (!std::filesystem::exists(device, ec)) continue;
    const int fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == EACCES || errno == EPERM) return Webcam{device, "camera", false};
      continue;
    }
    std::string name;
    const bool captures = CapturesVideo(fd, &name);
    ::close(fd);
    if (captures) return Webcam{device, name, true};
  }
  return std::nullopt;
}

bool CaptureWebcamFrame(const std::string& device, Texture2D& out, std::string& error) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = fmt::format("{} cannot be opened ({})", device, std::strerror(errno));
    return false;
  }
  struct Buffer {
    void* start = MAP_FAILED;
    std::size_t length = 0;
  };
  Buffer buffers[4];
  // Stays 0 until the driver grants buffers, so finish has nothing to unmap after an earlier
  // failure.
  unsigned count = 0;
  bool streaming = false;
  // Every exit after the open goes through here: it stops the stream if it started, unmaps what
  // was mapped, closes the device and passes ok through.
  auto finish = [&](bool ok) {
    if (streaming) {
      v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      Ioctl(fd, VIDIOC_STREAMOFF, &type);
    }
    for (unsigned i = 0; i < count; ++i)
      if (buffers[i].start != MAP_FAILED) ::munmap(buffers[i].start, buffers[i].length);
    ::close(fd);
    return ok;
  };

  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.width = 1280;
  format.fmt.pix.height = 720;
  format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
  format.fmt.pix.field = V4L2_FIELD_NONE;
  // The driver may change the request to what it supports and still succeed, so the format is
  // checked and the size is read back below.
  if (Ioctl(fd, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) {
    error = device + " offers no YUYV pictures";
    return finish(false);
  }
  const int width = static_cast<int>(format.fmt.pix.width), height = static_cast<int>(format.fmt.pix.height);
  // Rows may be padded, so the driver's stride counts, but never less than two bytes per pixel:
  // 2560 for a width of 1280.
  const std::size_t bytesPerLine = std::max<std::size_t>(format.fmt.pix.bytesperline, std::size_t(width) * 2);

  v4l2_requestbuffers request{};
  request.count = 4;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (Ioctl(fd, VIDIOC_REQBUFS, &request) != 0 || request.count < 1) {
    error = device + " gives no capture buffers";
    return finish(false);
  }
  // The driver may grant more or fewer than asked; the array holds 4.
  count = std::min<unsigned>(request.count, 4);
  for (unsigned i = 0; i < count; ++i) {
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    b.index = i;
    if (Ioctl(fd, VIDIOC_QUERYBUF, &b) != 0) {
      error = device + ": a capture buffer cannot be mapped";
      return finish(false);
    }
    buffers[i].length = b.length;
    buffers[i].start = ::mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, b.m.offset);
    // Each buffer is queued before the stream starts, so the driver has somewhere to put the first
    // frames.
    if (buffers[i].start == MAP_FAILED || Ioctl(fd, VIDIOC_QBUF, &b) != 0) {
      error = device + ": a capture buffer cannot be mapped";
      return finish(false);
    }
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (Ioctl(fd, VIDIOC_STREAMON, &type) != 0) {
    error = fmt::format("{} does not start ({})", device, std::strerror(errno));
    return finish(false);
  }
  streaming = true;
  // The first frames come while the webcam still sets its exposure: keep the sixth.
  for (int frame = 0; frame < 6; ++frame) {
    pollfd wait{fd, POLLIN, 0};
    // The device is opened non-blocking, so poll does the waiting, up to 3 seconds for each frame.
    if (::poll(&wait, 1, 3000) <= 0) {
      error = device + " sent no picture within 3 seconds";
      return finish(false);
    }
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd, VIDIOC_DQBUF, &b) != 0) {
      // No frame was ready after all; this still uses up one of the six turns.
      if (errno == EAGAIN) continue;
      error = fmt::format("{}: reading a picture failed ({})", device, std::strerror(errno));
      return finish(false);
    }
    // The last row needs no padding. For 1280 x 720 with a stride of 2560 that is 2560 * 719 +
    // 2560 = 1843200 bytes; a shorter frame is not converted.
    if (frame == 5 && b.index < count && b.bytesused >= bytesPerLine * (height - 1) + std::size_t(width) * 2)
      YuyvToRgba(static_cast<const std::uint8_t*>(buffers[b.index].start), bytesPerLine, width, height, out);
    // Only after the conversion: once queued, the driver may overwrite the pixels.
    Ioctl(fd, VIDIOC_QBUF, &b);
  }
  // The width is the only sign that a frame was converted, so the caller must pass in an empty
  // texture.
  if (out.width() == 0) {
    error = device + " sent a picture too short for its size";
    return finish(false);
  }
  return finish(true);
}

}  // namespace engine::internal
