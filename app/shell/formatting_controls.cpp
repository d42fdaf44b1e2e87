/*
 * Connects the toolbar's formatting actions, font box and size box to the main editor, in both
 * directions. A click or a box change builds a QTextCharFormat that carries only the one property
 * and merges it through Format, or sets alignment or list membership on the caret's paragraphs.
 * MayFormat holds all of these back while refreshing_ is raised or the view is read-only.
 * SelectionChange runs on each caret, selection or character-format change and sets every control
 * from the format at the caret. It raises refreshing_ meanwhile, so the control signals it fires
 * do not format the text back, and it may then call the etalon hook.
 */
#include "app/shell/formatting_controls.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QMainWindow>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <cmath>

#include "app/shell/document_hooks.h"
#include "app/shell/window_context.h"
#include "engine/shell/document_rules.h"

namespace billora {
namespace {

// The tags index align_ and are captured by the alignment lambdas, so they must stay 0, 1 and 2;
// AlignmentOfTag and TagOfAlignment map them both ways.
constexpr int kLeftTag = 0;
constexpr int kRightTag = 1;
constexpr int kCenterTag = 2;

// A longer selection in the evaluation view is a place to compare.
constexpr int kEtalonSelectionMin = 3;

// Any tag other than right or centre, an out-of-range one included, gives left alignment.
Qt::Alignment AlignmentOfTag(int tag) {
  switch (tag) {
    case kRightTag:
      return Qt::AlignRight;
    case kCenterTag:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

// Right is tested before centre, so a value with both bits gives the right tag; justified or unset
// horizontal alignment falls back to left. Example: Qt::AlignHCenter | Qt::AlignVCenter tests
// false for AlignRight and true for AlignHCenter, giving kCenterTag.
int TagOfAlignment(Qt::Alignment alignment) {
  if (alignment & Qt::AlignRight) return kRightTag;
  if (alignment & Qt::AlignHCenter) return kCenterTag;
  return kLeftTag;
}

// Every paragraph the selection touches leaves its list.
void RemoveBullets(QTextCursor cursor) {
  QTextDocument* document = cursor.document();
  // The walk runs from the paragraph at the selection start through the one holding the selection
  // end, so with no selection only the caret's paragraph is touched.
  const QTextBlock last = document->findBlock(cursor.selectionEnd());
  for (QTextBlock block = document->findBlock(cursor.selectionStart());
       block.isValid(); block = block.next()) {
    if (QTextList* list = block.textList()) {
      // The block leaves its list, and its own block indent is then set to 0 through a cursor
      // placed in it.
      list->remove(block);
      QTextCursor at(block);
      QTextBlockFormat format = block.blockFormat();
      format.setIndent(0);
      at.setBlockFormat(format);
    }
    // The test comes after the work so that the last paragraph is handled too; block.isValid ends
    // the walk at the document's end in any case.
    if (block == last) break;
  }
}

}  // namespace

// Each control is found by object name, and a missing one stays null: it is never connected, and
// every handler tests its pointer before use. Calling SelectionChange at the end makes the
// controls show the format at the starting caret.
FormattingControls::FormattingControls(WindowContext& form,
                                       const DocumentHooks& hooks,
                                       QObject* parent)
    : QObject(parent), form_(form), hooks_(hooks) {
  bold_ = form.ActionNamed(QStringLiteral("BoldButton"));
  italic_ = form.ActionNamed(QStringLiteral("ItalicButton"));
  underline_ = form.ActionNamed(QStringLiteral("UnderlineButton"));
  align_[kLeftTag] = form.ActionNamed(QStringLiteral("LeftAlign"));
  align_[kRightTag] = form.ActionNamed(QStringLiteral("RightAlign"));
  align_[kCenterTag] = form.ActionNamed(QStringLiteral("CenterAlign"));
  bullets_ = form.ActionNamed(QStringLiteral("BulletsButton"));
  font_name_ = form.widget().findChild<QComboBox*>(QStringLiteral("FontName"));
  font_size_ = form.widget().findChild<QSpinBox*>(QStringLiteral("FontSize"));

  // Member-function pointers let the four toggle actions share one connect loop; a null action is
  // skipped.
  const std::pair<QAction*, void (FormattingControls::*)()> buttons[] = {
      {bold_, &FormattingControls::BoldButtonClick},
      {italic_, &FormattingControls::ItalicButtonClick},
      {underline_, &FormattingControls::UnderlineButtonClick},
      {bullets_, &FormattingControls::BulletsButtonClick},
  };
  for (const auto& [action, handler] : buttons) {
    if (action) connect(action, &QAction::triggered, this, handler);
  }
  // The alignment actions share one QActionGroup, so checking one unchecks the other two.
  auto* group = new QActionGroup(this);
  // The bound of 3 matches the size of align_; each lambda captures its tag by value.
  for (int tag = 0; tag < 3; ++tag) {
    if (align_[tag] == nullptr) continue;
    group->addAction(align_[tag]);
    connect(align_[tag], &QAction::triggered, this,
            [this, tag] { AlignButtonClick(tag); });
  }
  if (font_size_) {
    // valueChanged also fires when SelectionChange or ShowFontSize sets the value, and MayFormat
    // turns those calls away through refreshing_.
    connect(font_size_, &QSpinBox::valueChanged, this,
            &FormattingControls::FontSizeChange);
  }
  if (font_name_) {
    connect(font_name_, &QComboBox::currentIndexChanged, this,
            &FormattingControls::FontNameChange);
  }
  // All three editor signals lead to SelectionChange, so one caret move may refresh the controls
  // more than once; each run only sets controls.
  QTextEdit* editor = form.Editor();
  connect(editor, &QTextEdit::currentCharFormatChanged, this,
          &FormattingControls::SelectionChange);
  connect(editor, &QTextEdit::cursorPositionChanged, this,
          &FormattingControls::SelectionChange);
  connect(editor, &QTextEdit::selectionChanged, this,
          &FormattingControls::SelectionChange);
  SelectionChange();
}

// A false result drops the control change. In a read-only view the control already shows the
// user's click, so SelectionChange puts back the text's real format.
bool FormattingControls::MayFormat() {
  if (refreshing_) return false;
  if (form_.state().read_only_view) {
    // The control moved, the text did not: show the text's format again.
    SelectionChange();
    return false;
  }
  return true;
}

void FormattingControls::Format(const QTextCharFormat& format) {
  // The selection, or the typing attributes when nothing is selected.
  form_.Editor()->mergeCurrentCharFormat(format);
}

void FormattingControls::BoldButtonClick() {
  if (!MayFormat() || bold_ == nullptr) return;
  QTextCharFormat format;
  // triggered arrives after the action has toggled, so a checked action means the user asked for
  // bold.
  format.setFontWeight(bold_->isChecked() ? QFont::Bold : QFont::Normal);
  Format(format);
}

void FormattingControls::ItalicButtonClick() {
  if (!MayFormat() || italic_ == nullptr) return;
  QTextCharFormat format;
  format.setFontItalic(italic_->isChecked());
  Format(format);
}

void FormattingControls::UnderlineButtonClick() {
  if (!MayFormat() || underline_ == nullptr) return;
  QTextCharFormat format;
  format.setFontUnderline(underline_->isChecked());
  Format(format);
}

void FormattingControls::FontSizeChange() {
  if (!MayFormat() || font_size_ == nullptr) return;
  QTextCharFormat format;
  format.setFontPointSize(font_size_->value());
  Format(format);
}

void FormattingControls::FontNameChange() {
  // An index below 0 means the box shows no entry, and no family is applied then.
  if (!MayFormat() || font_name_ == nullptr || font_name_->currentIndex() < 0) {
    return;
  }
  QTextCharFormat format;
  // The family list is replaced by this single family.
  format.setFontFamilies({font_name_->currentText()});
  Format(format);
}

void FormattingControls::AlignButtonClick(int tag) {
  if (!MayFormat()) return;
  // setAlignment applies to every paragraph the selection touches, or to the caret's paragraph.
  form_.Editor()->setAlignment(AlignmentOfTag(tag));
}

void FormattingControls::BulletsButtonClick() {
  if (!MayFormat() || bullets_ == nullptr) return;
  QTextCursor cursor = form_.Editor()->textCursor();
  // A disc list is created only when the caret's paragraph is in no list, so pressing the button
  // inside a list changes nothing; unchecking takes every touched paragraph out of its list.
  if (bullets_->isChecked()) {
    if (cursor.currentList() == nullptr)
      cursor.createList(QTextListFormat::ListDisc);
  } else {
    RemoveBullets(cursor);
  }
}

void FormattingControls::ShowFontSize(int size) {
  if (font_size_ == nullptr) return;
  // refreshing_ makes the valueChanged that setValue fires return early in FontSizeChange.
  refreshing_ = true;
  font_size_->setValue(size);
  refreshing_ = false;
}

void FormattingControls::SelectionChange() {
  if (form_.state().closing) return;
  QTextEdit* editor = form_.Editor();
  const QTextCharFormat format = editor->currentCharFormat();
  const QTextCursor cursor = editor->textCursor();
  refreshing_ = true;
  // The test is >= so any heavier weight also shows the bold button as pressed.
  if (bold_) bold_->setChecked(format.fontWeight() >= QFont::Bold);
  if (italic_) italic_->setChecked(format.fontItalic());
  if (underline_) underline_->setChecked(format.fontUnderline());
  if (font_size_) {
    // fontPointSize is 0 when the format sets no size, and the document's default font size is
    // shown then; lround turns 10.5 into 11.
    const double points = format.fontPointSize() > 0
                              ? format.fontPointSize()
                              : editor->document()->defaultFont().pointSizeF();
    font_size_->setValue(static_cast<int>(std::lround(points)));
  }
  if (font_name_) {
    // An empty family list means the text uses the document's default family.
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty()
                               ? editor->document()->defaultFont().family()
                               : families.front();
    // A family that is not installed is drawn in the face the system
    // gives for it (Liberation Mono for Courier New): the box names that.
    int index = font_name_->findText(family);
    // The face the font system resolves for the family is tried second.
    if (index < 0)
      index = font_name_->findText(QFontInfo(QFont(family)).family());
    // When neither name is found in the box, the box keeps its previous entry.
    if (index >= 0) font_name_->setCurrentIndex(index);
  }
  const int tag = TagOfAlignment(cursor.blockFormat().alignment());
  // Only the matching action is checked, and the group unchecks the rest; when that action is
  // missing, the previous one stays checked.
  if (align_[tag]) align_[tag]->setChecked(true);
  if (bullets_) bullets_->setChecked(cursor.currentList() != nullptr);
  refreshing_ = false;
  // The evaluation gives up the etalon choice, but its etalon stays known.
  const ProgramState& state = form_.state();
  // The hook runs only when it is set, an etalon is chosen or present, the selection spans more
  // than kEtalonSelectionMin characters, and panel 2 reads as the evaluation view mode. Example: a
  // selection from 10 to 13 spans 3 and is skipped; one from 10 to 14 spans 4 and calls the hook.
  if (hooks_.show_etalon_at_selection &&
      (state.etalon_chosen || state.etalon) &&
      cursor.selectionEnd() - cursor.selectionStart() > kEtalonSelectionMin &&
      form_.PanelText(2) == kEvaluationViewMode) {
    hooks_.show_etalon_at_selection();
  }
}

}  // namespace billora
