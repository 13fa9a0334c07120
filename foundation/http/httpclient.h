#pragma once
//------------------------------------------------------------------------------
/**
    @class Http::HttpClient

    One blocking HTTP/1.1 connection to a host. SendRequest writes a
    request, waits for the answer and, for a 200 answer with a length,
    writes the body into the content stream. Bodies beyond the size bound,
    bodies or heads that end early, peers that stay silent past the
    time-out, and requests that run past the request time-out fail with
    503 (the connection is dropped). An answer that says the server closes
    (HTTP/1.0 without "Connection: keep-alive", or "Connection: close")
    ends the connection too. Connecting waits at most the connect time-out.
*/
#include "foundation/core/refcounted.h"
#include "foundation/http/httpmethod.h"
#include "foundation/http/httpstatus.h"
#include "foundation/io/stream.h"
#include "foundation/io/uri.h"

namespace Net
{
class TcpClient;
}

namespace Http
{
class HttpClient : public Core::RefCounted
{
    DeclareClass(HttpClient);
public:
    static const int DefaultMaxContentLength = 64 * 1024 * 1024;
    /// longest wait for the next bytes of an answer
    static const int DefaultTimeoutMs = 30000;
    /// longest time a whole request may take, however the bytes drip in
    static const int DefaultRequestTimeoutMs = 300000;
    static const int DefaultConnectTimeoutMs = 10000;
    /// bound of a response head
    static const int MaxHeadSize = 64 * 1024;

    HttpClient();
    virtual ~HttpClient();

    bool Connect(const IO::URI& uri);
    void Disconnect();
    /// connected, and the peer has not closed an idle connection
    bool IsConnected() const;
    HttpStatus::Code SendRequest(HttpMethod::Code method, const IO::URI& uri, const Ptr<IO::Stream>& contentStream);

    void SetUserAgent(const Util::String& s) { this->userAgent = s; }
    const Util::String& GetUserAgent() const { return this->userAgent; }
    void SetMaxContentLength(int n) { this->maxContentLength = n; }
    int GetMaxContentLength() const { return this->maxContentLength; }
    void SetTimeout(int ms) { this->timeoutMs = ms; }
    int GetTimeout() const { return this->timeoutMs; }
    void SetRequestTimeout(int ms) { this->requestTimeoutMs = ms; }
    int GetRequestTimeout() const { return this->requestTimeoutMs; }
    void SetConnectTimeout(int ms);

private:
    /// receive once more into the collected bytes, waiting no later than
    /// the deadline (ms of the system timer); false when nothing came
    bool RecvMore(const Ptr<IO::Stream>& collected, int64_t deadline);
    HttpStatus::Code Fail(const char* why);
    /// one request; noAnswer tells that not a byte came back
    HttpStatus::Code SendRequestOnce(HttpMethod::Code method, const IO::URI& uri, const Ptr<IO::Stream>& contentStream, bool& noAnswer);

    Util::String userAgent;
    Ptr<Net::TcpClient> tcpClient;
    int maxContentLength;
    int timeoutMs;
    int requestTimeoutMs;
    int numRequests = 0;  // requests sent on the current connection
};
} // namespace Http
