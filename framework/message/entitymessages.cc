//------------------------------------------------------------------------------
//  entitymessages.cc
//------------------------------------------------------------------------------
#include "framework/message/entitymessages.h"
#include "engine/scene/ztransformnode.h"
#include "framework/graphics/entity.h"

namespace Message
{
// every message's type record has Msg as its parent, SetTransform's too
FoundationImplementClass(Message::GfxSetVisible, Message::Msg);
// The dispatcher finds receivers by the pointer a message's GetId returns, so each class here gets
// an id line beside its type record; sharing one id would deliver both messages to the same ports.
MessageImplementId(GfxSetVisible);
FoundationImplementClass(Message::UpdateTransform, Message::Msg);
MessageImplementId(UpdateTransform);
FoundationImplementClass(Message::SetTransform, Message::Msg);
MessageImplementId(SetTransform);
FoundationImplementClass(Message::SwitchActiveState, Message::Msg);
MessageImplementId(SwitchActiveState);
FoundationImplementClass(Message::InternalSwitchActiveState, Message::Msg);
MessageImplementId(InternalSwitchActiveState);
FoundationImplementClass(Message::GetActiveState, Message::Msg);
MessageImplementId(GetActiveState);
FoundationImplementClass(Message::ConfigureStates, Message::Msg);
MessageImplementId(ConfigureStates);
FoundationImplementClass(Message::ContainsState, Message::Msg);
MessageImplementId(ContainsState);
FoundationImplementClass(Message::GfxGetGraphicsEntities, Message::Msg);
MessageImplementId(GfxGetGraphicsEntities);
FoundationImplementClass(Message::AttributesUpdated, Message::Msg);
MessageImplementId(AttributesUpdated);

//------------------------------------------------------------------------------
void
ConfigureStates::SetStateNodes(const StateNodes& nodes)
{
    // Replaces the whole list, so nodes appended earlier are lost: two added nodes followed by a
    // set of three leave three. Set first, then add.
    this->stateNodes = nodes;
}

void
ConfigureStates::AddStateNode(zTransformNode* node)
{
    // Nodes stay in call order, and a node added twice is listed twice.
    this->stateNodes.Append(zRef<zTransformNode>(node));
}

//------------------------------------------------------------------------------
GfxGetGraphicsEntities::GfxGetGraphicsEntities()
{
}

// Defined here because destroying the array releases its entities, which needs the complete
// Graphics::Entity that the header only forward-declares.
GfxGetGraphicsEntities::~GfxGetGraphicsEntities()
{
}

void
GfxGetGraphicsEntities::SetEntities(const Util::Array<Ptr<Graphics::Entity>>& a)
{
    // The copied Ptrs keep the entities alive until the next set or the message's end.
    this->entities = a;
}
} // namespace Message
