#pragma once

#include "context/ReferenceLists.h"
#include "platform/ProgressHold.h"

#include <QList>
#include <QObject>

#include <functional>
#include <initializer_list>
#include <memory>

namespace kova::context {
class AppContext;
}

namespace kova::platform {
class ViewController;
}

namespace kova::order {

// A screen's wait for the reference lists a step of it reads. The step runs once its
// lists are in memory or their fetch has failed (it then finds them absent): at once
// when they are all in memory; otherwise the waiting card shows meanwhile, with Back
// usable. A step whose lists come in while its screen is covered runs when the screen
// shows again; one whose screen has left never runs.
class ListWait : public QObject
{
    Q_OBJECT

public:
    ListWait(platform::ViewController &screen, context::AppContext &context);

    void after(std::initializer_list<context::ReferenceListKind> kinds, std::function<void()> step);
    // Some step still waits for a list.
    bool isWaiting() const { return !m_waiting.isEmpty(); }

private:
    struct Step
    {
        int missing = 0;
        std::function<void()> run;
    };

    void listIn(const std::shared_ptr<Step> &step);
    void shownChanged();
    void updateCard();

    platform::ViewController &m_screen;
    context::ReferenceLists &m_lists;
    platform::ProgressHold m_card;
    QList<std::shared_ptr<Step>> m_waiting;
    QList<std::function<void()>> m_ready; // lists in while the screen was covered
    bool m_starting = false;
};

} // namespace kova::order
