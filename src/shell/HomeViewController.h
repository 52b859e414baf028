#pragma once

#include "model/UserPushHistory.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QList>

#include <optional>

namespace kova::context {
class AppContext;
}

namespace kova::shell {

// The three texts of the greeting row.
struct HomeCell
{
    QString welcomeLabel;
    QString pushNewsLabel;
    bool pushNewsShown = false; // the heading and the notice title show together
};

// A row of the function list and what a tap on it opens; none for rows that lead nowhere.
struct HomeFunctionRow
{
    enum class Function { order, orderHistory };

    QString name;
    std::optional<Function> function;
};

// First tab: greets the user, shows the newest pushed notice and lists the main
// functions.
class HomeViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("HomeView.qml")
    Q_PROPERTY(QString welcomeText READ welcomeText NOTIFY homeCellChanged)
    Q_PROPERTY(QString pushNewsText READ pushNewsText NOTIFY homeCellChanged)
    Q_PROPERTY(bool pushNewsShown READ pushNewsShown NOTIFY homeCellChanged)
    Q_PROPERTY(QAbstractItemModel *functionRows READ functionRows CONSTANT)

public:
    // The roles of the rows of `functionRows`.
    enum class FunctionRole { Name, Selectable };
    Q_ENUM(FunctionRole)

    explicit HomeViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;
    void willAppear() override;

    static QString greeting(int hour);

    const QString cellName = QStringLiteral("Cell");
    const HomeCell &homeCell() const { return m_cell; }

    QString welcomeText() const { return m_cell.welcomeLabel; }
    QString pushNewsText() const { return m_cell.pushNewsLabel; }
    bool pushNewsShown() const { return m_cell.pushNewsShown; }
    QAbstractItemModel *functionRows() { return &m_functionRows; }

    // Section 0 is the greeting row, section 1 the function rows.
    Q_INVOKABLE void selectRow(int section, int row);
    Q_INVOKABLE void order();
    Q_INVOKABLE void orderHistory();

signals:
    void homeCellChanged();

private:
    void fillHomeCell();
    void fetchNotices();

    context::AppContext &m_context;
    QList<model::UserPushHistory> m_notices;
    QList<HomeFunctionRow> m_functions;
    HomeCell m_cell;
    platform::Rows<FunctionRole> m_functionRows;
};

} // namespace kova::shell
