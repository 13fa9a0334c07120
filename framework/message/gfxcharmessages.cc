//------------------------------------------------------------------------------
//  gfxcharmessages.cc
//------------------------------------------------------------------------------
#include "framework/message/gfxcharmessages.h"
#include "framework/graphics/entity.h"

namespace Message
{
FoundationImplementClass(Message::GfxSetAnimation, Message::Msg);
// A new message class needs this pair of lines as well as the two declaring macros in the header.
// Ports receive a message through its id, so one class never stands in for another here, even
// where the payloads are alike.
MessageImplementId(GfxSetAnimation);
FoundationImplementClass(Message::GfxFadeAnimation, Message::Msg);
MessageImplementId(GfxFadeAnimation);
FoundationImplementClass(Message::GfxSetFadeAnimationMix, Message::Msg);
MessageImplementId(GfxSetFadeAnimationMix);
FoundationImplementClass(Message::GfxGetActiveAnimation, Message::Msg);
MessageImplementId(GfxGetActiveAnimation);
FoundationImplementClass(Message::GfxGetAnimationInfo, Message::Msg);
MessageImplementId(GfxGetAnimationInfo);
FoundationImplementClass(Message::GfxGetHotspotTime, Message::Msg);
MessageImplementId(GfxGetHotspotTime);
FoundationImplementClass(Message::GfxAddSkin, Message::Msg);
MessageImplementId(GfxAddSkin);
FoundationImplementClass(Message::GfxRemSkin, Message::Msg);
MessageImplementId(GfxRemSkin);
FoundationImplementClass(Message::GfxAddAttachment, Message::Msg);
MessageImplementId(GfxAddAttachment);
FoundationImplementClass(Message::GfxRemAttachment, Message::Msg);
MessageImplementId(GfxRemAttachment);
FoundationImplementClass(Message::GfxHasAttachment, Message::Msg);
MessageImplementId(GfxHasAttachment);
FoundationImplementClass(Message::GfxHideAttachment, Message::Msg);
MessageImplementId(GfxHideAttachment);
FoundationImplementClass(Message::GfxShowAttachment, Message::Msg);
MessageImplementId(GfxShowAttachment);
FoundationImplementClass(Message::GfxGetAttachmentEntities, Message::Msg);
MessageImplementId(GfxGetAttachmentEntities);
FoundationImplementClass(Message::GfxUpdateAttachments, Message::Msg);
MessageImplementId(GfxUpdateAttachments);
FoundationImplementClass(Message::GfxGetJointMatrix, Message::Msg);
MessageImplementId(GfxGetJointMatrix);
FoundationImplementClass(Message::GfxAnimationHotspotTriggered, Message::Msg);
MessageImplementId(GfxAnimationHotspotTriggered);

//------------------------------------------------------------------------------
GfxAddAttachment::GfxAddAttachment()
{
}

// The destructor releases graphicsEntity and so needs the full Graphics::Entity, included above;
// the header has only a forward declaration.
GfxAddAttachment::~GfxAddAttachment()
{
}

void
GfxAddAttachment::SetGraphicsEntity(const Ptr<Graphics::Entity>& v)
{
    // The previous entity's reference is given up and one on the new entity is taken. An empty Ptr
    // is a valid value: the attachment is then made from the resource name.
    this->graphicsEntity = v;
}

//------------------------------------------------------------------------------
GfxRemAttachment::GfxRemAttachment()
{
}

GfxRemAttachment::~GfxRemAttachment()
{
}

void
GfxRemAttachment::SetGraphicsEntity(const Ptr<Graphics::Entity>& v)
{
    // An empty Ptr clears this filter again, so the other filters alone decide what is removed.
    this->graphicsEntity = v;
}

//------------------------------------------------------------------------------
GfxGetAttachmentEntities::GfxGetAttachmentEntities()
{
}

GfxGetAttachmentEntities::~GfxGetAttachmentEntities()
{
}

void
GfxGetAttachmentEntities::SetEntities(const Util::Array<Ptr<Graphics::Entity>>& v)
{
    // Replaces any earlier result instead of adding to it, and holds a reference to each entity in
    // the new list.
    this->entities = v;
}

//------------------------------------------------------------------------------
void
GfxAnimationHotspotTriggered::AddHotspot(const zString& name, float weight)
{
    Hotspot h;
    h.name = name;
    h.weight = weight;
    // Equal names are not merged: one name added with 0.7 and again with 0.3 gives two entries in
    // call order, not one of 1.0, so receivers see each clip's share.
    this->hotspots.Append(h);
}
} // namespace Message
