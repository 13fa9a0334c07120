#pragma once
//------------------------------------------------------------------------------
/**
    @class Message::Id

    The id of a message class: one static object per class, compared by
    address, so a subclass has an id of its own.

    A message class puts MessageDeclareId() in its body and
    MessageImplementId(type) in its source file.
*/
namespace Message
{
class Id
{
public:
    Id() {}
    bool operator==(const Id& rhs) const { return this == &rhs; }
    bool operator!=(const Id& rhs) const { return this != &rhs; }

private:
    Id(const Id&) = delete;
    void operator=(const Id&) = delete;
};
} // namespace Message

#define MessageDeclareId() \
public: \
    static const Message::Id Id; \
    virtual const Message::Id* GetId() const override; \
private:

#define MessageImplementId(type) \
    const Message::Id type::Id; \
    const Message::Id* type::GetId() const { return &type::Id; }
