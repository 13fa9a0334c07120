//------------------------------------------------------------------------------
//  vfxserver.cc
//------------------------------------------------------------------------------
#include "framework/vfx/vfxserver.h"
#include "engine/kernel/zenv.h"
#include "engine/kernel/zkernelserver.h"
#include "framework/vfx/bank.h"
#include "framework/vfx/effect.h"

namespace VFX
{
FoundationImplementClass(VFX::VfxServer, Foundation::RefCounted);

VfxServer* VfxServer::Singleton = 0;

namespace
{
const char* const NumEffectsPath = "/sys/var/vfxNumEffects";
}

//------------------------------------------------------------------------------
VfxServer::VfxServer() :
    isOpen(false),
    time(0.0),
    activeEffects(256, 256),
    numEffectsWatcher(0),
    inEndScene(false)
{
    // One server at a time: the destructor clears the pointer, after which another may be created.
    z_assert_as(0 == Singleton, "0 == Singleton");
    Singleton = this;
    if (zKernelServer::HasInstance())
    {
        zKernelServer* ks = zKernelServer::Instance();
        zRoot* var = ks->Lookup(NumEffectsPath);
        if (0 == var)
        {
            // New leaves this object holding a reference, and the branch for an existing variable
            // takes one with AddRef, so one Release fits both cases.
            var = ks->New("zenv", NumEffectsPath);
            ((zEnv*)var)->SetI(0);
        }
        else
        {
            var->AddRef();
        }
        // A variable of that name may already exist with another type. It is then left alone, the
        // reference is given back and the count is not published.
        if (var->IsA(ks->FindClass("zenv")) && ((zEnv*)var)->Accepts(zArg::Int))
        {
            this->numEffectsWatcher = (zEnv*)var;
        }
        else
        {
            z_printf("VfxServer: %s is not an integer variable; not written\n", NumEffectsPath);
            var->Release();
        }
    }
}

VfxServer::~VfxServer()
{
    if (this->isOpen)
    {
        // Effects are stopped while Singleton is still set, because an effect without its own
        // clock reads the time through Instance().
        this->Close();
    }
    if (this->numEffectsWatcher)
    {
        this->numEffectsWatcher->Release();
        this->numEffectsWatcher = 0;
    }
    z_assert(Singleton);
    Singleton = 0;
}

VfxServer*
VfxServer::Instance()
{
    // Does not create a server; code that may run without one asks HasInstance first.
    z_assert_as(0 != Singleton, "0 != Singleton");
    return Singleton;
}

//------------------------------------------------------------------------------
bool
VfxServer::Open()
{
    z_assert_as(!this->isOpen, "!this->isOpen");
    this->isOpen = true;
    return true;
}

void
VfxServer::Close()
{
    z_assert_as(this->isOpen, "this->isOpen");
    // Running effects are stopped before the bank goes and before the server counts as closed.
    this->RemoveAllEffects();
    this->CloseEffectBank();
    this->isOpen = false;
}

//------------------------------------------------------------------------------
bool
VfxServer::OpenEffectBank(const zString& filename)
{
    // A bank must be closed before another is opened.
    z_assert_as(!this->effectBank.isvalid(), "!this->effectBank.isvalid()");
    if (!filename.IsValid())
    {
        z_error("VFX::Bank::SetFilename(): got no filename!");
    }
    this->effectBank = Bank::Create();
    this->effectBank->SetFilename(filename);
    // The bank stays set even when this returns false; lookups then go to whatever it holds, and
    // CloseEffectBank is still needed before a new try.
    return this->effectBank->Open();
}

void
VfxServer::CloseEffectBank()
{
    if (this->effectBank.isvalid())
    {
        this->effectBank->Close();
        this->effectBank = 0;
    }
}

Bank*
VfxServer::GetEffectBank() const
{
    return this->effectBank.get_unsafe();
}

Effect*
VfxServer::GetEffectAt(int i) const
{
    return this->activeEffects[i].get_unsafe();
}

//------------------------------------------------------------------------------
void
VfxServer::AttachEffect(Effect* effect)
{
    z_assert_as(0 != effect, "0 != effect");
    // Started before it is listed. Start asserts a fresh effect, so the same one cannot be
    // attached twice. Without a start delay it is already playing on return.
    effect->Start();
    // The list holds a reference, so the caller may let go of its own.
    this->activeEffects.Append(effect);
}

void
VfxServer::RemoveEffect(Effect* effect)
{
    // Erasing during EndScene would shift the entries under its loop, so the effect is just marked
    // finished. Null is ignored here but asserts outside the sweep.
    if (this->inEndScene)
    {
        // the running sweep takes it out
        if (effect)
        {
            effect->Stop();
        }
        return;
    }
    z_assert_as(0 != effect, "0 != effect");
    for (IndexT i = 0; i < this->activeEffects.Size(); i++)
    {
        if (this->activeEffects[i].get_unsafe() == effect)
        {
            // The list may hold the last reference; this one keeps the effect alive until the
            // function returns.
            Ptr<Effect> keep = effect;
            if (!effect->IsFinished())
            {
                effect->Stop();
            }
            // Leaves at once after erasing, so the changed indices are not used again. An effect
            // that is not in the list is neither stopped nor reported.
            this->activeEffects.EraseIndex(i);
            return;
        }
    }
}

void
VfxServer::RemoveAllEffects()
{
    for (IndexT i = 0; i < this->activeEffects.Size(); i++)
    {
        if (!this->activeEffects[i]->IsFinished())
        {
            // Stopping lets graphics effects take their entities out of the level; clearing the
            // list alone would leave that to the destructors.
            this->activeEffects[i]->Stop();
        }
    }
    this->activeEffects.Clear();
}

GraphicsEffect*
VfxServer::FindEffect(const zString& name) const
{
    z_assert_as(name.IsValid(), "name.IsValid()");
    // Gives the bank's own template, not a copy. For an effect to attach, use CreateEffect.
    return this->effectBank.isvalid() ? this->effectBank->FindEffect(name) : 0;
}

Ptr<GraphicsEffect>
VfxServer::CreateEffect(const zString& name, const matrix44& transform)
{
    z_assert_as(name.IsValid(), "templateEffectName.IsValid()");
    if (!this->effectBank.isvalid())
    {
        // Without a bank the result is null, the same as for an unknown name, so callers need one
        // test.
        return Ptr<GraphicsEffect>();
    }
    return this->effectBank->CreateEffect(name, transform);
}

Ptr<ShakeEffect>
VfxServer::CreateShakeEffect(const matrix44& transform, float range, float duration, float intensity)
{
    // The effect is returned unstarted; it shakes nothing until it is passed to AttachEffect. A
    // duration of 0 shakes at full intensity until it is stopped.
    Ptr<ShakeEffect> e = ShakeEffect::Create();
    e->SetTransform(transform);
    e->SetRange(range);
    e->SetDuration(duration);
    e->SetIntensity(intensity);
    e->SetStartDelay(0.0);
    return e;
}

//------------------------------------------------------------------------------
void
VfxServer::BeginScene()
{
}

int
VfxServer::EndScene()
{
    // From here to the end RemoveEffect stops effects without erasing them.
    this->inEndScene = true;
    // The size is read again on each pass, so an effect attached during an update is updated in
    // the same sweep.
    for (IndexT i = 0; i < this->activeEffects.Size(); i++)
    {
        if (!this->activeEffects[i]->IsFinished())
        {
            // Holds a reference during the update, and does not depend on the array's storage,
            // which may move when an update attaches another effect.
            Ptr<Effect> e = this->activeEffects[i];
            e->Update();
        }
    }
    // A second pass, so that effects finished by a later one's update are dropped in the same
    // frame.
    for (IndexT i = 0; i < this->activeEffects.Size();)
    {
        if (this->activeEffects[i]->IsFinished())
        {
            // i stays put because another entry now takes this place. With A and B finished and C
            // running, A goes at 0, then B at 0, then i moves past C.
            this->activeEffects.EraseIndex(i);
        }
        else
        {
            i++;
        }
    }
    // Written after the sweep, so the published count covers unfinished effects, waiting ones
    // included.
    this->WriteNumEffects();
    this->inEndScene = false;
    return this->activeEffects.Size();
}

void
VfxServer::WriteNumEffects()
{
    if (this->numEffectsWatcher)
    {
        this->numEffectsWatcher->SetI(this->activeEffects.Size());
    }
}

//------------------------------------------------------------------------------
float
VfxServer::GetShakeIntensity(const vector3& position) const
{
    float sum = 0.0f;
    for (IndexT i = 0; i < this->activeEffects.Size(); i++)
    {
        Effect* e = this->activeEffects[i].get_unsafe();
        // The type is checked before the cast below; waiting and finished shakes add nothing.
        if (!e->IsA(ShakeEffect::RTTI) || !e->IsPlaying())
        {
            continue;
        }
        ShakeEffect* shake = (ShakeEffect*)e;
        float d = (e->GetTransform().pos_component() - position).len();
        float range = shake->GetRange();
        // As a distance is not negative, this also rules out a range of 0 or less before the
        // division.
        if (range > d)
        {
            float f = d / range;
            f = (f < 0.0f) ? 0.0f : ((f > 1.0f) ? 1.0f : f);
            // Falls off linearly with distance: range 10, distance 4 and current intensity 0.5 add
            // 0.6 × 0.5 = 0.3. Overlapping shakes add up without an upper limit.
            sum += (1.0f - f) * shake->GetCurrentIntensity();
        }
    }
    return sum;
}
} // namespace VFX
