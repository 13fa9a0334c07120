//------------------------------------------------------------------------------
//  zparticlenodecore.cc
//------------------------------------------------------------------------------
#include "engine/scene/zparticlenodecore.h"
#include "engine/gfx2/zshader2.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/particle/zparticleserver2.h"
#include "engine/scene/zrendercontext.h"
#include "engine/util/zguid.h"
#include "engine/variable/zvariableserver.h"

namespace
{
/// the saved curve commands: id and curve type, in their saved order
struct SavedCurve
{
    // Must equal the id under which the setter of the same curve is registered in
    // zParticleNodeCmds.
    uint32_t id;
    // Index into the core's curves array.
    int curveType;
};
// The row order is the order in the saved file, and it differs from the declared order: SCVM comes
// before SCVL here. The colour curve SCVC has another type and other arguments, so SaveCmds writes
// it apart. A curve type without a row here is not saved.
const SavedCurve SavedCurves[] = {
    { zCmdId("SCVA"), zParticle2Emitter::EmissionFrequency },
    { zCmdId("SCVB"), zParticle2Emitter::ParticleLifeTime },
    { zCmdId("SCVD"), zParticle2Emitter::ParticleSpreadMin },
    { zCmdId("SCVE"), zParticle2Emitter::ParticleSpreadMax },
    { zCmdId("SCVF"), zParticle2Emitter::ParticleStartVelocity },
    { zCmdId("SCVH"), zParticle2Emitter::ParticleRotationVelocity },
    { zCmdId("SCVJ"), zParticle2Emitter::ParticleSize },
    { zCmdId("SCVM"), zParticle2Emitter::ParticleAlpha },
    { zCmdId("SCVL"), zParticle2Emitter::ParticleMass },
    { zCmdId("STMM"), zParticle2Emitter::TimeManipulator },
    { zCmdId("SCVN"), zParticle2Emitter::ParticleVelocityFactor },
    { zCmdId("SCVQ"), zParticle2Emitter::ParticleAirResistance },
    { zCmdId("SEVI"), zParticle2Emitter::EmitterVelocityInfluence },
};

// Writes a command with a single float argument; GetCmd, the argument and PutCmd must come in this
// order.
void
PutF(zPersistServer* ps, zRoot* node, uint32_t id, float f)
{
    zCmd* cmd = ps->GetCmd(node, id);
    cmd->In()->SetF(f);
    ps->PutCmd(cmd);
}

void
PutI(zPersistServer* ps, zRoot* node, uint32_t id, int i)
{
    zCmd* cmd = ps->GetCmd(node, id);
    cmd->In()->SetI(i);
    ps->PutCmd(cmd);
}

void
PutB(zPersistServer* ps, zRoot* node, uint32_t id, bool b)
{
    zCmd* cmd = ps->GetCmd(node, id);
    cmd->In()->SetB(b);
    ps->PutCmd(cmd);
}

// Adds three arguments in the order the script handler reads them. It does not put the command, so
// the caller can add several vectors to the same one.
void
PutV3(zCmd* cmd, const vector3& v)
{
    cmd->In()->SetF(v.x);
    cmd->In()->SetF(v.y);
    cmd->In()->SetF(v.z);
}

/// the render context's variable of a handle, null when missing
zVariable*
Var(zRenderContext* renderContext, zVariable::Handle h)
{
    return renderContext->GetVariable(h);
}
} // namespace

//------------------------------------------------------------------------------
zParticleNodeCore::zParticleNodeCore() :
    emissionDuration(10.0f),
    activityDistance(10.0f),
    startRotationMin(0.0f),
    startRotationMax(0.0f),
    gravity(-9.81f),
    particleStretch(0.0f),
    particleVelocityRandomize(0.0f),
    particleRotationRandomize(0.0f),
    particleSizeRandomize(0.0f),
    precalcTime(0.0f),
    startDelay(0.0f),
    tileTexture(0),
    stretchDetail(0),
    loop(true),
    randomRotDir(false),
    stretchToStart(false),
    renderOldestFirst(true),
    invisible(false),
    viewAngleFade(false),
    billboardOrientation(true),
    curvesValid(false),
    curveTable()
{
    zVariableServer* vs = zVariableServer::Instance();
    // The names are resolved to handles once here; the per-frame code then looks variables up by
    // handle.
    this->timeVarHandle = vs->GetVariableHandleByName("time");
    this->windVarHandle = vs->GetVariableHandleByName("wind");
    // The emitter is kept in the render context under a generated name of its own. Two particle
    // nodes drawn with the same render context thus use different variables and do not overwrite
    // each other's emitter.
    zGuid guid;
    guid.Generate();
    this->emitterVarHandle = vs->GetVariableHandleByName(guid.AsString().Get());
}

//------------------------------------------------------------------------------
void
zParticleNodeCore::SetCurve(int curveType, const zEnvelopeCurve& curve)
{
    z_assert(curveType < zParticle2Emitter::CurveTypeCount);
    z_assert(curveType >= 0);
    // The curve is copied in, and the table built from the old set is marked stale. Setting many
    // curves in a row costs one rebuild, at the next UpdateEmitter.
    this->curves[curveType] = curve;
    this->curvesValid = false;
}

//------------------------------------------------------------------------------
const zEnvelopeCurve&
zParticleNodeCore::GetCurve(int curveType) const
{
    z_assert(curveType >= 0 && curveType < zParticle2Emitter::CurveTypeCount);
    return this->curves[curveType];
}

//------------------------------------------------------------------------------
void
zParticleNodeCore::SetRGBCurve(const zVector3EnvelopeCurve& curve)
{
    this->rgbCurve = curve;
    // The colour curve goes into the same table as the others, so it needs the same rebuild.
    this->curvesValid = false;
}

//------------------------------------------------------------------------------
void
zParticleNodeCore::CreateEmitter(zRenderContext* renderContext)
{
    // The core belongs to the node, but the emitter belongs to one render context, so each
    // instance of the node runs its own particles. Call this before RunEmitter, RenderEmitter or
    // ApplyShader for that context, and pair it with DestroyEmitter.
    zParticle2Emitter* emitter = zParticleServer2::Instance()->NewParticleEmitter();
    z_assert(0 != emitter);
    renderContext->SetVariable(zVariable(this->emitterVarHandle, (void*)emitter));
}

//------------------------------------------------------------------------------
void
zParticleNodeCore::DestroyEmitter(zRenderContext* renderContext)
{
    zVariable* varEmitter = Var(renderContext, this->emitterVarHandle);
    // Fails for a context that never went through CreateEmitter; the check on the pointer below
    // fails when the emitter was already destroyed.
    z_assert(0 != varEmitter);
    zParticle2Emitter* emitter = (zParticle2Emitter*)varEmitter->GetObj();
    z_assert(0 != emitter);
    zParticleServer2::Instance()->DeleteParticleEmitter(emitter);
    // The variable stays in the context, but its pointer is cleared so that nothing reaches the
    // deleted emitter. GetEmitter returns null from here on, until CreateEmitter is called again.
    varEmitter->SetObj(0);
}

//------------------------------------------------------------------------------
zParticle2Emitter*
zParticleNodeCore::GetEmitter(zRenderContext* renderContext) const
{
    zVariable* varEmitter = Var(renderContext, this->emitterVarHandle);
    // A missing variable is an error, but a null pointer in it is passed on; callers that need an
    // emitter check for it themselves.
    z_assert(varEmitter != 0);
    return (zParticle2Emitter*)varEmitter->GetObj();
}

//------------------------------------------------------------------------------
float
zParticleNodeCore::GetTime(zRenderContext* renderContext) const
{
    zVariable* var = Var(renderContext, this->timeVarHandle);
    // The application must supply "time" in every render context that runs particles; there is no
    // default.
    if (0 == var)
    {
        z_error("No 'time' variable provided by application!");
    }
    float curTime = var->GetFloat();
    // Zero is allowed, a negative time is not.
    z_assert(curTime >= 0.0f);
    return curTime;
}

//------------------------------------------------------------------------------
void
zParticleNodeCore::UpdateEmitter(zRenderContext* renderContext, zParticle2Emitter* emitter, const matrix44& world,
                                 const matrix44& parent, zParticleEmitterMesh* emitterMesh, int groupIndex)
{
    z_assert(0 != renderContext);
    z_assert(0 != emitter);
    // Rebuilds the table only after a curve was set or on the first use, as the constructor starts
    // with it invalid. The table is shared by all emitters of this node.
    if (!this->curvesValid)
    {
        zParticle2Emitter::BuildCurveTable(this->curves, &this->rgbCurve, this->curveTable);
        this->curvesValid = true;
    }
    // Done once for an emitter that has no curves yet, and before anything else is set on it. The
    // capacity update follows the curves directly.
    if (!emitter->HasStaticCurves())
    {
        emitter->SetStaticCurves(this->curveTable);
        emitter->UpdateParticleCapacity();
    }
    // Like "time", the "wind" variable has to come from the application. It is read as four
    // floats.
    zVariable* windVar = Var(renderContext, this->windVarHandle);
    if (0 == windVar)
    {
        z_error("No 'wind' variable provided by application!");
    }
    const float* w = windVar->GetFloat4();
    emitter->SetWind(vector4(w[0], w[1], w[2], w[3]));
    emitter->SetTransform(world);
    emitter->SetMeshGroupIndex(groupIndex);
    emitter->SetEmitterMesh(emitterMesh);

    // The settings are handed over at each update, not just when the emitter is created, so a
    // script command that changes a field reaches running emitters with the next update. A new
    // setting needs a line here as well as a field, a command and a line in SaveCmds.
    emitter->SetEmissionDuration(this->emissionDuration);
    emitter->SetLoop(this->loop);
    emitter->SetActivityDistance(this->activityDistance);
    emitter->SetRenderOldestFirst(this->renderOldestFirst);
    emitter->SetBillboardOrientation(this->billboardOrientation);
    emitter->SetStartRotationMin(this->startRotationMin);
    emitter->SetStartRotationMax(this->startRotationMax);
    emitter->SetGravity(this->gravity);
    emitter->SetParticleStretch(this->particleStretch);
    emitter->SetTileCount(this->tileTexture);
    emitter->SetStretchToStart(this->stretchToStart);
    emitter->SetVelocityRandomize(this->particleVelocityRandomize);
    emitter->SetRotationRandomize(this->particleRotationRandomize);
    emitter->SetSizeRandomize(this->particleSizeRandomize);
    emitter->SetPrecalcTime(this->precalcTime);
    emitter->SetRandomRotDir(this->randomRotDir);
    emitter->SetStretchDetail(this->stretchDetail);
    emitter->SetViewAngleFade(this->viewAngleFade);
    emitter->SetStartDelay(this->startDelay);
    emitter->SetIsSetUp(true);
    // ApplyShader reads this matrix back from the emitter, so it is as recent as the last update.
    emitter->SetParentMatrix(parent);
}

//------------------------------------------------------------------------------
/**
    Every listed command is written whatever its value; "setinvisible"
    never is.
*/
void
zParticleNodeCore::SaveCmds(zPersistServer* ps, zRoot* node, bool withEmitterVelocityInfluence) const
{
    for (const SavedCurve& sc : SavedCurves)
    {
        // Node classes that do not declare the command must not save it.
        if (!withEmitterVelocityInfluence && zParticle2Emitter::EmitterVelocityInfluence == sc.curveType)
        {
            continue;
        }
        const zEnvelopeCurve& c = this->curves[sc.curveType];
        zCmd* cmd = ps->GetCmd(node, sc.id);
        // Nine arguments in the order zParticleNodeCmds reads them: four values, two key
        // positions, frequency, amplitude, then the modulation as an int. A change to this order
        // must be made in both places.
        cmd->In()->SetF(c.value0);
        cmd->In()->SetF(c.value1);
        cmd->In()->SetF(c.value2);
        cmd->In()->SetF(c.value3);
        cmd->In()->SetF(c.keyPos0);
        cmd->In()->SetF(c.keyPos1);
        cmd->In()->SetF(c.frequency);
        cmd->In()->SetF(c.amplitude);
        cmd->In()->SetI(c.modFunction);
        ps->PutCmd(cmd);
    }
    // Same layout as the colour handler expects: four vectors, then two key positions, fourteen
    // floats in one command.
    zCmd* cmd = ps->GetCmd(node, zCmdId("SCVC"));
    PutV3(cmd, this->rgbCurve.value0);
    PutV3(cmd, this->rgbCurve.value1);
    PutV3(cmd, this->rgbCurve.value2);
    PutV3(cmd, this->rgbCurve.value3);
    cmd->In()->SetF(this->rgbCurve.keyPos0);
    cmd->In()->SetF(this->rgbCurve.keyPos1);
    ps->PutCmd(cmd);

    // Each id here must match the setter registered for the same field, and the helper must match
    // the argument type: PutI for the tile and stretch detail counts, PutB for the switches, PutF
    // for the rest.
    PutF(ps, node, zCmdId("SEMD"), this->emissionDuration);
    PutB(ps, node, zCmdId("SLOP"), this->loop);
    PutF(ps, node, zCmdId("SACD"), this->activityDistance);
    PutB(ps, node, zCmdId("SROF"), this->renderOldestFirst);
    PutB(ps, node, zCmdId("SBBO"), this->billboardOrientation);
    PutF(ps, node, zCmdId("SRMN"), this->startRotationMin);
    PutF(ps, node, zCmdId("SRMX"), this->startRotationMax);
    PutF(ps, node, zCmdId("SGRV"), this->gravity);
    PutF(ps, node, zCmdId("SPST"), this->particleStretch);
    PutI(ps, node, zCmdId("STTX"), this->tileTexture);
    PutB(ps, node, zCmdId("SSTS"), this->stretchToStart);
    PutF(ps, node, zCmdId("SCVR"), this->particleVelocityRandomize);
    PutF(ps, node, zCmdId("SCVS"), this->particleRotationRandomize);
    PutF(ps, node, zCmdId("SCVT"), this->particleSizeRandomize);
    PutF(ps, node, zCmdId("SPCT"), this->precalcTime);
    PutB(ps, node, zCmdId("SCVU"), this->randomRotDir);
    PutI(ps, node, zCmdId("SSDT"), this->stretchDetail);
    PutB(ps, node, zCmdId("SVAF"), this->viewAngleFade);
    PutF(ps, node, zCmdId("STDL"), this->startDelay);
}

//------------------------------------------------------------------------------
void
zParticleNodeCore::RunEmitter(zRenderContext* renderContext, const matrix44& world, const matrix44& parent,
                              zParticleEmitterMesh* emitterMesh, int groupIndex)
{
    // The time is read once and passed to both calls below, so the simulation step and the
    // vertices belong to the same moment.
    float curTime = this->GetTime(renderContext);
    zParticle2Emitter* emitter = this->GetEmitter(renderContext);
    z_assert(0 != emitter);
    // Must come before Trigger: a new emitter gets its curves, transform and settings here.
    this->UpdateEmitter(renderContext, emitter, world, parent, emitterMesh, groupIndex);
    // Trigger comes before FillVertices, so that the vertices are filled from the emitter's state
    // after this step.
    emitter->Trigger(curTime);
    emitter->FillVertices(curTime);
}

//------------------------------------------------------------------------------
void
zParticleNodeCore::RenderEmitter(zRenderContext* renderContext) const
{
    z_assert(renderContext);
    zParticle2Emitter* emitter = this->GetEmitter(renderContext);
    z_assert(0 != emitter);
    // Only drawing is skipped. RunEmitter does not look at this flag, so an invisible emitter
    // keeps running and shows its current state when it is made visible again.
    if (!this->invisible)
    {
        emitter->Render();
    }
}

//------------------------------------------------------------------------------
void
zParticleNodeCore::ApplyShader(zShader2* shader, zRenderContext* renderContext) const
{
    z_assert(0 != shader);
    z_assert(renderContext);
    zParticle2Emitter* emitter = this->GetEmitter(renderContext);
    // The emitter must exist even for an invisible node, since its parent matrix is read next.
    z_assert(0 != emitter);
    // The particle shader receives the emitter's parent matrix through the Swing parameter, and
    // the billboard setting through Switch0. RunEmitter has to run first for this context, as it
    // is what sets the matrix.
    shader->SetMatrix(zShaderState::Swing, emitter->GetParentMatrix());
    shader->SetBool(zShaderState::Switch0, this->billboardOrientation);
}
