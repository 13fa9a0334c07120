#pragma once
//------------------------------------------------------------------------------
/**
    @class Http::HttpClientRegistry

    The calling thread's HTTP clients, one per host, with a use count each.
    Clients stay connected between requests; one found disconnected is
    connected again when it is acquired. Create one per thread that opens
    "http" or "httpnz" streams, and call Setup.
*/
#include "foundation/core/refcounted.h"
#include "foundation/http/httpclient.h"
#include "foundation/util/dictionary.h"
#include "foundation/util/stringatom.h"

namespace Http
{
class HttpClientRegistry : public Core::RefCounted
{
    DeclareClass(HttpClientRegistry);
public:
    HttpClientRegistry();
    virtual ~HttpClientRegistry();
    static HttpClientRegistry* Instance();
    static bool HasInstance();

    void Setup();
    void Discard();
    bool IsValid() const { return this->isValid; }

    Ptr<HttpClient> AcquireClient(const IO::URI& uri);
    void ReleaseClient(const IO::URI& uri);
    bool IsClientConnected(const IO::URI& uri) const;
    /// the use count of the host's client; 0 when there is none
    int GetUseCount(const IO::URI& uri) const;
    void CloseIdleClients();

private:
    struct Connection
    {
        Ptr<HttpClient> httpClient;
        int useCount = 0;
    };
    Util::Dictionary<Util::StringAtom, Connection> clients;
    bool isValid;
};
} // namespace Http
