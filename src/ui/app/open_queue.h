#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace tarvellite::ui {

/// Files handed over by later starts of the program. They wait here and are opened one at a
/// time, each only while no modal dialog or question is open and the program is not busy (a
/// document being read, written or converted), so that a file never opens inside another
/// file's message box, inside a dialog the user is answering, or in the middle of a load.
class OpenQueue : public QObject {
    Q_OBJECT
  public:
    struct Actions {
        /// Whether files must wait (the program is starting, reading or writing a document).
        std::function<bool()> busy;
        /// Opens one file; may show messages of its own.
        std::function<void(const QString &)> open;
        /// Brings the program's window to the front, once the files handed over are open.
        std::function<void()> raise;
    };

    explicit OpenQueue(Actions actions, QObject *parent = nullptr);

    /// Queues `files` (an empty list only asks for the window to come to the front).
    void add(const QStringList &files);
    /// Files still waiting.
    qsizetype pending() const { return files_.size(); }

    /// How long a file waits before the queue looks again whether it may open.
    static constexpr int retryMs = 150;

  private:
    void openNext();
    bool mustWait() const;

    Actions actions_;
    QStringList files_;
    QTimer timer_;
    bool raiseWhenDone_ = false;
    bool opening_ = false;
};

} // namespace tarvellite::ui
