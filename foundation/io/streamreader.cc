//------------------------------------------------------------------------------
//  streamreader.cc
//------------------------------------------------------------------------------
#include "foundation/io/streamreader.h"

#include "foundation/core/debug.h"

namespace IO
{
// Ties a reader to a stream and remembers who opened it, so that Close undoes only what Open did.
// Derived readers use the shared stream pointer for the actual reading.
ImplementClass(IO::StreamReader, 'STRR', Core::RefCounted);

StreamReader::StreamReader() : isOpen(false), streamWasOpen(false)
{
}

StreamReader::~StreamReader()
{
    z_assert(!this->IsOpen());
}

void
StreamReader::SetStream(const Ptr<Stream>& s)
{
    // Attach before Open, because Close acts on whichever stream is attached at that time.
    this->stream = s;
}

bool
StreamReader::Open()
{
    z_assert(!this->isOpen);
    z_assert(this->stream.isvalid());
    z_assert(this->stream->CanRead());
    if (this->stream->IsOpen())
    {
        z_assert((this->stream->GetAccessMode() == Stream::ReadAccess) ||
                 (this->stream->GetAccessMode() == Stream::ReadWriteAccess));
        this->streamWasOpen = true;
        this->isOpen = true;
    }
    else
    {
        this->streamWasOpen = false;
        // The mode can only be set while the stream is closed, so it precedes Open.
        this->stream->SetAccessMode(Stream::ReadAccess);
        // If the stream fails to open, the reader stays closed and Close must not be called.
        this->isOpen = this->stream->Open();
    }
    return this->isOpen;
}

void
StreamReader::Close()
{
    z_assert(this->isOpen);
    // The stream may have been closed directly in the meantime, and closing it twice would assert.
    if (!this->streamWasOpen && this->stream->IsOpen())
    {
        this->stream->Close();
    }
    this->isOpen = false;
}

bool
StreamReader::Eof() const
{
    z_assert(this->IsOpen());
    return this->stream->Eof();
}
} // namespace IO
