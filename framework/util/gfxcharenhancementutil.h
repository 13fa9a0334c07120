#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::GfxCharEnhancementUtil

    Hangs graphics entities (weapons, props, whole characters) on the joints
    of a character entity: places them at their joints every update, hides
    and shows them with the character, forwards the character's animation
    requests to attached characters and switches the character's skins.

    Attachments are matched by joint name (empty or unknown: any joint),
    resource name (empty: any), entity (null: any) and entity type (AnyType:
    any). A new attachment stays invisible until its first placement.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"
#include "framework/graphics/charentity.h"

namespace Util
{
class GfxCharEnhancementUtil : public Foundation::RefCounted
{
    FoundationDeclareClass(GfxCharEnhancementUtil);
public:
    /// matches an attachment of any entity type
    static const int AnyType = 4;

    /// what an owner's animation request says (the actor's animation message)
    struct SetAnimationRequest
    {
        zString baseAnimation;
        double baseDuration = 0.0;
        zString overlayAnimation;
        double overlayDuration = 0.0;
        bool overlayByClipName = false;
        bool stopOverlay = false;
        double fadeTime = 0.0;
        float randomValue = 0.0f;
    };
    /// what an owner's direct clip request says (the actor's fade message)
    struct FadeAnimationRequest
    {
        zString animation;
        Util::Array<zString> animations;
        Util::Array<float> weights;
        float weight = 1.0f;
        double fadeIn = 0.0;
        double fadeOut = 0.0;
        float randomValue = 0.0f;
        int loopCount = 0;
        float speed = 1.0f;
        float fixedTime = 0.0f;
        bool restart = false;
        bool fadeOutOthers = false;
        bool byClipName = false;
    };

    GfxCharEnhancementUtil();

    void SetCharEntity(Graphics::CharEntity* entity);
    Graphics::CharEntity* GetCharEntity() const { return this->charEntity.get_unsafe(); }

    /// hangs an entity (given, or new from resName) on a joint; nothing for an unknown joint
    void AddAttachment(const zString& jointName, const zString& resName, Graphics::Entity* graphicsEntity,
                       const matrix44& offset, const zString& animMapping, bool addToLevel, bool isCharacter);
    /// the same with the owner's animation mapping
    void AddAttachment(const zString& jointName, const zString& resName, Graphics::Entity* graphicsEntity,
                       const matrix44& offset, bool addToLevel, bool isCharacter);
    void RemoveAttachments(const zString& jointName, const zString& resName, Graphics::Entity* graphicsEntity,
                           int type);
    /// indices of the matching attachments, in order
    Util::Array<int> FindAttachments(const zString& jointName, const zString& resName,
                                     Graphics::Entity* graphicsEntity, int type) const;
    bool HasAttachment(const zString& jointName, const zString& resName, Graphics::Entity* graphicsEntity,
                       int type) const;
    void HideAttachment(const zString& jointName, const zString& resName, Graphics::Entity* graphicsEntity, int type);
    void ShowAttachment(const zString& jointName, const zString& resName, Graphics::Entity* graphicsEntity, int type);
    /// hides all attachments (once) until ShowAttachments
    void HideAttachments();
    void ShowAttachments();
    bool IsHidden() const { return this->hidden; }
    /// places every attachment at its joint: offset x joint x turn by pi about y x owner
    void UpdateAttachments();
    Util::Array<Ptr<Graphics::Entity>> GetAttachmentEntities() const;
    int GetNumAttachments() const { return this->attachments.Size(); }

    /// forwards the owner's layer requests to the attached characters
    void OnSetAnimation(const SetAnimationRequest* msg);
    /// forwards the owner's direct clip requests to the attached characters
    void OnFadeAnimation(const FadeAnimationRequest* msg);
    void SetTimeFactor(float factor);
    void SetTimeOrigin(double time);

    /// the character set's skin list has the skin
    bool HasSkin(const zString& skinName) const;
    bool AddSkin(const zString& skinName);
    bool RemoveSkin(const zString& skinName);

protected:
    ~GfxCharEnhancementUtil() override;

private:
    struct Attachment
    {
        int jointIndex = -1;
        Ptr<Graphics::Entity> graphicsEntity;
        matrix44 offset;
        bool addedToLevel = false;
        bool pendingShow = false;
        bool isCharacter = false;
    };
    bool Matches(const Attachment& a, int jointIndex, const zString& resName, Graphics::Entity* graphicsEntity,
                 int type) const;
    int JointIndexOf(const zString& jointName) const;
    /// the attached entities marked as characters
    Util::Array<Graphics::CharEntity*> AttachedCharacters() const;
    /// hands the character the list of attached entities
    void UpdateCharAttachments();

    bool hidden;
    Ptr<Graphics::CharEntity> charEntity;
    Util::Array<Attachment> attachments;
};
} // namespace Util

FoundationRegisterClass(Util::GfxCharEnhancementUtil);
