// The posture help window: its size rule, caption and frame, Esc, and the
// page with both pictures and its background read from the resources.

#include "app/shell/web_form.h"

#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>

namespace billora {

class WebFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the main window's client size and DPI, and the frame size WebFormFrameSize must
  // return for them.
  void SizeFollowsTheMainWindowsClientArea() {
    const struct {
      QSize client;
      int dpi;
      QSize frame;
    } rows[] = {
        {{1200, 900}, 96, {760, 730}},    // the page's own size
        {{800, 600}, 96, {760, 600}},     // no taller than the client
        {{701, 501}, 96, {701, 501}},     // just past both limits
        {{1000, 900}, 144, {1000, 900}},  // 1140 × 1095 at 144 DPI, clipped
        {{2000, 1500}, 120, {950, 912}},  // 760 × 120 / 96, 730 × 120 / 96
        {{700, 800}, 96, {600, 450}},     // not wider than 700: designed size
        {{900, 500}, 96, {600, 450}},     // not taller than 500
        {{903, 446}, 144, {900, 675}},    // designed size, scaled
    };
    for (const auto& row : rows) {
      QCOMPARE(WebFormFrameSize(row.client, row.dpi), row.frame);
    }
    // The allowance grows in step with DPI: 15 × 40 at 96 and twice that at 192.
    QCOMPARE(WebFormFrameAllowance(96), QSize(15, 40));
    QCOMPARE(WebFormFrameAllowance(192), QSize(30, 80));
  }

  void WindowHasItsCaptionSizeAndNoMinimiseButton() {
    TWebForm form(QSize(1200, 900), 96);
    QCOMPARE(form.windowTitle(), QString::fromUtf8("A helyes testtartás"));
    // The window's size is the frame from the first table row minus the 96-DPI allowance.
    QCOMPARE(form.size(), QSize(760 - 15, 730 - 40));
    QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    // The browser fills the client area, both at construction and after a resize. QTRY_COMPARE
    // waits for the resize to reach the layout through the event loop.
    QCOMPARE(form.Browser()->geometry(), form.rect());

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.resize(500, 400);
    QTRY_COMPARE(form.Browser()->geometry(), QRect(0, 0, 500, 400));
  }

  void EscapeClosesTheWindow() {
    TWebForm form(QSize(1200, 900), 96);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The Escape key goes to the browser, not the dialog. It must still close the dialog as
    // rejected.
    QTest::keyClick(form.Browser(), Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
  }

  void PageShowsWithBothPicturesAndItsBackground() {
    TWebForm form(QSize(1200, 900), 96);
    QTextBrowser* browser = form.Browser();
    QCOMPARE(browser->source(), kPosturePageUrl);
    const QString text = browser->document()->toPlainText();
    QVERIFY(
        text.contains(QString::fromUtf8("A helyes testtartás gépelés közben")));
    // Each piece of advice only has to appear somewhere in the page text, in any letter case.
    for (const char* advice : {"talp", "egyenes", "alkar", "csukló",
                               "másolattartó", "50–70 cm", "szünet"}) {
      QVERIFY2(text.contains(QString::fromUtf8(advice), Qt::CaseInsensitive),
               advice);
    }

    // Every picture the page names loads as an image of its stated size.
    QStringList pictures;
    // This walks every fragment of every block, and only image fragments count. Each picture is
    // fetched through the browser's own resource lookup, so a name that does not resolve gives a
    // null image.
    for (QTextBlock block = browser->document()->begin(); block.isValid();
         block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (!format.isImageFormat()) continue;
        const QTextImageFormat image = format.toImageFormat();
        pictures << image.name();
        const QImage loaded = QImage::fromData(
            browser
                ->loadResource(QTextDocument::ImageResource, QUrl(image.name()))
                .toByteArray());
        QVERIFY2(!loaded.isNull(), qPrintable(image.name()));
        // The size stated in the page must match the real pixels of the loaded image.
        QCOMPARE(loaded.width(), int(image.width()));
        QCOMPARE(loaded.height(), int(image.height()));
      }
    }
    // The page must name exactly these two pictures, in this order.
    QCOMPARE(pictures, (QStringList{QStringLiteral("testtart.png"),
                                    QStringLiteral("testtart2.png")}));

    // The page background is the root frame's brush. It must be a texture, held either as an image
    // or as a pixmap.
    const QBrush background =
        browser->document()->rootFrame()->frameFormat().background();
    QCOMPARE(background.style(), Qt::TexturePattern);
    QVERIFY(!background.textureImage().isNull() ||
            !background.texture().isNull());
  }
};

}  // namespace billora

QTEST_MAIN(billora::WebFormTest)
#include "web_form_test.moc"
