#include "AppRuntime.h"

#include "platform/KeychainSecureStore.h"
#include "platform/QSettingsStore.h"
#include "root/AppRoutes.h"
#include "shell/LoginViewController.h"

#include <QLoggingCategory>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

// Registration of the "Kova" QML module. Referencing it keeps the linker from
// dropping it out of the static library, which would leave the views' types unknown.
void qml_register_types_Kova();

namespace kova::app {

Q_LOGGING_CATEGORY(lcQml, "kova.qml")

AppRuntime::AppRuntime(Options options)
{
    platform::CurlTransport::Options net;
    net.extraCaCertificates = options.extraCa;
    // libcurl loads once the window is up (start()): its load would hold up the loads
    // the first frame needs. Requests made before then wait for it.
    net.deferLoad = true;
    m_transport = std::make_unique<platform::CurlTransport>(net);
    m_secureStore = options.secureStore
                        ? std::move(options.secureStore)
                        : platform::openCredentialStore(QStringLiteral("com.kova.order"));
    m_settings = options.settings ? std::move(options.settings)
                                  : std::make_unique<platform::QSettingsStore>();
    m_qmlFault = std::move(options.qmlFault);
    m_imageCache = std::make_unique<ImageCache>(options.imageCacheDir, options.extraCa);
    m_navigator.setViewsAttached(true);
    m_push = std::make_unique<DesktopPushService>(
        platform::MqttPushService::Options{options.pushBroker, options.pushCaFile}, *m_secureStore,
        *m_settings);
    m_context = std::make_unique<context::AppContext>(
        context::Platform{m_navigator, m_alerts, m_progress, m_clock, *m_transport, m_urls,
                          *m_secureStore, *m_settings, m_build, m_pickers, m_resources,
                          &m_photoPicker, &m_photoEncoder, m_push.get(), options.dataFolder},
        options.config, root::makeRoutes);
    m_desktopScheme = std::make_unique<DesktopScheme>(m_context->appearance());
}

AppRuntime::~AppRuntime()
{
    // Views go first: they hold pointers into the controllers the navigator owns.
    m_engine.reset();
}

bool AppRuntime::start()
{
    m_context->startUp();
    // One style for every view. QQuickStyle::name() already names the platform's default
    // here, so it cannot tell "nothing chosen"; only the user's own choice is kept. The
    // style can be set once per process: a later engine (a restart) keeps it.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE") &&
        QQuickStyle::name() != QLatin1String("Material"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
    // Text is drawn from glyphs rasterised at the size shown, as the platform draws
    // text. Nothing here scales text, which is what Qt Quick's own distance-field
    // glyphs are for; those cost far more to make (a whole screen of Chinese needs
    // dozens), their caches hold more memory, and they batch worse while a list scrolls.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    [[maybe_unused]] volatile auto keepRegistration = &qml_register_types_Kova;
    m_engine = std::make_unique<AppEngine>(*this);
    m_engine->setOutputWarningsToStandardError(false);
    m_engine->setNetworkAccessManagerFactory(m_imageCache.get());
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(),
                     [this](const QList<QQmlError> &errors) {
                         for (const QQmlError &e : errors) {
                             qCCritical(lcQml).noquote() << e.toString();
                             if (m_qmlFault)
                                 m_qmlFault(e);
                         }
                     });
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Kova/Main.qml")));
    if (m_engine->rootObjects().isEmpty())
        return false;
    m_navigator.setRoot(std::make_unique<shell::LoginViewController>(*m_context));
    // The network library loads once the first frame is on screen, or after a second
    // where no frame comes (a window never shown).
    platform::CurlTransport *transport = m_transport.get();
    if (auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first()))
        QObject::connect(
            window, &QQuickWindow::frameSwapped, transport, &platform::CurlTransport::load,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(1000, transport, &platform::CurlTransport::load);
    return true;
}

} // namespace kova::app
