// Key events through the routing into a document, a CKbdEdit and a CKbdCombo, and modifier
// keys whose release went to another window.

#include "core/input/keyboard_data.h"
#include "layout_source.h"
#include "ui/input/caps_lock.h"
#include "ui/input/input_router.h"
#include "ui/input/kbd_fields.h"

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarvellite;

namespace {

// A language with one layout key: k types k, and Shift with k types K.
constexpr std::string_view latin = R"(
language "Latin"
code EN
keyboard "Plain" typewriter
k k K
)";

// Devanagari with the word-end virama rule, a typewriter and a phonetic keyboard.
constexpr std::string_view devanagari = R"(
language "Test"
code HI
virama-mode 1
virama ्
consonants क ह
vowels अ आ इ ई उ ऊ ए ऐ ओ औ
signs - ा ि ी ु ू े ै ो ौ
keyboard "Phonetic" phonetic selected
k क्     ख
m म्
l ल्
n न्
y य्     ऐ|ै
a अ      आ|ा
i इ|ि    ई|ी
u उ|ु    ऊ|ू
e ए|े    ऐ|ै
o ओ|ो    औ|ौ
1 १      -      \u200C
keyboard "Typewriter" typewriter
k क      ख
j ि      ी
d ्
)";

// Each parse result is dereferenced without a check, so a layout that fails to parse ends the run.
// The order of the list fixes the indexes: Latin is language 0 and the Devanagari test language is
// language 1, which useKeyboard(1, …) relies on.
KeyboardTables makeTables() {
    std::vector<LanguageSource> langs;
    for (std::string_view src : {latin, devanagari})
        langs.push_back(*parseLayoutSource(src, "test"));
    return assembleTables(langs);
}

class Hooks : public DocumentKeyHooks {
  public:
    void toggleItalic() override { ++italic; }
    void toggleBullets() override { ++bullets; }
    int italic = 0, bullets = 0;
};

} // namespace

class InputRoutingTest : public QObject {
    Q_OBJECT

  private:
    // Members are built in declaration order: tables_, then context_, which refers to tables_,
    // then engine_, which refers to context_.
    KeyboardTables tables_ = makeTables();
    InputContext context_{tables_};
    TranslationEngine engine_{context_};
    std::unique_ptr<InputRouter> router_;
    std::unique_ptr<QMainWindow> window_;
    QTextEdit *doc_ = nullptr;
    CKbdEdit *edit_ = nullptr;
    CKbdCombo *combo_ = nullptr;
    QAction *save_ = nullptr;
    QAction *find_ = nullptr;
    Hooks hooks_;

    // Types keys as a person does: Shift held for the characters that need it.
    static void type(QWidget *w, const char *keys) {
        for (const char *p = keys; *p; ++p) {
            // '\b' in a key string stands for Backspace.
            if (*p == '\b') {
                QTest::keyClick(w, Qt::Key_Backspace);
                continue;
            }
            // A negative value means the character has no key. Shift is added only when the key's
            // shifted character is this one, so 'K' is sent with Shift and 'k' without.
            const int k = charToKeyTable(static_cast<unsigned char>(*p));
            const bool shift = k >= 0 && keyShiftedChar(k) == *p;
            QTest::keyClick(w, *p, shift ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }
    void useKeyboard(int language, int keyboard) {
        context_.SelectLanguage(language);
        context_.SelectKeyboard(keyboard);
    }

  private slots:
    // A single window holds all three targets and two actions, Save on Ctrl+S and Find on Ctrl+F,
    // so a Ctrl key can be seen reaching either the layout or the program. Caps Lock is forced off
    // so the host's real lock state cannot change the results.
    void initTestCase() {
        router_ = std::make_unique<InputRouter>(context_, engine_);
        window_ = std::make_unique<QMainWindow>();
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        doc_ = new QTextEdit;
        edit_ = new CKbdEdit;
        combo_ = new CKbdCombo;
        layout->addWidget(doc_);
        layout->addWidget(edit_);
        layout->addWidget(combo_);
        window_->setCentralWidget(central);
        save_ = window_->addAction("Save");
        save_->setShortcut(QKeySequence("Ctrl+S"));
        find_ = window_->addAction("Find");
        find_->setShortcut(QKeySequence("Ctrl+F"));
        router_->setMainWindow(window_.get());
        // The document gets hooks_, so its formatting shortcuts are counted. CKbdEdit and
        // CKbdCombo are not attached.
        router_->attachDocument(doc_, &hooks_);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        CapsLock::setOverride(false);
    }

    // Every test starts with empty fields, language 1 with keyboard 0 (the phonetic one) selected,
    // and focus in the document.
    void init() {
        doc_->clear();
        edit_->clear();
        combo_->clearEditText();
        useKeyboard(1, 0);
        doc_->setFocus();
    }

    // document is what both the rich document and CKbdEdit must show, and field is what the combo
    // must show. The two differ only where composition rules apply.
    void typesInEveryKindOfField_data() {
        QTest::addColumn<int>("keyboard");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("field");
        // clang-format off
        QTest::newRow("phonetic word")               << 0 << "kamal"  << "कमल्"  << "कमल्";
        // A space after a word-final consonant removes its virama: "kamal " gives कमल with no
        // virama.
        QTest::newRow("word-end virama goes")        << 0 << "kamal " << "कमल "  << "कमल ";
        QTest::newRow("vowel signs")                 << 0 << "kikuke" << "किकुके" << "किकुके";
        // A single k types क्, and one Backspace removes all of it, leaving the field empty.
        QTest::newRow("Backspace after virama")      << 0 << "k\b"    << ""      << "";
        // "ki" gives कि, and Backspace removes only the vowel sign, leaving क.
        QTest::newRow("Backspace takes one unit")    << 0 << "ki\b"   << "क"     << "क";
        QTest::newRow("no auto virama outside Tamil") << 1 << "kk"    << "कक"    << "कक";
        QTest::newRow("typewriter sign")             << 1 << "kj"     << "कि"    << "कि";
        // In the combo the d's virama stays and the sign follows it, giving क्ि, while the other
        // two fields combine them into कि.
        QTest::newRow("combo gets no composition")   << 1 << "kdj"    << "कि"    << "क्ि";
        // clang-format on
    }
    // The same keys go to each widget in turn, and each widget starts empty because of init.
    void typesInEveryKindOfField() {
        QFETCH(int, keyboard);
        QFETCH(QString, keys);
        QFETCH(QString, document);
        QFETCH(QString, field);
        useKeyboard(1, keyboard);
        const QByteArray k = keys.toLatin1();
        doc_->setFocus();
        type(doc_, k.constData());
        QCOMPARE(doc_->toPlainText(), document);
        edit_->setFocus();
        type(edit_, k.constData());
        // The single-line field is not a combo box: it gets the composition rules.
        QCOMPARE(edit_->text(), document);
        combo_->setFocus();
        type(combo_, k.constData());
        QCOMPARE(combo_->currentText(), field);
    }

    // The k types क्, then the a turns it into क. Each undo reverses one key: first back to क्,
    // then to empty.
    void oneUndoStepPerKey() {
        type(doc_, "ka");
        QCOMPARE(doc_->toPlainText(), QString("क"));
        doc_->undo();
        QCOMPARE(doc_->toPlainText(), QString("क्"));
        doc_->undo();
        QCOMPARE(doc_->toPlainText(), QString());
    }

    // On the typewriter keyboard k is typed red, then j types its sign ि while blue is current,
    // then k is typed blue. The cursor at position 2 reports the format of the sign at index 1,
    // which must be red like its consonant, and position 3 reports the second क, blue.
    void signTakesTheFormatOfItsConsonant() {
        useKeyboard(1, 1);
        QTextCharFormat red;
        red.setForeground(Qt::red);
        doc_->setCurrentCharFormat(red);
        type(doc_, "k");
        QTextCharFormat blue;
        blue.setForeground(Qt::blue);
        doc_->setCurrentCharFormat(blue);
        type(doc_, "jk");
        QTextCursor c(doc_->document());
        c.setPosition(2);
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
        c.setPosition(3);
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::blue));
    }

    // F3 steps the keyboard and works from CKbdEdit as well as the document. F2 twice comes back
    // to language 1 across the two languages, and two F4 presses also end on language 1. All six
    // presses emit inputSelectionCycled, and none of them types text.
    void functionKeysCycleLanguageAndKeyboard() {
        QCOMPARE(context_.currentLanguageIndex(), 1);
        QSignalSpy cycled(router_.get(), &InputRouter::inputSelectionCycled);
        QCOMPARE(context_.currentKeyboardIndex(), 1);
        QTest::keyClick(doc_, Qt::Key_F3);
        QCOMPARE(context_.currentKeyboardIndex(), 2);
        QTest::keyClick(edit_, Qt::Key_F3);
        QCOMPARE(context_.currentKeyboardIndex(), 1);
        QTest::keyClick(doc_, Qt::Key_F2);
        QCOMPARE(context_.currentLanguageIndex(), 0);
        QTest::keyClick(doc_, Qt::Key_F2);
        QCOMPARE(context_.currentLanguageIndex(), 1);
        QTest::keyClick(doc_, Qt::Key_F4);
        QTest::keyClick(doc_, Qt::Key_F4);
        QCOMPARE(context_.currentLanguageIndex(), 1);
        QCOMPARE(cycled.count(), 6);
        QVERIFY(doc_->toPlainText().isEmpty());
    }

    void ctrlKeysGoToTheLayoutOrTheProgram() {
        QSignalSpy saved(save_, &QAction::triggered);
        QSignalSpy found(find_, &QAction::triggered);
        QWindow *w = window_->windowHandle();
        // The keys go to the QWindow, as real input does. Ctrl+S reaches the Save action because
        // the layout gives it nothing.
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saved.count(), 1);
        QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
        // Ctrl+1 types the character the phonetic layout lists in the last column of its 1 line,
        // instead of reaching the program.
        QCOMPARE(doc_->toPlainText(), QString(QChar(0x200C)));
        QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
        // In the document, Ctrl+F does not trigger Find.
        QCOMPARE(found.count(), 0);
        QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(hooks_.italic, 1);
        QCOMPARE(hooks_.bullets, 1);
        // Outside the document, Ctrl+F is the program's when the layout gives it nothing.
        edit_->setFocus();
        QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(found.count(), 1);
        QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(edit_->text(), QString(QChar(0x200C)));
    }

    void comboKeepsItsSelectionAcrossFocus() {
        combo_->setFocus();
        type(combo_, "kamal");
        QTest::keyClick(combo_, Qt::Key_Left);
        // "kamal" gives कमल्, 4 UTF-16 units. Left moves over ल् as a single step, from 4 to 2.
        QCOMPARE(combo_->savedEditSelection(), std::make_pair(2, 2));
        QTest::keyClick(combo_, Qt::Key_End);
        edit_->setFocus(Qt::TabFocusReason);
        combo_->setFocus(Qt::TabFocusReason);
        // After End and a round trip of Tab focus, the saved selection is still the caret at 4.
        QCOMPARE(combo_->savedEditSelection(), std::make_pair(4, 4));
        type(combo_, "a");
        // The a after ल् drops its virama, so the caret restored at 4 is where typing resumed.
        QCOMPARE(combo_->currentText(), QString("कमल"));
    }

    void aModifierReleasedInADialogIsLetGo_data() {
        QTest::addColumn<int>("modifier");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Ctrl (Ctrl+O, Escape)") << int(Qt::Key_Control) << QString("क्");
        // Both rows expect क्, the phonetic k with no modifier applied.
        QTest::newRow("Shift") << int(Qt::Key_Shift) << QString("क्");
    }
    void aModifierReleasedInADialogIsLetGo() {
        // The key went down in the document, a dialog took the keyboard and the release went
        // there (or to a window the dialog blocked): back in the document, keys type again.
        QFETCH(int, modifier);
        QFETCH(QString, typed);
        useKeyboard(1, 0);
        // Makes the router's modifier query report no modifiers held, as it would after the
        // physical key was released somewhere else, because the release itself never reaches the
        // document.
        router_->setModifierQuery([] { return Qt::KeyboardModifiers(); });
        QTest::keyPress(doc_, Qt::Key(modifier));
        QVERIFY(context_.modifiers().ctrlLatch || context_.modifiers().shiftLatch);
        {
            QDialog dialog(window_.get());
            // Rejects the dialog as soon as its event loop starts, so exec returns without user
            // input.
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
            dialog.exec();
        }
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        doc_->setFocus();
        // Once the document has focus again, both latches must be cleared, even though no release
        // event arrived.
        QCOMPARE(context_.modifiers().ctrlLatch, 0);
        QCOMPARE(context_.modifiers().shiftLatch, 0);
        type(doc_, "k");
        QCOMPARE(doc_->toPlainText(), typed);
        // Restores the default modifier query so later tests read the real keyboard state.
        router_->setModifierQuery({});
    }

    // With Caps Lock on, k takes its Shift-layer ख. With it off again, k gives क्.
    void capsLockSelectsTheShiftLayer() {
        CapsLock::setOverride(true);
        type(doc_, "k");
        CapsLock::setOverride(false);
        type(doc_, "k");
        QCOMPARE(doc_->toPlainText(), QString("खक्"));
    }
};

QTEST_MAIN(InputRoutingTest)
#include "input_routing_test.moc"
