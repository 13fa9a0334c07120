//------------------------------------------------------------------------------
//  hvvfxeffects.cc
//------------------------------------------------------------------------------
#include "game/services/hvvfxeffects.h"
#include "framework/vfx/effect.h"
#include "framework/vfx/vfxserver.h"

// Keeps a table from integer handles to started effects, so callers can move, query or end an
// effect without holding a pointer to it. Handles count up from 1, which leaves 0 free to mean
// that nothing started. An entry leaves the table in RemoveEffect or in the sweep that StartEffect
// makes; after that its handle does nothing and reports a duration of 0.0.
HvVfxEffects::HvVfxEffects() :
    nextHandle(1)
{
}

HvVfxEffects::~HvVfxEffects()
{
}

int
HvVfxEffects::StartEffect(const zString& name, const matrix44& transform)
{
    if (!VFX::VfxServer::HasInstance() || !VFX::VfxServer::Instance()->IsOpen() || !name.IsValid())
    {
        return 0;
    }
    Ptr<VFX::GraphicsEffect> e = VFX::VfxServer::Instance()->CreateEffect(name, transform);
    if (!e.isvalid())
    {
        return 0;
    }
    VFX::VfxServer::Instance()->AttachEffect(e.get());
    // effects that ended by their duration are forgotten
    for (IndexT i = this->effects.Size() - 1; i >= 0; i--)
    {
        // Going from the end keeps the indices still to visit valid: erasing index 2 of 4 leaves 1
        // and 0 in place.
        if (this->effects.ValueAtIndex(i)->IsFinished())
        {
            this->effects.EraseAtIndex(i);
        }
    }
    int handle = this->nextHandle++;
    this->effects.Add(handle, e.get());
    return handle;
}

void
HvVfxEffects::RemoveEffect(int handle)
{
    IndexT i = this->effects.FindIndex(handle);
    if (InvalidIndex == i)
    {
        return;
    }
    // Holds a reference of its own, because the table's reference goes with the erase and the
    // effect is still used below.
    Ptr<VFX::Effect> e = this->effects.ValueAtIndex(i);
    this->effects.EraseAtIndex(i);
    if (VFX::VfxServer::HasInstance() && VFX::VfxServer::Instance()->IsOpen())
    {
        VFX::VfxServer::Instance()->RemoveEffect(e.get());
    }
    else if (!e->IsFinished())
    {
        // Without an open server the effect is stopped directly, unless it has already ended.
        e->Stop();
    }
}

//------------------------------------------------------------------------------
void
HvVfxEffects::SetEffectTransform(int handle, const matrix44& transform)
{
    IndexT i = this->effects.FindIndex(handle);
    if (InvalidIndex != i)
    {
        this->effects.ValueAtIndex(i)->SetTransform(transform);
    }
}

double
HvVfxEffects::GetEffectDuration(int handle) const
{
    IndexT i = this->effects.FindIndex(handle);
    return (InvalidIndex != i) ? this->effects.ValueAtIndex(i)->GetDuration() : 0.0;
}

double
HvVfxEffects::GetTemplateDuration(const zString& name) const
{
    if (!VFX::VfxServer::HasInstance() || !name.IsValid())
    {
        return 0.0;
    }
    VFX::GraphicsEffect* e = VFX::VfxServer::Instance()->FindEffect(name);
    return e ? e->GetDuration() : 0.0;
}
