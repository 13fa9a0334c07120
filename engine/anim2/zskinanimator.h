#pragma once
//------------------------------------------------------------------------------
/**
    @class zSkinAnimator

    Drives skinned characters: owns the skeleton template (bind pose) and
    the named clips, loads the animation through the animation server
    (shared by file name), creates one zCharacter2 per render context in
    its variable "charPointer", and when a skin shape node asks, evaluates
    that context's character for the frame and hands the skeleton over.
    An animation that fails to load builds no character: the node is then
    not animated.
*/
#include <map>
#include <string>
#include <vector>
#include "engine/character/zcharskeleton.h"
#include "engine/kernel/zref.h"
#include "engine/scene/zscenenode.h"
#include "engine/util/zstring.h"

class zAnimation;
class zCharacter2;

/// what receives a character's evaluated skeleton: the skin shape nodes
class zCharSkeletonReceiver
{
public:
    virtual ~zCharSkeletonReceiver() {}
    virtual void SetCharSkeleton(const zCharSkeleton* skeleton) = 0;
};

class zSkinAnimator : public zAnimator
{
public:
    class Clip
    {
    public:
        zString name;
        int animGroupIndex = 0;
        /// three per joint when the clip was set
        int numCurves = 0;
    };

    zSkinAnimator();
    /// the animator commands, then animation, joints and clips
    bool SaveCmds(zPersistServer* ps) override;
    /// loads the animation; true even when that failed (printed)
    bool LoadResources() override;
    void UnloadResources() override;
    /// creates the context's character in "charPointer"
    void RenderContextCreated(zRenderContext* renderContext) override;
    void RenderContextDestroyed(zRenderContext* renderContext) override;
    int GetAnimatorType() const override { return InvalidType; }
    /// evaluates the context's character and hands the skeleton to the node
    void Animate(zSceneNode* sceneNode, zRenderContext* renderContext) override;
    /// animates a node through the skin animator at a path relative to the
    /// node (resolved with the node as working object); nothing when none is there
    static void AnimateThrough(const zString& path, zSceneNode* sceneNode, zRenderContext* renderContext);

    /// releases the current animation first
    void SetAnim(const char* filename);
    const char* GetAnim() const { return this->animFilename.Get(); }
    /// false for a count that is not positive or past zPersistServer::MaxDataCount
    bool BeginJoints(int num);
    /// false with a message for an empty or repeated name, or an index that does not fit
    bool SetJoint(int index, int parent, const vector3& t, const quaternion& q, const vector3& s, const char* name);
    void EndJoints() {}
    int GetNumJoints() const { return this->charSkeletonTemplate.GetNumJoints(); }
    const zCharSkeletonTemplate& GetCharSkeletonTemplate() const { return this->charSkeletonTemplate; }
    /// num fresh clips (none for a count that is not positive); false and
    /// nothing changed past zPersistServer::MaxDataCount
    bool BeginClips(int num);
    /// false with a message before any joint or for an index outside the clips
    bool SetClip(int clipIndex, int animGroupIndex, const char* name);
    void EndClips() {}
    int GetNumClips() const { return (int)this->clips.size(); }
    const Clip& GetClipAt(int i) const { return this->clips[(size_t)i]; }
    /// -1 when the name is not a clip
    int GetClipIndexByName(const char* name) const;
    /// the clip's group length in seconds; 0 without animation or group
    float GetClipDuration(int clipIndex);
    void SetAnimEnabled(bool b) { this->animEnabled = b; }
    bool IsAnimEnabled() const { return this->animEnabled; }
    /// the render context's character, or null
    zCharacter2* GetCharacter(zRenderContext* renderContext) const;
    /// the loaded animation, or null
    zAnimation* GetAnimation() const;
    bool LoadAnim();
    void UnloadAnim();

protected:
    ~zSkinAnimator() override;
    /// the character's time: the channel, or 0 without one
    float GetTime(zRenderContext* renderContext) const;
    /// runs after the character's evaluation, before the skeleton is handed over
    virtual void CharacterEvaluated(zRenderContext* renderContext, zCharacter2* character);

    zCharSkeletonTemplate charSkeletonTemplate;
    zRef<zAnimation> animation;
    zString animFilename;
    std::vector<Clip> clips;
    std::map<std::string, int> clipIndexMap;
    bool animEnabled;
    int characterVarHandle;
};
