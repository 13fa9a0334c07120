//------------------------------------------------------------------------------
//  zglprogramcache.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zglprogramcache.h"
#include "platform/gfx/gldevice.h"

//------------------------------------------------------------------------------
unsigned
zGLProgramCache::Acquire(Platform::GLDevice& device, const std::string& vertex, const std::string& fragment,
                         std::string* log, bool fenced)
{
    // The fence word and a NUL before each source keep the parts of the key apart. Sources reach
    // the device as C strings, so a NUL cannot be part of their text: "ab" with "c" and "a" with
    // "bc" make two different keys.
    std::string key = fenced ? "fenced" : "open";
    key += '\0';
    key += vertex;
    key += '\0';
    key += fragment;
    auto it = this->programs.find(key);
    if (it != this->programs.end())
    {
        // A hit leaves log untouched.
        return it->second;
    }
    unsigned program = device.CreateProgram(vertex.c_str(), fragment.c_str(), log, fenced);
    if (program)
    {
        this->programs.emplace(std::move(key), program);
    }
    return program;
}

//------------------------------------------------------------------------------
void
zGLProgramCache::Clear(Platform::GLDevice& device)
{
    for (auto& kv : this->programs)
    {
        device.DeleteProgram(kv.second);
    }
    this->programs.clear();
    // GL may hand out a deleted name again. An old entry here could then make Claim return false
    // for a new program that has no uniforms yet.
    this->users.clear();
}

//------------------------------------------------------------------------------
bool
zGLProgramCache::Claim(unsigned program, const void* user)
{
    // A program not seen before gets a null entry, so its first claim by a non-null user returns
    // true.
    const void*& last = this->users[program];
    if (last == user)
    {
        return false;
    }
    last = user;
    return true;
}
