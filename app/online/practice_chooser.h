#pragma once
// The practice-text choosers of the three languages (TESForm, TEAForm,
// TENForm): the non-empty titles of the practice list, the first one
// selected. OK, a double click or Enter chooses the selected title.

#include <QDialog>
#include <memory>
#include <string>

#include "engine/online/copy_text_catalogue.h"

class QListWidget;
class QPushButton;

namespace billora {

class TPracticeChooser : public QDialog {
  Q_OBJECT

 public:
  TPracticeChooser(const char* object_name, const QString& caption,
                   const PracticeList& list, QWidget* parent = nullptr);

  QListWidget* ListBox1() const { return list_box1_; }
  QPushButton* BitBtn1() const { return bit_btn1_; }
  QPushButton* BitBtn2() const { return bit_btn2_; }

  // "OK": takes the selected title; nothing happens without one.
  void BitBtn1Click();

  // The chosen text's number (its place among the non-empty titles, from
  // 1); kNoPracticeText until one is chosen.
  int TextNumber() const { return text_number_; }
  // PracticeTextTitle: the chosen title; empty until one is chosen.
  const std::string& PracticeTextTitle() const { return practice_text_title_; }

 private:
  PracticeList list_;
  std::vector<std::string> shown_;
  int text_number_ = kNoPracticeText;
  std::string practice_text_title_;
  QListWidget* list_box1_ = nullptr;
  QPushButton* bit_btn1_ = nullptr;
  QPushButton* bit_btn2_ = nullptr;
};

// " Gyakorló feladat kiválasztása": the Hungarian practice texts.
class TESForm : public TPracticeChooser {
  Q_OBJECT

 public:
  explicit TESForm(const PracticeList& list, QWidget* parent = nullptr);
};

// " Angol nyelvű gyakorló feladat kiválasztása".
class TEAForm : public TPracticeChooser {
  Q_OBJECT

 public:
  explicit TEAForm(const PracticeList& list, QWidget* parent = nullptr);
};

// " Német nyelvű gyakorló feladat kiválasztása".
class TENForm : public TPracticeChooser {
  Q_OBJECT

 public:
  explicit TENForm(const PracticeList& list, QWidget* parent = nullptr);
};

// The chooser of `language`.
std::unique_ptr<TPracticeChooser> MakePracticeChooser(
    TextLanguage language, const PracticeList& list, QWidget* parent = nullptr);

}  // namespace billora
