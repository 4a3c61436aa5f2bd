#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace tarvellite::ui {

/// A bar at the top of a document's window saying that its file was not read exactly as
/// written: the first line always, the list of what was changed on demand ("Details"), and
/// "Dismiss" to put it away. It takes no focus from the text and stops nothing.
class ReadWarningBar : public QFrame {
    Q_OBJECT
  public:
    explicit ReadWarningBar(QWidget *parent = nullptr);

    /// Shows `warnings` (first line a summary, then one line a kind); hides for empty text.
    void showWarnings(const QString &warnings);
    /// The text shown, details included.
    QString text() const { return warnings_; }
    bool detailsShown() const;

  private:
    void toggleDetails();

    QLabel *summary_;
    QLabel *details_;
    QPushButton *detailsButton_;
    QPushButton *dismissButton_;
    QString warnings_;
};

} // namespace tarvellite::ui
