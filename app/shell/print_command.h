#pragma once
// FilePrint (menu "&Nyomtatás", the print button, Ctrl+P): the document the
// view stands for, or the editor's text on A4 with the print margins, made
// into a PDF by the word processor and handed to the default CUPS printer.

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "engine/shell/rtf_writer.h"

namespace billora {

class WindowContext;
class OfficeSession;

class PrintCommand : public QObject {
  Q_OBJECT

 public:
  PrintCommand(WindowContext& form, OfficeSession& office);

  void FilePrint();

  // Hands the PDF to the default printer; false when no printer is set up.
  // Tests take the file instead.
  std::function<bool(const std::string& pdf)> send_to_printer;

  // A picture printed under the editor's text (the chart of a timed
  // writing's minutes under its evaluation); nothing when there is none.
  std::function<std::optional<RtfPicture>()> closing_picture;

 private:
  std::string SourceFile() const;
  bool MakePdf(const std::string& pdf, const std::string& text_copy);

  WindowContext& form_;
  OfficeSession& office_;
  std::string failure_text_;  // why the last PDF was not made
};

// `lp` to the CUPS default destination; false without one or when lp fails.
bool PrintWithCups(const std::string& pdf);

}  // namespace billora
