#pragma once
// The teacher's text tools of the Eszközök menu: StatClick appends the
// character and word statistics below a chosen document; SzotagClick and
// LtsClick write a chosen copy text with a syllable or keystroke figure at
// the end of every line into RTF documents for printing and show the last
// of them. Each picks its document through the work choice in file-pick
// mode, so every file is brought in by the word processor.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace billora {

class WindowContext;
class ChoiceCommands;
class TSzotagForm;
struct StyledDocument;

struct TextToolHooks {
  // Word-processor instances running outside the program; the check itself
  // tells the user. Above 0 the tool does nothing.
  std::function<int()> count_word_instances;
  // Shows the syllable options; QDialog::Accepted goes on.
  std::function<int(TSzotagForm& dialog)> run_szotag_form;

  // Every hook by name, for the check that the window fills them all.
  template <typename Visit>
  void ForEachHook(Visit&& visit) {
    visit("count_word_instances", count_word_instances);
    visit("run_szotag_form", run_szotag_form);
  }
};

class TextToolCommands : public QObject {
  Q_OBJECT

 public:
  TextToolCommands(WindowContext& form, ChoiceCommands& choices);

  TextToolHooks& hooks() { return hooks_; }

  void StatClick();
  void SzotagClick();
  void LtsClick();

  // The documents the tools write, in the temporary folder.
  static constexpr char kSyllableRewrapFile[] = "Szotagszam1.rtf";
  static constexpr char kSyllableCountFile[] = "Szotagszam2.rtf";
  static constexpr char kKeystrokeFile[] = "Leutesszam.rtf";

 private:
  // The word-processor check and the file pick. True when a document with
  // text is in the editor.
  bool ChooseDocument();
  // The lines of the chosen document as the work choice loaded them.
  std::vector<std::string> LoadedLines();
  // Drops "Nem a Billoraban készült" from the editor, with the line break
  // before it.
  void RemoveForeignMarkFromEditor();
  // Writes `document` as RTF to the temporary folder; the path, or "" after
  // the failure was shown.
  std::string WriteToTemp(const StyledDocument& document, const char* name);
  // The written document in the editor, as the word processor's document
  // that printing and "Szerkesztés Wordben" use.
  void ShowWrittenDocument(const std::string& path);
  double TopMarginCm() const;
  double BottomMarginCm() const;

  WindowContext& form_;
  ChoiceCommands& choices_;
  TextToolHooks hooks_;
};

}  // namespace billora
