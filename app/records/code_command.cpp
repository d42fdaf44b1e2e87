/*
 * Runs the teacher-only decoding command. The constructor connects the CodeItem action to
 * CodeItemClick. The click reads the editor's selection and passes it to DecodeWorkCodeSelection
 * together with the path of the shared daily file. It then turns the outcome into a caret move to
 * the start, a warning, or an information message.
 */
#include "app/records/code_command.h"

#include <QAction>
#include <QTextCursor>
#include <QTextEdit>
#include <filesystem>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "engine/records/work_code_decoding.h"
#include "engine/shell/storage_paths.h"

namespace billora {

CodeCommand::CodeCommand(WindowContext& form) : form_(form) {
  setObjectName(QStringLiteral("CodeCommand"));
  if (QAction* item = form.ActionNamed(QStringLiteral("CodeItem"))) {
    connect(item, &QAction::triggered, this, &CodeCommand::CodeItemClick);
  }
}

std::string CodeCommand::SelectedText() const {
  QString text = form_.Editor()->textCursor().selectedText();
  // QTextCursor::selectedText marks paragraph breaks with U+2029 and line breaks with U+2028. Both
  // become CR LF before the text is decoded.
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return FromQString(text);
}

void CodeCommand::CodeItemClick() {
  const ProgramState& state = form_.state();
  // Outside teacher mode the command returns without any message.
  if (!state.teacher_mode) return;
  // The student folder's copy: the one a word processor may have touched.
  const std::string& shared = state.startup.layout.shared_daily_file;
  const WorkCodeDecodingResult result = DecodeWorkCodeSelection(
      SelectedText(),
      shared.empty() ? std::filesystem::path() : NativePath(shared));
  switch (result.outcome) {
    // No message is shown for this outcome; the caret only moves to the document start.
    case DecodingOutcome::kNoDailyFile: {
      QTextCursor cursor = form_.Editor()->textCursor();
      cursor.movePosition(QTextCursor::Start);
      form_.Editor()->setTextCursor(cursor);
      break;
    }
    case DecodingOutcome::kWarning:
      form_.prompter().Warn(result.message);
      break;
    case DecodingOutcome::kInformation:
      form_.prompter().Inform(result.message);
      break;
  }
}

}  // namespace billora
