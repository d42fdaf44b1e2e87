/*
 * Three text tools for the loaded work, each wired to a menu action: character statistics appended
 * to the editor, a syllable count annotation, and a keystroke annotation. The last two are written
 * as RTF files in the temp folder and then opened in the editor. Each tool starts with
 * ChooseDocument, which runs the work chooser in file-pick mode and goes on only if the editor is
 * left unchanged and not empty. Lines come from the chosen work when there is one, otherwise from
 * the editor.
 */
#include "app/measures/text_tool_commands.h"

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/measures/szotag_form.h"
#include "app/records/choice_commands.h"
#include "app/shell/document_commands.h"
#include "app/shell/editor_text.h"
#include "app/shell/prompter.h"
#include "app/shell/rich_text_bridge.h"
#include "app/shell/window_context.h"
#include "app/shell/word_processor_bridge.h"
#include "app/typing/typing_controller.h"
#include "engine/measures/char_statistics.h"
#include "engine/measures/keystroke_annotation.h"
#include "engine/measures/syllables.h"
#include "engine/records/durable_file.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/rtf_writer.h"
#include "engine/shell/storage_paths.h"
#include "engine/shell/styled_document.h"

namespace billora {
namespace {

constexpr char kStatisticsMode[] = "Statisztika";
constexpr char kForeignMark[] = "Nem a Billoraban k\xE9sz\xFClt";
constexpr char kRewrapWrittenText[] = "Az \xE1tt\xF6rdelt sz\xF6veg:\r\n";
constexpr char kCannotWriteText[] = "A f\xE1jl nem \xEDrhat\xF3:\r\n";

}  // namespace

TextToolCommands::TextToolCommands(WindowContext& form, ChoiceCommands& choices)
    : form_(form), choices_(choices) {
  setObjectName(QStringLiteral("TextToolCommands"));
  hooks_.run_szotag_form = [](TSzotagForm& dialog) { return dialog.exec(); };
  // An action that is not found is skipped, leaving that command unconnected.
  const auto wire = [&](const char* name, void (TextToolCommands::*command)()) {
    if (QAction* item = form.ActionNamed(QString::fromLatin1(name))) {
      connect(item, &QAction::triggered, this, command);
    }
  };
  wire("StatItem", &TextToolCommands::StatClick);
  wire("SzotagItem", &TextToolCommands::SzotagClick);
  wire("LtsItem", &TextToolCommands::LtsClick);
}

bool TextToolCommands::ChooseDocument() {
  // If the word-instance hook is set and reports any running instance, no document is chosen.
  if (hooks_.count_word_instances && hooks_.count_word_instances() > 0)
    return false;
  ChoiceCommands& choices = choices_;
  // File-pick mode is on only around the load, so other uses of the chooser see it off again.
  choices.SetFilePickMode(true);
  choices.DolgBetoltClick();
  choices.SetFilePickMode(false);
  if (choices.choice_cancelled()) return false;
  // A save question answered Cancel leaves the changed text in place and
  // no document chosen.
  QTextEdit* editor = form_.Editor();
  if (editor->document()->isModified()) return false;
  return !editor->document()->isEmpty();
}

std::vector<std::string> TextToolCommands::LoadedLines() {
  const auto& work = choices_.work();
  // The work's lines as loaded are used first; the editor's line texts are used only when no work
  // record is held.
  if (work) return work->lines;
  return EditorText(form_.Editor()).LineTexts();
}

void TextToolCommands::RemoveForeignMarkFromEditor() {
  EditorText text(form_.Editor());
  const std::string& whole = text.Text();
  const std::size_t mark = whole.find(kForeignMark);
  if (mark == std::string::npos) return;
  // The engine's cut (the mark and its line break before it) made in the
  // editor, so that the rest keeps its formatting.
  const std::size_t end = mark + sizeof kForeignMark - 1;
  const std::size_t removed = whole.size() - RemoveForeignMark(whole).size();
  QTextCursor cursor(form_.Editor()->document());
  cursor.setPosition(text.PositionOf(end - removed));
  cursor.setPosition(text.PositionOf(end), QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

void TextToolCommands::StatClick() {
  if (!ChooseDocument()) return;
  RemoveForeignMarkFromEditor();
  QTextEdit* editor = form_.Editor();
  EditorText text(editor);
  StatisticsInput input;
  input.text = text.Text();
  input.display_lines = text.LineTexts();
  input.work_lines = LoadedLines();
  input.file_name = form_.state().last_work_path;
  // The header is looked for in the lines as loaded: in the editor every
  // paragraph end, an empty line's too, carries its "¶".
  if (StatisticsTextStart(input.work_lines) &&
      !form_.prompter().Confirm(kStatisticsHeaderQuestion)) {
    return;
  }

  const StartupValues& startup = form_.state().startup;
  // The report uses the program's editor font; half_points doubles the point size, so 12 pt
  // becomes 24.
  CharFormat program_font;
  program_font.font = startup.editor_font_name;
  program_font.half_points = startup.editor_font_size * 2;
  QTextCursor cursor(editor->document());
  // The report is appended after the text, so the work stays above its statistics.
  cursor.movePosition(QTextCursor::End);
  InsertStyledDocument(
      DocumentFromText(CharacterStatisticsReport(input), program_font), cursor);

  form_.SetPanelText(2, kStatisticsMode);
  // The report does not count as a change to the work, so the modified flag and its indicator are
  // cleared.
  editor->document()->setModified(false);
  form_.documents().ShowModified(false);
}

void TextToolCommands::SzotagClick() {
  if (!ChooseDocument()) return;
  ProgramState& state = form_.state();
  TSzotagForm dialog(state.syllable_options, &form_.widget());
  if (hooks_.run_szotag_form(dialog) != QDialog::Accepted) return;
  const SyllableOptions options = dialog.options();
  // The accepted options are kept in the program state, so the next run opens with them.
  state.syllable_options = options;

  const SyllableAnnotation annotation =
      AnnotateSyllables(LoadedLines(), options);
  if (const std::optional<std::string> warning =
          SyllableLongLineWarning(annotation.longest_line)) {
    // Only OK goes on; No, or closing the box, stops.
    const Answer answer = form_.prompter().Ask(MessageKind::kWarning,
                                               MessageButtons::kNoOk, *warning);
    if (answer != Answer::kOk) return;
  }

  std::string rewrapped;
  // The re-broken text is written first, and a failed write stops before the count document is
  // made.
  if (options.rewrap) {
    rewrapped = WriteToTemp(
        SyllableRewrapDocument(annotation, state.startup.editor_font_size,
                               TopMarginCm(), BottomMarginCm()),
        kSyllableRewrapFile);
    // WriteToTemp has already shown the error whenever it returns an empty path.
    if (rewrapped.empty()) return;
  }
  const std::string counted =
      WriteToTemp(SyllableCountDocument(annotation, options, TopMarginCm(),
                                        BottomMarginCm()),
                  kSyllableCountFile);
  if (counted.empty()) return;
  ShowWrittenDocument(counted);
  // Only the count document is opened; the path of the re-broken file is reported to the user.
  if (!rewrapped.empty())
    form_.prompter().Inform(kRewrapWrittenText + rewrapped);
}

void TextToolCommands::LtsClick() {
  if (!ChooseDocument()) return;
  const KeystrokeAnnotation annotation = AnnotateKeystrokes(LoadedLines());
  if (const std::optional<std::string> refusal =
          KeystrokeLongLineRefusal(annotation.longest_line)) {
    form_.prompter().Warn(*refusal);
    return;
  }
  const std::string path = WriteToTemp(
      KeystrokeAnnotationDocument(annotation, TopMarginCm(), BottomMarginCm()),
      kKeystrokeFile);
  if (!path.empty()) ShowWrittenDocument(path);
}

std::string TextToolCommands::WriteToTemp(const StyledDocument& document,
                                          const char* name) {
  // The name is appended to the temp folder text as it stands, so that text must already end with
  // a separator.
  const std::string path = form_.state().startup.layout.temp_folder + name;
  // Any write failure is shown together with the path and returns an empty string, which every
  // caller here treats as a signal to stop.
  if (!ReplaceFileDurably(NativePath(path), WriteRtf(document)).ok()) {
    form_.prompter().Error(kCannotWriteText + path);
    return {};
  }
  return path;
}

void TextToolCommands::ShowWrittenDocument(const std::string& path) {
  ProgramState& state = form_.state();
  form_.documents().OpenDocument(path);
  // An ordinary document now, no longer the chosen work's read-only view.
  form_.Editor()->setReadOnly(false);
  form_.Editor()->moveCursor(QTextCursor::Start);
  form_.SetPanelText(2, kWordDocumentMode);
  state.office_document_path = path;
}

double TextToolCommands::TopMarginCm() const {
  return form_.state().page_margins.top_cm;
}

double TextToolCommands::BottomMarginCm() const {
  return form_.state().page_margins.bottom_cm;
}

}  // namespace billora
