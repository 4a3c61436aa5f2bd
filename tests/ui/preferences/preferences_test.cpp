// The preferences sheet through its real widgets: each checked field's limits and messages,
// Apply, OK and Cancel, pages never shown, the effects on the running program, and page setup
// in each unit stored as the settings record.

#include "core/app/messages.h"
#include "core/app/paper_sizes.h"
#include "ui/app/app_context.h"
#include "ui/document/tarvellite_doc.h"
#include "ui/document/tarvellite_view.h"
#include "ui/mainwindow/main_frame.h"
#include "ui/preferences/preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvellite;
using namespace tarvellite::ui;

namespace {

struct Messages {
    std::vector<Message> shown;
    ScopedMessagePresenter presenter{[this](const Message &m) {
        shown.push_back(m);
        return m.defaultAnswer;
    }};
};

// Shows the page before fetching it, so the page is set up as the user would meet it; qobject_cast
// yields null if the page at that index is not a Page.
template <class Page> Page *openPage(CPreferences &sheet, int index) {
    sheet.showPage(index);
    return qobject_cast<Page *>(sheet.page(index));
}

// Acts as the user would: setText alone emits no textEdited, so both signals are emitted by hand,
// textEdited first and editingFinished last, as when a value is typed and the field is then left.
void typeInto(QLineEdit *edit, const QString &text) {
    edit->setText(text);
    emit edit->textEdited(text);
    emit edit->editingFinished();
}

// Indexes of the pages in the settings sheet; a sheet in page-setup mode holds one page, opened as
// index 0.
enum PageIndex { GeneralPage = 0, PageSetupPage = 1, Folders = 2, Editing = 3 };

} // namespace

class PreferencesTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test. A fresh context means settings changed by one test never reach the
    // next, and every user folder points at the temporary home, which lives as long as the test
    // object.
    void init() {
        context_ = std::make_unique<AppContext>();
        // The user's folders, as start-up makes them.
        Settings &s = context_->mutableSettings();
        // The folders are stored ending in a separator, as foldersMustBeFullPaths also expects of
        // a folder typed without one.
        const std::string base = home_.path().toStdString() + "/";
        s.defaultUserPath = base;
        s.picturePath = base;
        s.templatePath = base;
        s.backupPath = base;
        s.userDictionaryPath = base;
    }

    // Each row names the page, the field's object name, a value just outside its range, and the
    // exact text and caption of the refusal. For example, recent documents allows 0 to 16, so 20
    // is refused.
    void fieldsOutOfRangeAreRefusedWithTheirMessage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("recent documents")
            << int(GeneralPage) << "1130"
            << "20"
            << "Invalid Value: 20; Recent Document Value must be in the range of 0 to 16"
            << "Error setting up Recent Documents Value";
        QTest::newRow("update wait") << int(GeneralPage) << "1243"
                                     << "31"
                                     << "Invalid Value: 31; Please set a value between 1 to 30"
                                     << "Error setting-up initial Wait time for checking Update";
        QTest::newRow("undo levels")
            << int(Editing) << "1138"
            << "200"
            << "Invalid Value: 200; Undo counts must be in the range of 0 to 80"
            << "Error setting-up Undo counts Value";
        QTest::newRow("minimum letters")
            << int(Editing) << "1247"
            << "1"
            << "Invalid Value: 1; Minimum Letters Required must be in the range of 2 to 10"
            << "Error setting-up Minimum Letters Value";
    }

    void fieldsOutOfRangeAreRefusedWithTheirMessage() {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        Messages messages;
        // Puts the update wait inside 1 to 30 whatever the default, so the only field OK can
        // refuse is the one typed into.
        context_->mutableSettings().general.updateWaitMinutes = 5;
        const Settings before = context_->settings();
        CPreferences sheet(*context_, nullptr, CPreferences::Mode::Settings);
        sheet.show();
        sheet.showPage(page);
        // Fields are found by object name, which comes from the row's field column.
        auto *number = sheet.page(page)->findChild<NumberField *>(field);
        QVERIFY(number);
        // Leaving the field tells once, after the focus has settled, and puts it back there.
        typeInto(number->edit(), value);
        // QTRY lets the event loop run, because the refusal is shown only once focus has settled.
        QTRY_COMPARE(messages.shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(messages.shown[0].text), text);
        QCOMPARE(QString::fromStdString(messages.shown[0].caption), caption);
        // OK refuses too: nothing is stored and the sheet stays open.
        sheet.findChild<QPushButton *>(QStringLiteral("1"))->click();
        QCOMPARE(messages.shown.size(), std::size_t(2));
        QVERIFY(sheet.isVisible());
        QVERIFY(!sheet.applied());
        // Whole groups are compared, so no other General or Editing value slipped through.
        QVERIFY(context_->settings().general == before.general);
        QVERIFY(context_->settings().editOption == before.editOption);
    }

    void applyOkCancelAndPagesNeverShown() {
        Messages messages;
        const Settings before = context_->settings();
        {
            CPreferences sheet(*context_, nullptr, CPreferences::Mode::Settings);
            // Apply starts disabled and is enabled by the first change. reject then throws that
            // change away.
            QVERIFY(!sheet.applyButton()->isEnabled());
            auto *general = openPage<CPrefGeneral>(sheet, GeneralPage);
            // Index 2 of the unit list is inches, as unitChosenOnGeneralShowsOnPageSetup shows by
            // its display of 1.00.
            general->unitList()->setCurrentIndex(2);
            QVERIFY(sheet.applyButton()->isEnabled());
            sheet.reject();
        }
        QCOMPARE(context_->settings().general.measureUnit, before.general.measureUnit);

        CPreferences sheet(*context_, nullptr, CPreferences::Mode::Settings);
        auto *general = openPage<CPrefGeneral>(sheet, GeneralPage);
        general->unitList()->setCurrentIndex(2);
        typeInto(general->recentField()->edit(), QStringLiteral("4"));
        sheet.applyButton()->click();
        // applied() reports that Apply stored the values. Apply is disabled again until the next
        // change.
        QVERIFY(sheet.applied());
        QVERIFY(!sheet.applyButton()->isEnabled());
        QCOMPARE(context_->settings().general.measureUnit, 2);
        QCOMPARE(context_->settings().general.recentDocuments, 4);
        sheet.accept();
        // The folder and editing pages were never shown: their settings are as they were.
        QCOMPARE(context_->settings().backupOption, before.backupOption);
        QCOMPARE(context_->settings().defaultUserPath, before.defaultUserPath);
        QCOMPARE(context_->settings().editOption, before.editOption);
        QVERIFY(messages.shown.empty());
    }

    void appliedSettingsReachTheRunningProgram() {
        Messages messages;
        // Auto-save is set before the frame is built, so the frame starts its timer and the test
        // can see it stop.
        context_->mutableSettings().backupOption.autoSave = 1;
        CMainFrame frame(*context_);
        CTarvelLiteView *view = frame.newDocument();
        QVERIFY(frame.autoSaveTimerActive());
        // Passing the view lets the sheet push the new undo limit into the open document.
        CPreferences sheet(*context_, view, CPreferences::Mode::Settings);
        auto *edit = openPage<CPrefEdit>(sheet, Editing);
        typeInto(edit->undoField()->edit(), QStringLiteral("5"));
        typeInto(edit->lettersField()->edit(), QStringLiteral("4"));
        // Choosing the standard editing button stores enhancedEditing as 0.
        edit->standardButton()->setChecked(true);
        auto *folders = openPage<CPrefFolder>(sheet, Folders);
        folders->autoSaveBox()->setChecked(false);
        sheet.accept();
        // The open view takes the new limit, and a document made afterwards starts with it too.
        QCOMPARE(view->undoLimit(), 5);
        QCOMPARE(frame.newDocument()->undoLimit(), 5);
        QCOMPARE(context_->settings().editOption.lookAheadMinLetters, 4);
        QCOMPARE(context_->settings().editOption.enhancedEditing, 0);
        // Turning auto-save off on the folder page stops the frame's running timer at accept.
        QVERIFY(!frame.autoSaveTimerActive());
        QVERIFY(messages.shown.empty());
    }

    void autoSaveMinutesAndLookAheadSwitch() {
        context_->mutableSettings().editOption.undoLevels = 200; // stored out of range
        CPreferences sheet(*context_, nullptr, CPreferences::Mode::Settings);
        auto *folders = openPage<CPrefFolder>(sheet, Folders);
        // Auto-save minutes out of range are clamped rather than refused: 0 becomes 1 and 150
        // becomes 99. The test shows no presenter, so any message here would show as a real
        // dialog.
        typeInto(folders->autoSaveField()->edit(), QStringLiteral("0"));
        QCOMPARE(folders->autoSaveField()->value(), 1);
        typeInto(folders->autoSaveField()->edit(), QStringLiteral("150"));
        QCOMPARE(folders->autoSaveField()->value(), 99);
        auto *edit = openPage<CPrefEdit>(sheet, Editing);
        // The stored 200 is outside 0 to 80, so the page shows 40 instead, and accept stores that
        // 40.
        QCOMPARE(edit->undoField()->value(), 40);
        edit->lookAheadBox()->setChecked(false);
        // Unchecking look-ahead disables the letters field. Checking it again sets the field to 2,
        // the lowest allowed value.
        QVERIFY(!edit->lettersField()->isEnabled());
        edit->lookAheadBox()->setChecked(true);
        QCOMPARE(edit->lettersField()->value(), 2);
        // With look-ahead left unchecked at accept, lookAheadMinLetters is stored as 0.
        edit->lookAheadBox()->setChecked(false);
        edit->accuracySlider()->setValue(7);
        // The accuracy group's title follows the slider value.
        QCOMPARE(edit->accuracyGroup()->title(), QStringLiteral("Dictionary Accuracy Value: 7"));
        sheet.accept();
        QCOMPARE(context_->settings().backupOption.autoSaveMinutes, 99);
        QCOMPARE(context_->settings().editOption.undoLevels, 40);
        QCOMPARE(context_->settings().editOption.lookAheadMinLetters, 0);
        QCOMPARE(context_->settings().editOption.dictionaryAccuracy, 7);
    }

    void foldersMustBeFullPaths() {
        Messages messages;
        QTemporaryDir dir;
        const std::string old = context_->settings().defaultUserPath;
        CPreferences sheet(*context_, nullptr, CPreferences::Mode::Settings);
        auto *folders = openPage<CPrefFolder>(sheet, Folders);
        // Field 0 holds the default user folder and field 3 the backup folder, as the comparisons
        // below show.
        typeInto(folders->folderField(0), QStringLiteral("relative/docs"));
        typeInto(folders->folderField(3), dir.path() + QStringLiteral("/backups"));
        // accept with one relative folder shows a single message and keeps the old default folder,
        // yet still stores the valid backup folder.
        sheet.accept();
        QCOMPARE(context_->settings().defaultUserPath, old);
        QCOMPARE(messages.shown.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(messages.shown[0].text).contains("not a full path"));
        // The typed folder is stored with a separator appended.
        QCOMPARE(QString::fromStdString(context_->settings().backupPath),
                 dir.path() + QStringLiteral("/backups/"));
        // The new backup folder has its folder for recovery files at once.
        QVERIFY(QDir(dir.path() + QStringLiteral("/backups/Temp")).exists());
    }

    void unitChosenOnGeneralShowsOnPageSetup() {
        CPreferences sheet(*context_, nullptr, CPreferences::Mode::Settings);
        auto *page = openPage<CPrefDocument>(sheet, PageSetupPage);
        // The default left margin of 1440 is one inch, shown as 2.54 in centimetres.
        QCOMPARE(page->marginField(Margin::Left)->text(), QStringLiteral("2.54")); // cm
        auto *general = openPage<CPrefGeneral>(sheet, GeneralPage);
        general->unitList()->setCurrentIndex(2);
        sheet.showPage(PageSetupPage);
        // Coming back to the page redraws it in the new unit: 1440 / 1440 = 1.00 inches.
        QCOMPARE(page->marginField(Margin::Left)->text(), QStringLiteral("1.00"));
        QCOMPARE(page->unitLabel()->text(), QStringLiteral("All Measurements are in Inches"));
        // Leaving a field that was not changed changes nothing.
        emit page->marginField(Margin::Left)->editingFinished();
        QCOMPARE(page->page().margin(Margin::Left), 1440);
    }

    // Each row gives the unit index (0 millimetres, 1 centimetres, 2 inches), the size row (-1 for
    // custom), the orientation, the left margin as typed, and the bytes expected.
    void pageSetupIsStoredAsTheRecord_data() {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QByteArray>("record");
        // pageSizeIndex, width, height, left, right, top, bottom, two lengths written as 1440,
        // portrait, 1, rulerVisible, 0
        auto record = [](std::initializer_list<std::int32_t> fields) {
            QByteArray bytes;
            for (std::int32_t f : fields)
                for (int i = 0; i < 4; ++i)
                    bytes.append(char((f >> (8 * i)) & 0xFF));
            return bytes;
        };
        // 3 cm is 3 / 2.54 * 1440 = 1700.8, recorded as 1700, so the fraction is dropped rather
        // than rounded.
        QTest::newRow("A4 portrait, centimetres")
            << 1 << 1 << false << "3"
            << record({1, 11906, 16838, 1700, 1440, 1440, 1440, 1440, 1440, 1, 1, 1, 0});
        // Letter in landscape still records 12240 by 15840 in portrait order, with the portrait
        // field 0; 1.5 in * 1440 = 2160.
        QTest::newRow("Letter landscape, inches")
            << 2 << 0 << true << "1.5"
            << record({0, 12240, 15840, 2160, 1440, 1440, 1440, 1440, 1440, 0, 1, 1, 0});
        // A custom row records size index -1 and keeps the A4 dimensions it starts from; 20 mm is
        // 1133.9, recorded as 1133.
        QTest::newRow("custom, millimetres")
            << 0 << -1 << false << "20"
            << record({-1, 11906, 16838, 1133, 1440, 1440, 1440, 1440, 1440, 1, 1, 1, 0});
    }

    void pageSetupIsStoredAsTheRecord() {
        QFETCH(int, unit);
        QFETCH(int, size);
        QFETCH(bool, landscape);
        QFETCH(QString, left);
        QFETCH(QByteArray, record);
        context_->mutableSettings().general.measureUnit = unit;
        CPreferences sheet(*context_, nullptr, CPreferences::Mode::Settings);
        auto *page = openPage<CPrefDocument>(sheet, PageSetupPage);
        // The custom entry is the row after the fixed sizes, at paperSizeCount.
        page->sizeList()->setCurrentRow(size >= 0 ? size : int(paperSizeCount));
        page->landscapeButton()->setChecked(landscape);
        typeInto(page->marginField(Margin::Left), left);
        sheet.accept();
        // The record is compared byte for byte, so field order and byte order both matter.
        const Bytes stored = context_->settings().pageDimensions.toBytes();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(stored.data()), int(stored.size())),
                 record);
    }

    void pageSetupModeAppliesToTheDocument() {
        CMainFrame frame(*context_);
        CTarvelLiteView *view = frame.newDocument();
        const PageDimensions defaults = context_->settings().pageDimensions;
        CPreferences sheet(*context_, view, CPreferences::Mode::PageSetup);
        // Page-setup mode holds only the page-setup page.
        QCOMPARE(sheet.pageCount(), 1);
        auto *page = openPage<CPrefDocument>(sheet, 0);
        // With a document open, the choice goes to the document, and this button offers to make it
        // the default.
        QCOMPARE(page->applyChoiceButton()->text(), QStringLiteral("Set this as Default Option"));
        page->landscapeButton()->setChecked(true);
        sheet.accept();
        // Landscape swaps A4's 11906 by 16838 in the document, while the stored defaults stay
        // untouched.
        QCOMPARE(view->getDocument()->pageLayout().paperWidth, 16838);
        QCOMPARE(view->getDocument()->pageLayout().paperHeight, 11906);
        QCOMPARE(context_->settings().pageDimensions, defaults);

        // With no document open, page setup works on the stored defaults.
        CPreferences alone(*context_, nullptr, CPreferences::Mode::PageSetup);
        // With no view, the row chosen is stored at once as pageSizeIndex 0.
        auto *defaultsPage = openPage<CPrefDocument>(alone, 0);
        defaultsPage->sizeList()->setCurrentRow(0);
        alone.accept();
        QCOMPARE(context_->settings().pageDimensions.pageSizeIndex, 0);
    }

    // A custom page of 250 x 180 mm in landscape: leaving Width and Height untouched changes
    // nothing; a width typed is the width of the page as it lies.
    void customSizeInLandscapeTakesThePageAsItLies() {
        context_->mutableSettings().general.measureUnit = Millimetres;
        CMainFrame frame(*context_);
        CTarvelLiteView *view = frame.newDocument();
        PageLayout layout = view->getDocument()->pageLayout();
        // 250 / 25.4 * 1440 = 14173.2. 10205 is shown as 10205 / 1440 * 25.4 = 180.005, which is
        // "180.00".
        layout.paperWidth = 14173;  // 250 mm
        layout.paperHeight = 10205; // 180 mm
        view->ApplyPageLayout(&layout, true);
        {
            CPreferences sheet(*context_, view, CPreferences::Mode::PageSetup);
            auto *page = openPage<CPrefDocument>(sheet, 0);
            // The page is wider than it is tall, so the sheet opens with landscape checked.
            QVERIFY(page->landscapeButton()->isChecked());
            QCOMPARE(page->widthField()->text(), QStringLiteral("250.00"));
            QCOMPARE(page->heightField()->text(), QStringLiteral("180.00"));
            // Leaving untouched fields must not convert "250.00" and "180.00" back, because that
            // would round 14173 and 10205.
            emit page->widthField()->editingFinished();
            emit page->heightField()->editingFinished();
            QCOMPARE(page->widthField()->text(), QStringLiteral("250.00"));
            QCOMPARE(page->heightField()->text(), QStringLiteral("180.00"));
            sheet.accept();
            QCOMPARE(view->getDocument()->pageLayout().paperWidth, 14173);
            QCOMPARE(view->getDocument()->pageLayout().paperHeight, 10205);
        }
        CPreferences sheet(*context_, view, CPreferences::Mode::PageSetup);
        auto *page = openPage<CPrefDocument>(sheet, 0);
        // 240 mm is 13606.3, kept as 13606. That shows back as 13606 / 1440 * 25.4 = 239.9947,
        // which is "239.99". The height is untouched.
        typeInto(page->widthField(), QStringLiteral("240"));
        QCOMPARE(page->widthField()->text(), QStringLiteral("239.99"));
        QCOMPARE(page->heightField()->text(), QStringLiteral("180.00"));
        sheet.accept();
        QCOMPARE(view->getDocument()->pageLayout().paperWidth, 13606);
        QCOMPARE(view->getDocument()->pageLayout().paperHeight, 10205);
    }

    // A stored font that is not installed stays stored until the user picks another; the page
    // names the face text is drawn in beside it.
    void defaultFontIsStoredOnlyWhenChosen() {
        const QString missing = QStringLiteral("No Such Face Here");
        context_->mutableSettings().defaultFont = missing.toStdU16String();
        context_->mutableSettings().defaultFontSize = u"13";
        {
            CPreferences sheet(*context_, nullptr, CPreferences::Mode::Settings);
            auto *general = openPage<CPrefGeneral>(sheet, GeneralPage);
            // The label names the stored face and the family that QFontInfo reports Qt actually
            // draws in.
            QVERIFY(general->fontSubstituteLabel()->text().contains(missing));
            QVERIFY(general->fontSubstituteLabel()->text().contains(
                QFontInfo(QFont(missing)).family()));
            auto *page = openPage<CPrefDocument>(sheet, PageSetupPage);
            // A change on another page shows that accept stores the rest while the font stays as
            // stored; 3 cm gives 1700.
            typeInto(page->marginField(Margin::Left), QStringLiteral("3"));
            sheet.accept();
        }
        QCOMPARE(QString::fromStdU16String(context_->settings().defaultFont), missing);
        QCOMPARE(context_->settings().defaultFontSize, std::u16string(u"13"));
        QCOMPARE(context_->settings().pageDimensions.marginLeft, 1700);

        CPreferences sheet(*context_, nullptr, CPreferences::Mode::Settings);
        auto *general = openPage<CPrefGeneral>(sheet, GeneralPage);
        // Picks an index other than the current one, so the font list really changes.
        const int other = general->fontList()->currentIndex() == 0 ? 1 : 0;
        general->fontList()->setCurrentIndex(other);
        general->sizeList()->setCurrentIndex(3);
        sheet.accept();
        // The stored name is at most the first 31 characters of the chosen face.
        QCOMPARE(QString::fromStdU16String(context_->settings().defaultFont),
                 general->fontList()->itemText(other).left(31));
        // Size row 3 is stored as "10".
        QCOMPARE(context_->settings().defaultFontSize, std::u16string(u"10"));
    }

  private:
    // Created once for the test object and shared by every test; init points the folders at it.
    QTemporaryDir home_;
    std::unique_ptr<AppContext> context_;
};

QTEST_MAIN(PreferencesTest)
#include "preferences_test.moc"
