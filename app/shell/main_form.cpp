/*
 * Builds the main window in code: four editors, the menus, the toolbar and the status bar. Each
 * action is registered under its object name in actions_, where ActionNamed finds it for the other
 * parts of the window. BuildFrame creates the menus before the toolbar, because the toolbar's
 * buttons look up the menu actions they forward to by name; the icons are applied once the toolbar
 * exists. Lookups of unknown names give null, and the panel accessors ignore indexes outside 0 to
 * 3.
 */
#include "app/shell/main_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

#include "app/shell/editor_font.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/server_pages.h"
#include "app/shell/toolbar_icons.h"
#include "app/shell/typing_layout.h"
#include "engine/records/typing_width.h"
#include "engine/shell/document_rules.h"
#include "engine/text/display_lines.h"

namespace billora {
namespace {

// Fixed widths of panels 0 to 2; panel 3 takes the remaining width.
constexpr int kPanelWidths[3] = {150, 90, 132};

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

void TMainForm::BuildFrame(Prompter* prompter) {
  // With no prompter given, the window makes and owns a DialogPrompter; a prompter passed in is
  // only used, not owned.
  if (prompter == nullptr) {
    owned_prompter_ = std::make_unique<DialogPrompter>(this);
    prompter = owned_prompter_.get();
  }
  prompter_ = prompter;
  setObjectName(QStringLiteral("TMainForm"));
  setWindowTitle(Utf8(" Billora_Doda - 2.8.2"));
  resize(903, 446);
  BuildEditors();
  BuildMenus();
  BuildToolBar();
  ApplyToolbarIcons(*tool_bar_);
  BuildStatusBar();
}

// This must run after BuildMenus, since both actions are looked up by name.
void TMainForm::ConnectResultsPages() {
  // The results pages live on the content server and open in the browser.
  connect(ActionNamed(QStringLiteral("GyakItem")), &QAction::triggered, this,
          [this] { ShowServerPage(kPracticeResultsPage, prompter()); });
  connect(ActionNamed(QStringLiteral("VersenyItem")), &QAction::triggered, this,
          [this] { ShowServerPage(kCompetitionResultsPage, prompter()); });
}

void TMainForm::BuildEditors() {
  // Every editor gets the same font, rich text, typed tabs and the wrap width derived from the
  // current page margins.
  auto make_editor = [this](const char* name) {
    auto* edit = new QTextEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFont(EditorFont(QStringLiteral("Courier New"), 12));
    edit->setAcceptRichText(true);
    edit->setTabChangesFocus(false);
    // The typing area wraps at the same column as the engine's display lines.
    ApplyTypingWidth(edit, TypingWidthFor(state_.page_margins));
    return edit;
  };
  // Only Editor becomes the central widget; the other three are hidden children of the window.
  editor_ = make_editor("Editor");
  setCentralWidget(editor_);
  editor_d_ = make_editor("EditorD");
  editor_e_ = make_editor("EditorE");
  editor_p_ = make_editor("EditorP");
  for (QTextEdit* hidden : {editor_d_, editor_e_, editor_p_}) hidden->hide();
}

void TMainForm::BuildStatusBar() {
  for (int i = 0; i < 4; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
    // Panels 0 to 2 get fixed widths, and panel 3 is added with stretch 1.
    if (i < 3) {
      panels_[i]->setFixedWidth(kPanelWidths[i]);
      statusBar()->addWidget(panels_[i]);
    } else {
      statusBar()->addWidget(panels_[i], 1);
    }
  }
  panels_[1]->setAlignment(Qt::AlignCenter);
}

// An empty shortcut is skipped and a null menu leaves the action out of any menu. A second action
// with the same name replaces the first in actions_.
QAction* TMainForm::AddAction(QMenu* menu, const char* name,
                              const char* caption_utf8,
                              const QKeySequence& shortcut) {
  auto* action = new QAction(Utf8(caption_utf8), this);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  if (menu) menu->addAction(action);
  actions_[action->objectName()] = action;
  return action;
}

void TMainForm::BuildMenus() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(Utf8("&Fájl"));
  AddAction(file, "FileNew", "&Új", QKeySequence(QStringLiteral("Ctrl+N")));
  AddAction(file, "FileOpen", "Meg&nyit...",
            QKeySequence(QStringLiteral("Ctrl+O")));
  AddAction(file, "FileSave", "&Ment", QKeySequence(QStringLiteral("Ctrl+S")));
  AddAction(file, "FileSaveAs", "Ment máskén&t...");
  AddAction(file, "FilePrint", "&Nyomtatás",
            QKeySequence(QStringLiteral("Ctrl+P")));
  AddAction(file, "Leutmenu", "Leütésszám",
            QKeySequence(QStringLiteral("Ctrl+L")));
  AddAction(file, "FileExit", "&Kilépés",
            QKeySequence(QStringLiteral("Alt+F4")));

  QMenu* settings = bar->addMenu(Utf8("&Beállítások"));
  AddAction(settings, "HangMenuitem", "&Hangok");
  AddAction(settings, "HangtesztMItem", "Hang&teszt");
  AddAction(settings, "MargoItem", "Oldalbeállítások");
  AddAction(settings, "SetJavBillItem", "&Javítóbillentyűk engedélyezése");
  // Both settings toggles start checked.
  QAction* tabla = AddAction(settings, "TablaAuto", "Etalon megjelenítése");
  tabla->setCheckable(true);
  tabla->setChecked(true);
  QAction* mutat = AddAction(settings, "MutatItem", "Mindent mutat");
  mutat->setCheckable(true);
  mutat->setChecked(true);

  QMenu* work = bar->addMenu(Utf8("&Dolgozat"));
  // These entries start disabled and are switched on later through EnableAction.
  AddAction(work, "BetoltMenuItem", "&Kijelöl",
            QKeySequence(QStringLiteral("Ctrl+K")))
      ->setEnabled(false);
  AddAction(work, "DMegnezItem", "&Megnéz")->setEnabled(false);
  AddAction(work, "JavtsMenuItem", "&Javítás",
            QKeySequence(QStringLiteral("Ctrl+J")));
  AddAction(work, "HibaTerkepItem", "&Hibatérkép (billentyűk, ujjak)");
  AddAction(work, "MinuteChartItem", "Percenkénti &sebesség");

  QMenu* etalon = bar->addMenu(Utf8("&Etalon"));
  AddAction(etalon, "KijelMenuItem", "&Kijelöl",
            QKeySequence(QStringLiteral("Ctrl+E")))
      ->setEnabled(false);
  AddAction(etalon, "EtlMegnzItem", "&Megnéz");
  AddAction(etalon, "EDLL", "&Letöltés az internetről")->setEnabled(false);

  QMenu* history = bar->addMenu(Utf8("Előzménye&k"));
  history->setObjectName(QStringLiteral("HistoryMenu"));
  // The whole history menu starts disabled, whatever the state of its entries.
  history->setEnabled(false);
  AddAction(history, "MaiMunka", "Mai munka",
            QKeySequence(QStringLiteral("Ctrl+M")))
      ->setEnabled(false);
  AddAction(history, "OldItem", "&Korábbi..",
            QKeySequence(QStringLiteral("Ctrl+B")));
  AddAction(history, "FSRItem", "Feladatsorok..",
            QKeySequence(QStringLiteral("Ctrl+F")));
  AddAction(history, "HistoryCsvItem", "&Táblázat (CSV)..");
  AddAction(history, "HibaTerkepPeriodItem", "&Hibatérkép az időszakra..");

  QMenu* tools = bar->addMenu(Utf8("Es&zközök"));
  AddAction(tools, "SpellingItem", "Helyesírás ellenőrzése",
            QKeySequence(QStringLiteral("Ctrl+H")))
      ->setEnabled(false);
  AddAction(tools, "UploadItem", "Munka feltöltése az internetre");
  AddAction(tools, "StopperMenuItem", "&Stopper");
  AddAction(tools, "WordItem", "Szerkesztés &Wordben");
  AddAction(tools, "LtsItem", "Kiegészítés &leütésszámmal");
  AddAction(tools, "SzotagItem", "Kiegészités &szótagszámmal");
  AddAction(tools, "StatItem", "Statisztika");
  AddAction(tools, "EredmItem", "&Eredményjegyzék");
  AddAction(tools, "EredmCsvItem",
            "Eredményjegyzék mentése táblázatként (&CSV)");
  AddAction(tools, "NevsorItem", "&Osztályok, névsorok");
  AddAction(tools, "TanuloSelect", "&Tanuló kiválasztása",
            QKeySequence(QStringLiteral("Ctrl+T")));
  AddAction(tools, "CodeItem", "&Dekódolás",
            QKeySequence(QStringLiteral("Ctrl+D")));
  AddAction(tools, "GyakItem", "Gyakorlások eredményjegyzéke");
  AddAction(tools, "VersenyItem", "Verseny eredményjegyzék");
  AddAction(tools, "ErrorItem", "Feltöltési hibák listája");

  QMenu* help = bar->addMenu(Utf8("     &Súgó"));
  AddAction(help, "BillItem", "&Billentyűzet");
  AddAction(help, "TestTartItem", "Helyes testtartás");
  AddAction(help, "Ismertet", "&Ismertető");
  AddAction(help, "About", "&Névjegy");
}

void TMainForm::BuildToolBar() {
  tool_bar_ = addToolBar(QStringLiteral("StandardToolBar"));
  tool_bar_->setObjectName(QStringLiteral("StandardToolBar"));
  // The toolbar entry is a separate action that forwards triggered to the menu action and copies
  // only its enabled state; the checked state is not mirrored. With no action name, or a name not
  // registered, a new action is registered under the button's own name. The toolbar entry itself
  // is not registered.
  auto button = [this](const char* name, const char* caption,
                       const char* action_name, QStyle::StandardPixmap icon) {
    QAction* action =
        action_name ? ActionNamed(QString::fromLatin1(action_name)) : nullptr;
    if (action == nullptr) {
      action = new QAction(Utf8(caption), this);
      actions_[QString::fromLatin1(name)] = action;
    }
    QAction* copy =
        tool_bar_->addAction(style()->standardIcon(icon), Utf8(caption));
    copy->setObjectName(QString::fromLatin1(name));
    connect(copy, &QAction::triggered, action, &QAction::trigger);
    // changed fires on any property change, but only the enabled state is copied.
    connect(action, &QAction::changed, copy,
            [copy, action] { copy->setEnabled(action->isEnabled()); });
    copy->setEnabled(action->isEnabled());
    return copy;
  };
  button("ToolButton1", "Új", "FileNew", QStyle::SP_FileIcon);
  button("OpenButton", "Megnyit", "FileOpen", QStyle::SP_DialogOpenButton);
  button("SaveButton", "Ment", "FileSave", QStyle::SP_DialogSaveButton);
  button("PrintButton", "Nyomtatás", "FilePrint",
         QStyle::SP_FileDialogDetailedView);
  button("HangBtn", "Hang", nullptr, QStyle::SP_MediaVolume)
      ->setCheckable(true);
  button("ToolButton6", "Leütésszám", "Leutmenu",
         QStyle::SP_FileDialogInfoView);
  button("ToolButton7", "Javítás", "JavtsMenuItem",
         QStyle::SP_DialogApplyButton);
  button("ToolButton5", "Javítóbillentyűk", "SetJavBillItem",
         QStyle::SP_BrowserReload);
  font_name_ = new QComboBox(this);
  font_name_->setObjectName(QStringLiteral("FontName"));
  // Every family known to the font database is offered, and FormattingControls finds the box by
  // its object name.
  font_name_->addItems(QFontDatabase::families());
  tool_bar_->addWidget(font_name_);
  font_size_ = new QSpinBox(this);
  font_size_->setObjectName(QStringLiteral("FontSize"));
  // The range is 6 to 72 points, and the starting 12 matches the editors' font size.
  font_size_->setRange(6, 72);
  font_size_->setValue(12);
  tool_bar_->addWidget(font_size_);
  for (const char* name : {"BoldButton", "ItalicButton", "UnderlineButton"}) {
    // The caption is the name's first letter, so Bold and Bullets both show B. These actions go
    // only into actions_, where FormattingControls finds them by name.
    QAction* action = tool_bar_->addAction(QString::fromLatin1(name).left(1));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    actions_[action->objectName()] = action;
  }
  for (const char* name :
       {"LeftAlign", "CenterAlign", "RightAlign", "BulletsButton"}) {
    QAction* action = tool_bar_->addAction(QString::fromLatin1(name).left(1));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    actions_[action->objectName()] = action;
  }
  button("ToolButton3", "Stopper", "StopperMenuItem", QStyle::SP_BrowserStop);
  button("ToolButton8", "Tanuló", "TanuloSelect", QStyle::SP_DirHomeIcon);
  label1_ = new QLabel(this);
  label1_->setObjectName(QStringLiteral("Label1"));
  // The duration's text ends where the check box begins without a gap.
  label1_->setContentsMargins(0, 0, 8, 0);
  tool_bar_->addWidget(label1_);
  hibazas_jelzese_ = new QCheckBox(Utf8("Helyesírás ell."), this);
  hibazas_jelzese_->setObjectName(QStringLiteral("HibazasJelzese"));
  // Both check boxes start checked.
  hibazas_jelzese_->setChecked(true);
  tool_bar_->addWidget(hibazas_jelzese_);
  auto_mozgat_ = new QCheckBox(Utf8("Szövegablak mozog"), this);
  auto_mozgat_->setObjectName(QStringLiteral("AutoMozgat"));
  auto_mozgat_->setChecked(true);
  tool_bar_->addWidget(auto_mozgat_);
}

QAction* TMainForm::ActionNamed(const QString& name) const {
  auto it = actions_.find(name);
  // Unknown names give null, and callers test for it.
  return it == actions_.end() ? nullptr : it->second;
}

// An unknown name is ignored without notice.
void TMainForm::EnableAction(const char* name, bool enabled) {
  if (QAction* action = ActionNamed(QString::fromLatin1(name))) {
    action->setEnabled(enabled);
  }
}

void TMainForm::SetPanelText(int panel, const std::string& text) {
  // Only panels 0 to 3 exist; other indexes are ignored.
  if (panel >= 0 && panel < 4) panels_[panel]->setText(ToQString(text));
}

std::string TMainForm::PanelText(int panel) const {
  // An out-of-range panel reads as empty.
  if (panel < 0 || panel >= 4) return {};
  return FromQString(panels_[panel]->text());
}

void TMainForm::ClearPanel3() {
  // A folder-access error shown in panel 3 is kept; any other text is cleared.
  if (!IsFolderAccessErrorStatus(PanelText(3))) SetPanelText(3, "");
}

}  // namespace billora
