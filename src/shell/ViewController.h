/*
 * Declares the grid-menu screen. It exposes a name-and-colour row model and the last transition to
 * QML, and its entry handlers as invokable methods.
 */
#pragma once

#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace kova::shell {

class AppContext;

// Grid menu: two columns of coloured squares leading to the main functions.
class ViewController : public kova::platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *items READ items CONSTANT)
    Q_PROPERTY(QString lastTransition READ lastTransition NOTIFY lastTransitionChanged)

public:
    explicit ViewController(AppContext &context, QObject *parent = nullptr);

    QString viewName() const override { return QStringLiteral("MainGridView"); }
    void loaded() override;

    const QList<QMap<QString, QString>> &collectionViewArray() const
    {
        return m_collectionViewArray;
    }
    const QStringList &colorArray() const { return m_colorArray; }
    QAbstractItemModel *items() { return &m_items; }
    // The transition performed last, e.g. "GotoCreateOrder".
    QString lastTransition() const { return m_lastTransition; }

    // Dispatches the entry at the given index to one of the five handlers below.
    Q_INVOKABLE void selectItem(int index);
    Q_INVOKABLE void board();
    Q_INVOKABLE void createOrder();
    Q_INVOKABLE void push();
    Q_INVOKABLE void order();
    Q_INVOKABLE void gpsTrace();

signals:
    // Emitted on every transition, even when the identifier is the same as the last one.
    void lastTransitionChanged();

private:
    void performSegue(const QString &identifier);

    // This is a reference, so the context must outlive the screen.
    AppContext &m_context;
    QList<QMap<QString, QString>> m_collectionViewArray;
    QStringList m_colorArray;
    QString m_lastTransition;
    // The rows hold only the name and the colour; the function key stays in m_collectionViewArray.
    platform::RowsModel m_items{{QStringLiteral("name"), QStringLiteral("color")}};
};

} // namespace kova::shell
