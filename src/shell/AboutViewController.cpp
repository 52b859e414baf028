/*
 * Shows the About HTML shipped with the app: the title is set once when loaded, and the document
 * is read again from the resource files each time the screen is about to appear. A read is
 * published only when the document exists, decodes as UTF-8 without error and differs from the
 * text already shown.
 */
#include "AboutViewController.h"

#include "context/AppContext.h"
#include "platform/Localized.h"
#include "platform/ResourceFiles.h"

#include <QStringDecoder>

namespace kova::shell {

AboutViewController::AboutViewController(context::AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context)
{
}

void AboutViewController::loaded()
{
    setTitle(localized("關於科瓦"));
}

void AboutViewController::willAppear()
{
    loadDocument();
}

void AboutViewController::loadDocument()
{
    const std::optional<QByteArray> bytes =
        m_context.resources().read(QStringLiteral("About"), QStringLiteral("html"));
    if (!bytes || bytes->isEmpty())
        return;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*bytes);
    if (utf8.hasError() || text == m_aboutText)
        return;
    m_aboutText = text;
    emit aboutTextChanged();
}

} // namespace kova::shell
