#pragma once
// The three key handlers in front of the editor. OnKeyDown1 sees the key
// first and may discard it; OnKeyPress1 sees the character before it goes
// in and may turn it into a capital; OnKayUp1 comes after it went in.

#include <optional>

#include "app/typing/typing_hooks.h"

namespace billora {

class EditorText;
class SpellingView;
class WindowContext;

class TypingKeys {
 public:
  TypingKeys(WindowContext& form, EditorText& text, SpellingView& spelling,
             const TypingHooks& hooks, const TypingClock& clock);

  // `key` is a Qt::Key. Returns true when the key is discarded.
  bool OnKeyDown1(int key);

  // `c` is the typed character (CP1250). Returns the character the editor
  // is to receive, or nothing when the key is used up here (the first key
  // of an armed stopwatch without an etalon only opens the etalon choice).
  std::optional<unsigned char> OnKeyPress1(unsigned char c);

  void OnKayUp1(int key);

 private:
  unsigned char CapitalisationAid(unsigned char c);
  void EnableEvaluation(bool enabled);
  void FirstKeystroke();
  void StartTiming();
  bool OpensEtalonChoice();
  void CheckIntegrity();
  void TakeSnapshot();
  void StopIdleTimer();

  WindowContext& form_;
  EditorText& text_;
  SpellingView& spelling_;
  const TypingHooks& hooks_;
  const TypingClock& clock_;
};

}  // namespace billora
