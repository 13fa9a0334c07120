//------------------------------------------------------------------------------
//  zresource.cc
//------------------------------------------------------------------------------
#include "engine/resource/zresource.h"
#include "engine/kernel/zclasspackage.h"

// Decides from the load state whether a resource has work to do, and leaves the work to virtual
// steps. Load and Unload test the state and call LoadResource or UnloadResource, which do nothing
// here. The base sets the state only at construction, so derived classes or owners must change it.
zImplementClass("zresource", zResource, "zroot", nullptr)

int zResource::uniqueIdCounter = 0;

//------------------------------------------------------------------------------
zResource::zResource() :
    type(InvalidResourceType),
    state(Unloaded),
    uniqueId(++uniqueIdCounter)
{
}

//------------------------------------------------------------------------------
zResource::~zResource()
{
    // The derived part is already destroyed here, so its UnloadResource can no longer be reached;
    // unloading has to happen earlier.
    z_assert(this->GetState() == Unloaded);
}

//------------------------------------------------------------------------------
bool
zResource::Load(zFile*, int, int)
{
    z_error("zResource::Load(file, offset, length) not implemented yet!");
}

//------------------------------------------------------------------------------
bool
zResource::Load()
{
    // Lost and Empty count as loaded too: the call returns true and reloads nothing.
    if (Unloaded != this->state)
    {
        return true;
    }
    return this->LoadResource();
}

//------------------------------------------------------------------------------
void
zResource::Unload()
{
    if (Unloaded != this->state)
    {
        this->UnloadResource();
    }
}

//------------------------------------------------------------------------------
int
zResource::GetByteSize()
{
    return 0;
}

//------------------------------------------------------------------------------
bool
zResource::LoadResource()
{
    // Success is reported with the state still Unloaded, so a class that keeps this step is asked
    // again at the next Load.
    return true;
}

//------------------------------------------------------------------------------
void
zResource::UnloadResource()
{
}

//------------------------------------------------------------------------------
void
zResource::OnLost()
{
}

//------------------------------------------------------------------------------
void
zResource::OnRestored()
{
}
