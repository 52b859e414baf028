#pragma once

#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QList>
#include <QMap>

namespace kova::context {
class AppContext;
}

namespace kova::shell {

// The company's address, postal code, telephone, fax, e-mail and quality service
// telephone; the two telephone rows dial.
class ContactUsViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("ContactUsView.qml")
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)

public:
    // The roles of the rows of `rows`.
    enum class RowRole { Name, Detail, Dials };
    Q_ENUM(RowRole)

    explicit ContactUsViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;

    // Maps with "name" and "detailTitle".
    const QList<QMap<QString, QString>> &contacts() const { return m_contacts; }
    QAbstractItemModel *rows() { return &m_rows; }

    Q_INVOKABLE void selectRow(int row);

private:
    static bool dials(int row);

    context::AppContext &m_context;
    QList<QMap<QString, QString>> m_contacts;
    platform::Rows<RowRole> m_rows;
};

} // namespace kova::shell
