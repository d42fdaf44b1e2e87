#pragma once
// The file lists of the history views: TSelFileForm lists the daily files
// ("*.RTF") of the student folder, TSelFileForm2 its task-series progress
// files ("*.FSR"). Both show the student's name in the caption and offer
// the progress chart of the student.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace billora {

class SelFileFormBase : public QDialog {
  Q_OBJECT

 public:
  QListWidget* FileListBox1() const { return list_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* ChartButton() const { return chart_; }

  // The file names listed (CP1250), in their order.
  const std::vector<std::string>& names() const { return names_; }
  // The selected entry; nothing when none is.
  std::optional<std::string> SelectedName() const;
  void Select(int index);

  // "&Grafikon" opens the progress chart over the list.
  std::function<void(QWidget& parent)> show_chart;

 protected:
  SelFileFormBase(std::vector<std::string> names, QWidget* parent);
  virtual void SelectionChanged() = 0;

 private:
  std::vector<std::string> names_;
  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* chart_ = nullptr;
};

// The daily files; an entry that is a daily file of the current student
// puts its date into the caption.
class TSelFileForm : public SelFileFormBase {
  Q_OBJECT

 public:
  TSelFileForm(std::vector<std::string> names, std::string student_name,
               std::string monogram, QWidget* parent = nullptr);

 protected:
  void SelectionChanged() override;

 private:
  std::string student_name_;
  std::string monogram_;
};

// The progress files; the caption names the series selected.
class TSelFileForm2 : public SelFileFormBase {
  Q_OBJECT

 public:
  TSelFileForm2(std::vector<std::string> names, std::string student_name,
                QWidget* parent = nullptr);

 protected:
  void SelectionChanged() override;

 private:
  std::string student_name_;
};

}  // namespace billora
