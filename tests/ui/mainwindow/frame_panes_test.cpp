// The main window as panes, tabs and the font box change: showing a pane never resizes the
// window, many document tabs keep readable titles and scroll, and the font box names the face
// the text is drawn in.

#include "core/app/messages.h"
#include "core/input/keyboard_data.h"
#include "ui/app/app_context.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"
#include "ui/mainwindow/dock_panes.h"
#include "ui/mainwindow/main_frame.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tarvellite;
using namespace tarvellite::ui;

class FramePanesTest : public QObject {
    Q_OBJECT

    QTemporaryDir config_;
    std::unique_ptr<ScopedMessagePresenter> presenter_;

    static std::unique_ptr<AppContext> makeContext() {
        auto context = std::make_unique<AppContext>();
        if (LoadKeyboardData(TARVELLITE_PROGRAM_DIR, context->keyboardTables()))
            context->inputContext().SelectLanguage(0);
        context->mutableSettings().tabbedMode = 1;
        return context;
    }

  private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        presenter_ = std::make_unique<ScopedMessagePresenter>([](const Message &m) {
            return m.defaultAnswer == MessageAnswer::Cancel ? MessageAnswer::No : m.defaultAnswer;
        });
    }

    // A window as small as it may be with the left panes closed: showing them one by one, and
    // raising each in its tab group, leaves the window's size as it was.
    void showingAPaneNeverResizesTheWindow() {
        auto context = makeContext();
        CMainFrame frame(*context);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.newDocument();
        QDockWidget *panes[] = {frame.folderPane(), frame.findPane(), frame.spellPane()};
        for (QDockWidget *pane : panes)
            pane->hide();
        QTest::qWait(20);
        frame.resize(frame.minimumSize().expandedTo(QSize(900, 0)));
        QTest::qWait(20);
        const QSize before = frame.size();
        for (QDockWidget *pane : panes) {
            pane->show();
            pane->raise();
            QTest::qWait(20);
            QVERIFY2(frame.size() == before,
                     qPrintable(pane->windowTitle() + QStringLiteral(" %1x%2 -> %3x%4")
                                                          .arg(before.width())
                                                          .arg(before.height())
                                                          .arg(frame.width())
                                                          .arg(frame.height())));
        }
        for (QDockWidget *pane : panes) {
            pane->raise();
            QTest::qWait(20);
            QVERIFY2(frame.size() == before,
                     qPrintable(pane->windowTitle() + QStringLiteral(" %1x%2 -> %3x%4")
                                                          .arg(before.width())
                                                          .arg(before.height())
                                                          .arg(frame.width())
                                                          .arg(frame.height())));
        }
        frame.close();
    }

    // Seven documents with long names in a narrow window: every title is shown whole, and the
    // tab strip scrolls to reach them.
    void manyTabsKeepTheirTitlesAndScroll() {
        auto context = makeContext();
        CMainFrame frame(*context);
        frame.resize(700, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto *area = frame.findChild<QMdiArea *>();
        QVERIFY(area);
        for (int i = 1; i <= 7; ++i) {
            CTarvelLiteView *view = frame.newDocument();
            view->getDocument()->setTitle(QStringLiteral("document-number-%1.txt").arg(i));
        }
        QCOMPARE(area->viewMode(), QMdiArea::TabbedView);
        auto *tabs = area->findChild<QTabBar *>();
        QVERIFY(tabs);
        QTest::qWait(20);
        QCOMPARE(tabs->count(), 7);
        for (int i = 0; i < tabs->count(); ++i) {
            const QString title = tabs->tabText(i);
            QVERIFY2(title.size() >= 12, qPrintable(title));
            QVERIFY2(tabs->tabRect(i).width() >= tabs->fontMetrics().horizontalAdvance(title),
                     qPrintable(title));
        }
        int arrows = 0;
        for (QToolButton *button : tabs->findChildren<QToolButton *>())
            arrows += button->isVisible() ? 1 : 0;
        QCOMPARE(arrows, 2);
        frame.close();
    }

    // The font box names the face the text is drawn in; a face that is not installed shows the
    // face drawn in its place, with the face asked for in the tooltip.
    void theFontBoxNamesTheFaceDrawn() {
        auto context = makeContext();
        CMainFrame frame(*context);
        frame.show();
        CTarvelLiteView *view = frame.newDocument();
        auto *box = frame.findChild<QComboBox *>(QStringLiteral("32782"));
        QVERIFY(box);
        const QString installed = QFontDatabase::families().value(0);
        QVERIFY(!installed.isEmpty());
        const QString missing = QStringLiteral("No Such Face Anywhere");
        const QString substitute = QFontInfo(QFont(missing)).family();
        QVERIFY(substitute != missing);
        const struct {
            QString face;
            QString shown;
            bool tip;
        } cases[] = {
            {installed, installed, false},
            {missing, substitute, true},
        };
        for (const auto &c : cases) {
            QTextCharFormat format;
            format.setFontFamilies({c.face});
            view->selectAll();
            view->textCursor().insertText(QStringLiteral("words"), format);
            view->selectAll();
            view->SyncFormatBoxes();
            QCOMPARE(box->currentText(), c.shown);
            QCOMPARE(box->toolTip().contains(c.face), c.tip);
        }
        view->document()->setModified(false);
        frame.close();
    }
};

QTEST_MAIN(FramePanesTest)
#include "frame_panes_test.moc"
