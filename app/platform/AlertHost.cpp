/*
 * Alerts and action sheets wait in one queue, and only the head is shown. show() and
 * showActionSheet() enqueue an entry. showHead() resets the field text to the head's initial text
 * and tells QML to reread current(). tap() takes the head off the queue before running the
 * button's action, with the text edited so far.
 */
#include "AlertHost.h"

#include <QVariantList>

namespace kova::app {

void AlertHost::show(const platform::Alert &alert)
{
    m_queue.enqueue({alert, false});
    // A size of 1 means the queue was empty, so the new entry is the head; otherwise it waits.
    if (m_queue.size() == 1)
        showHead();
}

void AlertHost::showActionSheet(const QString &title, const QList<platform::AlertButton> &rows)
{
    m_queue.enqueue({platform::Alert{title, QString(), rows, std::nullopt}, true});
    if (m_queue.size() == 1)
        showHead();
}

void AlertHost::showHead()
{
    // An alert without a field, or an empty queue, leaves the text empty.
    const QString text = m_queue.isEmpty() || !m_queue.head().alert.field
                             ? QString()
                             : m_queue.head().alert.field->text;
    if (m_fieldText != text) {
        m_fieldText = text;
        emit fieldTextChanged();
    }
    emit currentChanged();
}

QVariantMap AlertHost::current() const
{
    if (m_queue.isEmpty())
        return {};
    const Entry &e = m_queue.head();
    QVariantList buttons;
    for (const auto &b : e.alert.buttons)
        buttons << QVariantMap{
            {QStringLiteral("title"), b.title},
            {QStringLiteral("cancel"), b.style == platform::AlertButton::Style::Cancel},
            {QStringLiteral("destructive"), b.style == platform::AlertButton::Style::Destructive}};
    QVariantMap m{{QStringLiteral("title"), e.alert.title},
                  {QStringLiteral("message"), e.alert.message},
                  {QStringLiteral("buttons"), buttons},
                  {QStringLiteral("sheet"), e.sheet},
                  {QStringLiteral("hasField"), e.alert.field.has_value()}};
    if (e.alert.field) {
        m.insert(QStringLiteral("fieldText"), e.alert.field->text);
        m.insert(QStringLiteral("placeholder"), e.alert.field->placeholder);
        m.insert(QStringLiteral("secure"), e.alert.field->secure);
        m.insert(QStringLiteral("numeric"), e.alert.field->numeric);
    }
    return m;
}

void AlertHost::tap(int index)
{
    // An index outside the head's buttons, or an empty queue, does nothing.
    if (m_queue.isEmpty() || index < 0 || index >= m_queue.head().alert.buttons.size())
        return;
    // The entry is copied out and the text is kept before showHead() replaces m_fieldText. If the
    // action then shows another alert, it goes onto the updated queue and appears at once when the
    // queue is empty.
    const Entry e = m_queue.dequeue();
    const QString text = m_fieldText;
    showHead();
    if (e.alert.buttons[index].action)
        e.alert.buttons[index].action(text);
}

void AlertHost::confirm()
{
    // Action sheets have no preferred button, so Enter does nothing on them.
    if (!m_queue.isEmpty() && !m_queue.head().sheet)
        tap(m_queue.head().alert.preferredButton());
}

void AlertHost::escape()
{
    if (!m_queue.isEmpty())
        tap(m_queue.head().alert.cancelButton());
}

bool AlertHost::editField(const QString &proposed)
{
    if (m_queue.isEmpty() || !m_queue.head().alert.field)
        return false;
    const auto &accept = m_queue.head().alert.field->accept;
    // A refused edit leaves m_fieldText as it was; without a filter, every edit is taken.
    if (accept && !accept(proposed))
        return false;
    if (m_fieldText != proposed) {
        m_fieldText = proposed;
        emit fieldTextChanged();
    }
    return true;
}

} // namespace kova::app
