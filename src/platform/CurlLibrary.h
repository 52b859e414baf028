#pragma once

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <functional>
#include <mutex>

class QObject;

namespace kova::platform {

// The libcurl functions the transport calls, resolved at run time. The app does not
// link libcurl: its twenty-odd libraries would be mapped and relocated at every start
// and lengthen each symbol lookup of the start-up that follows.
struct CurlApi
{
    decltype(&::curl_global_init) globalInit;
    decltype(&::curl_version_info) versionInfo;
    decltype(&::curl_easy_init) easyInit;
    decltype(&::curl_easy_cleanup) easyCleanup;
    decltype(&::curl_easy_setopt) easySetopt;
    decltype(&::curl_easy_getinfo) easyGetinfo;
    decltype(&::curl_easy_strerror) easyStrerror;
    decltype(&::curl_slist_append) slistAppend;
    decltype(&::curl_slist_free_all) slistFreeAll;
    decltype(&::curl_share_init) shareInit;
    decltype(&::curl_share_setopt) shareSetopt;
    decltype(&::curl_share_cleanup) shareCleanup;
    decltype(&::curl_multi_init) multiInit;
    decltype(&::curl_multi_setopt) multiSetopt;
    decltype(&::curl_multi_cleanup) multiCleanup;
    decltype(&::curl_multi_add_handle) multiAddHandle;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle;
    decltype(&::curl_multi_socket_action) multiSocketAction;
    decltype(&::curl_multi_info_read) multiInfoRead;
};

// One libcurl, loaded once per file name for the whole process with its dependencies
// kept out of the global symbol scope, on a thread of its own. Never unloaded.
class CurlLibrary
{
public:
    // Starts loading `fileName` unless done or under way, and calls `ready` on
    // `context`'s thread, from its event loop, once the load is over: at once if it is
    // over already, never from inside this call. `ready` gets the library, or null and
    // why. Returns a ticket for forget().
    using Ready = std::function<void(CurlLibrary *library, const QString &error)>;
    static quint64 whenLoaded(const QByteArray &fileName, QObject *context, Ready ready);
    // `ready` of `ticket` is not queued after this returns; one queued already is
    // dropped with `context`.
    static void forget(quint64 ticket);

    const CurlApi &api() const { return m_api; }
    // libcurl's global set-up, once, before any handle: done by the load where libcurl
    // allows it on any thread, else here on the caller's thread, while nothing else of
    // this library is in use. False when it failed.
    bool initialise();

private:
    friend struct CurlLoader;
    CurlLibrary() = default;

    CurlApi m_api{};
    std::once_flag m_initialise;
    bool m_initialisedByLoad = false; // set before the library is handed out
    bool m_initialised = false;
};

} // namespace kova::platform
