//------------------------------------------------------------------------------
//  particleshapenodehelper.cc
//------------------------------------------------------------------------------
#include "framework/util/particleshapenodehelper.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/character/zparticleskinshapenode2.h"
#include "engine/scene/zparticleshapenode2.h"
#include "foundation/core/debug.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/resource.h"

namespace Util
{
namespace
{
/// appends node and every node below it that is a cl, depth first
void
Collect(zRoot* node, const zClass* cl, Util::Array<zRoot*>& out)
{
    // Each collected node gets a reference that Clear releases later, so the node stays alive
    // while the array holds it. The search goes on below a matching node too, so nested particle
    // nodes are found.
    if (node->IsA(cl))
    {
        node->AddRef();
        out.Append(node);
    }
    for (zRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        Collect(child, cl, out);
    }
}
} // namespace

//------------------------------------------------------------------------------
ParticleShapeNodeHelper::ParticleShapeNodeHelper() :
    renderContext(0)
{
}

//------------------------------------------------------------------------------
ParticleShapeNodeHelper::~ParticleShapeNodeHelper()
{
    this->Clear();
}

//------------------------------------------------------------------------------
void
ParticleShapeNodeHelper::Clear()
{
    // References are released before the arrays are emptied, because the arrays hold raw pointers
    // and would not release them themselves.
    for (int i = 0; i < this->particleShapeNodes.Size(); i++)
    {
        this->particleShapeNodes[i]->Release();
    }
    for (int i = 0; i < this->particleSkinShapeNodes.Size(); i++)
    {
        this->particleSkinShapeNodes[i]->Release();
    }
    this->particleShapeNodes.Clear();
    this->particleSkinShapeNodes.Clear();
}

//------------------------------------------------------------------------------
void
ParticleShapeNodeHelper::SetGraphicsEntity(Graphics::Entity* entity)
{
    this->graphicsEntity = entity;
}

//------------------------------------------------------------------------------
void
ParticleShapeNodeHelper::Setup()
{
    Graphics::Entity* entity = this->graphicsEntity.get();
    // SetGraphicsEntity must have been called before, and the entity must already have its
    // resource, because the node tree is taken from there.
    z_assert_as(entity->GetResource() != 0, "entity->GetResource() != 0");
    this->Setup(entity->GetResource()->GetNode(), &entity->GetRenderContext());
}

//------------------------------------------------------------------------------
void
ParticleShapeNodeHelper::Setup(zRoot* root, zRenderContext* rc)
{
    z_assert(0 != root);
    z_assert(0 != rc);
    // Dropping the earlier nodes first makes a repeated Setup replace the collection instead of
    // adding to it.
    this->Clear();
    // Only the pointer is kept, so the render context must live as long as this helper is asked
    // about emitters.
    this->renderContext = rc;
    zKernelServer* ks = zKernelServer::Instance();
    // When the kernel server does not find the class, its array just stays empty and the other
    // kind is still collected.
    if (const zClass* shapeClass = ks->FindClass("zparticleshapenode2"))
    {
        Collect(root, shapeClass, this->particleShapeNodes);
    }
    if (const zClass* skinClass = ks->FindClass("zparticleskinshapenode2"))
    {
        Collect(root, skinClass, this->particleSkinShapeNodes);
    }
}

//------------------------------------------------------------------------------
Util::Array<zParticle2Emitter*>
ParticleShapeNodeHelper::GetEmitters() const
{
    Util::Array<zParticle2Emitter*> emitters;
    for (int i = 0; i < this->particleShapeNodes.Size(); i++)
    {
        // The cast relies on Setup filling this array only with nodes that passed the IsA test for
        // this class. The emitter may be null, and is appended all the same, so callers test each
        // entry.
        emitters.Append(((zParticleShapeNode2*)this->particleShapeNodes[i])->GetEmitter(this->renderContext));
    }
    for (int i = 0; i < this->particleSkinShapeNodes.Size(); i++)
    {
        emitters.Append(((zParticleSkinShapeNode2*)this->particleSkinShapeNodes[i])->GetEmitter(this->renderContext));
    }
    return emitters;
}

//------------------------------------------------------------------------------
double
ParticleShapeNodeHelper::GetMaxParticleAge() const
{
    double maxAge = 0.0;
    Util::Array<zParticle2Emitter*> emitters = this->GetEmitters();
    for (int i = 0; i < emitters.Size(); i++)
    {
        zParticle2Emitter* e = emitters[i];
        // Null emitters and those without particles don't count. Oldest ages of 0.5 and 2.0
        // seconds give 2.0, and with no particles at all the result stays 0.
        if (e && e->HasParticles())
        {
            const double age = e->GetOldestParticleAge();
            if (age > maxAge)
            {
                maxAge = age;
            }
        }
    }
    return maxAge;
}

//------------------------------------------------------------------------------
bool
ParticleShapeNodeHelper::StopEmitters()
{
    // The result tells the state found on entry: a call that stops even one emitter returns false.
    // A caller can repeat the call until it returns true, which means that no particles were left.
    bool allFinished = true;
    Util::Array<zParticle2Emitter*> emitters = this->GetEmitters();
    for (int i = 0; i < emitters.Size(); i++)
    {
        zParticle2Emitter* e = emitters[i];
        if (e && e->HasParticles())
        {
            e->Stop();
            allFinished = false;
        }
    }
    return allFinished;
}
} // namespace Util
