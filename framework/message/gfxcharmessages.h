/*
 * Carries requests, answers and one notification about an animated character between a sender and
 * the ports that accept them; the classes only store values. A sender fills a message through its
 * setters and hands it to a port's HandleMessage. Delivery through a dispatcher is synchronous, so
 * a receiver writes its answer into the same object and the sender reads it with the getters as
 * soon as the call returns. If no port answers, the result fields keep their initial values, so
 * those values also serve as the answer for no receiver. A reused query therefore still holds its
 * previous answer unless the sender resets it.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    The messages that drive an entity's animated character: animations
    and their blending, skins, entities riding on joints, joint matrices
    and passed animation hotspots. The actor graphics property handles the
    requests; it sends GfxAnimationHotspotTriggered to its own entity.
    Animation names go through the animation table unless a message's
    clip-names flag says they are engine clip names. Times are seconds.

    @class Message::GfxSetAnimation
    Base and overlay animation; a negative fade time takes the table's.
    An empty base name keeps the base animation.
    @class Message::GfxFadeAnimation
    Fades one animation, or several (names with one weight each, or all
    toward the one weight) toward weights with the given mixing values.
    @class Message::GfxSetFadeAnimationMix
    Plays the named animations with their weights on the mix layer.
    @class Message::GfxGetActiveAnimation
    Result: the overlay's name, or the base's with base-only set.
    @class Message::GfxGetAnimationInfo
    Results: the current mixing values of the animation's first clip.
    @class Message::GfxGetHotspotTime
    Result: the time of a named hotspot within an animation.
    @class Message::GfxAddSkin
    @class Message::GfxRemSkin
    Shows or hides a skin of the character's skin set.
    @class Message::GfxAddAttachment
    Fixes a graphics entity (given, or made from the resource name) to a
    joint with an offset; replace removes the joint's other attachments.
    @class Message::GfxRemAttachment
    Removes the attachments that match every filter (empty names, entity
    type 4 and no entity match all).
    @class Message::GfxHasAttachment
    Result: whether an attachment matches joint, resource and type.
    @class Message::GfxHideAttachment
    @class Message::GfxShowAttachment
    Hides or shows the matching attachments.
    @class Message::GfxGetAttachmentEntities
    Result: the entities of all attachments, in attachment order.
    @class Message::GfxUpdateAttachments
    Places every attachment at its joint. No payload.
    @class Message::GfxGetJointMatrix
    Result: a joint's matrix in world space, or in model space.
    @class Message::GfxAnimationHotspotTriggered
    The hotspots that passed in this frame, each with its clip's weight.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "framework/message/msg.h"

namespace Graphics
{
// The forward declaration is enough for the Ptr members as long as the code that creates, assigns
// or destroys them stays in the .cc file. Moving one of those bodies inline would force the entity
// header on everyone who includes this one.
class Entity;
}

namespace Message
{
class GfxSetAnimation : public Msg
{
    // Both macros belong in every message class. The id must be declared per class, as a class
    // that merely inherited one would be routed to the receivers of its base.
    FoundationDeclareClass(GfxSetAnimation);
    MessageDeclareId();
public:
    void SetFadeTime(double v) { this->fadeTime = v; }
    double GetFadeTime() const { return this->fadeTime; }
    void SetBaseAnimation(const zString& v) { this->baseAnimation = v; }
    const zString& GetBaseAnimation() const { return this->baseAnimation; }
    void SetOverlayAnimation(const zString& v) { this->overlayAnimation = v; }
    const zString& GetOverlayAnimation() const { return this->overlayAnimation; }
    void SetBaseAnimTimeOffset(double v) { this->baseAnimTimeOffset = v; }
    double GetBaseAnimTimeOffset() const { return this->baseAnimTimeOffset; }
    void SetOverlayAnimDuration(double v) { this->overlayAnimDuration = v; }
    double GetOverlayAnimDuration() const { return this->overlayAnimDuration; }
    void SetStopOverlay(bool v) { this->stopOverlay = v; }
    bool GetStopOverlay() const { return this->stopOverlay; }
    // One flag covers the base and the overlay name together, so a single message cannot mix a
    // table name with an engine clip name.
    void SetClipNames(bool v) { this->clipNames = v; }
    bool GetClipNames() const { return this->clipNames; }
    void SetRandomValue(float v) { this->randomValue = v; }
    float GetRandomValue() const { return this->randomValue; }

private:
    // Negative on purpose: an untouched message takes the table's fade time. Any value from 0.0 up
    // replaces it, so 0.0 is a real fade time and not a way to ask for the default.
    double fadeTime = -0.2;
    zString baseAnimation;
    zString overlayAnimation;
    double baseAnimTimeOffset = 0.0;
    double overlayAnimDuration = 0.0;
    bool stopOverlay = false;
    bool clipNames = false;
    // Starts at 0.0, while GfxGetHotspotTime starts at -1.0. Set the value in both messages when
    // they are meant to agree.
    float randomValue = 0.0f;
};

//------------------------------------------------------------------------------
class GfxFadeAnimation : public Msg
{
    FoundationDeclareClass(GfxFadeAnimation);
    MessageDeclareId();
public:
    void SetFadeInTime(double v) { this->fadeInTime = v; }
    double GetFadeInTime() const { return this->fadeInTime; }
    void SetFadeOutTime(double v) { this->fadeOutTime = v; }
    double GetFadeOutTime() const { return this->fadeOutTime; }
    void SetFixedTime(double v) { this->fixedTime = v; }
    double GetFixedTime() const { return this->fixedTime; }
    void SetAnimationName(const zString& v) { this->animationName = v; }
    const zString& GetAnimationName() const { return this->animationName; }
    void SetWeight(float v) { this->weight = v; }
    float GetWeight() const { return this->weight; }
    void SetLoopCount(float v) { this->loopCount = v; }
    float GetLoopCount() const { return this->loopCount; }
    void SetSpeed(float v) { this->speed = v; }
    float GetSpeed() const { return this->speed; }
    void SetRandomValue(float v) { this->randomValue = v; }
    float GetRandomValue() const { return this->randomValue; }
    void SetRestart(bool v) { this->restart = v; }
    bool GetRestart() const { return this->restart; }
    void SetFadeOutOthers(bool v) { this->fadeOutOthers = v; }
    bool GetFadeOutOthers() const { return this->fadeOutOthers; }
    // Names and weights are matched by index: names walk and run with weights 0.25 and 0.75 fade
    // walk toward 0.25 and run toward 0.75. The setters store the two arrays independently, so the
    // sender must keep their lengths equal. To bring all names to one value, use SetWeight instead
    // of the weight array.
    void SetAnimationNames(const Util::Array<zString>& v) { this->animationNames = v; }
    const Util::Array<zString>& GetAnimationNames() const { return this->animationNames; }
    void SetWeights(const Util::Array<float>& v) { this->weights = v; }
    const Util::Array<float>& GetWeights() const { return this->weights; }

private:
    // Both fade times start as a real duration of 0.2 seconds, unlike the fade time of
    // GfxSetAnimation, whose negative start defers to the table.
    double fadeInTime = 0.2;
    double fadeOutTime = 0.2;
    double fixedTime = 0.0;
    zString animationName;
    // The target starts at zero, so a message with only a name set fades that animation out. A
    // sender that wants it to play must set a weight.
    float weight = 0.0f;
    float loopCount = 0.0f;
    // A request starts at normal speed, so only senders that want another rate need to set it; the
    // same field in GfxGetAnimationInfo starts at 0.0 because it is a result there.
    float speed = 1.0f;
    float randomValue = 0.0f;
    bool restart = false;
    // Starts set, so a sender that wants to leave the other animations alone has to clear it
    // explicitly.
    bool fadeOutOthers = true;
    Util::Array<zString> animationNames;
    Util::Array<float> weights;
};

//------------------------------------------------------------------------------
class GfxSetFadeAnimationMix : public Msg
{
    FoundationDeclareClass(GfxSetFadeAnimationMix);
    MessageDeclareId();
public:
    void SetFadeTime(double v) { this->fadeTime = v; }
    double GetFadeTime() const { return this->fadeTime; }
    void SetAnimationNames(const Util::Array<zString>& v) { this->animationNames = v; }
    const Util::Array<zString>& GetAnimationNames() const { return this->animationNames; }
    void SetWeights(const Util::Array<float>& v) { this->weights = v; }
    const Util::Array<float>& GetWeights() const { return this->weights; }

private:
    // Zero, not negative as in GfxSetAnimation: an untouched message does not ask for the table's
    // fade time.
    double fadeTime = 0.0;
    // Entry i belongs to entry i of weights. Unlike GfxFadeAnimation there is no single weight to
    // fall back on, so each name needs its own.
    Util::Array<zString> animationNames;
    Util::Array<float> weights;
};

//------------------------------------------------------------------------------
class GfxGetActiveAnimation : public Msg
{
    FoundationDeclareClass(GfxGetActiveAnimation);
    MessageDeclareId();
public:
    // An input, to be set before sending. With an overlay playing, the default query returns the
    // overlay's name, and a sender interested in the animation underneath must set this.
    void SetBaseOnly(bool v) { this->baseOnly = v; }
    bool GetBaseOnly() const { return this->baseOnly; }
    void SetClipNames(bool v) { this->clipNames = v; }
    bool GetClipNames() const { return this->clipNames; }
    void SetAnimationName(const zString& v) { this->animationName = v; }
    const zString& GetAnimationName() const { return this->animationName; }

private:
    bool baseOnly = false;
    // Chooses the naming of the answer: a name from the animation table by default, an engine clip
    // name when set. Pass the result on with the same flag, or it will be looked up as the wrong
    // kind of name.
    bool clipNames = false;
    // The result. It stays empty when nobody answers, and an empty name given to GfxSetAnimation
    // as base leaves the base animation as it is.
    zString animationName;
};

//------------------------------------------------------------------------------
class GfxGetAnimationInfo : public Msg
{
    FoundationDeclareClass(GfxGetAnimationInfo);
    MessageDeclareId();
public:
    void SetFadeInTime(double v) { this->fadeInTime = v; }
    double GetFadeInTime() const { return this->fadeInTime; }
    void SetFadeOutTime(double v) { this->fadeOutTime = v; }
    double GetFadeOutTime() const { return this->fadeOutTime; }
    void SetFixedTime(double v) { this->fixedTime = v; }
    double GetFixedTime() const { return this->fixedTime; }
    void SetClipLength(double v) { this->clipLength = v; }
    double GetClipLength() const { return this->clipLength; }
    void SetWeight(float v) { this->weight = v; }
    float GetWeight() const { return this->weight; }
    void SetLoopCount(float v) { this->loopCount = v; }
    float GetLoopCount() const { return this->loopCount; }
    void SetSpeed(float v) { this->speed = v; }
    float GetSpeed() const { return this->speed; }
    void SetAnimationName(const zString& v) { this->animationName = v; }
    const zString& GetAnimationName() const { return this->animationName; }

private:
    // The numeric fields are results and start at zero, so an unanswered query reads as a clip of
    // no length, weight or speed.
    double fadeInTime = 0.0;
    double fadeOutTime = 0.0;
    double fixedTime = 0.0;
    double clipLength = 0.0;
    float weight = 0.0f;
    float loopCount = 0.0f;
    float speed = 0.0f;
    // The only input of this message; it must be set before sending. The values describe just the
    // first clip behind this name, even when the name stands for several.
    zString animationName;
};

//------------------------------------------------------------------------------
class GfxGetHotspotTime : public Msg
{
    FoundationDeclareClass(GfxGetHotspotTime);
    MessageDeclareId();
public:
    void SetAnimationName(const zString& v) { this->animationName = v; }
    const zString& GetAnimationName() const { return this->animationName; }
    void SetHotspotName(const zString& v) { this->hotspotName = v; }
    const zString& GetHotspotName() const { return this->hotspotName; }
    void SetHotspotTime(double v) { this->hotspotTime = v; }
    double GetHotspotTime() const { return this->hotspotTime; }
    void SetRandomValue(float v) { this->randomValue = v; }
    float GetRandomValue() const { return this->randomValue; }

private:
    zString animationName;
    zString hotspotName;
    // There is no found flag here, so 0.0 is both the time of a hotspot at the very start and the
    // value left by an unanswered query.
    double hotspotTime = 0.0;
    // The negative start differs from the 0.0 of the playing messages and lets a receiver tell an
    // untouched value from one that was set to zero or more.
    float randomValue = -1.0f;
};

//------------------------------------------------------------------------------
class GfxAddSkin : public Msg
{
    FoundationDeclareClass(GfxAddSkin);
    MessageDeclareId();
public:
    void SetSkinName(const zString& v) { this->skinName = v; }
    const zString& GetSkinName() const { return this->skinName; }

private:
    zString skinName;
};

//------------------------------------------------------------------------------
class GfxRemSkin : public Msg
{
    // Same payload as GfxAddSkin but an id of its own: a port that accepts only GfxAddSkin never
    // gets this message, so a skin handler has to accept both.
    FoundationDeclareClass(GfxRemSkin);
    MessageDeclareId();
public:
    void SetSkinName(const zString& v) { this->skinName = v; }
    const zString& GetSkinName() const { return this->skinName; }

private:
    zString skinName;
};

//------------------------------------------------------------------------------
class GfxAddAttachment : public Msg
{
    FoundationDeclareClass(GfxAddAttachment);
    MessageDeclareId();
public:
    // Declared here and defined in the .cc file, since a constructor generated inline may need the
    // complete entity type to clean up the Ptr member.
    GfxAddAttachment();
    void SetJointName(const zString& v) { this->jointName = v; }
    const zString& GetJointName() const { return this->jointName; }
    void SetResourceName(const zString& v) { this->resourceName = v; }
    const zString& GetResourceName() const { return this->resourceName; }
    void SetGraphicsEntity(const Ptr<Graphics::Entity>& v);
    // Returns a reference to the message's own Ptr and takes no extra reference on the entity.
    // Copy the Ptr to keep the entity beyond the message.
    const Ptr<Graphics::Entity>& GetGraphicsEntity() const { return this->graphicsEntity; }
    void SetOffset(const matrix44& v) { this->offset = v; }
    const matrix44& GetOffset() const { return this->offset; }
    void SetReplace(bool v) { this->replace = v; }
    bool GetReplace() const { return this->replace; }
    void SetAttachToLevel(bool v) { this->attachToLevel = v; }
    bool GetAttachToLevel() const { return this->attachToLevel; }
    void SetCharacter(bool v) { this->character = v; }
    bool GetCharacter() const { return this->character; }
    void SetAnimMapping(const zString& v) { this->animMapping = v; }
    const zString& GetAnimMapping() const { return this->animMapping; }

protected:
    // Protected, so the message cannot be put on the stack or deleted from outside; its lifetime
    // runs through its reference count.
    ~GfxAddAttachment() override;

private:
    zString jointName;
    zString resourceName;
    Ptr<Graphics::Entity> graphicsEntity;
    // No initial value is given here, so an offset that is never set is whatever the default
    // constructor of matrix44 yields.
    matrix44 offset;
    // Starts set, so a joint normally carries one attachment: adding a sword and then a torch to
    // the same joint leaves only the torch. To keep both, clear the flag on the torch's message,
    // as the later message does the removing.
    bool replace = true;
    bool attachToLevel = true;
    bool character = false;
    zString animMapping;
};

//------------------------------------------------------------------------------
class GfxRemAttachment : public Msg
{
    // The filters are combined, and each one that is set narrows the match. A joint name alone
    // removes everything on that joint; adding a resource name spares the joint's other resources.
    // A message with nothing set removes every attachment of the character.
    FoundationDeclareClass(GfxRemAttachment);
    MessageDeclareId();
public:
    GfxRemAttachment();
    void SetJointName(const zString& v) { this->jointName = v; }
    const zString& GetJointName() const { return this->jointName; }
    void SetResourceName(const zString& v) { this->resourceName = v; }
    const zString& GetResourceName() const { return this->resourceName; }
    void SetEntityType(int v) { this->entityType = v; }
    int GetEntityType() const { return this->entityType; }
    void SetGraphicsEntity(const Ptr<Graphics::Entity>& v);
    const Ptr<Graphics::Entity>& GetGraphicsEntity() const { return this->graphicsEntity; }

protected:
    ~GfxRemAttachment() override;

private:
    zString jointName;
    zString resourceName;
    // Starts at the value that matches all types. Zero is not the wildcard, so do not clear the
    // field to 0 to widen the match.
    int entityType = 4;
    // Picks out one particular entity, which helps when two attachments share joint and resource.
    // The has, hide and show messages offer no such filter.
    Ptr<Graphics::Entity> graphicsEntity;
};

//------------------------------------------------------------------------------
class GfxHasAttachment : public Msg
{
    FoundationDeclareClass(GfxHasAttachment);
    MessageDeclareId();
public:
    void SetJointName(const zString& v) { this->jointName = v; }
    const zString& GetJointName() const { return this->jointName; }
    void SetResourceName(const zString& v) { this->resourceName = v; }
    const zString& GetResourceName() const { return this->resourceName; }
    void SetEntityType(int v) { this->entityType = v; }
    int GetEntityType() const { return this->entityType; }
    void SetFound(bool v) { this->found = v; }
    bool GetFound() const { return this->found; }

private:
    zString jointName;
    zString resourceName;
    // The same match-all start as in GfxRemAttachment, so a query with only a joint name asks
    // whether the joint carries anything.
    int entityType = 4;
    // Starts false, so an entity without a receiver for this message reads as having no
    // attachment.
    bool found = false;
};

//------------------------------------------------------------------------------
class GfxHideAttachment : public Msg
{
    // Takes the same joint, resource and type filters as GfxRemAttachment, but the matching
    // attachments stay attached and can be shown again.
    FoundationDeclareClass(GfxHideAttachment);
    MessageDeclareId();
public:
    void SetJointName(const zString& v) { this->jointName = v; }
    const zString& GetJointName() const { return this->jointName; }
    void SetResourceName(const zString& v) { this->resourceName = v; }
    const zString& GetResourceName() const { return this->resourceName; }
    void SetEntityType(int v) { this->entityType = v; }
    int GetEntityType() const { return this->entityType; }

private:
    zString jointName;
    zString resourceName;
    int entityType = 4;
};

//------------------------------------------------------------------------------
class GfxShowAttachment : public Msg
{
    // The counterpart of GfxHideAttachment under a separate id. It works by filter and not by what
    // an earlier message hid, so a wider filter also shows attachments that were hidden by someone
    // else.
    FoundationDeclareClass(GfxShowAttachment);
    MessageDeclareId();
public:
    void SetJointName(const zString& v) { this->jointName = v; }
    const zString& GetJointName() const { return this->jointName; }
    void SetResourceName(const zString& v) { this->resourceName = v; }
    const zString& GetResourceName() const { return this->resourceName; }
    void SetEntityType(int v) { this->entityType = v; }
    int GetEntityType() const { return this->entityType; }

private:
    zString jointName;
    zString resourceName;
    int entityType = 4;
};

//------------------------------------------------------------------------------
class GfxGetAttachmentEntities : public Msg
{
    FoundationDeclareClass(GfxGetAttachmentEntities);
    MessageDeclareId();
public:
    GfxGetAttachmentEntities();
    void SetEntities(const Util::Array<Ptr<Graphics::Entity>>& v);
    const Util::Array<Ptr<Graphics::Entity>>& GetEntities() const { return this->entities; }

protected:
    ~GfxGetAttachmentEntities() override;

private:
    // Holds a reference to each entity, so a message that is kept around also keeps removed
    // attachments' entities alive.
    Util::Array<Ptr<Graphics::Entity>> entities;
};

//------------------------------------------------------------------------------
class GfxUpdateAttachments : public Msg
{
    // The id is the whole request. Send it when joints have moved and the attachments' places are
    // needed at once.
    FoundationDeclareClass(GfxUpdateAttachments);
    MessageDeclareId();
};

//------------------------------------------------------------------------------
class GfxGetJointMatrix : public Msg
{
    FoundationDeclareClass(GfxGetJointMatrix);
    MessageDeclareId();
public:
    void SetFound(bool v) { this->found = v; }
    bool GetFound() const { return this->found; }
    void SetJointName(const zString& v) { this->jointName = v; }
    const zString& GetJointName() const { return this->jointName; }
    void SetMatrix(const matrix44& v) { this->matrix = v; }
    const matrix44& GetMatrix() const { return this->matrix; }
    // Independent of SetMatrix, which does not raise this flag: whoever writes the matrix has to
    // set it separately. The same holds for the found flag.
    void SetMatrixSet(bool v) { this->matrixSet = v; }
    bool GetMatrixSet() const { return this->matrixSet; }
    void SetModelSpace(bool v) { this->modelSpace = v; }
    bool GetModelSpace() const { return this->modelSpace; }
    void SetEvaluateSkeleton(bool v) { this->evaluateSkeleton = v; }
    bool GetEvaluateSkeleton() const { return this->evaluateSkeleton; }

private:
    bool found = false;
    zString jointName;
    // Has no initial value of its own here, so read it only after checking that the query was
    // answered.
    matrix44 matrix;
    bool matrixSet = false;
    // World space is the default. A caller that multiplies by the entity's transform itself must
    // ask for model space, or the transform is applied twice.
    bool modelSpace = false;
    bool evaluateSkeleton = true;
};

//------------------------------------------------------------------------------
class GfxAnimationHotspotTriggered : public Msg
{
    FoundationDeclareClass(GfxAnimationHotspotTriggered);
    MessageDeclareId();
public:
    // Pairs a name with a weight so that a receiver can ignore or scale down hotspots from clips
    // that hardly contribute to the pose.
    struct Hotspot
    {
        zString name;
        /// weight of the clip in which the hotspot passed
        float weight = 0.0f;
    };
    // Replaces the collected hotspots, including those from AddHotspot.
    void SetHotspots(const Util::Array<Hotspot>& a) { this->hotspots = a; }
    const Util::Array<Hotspot>& GetHotspots() const { return this->hotspots; }
    // Appends without looking for equal names. A message reused from frame to frame must be
    // emptied with ClearHotspots first, or the last frame's hotspots are delivered again.
    void AddHotspot(const zString& name, float weight);
    /// empties the array, for a kept message
    void ClearHotspots() { this->hotspots.Clear(); }

private:
    // Braces are required, as a default member initializer cannot use parentheses; the two
    // arguments are the same ones the dispatcher gives its port array.
    Util::Array<Hotspot> hotspots{0, 8};
};

} // namespace Message
