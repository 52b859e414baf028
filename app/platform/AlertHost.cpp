#include "AlertHost.h"

#include <QVariantList>

namespace kova::app {

void AlertHost::show(const platform::Alert &alert)
{
    m_queue.enqueue({alert, false});
    if (m_queue.size() == 1)
        emit currentChanged();
}

void AlertHost::showActionSheet(const QString &title, const QList<platform::AlertButton> &rows)
{
    m_queue.enqueue({platform::Alert{title, QString(), rows, std::nullopt}, true});
    if (m_queue.size() == 1)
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

void AlertHost::tap(int index, const QString &fieldText)
{
    if (m_queue.isEmpty())
        return;
    const Entry e = m_queue.dequeue();
    emit currentChanged();
    if (index >= 0 && index < e.alert.buttons.size() && e.alert.buttons[index].action)
        e.alert.buttons[index].action(fieldText);
}

bool AlertHost::acceptEdit(const QString &proposed) const
{
    if (m_queue.isEmpty() || !m_queue.head().alert.field || !m_queue.head().alert.field->accept)
        return true;
    return m_queue.head().alert.field->accept(proposed);
}

} // namespace kova::app
