#pragma once
//------------------------------------------------------------------------------
/**
    @class zGLProgramCache

    Linked GL programs by their stage sources, kept for the life of the
    device: a shader that is unloaded and loaded again (a device reset, a
    switch into dialog-box mode) and effects of identical variants get the
    program without compiling. Programs are deleted when the device closes.
*/
#include <map>
#include <string>

namespace Platform
{
class GLDevice;
}

class zGLProgramCache
{
public:
    /// the program of the two stages, with or without the clip-plane
    /// fence (GLDevice::CreateProgram), compiled on first use; 0 with the
    /// log when they do not link (not kept, so a fixed file links later)
    unsigned Acquire(Platform::GLDevice& device, const std::string& vertex, const std::string& fragment,
                     std::string* log, bool fenced = true);
    /// marks who sends uniforms to the program; true when that is not the
    /// one who did last, which must then send all of its values again
    bool Claim(unsigned program, const void* user);
    /// programs linked so far
    int GetNumPrograms() const { return (int)this->programs.size(); }
    /// deletes every program (the device closes)
    void Clear(Platform::GLDevice& device);

private:
    std::map<std::string, unsigned> programs;
    std::map<unsigned, const void*> users;
};
