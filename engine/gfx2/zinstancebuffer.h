#pragma once
//------------------------------------------------------------------------------
/**
    @class zInstanceBuffer
    @class zInstanceBufferRegistry

    Hardware instancing: the second vertex stream with one 16-byte record
    per instance (position as three floats, colour as four normalised
    bytes), stepped once per instance. The owner fills it once per frame
    (Begin, Add per instance, End) and draws the mesh through the render
    server's DrawIndexedInstanced.

    The registry knows every buffer that holds device objects, so that all
    release them when the device is lost and recreate them after the reset.
    It belongs to the render server and is reached per thread.
*/
#include <vector>
#include "foundation/core/refcounted.h"

class zInstanceBuffer : public Core::RefCounted
{
    DeclareClass(zInstanceBuffer);
public:
    enum { VertexStride = 16 };
    /// one instance record
    struct Instance
    {
        float position[3];
        unsigned char color[4];
    };

    zInstanceBuffer();
    /// creates the device buffer for maxInstances records and registers
    void Setup(int maxInstances);
    /// releases the device buffer and unregisters
    void Discard();
    /// starts refilling; the instance count starts at 0
    void Begin();
    /// appends one record of exactly VertexStride bytes
    void Add(const void* ptr, int numBytes);
    void End();
    /// true while the device buffer exists
    bool IsValid() const { return 0 != this->vertexBuffer; }
    /// true between Setup and Discard
    bool IsRegistered() const { return this->registered; }
    int GetVertexStride() const { return VertexStride; }
    int GetMaxNumInstances() const { return this->maxNumInstances; }
    /// records written by the last fill
    int GetCurNumInstances() const { return this->curNumInstances; }
    /// the device's buffer name
    unsigned GetVertexBuffer() const { return this->vertexBuffer; }
    bool InBegin() const { return this->inBegin; }
    /// true from a fill's End until the device buffer is released (lost or discarded)
    bool HasContents() const { return this->filled; }

    void OnLost() { this->ReleaseDeviceObjects(); }
    void Unload() { this->ReleaseDeviceObjects(); }
    void OnRestored() { if (!this->IsValid()) this->CreateDeviceObjects(); }
    void Reload() { if (!this->IsValid()) this->CreateDeviceObjects(); }

protected:
    ~zInstanceBuffer() override;

private:
    void CreateDeviceObjects();
    void ReleaseDeviceObjects();

    int maxNumInstances;
    unsigned vertexBuffer;
    unsigned char* curPointer;
    int curNumInstances;
    bool inBegin;
    bool registered;
    bool filled;
};

//------------------------------------------------------------------------------
class zInstanceBufferRegistry : public Core::RefCounted
{
    DeclareClass(zInstanceBufferRegistry);
public:
    zInstanceBufferRegistry();
    /// the thread's registry
    static zInstanceBufferRegistry* Instance();
    static bool HasInstance();

    void Open();
    /// drops every registration and the references with it
    void Close();
    bool IsValid() const { return this->isValid; }
    void Register(zInstanceBuffer* instBuf);
    void Unregister(zInstanceBuffer* instBuf);
    int GetNumBuffers() const { return (int)this->instBuffers.size(); }
    /// device lost: every buffer releases its device objects
    void OnLost();
    void OnRestored();
    void UnloadAll();
    void ReloadAll();

protected:
    ~zInstanceBufferRegistry() override;

private:
    std::vector<Ptr<zInstanceBuffer>> instBuffers; // sorted by address
    bool isValid;
};
