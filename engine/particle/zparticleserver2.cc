//------------------------------------------------------------------------------
//  zparticleserver2.cc
//------------------------------------------------------------------------------
#include "engine/particle/zparticleserver2.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/particle/zparticledynamicmesh.h"

// Keeps the list of living emitters and the single buffer they fill, and brackets each frame's
// writing. Open must come before emitters are made or deleted, and Close deletes those that are
// left. BeginScene sets the buffer up if it is not valid and starts a block in it; EndScene ends
// that block. The buffer does not depend on Open and Close: it is made in the constructor and
// deleted in the destructor.
zImplementClass("zparticleserver2", zParticleServer2, "zroot",
                [](zClass* cl) { cl->SetSingleInstance(&zParticleServer2::HasInstance); })

zParticleServer2* zParticleServer2::Singleton = 0;

//------------------------------------------------------------------------------
zParticleServer2::zParticleServer2() :
    isOpen(false),
    enabled(true),
    time(0.0),
    particleMesh(new zParticleVertexBuffer)
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->emitters.reserve(8);
}

//------------------------------------------------------------------------------
zParticleServer2::~zParticleServer2()
{
    if (this->isOpen)
    {
        // Close asserts that the server is open, hence the test before it.
        this->Close();
    }
    delete this->particleMesh;
    Singleton = 0;
}

//------------------------------------------------------------------------------
zParticleServer2*
zParticleServer2::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
zParticleServer2::Open()
{
    z_assert(!this->isOpen);
    this->isOpen = true;
}

//------------------------------------------------------------------------------
void
zParticleServer2::Close()
{
    z_assert(this->isOpen);
    for (zParticle2Emitter* e : this->emitters)
    {
        // Pointers handed out by NewParticleEmitter are dead after this.
        delete e;
    }
    this->emitters.clear();
    this->isOpen = false;
}

//------------------------------------------------------------------------------
zParticle2Emitter*
zParticleServer2::NewParticleEmitter()
{
    z_assert(this->isOpen);
    zParticle2Emitter* e = new zParticle2Emitter;
    this->emitters.push_back(e);
    return e;
}

//------------------------------------------------------------------------------
void
zParticleServer2::DeleteParticleEmitter(zParticle2Emitter* emitter)
{
    z_assert(this->isOpen);
    z_assert(emitter);
    for (size_t i = 0; i < this->emitters.size(); i++)
    {
        if (this->emitters[i] == emitter)
        {
            delete emitter;
            // The erase shifts the later entries down, so the loop must not go on with its index;
            // it returns at once.
            this->emitters.erase(this->emitters.begin() + (long)i);
            return;
        }
    }
}

//------------------------------------------------------------------------------
void
zParticleServer2::BeginScene()
{
    if (!this->particleMesh->IsValid())
    {
        // the first time: on the render device when one is open
        if (0 == this->particleMesh->GetVertexWidth() && zD3D9Server::HasDevice())
        {
            // A width of 0 marks a buffer that was never set up. One that already has a width is
            // kept and only initialized again below.
            this->SetParticleMesh(new zParticleDynamicMesh);
        }
        // The result is not looked at here, because the IsValid test below decides whether a block
        // can start.
        this->particleMesh->Initialize(zParticle2Emitter::VertexWidth, MaxParticleVertices);
    }
    // A second BeginScene without an EndScene keeps the open block and the vertices already in it,
    // since Begin would rewind to vertex 0.
    if (this->particleMesh->IsValid() && !this->particleMesh->InBegin())
    {
        this->particleMesh->Begin();
    }
}

//------------------------------------------------------------------------------
void
zParticleServer2::EndScene()
{
    // No block is open when BeginScene found no valid buffer, and End would assert then.
    if (this->particleMesh->InBegin())
    {
        this->particleMesh->End();
    }
}

//------------------------------------------------------------------------------
void
zParticleServer2::SetParticleMesh(zParticleVertexBuffer* mesh)
{
    z_assert(mesh);
    // Within a block, chunk pointers may still lead into the old buffer's memory, which is freed
    // next.
    z_assert(!this->particleMesh->InBegin());
    delete this->particleMesh;
    this->particleMesh = mesh;
}
