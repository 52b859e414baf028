#include "CurlLibrary.h"

#include <QObject>

#include <dlfcn.h>

#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace kova::platform {

namespace {

struct Waiter
{
    quint64 ticket = 0;
    QObject *context = nullptr;
    CurlLibrary::Ready ready;
};

struct Load
{
    bool over = false;
    CurlLibrary *library = nullptr; // when over and loaded
    QString error;                  // when over and not loaded
    std::vector<Waiter> waiting;
};

// Every load of the process. Never destroyed: a loader thread may still run while the
// process ends.
struct Loads
{
    std::mutex lock;
    std::map<QByteArray, Load> byName;
    quint64 lastTicket = 0;
};

Loads &loads()
{
    static Loads *all = new Loads;
    return *all;
}

// The loader threads, waited for when the process ends: none is still setting up
// libcurl (and the TLS library under it) while the exit handlers take them down.
class LoaderThreads
{
public:
    ~LoaderThreads()
    {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(loads().lock);
            running.swap(m_threads);
        }
        for (std::thread &t : running)
            t.join();
    }
    // With the loads' lock held.
    void add(std::thread t) { m_threads.push_back(std::move(t)); }

private:
    std::vector<std::thread> m_threads;
};

LoaderThreads &loaderThreads()
{
    static LoaderThreads threads;
    return threads;
}

// Called with the lock held: a waiter is only ever told while it is registered, and it
// unregisters, under the same lock, before its context goes.
void tell(const Waiter &w, CurlLibrary *library, const QString &error)
{
    QMetaObject::invokeMethod(
        w.context, [ready = w.ready, library, error] { ready(library, error); },
        Qt::QueuedConnection);
}

QString lastDlError()
{
    const char *why = dlerror();
    return why ? QString::fromLocal8Bit(why) : QStringLiteral("unknown error");
}

} // namespace

struct CurlLoader
{
    // The loader thread's work: owns nothing but the shared state.
    static void run(QByteArray fileName)
    {
        QString error;
        CurlLibrary *library = open(fileName, error);
        Loads &all = loads();
        std::lock_guard lock(all.lock);
        Load &load = all.byName[fileName];
        load.over = true;
        load.library = library;
        load.error = error;
        for (const Waiter &w : load.waiting)
            tell(w, library, error);
        load.waiting.clear();
    }

    static CurlLibrary *open(const QByteArray &fileName, QString &error)
    {
        // Local: libcurl's dependencies stay out of the scope every later lookup walks.
        void *handle = dlopen(fileName.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            error = lastDlError();
            return nullptr;
        }
        std::unique_ptr<CurlLibrary> library(new CurlLibrary);
        CurlApi &api = library->m_api;
        bool resolved = true;
        const auto resolve = [&](auto &function, const char *name) {
            if (!resolved)
                return;
            dlerror();
            void *address = dlsym(handle, name);
            if (!address) {
                error = lastDlError();
                resolved = false;
                return;
            }
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
        };
        resolve(api.globalInit, "curl_global_init");
        resolve(api.versionInfo, "curl_version_info");
        resolve(api.easyInit, "curl_easy_init");
        resolve(api.easyCleanup, "curl_easy_cleanup");
        resolve(api.easySetopt, "curl_easy_setopt");
        resolve(api.easyGetinfo, "curl_easy_getinfo");
        resolve(api.easyStrerror, "curl_easy_strerror");
        resolve(api.slistAppend, "curl_slist_append");
        resolve(api.slistFreeAll, "curl_slist_free_all");
        resolve(api.shareInit, "curl_share_init");
        resolve(api.shareSetopt, "curl_share_setopt");
        resolve(api.shareCleanup, "curl_share_cleanup");
        resolve(api.multiInit, "curl_multi_init");
        resolve(api.multiSetopt, "curl_multi_setopt");
        resolve(api.multiCleanup, "curl_multi_cleanup");
        resolve(api.multiAddHandle, "curl_multi_add_handle");
        resolve(api.multiRemoveHandle, "curl_multi_remove_handle");
        resolve(api.multiSocketAction, "curl_multi_socket_action");
        resolve(api.multiInfoRead, "curl_multi_info_read");
        if (!resolved) {
            dlclose(handle);
            return nullptr;
        }
#ifdef CURL_VERSION_THREADSAFE
        // A libcurl whose global set-up may run on any thread has it done here, off the
        // thread that waits for it.
        const curl_version_info_data *version = api.versionInfo(CURLVERSION_NOW);
        if (version && (version->features & CURL_VERSION_THREADSAFE)) {
            library->m_initialisedByLoad = true;
            library->m_initialised = api.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        }
#endif
        return library.release();
    }
};

quint64 CurlLibrary::whenLoaded(const QByteArray &fileName, QObject *context, Ready ready)
{
    Loads &all = loads();
    LoaderThreads &threads = loaderThreads(); // made outside the lock, which it takes at exit
    std::lock_guard lock(all.lock);
    const quint64 ticket = ++all.lastTicket;
    const auto [it, first] = all.byName.try_emplace(fileName);
    Load &load = it->second;
    if (load.over) {
        tell(Waiter{ticket, context, std::move(ready)}, load.library, load.error);
        return ticket;
    }
    load.waiting.push_back(Waiter{ticket, context, std::move(ready)});
    if (first) {
        try {
            threads.add(std::thread(&CurlLoader::run, fileName));
        } catch (const std::system_error &e) {
            load.over = true;
            load.error =
                QStringLiteral("no thread to load it on: %1").arg(QString::fromLocal8Bit(e.what()));
            for (const Waiter &w : load.waiting)
                tell(w, nullptr, load.error);
            load.waiting.clear();
        }
    }
    return ticket;
}

void CurlLibrary::forget(quint64 ticket)
{
    Loads &all = loads();
    std::lock_guard lock(all.lock);
    for (auto &[name, load] : all.byName)
        std::erase_if(load.waiting, [ticket](const Waiter &w) { return w.ticket == ticket; });
}

bool CurlLibrary::initialise()
{
    std::call_once(m_initialise, [this] {
        if (!m_initialisedByLoad)
            m_initialised = m_api.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
    return m_initialised;
}

} // namespace kova::platform
