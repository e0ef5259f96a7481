// The title screen and the switch between games: P starts a game, Q quits,
// M, S and T choose the mode, the pace and the texts of the games to come,
// K turns the practice of weak keys on and off, and H shows the progress
// screen in its place.
// Exactly one exists, created by the entry with new and owned by the world;
// it goes inactive during a game and the game-over screen wakes it again,
// or has it start the next game at once.
#pragma once

#include <string>
#include <vector>

#include <korvane/Music.h>
#include <korvane/ViewObject.h>

class ErrorsObjectList;

class GameStart : public ko::ViewObject {
 public:
  GameStart();

  int eventHandler(const ko::Event* p_e) override;
  // Shows the title art, and the choices beside it, not the view object's
  // text.
  void draw() override;

  void start();
  void playMusic();
  // Back from a game: resumes the title music.
  void playOnReturn();
  // Ignores keys for the next KEY_GRACE_STEPS steps, so that typing carried
  // over from the game neither starts the next one nor quits.
  void startKeyGrace();
  // Back from a game that the player wants again: the next game starts at
  // the next step, once the last one's objects are gone, and the title is
  // not shown meanwhile.
  void playAgain();

  // The two lines the title shows beside its art: the keys of the choices
  // with what they hold now, and the keys that act after a game.
  std::string getChoicesLine() const;
  std::string getKeysLine() const;

 private:
  ko::Music* p_music;
  ErrorsObjectList* e_list;
  // Steps left in which keys are ignored.
  int key_grace;
  bool play_again;

  // The next texts: built-in, the file named on the command line, then
  // each file of the player's texts folder, and round again.
  void nextTexts();
};
