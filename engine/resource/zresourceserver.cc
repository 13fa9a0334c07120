//------------------------------------------------------------------------------
//  zresourceserver.cc
//------------------------------------------------------------------------------
#include "engine/resource/zresourceserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include <cstring>
#include <string>
#include <vector>

// Keeps resources as named objects in nine pools, one for each type, so that requests for the same
// file share one object. A name is first brought to one spelling and turned into an object id,
// which FindResource and NewResource look up in the pool of the type. The calls that take a type
// mask go through ForEachResource and visit the chosen pools; those that take a single type read
// one pool. The pools are made in the constructor, so the kernel server must exist before this
// one.
zImplementClass("zresourceserver", zResourceServer, "zroot",
                [](zClass* cl) { cl->SetSingleInstance(&zResourceServer::HasInstance); })

zResourceServer* zResourceServer::Singleton = 0;

namespace
{
// The order is that of the type bits and of the indices in GetResourcePool: Mesh is bit 0 and pool
// 0, Font is bit 6 and pool 6. A new type needs all three changed together.
const char* const PoolPaths[zResourceServer::NumPools] = {
    "/sys/share/rsrc/mesh", "/sys/share/rsrc/tex", "/sys/share/rsrc/shd",
    "/sys/share/rsrc/anim", "/sys/share/rsrc/sndrsrc", "/sys/share/rsrc/sndinst",
    "/sys/share/rsrc/font", "/sys/share/rsrc/db", "/sys/share/rsrc/other",
};
} // namespace

//------------------------------------------------------------------------------
zResourceServer::zResourceServer() :
    uniqueCounter(0),
    resourceClass(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
    zKernelServer* ks = zKernelServer::Instance();
    for (int i = 0; i < NumPools; i++)
    {
        this->pools[i] = ks->New("zroot", PoolPaths[i]);
    }
    // Looked up once and kept, since the pool walks test each object against it.
    this->resourceClass = ks->FindClass("zresource");
    z_assert(this->resourceClass);
}

//------------------------------------------------------------------------------
zResourceServer::~zResourceServer()
{
    z_assert(Singleton);
    // Cleared before the unloading below, so HasInstance is already false while resources unload,
    // and Instance would assert if one of them called it.
    Singleton = 0;
    this->UnloadResources(zResource::AllResourceTypes);
    for (int i = NumPools - 1; i >= 0; i--)
    {
        this->pools[i].invalidate();
    }
}

//------------------------------------------------------------------------------
zResourceServer*
zResourceServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
/**
    The assign is what the file server takes as one: the text before a
    colon at position 2 or later. A name whose assign holds a separator, or
    with a colon after its assign, is no path the file server reads as one
    and stays as it is; so does a name that would become empty. Parts are
    resolved by their text, as the file server's paths are by the system:
    only a ".." behind a part named in the path itself takes that part away.
*/
zString
zResourceServer::CanonicalName(const char* name)
{
    z_assert(name);
    const char* rest = name;
    const char* colon = strchr(name, ':');
    // In "c:/a" the colon is at position 1, so it is a drive letter and stays part of the path; in
    // "ab:x" it is at 2 and ends an assign.
    if (colon && (colon - name) >= 2)
    {
        if ((0 != memchr(name, '/', colon - name)) || (0 != memchr(name, '\\', colon - name)) ||
            (0 != strchr(colon + 1, ':')))
        {
            return zString(name);
        }
        rest = colon + 1;
    }
    const bool assign = (rest != name);
    // The leading separator yields an empty part that is dropped below, so it is remembered here
    // and put back at the end. After an assign it is not put back: "ab:/x" becomes "ab:x".
    const bool absolute = !assign && (('/' == name[0]) || ('\\' == name[0]));
    std::vector<std::string> parts;
    for (const char* p = rest; *p;)
    {
        const char* end = p + strcspn(p, "/\\");
        const std::string part(p, end - p);
        // Empty parts come from doubled, leading or trailing separators; "a//b/./c" and "a/b/c"
        // both give a, b, c.
        if ("" == part || "." == part)
        {
        }
        else if (".." == part && !parts.empty() && ".." != parts.back())
        {
            // "a/../b" becomes "b", but in "../../a" both steps up stay, as there is no named part
            // before them to remove.
            parts.pop_back();
        }
        else
        {
            parts.push_back(part);
        }
        // Steps over the separator, but stays on the terminating zero so that the loop ends there.
        p = *end ? end + 1 : end;
    }
    // The assign is taken over with its colon; without one, rest equals name and this is empty.
    // "ab:x\y/../z" ends as "ab:x/z".
    std::string out(name, rest - name);
    if (absolute)
    {
        out += '/';
    }
    for (size_t i = 0; i < parts.size(); i++)
    {
        out += (i > 0) ? "/" : "";
        out += parts[i];
    }
    // "a/.." leaves no parts at all, so the name is returned as it came.
    return out.empty() ? zString(name) : zString(out.c_str());
}

//------------------------------------------------------------------------------
/**
    Names of up to 128 characters are kept whole; a longer one is cut to
    its last 128 characters, where the file name sits. Spellings of one
    file share one object name.
*/
zString
zResourceServer::GetResourceId(const char* name)
{
    z_assert(name);
    zString id;
    if (0 == name[0])
    {
        // Each empty name uses up a number, giving "unique0", then "unique1", so two unnamed
        // resources do not share an object.
        id.Format("unique%d", this->uniqueCounter++);
        return id;
    }
    // This has to come before the replacement below, which turns the separators and dots it works
    // on into underscores.
    const zString canonical = CanonicalName(name);
    const char* c = canonical.Get();
    size_t len = strlen(c);
    // A canonical name of 130 characters loses its first 2.
    id = (len > MaxNameLength) ? c + (len - MaxNameLength) : c;
    // The id must be one object name and not a path: "ab:x/y.z" becomes "ab_x_y_z".
    id.ReplaceChars("\\/:*?\"<>|.", '_');
    return id;
}

//------------------------------------------------------------------------------
zRoot*
zResourceServer::GetResourcePool(int type)
{
    // Takes exactly one type bit; a mask of several bits ends in the default case. The result can
    // be null once a pool object is gone, which callers have to check.
    switch (type)
    {
        case zResource::Mesh: return this->pools[0].get_unsafe();
        case zResource::Texture: return this->pools[1].get_unsafe();
        case zResource::Shader: return this->pools[2].get_unsafe();
        case zResource::Animation: return this->pools[3].get_unsafe();
        case zResource::SoundResource: return this->pools[4].get_unsafe();
        case zResource::SoundInstance: return this->pools[5].get_unsafe();
        case zResource::Font: return this->pools[6].get_unsafe();
        case zResource::Database: return this->pools[7].get_unsafe();
        case zResource::Other: return this->pools[8].get_unsafe();
        default:
            z_assert(false);
            return 0;
    }
}

//------------------------------------------------------------------------------
zResource*
zResourceServer::FindResource(const char* name, int rsrcType)
{
    z_assert(zResource::InvalidResourceType != rsrcType);
    zString id = this->GetResourceId(name);
    zRoot* rsrcPool = this->GetResourcePool(rsrcType);
    z_assert(rsrcPool);
    if (id.IsEmpty())
    {
        return 0;
    }
    // anything else in a pool is no resource
    return dynamic_cast<zResource*>(rsrcPool->Find(id.Get()));
}

//------------------------------------------------------------------------------
zResource*
zResourceServer::NewResource(const char* className, const char* name, int rsrcType)
{
    z_assert(className && name);
    z_assert(zResource::InvalidResourceType != rsrcType);
    zString id = this->GetResourceId(name);
    zRoot* rsrcPool = this->GetResourcePool(rsrcType);
    z_assert(rsrcPool);
    if (id.IsEmpty())
    {
        return 0;
    }
    zRoot* obj = rsrcPool->Find(id.Get());
    if (obj)
    {
        // only a resource of the asked class is shared; anything else
        // under that name is refused, never cast
        zClass* cl = zKernelServer::Instance()->FindClass(className);
        // An unknown class name gives no class and is refused too. An object of a class derived
        // from the asked one passes.
        if ((0 == cl) || !obj->IsA(this->resourceClass) || !obj->IsA(cl))
        {
            z_printf("zResourceServer::NewResource(): '%s' in the pool is no resource of class '%s'\n",
                     Core::QuotedText(obj->GetFullName().Get()).Get(), Core::QuotedText(className).Get());
            return 0;
        }
        // The shared object gains a reference for this caller, who must release it like one newly
        // made.
        obj->AddRef();
        return (zResource*)obj;
    }
    zKernelServer* ks = zKernelServer::Instance();
    // The id is a relative name, so the pool is made the current directory for the creation and
    // the former one is restored right after.
    ks->PushCwd(rsrcPool);
    obj = ks->New(className, id.Get());
    ks->PopCwd();
    z_assert(obj);
    return (zResource*)obj;
}

//------------------------------------------------------------------------------
template<class FUNC> void
zResourceServer::ForEachResource(int typeMask, FUNC func)
{
    // Runs through the single bits below InvalidResourceType; mask 5 visits Mesh and Shader. The
    // mask may hold only bits from AllResourceTypes, because GetResourcePool asserts on others.
    for (int bit = 1; bit < zResource::InvalidResourceType; bit <<= 1)
    {
        if (typeMask & bit)
        {
            // a pool that died with the tree holds nothing
            zRoot* pool = this->GetResourcePool(bit);
            // The successor is read after func has run, so func must not delete the resource or
            // take it out of the pool.
            for (zRoot* cur = pool ? pool->GetHead() : 0; cur; cur = cur->GetSucc())
            {
                if (cur->IsA(this->resourceClass))
                {
                    func((zResource*)cur);
                }
            }
        }
    }
}

//------------------------------------------------------------------------------
void
zResourceServer::UnloadResources(int typeMask)
{
    this->ForEachResource(typeMask, [](zResource* r) { r->Unload(); });
}

//------------------------------------------------------------------------------
bool
zResourceServer::LoadResources(int typeMask)
{
    bool result = true;
    this->ForEachResource(typeMask, [&result](zResource* r) {
        // Resources that are Lost or Empty are passed over and do not affect the result.
        if (zResource::Unloaded == r->GetState())
        {
            // Load stands first so that it runs even after an earlier failure; the other way
            // round, the first failure would stop all further loading.
            result = r->Load() && result;
        }
    });
    return result;
}

//------------------------------------------------------------------------------
void
zResourceServer::OnLost(int typeMask)
{
    // Passed on whatever the load state is, so an override must cope with a resource that is not
    // loaded.
    this->ForEachResource(typeMask, [](zResource* r) { r->OnLost(); });
}

//------------------------------------------------------------------------------
void
zResourceServer::OnRestored(int typeMask)
{
    this->ForEachResource(typeMask, [](zResource* r) { r->OnRestored(); });
}

//------------------------------------------------------------------------------
int
zResourceServer::GetNumResources(int type)
{
    int num = 0;
    zRoot* rsrcPool = this->GetResourcePool(type);
    z_assert(rsrcPool);
    for (zRoot* cur = rsrcPool->GetHead(); cur; cur = cur->GetSucc())
    {
        // Counts every object in the pool, loaded or not, without testing its class.
        num++;
    }
    return num;
}

//------------------------------------------------------------------------------
int
zResourceServer::GetResourceByteSize(int type)
{
    int size = 0;
    zRoot* rsrcPool = this->GetResourcePool(type);
    z_assert(rsrcPool);
    for (zRoot* cur = rsrcPool->GetHead(); cur; cur = cur->GetSucc())
    {
        // Here a foreign object in the pool is an error, whereas ForEachResource skips it.
        z_assert(cur->IsA(this->resourceClass));
        // A class that does not override GetByteSize adds 0, so the sum covers only what the
        // classes report.
        size += ((zResource*)cur)->GetByteSize();
    }
    return size;
}
