#pragma once
// TKerelmekForm "Névsor-kérelmek": the requests of students who are not on
// the class list, each taken over ("Felvesz": the student goes on the list
// and the class gets its folder) or refused ("Elutasít"). Opened from the
// roster editor.

#include <QDialog>

#include "engine/records/roster_requests.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace billora {

class Prompter;

class TKerelmekForm : public QDialog {
  Q_OBJECT

 public:
  TKerelmekForm(Prompter& prompter, RosterRequestPlace place,
                RosterTakeOver station, QWidget* parent = nullptr);

  QListWidget* List() const { return list_; }
  QPushButton* FelveszBtn() const { return take_; }
  QPushButton* ElutasitBtn() const { return refuse_; }

  // The pending requests as listed now.
  const RosterRequests& requests() const { return requests_; }
  // True once a request was taken over: the class list changed.
  bool ListChanged() const { return list_changed_; }

  // Decide the selected request.
  void FelveszClick();
  void ElutasitClick();

 private:
  void Refresh();
  const RosterRequest* Selected() const;

  Prompter& prompter_;
  RosterRequestPlace place_;
  RosterTakeOver station_;
  RosterRequests requests_;
  bool list_changed_ = false;
  QListWidget* list_ = nullptr;
  QPushButton* take_ = nullptr;
  QPushButton* refuse_ = nullptr;
  QPushButton* close_ = nullptr;
};

// The caption of the roster editor's button: "Kérelmek (N)…".
QString RequestsButtonCaption(std::size_t pending);

}  // namespace billora
