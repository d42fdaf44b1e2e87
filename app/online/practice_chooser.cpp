/*
 * Shows a list of practice titles taken from PracticeList::ShownTitles and turns the selected row
 * into a text number and a title. The constructor copies the list and its shown titles and sizes
 * the list box to them. BitBtn1Click maps the current row back through PracticeTextNumber before
 * accepting. TESForm, TEAForm and TENForm differ only in object name and caption.
 * MakePracticeChooser picks one of them by language, and falls back to TESForm for Hungarian and
 * for any value the switch does not name.
 */
#include "app/online/practice_chooser.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/online/dialog_placement.h"
#include "app/shell/qt_text.h"

namespace billora {
namespace {

// Enough lines to choose from without scrolling at 1024 pixels height.
constexpr int kVisibleTitles = 20;

}  // namespace

TPracticeChooser::TPracticeChooser(const char* object_name,
                                   const QString& caption,
                                   const PracticeList& list, QWidget* parent)
    : QDialog(parent), list_(list), shown_(list.ShownTitles()) {
  setObjectName(QString::fromLatin1(object_name));
  setWindowTitle(caption);
  list_box1_ = new QListWidget(this);
  list_box1_->setObjectName(QStringLiteral("ListBox1"));
  int widest = 0;
  // Titles are added in the order of shown_, so row i of the list box is shown_[i]. BitBtn1Click
  // relies on this.
  for (const std::string& title : shown_) {
    const QString text = ToQString(title);
    list_box1_->addItem(text);
    widest =
        std::max(widest, list_box1_->fontMetrics().horizontalAdvance(text));
  }
  // For example, 3 titles still get 8 rows of height, and 35 titles get 20 rows and a scroll bar.
  const int rows =
      std::clamp(static_cast<int>(shown_.size()), 8, kVisibleTitles);
  // The width is the widest title plus 40 pixels, kept between 360 and 900. The height is the row
  // count times the line height, plus both frame edges and 8 pixels.
  list_box1_->setMinimumSize(std::clamp(widest + 40, 360, 900),
                             rows * list_box1_->fontMetrics().height() +
                                 2 * list_box1_->frameWidth() + 8);
  // Selecting the first row lets OK or Enter choose at once. An empty list has nothing to select.
  if (!shown_.empty()) list_box1_->setCurrentRow(0);

  bit_btn1_ = new QPushButton(QStringLiteral("OK"), this);
  bit_btn1_->setObjectName(QStringLiteral("BitBtn1"));
  bit_btn1_->setDefault(true);
  // With no titles, OK stays disabled and only "Mégse" can close the dialog.
  bit_btn1_->setEnabled(!shown_.empty());
  bit_btn2_ = new QPushButton(QString::fromUtf8("Mégse"), this);
  bit_btn2_->setObjectName(QStringLiteral("BitBtn2"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(bit_btn1_);
  buttons->addWidget(bit_btn2_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_box1_);
  layout->addLayout(buttons);

  // Enter in the list reaches the default button.
  connect(list_box1_, &QListWidget::itemDoubleClicked, this,
          &TPracticeChooser::BitBtn1Click);
  connect(bit_btn1_, &QPushButton::clicked, this,
          &TPracticeChooser::BitBtn1Click);
  connect(bit_btn2_, &QPushButton::clicked, this, &QDialog::reject);
  list_box1_->setFocus();
  FitAndCentre(*this);
}

void TPracticeChooser::BitBtn1Click() {
  const int row = list_box1_->currentRow();
  // currentRow is -1 when nothing is selected. The range test also covers an empty list, so
  // nothing is taken in either case.
  if (row < 0 || row >= static_cast<int>(shown_.size())) return;
  // The row is a position among the shown titles. PracticeTextNumber maps it, together with the
  // whole list, to the text's number.
  text_number_ = PracticeTextNumber(list_, row);
  practice_text_title_ = shown_[row];
  accept();
}

TESForm::TESForm(const PracticeList& list, QWidget* parent)
    : TPracticeChooser("TESForm",
                       QString::fromUtf8(" Gyakorló feladat kiválasztása"),
                       list, parent) {}

TEAForm::TEAForm(const PracticeList& list, QWidget* parent)
    : TPracticeChooser(
          "TEAForm",
          QString::fromUtf8(" Angol nyelvű gyakorló feladat kiválasztása"),
          list, parent) {}

TENForm::TENForm(const PracticeList& list, QWidget* parent)
    : TPracticeChooser(
          "TENForm",
          QString::fromUtf8(" Német nyelvű gyakorló feladat kiválasztása"),
          list, parent) {}

std::unique_ptr<TPracticeChooser> MakePracticeChooser(TextLanguage language,
                                                      const PracticeList& list,
                                                      QWidget* parent) {
  // English and German get their own forms. Hungarian breaks out to the final return.
  switch (language) {
    case TextLanguage::kEnglish:
      return std::make_unique<TEAForm>(list, parent);
    case TextLanguage::kGerman:
      return std::make_unique<TENForm>(list, parent);
    case TextLanguage::kHungarian:
      break;
  }
  return std::make_unique<TESForm>(list, parent);
}

}  // namespace billora
