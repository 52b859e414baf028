#pragma once

#include "Progress.h"

#include <QList>

namespace kova::platform {

// A screen's share of the shared indicator: what it showed it hides again, also when
// the screen goes away before its request has answered (the answer then never comes
// back to it, and the indicator would swallow every touch for good). While several
// holds are held, the indicator stays up with the newest one's message, and Back is
// usable only when every one of them allows it. Main thread only.
class ProgressHold
{
public:
    explicit ProgressHold(Progress &progress) : m_progress(progress) {}
    ~ProgressHold() { dismiss(); }
    ProgressHold(const ProgressHold &) = delete;
    ProgressHold &operator=(const ProgressHold &) = delete;

    void show(const QString &message = QString(), Progress::Back back = Progress::Back::Blocked)
    {
        held().removeOne(this);
        held().append(this);
        m_held = true;
        m_message = message;
        m_back = back;
        showNewest();
    }
    void dismiss()
    {
        if (!m_held)
            return;
        m_held = false;
        held().removeOne(this);
        showNewest();
    }
    bool isHeld() const { return m_held; }

private:
    static QList<ProgressHold *> &held()
    {
        static QList<ProgressHold *> holds;
        return holds;
    }
    void showNewest()
    {
        const ProgressHold *newest = nullptr;
        Progress::Back back = Progress::Back::Allowed;
        for (const ProgressHold *h : std::as_const(held()))
            if (&h->m_progress == &m_progress) {
                newest = h;
                if (h->m_back == Progress::Back::Blocked)
                    back = Progress::Back::Blocked;
            }
        if (newest)
            m_progress.show(newest->m_message, back);
        else
            m_progress.dismiss();
    }

    Progress &m_progress;
    bool m_held = false;
    QString m_message;
    Progress::Back m_back = Progress::Back::Blocked;
};

} // namespace kova::platform
