// Music and sounds off and on for the whole game, and the choice kept for
// the next start in a small file in the player's data directory: "off" or
// "on" on its first line, replaced atomically as the game's other files
// are. Off is every sound and music at no volume: they go on silently, so
// that turning the sound back on finds the music where the game is.
#pragma once

#include <string>

#include <korvane/Event.h>
#include <korvane/Object.h>
#include "CommandLine.h"

const std::string SOUND_FILE = "../data/sound.txt";
const std::string SOUND_KEY = "SoundKey";

namespace sound_switch {

// Whether a run starts muted: as option says, or, when it leaves it to the
// player's last choice, as the file at path says (sound on when it cannot
// be read or says neither).
bool startsMuted(SoundOption option, const std::string& path);
// Keeps muted as the choice for the next start; 0, or -1 when the file
// could not be written (the old one is left as it was).
int save(const std::string& path, bool muted);
// Turns every sound and music of the process off or on.
void apply(bool muted);
bool isSilent();

}  // namespace sound_switch

// F9 on every screen of the game turns the music and sounds off and on and
// keeps the choice. Made with the title screen, it applies the run's
// starting choice; it lives as long as the world, which owns and deletes it.
class SoundKey : public ko::Object {
 public:
  SoundKey();
  int eventHandler(const ko::Event* p_e) override;
};
