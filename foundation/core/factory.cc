#include "foundation/core/factory.h"
#include "foundation/core/rtti.h"
#include "foundation/core/sysfunc.h"
#include "foundation/core/debug.h"
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>


namespace Core
{
Factory* Factory::Singleton = 0;

struct Factory::Tables
{
    Tables() : byName(512) {}
    std::unordered_map<std::string, const Rtti*> byName;
    std::map<uint32_t, const Rtti*> byCode;
};

Factory::Factory() :
    tables(new Tables)
{
}

Factory::~Factory()
{
    delete this->tables;
    this->tables = 0;
}

Factory*
Factory::Instance()
{
    if (0 == Singleton)
    {
        Singleton = new Factory;
        z_assert(0 != Singleton);
    }
    return Singleton;
}

void
Factory::Destroy()
{
    if (0 != Singleton)
    {
        delete Singleton;
        Singleton = 0;
    }
}

const Rtti*
Factory::Find(const char* className) const
{
    auto it = this->tables->byName.find(className);
    return it == this->tables->byName.end() ? 0 : it->second;
}

const Rtti*
Factory::Find(Util::FourCC classFourCC) const
{
    auto it = this->tables->byCode.find(classFourCC.AsUInt());
    return it == this->tables->byCode.end() ? 0 : it->second;
}

void
Factory::Register(const Rtti* rtti, const char* className, Util::FourCC classFourCC)
{
    z_assert(0 != rtti);
    char msg[512];
    if (0 != this->Find(className))
    {
        snprintf(msg, sizeof(msg), "Class name '%s' has already been registered!", className);
        SysFunc::Error(msg);
    }
    if (0 != this->Find(classFourCC))
    {
        char code[5];
        snprintf(msg, sizeof(msg), "Class fourcc '%s' (name: %s) has already been registered!", classFourCC.ToChars(code), className);
        SysFunc::Error(msg);
    }
    this->tables->byName.emplace(className, rtti);
    this->tables->byCode.emplace(classFourCC.AsUInt(), rtti);
}

bool
Factory::ClassExists(const char* className) const
{
    z_assert_as(className && className[0], "className.IsValid()");
    return 0 != this->Find(className);
}

bool
Factory::ClassExists(Util::FourCC classFourCC) const
{
    z_assert_as(classFourCC.IsValid(), "fourCC.IsValid()");
    return 0 != this->Find(classFourCC);
}

const Rtti*
Factory::GetClassRtti(const char* className) const
{
    z_assert_as(className && className[0], "className.IsValid()");
    z_assert(this->ClassExists(className));
    return this->Find(className);
}

const Rtti*
Factory::GetClassRtti(Util::FourCC classFourCC) const
{
    z_assert(classFourCC.IsValid());
    z_assert(this->ClassExists(classFourCC));
    return this->Find(classFourCC);
}

RefCounted*
Factory::Create(const char* className) const
{
    z_assert_as(className && className[0], "className.IsValid()");
    const Rtti* rtti = this->Find(className);
    if (0 == rtti)
    {
        char msg[512];
        snprintf(msg, sizeof(msg), "Factory::Create('%s'): unknown class name!", className);
        SysFunc::Error(msg);
    }
    return rtti->Create();
}

RefCounted*
Factory::Create(Util::FourCC classFourCC) const
{
    z_assert(classFourCC.IsValid());
    const Rtti* rtti = this->Find(classFourCC);
    if (0 == rtti)
    {
        char msg[512], code[5];
        snprintf(msg, sizeof(msg), "Factory::Create('%s'): unknown class FourCC code!", classFourCC.ToChars(code));
        SysFunc::Error(msg);
    }
    return rtti->Create();
}
} // namespace Core
