/*
 * Keeps two tables over the same records, one keyed by name and one by code, and fills them
 * together in Register. Rtti constructors call Instance and Register during static initialisation;
 * the lookups and Create then go through the private Find, which reports an unknown key as null.
 * The public calls differ in how they treat that null: ClassExists returns false, while
 * GetClassRtti and Create end the program.
 */
#include "foundation/core/factory.h"
#include "foundation/core/rtti.h"
#include "foundation/core/sysfunc.h"
#include "foundation/core/debug.h"


namespace Core
{
// Set to null before any constructor of a static object runs, so Instance works from type records
// in whatever order the source files are initialised.
Factory* Factory::Singleton = 0;

Factory::Factory() :
    nameTable(512)
{
}

Factory::~Factory()
{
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
        // A later Instance call then builds a new factory with empty tables. Records register only
        // while they are constructed, so the earlier ones are not in it.
        Singleton = 0;
    }
}

const Rtti*
Factory::Find(const Util::String& className) const
{
    return this->nameTable.Contains(className) ? this->nameTable[className] : 0;
}

const Rtti*
Factory::Find(Util::FourCC classFourCC) const
{
    IndexT i = this->fourccTable.FindIndex(classFourCC);
    return InvalidIndex == i ? 0 : this->fourccTable.ValueAtIndex(i);
}

void
Factory::Register(const Rtti* rtti, const Util::String& className, Util::FourCC classFourCC)
{
    z_assert(0 != rtti);
    Util::String msg;
    // Both keys are tested before either table changes, so a record is never entered under its
    // name alone.
    if (0 != this->Find(className))
    {
        msg.Format("Class name '%s' has already been registered!", Core::QuotedText(className.AsCString()).Get());
        SysFunc::Error(msg.AsCString());
    }
    if (0 != this->Find(classFourCC))
    {
        char code[5];
        msg.Format("Class fourcc '%s' (name: %s) has already been registered!", Core::QuotedText(classFourCC.ToChars(code)).Get(), className.AsCString());
        SysFunc::Error(msg.AsCString());
    }
    this->nameTable.Add(className, rtti);
    this->fourccTable.Add(classFourCC, rtti);
}

bool
Factory::ClassExists(const Util::String& className) const
{
    // An invalid name is a fatal assertion, not a plain false.
    z_assert(className.IsValid());
    return 0 != this->Find(className);
}

bool
Factory::ClassExists(Util::FourCC classFourCC) const
{
    z_assert_as(classFourCC.IsValid(), "fourCC.IsValid()");
    return 0 != this->Find(classFourCC);
}

const Rtti*
Factory::GetClassRtti(const Util::String& className) const
{
    z_assert(className.IsValid());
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
Factory::Create(const Util::String& className) const
{
    z_assert(className.IsValid());
    const Rtti* rtti = this->Find(className);
    if (0 == rtti)
    {
        Util::String msg;
        msg.Format("Factory::Create('%s'): unknown class name!", Core::QuotedText(className.AsCString()).Get());
        SysFunc::Error(msg.AsCString());
    }
    // The new object has no owner yet: its count is 0 until the caller puts it into a Ptr.
    return rtti->Create();
}

RefCounted*
Factory::Create(Util::FourCC classFourCC) const
{
    z_assert(classFourCC.IsValid());
    const Rtti* rtti = this->Find(classFourCC);
    if (0 == rtti)
    {
        Util::String msg;
        msg.Format("Factory::Create('%s'): unknown class FourCC code!", Core::QuotedText(classFourCC.AsString().AsCString()).Get());
        SysFunc::Error(msg.AsCString());
    }
    return rtti->Create();
}
} // namespace Core
