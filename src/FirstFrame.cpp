// SPDX-License-Identifier: MIT
#include "FirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace {

// How long a window that is never exposed keeps the action waiting.
constexpr int LongestWaitMs = 250;

// Watches the window's first expose; the window paints and flushes while
// handling it, so a call queued from here runs after the frame is out.
class TFirstFrame : public QObject {
public:
    TFirstFrame(QWidget &window, std::function<void()> action)
        : QObject(&window)
        , m_action(std::move(action))
    {
        window.winId();
        window.windowHandle()->installEventFilter(this);
        QTimer::singleShot(LongestWaitMs, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void run()
    {
        if (!m_action)
            return;
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        deleteLater();
        action();
    }

    std::function<void()> m_action;
};

} // namespace

void afterFirstFrame(QWidget &window, std::function<void()> action)
{
    new TFirstFrame(window, std::move(action));
}
