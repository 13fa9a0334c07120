#pragma once
//------------------------------------------------------------------------------
/**
    @class zNodeList

    The scratch scene of the viewer tools: numbered entries, each a
    transform node "/usr/scene/<name>" with a render context of its own.
    Entry 0 is "default" with the standard light of "home:bin/stdlight.tcl"
    once the list is open; LoadObject adds an entry named "<file>.<index>"
    and loads an object script into it; LoadObjectAtJoint keeps the new
    entry on a joint of the loaded character.

    The list renders nothing: Trigger keeps the contexts' variables current
    once a frame, and the host hands GetRenderContextAt to the scene server.
    A plain singleton (not in the object tree), no script commands.
*/
#include <memory>
#include <vector>
#include "engine/kernel/zautoref.h"
#include "engine/scene/zrendercontext.h"
#include "engine/util/zstring.h"

class zScriptServer;
class zSceneNode;
class zTransformNode;
class zCharacter2;
class zSkinAnimator;

class zNodeList
{
public:
    zNodeList();
    ~zNodeList();
    /// the one list; asserts that it exists
    static zNodeList* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// variable handles, a fresh scene and the "default" entry
    void Open();
    /// empties the list and releases "/usr/scene"
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// removes every entry; "/usr/scene" becomes a fresh, empty scene node
    void Clear();
    /// the entry "default" with the standard light
    void CreateDefaultEntry();
    /// one empty entry of that name
    void CreateEntry(const zString& name);
    /// an entry "<file>.<index>" with the object script loaded into it
    void LoadObject(const zString& path);
    /// as LoadObject, and the entry follows that joint of the character of
    /// the skin animator (null: of the first loaded character)
    void LoadObjectAtJoint(const zString& path, int jointIndex, zSkinAnimator* animator = 0);
    /// per frame: time, frame id and the global variables into every context;
    /// attached entries onto their joints
    void Trigger(double time, int frameId);

    unsigned int GetNumElements() const { return this->numElements; }
    /// the entry's root node
    zTransformNode* GetNodeAt(unsigned int index) const;
    zRenderContext* GetRenderContextAt(unsigned int index) const;
    /// the character of the first context with "charPointer", or null
    zCharacter2* FindCharacter() const;
    /// the character of the first context whose character the animator drives, or null
    zCharacter2* FindCharacterOf(zSkinAnimator* animator) const;
    int GetNumAttached() const { return this->numAttached; }

private:
    /// a new entry "<file>.<index>" with the object script loaded into it; its index
    unsigned int LoadIntoNewEntry(const zString& path);
    /// the first context (lowest index) holding an object in the variable
    void* FindObjectVariable(const char* name) const;

    static zNodeList* Singleton;

    unsigned int numElements;
    std::vector<std::unique_ptr<zRenderContext>> renderContexts;
    std::vector<zRef<zTransformNode>> refNodes;
    zAutoRef<zScriptServer> refScriptServer;
    zRef<zSceneNode> refUsrScene;
    bool isOpen;
    int timeVarHandle;
    int resourcePathVarHandle;
    int numAttached;
    std::vector<int> jointIndices;
    std::vector<zRef<zTransformNode>> attachedNodes;
    /// the animator whose character each attached entry follows (empty: the first character)
    std::vector<zRef<zSkinAnimator>> attachedAnimators;
};
