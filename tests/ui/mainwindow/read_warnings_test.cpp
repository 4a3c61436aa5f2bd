// What a file was not read exactly as written is said in its window, in a bar above the text:
// opening never stops at a message box for it, the bar lists the details on demand, and
// Dismiss puts it away.

#include "core/app/messages.h"
#include "ui/app/app_context.h"
#include "ui/document/read_warning_bar.h"
#include "ui/document/tarvellite_view.h"
#include "ui/mainwindow/child_frame.h"
#include "ui/mainwindow/main_frame.h"

#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvellite;
using namespace tarvellite::ui;

class ReadWarningsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path())); }
    void warningsShowInTheDocumentWindowWithoutABox();

  private:
    QTemporaryDir config_;
};

namespace {

QByteArray rtfWithFloatingPicture() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Before "
           "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw4\\pich4"
           "\\picwgoal60\\pichgoal60 " +
           png.toHex() + "}}}}} after.\\par}";
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

void ReadWarningsTest::warningsShowInTheDocumentWindowWithoutABox() {
    QTemporaryDir dir;
    const QString floating = dir.filePath(QStringLiteral("floating.rtf"));
    const QString clean = dir.filePath(QStringLiteral("clean.rtf"));
    writeFile(floating, rtfWithFloatingPicture());
    writeFile(clean, "{\\rtf1\\ansi Plain text.\\par}");

    QStringList messages;
    ScopedMessagePresenter answers([&messages](const Message &m) {
        messages << QString::fromStdString(m.text);
        return m.defaultAnswer;
    });
    AppContext context;
    CMainFrame frame(context);
    frame.show();

    QVERIFY(frame.OpenDocumentPath(floating));
    QCOMPARE(messages, QStringList());
    CChildFrame *child = frame.activeChild();
    QVERIFY(child);
    ReadWarningBar *bar = child->readWarningBar();
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(bar->text().startsWith(QStringLiteral("floating.rtf was not read exactly as written")));
    QVERIFY(bar->text().contains(QStringLiteral("floating pictures were placed")));
    QVERIFY(child->view()->toPlainText().contains(QStringLiteral("after.")));
    // Details on demand, then dismissed; the text keeps the keyboard all along.
    auto *details = bar->findChild<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(details);
    QCOMPARE(details->accessibleName(), QStringLiteral("Details"));
    QVERIFY(!bar->detailsShown());
    details->click();
    QVERIFY(bar->detailsShown());
    for (QPushButton *button : bar->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Dismiss"))
            button->click();
    QVERIFY(!bar->isVisible());

    // A file read exactly shows no bar.
    QVERIFY(frame.OpenDocumentPath(clean));
    QVERIFY(frame.activeChild() != child);
    QVERIFY(!frame.activeChild()->readWarningBar()->isVisible());
    QCOMPARE(messages, QStringList());
}

QTEST_MAIN(ReadWarningsTest)
#include "read_warnings_test.moc"
