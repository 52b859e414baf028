#pragma once

#include "ListWait.h"
#include "gateway/OrderApi.h"
#include "model/Order.h"
#include "model/OrderConfirm.h"
#include "platform/ProgressHold.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QHash>
#include <QList>
#include <QVariantList>

#include <functional>

namespace kova::context {
class AppContext;
}

namespace kova::gateway {
struct ApiStatus;
}
namespace kova::order {

// Last screen of order entry: lists the cart's lines, submits them in one request
// and shows per line the SAP order number or SAP's refusal.
class OrderConfirmViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("OrderConfirmView.qml")
    Q_PROPERTY(QString amountText READ amountText NOTIFY stateChanged)
    Q_PROPERTY(bool amountShown READ amountShown NOTIFY stateChanged)
    // The row of buttons: each entry {action: Button, title: its text}.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY stateChanged)
    // Every line was placed: the order query is the way on, and its button says so.
    Q_PROPERTY(bool orderQueryStressed READ orderQueryStressed NOTIFY stateChanged)
    Q_PROPERTY(bool sendMailShown READ sendMailShown NOTIFY stateChanged)
    Q_PROPERTY(QString sendMailTitle READ sendMailTitle NOTIFY stateChanged)
    Q_PROPERTY(bool sendMailEnabled READ sendMailEnabled NOTIFY stateChanged)
    Q_PROPERTY(QAbstractItemModel *lines READ lines CONSTANT)

public:
    // The roles of the rows of `lines`.
    enum class LineRole {
        Name,
        OrderNumberText,
        PriceText,
        Inco1Text,
        AmountText,
        Status,
        StatusText,
        MessageText,
        // A placed line of a normal order: 再下一單 starts a new order like it.
        Repeatable
    };
    Q_ENUM(LineRole)
    // A line's `status`: not answered yet, placed in SAP, refused by it, or sent by
    // an earlier run whose answer was never read and now being asked about again.
    enum class LineStatus { Waiting, Placed, Refused, Checking };
    Q_ENUM(LineStatus)

    // How the confirmation was left.
    struct Closed
    {
        bool hasUnsuccessfulLines = false;
        bool editOrderPressed = false;
        bool closePressed = false;
    };
    using SuccessClosure = std::function<void(const Closed &)>;
    using OrderQueryClosure = std::function<void()>;

    // What leaves or moves the screen on: the buttons of the row, and the bar's cancel
    // item, which is never in the row.
    enum class Button { Confirm, OrderQuery, Close, EditOrder, Cancel };
    Q_ENUM(Button)

    // What the screen is for: the cart's lines before they are sent, or the lines of
    // a submission the last run sent without reading its answer.
    enum class Mode { Submit, Settle };

    explicit OrderConfirmViewController(context::AppContext &context, Mode mode = Mode::Submit,
                                        QObject *parent = nullptr);

    void loaded() override;

    void setSuccessClosure(SuccessClosure closure) { m_successClosure = std::move(closure); }
    void setOrderQueryClosure(OrderQueryClosure closure)
    {
        m_orderQueryClosure = std::move(closure);
    }

    const QList<model::OrderConfirm> &tableArray() const { return m_tableArray; }
    QString amountText() const { return m_amountText; }
    bool amountShown() const { return m_amountShown; }
    // The buttons of the row as they stand, and as the view gets them.
    const QList<Button> &buttonRow() const { return m_buttons; }
    QVariantList buttons() const;
    static QString buttonTitle(Button button);
    bool orderQueryStressed() const { return m_orderQueryStressed; }
    bool sendMailShown() const;
    // Whether a placed line and notice-group members would offer the notice mail.
    bool sendMailButtonViewShown() const { return m_sendMailButtonViewShown; }
    QString sendMailTitle() const { return m_sendMailTitle; }
    bool sendMailEnabled() const { return m_sendMailEnabled; }
    QAbstractItemModel *lines() { return &m_lines; }

    // A tap on a button of the row, or on the bar's cancel item; a button that is not
    // offered does nothing.
    Q_INVOKABLE void buttonAction(kova::order::OrderConfirmViewController::Button button);
    Q_INVOKABLE void orderAction();
    Q_INVOKABLE void orderQueryAction();
    // `sender`: Button::Close, Button::EditOrder or Button::Cancel.
    void closeAction(Button sender);
    Q_INVOKABLE void sentMailAction();
    // 再下一單 on line `row`: the screen closes and a new normal order like the one
    // the line was placed from opens; nothing for a line that does not offer it.
    Q_INVOKABLE void repeatAction(int row);
    bool repeatable(int row) const;

signals:
    void stateChanged();

private:
    void send(const QList<model::OrderConfirm> &lines);
    void handleReply(const gateway::Reply<std::optional<QList<gateway::LineAnswer>>> &reply);
    void applyAnswers(const QList<gateway::LineAnswer> &answers);
    void rebuildCart();
    void reloadLines();

    context::AppContext &m_context;
    ListWait m_lists;
    Mode m_mode;
    platform::ProgressHold m_busy;
    QList<model::OrderConfirm> m_tableArray;
    SuccessClosure m_successClosure;
    OrderQueryClosure m_orderQueryClosure;
    QString m_amountText;
    bool m_amountShown = true;
    QList<Button> m_buttons;
    bool m_orderQueryStressed = false;
    bool m_sendMailButtonViewShown = false;
    QString m_sendMailTitle;
    bool m_sendMailEnabled = true;
    bool m_submitting = false;
    bool m_leaving = false;
    // The normal orders placed lines came from, by line id.
    QHash<QString, model::Order> m_placedFrom;
    platform::Rows<LineRole> m_lines;
};

} // namespace kova::order
