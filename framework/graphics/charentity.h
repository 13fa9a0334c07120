#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::CharEntity

    The graphics entity of an animated character: its resource's root has a
    character-3 node as first child, whose skin animator gives the render
    context an engine character ("charPointer") and a character set
    ("charSetPointer"). The entity drives the character's clips through
    three layers:

    - base (layer 0): a looping animation; of several clips the table
      offers for the name one is chosen at random, anew whenever an
      overlay ends;
    - overlay (layer 1): a one-shot that replaces the base for its
      duration, then fades back to it;
    - mix (layer 2): weighted animations played together, kept by both.

    Names go through the animation table with the entity's animation
    mapping as category, or straight to engine clips (byClipName). Besides
    the layers, clips can be driven directly by weight, loops and speed.
    The entity also finds joints, keeps the entities attached to the
    character and registers with the character shadow selector each frame.
    Everything does nothing (or answers -1, null, identity) without a
    character.
*/
#include <utility>
#include "engine/character/zanimclipscheduler.h"
#include "engine/variable/zvariable.h"
#include "framework/graphics/animtable.h"
#include "framework/graphics/entity.h"

class zCharacter2;
class zCharacter3Set;
class zCharacter3Node;
class zCharJoint;
class zSkinAnimator;

namespace Graphics
{
class CharEntity : public Entity, public AnimClipSource
{
    FoundationDeclareClass(CharEntity);
public:
    enum Layer
    {
        BaseLayer = 0,
        OverlayLayer = 1,
        MixLayer = 2,
    };

    CharEntity();

    /// picks up the character and its character set after the base activation
    void OnActivate() override;
    void OnDeactivate() override;
    /// updates the animation, registers for shadows, refreshes the box
    void OnRenderBefore() override;
    /// the model matrix turned by pi about y into both render contexts
    void UpdateRenderContextVariables() override;

    // AnimClipSource
    bool HasSkinAnimator() const override;
    const zAnimation::Group* FindClipGroup(const zString& clipName) const override;
    zString GetResourceName() const override { return this->resourceName; }
    zString GetAnimationMapping() const override { return this->animationMapping; }

    /// the character category (table column); read at activation
    void SetAnimationMapping(const zString& s) { this->animationMapping = s; }
    /// the skin list ("gfxlib:<resource>/skinlists/<list>.xml"); read at activation
    void SetSkinList(const zString& s) { this->skinList = s; }
    const zString& GetSkinList() const { return this->skinList; }
    /// replaces the entities attached to the character
    void SetAttachments(const Util::Array<Ptr<Entity>>& a) { this->attachments = a; }
    const Util::Array<Ptr<Entity>>& GetAttachments() const { return this->attachments; }
    bool HasCharacter3Set() const { return 0 != this->characterSet; }
    zCharacter3Set* GetCharacter3Set() const;
    /// the engine character, null while inactive
    zCharacter2* GetCharacter() const { return this->zepCharacter; }
    /// the character's skin animator, null without a character
    zSkinAnimator* GetSkinAnimator() const;
    int GetNumClips() const;

    // layers
    void SetBaseAnimation(const zString& animName, double fadeIn = 0.0, double timeOffset = 0.0,
                          float randomValue = 0.0f, bool byClipName = false);
    void SetOverlayAnimation(const zString& animName, double fadeIn = 0.0, double duration = 0.0, bool onlyIfNew = false,
                             float randomValue = 0.0f, bool byClipName = false);
    void SetMixAnimation(const Util::Array<zString>& names, const Util::Array<float>& weights, double fadeIn = 0.0,
                         float randomValue = 0.0f);
    /// fades the overlay out and picks a base variant anew
    void StopOverlayAnimation(double fadeOutTime);
    /// hands pending layers to the clip scheduler; once a frame
    void UpdateAnimation();
    /// the requested name of the chosen base variant, empty when none
    zString GetCurrentAnimation() const;
    /// the engine clip of the chosen base variant, empty when none
    zString GetCurrentClip() const;
    /// the requested name of the running overlay, empty when none
    zString GetOverlayAnimation() const;
    /// the entity time the clips run on, never below 0
    double GetAnimTime() const;
    /// the hotspots of the active clips passed in [from, to), with their
    /// clips' weights (name, weight); the number of hotspot times met
    int CollectHotspots(double fromTime, double toTime, Util::Array<std::pair<zString, float>>& hotspots) const;

    // direct clip control
    void SetAnimation(const zString& anim, float weight, double fadeIn, double fadeOut, float randomValue = 0.0f,
                      int loopCount = 0, float speed = 1.0f, float fixedTime = 0.0f, bool restart = false,
                      bool fadeOutOthers = false, bool byClipName = false);
    void SetWeightedAnimations(const Util::Array<zString>& anims, const Util::Array<float>& weights, double fadeIn,
                               double fadeOut, float randomValue = 0.0f, int loopCount = 0, float speed = 1.0f,
                               float fixedTime = 0.0f, bool restart = false, bool fadeOutOthers = false,
                               bool byClipName = false);
    /// fades every active clip to 0; a negative time keeps their fade-out times
    void FadeOutAllClips(double fadeOutTime);

    // skeleton and joints
    void EvaluateSkeleton(bool force);
    /// -1 for an unknown name or without a character
    int GetJointIndex(const zString& name) const;
    zCharJoint* GetJoint(int index) const;
    /// model-space matrix of a joint; identity without a character
    matrix44 GetJointMatrix(int index, bool evaluate);
    /// joint matrix x turn by pi about y x transform
    matrix44 GetJointWorldMatrix(int jointIndex, bool evaluate);
    /// fatal for an unknown joint name
    matrix44 GetJointWorldMatrixByName(const zString& jointName);

    /// the clips requested on the overlay and mix layers
    const Util::Array<zString>& GetOverlayClipNames() const { return this->overlayLayer.clipNames; }
    const Util::Array<zString>& GetMixClipNames() const { return this->mixLayer.clipNames; }
    int GetNumBaseVariants() const { return this->baseVariants.Size(); }
    int GetChosenBaseVariant() const { return this->baseVariants.Size() > 0 ? this->baseVariants[0].chosenIndex : -1; }

protected:
    ~CharEntity() override;

private:
    struct AnimLayer
    {
        bool pending = false;
        Util::Array<zString> animNames;
        Util::Array<zString> clipNames;
        Util::Array<float> weights;
        double duration = 0.0;
        double startTime = 0.0;
        double fadeTime = 0.0;
        void Clear();
    };
    struct BaseVariant
    {
        bool pending = false;
        zString animName;
        zString clipName;
        float weight = 0.0f;
        double duration = 0.0;
        double startTime = 0.0;
        double fadeInTime = 0.0;
        double timeOffset = 0.0;
        int chosenIndex = -1;
    };

    void SetupCharacterSet();
    void StartAnimation(int layer, const Util::Array<zString>& names, const Util::Array<float>& weights, double fadeIn,
                        double extra, float randomValue, bool byClipName);
    void ApplyLayer(int layer);
    /// fades the named clips out (a negative time keeps their fade-out times)
    void FadeOutClips(const Util::Array<zString>& clipNames, double fadeOutTime);
    /// marks one base variant pending at random and stores its index
    void ChooseBaseVariant();
    /// the skin animator's clip index, -1 when it has no such clip
    int ClipIndex(const zString& clipName) const;
    zAnimClipScheduler& Scheduler() const { return *this->clipScheduler; }
    AnimInfo LookupFirst(const zString& name, float randomValue, bool byClipName);

    zString animationMapping;
    zString skinList;
    bool skipNextFadeIn;
    zVariable::Handle charPointerHandle;
    zVariable::Handle charSetPointerHandle;
    zVariable::Handle restartAnimHandle;
    zCharacter2* zepCharacter;
    zCharacter3Set* characterSet;
    zAnimClipScheduler* clipScheduler;
    zCharacter3Node* character3NodePtr;
    AnimLayer overlayLayer;
    AnimLayer mixLayer;
    Util::Array<BaseVariant> baseVariants;
    Util::Array<Ptr<Entity>> attachments;
};
} // namespace Graphics

FoundationRegisterClass(Graphics::CharEntity);
