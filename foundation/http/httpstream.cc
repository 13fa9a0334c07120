//------------------------------------------------------------------------------
//  httpstream.cc
//------------------------------------------------------------------------------
#include "foundation/http/httpstream.h"
#include "foundation/core/debug.h"
#include "foundation/http/httpclientregistry.h"
#include "foundation/http/httpnzstream.h"
#include <cstring>
#include <zlib.h>

namespace Http
{
// Downloads a resource into memory when a stream is opened. Both Open methods borrow a client from
// the HttpClientRegistry, send one GET and release the client under the same URI. HttpStream lets
// the client write the body straight into itself; HttpNzStream fetches the ".nz" form into a
// temporary stream, checks its 8-byte head and unpacks the rest into itself. After a successful
// Open, reading is left to MemoryStream.
ImplementClass(Http::HttpStream, 'HTST', IO::MemoryStream);
ImplementClass(Http::HttpNzStream, 'HZST', IO::MemoryStream);

namespace
{
const unsigned char NzMagic[4] = { 0x5F, 0x5F, 0x5A, 0x4E };

bool
RegistryReady(const char* who)
{
    // The order matters: Instance is asked for only once HasInstance has confirmed there is one.
    if (!HttpClientRegistry::HasInstance() || !HttpClientRegistry::Instance()->IsValid())
    {
        z_printf("%s: no HTTP client registry on this thread!\n", who);
        return false;
    }
    return true;
}
} // namespace

//------------------------------------------------------------------------------
HttpStream::HttpStream()
{
}

HttpStream::~HttpStream()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

bool
HttpStream::Open()
{
    z_assert(!this->IsOpen());
    if (!MemoryStream::Open())
    {
        return false;
    }
    z_printf("HttpStream: Opening '%s'...", Core::QuotedText(this->uri.AsString().AsCString()).Get());
    if (!RegistryReady("HttpStream"))
    {
        return false;
    }
    HttpClientRegistry* registry = HttpClientRegistry::Instance();
    bool result = false;
    Ptr<HttpClient> client = registry->AcquireClient(this->uri);
    if (client->IsConnected())
    {
        // SendRequest writes the body into this stream, which needs write access for that time.
        // The caller's mode is put back whatever the status.
        AccessMode oldMode = this->accessMode;
        this->accessMode = WriteAccess;
        HttpStatus::Code status = client->SendRequest(HttpMethod::Get, this->uri, this);
        this->accessMode = oldMode;
        // Go back to the start, so that the first read begins with the first byte of the body.
        this->Seek(0, Begin);
        if (HttpStatus::OK == status)
        {
            z_printf("ok!\n");
            result = true;
        }
        else
        {
            z_printf("failed!\n");
        }
    }
    else
    {
        z_printf("failed!\n");
    }
    // Also reached when the connection failed: every AcquireClient here is paired with a release.
    registry->ReleaseClient(this->uri);
    return result;
}

//------------------------------------------------------------------------------
HttpNzStream::HttpNzStream()
{
}

HttpNzStream::~HttpNzStream()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

bool
HttpNzStream::Open()
{
    z_assert(!this->IsOpen());
    Util::String text = this->uri.AsString();
    // Only the download address gets the suffix: "a.bin" is fetched as "a.bin.nz", while the
    // stream's own uri stays as it was.
    text.Append(".nz");
    IO::URI download(text);
    z_printf("HttpNzStream: Opening '%s'...", Core::QuotedText(download.AsString().AsCString()).Get());
    if (!RegistryReady("HttpNzStream"))
    {
        return false;
    }
    HttpClientRegistry* registry = HttpClientRegistry::Instance();
    bool result = false;
    Ptr<HttpClient> client = registry->AcquireClient(download);
    const char* problem = "failed!\n";
    if (client->IsConnected())
    {
        Ptr<IO::MemoryStream> packed = IO::MemoryStream::Create();
        packed->SetAccessMode(WriteAccess);
        if (HttpStatus::OK == client->SendRequest(HttpMethod::Get, download, packed.get()))
        {
            packed->SetAccessMode(ReadAccess);
            packed->Open();
            const unsigned char* src = (const unsigned char*)packed->Map();
            const Size packedSize = packed->GetSize();
            // The head is four magic bytes and four size bytes. The length test comes first, so
            // that neither memcmp nor the reads of src[4] to src[7] pass the end of a short body.
            if ((packedSize < 8) || (0 != memcmp(src, NzMagic, 4)))
            {
                problem = "failed: not in .nz format!\n";
            }
            else
            {
                // The unpacked size is stored lowest byte first: 00 10 00 00 gives 0x10 << 8 =
                // 4096. The casts keep the top byte's shift unsigned.
                uint32_t size = (uint32_t)src[4] | ((uint32_t)src[5] << 8) | ((uint32_t)src[6] << 16) | ((uint32_t)src[7] << 24);
                // The size comes from the download, so it is bounded before SetSize asks for that
                // much memory.
                if (size > (uint32_t)client->GetMaxContentLength())
                {
                    problem = "failed: unpacked size too large!\n";
                }
                else
                {
                    this->SetSize((Size)size);
                    MemoryStream::Open();
                    unsigned char spare = 0;
                    // An empty resource has nothing to map, yet uncompress still gets a real
                    // address to point at.
                    unsigned char* dst = size > 0 ? (unsigned char*)this->Map() : &spare;
                    // On entry destLen is the room in dst, on return the number of bytes written.
                    uLongf destLen = size;
                    int res = uncompress(dst, &destLen, src + 8, (uLong)(packedSize - 8));
                    if (size > 0)
                    {
                        this->Unmap();
                    }
                    // Z_OK alone is not enough: data that unpacks to 60 bytes where the head
                    // announced 100 also ends with Z_OK, but with destLen 60.
                    if ((Z_OK == res) && (destLen == size))
                    {
                        result = true;
                    }
                    else
                    {
                        // Undo the open and the size, so that no half-unpacked content can be
                        // read.
                        MemoryStream::Close();
                        this->SetSize(0);
                        problem = "failed: broken .nz data!\n";
                    }
                }
            }
            packed->Unmap();
            packed->Close();
        }
    }
    z_printf("%s", result ? "ok!\n" : problem);
    registry->ReleaseClient(download);
    return result;
}
} // namespace Http
