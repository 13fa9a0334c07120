//------------------------------------------------------------------------------
//  httpclientregistry.cc
//------------------------------------------------------------------------------
#include "foundation/http/httpclientregistry.h"
#include "foundation/core/debug.h"

namespace Http
{
// Keeps HTTP clients for reuse, one per host and port, in a dictionary private to the calling
// thread. AcquireClient finds or creates the client, reconnects it if needed and raises its use
// count; ReleaseClient only lowers the count. The connection therefore outlives its users until
// CloseIdleClients or Discard ends it. Setup and Discard bracket the valid state.
ImplementClass(Http::HttpClientRegistry, 'HTCR', Core::RefCounted);

namespace
{
// One pointer per thread, so the registry must be destroyed on the thread that created it.
thread_local HttpClientRegistry* Singleton = 0;

// one connection per server: host and port
Util::StringAtom
ServerKey(const IO::URI& uri)
{
    // A missing port counts as 80: "host" and "host:80" share one client, while "host:8080" gets
    // its own.
    Util::String key = uri.Host();
    key.Append(":");
    key.Append(uri.Port().IsEmpty() ? Util::String("80") : uri.Port());
    return Util::StringAtom(key);
}
} // namespace

//------------------------------------------------------------------------------
HttpClientRegistry::HttpClientRegistry() :
    isValid(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

HttpClientRegistry::~HttpClientRegistry()
{
    // Discard asserts validity, so it is skipped if Setup never ran or Discard was already called.
    if (this->IsValid())
    {
        this->Discard();
    }
    z_assert(Singleton);
    Singleton = 0;
}

HttpClientRegistry*
HttpClientRegistry::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

bool
HttpClientRegistry::HasInstance()
{
    return 0 != Singleton;
}

//------------------------------------------------------------------------------
void
HttpClientRegistry::Setup()
{
    z_assert(!this->isValid);
    this->isValid = true;
}

void
HttpClientRegistry::Discard()
{
    z_assert(this->IsValid());
    for (IndexT i = 0; i < this->clients.Size(); i++)
    {
        // Disconnected explicitly, because a caller may still hold a Ptr that keeps the client
        // alive after Clear.
        this->clients.ValueAtIndex(i).httpClient->Disconnect();
    }
    this->clients.Clear();
    this->isValid = false;
}

//------------------------------------------------------------------------------
Ptr<HttpClient>
HttpClientRegistry::AcquireClient(const IO::URI& uri)
{
    Util::StringAtom host = ServerKey(uri);
    IndexT i = this->clients.FindIndex(host);
    if (InvalidIndex != i)
    {
        Connection& con = this->clients.ValueAtIndex(i);
        con.useCount++;
        // The result of Connect is not passed on: the client is returned and counted even if the
        // server cannot be reached. Callers can ask IsConnected.
        if (!con.httpClient->IsConnected())
        {
            con.httpClient->Connect(uri);
        }
        return con.httpClient;
    }
    Connection con;
    con.httpClient = HttpClient::Create();
    con.httpClient->Connect(uri);
    con.useCount = 1;
    this->clients.Add(host, con);
    return con.httpClient;
}

void
HttpClientRegistry::ReleaseClient(const IO::URI& uri)
{
    IndexT i = this->clients.FindIndex(ServerKey(uri));
    if (InvalidIndex == i)
    {
        // Releasing an unknown server is ignored, for example after Discard has emptied the
        // dictionary.
        return;
    }
    Connection& con = this->clients.ValueAtIndex(i);
    z_assert(con.useCount > 0);
    con.useCount--;
}

bool
HttpClientRegistry::IsClientConnected(const IO::URI& uri) const
{
    IndexT i = this->clients.FindIndex(ServerKey(uri));
    return (InvalidIndex != i) && this->clients.ValueAtIndex(i).httpClient->IsConnected();
}

int
HttpClientRegistry::GetUseCount(const IO::URI& uri) const
{
    IndexT i = this->clients.FindIndex(ServerKey(uri));
    return (InvalidIndex != i) ? this->clients.ValueAtIndex(i).useCount : 0;
}

void
HttpClientRegistry::CloseIdleClients()
{
    // Runs backwards so that erasing an entry does not shift those still to be visited. After
    // erasing index 2, index 1 is still the next one.
    for (IndexT i = this->clients.Size() - 1; i >= 0; i--)
    {
        Connection& con = this->clients.ValueAtIndex(i);
        if (0 == con.useCount)
        {
            con.httpClient->Disconnect();
            this->clients.EraseAtIndex(i);
        }
    }
}
} // namespace Http
