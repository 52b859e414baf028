#pragma once

#include "platform/ViewController.h"

namespace kova::context {
class AppContext;
}

namespace kova::shell {

// The About document shipped with the app, shown as styled text.
class AboutViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("AboutView.qml")
    // HTML for a rich-text view; empty until the document has been read.
    Q_PROPERTY(QString aboutText READ aboutText NOTIFY aboutTextChanged)

public:
    explicit AboutViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;
    void willAppear() override;

    QString aboutText() const { return m_aboutText; }

signals:
    void aboutTextChanged();

private:
    // A missing or unreadable document leaves the page as it is, without a word.
    void loadDocument();

    context::AppContext &m_context;
    QString m_aboutText;
};

} // namespace kova::shell
