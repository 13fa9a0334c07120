#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::ActorGraphicsProperty

    An animated, skinned character for the entity: exactly one
    Graphics::CharEntity built from "Graphics" (resource), "CharacterSet"
    (the skin set) and "AnimSet" (the animation mapping of the animation
    table; an empty one is reported, and the character has no animations).
    Around it a Util::GfxCharEnhancementUtil keeps the graphics entities
    hung on its joints.

    It answers the character graphics messages (animations, fades, skins,
    attachments, joints, hotspot times), places the attachments every
    rendered frame while the character passes its distance test (and
    hides them while it does not), and sends GfxAnimationHotspotTriggered
    to its entity in frames in which animation hotspots passed. A
    character carrying particles that are still alive when it goes away
    stays in the level until they have died out.
*/
#include "framework/properties/graphicsproperty.h"

namespace Graphics
{
class CharEntity;
}
namespace Util
{
class GfxCharEnhancementUtil;
}
namespace Message
{
class GfxAnimationHotspotTriggered;
}

namespace Properties
{
class ActorGraphicsProperty : public GraphicsProperty
{
    FoundationDeclareClass(ActorGraphicsProperty);
public:
    ActorGraphicsProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
    /// the base's "Graphics", then "AnimSet" and "CharacterSet"
    void SetupCategoryAttrs() override;
    /// render, lose activity, gain activity
    void SetupCallbacks() override;
    /// the character, then the attachment utility and the hotspot message
    void OnActivate() override;
    /// removes the attachments, then the character (after its particles)
    void OnDeactivate() override;
    void OnStart() override;
    /// places the attachments and reports passed hotspots
    void OnRender() override;
    /// hotspots are neither collected nor reported until activity returns
    void OnLoseActivity() override;
    void OnGainActivity() override;
    /// one character entity; none in a world without graphics
    void SetupGraphicsEntity() override;

    /// the character entity (asserts that element 0 is one); null without one
    Graphics::CharEntity* GetCharEntity() const;
    Util::GfxCharEnhancementUtil* GetAttachmentUtil() const { return this->attachmentUtil.get_unsafe(); }

protected:
    ~ActorGraphicsProperty() override;

private:
    void HandleCharMessage(Message::Msg* msg, Graphics::CharEntity* character);

    Ptr<Util::GfxCharEnhancementUtil> attachmentUtil;
    Ptr<Message::GfxAnimationHotspotTriggered> hotspotMsg;
    double lastAnimTime;
    bool hotspotsEnabled;
};
} // namespace Properties

FoundationRegisterClass(Properties::ActorGraphicsProperty);
