#pragma once

#include "AlertHost.h"
#include "AppEngine.h"
#include "DesktopPushService.h"
#include "DesktopScheme.h"
#include "DesktopUrlOpener.h"
#include "ImageCache.h"
#include "PhotoPickerHost.h"
#include "PhotoPipeline.h"
#include "PickerHost.h"
#include "ProgressHost.h"
#include "context/AppContext.h"
#include "platform/BuildInfo.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"
#include "platform/ResourceFiles.h"
#include "platform/SecureStore.h"
#include "platform/SettingsStore.h"
#include "platform/StackNavigator.h"

#include <QQmlError>
#include <QStandardPaths>

#include <functional>

#include <memory>

namespace kova::app {

// The whole running app: real platform services, the application context and the
// QML engine showing it. main() makes one; the UI tests make theirs the same way.
class AppRuntime
{
public:
    struct Options
    {
        std::unique_ptr<platform::SecureStore> secureStore; // default: keyring or private file
        std::unique_ptr<platform::SettingsStore> settings;  // default: QSettings
        gateway::GatewayConfig config = gateway::GatewayConfig::fromBuildAndEnvironment();
        QList<QSslCertificate> extraCa = platform::CurlTransport::caFromEnvironment();
        // The push broker (KOVA_PUSH_URL, mqtts://host:port; none: notices are off) and
        // the CA its certificate chains to (KOVA_CA_FILE).
        QUrl pushBroker = QUrl(qEnvironmentVariable("KOVA_PUSH_URL"));
        QString pushCaFile = qEnvironmentVariable("KOVA_CA_FILE");
        // Hears every QML warning or error (TypeError, binding loop, failed load...).
        // Each is also logged as an error: in this app a QML warning is a fault.
        std::function<void(const QQmlError &)> qmlFault;
        // Where remote pictures are kept between runs.
        QString imageCacheDir = ImageCache::defaultDirectory();
        // Where each user's cart is kept between runs (folder 0700).
        QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                             QStringLiteral("/userdata");
    };

    explicit AppRuntime(Options options);
    ~AppRuntime();

    // Runs the start-up steps, loads the window and shows the login screen.
    bool start();

    AppEngine &engine() { return *m_engine; }
    context::AppContext &context() { return *m_context; }
    platform::StackNavigator &navigator() { return m_navigator; }
    AlertHost &alerts() { return m_alerts; }
    ProgressHost &progress() { return m_progress; }
    PickerHost &pickers() { return m_pickers; }
    PhotoPickerHost &photoPicker() { return m_photoPicker; }
    DesktopPushService &push() { return *m_push; }

private:
    platform::SystemClock m_clock;
    platform::CompiledBuildInfo m_build;
    std::unique_ptr<platform::CurlTransport> m_transport;
    std::unique_ptr<platform::SecureStore> m_secureStore;
    std::unique_ptr<platform::SettingsStore> m_settings;
    platform::StackNavigator m_navigator;
    AlertHost m_alerts{nullptr};
    ProgressHost m_progress{nullptr};
    PickerHost m_pickers{nullptr};
    DesktopUrlOpener m_urls;
    PhotoPickerHost m_photoPicker{nullptr};
    ThreadedPhotoEncoder m_photoEncoder;
    std::unique_ptr<ImageCache> m_imageCache;
    platform::QtResourceFiles m_resources;
    std::unique_ptr<DesktopPushService> m_push;
    std::unique_ptr<context::AppContext> m_context;
    std::unique_ptr<DesktopScheme> m_desktopScheme;
    std::function<void(const QQmlError &)> m_qmlFault;
    std::unique_ptr<AppEngine> m_engine;
};

} // namespace kova::app
