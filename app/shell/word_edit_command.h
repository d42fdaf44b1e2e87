#pragma once
// WordClick ("Szerkesztés &Wordben", teacher mode only): the document the
// view stands for, or the editor's text laid out on A4, opened in a visible
// LibreOffice Writer. The program stays usable meanwhile; when Writer ends,
// a document it changed is read back into the editor.

#include <QDateTime>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <string>

class QProcess;

namespace billora {

class WindowContext;
class OfficeSession;

class WordEditCommand : public QObject {
  Q_OBJECT

 public:
  WordEditCommand(WindowContext& form, OfficeSession& office);
  ~WordEditCommand() override;

  void WordClick();

  // The Writer program and the profile of the visible instance (not the
  // converting instance's: a running instance would take the document over
  // and its start would end at once).
  QString writer_program = QStringLiteral("soffice");
  QString profile_folder;

  bool writer_running() const;

  // The environment Writer starts in: this one under the Hungarian locale,
  // which gives Writer its Hungarian menus and dialogs (from the
  // libreoffice-l10n-hu package) whatever the user's own language is.
  static QProcessEnvironment WriterEnvironment();

 signals:
  // Writer ended and its document was read back when it changed.
  void WriterClosed();

 private:
  std::string SourceFile() const;
  bool PrepareEditorText(const std::string& path);
  void StartWriter(const std::string& file, bool source);
  void WriterFinished();

  WindowContext& form_;
  OfficeSession& office_;
  QProcess* writer_ = nullptr;  // the running Writer, a child of this
  std::string file_;            // the document it has open ("": a new one)
  bool file_is_source_ = false;
  QDateTime file_time_;
  qint64 file_size_ = -1;
};

}  // namespace billora
