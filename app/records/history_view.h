#pragma once
// Builds the documents of the history views in an editor: rows appended in
// the styles of the summaries, a range copied in from another document
// with its formatting, and ranges cut out again.

#include <QString>
#include <QTextCursor>
#include <string>
#include <vector>

#include "engine/records/daily_summary_rows.h"
#include "engine/records/work_entry.h"

class QTextDocument;

namespace billora {

// Appends rows, one paragraph each, at the end of a document. The first
// row goes into the document's last paragraph when that is the only,
// empty one; every other row starts a paragraph of its own.
class RowAppender {
 public:
  RowAppender(QTextDocument& document, const QString& font_family,
              int font_points);

  void Row(const SummaryRow& row);
  void Row(const std::string& cp1250_text) { Row(SummaryRow{cp1250_text}); }
  void Rows(const std::vector<SummaryRow>& rows);
  // The characters from `range` of `source`, formats kept, as rows.
  void Copy(const QTextDocument& source, TextRange range);

 private:
  void NextParagraph();

  QTextCursor cursor_;
  QString font_family_;
  int font_points_;
  bool fresh_;  // nothing in the document yet
};

// Deletes the ranges (given in text order) from the document.
void RemoveRanges(QTextDocument& document,
                  const std::vector<TextRange>& ranges);

// The document's text in CP1250, one "\n" between paragraphs: positions in
// it are the document's positions.
std::string ViewText(const QTextDocument& document);

}  // namespace billora
