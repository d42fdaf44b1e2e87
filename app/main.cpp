#include <QApplication>

#include "shell/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  billora::TMainForm form;
  form.show();
  return app.exec();
}
