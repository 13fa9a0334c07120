#pragma once
//------------------------------------------------------------------------------
/**
    @class Audio::Listener

    The ear of the scene: one engine listener record, written in place by
    its users (the camera every frame) and handed to the engine audio
    server by the audio server at the end of every audio frame.
*/
#include "engine/audio3/zaudioserver3.h"
#include "framework/foundation/refcounted.h"

namespace Audio
{
class Listener : public Foundation::RefCounted
{
    FoundationDeclareClass(Listener);

public:
    Listener() {}
    zListener3& GetListener() { return this->listener; }
    const zListener3& GetListener() const { return this->listener; }
    void SetTransform(const matrix44& m) { this->listener.transform = m; }
    const matrix44& GetTransform() const { return this->listener.transform; }
    void SetVelocity(const vector3& v) { this->listener.velocity = v; }

private:
    zListener3 listener;
};
} // namespace Audio
