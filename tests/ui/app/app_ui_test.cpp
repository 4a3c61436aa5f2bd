// The QSettings store, the message boxes and start-up and shutdown of the application object.
// HOME and XDG_CONFIG_HOME point into a temporary folder before anything runs, so no test
// touches the real user's settings; every message goes through a scripted presenter.

#include "core/app/archive.h"
#include "core/app/messages.h"
#include "core/app/unicode.h"
#include "ui/app/message_presenter.h"
#include "ui/app/qsettings_store.h"
#include "ui/app/splash.h"
#include "ui/app/tarvellite_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>

using namespace tarvellite;
using namespace tarvellite::ui;

namespace {

// The config file that QSettings writes under XDG_CONFIG_HOME, which main points into the
// temporary home; the round-trip test compares the store's location with this path.
QString configFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") +
           QStringLiteral("/Orvani Software/TarvelLite.conf");
}

/// Records every message and answers with its default.
struct MessageLog {
    // Each message shown, in order; splashVisible holds, at the same index, whether the splash was
    // visible when that message came.
    std::vector<Message> messages;
    std::vector<bool> splashVisible;
    CTarvelLiteApp *app = nullptr;
    // While the log lives, every message goes through this lambda and gets its default answer, so
    // no real box blocks a test; the lambda captures this, so the log must stay where it was made.
    ScopedMessagePresenter presenter{[this](const Message &m) {
        messages.push_back(m);
        // app stays null until usePlainFrame sets it, and splash() is null once the splash is
        // gone; both cases record false.
        splashVisible.push_back(app && app->splash() && app->splash()->isVisible());
        return m.defaultAnswer;
    }};
};

/// The smallest main window start-up accepts: it saves the settings when it closes.
class PlainFrame : public QMainWindow {
  public:
    explicit PlainFrame(CTarvelLiteApp &app) : app_(app) {}

  protected:
    // Closing the window is what saves the settings: OnClosingMainFrame runs before the event is
    // accepted.
    void closeEvent(QCloseEvent *event) override {
        app_.OnClosingMainFrame();
        event->accept();
    }

  private:
    CTarvelLiteApp &app_;
};

// Must run before InitInstance: it lets the log see the splash and makes start-up build a
// PlainFrame instead of the real main window.
void usePlainFrame(CTarvelLiteApp &app, MessageLog &log) {
    log.app = &app;
    app.hooks().createMainFrame = [](CTarvelLiteApp &a) { return new PlainFrame(a); };
}

/// Folders of one start-up: a program folder (with or without the keyboard data) and a
/// documents folder.
struct StartFolders {
    // The temporary root and everything below it is removed when the StartFolders object is
    // destroyed.
    QTemporaryDir root;
    QString program() const { return root.path() + QStringLiteral("/program"); }
    QString documents() const { return root.path() + QStringLiteral("/Documents"); }

    // Without the keyboard data the program folder stays empty, which makes InitInstance fail with
    // its "not found" message.
    explicit StartFolders(bool withKeyboardData) {
        QDir().mkpath(program());
        if (withKeyboardData)
            QFile::copy(QStringLiteral(TARVELLITE_PROGRAM_DIR "/Kbdentry.dat"),
                        program() + QStringLiteral("/Kbdentry.dat"));
    }

    // The app owns the memory store through env.store, and store receives a raw pointer to it that
    // is valid only while that app lives; splashMinimumMs of 0 keeps the splash from delaying
    // start-up.
    CTarvelLiteApp::Environment environment(MemorySettingsStore *&store) const {
        CTarvelLiteApp::Environment env;
        env.programFolder = program();
        env.documentsFolder = documents();
        auto owned = std::make_unique<MemorySettingsStore>();
        store = owned.get();
        env.store = std::move(owned);
        env.splashMinimumMs = 0;
        return env;
    }

    /// Every folder below the documents base, relative to it.
    QStringList foldersBelowBase() const {
        QStringList found;
        const QString base = documents() + QStringLiteral("/Orvani Software");
        QDirIterator it(base, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(base).relativeFilePath(it.next());
        found.sort();
        return found;
    }
};

} // namespace

// Works on the real QSettings file inside the temporary home; init empties it before each test so
// no test sees another's values.
class SettingsStoreTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QSettingsStore().removeAll(); }

    // Covers records, an all-zero record, every byte value 0 to 255, and strings that QSettings'
    // text format would otherwise read as a byte array, a list or trimmed text, plus an empty
    // string.
    void roundTripThroughTheFile() {
        std::vector<std::pair<std::string, Bytes>> binaries = {
            {"General", General{}.toBytes()},
            {"EditOption", EditOption{}.toBytes()},
            {"Zeros", Bytes(52, 0)},
            {"Every", {}},
        };
        for (int b = 0; b < 256; ++b)
            binaries.back().second.push_back(static_cast<std::uint8_t>(b));
        const std::vector<std::u16string> strings = {u"English",
                                                     u"@ByteArray(looks like one)",
                                                     u"a, b, c",
                                                     u" leading and trailing ",
                                                     u"/tmp/Orvani Software/TarvelLite Docs/",
                                                     u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD",
                                                     u""};
        {
            // The writing store lives only in this block, so the checks below read the file on
            // disk through a fresh store, not values cached in memory.
            QSettingsStore store;
            for (const auto &[name, bytes] : binaries)
                store.writeBinary("Preference", name, bytes);
            for (std::size_t i = 0; i < strings.size(); ++i)
                store.writeString("Preference", "S" + std::to_string(i), strings[i]);
            store.writeInt("", "BuildVersion", 320);
            store.writeInt("Language", "Lang2", -7);
            store.writeBinary("DefaultDictionaries", "DefaultDictionary",
                              encodeStringList({u"TA_Tamil", u"HI"}));
            QVERIFY(store.flush());
            QCOMPARE(store.location(), configFile());
        }
        QVERIFY(QFile::exists(configFile()));
        QFile file(configFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Every key lies under Workspace: the empty group gives BuildVersion directly in a
        // [Workspace] section, and the group Language gives the key Language\Lang2 there.
        QVERIFY(text.contains("[Workspace]"));
        QVERIFY(text.contains("BuildVersion=320"));
        QVERIFY(text.contains("Language\\Lang2=-7"));

        QSettingsStore again;
        for (const auto &[name, bytes] : binaries) {
            const auto read = again.readBinary("Preference", name);
            QVERIFY2(read.has_value(), name.c_str());
            QVERIFY2(*read == bytes, name.c_str());
        }
        for (std::size_t i = 0; i < strings.size(); ++i) {
            const auto read = again.readString("Preference", "S" + std::to_string(i));
            QVERIFY(read.has_value());
            QCOMPARE(QString::fromStdU16String(*read), QString::fromStdU16String(strings[i]));
        }
        QCOMPARE(again.readInt("", "BuildVersion"), std::optional<std::int32_t>(320));
        QCOMPARE(again.readInt("Language", "Lang2"), std::optional<std::int32_t>(-7));
        auto list = decodeStringList(*again.readBinary("DefaultDictionaries", "DefaultDictionary"));
        QVERIFY(list.ok());
        QCOMPARE(list->size(), std::size_t(2));
    }

    // A value written as one type and read as another reads as missing; "99999999999" is above the
    // int32 maximum of 2147483647, so readInt gives no value instead of a cut-off number.
    void valuesOfAnotherTypeReadAsMissing() {
        QSettingsStore store;
        store.writeString("Preference", "TabbedMode", u"yes");
        store.writeString("Preference", "General", u"not a record");
        store.writeBinary("Preference", "HelpLanguage", Bytes{1, 2});
        store.writeString("", "Big", u"99999999999");
        QVERIFY(store.flush());
        QSettingsStore again;
        QVERIFY(!again.readInt("Preference", "TabbedMode"));
        QVERIFY(!again.readBinary("Preference", "General"));
        QVERIFY(!again.readString("Preference", "HelpLanguage"));
        QVERIFY(!again.readInt("", "Big"));
        QVERIFY(!again.readInt("", "Missing"));
    }

    // removeAll also clears keys written by another QSettings object for the same organisation and
    // application, such as window geometry.
    void removeAllWipesTheFrameworkStateToo() {
        QSettings other(QSettings::NativeFormat, QSettings::UserScope,
                        QStringLiteral("Orvani Software"), QStringLiteral("TarvelLite"));
        other.setValue(QStringLiteral("MainWindow/geometry"), QByteArray("xyz"));
        other.sync();
        QSettingsStore store;
        store.writeInt("", "BuildVersion", 319);
        store.removeAll();
        QSettingsStore again;
        QVERIFY(!again.readInt("", "BuildVersion"));
        QSettings check(QSettings::NativeFormat, QSettings::UserScope,
                        QStringLiteral("Orvani Software"), QStringLiteral("TarvelLite"));
        QVERIFY(check.allKeys().isEmpty());
    }
};

class MessageBoxTest : public QObject {
    Q_OBJECT
  private slots:
    // presentInMessageBox blocks in the box's own event loop; the zero-time timer fires inside
    // that loop, records what the box shows and clicks No, which becomes the returned answer.
    void showsTheExactTextAndReturnsTheButtonPressed() {
        Message m;
        m.text = "Save changes to Document1?\n\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD";
        m.icon = MessageIcon::Question;
        m.buttons = MessageButtons::YesNoCancel;
        QString seenText;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenText = box->text();
            seenIcon = box->icon();
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(presentInMessageBox(m), MessageAnswer::No);
        QCOMPARE(seenText, QString::fromStdString(m.text));
        QCOMPARE(seenIcon, QMessageBox::Question);
    }
};

class StartupTest : public QObject {
    Q_OBJECT
  private slots:
    // --version and --help end the program with code 0; a file name, or --help after "--", gives
    // no exit code, so start-up goes on.
    void informationOptionsExitBeforeStartUp() {
        QCOMPARE(handleInformationOptions({"tarvellite", "--version"}), std::optional<int>(0));
        QCOMPARE(handleInformationOptions({"tarvellite", "--help"}), std::optional<int>(0));
        QCOMPARE(handleInformationOptions({"tarvellite", "a.tvl"}), std::nullopt);
        QCOMPARE(handleInformationOptions({"tarvellite", "--", "--help"}), std::nullopt);
    }

    // Start-up stops at the keyboard data check with one message: no main window, nothing written
    // or removed, and of the documents folders only Upgrade exists, so that folder is made before
    // the check.
    void missingKeyboardDataEndsStartUpBeforeTheSettings() {
        StartFolders folders(false);
        MessageLog log;
        MemorySettingsStore *store = nullptr;
        CTarvelLiteApp app(folders.environment(store));
        usePlainFrame(app, log);
        QVERIFY(!app.InitInstance({"tarvellite"}));
        QCOMPARE(log.messages.size(), std::size_t(1));
        QCOMPARE(log.messages[0].text,
                 std::string("Keyboard Data file not found. Unable to Proceed"));
        // The splash closes before a start-up message shows.
        QVERIFY(!log.splashVisible[0]);
        QVERIFY(!app.splash());
        QVERIFY(!app.mainWindow());
        QVERIFY(store->writeLog().empty());
        QCOMPARE(store->removeAllCount(), 0);
        QCOMPARE(folders.foldersBelowBase(), QStringList{"Upgrade"});
    }

    void damagedKeyboardDataEndsStartUp() {
        StartFolders folders(false);
        QFile bad(folders.program() + QStringLiteral("/Kbdentry.dat"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Eight given bytes followed by 40 zero bytes, which the keyboard data reader rejects as
        // damaged.
        bad.write(QByteArray::fromHex("fd0a0000e8030000") + QByteArray(40, '\0'));
        bad.close();
        MessageLog log;
        MemorySettingsStore *store = nullptr;
        CTarvelLiteApp app(folders.environment(store));
        usePlainFrame(app, log);
        QVERIFY(!app.InitInstance({"tarvellite"}));
        QCOMPARE(log.messages.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(log.messages[0].text).contains("damaged"));
        QVERIFY(store->writeLog().empty());
    }

    void missingRichTextComponentShowsItsMessageAfterTheSplash() {
        StartFolders folders(true);
        MessageLog log;
        MemorySettingsStore *store = nullptr;
        auto env = folders.environment(store);
        // A failing rich-text check ends start-up with a warning; the language table stays empty,
        // so this check comes before the keyboard tables are filled.
        env.richTextCheck = [] { return false; };
        CTarvelLiteApp app(std::move(env));
        usePlainFrame(app, log);
        QVERIFY(!app.InitInstance({"tarvellite"}));
        QCOMPARE(log.messages.size(), std::size_t(1));
        QCOMPARE(log.messages[0].text, std::string("Could not load the RichControl Dll."));
        QCOMPARE(log.messages[0].icon, MessageIcon::Warning);
        // The splash closes before a start-up message shows.
        QVERIFY(!log.splashVisible[0]);
        QVERIFY(!app.splash());
        QVERIFY(app.keyboardTables().languageTable.empty());
        QVERIFY(store->writeLog().empty());
        QCOMPARE(store->removeAllCount(), 0);
    }

    void theRealRichTextCheckPasses() { QVERIFY(CTarvelLiteApp::richTextComponentAvailable()); }

    // Each row replaces one hook with one that fails; every case must end start-up with the splash
    // closed and nothing written.
    void hooksThatFailEndStartUp_data() {
        QTest::addColumn<QString>("failing");
        QTest::newRow("main frame") << "frame";
        QTest::newRow("command line file") << "open";
        QTest::newRow("new document") << "new";
    }

    void hooksThatFailEndStartUp() {
        QFETCH(QString, failing);
        StartFolders folders(true);
        MessageLog log;
        MemorySettingsStore *store = nullptr;
        CTarvelLiteApp app(folders.environment(store));
        usePlainFrame(app, log);
        if (failing == "frame")
            app.hooks().createMainFrame = [](CTarvelLiteApp &) { return nullptr; };
        if (failing == "open")
            app.hooks().openDocument = [](CTarvelLiteApp &, const QString &) { return false; };
        if (failing == "new")
            app.hooks().newDocument = [](CTarvelLiteApp &) { return false; };
        // openDocument is only called for a file on the command line, so every case but "new"
        // passes one, while "new" passes none so that newDocument is called.
        const QStringList arguments =
            failing == "new" ? QStringList{"tarvellite"} : QStringList{"tarvellite", "missing.tvl"};
        QVERIFY(!app.InitInstance(arguments));
        QVERIFY(!app.splash());
        QVERIFY(store->writeLog().empty());
    }

    // A successful start opens each argument in order, finds the dictionaries once after the
    // settings are loaded, shows the window and writes nothing; closing writes the settings, and a
    // second close call writes nothing more.
    void startsShowsTheWindowAndSavesOnceOnClose() {
        StartFolders folders(true);
        MessageLog log;
        MemorySettingsStore *store = nullptr;
        CTarvelLiteApp app(folders.environment(store));
        usePlainFrame(app, log);
        QStringList opened;
        int steps = 0;
        app.hooks().openDocument = [&](CTarvelLiteApp &, const QString &path) {
            opened << path;
            return true;
        };
        app.hooks().findDictionaries = [&](CTarvelLiteApp &a) {
            // The settings are loaded by then.
            QCOMPARE(a.inputContext().currentLanguageIndex(), 0);
            ++steps;
        };
        // The app counts as busy from construction until InitInstance has finished.
        QVERIFY(app.busy());
        QVERIFY(app.InitInstance({"tarvellite", "one.tvl", "two.rtf"}));
        QVERIFY(log.messages.empty());
        QCOMPARE(steps, 1);
        QCOMPARE(opened, (QStringList{"one.tvl", "two.rtf"}));
        QVERIFY(app.mainWindow() && app.mainWindow()->isVisible());
        QVERIFY(!app.busy());
        // The splash may close after InitInstance returns, so this waits for it while events run.
        QTRY_VERIFY(!app.splash());
        // On a first run every language of the keyboard table is defined and the default font is
        // Arial.
        QCOMPARE(app.settings().definedLang,
                 static_cast<int>(app.keyboardTables().languageTable.size()));
        QCOMPARE(app.settings().defaultFont, std::u16string(u"Arial"));
        QCOMPARE(QString::fromStdString(app.documentsBase()),
                 folders.documents() + "/Orvani Software/");
        QVERIFY(folders.foldersBelowBase().contains("Backup/Temp"));
        // Nothing is written before the window closes (the first run's reset aside).
        QVERIFY(store->writeLog().empty());

        // The choice of language 3 becomes DefaultLang in the written settings, and the language
        // in use before it, 0, becomes PrevLang.
        app.inputContext().SelectLanguage(3);
        QVERIFY(app.mainWindow()->close());
        const std::size_t written = store->writeLog().size();
        QVERIFY(written > 0);
        QCOMPARE(std::get<std::int32_t>(store->values().at("Workspace/BuildVersion")), 320);
        QCOMPARE(std::get<std::int32_t>(store->values().at("Workspace/Language/DefaultLang")), 3);
        QCOMPARE(std::get<std::int32_t>(store->values().at("Workspace/Language/PrevLang")), 0);
        // A second call after the window has closed must not write again: the settings are saved
        // only once.
        app.OnClosingMainFrame();
        QCOMPARE(store->writeLog().size(), written);
    }

    // The environment has no store, so the app writes through QSettingsStore into the settings
    // file of the temporary home.
    void closingWritesTheSettingsFile() {
        QSettingsStore().removeAll();
        StartFolders folders(true);
        MessageLog log;
        CTarvelLiteApp::Environment env;
        env.programFolder = folders.program();
        env.documentsFolder = folders.documents();
        env.splashMinimumMs = 0;
        CTarvelLiteApp app(std::move(env));
        usePlainFrame(app, log);
        QVERIFY(app.InitInstance({"tarvellite"}));
        QVERIFY(!QSettingsStore().readInt("", "BuildVersion"));
        app.mainWindow()->close();
        QSettingsStore written;
        QCOMPARE(written.readInt("", "BuildVersion"), std::optional<std::int32_t>(320));
        // Read back as 88 bytes for the EditOption record and 52 bytes for PageDimensions.
        QCOMPARE(written.readBinary("Preference", "EditOption")->size(), std::size_t(88));
        QCOMPARE(written.readBinary("Preference", "PageDimensions")->size(), std::size_t(52));
    }

    // A change of the settings reaches the store at once: a program killed afterwards (kill -9)
    // starts the next time with what the user chose.
    void aSettingsChangeIsStoredAtOnce() {
        StartFolders folders(true);
        MessageLog log;
        MemorySettingsStore *store = nullptr;
        CTarvelLiteApp app(folders.environment(store));
        usePlainFrame(app, log);
        QVERIFY(app.InitInstance({"tarvellite"}));
        QVERIFY(!store->readBinary("Preference", "BackupOption"));
        // Only the parts named in the mask are expected to be written; the write happens later in
        // the event loop, which is why QTRY_VERIFY waits for it.
        app.context().changeSettings(BackupPart | GeneralPart, [](Settings &s) {
            s.backupOption.autoSave = 1;
            s.backupOption.autoSaveMinutes = 1;
            s.general.measureUnit = 0;
        });
        QTRY_VERIFY(store->readBinary("Preference", "BackupOption").has_value());
        // The stored bytes must be exactly the current records' toBytes.
        QCOMPARE(*store->readBinary("Preference", "BackupOption"),
                 app.settings().backupOption.toBytes());
        QCOMPARE(*store->readBinary("Preference", "General"), app.settings().general.toBytes());
    }

    // A termination request (SIGTERM, SIGHUP, a logout) writes what would be lost and ends the
    // program at once: no question, not even under a dialog the user is answering, and the
    // windows are left as they are (closing them would delete the recovery copies).
    void terminationWritesAndEndsWithoutAQuestion_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("dialogOpen");
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGHUP under a dialog") << SIGHUP << true;
        QTest::newRow("SIGTERM under a dialog") << SIGTERM << true;
    }
    // endProcess is replaced so the test process lives on and only records the signal; the
    // beforeTermination hook records that the recovery copies were written while the main window
    // was still shown.
    void terminationWritesAndEndsWithoutAQuestion() {
        QFETCH(int, signal);
        QFETCH(bool, dialogOpen);
        StartFolders folders(true);
        MessageLog log;
        MemorySettingsStore *store = nullptr;
        CTarvelLiteApp::Environment env = folders.environment(store);
        QStringList steps;
        env.endProcess = [&](int s) { steps << QStringLiteral("ended by %1").arg(s); };
        CTarvelLiteApp app(std::move(env));
        usePlainFrame(app, log);
        app.hooks().beforeTermination = [&](CTarvelLiteApp &a) {
            steps << QStringLiteral("copies written, window shown: %1")
                         .arg(a.mainWindow()->isVisible());
        };
        QVERIFY(app.InitInstance({"tarvellite"}));
        QSignalSpy saved(&app, &CTarvelLiteApp::settingsWritten);
        if (dialogOpen) {
            QDialog dialog(app.mainWindow());
            // The signal is raised from inside the dialog's own event loop; QTRY_COMPARE runs
            // events while waiting, so termination is handled while the dialog is still open, and
            // the dialog is only closed afterwards.
            QTimer::singleShot(0, [&] {
                std::raise(signal);
                QTRY_COMPARE(steps.size(), 2);
                steps << QStringLiteral("dialog still open: %1").arg(dialog.isVisible());
                dialog.reject();
            });
            dialog.exec();
        } else {
            std::raise(signal);
            QTRY_COMPARE(steps.size(), 2);
        }
        // The copies come first and the process end second, in every case.
        QCOMPARE(steps.mid(0, 2), (QStringList{QStringLiteral("copies written, window shown: 1"),
                                               QStringLiteral("ended by %1").arg(signal)}));
        if (dialogOpen)
            QCOMPARE(steps.value(2), QStringLiteral("dialog still open: 1"));
        // Termination writes the settings exactly once, asks no question and leaves the main
        // window open.
        QCOMPARE(saved.count(), 1);
        QVERIFY(!store->writeLog().empty());
        QVERIFY(log.messages.empty());
        QVERIFY(app.mainWindow()->isVisible());
    }
};

// HOME and XDG_CONFIG_HOME are set before QApplication is created, so QSettings and every path Qt
// works out point into the temporary home; if that folder cannot be made, the tests do not run.
int main(int argc, char **argv) {
    // A home of our own before Qt reads any path.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QApplication app(argc, argv);
    // Closing a test's main window must not make the application quit while later tests still run.
    app.setQuitOnLastWindowClosed(false);
    int failed = 0;
    {
        SettingsStoreTest t;
        // qExec returns how many tests failed; OR-ing the counts gives a nonzero exit code if any
        // class had a failure.
        failed |= QTest::qExec(&t, argc, argv);
    }
    {
        MessageBoxTest t;
        failed |= QTest::qExec(&t, argc, argv);
    }
    {
        StartupTest t;
        failed |= QTest::qExec(&t, argc, argv);
    }
    return failed;
}

#include "app_ui_test.moc"
