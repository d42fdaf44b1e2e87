/*
 * Lists a student's file names in a dialog with OK, Mégse and Grafikon buttons. The rows follow
 * the order of the names, so a row number is an index into names_. Each change of the current row
 * runs SelectionChanged, which the two forms use to title the window. TSelFileForm adds the date
 * of a day file, and TSelFileForm2 adds the series name of a progress file.
 */
#include "app/records/sel_file_form.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/qt_text.h"
#include "engine/records/history_files.h"

namespace billora {
namespace {

// This ending is stripped from a progress file's name to give its series.
constexpr std::string_view kProgressExtension = ".FSR";

}  // namespace

SelFileFormBase::SelFileFormBase(std::vector<std::string> names,
                                 QWidget* parent)
    : QDialog(parent), names_(std::move(names)) {
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("FileListBox1"));
  for (const std::string& name : names_) list_->addItem(ToQString(name));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OkButton"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QString::fromUtf8("&Mégse"), this);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  chart_ = new QPushButton(QStringLiteral("&Grafikon"), this);
  chart_->setObjectName(QStringLiteral("ChartButton"));
  chart_->setToolTip(QString::fromUtf8(
      "A tanuló eredményei napról napra: nettó leütés percenként és "
      "hibaezrelék"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chart_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(320, 360);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // Every change of the current row, by keyboard or mouse, retitles the window.
  connect(list_, &QListWidget::currentRowChanged, this,
          [this] { SelectionChanged(); });
  connect(chart_, &QPushButton::clicked, this, [this] {
    // The chart button does nothing until a show_chart hook is set.
    if (show_chart) show_chart(*this);
  });
  // With nothing to choose, Enter leaves the list.
  if (names_.empty()) {
    ok_->setDefault(false);
    cancel_->setDefault(true);
    cancel_->setFocus();
  }
}

std::optional<std::string> SelFileFormBase::SelectedName() const {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(names_.size()) ||
      !list_->currentItem()->isSelected()) {
    return std::nullopt;
  }
  return names_[row];
}

void SelFileFormBase::Select(int index) {
  // An index outside the list leaves the current row as it was.
  if (index < 0 || index >= static_cast<int>(names_.size())) return;
  list_->setCurrentRow(index);
}

TSelFileForm::TSelFileForm(std::vector<std::string> names,
                           std::string student_name, std::string monogram,
                           QWidget* parent)
    : SelFileFormBase(std::move(names), parent),
      student_name_(std::move(student_name)),
      monogram_(std::move(monogram)) {
  setObjectName(QStringLiteral("TSelFileForm"));
  setWindowTitle(ToQString(student_name_));
}

void TSelFileForm::SelectionChanged() {
  const std::optional<std::string> name = SelectedName();
  // With no selection, or no date in the name, the title falls back to the student's name alone.
  const std::optional<std::string> date =
      name ? DayFileDate(*name, monogram_) : std::nullopt;
  setWindowTitle(
      ToQString(date ? student_name_ + " - " + *date : student_name_));
}

TSelFileForm2::TSelFileForm2(std::vector<std::string> names,
                             std::string student_name, QWidget* parent)
    : SelFileFormBase(std::move(names), parent),
      student_name_(std::move(student_name)) {
  setObjectName(QStringLiteral("TSelFileForm2"));
  setWindowTitle(ToQString(" " + student_name_));
}

void TSelFileForm2::SelectionChanged() {
  const std::optional<std::string> name = SelectedName();
  // Without a selection the title keeps its last series.
  if (!name) return;
  std::string series = *name;
  // The last four characters are dropped, the length of ".FSR": "FS_ALAP.FSR" gives "FS_ALAP", and
  // a name no longer than that stays whole.
  if (series.size() > kProgressExtension.size()) {
    series.resize(series.size() - kProgressExtension.size());
  }
  setWindowTitle(ToQString(student_name_ + " - " + series));
}

}  // namespace billora
