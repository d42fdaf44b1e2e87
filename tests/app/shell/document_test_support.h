#pragma once
// A main window in a temporary folder for the document command tests: its
// messages and file dialogs scripted, its work file and temporary folder
// inside the folder, and helpers to put files and text in place.

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/document_commands.h"
#include "app/shell/document_dialogs.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/records/evaluation_files.h"
#include "engine/shell/styled_document.h"

namespace billora::document_test {

// CP1250 from UTF-8 source text.
inline std::string Cp(const char* utf8) {
  return FromQString(QString::fromUtf8(utf8));
}

class Window {
 public:
  Window() {
    QStandardPaths::setTestModeEnabled(true);
    form_ = std::make_unique<TMainForm>(&prompter_);
    commands().SetDialogs(&dialogs_);
    DocumentEnvironment& environment = commands().environment();
    environment.temp_folder = Folder();
    environment.work_file = Path("Temp.RTF");
    commands().hooks().play_key_sound = [this] { ++sounds_; };
    commands().hooks().quit_application = [this] { ++quits_; };
    form_->state().title_name = Cp("Névtelen");
  }

  TMainForm& form() { return *form_; }
  DocumentCommands& commands() { return form_->documents(); }
  QTextEdit* editor() { return form_->Editor(); }
  ProgramState& state() { return form_->state(); }
  ScriptedPrompter& prompter() { return prompter_; }
  ScriptedDocumentDialogs& dialogs() { return dialogs_; }
  int sounds() const { return sounds_; }
  int quits() const { return quits_; }

  // The temporary folder as a path text ending with "/".
  std::string Folder() const { return FromQString(dir_.path()) + "/"; }
  std::string Path(const char* name) const { return Folder() + name; }

  // Text typed into the editor other than by keys: the editor is modified.
  void PutText(const char* utf8) {
    QTextCursor cursor(editor()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromUtf8(utf8));
    editor()->document()->setModified(true);
  }

  std::string EditorUtf8() const {
    return form_->Editor()->toPlainText().toStdString();
  }

 private:
  QTemporaryDir dir_;
  ScriptedPrompter prompter_;
  ScriptedDocumentDialogs dialogs_;
  std::unique_ptr<TMainForm> form_;
  int sounds_ = 0;
  int quits_ = 0;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file the program wrote: marked RTF of `cp1250` lines.
inline void WriteWork(const std::string& path, const std::string& cp1250) {
  SaveMarkedDocument(DocumentFromText(cp1250, CharFormat{}), path);
}

inline std::vector<std::string> ShownTexts(const ScriptedPrompter& prompter) {
  std::vector<std::string> texts;
  for (const auto& shown : prompter.shown()) texts.push_back(shown.text);
  return texts;
}

}  // namespace billora::document_test
