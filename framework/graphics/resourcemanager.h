#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::ResourceManager

    Hands out loaded graphics resources by name and takes them back; owned
    by the graphics server while it is open.
*/
#include "framework/graphics/resource.h"

namespace Graphics
{
class ResourceManager : public Foundation::RefCounted
{
    FoundationDeclareClass(ResourceManager);
public:
    ResourceManager();
    static ResourceManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }
    void Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }
    void SetLowTextures(bool b) {}
    void SetMipTest(bool b) {}
    /// a loaded resource of that name
    Ptr<Resource> LoadResource(const zString& name);
    void ReleaseResource(const Ptr<Resource>& res);
    /// the level setup announces each level
    void BeginLevel(const zString& levelName, bool fatLevel) {}

protected:
    ~ResourceManager() override;

private:
    static ResourceManager* Singleton;
    bool isOpen;
};
} // namespace Graphics

FoundationRegisterClass(Graphics::ResourceManager);
