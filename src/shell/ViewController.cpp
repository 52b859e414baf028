/*
 * Runs the grid menu. Six named entries, each with a function key, become coloured rows for QML. A
 * tap at an index dispatches on that entry's key to a handler, which records the transition and
 * then switches tab or pushes a screen.
 */
#include "ViewController.h"

#include "OrderViewController.h"
#include "context/AppContext.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

namespace kova::shell {

ViewController::ViewController(AppContext &context, QObject *parent)
    : platform::ViewController(parent), m_context(context)
{
    // Builds one entry: the caption is localized, while the function key stays the plain Latin-1
    // text that selectItem compares against.
    const auto item = [](const char *name, const char *function) {
        return QMap<QString, QString>{{QStringLiteral("name"), localized(name)},
                                      {QStringLiteral("function"), QString::fromLatin1(function)}};
    };
    m_collectionViewArray = {item("留言版", "board"),  item("電子下單", "createOrder"),
                             item("Push通知", "push"), item("訂單查詢", "order"),
                             item("發貨管理", ""),     item("運送GPS查詢", "gpsTrace")};
    m_colorArray = {QStringLiteral("#3f7fbf"), QStringLiteral("#e07a1f"),
                    QStringLiteral("#4a9a5b")};
    // The colours repeat every three rows; for example, entry 4 takes 4 % 3 = 1, the second
    // colour.
    QList<QVariantMap> rows;
    for (int i = 0; i < m_collectionViewArray.size(); ++i)
        rows.append(
            {{QStringLiteral("name"), m_collectionViewArray.at(i).value(QStringLiteral("name"))},
             {QStringLiteral("color"), m_colorArray.at(i % m_colorArray.size())}});
    m_items.setRows(rows);
}

void ViewController::loaded()
{
    setTitle(localized("科瓦"));
}

void ViewController::selectItem(int index)
{
    // Indices from QML that fall outside the list are ignored.
    if (index < 0 || index >= m_collectionViewArray.size())
        return;
    const QString function = m_collectionViewArray.at(index).value(QStringLiteral("function"));
    // An entry whose key matches none of these, such as the one with the empty key, does nothing.
    if (function == QLatin1String("board"))
        board();
    else if (function == QLatin1String("createOrder"))
        createOrder();
    else if (function == QLatin1String("push"))
        push();
    else if (function == QLatin1String("order"))
        order();
    else if (function == QLatin1String("gpsTrace"))
        gpsTrace();
}

void ViewController::performSegue(const QString &identifier)
{
    m_lastTransition = identifier;
    emit lastTransitionChanged();
}

void ViewController::board()
{
    performSegue(QStringLiteral("GotoBoard"));
    // Tab 1 is the board root, the second root that the tab bar installs.
    m_context.navigator().switchTab(1);
}

void ViewController::createOrder()
{
    performSegue(QStringLiteral("GotoCreateOrder"));
    // Sent without a text, so the destination starts without a title.
    m_context.navigator().push(m_context.routes().makeNewOrderScreen());
}

void ViewController::push()
{
    performSegue(QStringLiteral("GotoPushList"));
    // Tab 2 is the push list root, the third root that the tab bar installs.
    m_context.navigator().switchTab(2);
}

void ViewController::order()
{
    performSegue(QStringLiteral("GotoOrder"));
    // The new overview gets the same context reference as this screen.
    m_context.navigator().push(std::make_unique<OrderViewController>(m_context));
}

void ViewController::gpsTrace()
{
    // No screen of this app serves the GPS trace.
    performSegue(QStringLiteral("GotoGPSTrace"));
}

} // namespace kova::shell
