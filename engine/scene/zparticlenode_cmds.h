/*
 * Registers one set of script setters for any node class that exposes a particle core. A handler
 * gets the node as an untyped pointer, casts it to NODE, fetches the core and stores the arguments
 * there. Plain settings are written straight into the core's fields, while curves go through its
 * setters, which mark the core's curve table for rebuilding. Arguments are taken from the command
 * one after another, so the order of the reads must match the order in which the core's SaveCmds
 * writes them.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    The script commands of the particle shape nodes, shared by
    "zparticleshapenode2" and "zparticleskinshapenode2": setters only, in
    their declared order. NODE must offer GetParticleCore(). The skin node
    declares them without "setemittervelocityinfluence".

    A curve command takes eight floats (the four key values, the two key
    positions, frequency, amplitude) and an int (the modulation); the
    colour command four colours of three floats and the two key positions.
*/
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmd.h"
#include "engine/scene/zparticlenodecore.h"

// NODE is a template parameter because the handlers get an untyped pointer and must cast it back
// to the class it was registered for before they can call GetParticleCore.
template<class NODE>
class zParticleNodeCmds
{
public:
    // Opens and closes the command list itself, so a class that uses it cannot add commands of its
    // own between the two calls.
    static void Add(zClass* cl, bool withEmitterVelocityInfluence)
    {
        typedef zParticle2Emitter E;
        cl->BeginCmds();
        // The lambdas capture nothing, so they can be passed as plain handler functions. The
        // fields they write are not part of the curve table, so no rebuild is needed;
        // UpdateEmitter hands them to the emitter each time it runs.
        cl->AddCmd("v_setinvisible_b", zCmdId("SINV"), [](void* o, zCmd* c) { P(o).invisible = B(c); });
        cl->AddCmd("v_setemissionduration_f", zCmdId("SEMD"), [](void* o, zCmd* c) { P(o).emissionDuration = F(c); });
        cl->AddCmd("v_setloop_b", zCmdId("SLOP"), [](void* o, zCmd* c) { P(o).loop = B(c); });
        cl->AddCmd("v_setactivitydistance_f", zCmdId("SACD"), [](void* o, zCmd* c) { P(o).activityDistance = F(c); });
        cl->AddCmd("v_setrenderoldestfirst_b", zCmdId("SROF"), [](void* o, zCmd* c) { P(o).renderOldestFirst = B(c); });
        cl->AddCmd("v_setbillboardorientation_b", zCmdId("SBBO"),
                   [](void* o, zCmd* c) { P(o).billboardOrientation = B(c); });
        cl->AddCmd("v_setstartrotationmin_f", zCmdId("SRMN"), [](void* o, zCmd* c) { P(o).startRotationMin = F(c); });
        cl->AddCmd("v_setstartrotationmax_f", zCmdId("SRMX"), [](void* o, zCmd* c) { P(o).startRotationMax = F(c); });
        cl->AddCmd("v_setgravity_f", zCmdId("SGRV"), [](void* o, zCmd* c) { P(o).gravity = F(c); });
        cl->AddCmd("v_setparticlestretch_f", zCmdId("SPST"), [](void* o, zCmd* c) { P(o).particleStretch = F(c); });
        cl->AddCmd("v_settiletexture_i", zCmdId("STTX"), [](void* o, zCmd* c) { P(o).tileTexture = I(c); });
        cl->AddCmd("v_setstretchtostart_b", zCmdId("SSTS"), [](void* o, zCmd* c) { P(o).stretchToStart = B(c); });
        cl->AddCmd("v_setprecalctime_f", zCmdId("SPCT"), [](void* o, zCmd* c) { P(o).precalcTime = F(c); });
        cl->AddCmd("v_setstretchdetail_i", zCmdId("SSDT"), [](void* o, zCmd* c) { P(o).stretchDetail = I(c); });
        cl->AddCmd("v_setviewanglefade_b", zCmdId("SVAF"), [](void* o, zCmd* c) { P(o).viewAngleFade = B(c); });
        cl->AddCmd("v_setstartdelay_f", zCmdId("STDL"), [](void* o, zCmd* c) { P(o).startDelay = F(c); });
        // The curve type is a template argument because a handler receives just the object and the
        // command. Each instantiation is a separate function that knows its curve.
        cl->AddCmd("v_setemissionfrequency_ffffffffi", zCmdId("SCVA"), Curve<E::EmissionFrequency>);
        cl->AddCmd("v_setparticlelifetime_ffffffffi", zCmdId("SCVB"), Curve<E::ParticleLifeTime>);
        // Fourteen floats: four colours of three make twelve, plus two key positions. There is no
        // modulation argument.
        cl->AddCmd("v_setparticlergb_ffffffffffffff", zCmdId("SCVC"), RGBCurve);
        cl->AddCmd("v_setparticlespreadmin_ffffffffi", zCmdId("SCVD"), Curve<E::ParticleSpreadMin>);
        cl->AddCmd("v_setparticlespreadmax_ffffffffi", zCmdId("SCVE"), Curve<E::ParticleSpreadMax>);
        cl->AddCmd("v_setparticlestartvelocity_ffffffffi", zCmdId("SCVF"), Curve<E::ParticleStartVelocity>);
        cl->AddCmd("v_setparticlerotationvelocity_ffffffffi", zCmdId("SCVH"), Curve<E::ParticleRotationVelocity>);
        cl->AddCmd("v_setparticlesize_ffffffffi", zCmdId("SCVJ"), Curve<E::ParticleSize>);
        cl->AddCmd("v_setparticlemass_ffffffffi", zCmdId("SCVL"), Curve<E::ParticleMass>);
        cl->AddCmd("v_settimemanipulator_ffffffffi", zCmdId("STMM"), Curve<E::TimeManipulator>);
        cl->AddCmd("v_setparticlealpha_ffffffffi", zCmdId("SCVM"), Curve<E::ParticleAlpha>);
        cl->AddCmd("v_setparticlevelocityfactor_ffffffffi", zCmdId("SCVN"), Curve<E::ParticleVelocityFactor>);
        cl->AddCmd("v_setparticleairresistance_ffffffffi", zCmdId("SCVQ"), Curve<E::ParticleAirResistance>);
        // The same flag exists in the core's SaveCmds. Both must get the same value for a node
        // class, or a saved file would hold a command the class does not declare.
        if (withEmitterVelocityInfluence)
        {
            cl->AddCmd("v_setemittervelocityinfluence_ffffffffi", zCmdId("SEVI"), Curve<E::EmitterVelocityInfluence>);
        }
        cl->AddCmd("v_setparticlevelocityrandomize_f", zCmdId("SCVR"),
                   [](void* o, zCmd* c) { P(o).particleVelocityRandomize = F(c); });
        cl->AddCmd("v_setparticlerotationrandomize_f", zCmdId("SCVS"),
                   [](void* o, zCmd* c) { P(o).particleRotationRandomize = F(c); });
        cl->AddCmd("v_setparticlesizerandomize_f", zCmdId("SCVT"),
                   [](void* o, zCmd* c) { P(o).particleSizeRandomize = F(c); });
        cl->AddCmd("v_setrandomrotdir_b", zCmdId("SCVU"), [](void* o, zCmd* c) { P(o).randomRotDir = B(c); });
        cl->EndCmds();
    }

private:
    static zParticleNodeCore& P(void* o) { return ((NODE*)o)->GetParticleCore(); }
    // Each call takes the next argument of the command, so the number and order of calls matter
    // here and in the readers below.
    static float F(zCmd* c) { return c->In()->GetF(); }
    static int I(zCmd* c) { return c->In()->GetI(); }
    static bool B(zCmd* c) { return c->In()->GetB(); }
    static vector3 V3(zCmd* c)
    {
        // Named locals force the order x, y, z. As arguments of the constructor call the three
        // reads could run in any order and swap components.
        float x = F(c);
        float y = F(c);
        float z = F(c);
        return vector3(x, y, z);
    }

    template<int CURVETYPE>
    static void Curve(void* o, zCmd* c)
    {
        // Filled in argument order: 0 to 3 are the key values, 4 and 5 the key positions, 6 the
        // frequency and 7 the amplitude.
        float v[8];
        for (float& f : v)
        {
            f = F(c);
        }
        zEnvelopeCurve curve;
        // The modulation is the ninth argument. Reading it inside the call is fine, since it is
        // the only read there and the eight floats are already taken.
        curve.SetParameters(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], I(c));
        P(o).SetCurve(CURVETYPE, curve);
    }

    static void RGBCurve(void* o, zCmd* c)
    {
        // One statement per colour keeps the reads in order; the key positions follow after all
        // twelve colour floats.
        vector3 v0 = V3(c);
        vector3 v1 = V3(c);
        vector3 v2 = V3(c);
        vector3 v3 = V3(c);
        float k0 = F(c);
        float k1 = F(c);
        zVector3EnvelopeCurve curve;
        curve.SetParameters(v0, v1, v2, v3, k0, k1);
        P(o).SetRGBCurve(curve);
    }
};
