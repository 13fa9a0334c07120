#pragma once
//------------------------------------------------------------------------------
/**
    @class Core::CoreServer

    Per-thread singleton that owns the console and names the application
    ("Zephra3") for fatal-error texts and the root directory ("home:").
*/
#include "foundation/core/refcounted.h"
#include "foundation/util/stringatom.h"

namespace IO
{
class Console;
}

namespace Core
{
class CoreServer : public RefCounted
{
    DeclareClass(CoreServer);
public:
    CoreServer();

    /// the calling thread's core server; asserts that it exists
    static CoreServer* Instance();
    /// true when the calling thread has one
    static bool HasInstance();

    /// create and open the console
    void Open();
    /// release the console
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// per-frame console update
    void Trigger();

    // Names are interned: the texts stay valid for the process.
    const char* GetCompanyName() const { return this->companyName.Value(); }
    const char* GetAppName() const { return this->appName.Value(); }
    const char* GetRootDirectory() const { return this->rootDirectory.Value(); }
    const Util::StringAtom& GetAppNameAtom() const { return this->appName; }
    const Util::StringAtom& GetRootDirectoryAtom() const { return this->rootDirectory; }

protected:
    virtual ~CoreServer();

private:
    Ptr<IO::Console> console;
    Util::StringAtom companyName;
    Util::StringAtom appName;
    Util::StringAtom rootDirectory;
    bool isOpen;
};
} // namespace Core
