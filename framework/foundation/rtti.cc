//------------------------------------------------------------------------------
//  rtti.cc
//------------------------------------------------------------------------------
#include "framework/foundation/rtti.h"
#include "foundation/core/debug.h"
#include "foundation/core/sysfunc.h"
#include "foundation/memory/memory.h"
#include "foundation/util/array.h"

namespace Foundation
{

//------------------------------------------------------------------------------
/**
    The global type list. Made on first use so that it exists whichever
    static initialiser allocates the first instance; it is never freed.
*/
static Util::Array<Rtti*>&
RttiArray()
{
    static Util::Array<Rtti*>* list = new Util::Array<Rtti*>(512, 512);
    return *list;
}

//------------------------------------------------------------------------------
Rtti::Rtti(const char* name, Creator creatorFunc, const Rtti* parent, int instSize) :
    className(name),
    parentClass(parent),
    creator(creatorFunc),
    instanceSize(instSize),
    isAddedToRttiArray(false),
    numInstances(0),
    markedNumInstances(0)
{
    z_assert(this->className.IsValid());
    // Only the parent's address is stored, so the parent record in another unit may still be
    // unconstructed. A record that was its own parent would make IsDerivedFrom loop forever.
    z_assert(parentClass != this);
    // records are built by static initialisers, before anything else runs
    Core::SysFunc::Setup();
}

//------------------------------------------------------------------------------
bool
Rtti::IsDerivedFrom(const Rtti& other) const
{
    // Starts at the record itself, so a class counts as derived from itself. For Db2::Writer the
    // walk visits Writer, then RefCounted, then ends at null: asking for RefCounted succeeds on
    // the second step, asking for Db2::ValueTable fails after it.
    for (const Rtti* cur = this; 0 != cur; cur = cur->parentClass)
    {
        if (cur == &other)
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
RefCounted*
Rtti::Create() const
{
    // FoundationImplementAbstractClass passes no creator, so such a record ends here.
    if (0 == this->creator)
    {
        z_error("Rtti::Create(): Trying to create instance of abstract class '%s'!", Core::QuotedText(this->className.Get()).Get());
    }
    // The creator is the class's FactoryCreator, which goes through its Create, so OnCreated has
    // already run on the returned object.
    return this->creator();
}

//------------------------------------------------------------------------------
void
Rtti::AddToRttiArray()
{
    z_assert(!this->isAddedToRttiArray);
    // The flag keeps a record in the list once; a second entry would make the dumps print it
    // twice.
    this->isAddedToRttiArray = true;
    RttiArray().Append(this);
}

//------------------------------------------------------------------------------
void*
Rtti::AllocInstanceMemory(size_t size)
{
    // Abstract classes have size 0 and cannot hand out instance memory.
    z_assert(this->instanceSize > 0);
    if (!this->isAddedToRttiArray)
    {
        this->AddToRttiArray();
    }
    this->numInstances++;
    // Takes the larger of the two sizes. With an instance size of 64, a request for 80 gets 80,
    // and the default request of 0 gets 64.
    return Memory::Alloc(Memory::ObjectHeap, size > (size_t)this->instanceSize ? size : (size_t)this->instanceSize);
}

//------------------------------------------------------------------------------
void
Rtti::FreeInstanceMemory(void* ptr)
{
    z_assert(this->instanceSize > 0);
    // Each free must go to the record that made the allocation, or the counts of both records
    // become wrong.
    z_assert(this->numInstances >= 1);
    this->numInstances--;
    Memory::Free(Memory::ObjectHeap, ptr);
}

//------------------------------------------------------------------------------
void
Rtti::MarkInstanceCounts()
{
    Util::Array<Rtti*>& list = RttiArray();
    for (int i = 0; i < list.Size(); i++)
    {
        // Records not yet listed are missed without harm: their mark is still 0 from the
        // constructor, so all their later instances show up as growth.
        list[i]->markedNumInstances = list[i]->numInstances;
    }
}

//------------------------------------------------------------------------------
void
Rtti::DumpInstanceCountChanges(int minChange)
{
    Util::Array<Rtti*>& list = RttiArray();
    bool header = false;
    for (int i = 0; i < list.Size(); i++)
    {
        const Rtti* r = list[i];
        int change = r->numInstances - r->markedNumInstances;
        // With 10 instances at the mark and 14 now the change is 4, printed for a minChange of 3
        // but not of 5. A minChange of 0 also lists unchanged records, and shrunken ones appear
        // only for a negative value.
        if (change >= minChange)
        {
            // The heading waits for the first match, so a dump that finds nothing prints nothing.
            if (!header)
            {
                z_printf("REFCOUNTED CHANGE DUMP:\n");
                header = true;
            }
            z_printf("%s: change(%d) cur(%d)\n", r->className.Get(), change, r->numInstances);
        }
    }
}

//------------------------------------------------------------------------------
void
Rtti::DumpInstanceCounts(int minCount)
{
    Util::Array<Rtti*>& list = RttiArray();
    bool header = false;
    for (int i = 0; i < list.Size(); i++)
    {
        const Rtti* r = list[i];
        // A minCount of 0 includes classes whose instances are all gone, but not those never
        // instantiated, which are not in the list.
        if (r->numInstances >= minCount)
        {
            if (!header)
            {
                z_printf("REFCOUNTED INSTANCE COUNTS:\n");
                header = true;
            }
            z_printf("%s: %d\n", r->className.Get(), r->numInstances);
        }
    }
}

} // namespace Foundation
