// The on-screen keyboard: clicked keys type what typed keys type, the latches hold for one
// character, the caret and focus stay where they were, and the lists follow the selection.

#include "core/app/settings.h"
#include "core/input/keyboard_data.h"
#include "core/input/translation_engine.h"
#include "ui/app/app_context.h"
#include "ui/app/frame_services.h"
#include "ui/input/caps_lock.h"
#include "ui/input/input_router.h"
#include "ui/input/kbd_dialog.h"
#include "ui/input/kbd_fields.h"
#include "ui/input/my_tooltip.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace tarvellite;
using namespace tarvellite::ui;

namespace {

// Records the status text and counts menu rebuilds. activeDocumentEdit returns view, which the
// test sets to clicked_, the edit the clicked keys are expected to reach.
class StubFrame : public FrameServices {
  public:
    bool SetDictionaryStatus(const QString &text) override {
        status = text;
        return true;
    }
    void BuildKeyboardMenu() override { ++menuBuilds; }
    int MarkLoadedDictionary(int index) override { return index; }
    QWidget *GetFloatingKeyboardFrame() const override { return nullptr; }
    QTextEdit *activeDocumentEdit() const override { return view; }
    void OpenOrInsertFile(const QString &) override {}
    QFont statusFont() const override { return {}; }

    QTextEdit *view = nullptr;
    QString status;
    int menuBuilds = 0;
};

// The character keys in dialog order: a key's id is firstKeyId plus its position in this string.
constexpr char normal[] = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./";

// A key's caption as its slots hold it: a sign shown on a dotted circle without the circle.
QString plain(QString caption) {
    // Removes every U+25CC and turns && back into &, undoing the ampersand escaping of button
    // text.
    return caption.remove(QChar(0x25CC)).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// A character that is not in normal, such as the space, gets id 1058, which the tests click as the
// space key.
int keyIdOf(char c) {
    const char *p = std::strchr(normal, c);
    return p ? CKbdDialog::firstKeyId + int(p - normal) : 1058;
}

} // namespace

class KbdDialogTest : public QObject {
    Q_OBJECT

    KeyboardTables tables_;
    Settings settings_;
    // These are built in initTestCase after the data loads, because each of them needs the tables.
    std::unique_ptr<InputContext> input_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<TranslationEngine> engine_;
    std::unique_ptr<InputRouter> router_;
    StubFrame frame_;
    std::unique_ptr<QMainWindow> window_;
    QTextEdit *typed_ = nullptr;
    QTextEdit *clicked_ = nullptr;
    CKbdCombo *combo_ = nullptr;
    CKbdDialog *dialog_ = nullptr;

    void click(int id) { QTest::mouseClick(dialog_->key(id), Qt::LeftButton); }
    void clickText(const char *keys) {
        for (const char *p = keys; *p; ++p)
            click(keyIdOf(*p));
    }

  private slots:
    void initTestCase() {
        // Loads the shipped keyboard data. The tests use languages 0, 1 and 3 and the last
        // language, hence the minimum of four.
        QVERIFY(LoadKeyboardData(TARVELLITE_PROGRAM_DIR, tables_));
        QVERIFY(tables_.languageTable.size() >= 4);
        // A language the data allows but that has no keyboard of its own.
        tables_.languageTable.back().keyboardsInLanguage = 0;
        input_ = std::make_unique<InputContext>(tables_);
        context_ = std::make_unique<AppContext>(settings_, tables_, *input_);
        engine_ = std::make_unique<TranslationEngine>(*input_);
        router_ = std::make_unique<InputRouter>(*input_, *engine_);
        context_->setInputRouter(router_.get());
        CapsLock::setOverride(false);

        window_ = std::make_unique<QMainWindow>();
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        typed_ = new QTextEdit;
        clicked_ = new QTextEdit;
        combo_ = new CKbdCombo;
        dialog_ = new CKbdDialog(*context_, frame_);
        for (QWidget *w : std::initializer_list<QWidget *>{typed_, clicked_, combo_, dialog_})
            layout->addWidget(w);
        window_->setCentralWidget(central);
        router_->setMainWindow(window_.get());
        // Both edits are attached without hooks, so the formatting shortcuts do nothing here.
        router_->attachDocument(typed_, nullptr);
        router_->attachDocument(clicked_, nullptr);
        frame_.view = clicked_;
        // Fills the language list before the window shows, so the list checks start from the full
        // table.
        dialog_->FillLanguageList();
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    // Each test starts at language 0, keyboard 0, with empty fields, Caps Lock forced off and
    // focus in clicked_.
    void init() {
        typed_->clear();
        clicked_->clear();
        combo_->clearEditText();
        input_->SelectLanguage(0);
        input_->SelectKeyboard(0);
        CapsLock::setOverride(false);
        clicked_->setFocus();
    }

    // For every language and keyboard of the shipped data, clicking keys gives the text that
    // typing the same keys gives, and the caret and focus stay in the document.
    void clicksTypeWhatKeysType() {
        // Letters, a digit, punctuation, brackets and spaces, so both composed text and plain
        // symbols are compared.
        const char *keys = "kamala nilai; ki1 tu.' ppo [x]";
        // Stops before the last language, which initTestCase left without keyboards.
        for (int l = 0; l + 1 < int(tables_.languageTable.size()); ++l) {
            for (int k = 0; k < tables_.languageTable[l].keyboardsInLanguage; ++k) {
                input_->SelectLanguage(l);
                input_->SelectKeyboard(k);
                typed_->clear();
                clicked_->clear();
                typed_->setFocus();
                for (const char *p = keys; *p; ++p)
                    QTest::keyClick(typed_, *p);
                clicked_->setFocus();
                clickText(keys);
                QCOMPARE(clicked_->toPlainText(), typed_->toPlainText());
                QVERIFY(!clicked_->toPlainText().isEmpty());
                // The key buttons never take focus, so focus and the caret stay at the end of
                // clicked_.
                QCOMPARE(QApplication::focusWidget(), clicked_);
                QCOMPARE(clicked_->textCursor().position(), int(clicked_->toPlainText().size()));
            }
        }
    }

    // Shift and Ctrl latch for exactly one clicked character, a space included; both Shift
    // buttons show the latch.
    void latchesHoldForOneCharacter() {
        // Ids 1052 and 1053 are the two Shift buttons. Latching through either one checks both.
        QPushButton *shift = dialog_->key(1052);
        QPushButton *otherShift = dialog_->key(1053);
        click(1052);
        QVERIFY(shift->isChecked() && otherShift->isChecked());
        QCOMPARE(input_->modifiers().shiftLatch, 1);
        // The first k is shifted and the second is not, so the latch lasted exactly one character.
        clickText("kk");
        QCOMPARE(clicked_->toPlainText(), QStringLiteral("Kk"));
        QVERIFY(!shift->isChecked() && !otherShift->isChecked());

        // Latched through the other Shift button, the latch is spent by a space, and the next k is
        // small.
        click(1053);
        click(1058); // space
        QCOMPARE(input_->modifiers().shiftLatch, 0);
        QVERIFY(!shift->isChecked());
        // 1059 is the Ctrl latch, and a clicked space spends it too, still typing a space.
        click(1059);
        QCOMPARE(input_->modifiers().ctrlLatch, 1);
        click(1058);
        QCOMPARE(input_->modifiers().ctrlLatch, 0);
        QVERIFY(!dialog_->key(1059)->isChecked());
        clickText("k");
        // Kk, then the space under Shift, then the space under Ctrl, then a plain k.
        QCOMPARE(clicked_->toPlainText(), QStringLiteral("Kk  k"));

        // Caps Lock with a latched Shift types the small letter.
        CapsLock::setOverride(true);
        click(1052);
        clickText("kk");
        // Caps Lock and the Shift latch cancel for one key: k, then Caps Lock alone gives K.
        QCOMPARE(clicked_->toPlainText().right(2), QStringLiteral("kK"));
    }

    // Each clicked character is one undo step.
    void oneUndoStepPerClick() {
        // Records the text after each clicked key in language 3. Undo then walks back from the
        // third entry to the first, one step per click.
        input_->SelectLanguage(3);
        QStringList after;
        for (const char *keys : {"k", "a", "k", "i"}) {
            clickText(keys);
            after << clicked_->toPlainText();
        }
        for (int i = after.size() - 2; i >= 0; --i) {
            clicked_->undo();
            QCOMPARE(clicked_->toPlainText(), after[i]);
        }
    }

    // With a combo box as the target, clicked keys land where its caret was, although the
    // document holds the focus.
    void comboTargetKeepsItsCaret() {
        combo_->setFocus();
        QTest::keyClicks(combo_, "abcd");
        combo_->lineEdit()->setCursorPosition(2);
        combo_->saveEditSelection();
        // textTarget reports the combo while the combo has focus and a saved selection.
        QCOMPARE(dialog_->textTarget(), combo_);
        clickText("xy");
        // The clicked keys go in at the saved caret 2 of "abcd", giving abxycd. Backspace (1048)
        // then removes the y before the caret.
        QCOMPARE(combo_->currentText(), QStringLiteral("abxycd"));
        click(1048); // bksp
        QCOMPARE(combo_->currentText(), QStringLiteral("abxcd"));
        clicked_->setFocus();
        // With focus back in the document there is no combo target, and the click goes into
        // clicked_.
        QCOMPARE(dialog_->textTarget(), nullptr);
        clickText("z");
        QCOMPARE(clicked_->toPlainText(), QStringLiteral("z"));
    }

    // The lists follow F2/F3 and the hot keys; a language without keyboards has a disabled
    // list, and its keys type nothing.
    void listsFollowTheSelection() {
        const int languages = int(tables_.languageTable.size());
        QCOMPARE(dialog_->languageList()->count(), languages);
        const int builds = frame_.menuBuilds;
        // cycleLanguage moves to index 1, and the list follows it. It also makes the frame rebuild
        // its keyboard menu.
        input_->cycleLanguage();
        QCOMPARE(dialog_->languageList()->currentIndex(), 1);
        QVERIFY(frame_.menuBuilds > builds);
        // From the second-last language, cycling the list lands on the last one, which has no
        // keyboards. The keyboard list is then disabled with no current row, and cycling it
        // returns -1.
        input_->SelectLanguage(languages - 2);
        QCOMPARE(dialog_->cycleLanguageList(), languages - 1);
        QVERIFY(!dialog_->keyboardList()->isEnabled());
        QCOMPARE(dialog_->keyboardList()->currentIndex(), -1);
        QCOMPARE(dialog_->cycleKeyboardList(), -1);
        // With no keyboard in the language, clicked keys type nothing.
        clickText("ka");
        QCOMPARE(clicked_->toPlainText(), QString());
        // Cycling from the last language wraps to 0 and enables the keyboard list again.
        QCOMPARE(dialog_->cycleLanguageList(), 0);
        QVERIFY(dialog_->keyboardList()->isEnabled());

        input_->SelectLanguage(3);
        const int keyboards = tables_.languageTable[3].keyboardsInLanguage;
        // Runs only if language 3 has several keyboards. Choosing row 1 in the list sets the
        // language's selectedKeyboard, and cycleKeyboard then moves to 2 modulo the count, for
        // example 0 with two keyboards.
        if (keyboards > 1) {
            dialog_->keyboardList()->setCurrentIndex(1);
            QCOMPARE(input_->currentLanguage().selectedKeyboard, 1);
            input_->cycleKeyboard();
            QCOMPARE(dialog_->keyboardList()->currentIndex(), 2 % keyboards);
        }
        input_->togglePreviousLanguage();
        QCOMPARE(dialog_->languageList()->currentIndex(), input_->currentLanguageIndex());
    }

    // Captions show what a click types: Caps Lock turns every key of an Indic layout to its
    // Shift layer, and only the letter keys in English.
    void captionsFollowShiftAndCapsLock() {
        // Key 1002 is compared with caption position 1, and k with its place in normal.
        QPushButton *one = dialog_->key(1002);
        QPushButton *k = dialog_->key(keyIdOf('k'));
        // Language 0 is checked as the English case and language 3 as the Indic one.
        for (int language : {0, 3}) {
            input_->SelectLanguage(language);
            const KeyCaptionTable &t = input_->keyCaptionTable();
            const auto text = [&t](int key, int layer) {
                const std::u16string s = captionText(t, key, layer);
                return QString::fromUtf16(s.data(), qsizetype(s.size()));
            };
            const int kPos = keyIdOf('k') - CKbdDialog::firstKeyId;
            CapsLock::setOverride(false);
            dialog_->showLockStates(false, false);
            QCOMPARE(plain(one->text()), text(1, LayerNormal));
            QCOMPARE(plain(k->text()), text(kPos, LayerNormal));
            CapsLock::setOverride(true);
            dialog_->showLockStates(true, false);
            // 1050 shows the Caps Lock state.
            QVERIFY(dialog_->key(1050)->isChecked());
            QCOMPARE(plain(k->text()), text(kPos, LayerShift));
            // Under Caps Lock the digit key keeps its normal caption in language 0 only.
            QCOMPARE(plain(one->text()), text(1, language == 0 ? LayerNormal : LayerShift));
            // A latched Shift with Caps Lock shows the normal layer again. The next click toggles
            // the latch button once more.
            click(1052);
            QCOMPARE(plain(k->text()), text(kPos, LayerNormal));
            click(1052);
            CapsLock::setOverride(false);
            dialog_->showLockStates(false, true);
            // A true second argument to showLockStates makes key 1054 read OVR.
            QCOMPARE(dialog_->key(1054)->text(), QStringLiteral("OVR"));
            // The accessible name follows the caption, and falls back to the key's letter when the
            // caption is empty.
            QCOMPARE(plain(k->accessibleName()),
                     plain(k->text()).isEmpty() ? QStringLiteral("k") : plain(k->text()));
        }
        // The physical Shift key shows the Shift layer while it is held.
        const KeyCaptionTable &t = input_->keyCaptionTable();
        const auto shown = [&t](int key, int layer) {
            const std::u16string s = captionText(t, key, layer);
            return QString::fromUtf16(s.data(), qsizetype(s.size()));
        };
        // Finds the first character key whose Shift caption differs from its normal one. The bound
        // stops at the last key, so a layout with no difference fails the QVERIFY instead of
        // reading past the table.
        int differs = 0;
        while (differs < CKbdDialog::characterKeyCount - 1 &&
               shown(differs, LayerShift) == shown(differs, LayerNormal))
            ++differs;
        QVERIFY(shown(differs, LayerShift) != shown(differs, LayerNormal));
        QPushButton *key = dialog_->key(CKbdDialog::firstKeyId + differs);
        // Holding the physical Shift in the document shows the Shift layer on the key buttons, and
        // releasing it restores the normal layer.
        QTest::keyPress(clicked_, Qt::Key_Shift);
        QCOMPARE(plain(key->text()), shown(differs, LayerShift));
        QTest::keyRelease(clicked_, Qt::Key_Shift);
        QCOMPARE(plain(key->text()), shown(differs, LayerNormal));

        // The tooltip puts keyboard 0's character beside the current one, shifted first.
        const KeyCaptionTable &base = tables_.baseCaptionTable;
        const KeyCaptionTable &cur = input_->keyCaptionTable();
        const int aPos = keyIdOf('a') - CKbdDialog::firstKeyId;
        const auto q = [](const std::u16string &s) {
            return QString::fromUtf16(s.data(), qsizetype(s.size()));
        };
        // Two lines, the shifted pair first. Each line holds keyboard 0's character, then the
        // current keyboard's, padded with spaces.
        QCOMPARE(dialog_->key(keyIdOf('a'))->toolTip(),
                 QStringLiteral(" %1   %2 \n %3   %4 ")
                     .arg(q(captionText(base, aPos, LayerShift)),
                          q(captionText(cur, aPos, LayerShift)),
                          q(captionText(base, aPos, LayerNormal)),
                          q(captionText(cur, aPos, LayerNormal))));
    }

    // A key's tooltip shows in the large-font tooltip, tabs widened to four spaces.
    void largeFontTooltip() {
        QPushButton *k = dialog_->key(keyIdOf('k'));
        // A ToolTip help event sent to the key opens the dialog's own tooltip control, not the
        // standard one.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), k->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(k, &help);
        CMyToolTipCtrl *tip = dialog_->toolTipCtrl();
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->shownLabel(), k->toolTip());
        // The control uses a 26-pixel font, and a click on the key hides it.
        QCOMPARE(tip->labelFont().pixelSize(), 26);
        QTest::mouseClick(k, Qt::LeftButton);
        QVERIFY(!tip->isVisible());
        tip->showTip(QPoint(0, 0), QStringLiteral("a\tb"));
        // Each tab in the text is widened to four spaces.
        QCOMPARE(tip->shownLabel(), QStringLiteral("a    b"));
        tip->hide();
    }

    // A vowel key shows large what a click types now, the letter or after a consonant its sign,
    // with the other form small in its corner; a shifted symbol has its caption; and a click
    // types what the key shows.
    void captionsShowWhatAClickTypesNow() {
        // large is the key's caption and accessible name, corner is the small text in its
        // cornerText property, and typed is the document text after a click that follows before.
        const QString circle(QChar(0x25CC));
        const struct Case {
            int language;
            const char *keyboard;
            QString before;
            char key;
            bool shift;
            QString large, corner, typed;
        } cases[] = {
            {3, "Phonetic", "", 'u', false, "உ", circle + "ு", "உ"},
            {3, "Phonetic", "க்", 'u', false, circle + "ு", "உ", "கு"},
            {3, "Tamil99", "", 'd', false, "உ", circle + "ு", "உ"},
            {3, "Tamil99", "க", 'd', false, circle + "ு", "உ", "கு"},
            {3, "Tamil99", "", 'f', false, circle + "்", "", "்"},
            {1, "Phonetic", "", 'e', false, "ए", circle + "े", "ए"},
            {1, "Phonetic", "क्", 'e', false, circle + "े", "ए", "के"},
            {1, "Phonetic", "", 'o', false, "ओ", circle + "ो", "ओ"},
            {1, "Phonetic", "क्", 'o', false, circle + "ो", "ओ", "को"},
            {0, "US English", "", '7', true, "&", "", "&"},
            {3, "Tamil99", "", '7', true, "&", "", "&"},
        };
        for (const Case &c : cases) {
            const QString label =
                QStringLiteral("%1 %2 after \"%3\"")
                    .arg(QString::fromLatin1(c.keyboard), QString(QLatin1Char(c.key)), c.before);
            input_->SelectLanguage(c.language);
            const LANGDETAILS &language = tables_.languageTable[std::size_t(c.language)];
            // Looks up the keyboard by its name among the language's keyboards. The last match
            // wins, and -1 fails the case.
            int keyboard = -1;
            for (int j = 0; j < language.keyboardsInLanguage; ++j)
                if (tables_.keyboardTypeTable[std::size_t(language.firstKeyboard + j)].name ==
                    QString::fromLatin1(c.keyboard).toStdU16String())
                    keyboard = j;
            QVERIFY2(keyboard >= 0, c.keyboard);
            input_->SelectKeyboard(keyboard);
            clicked_->setPlainText(c.before);
            // Puts the caret at the end, so followCaret sees the character typed before.
            clicked_->moveCursor(QTextCursor::End);
            // For shifted cases, latches Shift before the captions are read.
            if (c.shift)
                click(1052);
            // Recomputes the captions from the text before the caret, so the vowel keys switch
            // between the letter and its sign.
            dialog_->followCaret();
            QPushButton *key = dialog_->key(keyIdOf(c.key));
            QVERIFY2(key->accessibleName() == c.large, qPrintable(label));
            QVERIFY2(key->property("cornerText").toString() == c.corner, qPrintable(label));
            // The button text is the large caption with & doubled for button text.
            QVERIFY2(key->text() == QString(c.large).replace("&", "&&"), qPrintable(label));
            click(keyIdOf(c.key));
            QVERIFY2(clicked_->toPlainText() == c.typed, qPrintable(label));
        }
    }

    // The character keys keep their widths whatever their captions: in every layer of every
    // language.
    void keyWidthsStayInEveryLayer() {
        // first holds the widths from the first layer drawn, the normal layer of language 0. Every
        // other language and Shift/Ctrl combination must match it exactly.
        QList<int> first;
        for (int language : {0, 1, 3}) {
            input_->SelectLanguage(language);
            for (bool shift : {false, true}) {
                for (bool ctrl : {false, true}) {
                    dialog_->RedrawKeyCaptions(shift, ctrl);
                    // Flushes posted events and activates the layout, so the widths reflect the
                    // new captions before they are measured.
                    QCoreApplication::sendPostedEvents();
                    dialog_->layout()->activate();
                    QList<int> widths;
                    for (int k = 0; k < CKbdDialog::characterKeyCount; ++k)
                        widths << dialog_->key(CKbdDialog::firstKeyId + k)->width();
                    if (first.isEmpty())
                        first = widths;
                    QCOMPARE(widths, first);
                }
            }
        }
        // Redraws the normal layer, so later tests do not start with Shift or Ctrl captions.
        dialog_->RedrawKeyCaptions(false, false);
    }

    // Every control has an object name (its id) and an accessible name that is its caption.
    void controlsAreNamed() {
        for (QPushButton *b : dialog_->findChildren<QPushButton *>()) {
            // Every button's object name is its numeric id, and each id is at least 1001.
            QVERIFY2(b->objectName().toInt() >= 1001, qPrintable(b->objectName()));
            if (!b->text().isEmpty())
                QCOMPARE(b->accessibleName(), QString(b->text()).replace("&&", "&"));
            QVERIFY(!b->accessibleName().isEmpty());
            // No button takes focus, which keeps focus and the caret in the document while keys
            // are clicked.
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        }
        // The language and keyboard lists are named by their ids too.
        QCOMPARE(dialog_->languageList()->objectName(), QStringLiteral("1080"));
        QCOMPARE(dialog_->keyboardList()->objectName(), QStringLiteral("1079"));
    }
};

QTEST_MAIN(KbdDialogTest)
#include "kbd_dialog_test.moc"
