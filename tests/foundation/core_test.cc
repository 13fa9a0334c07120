#include <gtest/gtest.h>
#include "support/coreserver.h"
#include "foundation/core/refcounted.h"
#include "foundation/core/factory.h"
#include "foundation/core/coreserver.h"
#include "foundation/io/console.h"
#include "foundation/threading/thread.h"
#include <thread>
#include <vector>

namespace
{
int Destroyed = 0;
}

namespace RttiT
{
class Base : public Core::RefCounted
{
    DeclareAbstractClass(Base);
public:
    virtual int Value() const = 0;
};

class Derived : public Base
{
    DeclareClass(Derived);
public:
    int Value() const override { return 7; }
protected:
    ~Derived() override { Destroyed++; }
};

// Same code as Derived: stays unregistered.
class Shadow : public Core::RefCounted
{
    DeclareClass(Shadow);
};
} // namespace RttiT

ImplementAbstractClass(RttiT::Base, 'TBAS', Core::RefCounted);
ImplementClass(RttiT::Derived, 'TDER', RttiT::Base);
ImplementClass(RttiT::Shadow, 'TDER', Core::RefCounted);

using namespace Core;

TEST(FourCC, ValueAndText)
{
    Util::FourCC f('CORS');
    EXPECT_EQ(0x434F5253u, f.AsUInt());
    char buf[5];
    EXPECT_STREQ("CORS", f.ToChars(buf));
    EXPECT_EQ(f, Util::FourCC::FromChars("CORS"));
    EXPECT_STREQ("CORS", Util::FourCC(0x434F5253u).AsString().AsCString());
    EXPECT_EQ(f, Util::FourCC::FromString("CORS"));
    EXPECT_FALSE(Util::FourCC().IsValid());
    EXPECT_LT(Util::FourCC('AAAA'), Util::FourCC('AAAB'));
    EXPECT_GT(Util::FourCC(0xF0000000u), Util::FourCC(0x70000000u));
}

TEST(Factory, RegisteredFoundationClasses)
{
    struct Row { const char* name; uint32_t code; const char* parent; };
    const Row rows[] = {
        { "Core::RefCounted", 'REFC', 0 },
        { "Core::CoreServer", 'CORS', "Core::RefCounted" },
        { "IO::Console", 'CNSL', "Core::RefCounted" },
        { "IO::ConsoleHandler", 'CONH', "Core::RefCounted" },
        { "Win32::Win32ConsoleHandler", 'W32C', "IO::ConsoleHandler" },
        { "Win360::Win360Thread", 'THRD', "Core::RefCounted" },
        { "Threading::Thread", 'TRED', "Win360::Win360Thread" },
    };
    Factory* f = Factory::Instance();
    for (const Row& r : rows)
    {
        ASSERT_TRUE(f->ClassExists(r.name)) << r.name;
        const Rtti* byName = f->GetClassRtti(r.name);
        EXPECT_EQ(byName, f->GetClassRtti(Util::FourCC(r.code))) << r.name;
        EXPECT_STREQ(r.name, byName->GetName().AsCString());
        if (r.parent)
        {
            ASSERT_NE(nullptr, byName->GetParent());
            EXPECT_STREQ(r.parent, byName->GetParent()->GetName().AsCString());
        }
        else
        {
            EXPECT_EQ(nullptr, byName->GetParent());
        }
    }
}

TEST(Factory, CreateByNameAndCode)
{
    Ptr<RefCounted> plain = Factory::Instance()->Create(Util::FourCC('REFC'));
    EXPECT_TRUE(plain->IsInstanceOf(RefCounted::RTTI));
    EXPECT_EQ(1, plain->GetRefCount());

    Ptr<RefCounted> obj = Factory::Instance()->Create("RttiT::Derived");
    ASSERT_TRUE(obj->IsA(RttiT::Base::RTTI));
    EXPECT_EQ(7, static_cast<RttiT::Base*>(obj.get())->Value());
    EXPECT_EQ(sizeof(RttiT::Derived), (size_t)RttiT::Derived::RTTI.GetInstanceSize());
    EXPECT_EQ(0u, (uintptr_t)obj.get() & 15);
}

TEST(Factory, DuplicateCodeLeavesFirstRecord)
{
    EXPECT_EQ(&RttiT::Derived::RTTI, Factory::Instance()->GetClassRtti(Util::FourCC('TDER')));
    EXPECT_FALSE(Factory::Instance()->ClassExists("RttiT::Shadow"));
}

TEST(Rtti, IsDerivedFrom)
{
    const Rtti& d = RttiT::Derived::RTTI;
    EXPECT_TRUE(d.IsDerivedFrom(d));
    EXPECT_TRUE(d.IsDerivedFrom(RttiT::Base::RTTI));
    EXPECT_TRUE(d.IsDerivedFrom("Core::RefCounted"));
    EXPECT_TRUE(d.IsDerivedFrom(Util::FourCC('TBAS')));
    EXPECT_FALSE(RefCounted::RTTI.IsDerivedFrom(d));
    EXPECT_FALSE(RefCounted::RTTI.IsDerivedFrom("IO::Console"));
    EXPECT_FALSE(d.IsDerivedFrom(Threading::Thread::RTTI));
}

TEST(Ptr, CountsAndDestroysAtZero)
{
    Destroyed = 0;
    RttiT::Derived* raw = RttiT::Derived::Create();
    EXPECT_EQ(0, raw->GetRefCount());
    {
        Ptr<RttiT::Derived> a = raw;
        Ptr<RttiT::Derived> b = a;
        EXPECT_EQ(2, raw->GetRefCount());
        a = a;
        a = raw;
        EXPECT_EQ(2, raw->GetRefCount());
        Ptr<RttiT::Base> up = b;
        EXPECT_EQ(3, raw->GetRefCount());
        Ptr<RttiT::Derived> moved = std::move(b);
        EXPECT_FALSE(b.isvalid());
        EXPECT_EQ(3, raw->GetRefCount());
        EXPECT_TRUE(up == raw);
        EXPECT_FALSE(up != raw);
        EXPECT_TRUE(a != nullptr);
        a = 0;
        EXPECT_EQ(2, raw->GetRefCount());
        EXPECT_EQ(0, Destroyed);
    }
    EXPECT_EQ(1, Destroyed);
}

TEST(Ptr, CopiesOnManyThreads)
{
    Destroyed = 0;
    Ptr<RttiT::Derived> obj = RttiT::Derived::Create();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
    {
        threads.emplace_back([obj] {
            for (int i = 0; i < 20000; i++)
            {
                Ptr<RttiT::Derived> copy = obj;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(1, obj->GetRefCount());
    obj = 0;
    EXPECT_EQ(1, Destroyed);
}

class CoreDeathTest : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CoreDeathTest, FactoryMisuse)
{
    EXPECT_DEATH(Factory::Instance()->Register(&RttiT::Derived::RTTI, "RttiT::Derived", Util::FourCC('NEWC')),
                 "Class name 'RttiT::Derived' has already been registered!");
    EXPECT_DEATH(Factory::Instance()->Register(&RttiT::Derived::RTTI, "RttiT::Other", Util::FourCC('TDER')),
                 "Class fourcc 'TDER' \\(name: RttiT::Other\\) has already been registered!");
    EXPECT_DEATH(Factory::Instance()->Create("No::Such"), "Factory::Create\\('No::Such'\\): unknown class name!");
    EXPECT_DEATH(Factory::Instance()->Create(Util::FourCC('NONE')), "Factory::Create\\('NONE'\\): unknown class FourCC code!");
    EXPECT_DEATH(Factory::Instance()->Create("RttiT::Base"), "Trying to create instance of abstract class");
    EXPECT_DEATH(Factory::Instance()->Create(""), "className.IsValid\\(\\)");
    EXPECT_DEATH(Util::FourCC().AsString(), "0 != f.fourCC");
}

TEST_F(CoreDeathTest, EmptyPtrAccess)
{
    // With the console the assertion names the message; without it the
    // system box shows the expression alone.
    Ptr<RttiT::Derived> empty;
    EXPECT_DEATH(empty->Value(), "programmer says: NULL pointer access in Ptr::operator->\\(\\)!");
    EXPECT_DEATH(*empty, "NULL pointer access in Ptr::operator\\*\\(\\)!");
    EXPECT_DEATH(empty.get(), "NULL pointer access in Ptr::get\\(\\)!");
    EXPECT_DEATH((void)(RttiT::Derived*)empty, "NULL pointer access in Ptr::operator TYPE\\*\\(\\)!");
    TestSupport::ReleaseCoreServer();
    EXPECT_DEATH(empty->Value(), "^this->ptr\n$");
    TestSupport::OpenCoreServer();
}

TEST_F(CoreDeathTest, DestroyWithOwnersLeft)
{
    struct Leaky : public Core::RefCounted
    {
    };
    Leaky* leaky = new Leaky;
    leaky->AddRef();
    EXPECT_DEATH(delete leaky, "0 == this->refCount");
    leaky->Release();
}
