#include "app/typing/etalon_window_control.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

#include "app/shell/document_commands.h"
#include "app/shell/editor_text.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "app/typing/etalon_window.h"
#include "engine/shell/document_rules.h"

namespace billora {
namespace {

constexpr int kCreatedTop = 225;
constexpr int kCreatedLeft = 1;
constexpr int kWindowHeight = 150;
// Below the screen's work area when the window does not move.
constexpr int kBottomGap = 30;
// Kept lines push the window down this much each, while it stays this far
// above the main window's bottom.
constexpr int kKeptLineShift = 14;
constexpr int kKeptLineMargin = 15;
// Room left between the window and the line being typed.
constexpr int kCaretGap = 4;
// A window squeezed between the line being typed and the edge of the typing
// area keeps at least this much.
constexpr int kMinimumHeight = 48;

// As start-up measured it; a window that did not go through start-up asks
// the screen.
int WorkAreaHeight(const ProgramState& state) {
  if (state.startup.work_area_height > 0) return state.startup.work_area_height;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().height() : 768;
}

}  // namespace

EtalonWindowControl::EtalonWindowControl(WindowContext& form,
                                         EditorText& editor_text)
    : form_(form), editor_text_(editor_text) {
  auto_mozgat_ =
      form.widget().findChild<QCheckBox*>(QStringLiteral("AutoMozgat"));
  if (auto_mozgat_ != nullptr) {
    connect(auto_mozgat_, &QCheckBox::clicked, this,
            &EtalonWindowControl::AutoMozgatClick);
  }
  if (QAction* tabla = form.ActionNamed(QStringLiteral("TablaAuto"))) {
    connect(tabla, &QAction::triggered, this,
            &EtalonWindowControl::TablaAutoClick);
  }
  // MutatItemClick: the item toggles itself; ShowAllMarks is its check mark,
  // read at the next refill.
  mutat_item_ = form.ActionNamed(QStringLiteral("MutatItem"));
}

EtalonWindowControl::~EtalonWindowControl() { delete window_; }

void EtalonWindowControl::Create() {
  window_ = new TTablaForm(&form_.widget(), form_.Editor());
  const int font_size = form_.documents().environment().editor_font_size;
  QFont font = window_->MemoT()->font();
  if (font_size > 0) font.setPointSize(font_size);
  window_->MemoT()->setFont(font);
  window_->resize(std::max(100, form_.widget().width() - 2), kWindowHeight);
  const bool moving = auto_mozgat_ == nullptr || auto_mozgat_->isChecked();
  // WorkAreaHeight is the work area's bottom edge on the screen; the tops
  // here count from the work area's top.
  const int desk_top = form_.widget().screen()
                           ? form_.widget().screen()->availableGeometry().top()
                           : 0;
  const int top = moving ? kCreatedTop
                         : WorkAreaHeight(form_.state()) - desk_top -
                               window_->height() - kBottomGap;
  home_top_ = top;
  wanted_top_ = top;
  Place();
  window_->line_clicked = [this](int line) { LineClicked(line); };
  connect(window_, &TTablaForm::shown, this,
          &EtalonWindowControl::HighlightCurrent);
  // The line being typed moves with the caret and with the scrolling.
  QTextEdit* editor = form_.Editor();
  auto place_shown = [this] {
    if (window_->isVisible()) Place();
  };
  connect(editor, &QTextEdit::cursorPositionChanged, this, place_shown);
  connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this,
          place_shown);
}

// The tops of the moving rule count from the top of the desktop's work area,
// which the maximised main window fills. The window is kept inside the
// typing area, below the menu bar and the toolbar, and off the line being
// typed: below it where it fits, else above it, else squeezed into the
// larger of the two.
void EtalonWindowControl::Place() {
  if (window_ == nullptr) return;
  QTextEdit* editor = form_.Editor();
  const QRect area(editor->mapToGlobal(QPoint(0, 0)), editor->size());
  const int frame = window_->frameGeometry().height() - window_->height();
  int height = kWindowHeight + frame;
  const QScreen* screen = form_.widget().screen();
  const QRect desk = screen != nullptr ? screen->availableGeometry() : QRect();
  int top = desk.top() + wanted_top_;
  const int left = desk.left() + kCreatedLeft;
  if (!form_.widget().isVisible()) {
    // Nothing laid out to keep clear of yet.
    window_->move(left, top);
    return;
  }
  top = std::max(area.top(), std::min(top, area.bottom() + 1 - height));

  const QRect caret_in_view = editor->cursorRect();
  const int caret_top =
      editor->viewport()->mapToGlobal(caret_in_view.topLeft()).y() - kCaretGap;
  const int caret_bottom = caret_top + caret_in_view.height() + 2 * kCaretGap;
  const bool covers = top < caret_bottom && caret_top < top + height;
  if (covers) {
    const int room_below = area.bottom() + 1 - caret_bottom;
    const int room_above = caret_top - area.top();
    if (room_below >= height) {
      top = caret_bottom;
    } else if (room_above >= height) {
      top = caret_top - height;
    } else if (room_below >= room_above) {
      top = caret_bottom;
      height = std::max(kMinimumHeight, room_below);
    } else {
      height = std::max(kMinimumHeight, room_above);
      top = caret_top - height;
    }
  }
  if (window_->height() != height - frame)
    window_->resize(window_->width(), height - frame);
  if (window_->pos() != QPoint(left, top)) window_->move(left, top);
}

void EtalonWindowControl::ShowTabla(bool evaluation_view) {
  ProgramState& state = form_.state();
  if (!state.etalon_chosen && !(evaluation_view && state.etalon)) return;
  if (window_ != nullptr && window_->isVisible()) {
    if (!settings_.line_follow) window_->RemoveHighlight();
    return;
  }
  if (window_ == nullptr) Create();

  EtalonDisplayInput input;
  if (state.etalon) {
    input.lines = state.etalon->display_lines;
    input.uses_enter = state.etalon->uses_enter;
  }
  input.etalon_path = state.last_etalon_path;
  input.task_series = state.task_series_mode;
  input.exercise_label = settings_.exercise_label;
  input.show_all_marks = mutat_item_ == nullptr || mutat_item_->isChecked();
  display_ = RefillEtalonDisplay(input);
  window_->Fill(display_);
  follower_.Refilled();

  window_->show();
  state.etalon_window_shown = true;
  wanted_top_ = home_top_;
  if (state.kept_lines > 0) {
    const int top = home_top_ + state.kept_lines * kKeptLineShift;
    if (top + window_->height() <=
        form_.widget().frameGeometry().height() - kKeptLineMargin) {
      wanted_top_ = top;
    }
  }
  Place();
  window_->setWindowTitle(ToQString(display_.caption));
  HighlightCurrent();
  if (!settings_.line_follow) window_->RemoveHighlight();
  form_.Editor()->setFocus();
}

bool EtalonWindowControl::ShowTablaIfAuto() {
  QAction* tabla = form_.ActionNamed(QStringLiteral("TablaAuto"));
  if (tabla == nullptr || !tabla->isChecked()) return false;
  ShowTabla();
  return true;
}

void EtalonWindowControl::TablaAutoClick(bool checked) {
  if (checked) {
    ShowTabla();
  } else {
    Hide();
  }
}

void EtalonWindowControl::AutoMozgatClick() {
  if (window_ != nullptr && auto_mozgat_ != nullptr &&
      auto_mozgat_->isChecked()) {
    HighlightCurrent();
    MoveTop(MovingWindowTop(form_.state().current_keystrokes, true));
  }
  form_.Editor()->setFocus();
}

void EtalonWindowControl::HighlightCurrent() {
  if (window_ != nullptr) window_->HighlightLine(follower_.current_line());
}

void EtalonWindowControl::MoveTop(std::optional<int> top) {
  if (!top || window_ == nullptr) return;
  if (auto_mozgat_ != nullptr && !auto_mozgat_->isChecked()) return;
  wanted_top_ = *top;
  Place();
}

FollowSettings EtalonWindowControl::Following() const {
  const ProgramState& state = form_.state();
  FollowSettings following;
  following.uses_enter = state.etalon && state.etalon->uses_enter;
  following.line_follow = settings_.line_follow;
  following.highlight_on = settings_.highlight_on;
  following.correction_keys_on = state.correction_keys_on;
  following.text_offset = settings_.text_offset;
  following.kept_lines = state.kept_lines;
  return following;
}

void EtalonWindowControl::Follow(unsigned char c) {
  const ProgramState& state = form_.state();
  if (!state.etalon_window_shown || window_ == nullptr) return;
  const FollowSettings following = Following();
  static const std::string kNoText;
  const bool caret = c != '\r' && follower_.CaretFollowing(following);
  const int caret_line = caret ? editor_text_.Caret().line : 0;
  const std::string& text = caret ? editor_text_.Text() : kNoText;
  ApplyStep(follower_.Follow(display_, following, state.current_keystrokes, c,
                             caret_line, text));
}

void EtalonWindowControl::ApplyStep(const FollowStep& step) {
  for (const FollowOp& op : step.ops) {
    switch (op.kind) {
      case FollowOp::Kind::kHighlight:
        window_->HighlightLine(op.line);
        break;
      case FollowOp::Kind::kSelect:
        window_->Select(op.selection);
        break;
      case FollowOp::Kind::kRemoveHighlight:
        window_->RemoveHighlight();
        break;
    }
  }
  MoveTop(step.top);
}

void EtalonWindowControl::Flash() {
  if (window_ != nullptr) window_->SetFlash(true);
}

void EtalonWindowControl::Tick() {
  if (window_ != nullptr && window_->isVisible() && window_->flashing())
    window_->SetFlash(false);
}

void EtalonWindowControl::Hide() {
  if (window_ != nullptr && window_->isVisible()) window_->hide();
}

void EtalonWindowControl::Reset() {
  follower_.Reset();
  if (form_.state().etalon_window_shown) HighlightCurrent();
}

void EtalonWindowControl::LineClicked(int line) {
  if (window_ == nullptr) return;
  window_->HighlightLine(line);
  if (form_.PanelText(2) == kEvaluationViewMode) window_->RemoveHighlight();
}

void EtalonWindowControl::ShowAtEtalonLine(int line) {
  ShowTabla(true);
  if (window_ == nullptr || !window_->isVisible()) return;
  window_->HighlightLine(std::min(line + 3, display_.shown() - 1));
  window_->HighlightLine(std::max(0, line - 1));
}

}  // namespace billora
