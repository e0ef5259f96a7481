#include "AudioDevice.h"

#include <dlfcn.h>

#include <atomic>

#include <SFML/Audio/SoundBuffer.hpp>

#include <korvane/LogManager.h>

#include "StderrDiversion.h"

namespace ko {

namespace {

// The OpenAL calls that tell whether the output device is still there. They
// are looked up in the OpenAL the window library's audio module has loaded,
// as the probe below does, rather than linked: the engine needs no OpenAL of
// its own. Where any is missing, the device never counts as lost.
class DeviceConnection {
 public:
  DeviceConnection() {
    // Kept open: the functions are used for the rest of the run.
    void* p_openal = dlopen("libopenal.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (p_openal == nullptr) return;
    get_context = reinterpret_cast<GetContext>(dlsym(p_openal, "alcGetCurrentContext"));
    get_device = reinterpret_cast<GetDevice>(dlsym(p_openal, "alcGetContextsDevice"));
    has_extension = reinterpret_cast<HasExtension>(dlsym(p_openal, "alcIsExtensionPresent"));
    get_integers = reinterpret_cast<GetIntegers>(dlsym(p_openal, "alcGetIntegerv"));
  }

  // Whether the current context's device says it is disconnected: a device
  // that fails to write its output marks itself so, and from then on every
  // source on it stops the moment it starts.
  bool isLost() const {
    if (get_context == nullptr || get_device == nullptr || has_extension == nullptr ||
        get_integers == nullptr) {
      return false;
    }
    void* p_context = get_context();
    if (p_context == nullptr) return false;
    void* p_device = get_device(p_context);
    if (p_device == nullptr || has_extension(p_device, "ALC_EXT_disconnect") == 0) return false;
    int connected = 1;
    get_integers(p_device, ALC_CONNECTED, 1, &connected);
    return connected == 0;
  }

 private:
  static const int ALC_CONNECTED = 0x313;
  using GetContext = void* (*)();
  using GetDevice = void* (*)(void*);
  using HasExtension = char (*)(void*, const char*);
  using GetIntegers = void (*)(void*, int, int, int*);

  GetContext get_context = nullptr;
  GetDevice get_device = nullptr;
  HasExtension has_extension = nullptr;
  GetIntegers get_integers = nullptr;
};

// OpenAL never reconnects a lost device.
std::atomic<bool> device_lost{false};

}  // namespace

// Whether the audio library found an output device. Without one, a
// playing music stream's thread reports errors nonstop through the audio
// library's shared error stream, racing the main thread's own reports
// there, which corrupts memory. A sound object makes the library try its
// device; it has a current context only if that worked.
bool audioDeviceOpened() {
  static const bool opened = [] {
    // Without a sound card the audio libraries write some fifteen lines on
    // standard error while looking for a device; the log already says so.
    StderrDiversion diversion;
    bool has_context = true;  // without OpenAL in sight, not ours to judge: let loads try
    {
      const sf::SoundBuffer probe;
      void* p_openal = dlopen("libopenal.so.1", RTLD_NOW | RTLD_NOLOAD);
      if (p_openal != nullptr) {
        using GetContext = void* (*)();
        const auto get_context =
            reinterpret_cast<GetContext>(dlsym(p_openal, "alcGetCurrentContext"));
        has_context = get_context == nullptr || get_context() != nullptr;
        dlclose(p_openal);
      }
    }
    StderrDiversion::logEachLine("audio device: ", diversion.end());
    return has_context;
  }();
  return opened;
}

bool audioDeviceLost() {
  if (device_lost.load()) return true;
  static const DeviceConnection connection;
  if (connection.isLost()) device_lost.store(true);
  return device_lost.load();
}

// Once, so that a game that keeps asking to play leaves one line.
bool noticeAudioDeviceLost() {
  static bool reported = false;
  if (!audioDeviceLost()) return false;
  if (!reported) {
    LogManager::getInstance().writeLog("audio device lost, playing no more sound or music");
    reported = true;
  }
  return true;
}

}  // namespace ko
