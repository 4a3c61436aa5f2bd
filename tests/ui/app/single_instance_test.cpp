// A second start hands its files to the running program: the message, the answer, names kept
// apart by settings folder, and a socket left behind by a program that ended. The files wait
// for open dialogs and loads and open one at a time, whatever arrives meanwhile.

#include "ui/app/open_queue.h"
#include "ui/app/single_instance.h"

#include <QDialog>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <future>

using namespace tarvellite::ui;

class SingleInstanceTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
    }

    void filesReachTheRunningProgram() {
        SingleInstance running;
        QVERIFY(running.listen());
        QSignalSpy received(&running, &SingleInstance::filesReceived);
        const QStringList files{QStringLiteral("/home/u/நாள்.tvl"), QStringLiteral("/tmp/a b.rtf")};
        // The later start blocks on its socket, so it runs beside the event loop here.
        auto taken =
            std::async(std::launch::async, [&] { return SingleInstance::handOver(files); });
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toStringList(), files);
        QVERIFY(taken.get());
        // No files: the running program is asked to come to the front.
        auto raised = std::async(std::launch::async, [] { return SingleInstance::handOver({}); });
        QTRY_COMPARE(received.count(), 2);
        QVERIFY(received.last().first().toStringList().isEmpty());
        QVERIFY(raised.get());
    }

    void nobodyRunningMeansStartingAlone() {
        QVERIFY(!SingleInstance::handOver({QStringLiteral("/tmp/x.txt")}, 200));
        SingleInstance first;
        QVERIFY(first.listen());
        SingleInstance second;
        QVERIFY(!second.listen());
    }

    void otherSettingsFoldersDoNotMeet() {
        SingleInstance running;
        QVERIFY(running.listen());
        const QString name = SingleInstance::serverName();
        QTemporaryDir other;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(other.path()));
        QVERIFY(SingleInstance::serverName() != name);
        QVERIFY(!SingleInstance::handOver({QStringLiteral("/tmp/x.txt")}, 200));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
    }

    void commandLineFilesAreAbsoluteAndWithoutOptions() {
        const QString here = QDir::currentPath();
        QCOMPARE(commandLineFiles({"tarvellite", "-x", "a.tvl", "--", "-b.txt", "/abs/c.rtf"}),
                 (QStringList{here + "/a.tvl", here + "/-b.txt", "/abs/c.rtf"}));
        QVERIFY(commandLineFiles({"tarvellite"}).isEmpty());
    }

    void aReceiverMayRunADialogWhileTheSenderGoesAway() {
        // Whoever takes the files may show a message box; its event loop sees the later start
        // hang up. The socket must not be deleted under its own signal.
        SingleInstance running;
        QVERIFY(running.listen());
        int handled = 0;
        connect(&running, &SingleInstance::filesReceived, this, [&](const QStringList &) {
            QEventLoop box;
            QTimer::singleShot(300, &box, &QEventLoop::quit);
            box.exec();
            ++handled;
        });
        for (int i = 0; i < 5; ++i) {
            auto taken = std::async(std::launch::async, [i] {
                return SingleInstance::handOver({QStringLiteral("/tmp/%1.txt").arg(i)});
            });
            QTRY_VERIFY(taken.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
            QVERIFY(taken.get());
        }
        QTRY_COMPARE(handled, 5);
    }

    void filesWaitForDialogsAndOpenOneAtATime() {
        QStringList opened;
        int depth = 0;
        int deepest = 0;
        bool busy = false;
        int raised = 0;
        OpenQueue queue({.busy = [&] { return busy; },
                         .open =
                             [&](const QString &file) {
                                 deepest = std::max(deepest, ++depth);
                                 opened << file;
                                 // Every file shows a question of its own ("Could not open").
                                 QDialog question;
                                 QTimer::singleShot(40, &question, &QDialog::accept);
                                 question.exec();
                                 --depth;
                             },
                         .raise = [&] { ++raised; }});

        // A dialog the user is answering: nothing opens under it.
        auto *dialog = new QDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setModal(true);
        dialog->show();
        queue.add({"a", "b"});
        QTest::qWait(3 * OpenQueue::retryMs);
        QVERIFY(opened.isEmpty());
        // A load in progress: still nothing.
        dialog->close();
        busy = true;
        QTest::qWait(3 * OpenQueue::retryMs);
        QVERIFY(opened.isEmpty());
        busy = false;
        // Bursts arriving while the files' own questions are up join the queue in order.
        QTimer::singleShot(10, this, [&] { queue.add({"c"}); });
        QTimer::singleShot(60, this, [&] { queue.add({"d", "e"}); });
        QTRY_COMPARE(opened, (QStringList{"a", "b", "c", "d", "e"}));
        QCOMPARE(deepest, 1);
        QTRY_VERIFY(raised > 0);
        QCOMPARE(queue.pending(), 0);
    }

  private:
    std::unique_ptr<QTemporaryDir> config_;
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
