//------------------------------------------------------------------------------
//  streamwriter.cc
//------------------------------------------------------------------------------
#include "foundation/io/streamwriter.h"

#include "foundation/core/debug.h"

namespace IO
{
// Ties a writer to a stream and closes that stream again only if the writer opened it. Derived
// writers do the actual output through the shared stream pointer.
ImplementClass(IO::StreamWriter, 'STWR', Core::RefCounted);

StreamWriter::StreamWriter() : isOpen(false), streamWasOpen(false)
{
}

StreamWriter::~StreamWriter()
{
    // Derived writers must be closed by the time this runs, as nothing is closed here.
    z_assert(!this->IsOpen());
}

void
StreamWriter::SetStream(const Ptr<Stream>& s)
{
    this->stream = s;
}

bool
StreamWriter::Open()
{
    z_assert(!this->isOpen);
    z_assert(this->stream.isvalid());
    z_assert(this->stream->CanWrite());
    if (this->stream->IsOpen())
    {
        // A stream opened with AppendAccess is refused here.
        z_assert((this->stream->GetAccessMode() == Stream::WriteAccess) ||
                 (this->stream->GetAccessMode() == Stream::ReadWriteAccess));
        this->streamWasOpen = true;
        this->isOpen = true;
    }
    else
    {
        this->streamWasOpen = false;
        this->stream->SetAccessMode(Stream::WriteAccess);
        // On failure the writer stays closed, so callers must test the result before writing or
        // calling Close.
        this->isOpen = this->stream->Open();
    }
    return this->isOpen;
}

void
StreamWriter::Close()
{
    z_assert(this->isOpen);
    if (!this->streamWasOpen && this->stream->IsOpen())
    {
        this->stream->Close();
    }
    this->isOpen = false;
}
} // namespace IO
