#pragma once
// The toolbar's formatting controls: bold, italic, underline, the font and
// size boxes, the alignment group and bullets. They format the selection,
// or what is typed next when nothing is selected, and show the format at
// the caret as it moves. A read-only view is never formatted.

#include <QObject>

class QAction;
class QComboBox;
class QSpinBox;
class QTextCharFormat;

namespace billora {

class WindowContext;
struct DocumentHooks;

class FormattingControls : public QObject {
  Q_OBJECT

 public:
  FormattingControls(WindowContext& form, const DocumentHooks& hooks,
                     QObject* parent);

  void BoldButtonClick();
  void ItalicButtonClick();
  void UnderlineButtonClick();
  void FontSizeChange();
  void FontNameChange();
  // `tag`: 0 left, 1 right, 2 centre.
  void AlignButtonClick(int tag);
  void BulletsButtonClick();

  // The controls from the selection and its paragraph (not once closing
  // has begun).
  void SelectionChange();

  // The size box shows `size` without formatting anything.
  void ShowFontSize(int size);

 private:
  bool MayFormat();
  void Format(const QTextCharFormat& format);

  WindowContext& form_;
  const DocumentHooks& hooks_;
  QAction* bold_ = nullptr;
  QAction* italic_ = nullptr;
  QAction* underline_ = nullptr;
  QAction* align_[3] = {};  // by tag
  QAction* bullets_ = nullptr;
  QComboBox* font_name_ = nullptr;
  QSpinBox* font_size_ = nullptr;
  // While the controls follow the editor, their own handlers stay quiet.
  bool refreshing_ = false;
};

}  // namespace billora
