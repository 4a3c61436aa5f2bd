#pragma once

#include "core/spelling/dictionary.h"
#include "core/spelling/spell_walk.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;

namespace tarvellite {
class CKbdEdit;
}

namespace tarvellite::ui {

class AppContext;
class FrameServices;

/// The spell checker form: the user picks a dictionary and a direction, presses Start, and the
/// form walks the active document word by word, stopping at each word its dictionary rejects
/// with suggestions to change it, or to ignore it or add it to the user dictionary.
///
/// Each word is checked with the dictionary of its own script, so a document that mixes
/// languages is checked in one pass; the dictionary box shows the dictionary of the word on
/// show, and a dictionary picked there becomes the one for its language. The suggestions are
/// listed in the order the dictionary gives them, the closest first.
///
/// A long walk runs in slices from the event loop, so the window stays responsive and Cancel
/// works while it runs.
class CSpellCheckDialog : public QWidget {
    Q_OBJECT
  public:
    CSpellCheckDialog(AppContext &context, FrameServices &frame, QWidget *parent = nullptr);
    ~CSpellCheckDialog() override;

    /// Words per slice of the walk.
    static constexpr int sliceWords = 2000;

    bool idle() const { return !walk_ || !walk_->running(); }
    /// The dictionary of the word on show (or of the language picked last), empty when none
    /// loaded.
    const CDictionary &dictionary() const;
    CKbdEdit *wordEdit() const { return edit_; }

  private:
    class DocumentText;

    void fillDictionaries();
    bool loadSelectedDictionary();
    /// The loaded dictionary for `code` ("TA", "EN", ...), loading it on first use; null when
    /// the language has none or it does not load (said once per language).
    CDictionary *dictionaryOf(const std::string &code);
    /// The dictionary for a word, by the script of its first unit; null when there is none.
    CDictionary *dictionaryFor(std::u16string_view word);
    bool accepts(std::u16string_view word);
    void reset(int direction);
    void start();
    void runSlices();
    void showFound();
    void endSession(bool report = true);
    bool sessionViewChanged();
    void ignore();
    void ignoreAll();
    void addToDictionary();
    void change(bool all);
    void cancel();
    void userWordsChanged(const QString &path);

    AppContext &context_;
    FrameServices &frame_;
    struct Loaded {
        int index = -1;
        std::unique_ptr<CDictionary> dictionary; ///< null when it did not load
    };
    std::map<std::string, Loaded> loaded_; ///< by language code
    std::map<std::string, int> chosen_;    ///< the box's choice per language code
    std::string currentCode_;
    QPointer<QTextEdit> sessionEdit_;
    std::unique_ptr<DocumentText> text_;
    std::unique_ptr<SpellWalk> walk_;
    int startSelection_ = 0;
    bool announcing_ = false;

    CKbdEdit *edit_;
    QListWidget *suggestions_;
    QComboBox *dictionaries_;
    QComboBox *direction_;
    QProgressBar *progress_;
    QPushButton *startButton_;
    QPushButton *ignoreAllButton_;
    QPushButton *addButton_;
    QPushButton *changeButton_;
    QPushButton *changeAllButton_;
    QPushButton *cancelButton_;
    QCheckBox *marks_;
    QTimer *slices_;
};

} // namespace tarvellite::ui
