//------------------------------------------------------------------------------
//  Framework type records: type tests, instance counts and dumps, the
//  opt-in factory and the reference count.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "framework/foundation/refcounted.h"
#include "framework/message/dispatcher.h"
#include "printcapture.h"

namespace RttiTest
{
class Animal : public Foundation::RefCounted
{
    FoundationDeclareClass(Animal);
};
class Dog : public Animal
{
    FoundationDeclareClass(Dog);
public:
    int bones = 0;
};
class Cat : public Animal
{
    FoundationDeclareClass(Cat);
};
class Puppy : public Dog
{
    FoundationDeclareClass(Puppy);
};
class Shape : public Foundation::RefCounted
{
    FoundationDeclareAbstractClass(Shape);
public:
    virtual int Corners() const = 0;
};
/// a template subclass without a record of its own, larger than its base
template<int N> class Padded : public Dog
{
public:
    static Padded* CreatePadded() { return new Padded; }
    char pad[N];
};
class NeverMade : public Foundation::RefCounted
{
    FoundationDeclareClass(NeverMade);
};

FoundationImplementClass(RttiTest::Animal, Foundation::RefCounted);
FoundationImplementClass(RttiTest::Dog, RttiTest::Animal);
FoundationImplementClass(RttiTest::Cat, RttiTest::Animal);
FoundationImplementClass(RttiTest::Puppy, RttiTest::Dog);
FoundationImplementAbstractClass(RttiTest::Shape, Foundation::RefCounted);
FoundationImplementClass(RttiTest::NeverMade, Foundation::RefCounted);
} // namespace RttiTest

// data may name these two; twice, as two headers including it would
FoundationRegisterClass(RttiTest::Dog);
FoundationRegisterClass(RttiTest::Dog);
FoundationRegisterClass(RttiTest::Cat);

using namespace RttiTest;
using Foundation::Rtti;

//------------------------------------------------------------------------------
TEST(FrameworkRtti, IsAAndIsInstanceOfFollowTheParentChain)
{
    Ptr<Puppy> puppy = Puppy::Create();
    Ptr<Cat> cat = Cat::Create();
    struct Case { Foundation::RefCounted* obj; const Rtti* rtti; bool isA; bool isInstance; };
    const Case cases[] = {
        { puppy, &Puppy::RTTI, true, true },
        { puppy, &Dog::RTTI, true, false },
        { puppy, &Animal::RTTI, true, false },
        { puppy, &Foundation::RefCounted::RTTI, true, false },
        { puppy, &Cat::RTTI, false, false },
        { cat, &Cat::RTTI, true, true },
        { cat, &Animal::RTTI, true, false },
        { cat, &Dog::RTTI, false, false },
        { cat, &Puppy::RTTI, false, false },
        { cat, &Message::Port::RTTI, false, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.obj->GetClassName().Get() + std::string(" vs ") + c.rtti->GetName().Get());
        EXPECT_EQ(c.isA, c.obj->IsA(*c.rtti));
        EXPECT_EQ(c.isInstance, c.obj->IsInstanceOf(*c.rtti));
    }
    EXPECT_STREQ("RttiTest::Puppy", puppy->GetClassName().Get());
    EXPECT_EQ(&Dog::RTTI, Puppy::RTTI.GetParent());
    EXPECT_EQ(nullptr, Foundation::RefCounted::RTTI.GetParent());
    EXPECT_EQ(0, Shape::RTTI.GetInstanceSize());
    EXPECT_EQ(nullptr, Shape::RTTI.GetCreator());
}

TEST(FrameworkRtti, FrameworkClassesHangUnderTheirBases)
{
    EXPECT_TRUE(Message::Dispatcher::RTTI.IsDerivedFrom(Message::Port::RTTI));
    EXPECT_EQ(&Foundation::RefCounted::RTTI, Message::Msg::RTTI.GetParent());
    EXPECT_EQ(&Foundation::RefCounted::RTTI, Message::Port::RTTI.GetParent());
    EXPECT_STREQ("Message::Dispatcher", Message::Dispatcher::RTTI.GetName().Get());
}

TEST(FrameworkRtti, InstanceCountsCountExactlyTheirClass)
{
    const int dogs = Dog::RTTI.GetNumInstances();
    const int animals = Animal::RTTI.GetNumInstances();
    const int puppies = Puppy::RTTI.GetNumInstances();
    {
        Ptr<Dog> a = Dog::Create();
        Ptr<Dog> b = Dog::Create();
        Ptr<Puppy> p = Puppy::Create();
        EXPECT_EQ(dogs + 2, Dog::RTTI.GetNumInstances());
        EXPECT_EQ(puppies + 1, Puppy::RTTI.GetNumInstances());
        EXPECT_EQ(animals, Animal::RTTI.GetNumInstances());
        a = 0;
        EXPECT_EQ(dogs + 1, Dog::RTTI.GetNumInstances());
    }
    EXPECT_EQ(dogs, Dog::RTTI.GetNumInstances());
    EXPECT_EQ(puppies, Puppy::RTTI.GetNumInstances());
}

TEST(FrameworkRtti, SubclassWithoutRecordGetsItsWholeSize)
{
    // counted on its base's record, but given room for its own fields
    const int dogs = Dog::RTTI.GetNumInstances();
    Ptr<Padded<200>> p = Padded<200>::CreatePadded();
    p->pad[199] = 1;
    p->bones = 3;
    EXPECT_EQ(dogs + 1, Dog::RTTI.GetNumInstances());
    EXPECT_EQ(&Dog::RTTI, p->GetRtti());
    p = 0;
    EXPECT_EQ(dogs, Dog::RTTI.GetNumInstances());
}

TEST(FrameworkRtti, DumpsListOnlyInstantiatedClasses)
{
    FrameworkTest::PrintCapture capture;
    Ptr<Cat> cat = Cat::Create();
    cat = 0;
    Foundation::Rtti::MarkInstanceCounts();
    Foundation::Rtti::DumpInstanceCountChanges(1);
    EXPECT_EQ("", capture.Text());

    Foundation::Rtti::DumpInstanceCountChanges(0);
    EXPECT_EQ(0u, capture.Text().find("REFCOUNTED CHANGE DUMP:\n"));
    EXPECT_NE(std::string::npos, capture.Text().find("RttiTest::Cat: change(0) cur(0)\n"));
    EXPECT_EQ(std::string::npos, capture.Text().find("RttiTest::NeverMade"));

    capture.Clear();
    Ptr<Cat> c1 = Cat::Create();
    Ptr<Cat> c2 = Cat::Create();
    Foundation::Rtti::DumpInstanceCountChanges(2);
    EXPECT_EQ("REFCOUNTED CHANGE DUMP:\nRttiTest::Cat: change(2) cur(2)\n", capture.Text());

    capture.Clear();
    Foundation::Rtti::DumpInstanceCounts(0);
    EXPECT_EQ(0u, capture.Text().find("REFCOUNTED INSTANCE COUNTS:\n"));
    EXPECT_NE(std::string::npos, capture.Text().find("RttiTest::Cat: 2\n"));
    EXPECT_EQ(std::string::npos, capture.Text().find("RttiTest::NeverMade"));
    capture.Clear();
    Foundation::Rtti::DumpInstanceCounts(1 << 30);
    EXPECT_EQ("", capture.Text());
}

TEST(FrameworkFactory, CreatesOnlyRegisteredClassesByName)
{
    Foundation::Factory* f = Foundation::Factory::Instance();
    EXPECT_TRUE(f->ClassExists("RttiTest::Dog"));
    EXPECT_TRUE(f->ClassExists("RttiTest::Cat"));
    EXPECT_FALSE(f->ClassExists("RttiTest::Puppy"));
    EXPECT_FALSE(f->ClassExists("Message::Msg"));

    Ptr<Foundation::RefCounted> obj = f->Create("RttiTest::Cat");
    EXPECT_TRUE(obj->IsInstanceOf(Cat::RTTI));
    EXPECT_EQ(1, obj->GetRefCount());

    // a second registration through the class answers true and adds nothing
    EXPECT_TRUE(Dog::RegisterWithFactory());
    EXPECT_EQ(&Dog::RTTI, f->GetClassRtti("RttiTest::Dog"));
}

TEST(FrameworkFactoryDeathTest, MisuseIsFatal)
{
    EXPECT_DEATH(Foundation::Factory::Instance()->Create("Message::Msg"),
                 "Factory::Create\\('Message::Msg'\\): unknown class name!");
    EXPECT_DEATH(Foundation::Factory::Instance()->Register(&Dog::RTTI, "RttiTest::Dog"),
                 "!this->ClassExists\\(className\\)");
    EXPECT_DEATH(Shape::RTTI.Create(),
                 "Rtti::Create\\(\\): Trying to create instance of abstract class 'RttiTest::Shape'!");
    EXPECT_DEATH(Dog::Create()->Release(), "this->refCount > 0");
}
