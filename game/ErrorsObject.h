// One falling block of text that the player types away. Created by the
// spawner with new; the world owns it. A block holds its text once per
// hardness level and is destroyed when its last line is empty (typed to
// its end, in a game typed in order), when it falls out of the world, or
// when the game ends.
#pragma once

#include <cstddef>
#include <string>

#include <korvane/Color.h>
#include <korvane/Object.h>
#include <korvane/Vector.h>
#include "LineCursor.h"
#include "PlayChoices.h"

class ErrorsObjectList;

class ErrorsObject : public ko::Object {
 public:
  ErrorsObject(ErrorsObjectList* n_list, int max_num);
  ~ErrorsObject() override;

  int eventHandler(const ko::Event* p_e) override;
  void draw() override;

  // Removes every occurrence of ch (either case) from the current line;
  // 0 for the null character or a block already cleared, else 1.
  int removeLetter(char ch);
  // In a game typed in order: 1 when ch is the character the line asks
  // for next (the cursor moves on, and a line typed to its end is done),
  // 0 for a typo (shown on the block for a moment, nothing removed), -1
  // once the block is cleared.
  int typeInOrder(char32_t ch);
  // How far the line being typed in order has come.
  const LineCursor& getCursor() const;

  ko::Color getColor(int i) const;
  int getHardness() const;
  void setHardness(int new_hardness);
  void setMaxNumber(int new_max_number);
  // The line being typed.
  std::string getCurrentLine() const;
  // The block's text as it fell in: every line starts out as it.
  std::string getText() const;
  // Called by a spawner that goes away first, so the block never reaches it.
  void detachFromList();

 private:
  void loadContent();
  void updateBox();
  void moveToStart();
  void electTarget();
  void drawMarker(ko::Vector line_at, std::size_t dash_count, ko::Color col) const;
  void drawInOrder(ko::Vector line_at, ko::Color col, bool is_target) const;
  // The cells the text takes: its characters, in a game typed in order.
  std::size_t textWidth() const;
  // A line emptied or typed to its end: the next line, or the block gone
  // with its point. 1, as the key that did it counts.
  int finishLine();

  std::string text;
  std::string content[3];
  ErrorsObjectList* list;
  int hardness;
  ko::Color color[3];
  int max_number;
  // Set when the last line is emptied: later keys in the same step are
  // ignored, so a block scores once.
  bool cleared;
  PlayMode mode;
  LineCursor cursor;
  // The last typo, shown over the cursor for typo_steps more steps.
  char32_t typo;
  int typo_steps;
};
