#pragma once
// UpdateStatusCounters: the caret position in panel 0 and the live counters
// in panel 3, run on every selection change. While a work is typed panel 3
// counts characters and corrections; in the evaluation view it tells what
// the etalon has under the caret, or the running sums up to its row.

#include "app/typing/typing_hooks.h"

namespace billora {

class EditorText;
class WindowContext;
struct EvaluationTables;

class StatusCounters {
 public:
  StatusCounters(WindowContext& form, EditorText& text,
                 const TypingHooks& hooks);

  // The tables of the evaluation the editor shows; nullptr when none.
  void SetEvaluationTables(const EvaluationTables* tables) { tables_ = tables; }
  const EvaluationTables* evaluation_tables() const { return tables_; }

  void UpdateStatusCounters();

 private:
  void ShowEvaluationCaret(int line, int column);

  WindowContext& form_;
  EditorText& text_;
  const TypingHooks& hooks_;
  const EvaluationTables* tables_ = nullptr;
};

}  // namespace billora
