#pragma once
// The live spelling check in the editor: a word finished with a space is
// looked up in the etalon's words and, when unknown, shown blue and italic;
// lines near the caret are checked again when their marks may be stale.

#include <string_view>

#include "app/typing/typing_hooks.h"
#include "engine/typing/known_words.h"
#include "engine/typing/spelling_marks.h"

class QCheckBox;

namespace billora {

class EditorText;
class WindowContext;

class SpellingView {
 public:
  SpellingView(WindowContext& form, EditorText& text, const TypingHooks& hooks);

  // The check box is ticked, the timed writing runs and an etalon is chosen.
  bool Active() const;

  // The etalon's words are taken over again (a new work begins).
  void ReloadWords();

  // IsKnownWord: the word, cleaned, is one of the etalon's words.
  bool IsKnownWord(std::string_view word);

  // Key press of a space or line feed, before it goes in.
  void CheckFinishedWord();

  // RecheckLineSpelling: colours the words of display line `line` (0-based)
  // again and puts the caret back at `column` of that line.
  void RecheckLineSpelling(int line, int column);

  // Every finished word of the text looked up at once (Ctrl+H after a
  // downloaded text): the known ones plain, the unknown ones marked, the
  // caret at the end. Gives the count of unknown words.
  int CheckAllWords();

  SpellingMarks& marks() { return marks_; }

 private:
  void MarkUnknown(std::size_t begin, std::size_t end);
  void RecheckIfStale(int line, int column);

  WindowContext& form_;
  EditorText& text_;
  const TypingHooks& hooks_;
  QCheckBox* check_box_ = nullptr;  // HibazasJelzese
  KnownWords words_;
  std::size_t words_taken_ = 0;
  bool recheck_ = false;
  SpellingMarks marks_;
};

}  // namespace billora
