#pragma once
// The editor's two right-click menus: PopupMenu1 ("Dolgozat", "Javítás")
// over a read-only document while an etalon is chosen, and PopupMenu3 (the
// quick class and student switch) over a teacher's daily summaries.

#include <QObject>

class QMenu;

namespace billora {

class WindowContext;

class PopupMenus : public QObject {
  Q_OBJECT

 public:
  explicit PopupMenus(WindowContext& form);
  ~PopupMenus() override;

  QMenu* PopupMenu1() const { return popup_menu1_; }
  QMenu* PopupMenu3() const { return popup_menu3_; }

  // The menu a right-button press at `position` (viewport coordinates)
  // opens; nullptr when it opens none.
  QMenu* MenuFor() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowContext& form_;
  QMenu* popup_menu1_ = nullptr;
  QMenu* popup_menu3_ = nullptr;
  bool swallow_context_menu_ = false;
};

}  // namespace billora
