/*
 * Declares the state and the interface that archives build on: Setup stores the URI and raises the
 * flag that IsValid reports, and Discard lowers it.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::ArchiveBase

    One mounted archive: its URI and valid flag. Lists nothing and has no
    entries; see ZipArchive.
*/
#include "foundation/core/refcounted.h"
#include "foundation/io/uri.h"
#include "foundation/util/array.h"
#include "foundation/util/string.h"

namespace IO
{
class ArchiveBase : public Core::RefCounted
{
    DeclareClass(ArchiveBase);
public:
    ArchiveBase();
    virtual ~ArchiveBase();

    bool Setup(const URI& archiveURI);
    void Discard();
    bool IsValid() const;
    // The reference points into this object and is good only as long as the archive lives.
    const URI& GetURI() const;

    // None of these four is virtual: a derived class that declares the same name hides it, and the
    // pointer's static type decides which one runs.
    Util::Array<Util::String> ListFiles(const Util::String& dirPathInArchive, const Util::String& pattern) const;
    Util::Array<Util::String> ListDirectories(const Util::String& dirPathInArchive, const Util::String& pattern) const;
    URI ConvertToArchiveURI(const URI& fileURI) const;
    Util::String ConvertToPathInArchive(const Util::String& localPath) const;

protected:
    bool isValid;
    URI uri;
};

inline bool ArchiveBase::IsValid() const { return this->isValid; }
inline const URI& ArchiveBase::GetURI() const { return this->uri; }
} // namespace IO
