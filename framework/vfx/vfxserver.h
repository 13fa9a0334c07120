#pragma once
//------------------------------------------------------------------------------
/**
    @class VFX::VfxServer

    The visual effects of the running game: the effect bank, the list of
    started effects (updated once per frame after rendering, finished ones
    swept out), the effects' clock (the system time, written every frame,
    so effects play on while the game is paused) and the camera shake at a
    point. Created at start-up; opened while the "Game" state runs.

    CreateEffect gives nothing for a name the bank lacks, or without a
    bank; callers skip such an effect.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"

class zEnv;

namespace VFX
{
class Bank;
class Effect;
class GraphicsEffect;
class ShakeEffect;

class VfxServer : public Foundation::RefCounted
{
    FoundationDeclareClass(VfxServer);
public:
    VfxServer();
    static VfxServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    virtual bool Open();
    /// stops and drops every effect, closes and drops the bank
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }

    /// a new bank read from the table; false when the table cannot be read
    bool OpenEffectBank(const zString& filename);
    void CloseEffectBank();
    Bank* GetEffectBank() const;

    /// starts the effect and keeps it until it is finished and swept
    virtual void AttachEffect(Effect* effect);
    /// stops it; out of the list at once, or in the running EndScene's sweep
    virtual void RemoveEffect(Effect* effect);
    void RemoveAllEffects();
    /// the bank's template of that name, or null
    virtual GraphicsEffect* FindEffect(const zString& name) const;
    /// a new effect from the bank's template, unstarted; null without one
    virtual Ptr<GraphicsEffect> CreateEffect(const zString& name, const matrix44& transform);
    /// a new shake effect, unstarted, start delay 0
    virtual Ptr<ShakeEffect> CreateShakeEffect(const matrix44& transform, float range, float duration,
                                               float intensity);

    virtual void BeginScene();
    /// updates the effects, sweeps out the finished ones; the number left
    virtual int EndScene();

    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    /// summed strength of the playing shakes whose range covers the point
    float GetShakeIntensity(const vector3& position) const;

    int GetNumEffects() const { return this->activeEffects.Size(); }
    Effect* GetEffectAt(int i) const;

protected:
    ~VfxServer() override;

private:
    void WriteNumEffects();

    static VfxServer* Singleton;
    bool isOpen;
    double time;
    Ptr<Bank> effectBank;
    Util::Array<Ptr<Effect>> activeEffects;
    zEnv* numEffectsWatcher;
    bool inEndScene;
};
} // namespace VFX

FoundationRegisterClass(VFX::VfxServer);
