// Private to the engine: whether the audio library could open an output
// device, asked once per process, and whether that device has gone since
// (unplugged, or its output failing).
#pragma once

namespace ko {

bool audioDeviceOpened();

// Whether the device that was opened has since been lost; false when none
// was opened or the library cannot tell. Any thread may ask: the music
// streams ask from their own threads. Once lost, it stays lost.
bool audioDeviceLost();

// The same question for the game loop's thread, which writes the one log
// line about the loss the first time it sees it.
bool noticeAudioDeviceLost();

}  // namespace ko
