#pragma once
//------------------------------------------------------------------------------
/**
    @class zParticleServer2

    The particle server (kernel class "zparticleserver2", one instance):
    owns every particle emitter and the one vertex buffer of 45,000
    particle vertices that all emitters write into each frame between
    BeginScene and EndScene. Emitters that ask once the buffer is full get
    a smaller chunk or none and draw only what they wrote.
*/
#include <vector>
#include "engine/kernel/zroot.h"
#include "engine/particle/zparticle2emitter.h"

class zParticleServer2 : public zRoot
{
public:
    enum { MaxParticleVertices = 45000 };

    zParticleServer2();
    static zParticleServer2* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void Open();
    /// deletes every emitter
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// a new emitter owned by the server
    zParticle2Emitter* NewParticleEmitter();
    /// deletes an emitter of the server; others are ignored
    void DeleteParticleEmitter(zParticle2Emitter* emitter);
    int GetNumEmitters() const { return (int)this->emitters.size(); }
    /// creates the vertex buffer on first use (on the render device when
    /// one is open) and opens it for writing
    void BeginScene();
    void EndScene();
    void SetEnabled(bool b) { this->enabled = b; }
    bool IsEnabled() const { return this->enabled; }
    /// stored for the application; the simulation does not read it
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    /// the shared vertex buffer of all emitters
    zParticleVertexBuffer& GetParticleMesh() { return *this->particleMesh; }
    /// replaces the vertex buffer (the device installs its drawable one)
    void SetParticleMesh(zParticleVertexBuffer* mesh);

protected:
    ~zParticleServer2() override;

    static zParticleServer2* Singleton;
    bool isOpen;
    bool enabled;
    std::vector<zParticle2Emitter*> emitters;
    double time;
    zParticleVertexBuffer* particleMesh;
};
