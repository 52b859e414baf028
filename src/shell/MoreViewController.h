#pragma once

#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QList>

#include <optional>

namespace kova::context {
class AppContext;
}

namespace kova::shell {

// A row of the menu and what a tap on it runs; none for a row that does nothing now.
struct MoreRow
{
    enum class Function {
        about,
        contactUs,
        changePassword,
        updateApp,
        logout,
        forgetRemembered,
        appearance,
        textSize
    };

    QString name;
    QString detailTitle;
    std::optional<Function> function;
};

// Fourth tab: About, contact, password change, the installed version with the update
// link, logout, and how this device draws the app (theme, text size). The rows are rebuilt each
// time the menu shows, so an update that the version check announced meanwhile shows at once.
class MoreViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("MoreView.qml")
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)

public:
    // The roles of the rows of `rows`.
    enum class RowRole { Name, Detail, Selectable };
    Q_ENUM(RowRole)

    explicit MoreViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;
    void willAppear() override;

    const QList<MoreRow> &menuRows() const { return m_menuRows; }
    QAbstractItemModel *rows() { return &m_rows; }

    Q_INVOKABLE void selectRow(int row);

    Q_INVOKABLE void about();
    Q_INVOKABLE void contactUs();
    Q_INVOKABLE void changePassword();
    Q_INVOKABLE void updateApp();
    Q_INVOKABLE void logout();
    // Asks, then forgets the user's recent customers and remembered order headers.
    Q_INVOKABLE void forgetRemembered();
    // A wheel of the themes, then of the text sizes; the choice shows at once and is
    // kept on the device.
    Q_INVOKABLE void chooseAppearance();
    Q_INVOKABLE void chooseTextSize();

private:
    void rebuild();

    context::AppContext &m_context;
    QList<MoreRow> m_menuRows;
    platform::Rows<RowRole> m_rows;
};

} // namespace kova::shell
