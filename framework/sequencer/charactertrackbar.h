#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::CharacterBaseTrackBar

    Shows one animated character for the frames of its window, placed at
    its animated local transform ("graphicstrans") × parent transform ×
    the sequence's transform. Each frame it sets its animation clip on the
    character at the time ((frame - startFrame) / fps + animOffset) ×
    animSpeed / 100. With a fade-in it blends, over the first fadeIn
    seconds, from the animation of the bar before it on the same track
    (the same class and character resource; in a repeated selection the
    bar that ends the selection) at that bar's own running time. Graphics
    entities can hang on the character's joints within windows of their
    own (attachments). A bar without a character or animation is invalid
    and does nothing; the base kind itself reads no attributes.

    @class Sequencer::CharacterTrackBar

    A character bar made from its attributes: "characterobject"
    "res/set/anim" gives the resource "characters/res", the character set
    (skin list) and the animation clip; "characterset" the set alone;
    "fadein" and "animOffset" in frames, "animSpeed" in percent (100),
    "forceVisible". A value of fewer than three parts, a refused resource
    name, a character that does not load or a clip it lacks is a message
    and leaves the bar invalid.
*/
#include "engine/util/zguid.h"
#include "foundation/util/array.h"
#include "framework/sequencer/animatedparameter.h"
#include "framework/sequencer/trackbar.h"

namespace Graphics
{
class CharEntity;
class Entity;
}
namespace Util { class GfxCharEnhancementUtil; }

namespace Sequencer
{
class CharacterBaseTrackBar : public TrackBar
{
    FoundationDeclareClass(CharacterBaseTrackBar);
public:
    /// an entity hung on a joint for a window of frames
    struct Attachment
    {
        zGuid guid;
        Ptr<Graphics::Entity> entity;
        zString jointName;
        matrix44 offset;
        zString animMapping;
        zString attachAnimation;
        int startFrame = 0;
        int endFrame = 0;
    };

    CharacterBaseTrackBar();

    void OnFrame(float frame) override;
    void OnStart() override;
    void OnStop() override;
    void OnAbort() override;
    void Discard() override;
    void ApplyModification() override;
    void OnSequencerTransform() override;

    /// the character, null when none
    Graphics::CharEntity* GetGraphicsEntity() const { return this->charEntity.get_unsafe(); }
    /// a character and an animation (not "empty")
    bool IsValid() const;
    /// reads the character's animation file again
    void ReloadAnimation();
    /// queues an attachment unless its guid is known; whether it was known
    bool AddAttachment(const Attachment& a);
    void RemoveAttachment(const zGuid& guid);
    bool HasAttachment(const zGuid& guid) const;
    int GetNumActiveAttachments() const { return this->activeAttachments.Size(); }

    /// the bar whose animation this one fades out, found at the start
    CharacterBaseTrackBar* GetPrecedingBar() const { return this->precedingBar.get_unsafe(); }
    const zString& GetAnimation() const { return this->animation; }
    float GetFadeIn() const { return this->fadeIn; }
    float GetAnimOffset() const { return this->animOffset; }
    int GetAnimSpeed() const { return this->animSpeed; }
    /// the fade-in weight at the sequence's position
    float FadeInWeight() const;
    /// the animation time of this bar at a frame, in seconds
    double AnimTime(float frame) const;

    AnimatedVector3 translation;
    AnimatedVector3 scale;
    AnimatedVector3 rotation;

protected:
    ~CharacterBaseTrackBar() override;
    /// makes the character entity from a resource and set (a message and none when it cannot)
    void SetupCharacter(const zString& resource, const zString& set);
    /// the bar of this track whose animation this one follows, or null
    CharacterBaseTrackBar* FindPrecedingBar() const;
    /// the animation and weight on this character, skipped with a message for an unknown clip
    void SetAnimation(const zString& anim, float weight, double time, bool byClipName);
    void UpdateAnimation(float frame);
    void UpdateAttachments(float frame);
    /// takes every active attachment off the character
    void DetachAll();
    int FramesPerSecond() const;

    Ptr<CharacterBaseTrackBar> precedingBar;
    Ptr<Graphics::CharEntity> charEntity;
    Ptr<Util::GfxCharEnhancementUtil> attachmentUtil;
    Util::Array<Attachment> pendingAttachments;
    Util::Array<Attachment> activeAttachments;
    bool firstUpdateDone;
    zString animation;
    bool nameIsClip;
    float fadeIn;
    float animOffset;
    int animSpeed;
    bool forceVisible;
    /// clip names already reported missing
    Util::Array<zString> reportedClips;
};

//------------------------------------------------------------------------------
class CharacterTrackBar : public CharacterBaseTrackBar
{
    FoundationDeclareClass(CharacterTrackBar);
public:
    CharacterTrackBar();

    bool ParseAttributes(zStream& stream) override;

    const zString& GetCharacterResource() const { return this->characterResource; }
    const zString& GetCharacterSet() const { return this->characterSet; }

protected:
    ~CharacterTrackBar() override;
    bool ParseAttribute(zStream& stream, const zString& attrName) override;

private:
    zString characterResource;
    zString characterSet;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::CharacterBaseTrackBar)
FoundationRegisterClass(Sequencer::CharacterTrackBar)
