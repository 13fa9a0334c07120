//------------------------------------------------------------------------------
//  httpclient.cc
//------------------------------------------------------------------------------
#include "foundation/http/httpclient.h"
#include "foundation/core/debug.h"
#include "foundation/http/httprequestwriter.h"
#include "foundation/http/httpresponsereader.h"
#include "foundation/io/memorystream.h"
#include "foundation/net/ipaddress.h"
#include "foundation/net/tcpclient.h"
#include <chrono>
#include <cstring>

namespace Http
{
// Sends HTTP requests over one blocking TCP connection that is kept open between them. Connect
// must come first; SendRequest then wraps SendRequestOnce, which writes the head, collects the
// answer through RecvMore in a memory stream, parses it and copies the body out. Fail is the
// common way out once bytes may be under way: it logs, drops the connection and gives 503.
// numRequests, reset by Connect, tells a fresh connection from a reused one and so decides about
// the single retry.
ImplementClass(Http::HttpClient, 'HTCL', Core::RefCounted);

namespace
{
/// true when the bytes hold the blank line that ends a response head
bool
HasEndOfHead(const char* p, int n)
{
    // Accepts both "\n\n" and "\n\r\n" as the blank line. For "OK\r\n\r\n" the match is at i = 3.
    // Without the last byte, i + 2 is no longer below n, so the answer is false and the caller
    // receives more.
    for (int i = 0; i + 1 < n; i++)
    {
        if ('\n' == p[i])
        {
            if ('\n' == p[i + 1])
            {
                return true;
            }
            if ((i + 2 < n) && ('\r' == p[i + 1]) && ('\n' == p[i + 2]))
            {
                return true;
            }
        }
    }
    return false;
}
// A steady clock, so that a change of the system time cannot move a deadline.
int64_t
NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

//------------------------------------------------------------------------------
HttpClient::HttpClient() :
    userAgent("Mozilla"),
    maxContentLength(DefaultMaxContentLength),
    timeoutMs(DefaultTimeoutMs),
    requestTimeoutMs(DefaultRequestTimeoutMs)
{
    this->tcpClient = Net::TcpClient::Create();
    // Connect relies on blocking mode: it asserts it, and asserts that the result is never
    // Connecting.
    this->tcpClient->SetBlocking(true);
    this->tcpClient->SetConnectTimeout(DefaultConnectTimeoutMs);
}

void
HttpClient::SetConnectTimeout(int ms)
{
    this->tcpClient->SetConnectTimeout(ms);
}

HttpClient::~HttpClient()
{
    if (this->tcpClient->HasSocket())
    {
        this->tcpClient->Disconnect();
    }
    this->tcpClient = 0;
}

//------------------------------------------------------------------------------
bool
HttpClient::Connect(const IO::URI& uri)
{
    if (this->tcpClient->HasSocket())
    {
        // a connection the server has closed meanwhile
        this->tcpClient->Disconnect();
    }
    z_assert(!this->IsConnected());
    z_assert(this->tcpClient->IsBlocking());
    Net::IpAddress addr(uri);
    // Port 0 means that the address names none, so the HTTP default is used.
    if (0 == addr.GetPort())
    {
        addr.SetPort(80);
    }
    this->tcpClient->SetServerAddress(addr);
    // A fresh connection has a count of 0, which keeps SendRequest from repeating a request on it.
    this->numRequests = 0;
    Net::TcpClient::Result res = this->tcpClient->Connect();
    z_assert(res != Net::TcpClient::Connecting);
    return Net::TcpClient::Success == res;
}

// May be called repeatedly: SendRequestOnce can reach it twice for one answer, once for the status
// and once because the server closes.
void
HttpClient::Disconnect()
{
    if (this->tcpClient->HasSocket())
    {
        this->tcpClient->Disconnect();
    }
}

bool
HttpClient::IsConnected() const
{
    // an idle connection that has something to read was closed by the peer
    return this->tcpClient->IsConnected() && !this->tcpClient->WaitForRecvData(0);
}

//------------------------------------------------------------------------------
HttpStatus::Code
HttpClient::Fail(const char* why)
{
    z_printf("HttpClient: %s\n", why);
    // The rest of a half-read answer would otherwise be taken for the start of the next one.
    this->Disconnect();
    return HttpStatus::ServiceUnavailable;
}

bool
HttpClient::RecvMore(const Ptr<IO::Stream>& collected, int64_t deadline)
{
    int64_t left = deadline - NowMs();
    if (left <= 0)
    {
        return false;
    }
    // Waits for the shorter of the two limits. With 5000 ms left and a time-out of 30000 the wait
    // is 5000; with 200000 left it is 30000.
    if (!this->tcpClient->WaitForRecvData(left < this->timeoutMs ? (int)left : this->timeoutMs))
    {
        return false;
    }
    if (!this->tcpClient->Recv())
    {
        return false;
    }
    const Ptr<IO::Stream>& in = this->tcpClient->GetRecvStream();
    in->SetAccessMode(IO::Stream::ReadAccess);
    if (!in->Open())
    {
        return false;
    }
    const void* p = in->Map();
    const IO::Stream::Size n = in->GetSize();
    // The new bytes go to the end, but the read position is put back, because the caller is still
    // reading from there: at the head's start at first, later inside the body.
    IO::Stream::Position pos = collected->GetPosition();
    collected->Seek(0, IO::Stream::End);
    collected->Write(p, n);
    collected->Seek(pos, IO::Stream::Begin);
    in->Unmap();
    in->Close();
    // A receive that succeeds with zero bytes counts as nothing received, which ends the caller's
    // loop.
    return n > 0;
}

//------------------------------------------------------------------------------
HttpStatus::Code
HttpClient::SendRequest(HttpMethod::Code method, const IO::URI& uri, const Ptr<IO::Stream>& contentStream)
{
    // a kept connection the server closed just before the request gives
    // no answer at all: such a request goes once more on a new connection
    bool reused = this->numRequests > 0;
    bool noAnswer = false;
    // This call raises numRequests, so reused has to be worked out before it.
    HttpStatus::Code status = this->SendRequestOnce(method, uri, contentStream, noAnswer);
    // Connect sets the count back to 0. The second attempt's status is final, whatever it is.
    if (noAnswer && reused && this->Connect(uri))
    {
        status = this->SendRequestOnce(method, uri, contentStream, noAnswer);
    }
    return status;
}

HttpStatus::Code
HttpClient::SendRequestOnce(HttpMethod::Code method, const IO::URI& uri, const Ptr<IO::Stream>& contentStream, bool& noAnswer)
{
    // The caller must have connected; no connection is opened here.
    z_assert(this->tcpClient->HasSocket());
    noAnswer = false;
    this->numRequests++;

    Ptr<HttpRequestWriter> writer = HttpRequestWriter::Create();
    writer->SetStream(this->tcpClient->GetSendStream());
    writer->SetMethod(method);
    writer->SetURI(uri);
    writer->SetUserAgent(this->userAgent);
    if (!writer->Open())
    {
        return HttpStatus::ServiceUnavailable;
    }
    writer->WriteRequest();
    writer->Close();
    if (!this->tcpClient->Send())
    {
        // noAnswer is still false here, so SendRequest does not repeat a request whose sending
        // failed.
        return this->Fail("sending the request failed!");
    }

    // the whole head first: it may come in pieces
    int64_t deadline = NowMs() + this->requestTimeoutMs;
    Ptr<IO::MemoryStream> response = IO::MemoryStream::Create();
    response->SetAccessMode(IO::Stream::ReadWriteAccess);
    response->Open();
    for (;;)
    {
        if (!this->RecvMore(response.get(), deadline))
        {
            // Tells silence from a broken answer: with no byte collected the request may be
            // repeated, while a few bytes followed by nothing make an incomplete head.
            noAnswer = (0 == response->GetSize());
            response->Close();
            return this->Fail(noAnswer ? "no answer!" : "response head incomplete!");
        }
        // All collected bytes are scanned again each round, so a blank line split between two
        // receives is still found.
        const char* p = (const char*)response->Map();
        bool complete = HasEndOfHead(p, response->GetSize());
        response->Unmap();
        if (complete)
        {
            break;
        }
        // Tested only while the head is incomplete, so body bytes that arrive along with its end
        // do not count against the bound. 65536 bytes without a blank line may still grow; 65537
        // fail.
        if (response->GetSize() > MaxHeadSize)
        {
            response->Close();
            return this->Fail("response head too long!");
        }
    }

    // The read position is still 0, as RecvMore restores it, so the reader starts at the status
    // line.
    Ptr<HttpResponseReader> reader = HttpResponseReader::Create();
    reader->SetStream(response.get());
    if (!reader->Open())
    {
        response->Close();
        return HttpStatus::ServiceUnavailable;
    }
    reader->ReadResponse();
    HttpStatus::Code status = reader->GetStatusCode();
    int contentLength = reader->GetContentLength();
    // Only status 200 has its body read. Any other status is returned as it is, and the content
    // stream stays untouched.
    bool ok = reader->IsValidHttpResponse() && (HttpStatus::OK == status);
    const bool keeps = reader->KeepsConnection();
    reader->Close();
    if (!ok || (0 == contentLength))
    {
        // a body that is not read, or whose end is unknown, would be taken
        // for the next answer: this connection is done
        this->Disconnect();
    }
    if (ok && (contentLength > 0))
    {
        // Checked before the allocation, since the length is the server's own claim.
        if (contentLength > this->maxContentLength)
        {
            response->Close();
            return this->Fail("content too large!");
        }
        // The body is gathered whole first, so a download that breaks off writes nothing to the
        // content stream.
        char* buf = (char*)Memory::Alloc(Memory::ScratchHeap, contentLength);
        int have = 0;
        bool complete = true;
        for (;;)
        {
            // The first round takes the body bytes that came along with the head. With a length of
            // 1000 and 300 bytes there, have becomes 300 and the next read asks for at most 700.
            have += response->Read(buf + have, contentLength - have);
            if (have >= contentLength)
            {
                break;
            }
            // The deadline is the one set before the head, so head and body share one time
            // allowance.
            if (!this->RecvMore(response.get(), deadline))
            {
                complete = false;
                break;
            }
        }
        if (!complete)
        {
            // The buffer is released by hand on this path as well as on the normal one.
            Memory::Free(Memory::ScratchHeap, buf);
            response->Close();
            return this->Fail(NowMs() >= deadline ? "request took too long!" : "connection closed before the end of the content!");
        }
        // A stream that came open stays open and is written at its current position; one that came
        // closed is opened for writing and closed again.
        if (contentStream->IsOpen())
        {
            contentStream->Write(buf, contentLength);
        }
        else
        {
            contentStream->SetAccessMode(IO::Stream::WriteAccess);
            if (!contentStream->Open())
            {
                z_error("HttpClient: Failed to open '%s' for writing!", Core::QuotedText(uri.AsString().AsCString()).Get());
            }
            contentStream->Write(buf, contentLength);
            contentStream->Close();
        }
        Memory::Free(Memory::ScratchHeap, buf);
    }
    if (!keeps)
    {
        // the server closes after this answer: a request sent before its
        // close arrives would get no answer
        this->Disconnect();
    }
    response->Close();
    // Dropping the connection above does not change the result: a complete 200 answer is still
    // reported as OK.
    return status;
}
} // namespace Http
