/*
 * Converts between the engine's StyledDocument (paragraphs of formatted text runs, with indents in
 * twips) and Qt's QTextDocument, in both directions. Small helpers translate character and
 * paragraph formats, and scale indents by kTwipsPerPixel. ScreenText and SymbolFontBytes form a
 * pair: Symbol-font runs are shown as their signs and stored back as bytes. InsertStyledDocument
 * does the writing into Qt. LoadStyledDocument clears the target first, and the RTF loaders parse
 * with ReadRtf before handing over. ToStyledDocument walks blocks and fragments, joining
 * neighbouring fragments whose formats come out equal.
 */
#include "app/shell/rich_text_bridge.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

#include "app/shell/qt_text.h"
#include "app/shell/symbol_font_text.h"
#include "engine/records/durable_file.h"
#include "engine/shell/rtf_reader.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// Qt measures indents in pixels at 96 per inch here; RTF in twips.
constexpr double kTwipsPerPixel = 1440.0 / 96.0;

QTextCharFormat ToQt(const CharFormat& f) {
  QTextCharFormat q;
  q.setFontFamilies({ToQString(f.font)});
  // Half-points to points: 24 half-points give 12.0 pt, and 25 give 12.5 pt.
  q.setFontPointSize(f.half_points / 2.0);
  q.setForeground(QColor(f.color.red, f.color.green, f.color.blue));
  q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  q.setFontItalic(f.italic);
  q.setFontUnderline(f.underline);
  return q;
}

CharFormat FromQt(const QTextCharFormat& q) {
  CharFormat f;
  const QStringList families = q.fontFamilies().toStringList();
  if (!families.isEmpty()) f.font = FromQString(families.front());
  // A size of 0 or less means Qt has none set, so the CharFormat default stays. 12.5 pt rounds to
  // 25 half-points.
  if (q.fontPointSize() > 0)
    f.half_points = static_cast<int>(std::lround(q.fontPointSize() * 2));
  const QColor color = q.foreground().color();
  f.color = {static_cast<std::uint8_t>(color.red()),
             static_cast<std::uint8_t>(color.green()),
             static_cast<std::uint8_t>(color.blue())};
  // Any weight from Bold up, Black included, counts as bold; lighter weights such as DemiBold do
  // not.
  f.bold = q.fontWeight() >= QFont::Bold;
  f.italic = q.fontItalic();
  f.underline = q.fontUnderline();
  return f;
}

QTextBlockFormat ToQt(const ParagraphFormat& p) {
  QTextBlockFormat q;
  // Twips to pixels at 15 twips per pixel: 720 twips give a 48 px margin.
  q.setLeftMargin(p.left_indent / kTwipsPerPixel);
  q.setRightMargin(p.right_indent / kTwipsPerPixel);
  q.setTextIndent(p.first_indent / kTwipsPerPixel);
  // There is no default case, so an alignment outside these four leaves Qt's own default
  // alignment.
  switch (p.alignment) {
    case Alignment::kLeft:
      q.setAlignment(Qt::AlignLeft);
      break;
    case Alignment::kCenter:
      q.setAlignment(Qt::AlignHCenter);
      break;
    case Alignment::kRight:
      q.setAlignment(Qt::AlignRight);
      break;
    case Alignment::kJustify:
      q.setAlignment(Qt::AlignJustify);
      break;
  }
  return q;
}

ParagraphFormat FromQt(const QTextBlockFormat& q) {
  ParagraphFormat p;
  p.left_indent =
      static_cast<int>(std::lround(q.leftMargin() * kTwipsPerPixel));
  p.right_indent =
      static_cast<int>(std::lround(q.rightMargin() * kTwipsPerPixel));
  p.first_indent =
      static_cast<int>(std::lround(q.textIndent() * kTwipsPerPixel));
  const Qt::Alignment a = q.alignment();
  // Centre is tested first. Left, or no alignment flag at all, matches nothing and leaves the
  // ParagraphFormat default in place.
  if (a & Qt::AlignHCenter) {
    p.alignment = Alignment::kCenter;
  } else if (a & Qt::AlignRight) {
    p.alignment = Alignment::kRight;
  } else if (a & Qt::AlignJustify) {
    p.alignment = Alignment::kJustify;
  }
  return p;
}

// A Symbol-font run shows the signs its bytes stand for, whether or not
// the machine has that font.
QString ScreenText(const TextRun& run) {
  return run.format.font == kSymbolFont ? SymbolFontText(run.text)
                                        : ToQString(run.text);
}

}  // namespace

// The whole insertion is one edit block, so a single undo takes it all back. The first paragraph
// reformats the block the cursor is already in rather than opening a new one, so inserting into
// existing text adds no empty line in front.
void InsertStyledDocument(const StyledDocument& document, QTextCursor& cursor) {
  cursor.beginEditBlock();
  for (size_t i = 0; i < document.paragraphs.size(); ++i) {
    const Paragraph& paragraph = document.paragraphs[i];
    if (i > 0) {
      QTextCharFormat end_format;
      // Each later paragraph opens its block with its first run's character format. An empty
      // paragraph therefore still carries a font and size.
      if (!paragraph.runs.empty())
        end_format = ToQt(paragraph.runs.front().format);
      cursor.insertBlock(ToQt(paragraph.format), end_format);
    } else {
      cursor.setBlockFormat(ToQt(paragraph.format));
    }
    for (const TextRun& run : paragraph.runs) {
      cursor.insertText(ScreenText(run), ToQt(run.format));
    }
  }
  cursor.endEditBlock();
}

void LoadStyledDocument(const StyledDocument& document, QTextDocument& target) {
  // Clearing first leaves a single empty block, which InsertStyledDocument's first paragraph then
  // formats.
  target.clear();
  QTextCursor cursor(&target);
  InsertStyledDocument(document, cursor);
}

StyledDocument ToStyledDocument(const QTextDocument& source) {
  StyledDocument document;
  for (QTextBlock block = source.begin(); block.isValid();
       block = block.next()) {
    Paragraph paragraph;
    paragraph.format = FromQt(block.blockFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const CharFormat format = FromQt(fragment.charFormat());
      // Symbol-font text goes back to its Symbol bytes, mirroring ScreenText; all other text
      // becomes CP1250.
      TextRun run{format.font == kSymbolFont ? SymbolFontBytes(fragment.text())
                                             : FromQString(fragment.text()),
                  format};
      // FromQt keeps only some of Qt's attributes, so fragments that Qt keeps apart can map to
      // equal formats. Such fragments become one run: "ab" and "cd" give "abcd".
      if (!paragraph.runs.empty() &&
          paragraph.runs.back().format == run.format) {
        paragraph.runs.back().text += run.text;
      } else {
        paragraph.runs.push_back(std::move(run));
      }
    }
    // An empty block still gets one empty run carrying the block's character format. This way the
    // font of a blank line survives, matching what InsertStyledDocument reads back.
    if (paragraph.runs.empty())
      paragraph.runs.push_back({"", FromQt(block.charFormat())});
    document.paragraphs.push_back(std::move(paragraph));
  }
  return document;
}

bool LoadRtfFile(const std::string& path, QTextDocument& target) {
  // If the read fails, LoadRtfBytes is never called and `target` is left as it was.
  const Expected<std::string> bytes = ReadWholeFile(NativePath(path));
  return bytes && LoadRtfBytes(*bytes, target);
}

bool LoadRtfBytes(std::string_view bytes, QTextDocument& target) {
  const Expected<StyledDocument> read = ReadRtf(bytes);
  // A parse failure returns before LoadStyledDocument, so `target` is not cleared.
  if (!read) return false;
  LoadStyledDocument(*read, target);
  return true;
}

}  // namespace billora
