/*
 * Decides, applies and saves whether sound is muted. startsMuted honours an explicit option, or
 * reads the remembered choice from a file. SoundKey applies the player's choice when created and
 * flips it on each press of F9. The mute itself is the listener's global volume, which isSilent
 * reads back.
 */
#include "SoundSwitch.h"

#include <SFML/Audio/Listener.hpp>

#include <korvane/EventKeyboard.h>
#include <korvane/LogManager.h>
#include "AtomicFile.h"
#include "PlayChoices.h"

namespace sound_switch {

namespace {

const char OFF[] = "off";
const char ON[] = "on";
const float FULL_VOLUME = 100.0f;

}  // namespace

bool startsMuted(SoundOption option, const std::string& path) {
  // An explicit on or off decides without reading the file.
  if (option != SoundOption::REMEMBERED) return option == SoundOption::OFF;
  std::string text;
  // A line of a few letters; anything longer is not this file's.
  if (!atomic_file::readStart(path, 64, &text)) return false;
  if (text.rfind(atomic_file::BYTE_ORDER_MARK, 0) == 0) text.erase(0, 3);
  const std::size_t end = text.find_first_of("\r\n");
  // Only a first line of exactly "off" mutes; "on", an empty line or anything else leaves sound
  // on.
  return text.substr(0, end) == OFF;
}

int save(const std::string& path, bool muted) {
  return atomic_file::replace(path, std::string(muted ? OFF : ON) + "\n");
}

void apply(bool muted) { sf::Listener::setGlobalVolume(muted ? 0.0f : FULL_VOLUME); }

bool isSilent() { return sf::Listener::getGlobalVolume() == 0.0f; }

}  // namespace sound_switch

SoundKey::SoundKey() {
  setType(SOUND_KEY);
  setSolidness(ko::SPECTRAL);
  registerInterest(ko::KEYBOARD_EVENT);
  sound_switch::apply(playChoices().muted);
}

int SoundKey::eventHandler(const ko::Event* p_e) {
  if (p_e->getType() != ko::KEYBOARD_EVENT) return 0;
  const auto* p_keyboard = static_cast<const ko::EventKeyboard*>(p_e);
  // Any other key or action returns 0, so other objects still get it.
  if (p_keyboard->getKey() != ko::Keyboard::F9 ||
      p_keyboard->getKeyboardAction() != ko::KEY_PRESSED) {
    return 0;
  }
  PlayChoices& choices = playChoices();
  choices.muted = !choices.muted;
  sound_switch::apply(choices.muted);
  // Once per run: a data directory that takes no files stays so.
  static bool failure_logged = false;
  if (sound_switch::save(SOUND_FILE, choices.muted) != 0 && !failure_logged) {
    failure_logged = true;
    ko::LogManager::getInstance().writeLog(
        "SoundKey: Warning! Could not save the sound choice to %s; it holds for this run only",
        SOUND_FILE.c_str());
  }
  return 1;
}
