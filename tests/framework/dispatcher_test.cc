//------------------------------------------------------------------------------
//  Messages, ports and the dispatcher: who receives what, in which order,
//  and delivery while receivers change the dispatcher.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "framework/message/dispatcher.h"

namespace DispatchTest
{
class MsgA : public Message::Msg
{
    FoundationDeclareClass(MsgA);
    MessageDeclareId();
};
class MsgB : public Message::Msg
{
    FoundationDeclareClass(MsgB);
    MessageDeclareId();
};
/// a subclass of A with an id of its own
class MsgA2 : public MsgA
{
    FoundationDeclareClass(MsgA2);
    MessageDeclareId();
};
FoundationImplementClass(DispatchTest::MsgA, Message::Msg);
MessageImplementId(DispatchTest::MsgA);
FoundationImplementClass(DispatchTest::MsgB, Message::Msg);
MessageImplementId(DispatchTest::MsgB);
FoundationImplementClass(DispatchTest::MsgA2, DispatchTest::MsgA);
MessageImplementId(DispatchTest::MsgA2);

std::vector<std::string> Log;

/// a port that accepts A (and B when asked), logs what it gets and may run
/// an action while it handles a message
class Receiver : public Message::Port
{
    FoundationDeclareClass(Receiver);
public:
    static Receiver* Make(const char* n, bool b)
    {
        nextName = n;
        nextAcceptsB = b;
        return Create();
    }
    void SetupAcceptedMessages() override
    {
        this->name = nextName;
        this->RegisterMessage(MsgA::Id);
        this->RegisterMessage(MsgA::Id);
        if (nextAcceptsB)
        {
            this->RegisterMessage(MsgB::Id);
        }
        Message::Port::SetupAcceptedMessages();
    }
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(MsgA::Id))
        {
            Log.push_back(this->name + ":A");
        }
        else if (msg->CheckId(MsgB::Id))
        {
            Log.push_back(this->name + ":B");
        }
        else
        {
            Log.push_back(this->name + ":?");
        }
        if (this->action)
        {
            std::function<void()> run = this->action;
            this->action = nullptr;
            run();
        }
    }
    std::string name;
    std::function<void()> action;
    static const char* nextName;
    static bool nextAcceptsB;
};
const char* Receiver::nextName = "";
bool Receiver::nextAcceptsB = false;
FoundationImplementClass(DispatchTest::Receiver, Message::Port);
} // namespace DispatchTest

// kept to this file: the test files are compiled in batches
namespace dispatcher_test
{

using namespace DispatchTest;

class DispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override { Log.clear(); }
    void Send(Message::Dispatcher* d, Message::Msg* m)
    {
        Ptr<Message::Msg> msg = m;
        d->HandleMessage(msg);
    }
    std::string Joined()
    {
        std::string s;
        for (const std::string& e : Log) s += e + " ";
        Log.clear();
        return s;
    }
};

TEST_F(DispatcherTest, DeliversByExactIdInAttachOrder)
{
    Ptr<Message::Dispatcher> d = Message::Dispatcher::Create();
    Ptr<Receiver> p1 = Receiver::Make("p1", true);
    Ptr<Receiver> p2 = Receiver::Make("p2", false);
    EXPECT_EQ(2, p1->GetAcceptedMessages().Size());   // A registered twice, kept once
    d->AttachPort(p1);
    d->AttachPort(p2);
    Send(d, MsgA::Create());
    EXPECT_EQ("p1:A p2:A ", Joined());
    Send(d, MsgB::Create());
    EXPECT_EQ("p1:B ", Joined());
    Send(d, MsgA2::Create());   // a subclass's id is its own
    EXPECT_EQ("", Joined());

    d->RemovePort(p1);
    d->AttachPort(p1);
    Send(d, MsgA::Create());
    EXPECT_EQ("p2:A p1:A ", Joined());

    d->RemovePort(p1);
    d->RemovePort(p2);
    Send(d, MsgA::Create());
    EXPECT_EQ("", Joined());
    EXPECT_TRUE(d->AcceptsMessage(MsgA::Id));
    EXPECT_TRUE(d->AcceptsMessage(MsgB::Id));

    Ptr<Message::Dispatcher> other = Message::Dispatcher::Create();
    other->AttachPort(p1);
    EXPECT_FALSE(d->HasPort(p1));
    EXPECT_TRUE(other->HasPort(p1));
    other->RemovePort(p1);
}

TEST_F(DispatcherTest, NestedDispatcherForwardsTheIdsItHadWhenAttached)
{
    Ptr<Message::Dispatcher> outer = Message::Dispatcher::Create();
    Ptr<Message::Dispatcher> inner = Message::Dispatcher::Create();
    Ptr<Receiver> a = Receiver::Make("a", false);
    Ptr<Receiver> b = Receiver::Make("b", true);
    inner->AttachPort(a);
    outer->AttachPort(inner);
    inner->AttachPort(b);       // B is new to inner, unknown to outer
    Send(outer, MsgA::Create());
    EXPECT_EQ("a:A b:A ", Joined());
    Send(outer, MsgB::Create());
    EXPECT_EQ("", Joined());
}

TEST_F(DispatcherTest, ReceiversMayChangeTheDispatcherDuringDelivery)
{
    Ptr<Message::Dispatcher> d = Message::Dispatcher::Create();
    Ptr<Receiver> p1 = Receiver::Make("p1", false);
    Ptr<Receiver> p2 = Receiver::Make("p2", false);
    Ptr<Receiver> p3 = Receiver::Make("p3", false);
    d->AttachPort(p1);
    d->AttachPort(p2);
    d->AttachPort(p3);

    // p1 removes itself and p2, whose last reference was the dispatcher's
    Receiver* raw2 = p2;
    p2 = 0;
    p1->action = [&] { d->RemovePort(p1); d->RemovePort(raw2); };
    Send(d, MsgA::Create());
    EXPECT_EQ("p1:A p3:A ", Joined());
    EXPECT_FALSE(d->HasPort(p1));

    // p3 attaches many ports with new ids, which moves the receiver lists
    std::vector<Ptr<Receiver>> extra;
    p3->action = [&] {
        for (int i = 0; i < 100; i++)
        {
            extra.push_back(Receiver::Make("x", true));
            d->AttachPort(extra.back());
        }
    };
    Send(d, MsgA::Create());
    EXPECT_EQ("p3:A ", Joined());
    Send(d, MsgB::Create());
    EXPECT_EQ(100u, Log.size());
    Log.clear();

    // the first receiver drops the last reference to the dispatcher
    Ptr<Receiver> p4 = Receiver::Make("p4", false);
    Ptr<Message::Dispatcher> d2 = Message::Dispatcher::Create();
    d2->AttachPort(p4);
    d2->AttachPort(p1);
    Message::Dispatcher* raw = d2;
    p4->action = [&] { d2 = 0; };
    Ptr<Message::Msg> msg = MsgA::Create();
    raw->HandleMessage(msg);
    EXPECT_EQ("p4:A p1:A ", Joined());
    EXPECT_EQ(1, p4->GetRefCount());
}

TEST_F(DispatcherTest, MisuseIsFatal)
{
    Ptr<Message::Dispatcher> d = Message::Dispatcher::Create();
    Ptr<Receiver> p = Receiver::Make("p", false);
    d->AttachPort(p);
    EXPECT_DEATH(d->AttachPort(p), "!this->HasPort\\(port\\)");
    EXPECT_DEATH(d->AttachPort(0), "port");
    Ptr<Receiver> q = Receiver::Make("q", false);
    EXPECT_DEATH(d->RemovePort(q), "this->HasPort\\(port\\)");
    d->RemovePort(p);
}

}  // namespace dispatcher_test
