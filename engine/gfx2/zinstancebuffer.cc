//------------------------------------------------------------------------------
//  zinstancebuffer.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zinstancebuffer.h"
#include "engine/gfx2/zd3d9server.h"
#include <algorithm>
#include <cstring>

ImplementClass(zInstanceBuffer, 'INBF', Core::RefCounted);
ImplementClass(zInstanceBufferRegistry, 'IBRG', Core::RefCounted);

namespace
{
// Each thread has its own pointer, so the registry is found only on the thread that constructed
// it; on another thread Instance() asserts.
thread_local zInstanceBufferRegistry* RegistrySingleton = 0;

// Compares a list element with a raw pointer, as std::lower_bound needs. Register and Unregister
// must search with the same order, or entries are not found again.
bool
ByAddress(const Ptr<zInstanceBuffer>& a, const zInstanceBuffer* b)
{
    return a.get_unsafe() < b;
}
} // namespace

//------------------------------------------------------------------------------
zInstanceBuffer::zInstanceBuffer() :
    maxNumInstances(0),
    vertexBuffer(0),
    curPointer(0),
    curNumInstances(0),
    inBegin(false),
    registered(false),
    filled(false)
{
}

//------------------------------------------------------------------------------
zInstanceBuffer::~zInstanceBuffer()
{
    // the registry holds a reference while registered, so only unregistered
    // buffers get here
    this->ReleaseDeviceObjects();
}

//------------------------------------------------------------------------------
void
zInstanceBuffer::Setup(int maxInstances)
{
    z_assert(!this->IsValid());
    z_assert(maxInstances > 0);
    z_assert(!this->inBegin);
    z_assert(0 == this->curPointer);
    // IsValid() alone does not show that Setup has run: after a lost device the buffer is invalid
    // but still registered.
    z_assert(!this->registered);
    this->maxNumInstances = maxInstances;
    // Registering comes first and does not depend on a device. If CreateDeviceObjects finds none,
    // the registry can still reach this buffer later through OnRestored or ReloadAll.
    zInstanceBufferRegistry::Instance()->Register(this);
    this->registered = true;
    this->CreateDeviceObjects();
}

//------------------------------------------------------------------------------
void
zInstanceBuffer::Discard()
{
    // a lost device leaves a registered buffer without device objects;
    // discarding it then only unregisters
    z_assert(this->registered);
    z_assert(!this->inBegin);
    this->ReleaseDeviceObjects();
    // Cleared before the call below, because Unregister drops the registry's reference. If that
    // was the last one, this object is destroyed there, so no member may be touched afterwards.
    this->registered = false;
    zInstanceBufferRegistry::Instance()->Unregister(this);
}

//------------------------------------------------------------------------------
void
zInstanceBuffer::CreateDeviceObjects()
{
    z_assert(!this->inBegin);
    z_assert(0 == this->vertexBuffer);
    // Without a device this is no error: vertexBuffer stays 0 and IsValid() stays false until a
    // later restore or reload.
    if (!zD3D9Server::HasDevice())
    {
        return;
    }
    // The size is fixed by the capacity given to Setup: 100 instances take 100 * 16 = 1600 bytes.
    this->vertexBuffer = zD3D9Server::Instance()->GetDevice().CreateBuffer(this->maxNumInstances * VertexStride, 0, true);
    z_assert_as(0 != this->vertexBuffer, "SUCCEEDED(hr)");
}

//------------------------------------------------------------------------------
void
zInstanceBuffer::ReleaseDeviceObjects()
{
    z_assert(!this->inBegin);
    if (this->vertexBuffer)
    {
        // With the device gone there is nothing to delete the buffer from, so its name is only
        // forgotten.
        if (zD3D9Server::HasDevice())
        {
            zD3D9Server::Instance()->GetDevice().DeleteBuffer(this->vertexBuffer);
        }
        this->vertexBuffer = 0;
    }
    // A buffer recreated later starts without records, so HasContents() must stay false until the
    // next End().
    this->filled = false;
}

//------------------------------------------------------------------------------
void
zInstanceBuffer::Begin()
{
    z_assert(this->IsValid());
    z_assert(!this->inBegin);
    this->inBegin = true;
    this->curNumInstances = 0;
    // Maps the full capacity, however many records follow; curNumInstances tells how many of them
    // count.
    this->curPointer = (unsigned char*)zD3D9Server::Instance()->GetDevice().MapBuffer(
        this->vertexBuffer, this->maxNumInstances * VertexStride);
    z_assert_as(0 != this->curPointer, "SUCCEEDED(hr)");
}

//------------------------------------------------------------------------------
void
zInstanceBuffer::Add(const void* ptr, int numBytes)
{
    z_assert(this->GetVertexStride() == numBytes);
    z_assert(0 != ptr);
    z_assert(this->inBegin);
    z_assert(0 != this->curPointer);
    // Checked before the copy, since a record past the capacity would be written outside the
    // mapped memory.
    z_assert(this->curNumInstances < this->maxNumInstances);
    memcpy(this->curPointer, ptr, numBytes);
    // Records lie back to back: the third one starts at byte 2 * 16 = 32.
    this->curPointer += numBytes;
    this->curNumInstances++;
}

//------------------------------------------------------------------------------
void
zInstanceBuffer::End()
{
    z_assert(this->inBegin);
    this->inBegin = false;
    zD3D9Server::Instance()->GetDevice().UnmapBuffer(this->vertexBuffer);
    // The mapped address ends with the unmap. Clearing it makes a late Add() assert, while
    // curNumInstances is kept for drawing.
    this->curPointer = 0;
    this->filled = true;
}

//------------------------------------------------------------------------------
zInstanceBufferRegistry::zInstanceBufferRegistry() :
    isValid(false)
{
    z_assert(0 == RegistrySingleton);
    RegistrySingleton = this;
}

//------------------------------------------------------------------------------
zInstanceBufferRegistry::~zInstanceBufferRegistry()
{
    z_assert(RegistrySingleton);
    // Close() asserts that the registry is open, so one that was never opened, or is already
    // closed, skips it.
    if (this->isValid)
    {
        this->Close();
    }
    RegistrySingleton = 0;
}

//------------------------------------------------------------------------------
zInstanceBufferRegistry*
zInstanceBufferRegistry::Instance()
{
    z_assert(0 != RegistrySingleton);
    return RegistrySingleton;
}

//------------------------------------------------------------------------------
bool zInstanceBufferRegistry::HasInstance() { return 0 != RegistrySingleton; }

//------------------------------------------------------------------------------
void
zInstanceBufferRegistry::Open()
{
    z_assert(!this->IsValid());
    this->isValid = true;
}

//------------------------------------------------------------------------------
void
zInstanceBufferRegistry::Close()
{
    z_assert(this->isValid);
    // buffers their owners never discarded are released with the registry
    std::vector<Ptr<zInstanceBuffer>> buffers;
    // The list is emptied into a local first, so the registry holds no entries while the buffers
    // release their objects and possibly die.
    buffers.swap(this->instBuffers);
    for (Ptr<zInstanceBuffer>& b : buffers)
    {
        // ReleaseDeviceObjects asserts on a buffer between Begin and End, so such a buffer is
        // passed over.
        if (!b->InBegin())
        {
            b->OnLost();
        }
    }
    // Buffers without another owner are destroyed here; those released above have no device buffer
    // left for their destructor to delete.
    buffers.clear();
    this->isValid = false;
}

//------------------------------------------------------------------------------
void
zInstanceBufferRegistry::Register(zInstanceBuffer* instBuf)
{
    // Finds the first entry not below instBuf, which serves both as the duplicate test and as the
    // insert position. With entries at 0x10 and 0x30, 0x20 goes in before 0x30 and the list stays
    // sorted.
    auto it = std::lower_bound(this->instBuffers.begin(), this->instBuffers.end(), instBuf, ByAddress);
    z_assert_as(it == this->instBuffers.end() || it->get_unsafe() != instBuf,
                "InvalidIndex == this->instBuffers.BinarySearchIndex(instBuf)");
    // This reference keeps the buffer alive until Unregister or Close.
    this->instBuffers.insert(it, Ptr<zInstanceBuffer>(instBuf));
}

//------------------------------------------------------------------------------
void
zInstanceBufferRegistry::Unregister(zInstanceBuffer* instBuf)
{
    auto it = std::lower_bound(this->instBuffers.begin(), this->instBuffers.end(), instBuf, ByAddress);
    z_assert_as(it != this->instBuffers.end() && it->get_unsafe() == instBuf, "InvalidIndex != instBufIndex");
    this->instBuffers.erase(it);
}

//------------------------------------------------------------------------------
void
zInstanceBufferRegistry::OnLost()
{
    z_assert(this->IsValid());
    // The entries stay in the list, since OnRestored walks the same list to recreate them. Nothing
    // called from here may register or unregister a buffer, as that would invalidate the
    // iteration.
    for (Ptr<zInstanceBuffer>& b : this->instBuffers)
        b->OnLost();
}

void
zInstanceBufferRegistry::OnRestored()
{
    z_assert(this->IsValid());
    // Buffers that still have their device buffer are left alone; the others are recreated at
    // their old capacity and must be filled again by their owners.
    for (Ptr<zInstanceBuffer>& b : this->instBuffers)
        b->OnRestored();
}

void
zInstanceBufferRegistry::UnloadAll()
{
    z_assert(this->IsValid());
    // Has the same effect on a buffer as OnLost, and likewise asserts if one is between Begin and
    // End.
    for (Ptr<zInstanceBuffer>& b : this->instBuffers)
        b->Unload();
}

void
zInstanceBufferRegistry::ReloadAll()
{
    z_assert(this->IsValid());
    for (Ptr<zInstanceBuffer>& b : this->instBuffers)
        b->Reload();
}
