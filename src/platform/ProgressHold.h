#pragma once

#include "Progress.h"

namespace kova::platform {

// A screen's share of the shared indicator: what it showed it hides again, also when
// the screen goes away before its request has answered (the answer then never comes
// back to it, and the indicator would swallow every touch for good).
class ProgressHold
{
public:
    explicit ProgressHold(Progress &progress) : m_progress(progress) {}
    ~ProgressHold() { dismiss(); }
    ProgressHold(const ProgressHold &) = delete;
    ProgressHold &operator=(const ProgressHold &) = delete;

    void show(const QString &message = QString())
    {
        m_held = true;
        m_progress.show(message);
    }
    void dismiss()
    {
        if (!m_held)
            return;
        m_held = false;
        m_progress.dismiss();
    }
    bool isHeld() const { return m_held; }

private:
    Progress &m_progress;
    bool m_held = false;
};

} // namespace kova::platform
